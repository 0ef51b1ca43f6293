/*
 * Shows one startup window through static calls that share three file-level variables.
 * EnableSplashScreen has to come before ShowSplashScreen, which also checks the prm_SPLASH
 * setting. The timer and the application-wide event filter both end in HideSplashScreen, whichever
 * comes first.
 */
#include "splash.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "app.h"
#include "document/tolerances.h"

namespace desk {
namespace {
bool g_enabled = false;
bool g_shown = false;
CSplashWnd* g_splash = nullptr;
}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { g_enabled = enable; }
bool CSplashWnd::Visible() { return g_splash != nullptr; }

CSplashWnd::CSplashWnd(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  resize(400, 240);
  if (QScreen* s = screen()) move(s->geometry().center() - rect().center());
  // Installed on the application, the filter sees a press meant for another window too.
  qApp->installEventFilter(this);
  QTimer::singleShot(2500, this, [] { HideSplashScreen(); });
}

void CSplashWnd::ShowSplashScreen(QWidget* parent) {
  if (!g_enabled || g_shown) return;
  CTARVOTolerances t;
  t.Load();
  if (t.Int(prm_SPLASH) == 0) return;
  // Set after the setting is checked, so a call refused by prm_SPLASH does not use up the one
  // showing.
  g_shown = true;
  g_splash = new CSplashWnd(parent);
  g_splash->show();
}

void CSplashWnd::HideSplashScreen() {
  if (g_splash == nullptr) return;
  CSplashWnd* s = g_splash;
  // Cleared first, so a later call returns at once. Deletion is deferred because eventFilter may
  // still be running on this object.
  g_splash = nullptr;
  qApp->removeEventFilter(s);
  s->deleteLater();
  if (g_pApp != nullptr && g_pApp->MainFrame() != nullptr) reinterpret_cast<QWidget*>(g_pApp->MainFrame())->update();
}

bool CSplashWnd::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: HideSplashScreen(); return true;
    default: return false;
  }
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 51, 102));
  p.setPen(Qt::white);
  QFont f(QStringLiteral("Liberation Sans"), 28, QFont::Bold);
  p.setFont(f);
  p.drawText(rect().adjusted(0, -30, 0, 0), Qt::AlignCenter, QStringLiteral("TARVO 15.0"));
  p.setFont(QFont(QStringLiteral("Liberation Sans"), 11));
  p.drawText(rect().adjusted(0, 60, 0, 0), Qt::AlignCenter, QStringLiteral("Optimization Modeling"));
}

}  // namespace desk
