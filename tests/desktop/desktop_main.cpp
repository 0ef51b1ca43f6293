// The desktop tests run inside the real program: one QApplication, the
// application object started as a user starts it, and the tests run from
// the engine's first wait for a command line, where every menu command of a
// user runs too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <clocale>

#include "desktop_test_support.h"
#include "shell/app.h"
#include "shell/main_frame.h"
#include "shell/splash.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication qt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  desk::CTARVOApp app;
  if (!app.InitInstance({QStringLiteral("TARVO64_15")})) return 1;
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
