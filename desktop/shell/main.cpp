// TARVO64_15: the desktop program. -o MODEL opens a model, -l LOG logs the
// engine's output, -t FILE takes a command file; -Automation starts it
// without a window for automation callers.
#include <QApplication>

#include <clocale>

#include "app.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  // Numbers are read and written in the "C" locale whatever the user's.
  std::setlocale(LC_NUMERIC, "C");
  desk::CTARVOApp app;
  if (!app.InitInstance(QCoreApplication::arguments())) return 1;
  const int rc = QApplication::exec();
  app.Shutdown();
  return rc;
}
