// CSplashWnd: the splash window, shown at most once for 2.5 seconds when
// enabled; a key or mouse press hides it and is swallowed.
#pragma once

#include <QWidget>

namespace desk {

class CSplashWnd : public QWidget {
  Q_OBJECT
 public:
  static void EnableSplashScreen(bool enable);
  static void ShowSplashScreen(QWidget* parent);
  static void HideSplashScreen();
  static bool Visible();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  explicit CSplashWnd(QWidget* parent);
};

}  // namespace desk
