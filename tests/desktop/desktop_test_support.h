// Helpers of the desktop tests: model windows opened and closed, the child
// windows open, answering modal dialogs, finding widgets by their ids,
// screenshots into the build tree.
#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "shell/app.h"
#include "shell/child_frames.h"
#include "shell/ids.h"
#include "shell/main_frame.h"
#include "shell/text_view.h"

// Texts print as text in the tests' messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace desktest {

// The model the program opens with -o as it starts (CR LF line ends and a NUL).
inline constexpr const char* kOpenedModel =
    "MODEL:\r\n! Opened from the command line;\r\nMAX = 3*X + 2*Y;\r\nX + Y <= 4;\r\nX + 3*Y <= 6;\r\n"
    "@BND( 0, X, 3);\r\nEND\r\n";
inline QString& OpenedModelPath() {
  static QString path;
  return path;
}

// A new model window holding the text, titled.
inline desk::CTextDoc* NewModel(const char* text, const QString& title) {
  desk::CTextDoc* d = desk::g_pApp->OpenNewWindow(desk::DocKind::TextModel);
  d->GetEditView()->SetViewText(QString::fromLatin1(text));
  d->SetBaseTitle(title);
  d->UpdateTitle();
  return d;
}

// Closes a document's window without asking to save it; with `now`, the
// window is deleted before the call returns.
inline void CloseDoc(desk::CTextDoc* d, bool now = true) {
  if (d == nullptr || !desk::g_pApp->IsDocumentOpen(d)) return;
  d->GetEditView()->SetModified(false);
  d->Frame()->close();
  if (now) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The child windows of kind F open now, oldest first.
template <typename F>
std::vector<F*> FramesOf() {
  std::vector<F*> out;
  for (QMdiSubWindow* w : desk::g_pApp->MainFrame()->MdiArea()->subWindowList(QMdiArea::CreationOrder))
    if (auto* f = dynamic_cast<F*>(w); f != nullptr && !f->isHidden()) out.push_back(f);
  return out;
}

template <typename F>
void CloseFrames() {
  for (F* f : FramesOf<F>()) f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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

// Answers every modal dialog that comes up while it lives: each one is
// handed once to act (which closes it, or leaves it to be closed).
class ModalAnswerer {
 public:
  explicit ModalAnswerer(std::function<void(QWidget*)> act) : act_(std::move(act)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* m = QApplication::activeModalWidget();
      if (m == nullptr || m == last_) return;
      last_ = m;
      ++answered_;
      act_(m);
      if (QApplication::activeModalWidget() == m) m->close();
    });
    timer_.start();
  }
  int answered() const { return answered_; }

 private:
  std::function<void(QWidget*)> act_;
  QTimer timer_;
  QPointer<QWidget> last_;
  int answered_ = 0;
};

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
