// Helpers of the desktop tests: answering modal dialogs, finding widgets by
// their ids, screenshots into the build tree.
#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

#include "shell/ids.h"

namespace desktest {

// The folder of the screenshots (build tree).
inline QString ShotDir() {
  const QString dir = QString::fromLocal8Bit(DESKTOP_SHOT_DIR);
  QDir().mkpath(dir);
  return dir;
}

inline void Shot(QWidget* w, const QString& name) {
  if (w != nullptr) w->grab().save(ShotDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Answers the next modal dialog: grabs it, hands it to act, then closes it
// if act left it open.
inline void AnswerNextModal(std::function<void(QWidget*)> act, const QString& shot = {}) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, clock, act, shot] {
    QWidget* m = QApplication::activeModalWidget();
    if (m == nullptr) {
      if (clock->elapsed() > 10000) {
        timer->stop();
        timer->deleteLater();
        delete clock;
      }
      return;
    }
    timer->stop();
    timer->deleteLater();
    delete clock;
    if (!shot.isEmpty()) Shot(m, shot);
    act(m);
  });
  timer->start();
}

template <typename T>
T* ById(QWidget* parent, int id) {
  for (T* w : parent->findChildren<T*>())
    if (w->property(desk::kCtrlId).toInt() == id) return w;
  return nullptr;
}

inline void Click(QWidget* dialog, int id) {
  if (auto* b = ById<QPushButton>(dialog, id)) b->click();
}

// All label texts of a dialog joined (what a user reads).
inline QString Texts(QWidget* dialog) {
  QString all;
  for (QLabel* l : dialog->findChildren<QLabel*>()) all += l->text() + QLatin1Char('\n');
  return all;
}

}  // namespace desktest
