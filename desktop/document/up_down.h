// CUpDown: the up-down control beside an edit field: two arrow buttons that
// report a step of +1 (up) or -1 (down) to their owner, which changes the
// field's text itself.
#pragma once

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

#include "shell/ids.h"

namespace desk {

class CUpDown : public QWidget {
 public:
  CUpDown(int id, std::function<void(int)> step, QWidget* parent) : QWidget(parent), m_step(std::move(step)) {
    setProperty(kCtrlId, id);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int delta : {1, -1}) {
      auto* b = new QToolButton(this);
      b->setObjectName(delta > 0 ? QStringLiteral("up") : QStringLiteral("down"));
      b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
      b->setFixedSize(16, 11);
      b->setAutoRepeat(true);
      b->setFocusPolicy(Qt::NoFocus);
      QObject::connect(b, &QToolButton::clicked, this, [this, delta] { m_step(delta); });
      column->addWidget(b);
    }
  }
  void Up() { m_step(1); }
  void Down() { m_step(-1); }

 private:
  std::function<void(int)> m_step;
};

}  // namespace desk
