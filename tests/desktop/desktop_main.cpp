// The desktop tests run inside the real program: one QApplication, the
// application object started as a user starts it, and the tests run from
// the engine's first wait for a command line, where every menu command of a
// user runs too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <clocale>

#include "desktop_test_support.h"
#include "shell/app.h"
#include "shell/main_frame.h"
#include "shell/splash.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The program's settings (the recent-file list, the file dialog's
  // folders) go to a folder of this run's own: none left by another run is
  // read, and the user's stay as they are.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication qt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  // The program starts as "TARVO64_15 -o MODEL" with a plain-text model.
  QTemporaryDir dir;
  desktest::OpenedModelPath() = dir.path() + QStringLiteral("/opened.tvk");
  {
    QFile f(desktest::OpenedModelPath());
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(desktest::kOpenedModel) + '\0');
  }
  desk::CTARVOApp app;
  if (!app.InitInstance({QStringLiteral("TARVO64_15"), QStringLiteral("-o"), desktest::OpenedModelPath()})) return 1;
  int rc = 1;
  app.waitHook = [&] {
    app.waitHook = nullptr;
    desk::CSplashWnd::HideSplashScreen();
    rc = RUN_ALL_TESTS();
    app.MainFrame()->CloseAllForShutdown();
    app.OnAppExit();
  };
  QApplication::exec();
  app.Shutdown();
  return rc;
}
