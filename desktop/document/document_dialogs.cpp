/*
 * Builds and runs three modal dialogs, each a function that creates its widgets on the stack
 * dialog, blocks in exec() and hands the answer back through its result and reference parameters.
 * The controls are tagged with numeric ids in the kCtrlId property, and the push buttons share one
 * helper for this. Nothing is kept between calls, so the caller supplies the starting values and
 * has to remember the answers.
 */
#include "document_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/dialogs.h"
#include "shell/ids.h"
#include "shell/main_frame.h"

namespace desk {
namespace {
// An open modal dialog is preferred as parent, so that a dialog started from it stacks above it
// and not above the window behind.
QWidget* parent_window() {
  return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}
// The parent p owns the button, so callers never delete it.
QPushButton* button(QWidget* p, const QString& t, int id) {
  auto* b = new QPushButton(t, p);
  b->setProperty(kCtrlId, id);
  return b;
}
}  // namespace

bool RunTextWarnDialog(bool& dont_show) {
  CIdDialog d(dlg::TextWarning, QStringLiteral("Text Format Warning"), parent_window());
  auto* layout = new QGridLayout(&d);
  auto* icon = new QLabel(&d);
  icon->setProperty(kCtrlId, 1022);
  icon->setPixmap(d.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  layout->addWidget(icon, 0, 0);
  auto* text = new QLabel(
      QStringLiteral("Saving a document in ASCII text format will result in the loss of any special "
                     "formatting and external links!"),
      &d);
  text->setWordWrap(true);
  layout->addWidget(text, 0, 1, 1, 2);
  auto* save = button(&d, QStringLiteral("&Save As Text"), 1);
  auto* cancel = button(&d, QStringLiteral("&Cancel"), 2);
  auto* box = new QCheckBox(QStringLiteral("&Don't display this message again this session"), &d);
  box->setProperty(kCtrlId, 1025);
  layout->addWidget(box, 1, 1, 1, 2);
  layout->addWidget(save, 2, 1);
  layout->addWidget(cancel, 2, 2);
  QObject::connect(save, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
  const bool ok = d.exec() == QDialog::Accepted;
  // Read whichever way the dialog was closed, so a ticked box reaches the caller after Cancel too.
  dont_show = box->isChecked();
  return ok;
}

// A choice of 0 means all rows, and other values mean the selected range. The three references are
// inputs as well as outputs, and they stay untouched when the dialog is cancelled.
bool RunLookDialog(int& choice, int& first, int& last, int line_count) {
  CIdDialog d(dlg::LookFormulation, QStringLiteral("View Formulation"), parent_window());
  auto* layout = new QVBoxLayout(&d);
  auto* rows = new QGroupBox(QStringLiteral("&Rows to View"), &d);
  auto* rl = new QHBoxLayout(rows);
  auto* all = new QRadioButton(QStringLiteral("&All"), rows);
  all->setProperty(kCtrlId, 1065);
  auto* selected = new QRadioButton(QStringLiteral("&Selected"), rows);
  selected->setProperty(kCtrlId, 1066);
  rl->addWidget(all);
  rl->addWidget(selected);
  layout->addWidget(rows);
  auto* range = new QGroupBox(QStringLiteral("Selected Rows"), &d);
  range->setProperty(kCtrlId, 1067);
  auto* g = new QGridLayout(range);
  g->addWidget(new QLabel(QStringLiteral("&Beginning Row:"), range), 0, 0);
  auto* from = new QSpinBox(range);
  from->setProperty(kCtrlId, 1072);
  // Rows count from 1. The upper end is held at 1 or more, because an empty text would otherwise
  // give the range 1..0 and break the precondition of std::clamp below, which needs low <= high.
  from->setRange(1, std::max(line_count, 1));
  // With 12 lines, a first of 0 starts at 1 and a last of 40 starts at 12.
  from->setValue(std::clamp(first, 1, std::max(line_count, 1)));
  g->addWidget(from, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("&Ending Row:"), range), 1, 0);
  auto* to = new QSpinBox(range);
  to->setProperty(kCtrlId, 1078);
  to->setRange(1, std::max(line_count, 1));
  to->setValue(std::clamp(last, 1, std::max(line_count, 1)));
  g->addWidget(to, 1, 1);
  layout->addWidget(range);
  (choice == 0 ? all : selected)->setChecked(true);
  // Set by hand because the toggled connection is made only afterwards and so misses the initial
  // setChecked.
  range->setEnabled(choice != 0);
  QObject::connect(all, &QRadioButton::toggled, range, [range](bool on) { range->setEnabled(!on); });
  auto* row = new QHBoxLayout;
  auto* ok = button(&d, QStringLiteral("OK"), 1);
  auto* cancel = button(&d, QStringLiteral("&Cancel"), 2);
  auto* help = button(&d, QStringLiteral("&Help"), 3);
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(help);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
  // Help leaves the dialog open; only OK and Cancel are connected to slots that end it.
  QObject::connect(help, &QPushButton::clicked, &d,
                   [] { ShowHelpTopic(CMainFrame::HelpTopicFor(0x20000 + dlg::LookFormulation)); });
  if (d.exec() != QDialog::Accepted) return false;
  choice = selected->isChecked() ? 1 : 0;
  // The spin boxes are read even when All is chosen, so the caller must look at choice before
  // using the range.
  first = from->value();
  last = to->value();
  return true;
}

// The result is the row number itself, so the order of the items is a contract with the caller:
// row 0 is the tv4 model and row 4 the qtx model. Inserting an item in the middle would shift the
// meaning of those after it.
int RunFileNewDialog(int initial) {
  CIdDialog d(dlg::FileNew, QStringLiteral("File New"), parent_window());
  auto* layout = new QVBoxLayout(&d);
  layout->addWidget(new QLabel(QStringLiteral("Open a new &file of type:"), &d));
  auto* list = new QListWidget(&d);
  list->setProperty(kCtrlId, 1126);
  list->addItems({QStringLiteral("1. Tarvo Model (*.tv4)"), QStringLiteral("2. Tarvo Model (Text Only) (*.tvk)"),
                  QStringLiteral("3. Tarvo Data (*.tvd)"), QStringLiteral("4. Tarvo Command Script (*.tvf)"),
                  QStringLiteral("5. Pelka Model (*.qtx)")});
  list->setCurrentRow(initial);
  layout->addWidget(list);
  auto* row = new QHBoxLayout;
  auto* ok = button(&d, QStringLiteral("OK"), 1);
  auto* cancel = button(&d, QStringLiteral("&Cancel"), 2);
  auto* help = button(&d, QStringLiteral("&Help"), 3);
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(help);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  // A double click first makes the item current and then accepts, so it returns the same row as
  // selecting it and pressing OK.
  QObject::connect(list, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
  QObject::connect(help, &QPushButton::clicked, &d,
                   [] { ShowHelpTopic(CMainFrame::HelpTopicFor(0x20000 + dlg::FileNew)); });
  // currentRow() is itself -1 when no row is current, so accepting without a selection looks the
  // same to the caller as cancelling.
  return d.exec() == QDialog::Accepted ? list->currentRow() : -1;
}

}  // namespace desk
