/*
 * Lists the solutions the engine stored, lets the user compare them by objective and trade-off
 * variable, and hands the chosen ones back to the engine. Each showing goes through InitDialog,
 * which refills the combo box and then the list; a later change of the combo box text refills only
 * the list. OnSelect makes one solution current and ends the run, while OnView reports the marked
 * ones and then restores solution 1. List rows count from 0, engine solutions from 1. The counter
 * m_updating mutes the combo box signals while code, not the user, changes the text.
 */
#include "kbest_dialog.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>

#include "document/text_doc.h"
#include "name_lists.h"
#include "shell/app.h"
#include "shell/child_frames.h"
#include "shell/engine_calls.h"
#include "shell/ids.h"
#include "shell/main_frame.h"
#include "views.h"

namespace desk::views {
namespace {

constexpr int kItemStoredSolutions = 79;
constexpr int kScalarClassLimit = 4;  // the trade-off variables: classes below 4
constexpr std::int32_t kMessageOutOfMemory = 0;
constexpr int kAppMessageDocumentClosed = 1017;

QPushButton* make_button(QWidget* parent, const QString& text, int id) {
  auto* b = new QPushButton(text, parent);
  b->setProperty(kCtrlId, id);
  // Without this, Enter typed in the trade-off box could press one of the buttons, since QDialog
  // makes its push buttons auto-default.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

CNextBestDlg::CNextBestDlg(QWidget* parent)
    : CIdDialog(kNextBestDialog, QStringLiteral("K-Best Solution Selection"), parent) {
  setModal(false);
  const QFont text_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Candidate Solutions:"), this), 0, 0, 1, 3);
  // Over the columns of the lines: " %-4d  %13.7g %13.7g".
  auto* headings = new QLabel(QStringLiteral(" Solution  Objective      Tradeoff"), this);
  headings->setFont(text_font);
  layout->addWidget(headings, 1, 0, 1, 3);
  m_list = new QListWidget(this);
  m_list->setProperty(kCtrlId, kNextBestList);
  m_list->setSelectionMode(QAbstractItemView::MultiSelection);
  m_list->setFont(text_font);
  m_list->setMinimumSize(360, 180);
  // Moves the headings right by the list's frame and 2 pixels more, so that in the same fixed font
  // they stand over the columns.
  headings->setContentsMargins(m_list->frameWidth() + 2, 0, 0, 0);
  layout->addWidget(m_list, 2, 0, 1, 3);
  layout->addWidget(new QLabel(QStringLiteral("Tradeoff Variable:"), this), 3, 0, 1, 3);
  m_combo = new QComboBox(this);
  m_combo->setProperty(kCtrlId, kNextBestTradeoff);
  m_combo->setEditable(true);
  m_combo->setInsertPolicy(QComboBox::NoInsert);
  m_combo->setFont(text_font);
  layout->addWidget(m_combo, 4, 0, 1, 3);
  m_select = make_button(this, QStringLiteral("Select"), kNextBestSelect);
  auto* cancel = make_button(this, QStringLiteral("Cancel"), kNextBestCancel);
  m_view = make_button(this, QStringLiteral("View"), kNextBestView);
  auto* help = make_button(this, QStringLiteral("Help"), kNextBestHelp);
  auto* row = new QHBoxLayout;
  for (QPushButton* b : {m_select, cancel, m_view, help}) row->addWidget(b);
  layout->addLayout(row, 5, 0, 1, 3);

  connect(m_select, &QPushButton::clicked, this, [this] { OnSelect(); });
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(m_view, &QPushButton::clicked, this, [this] { OnView(); });
  connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(m_combo, &QComboBox::editTextChanged, this, [this] {
    if (m_updating == 0) OnTradeoffEdit();
  });
  connect(m_combo, &QComboBox::activated, this, [this] {
    if (m_updating == 0) OnTradeoffSelChange();
  });
}

void CNextBestDlg::showEvent(QShowEvent* event) {
  InitDialog();
  CIdDialog::showEvent(event);
}

void CNextBestDlg::ShowForRun() {
  // A hidden dialog gets its InitDialog from showEvent, so it is called directly only when the
  // dialog shows already.
  if (isVisible()) InitDialog();
  else show();
  raise();
}

void CNextBestDlg::ReadControls() { m_strTradeoff = m_combo->currentText(); }

void CNextBestDlg::InitDialog() {
  m_nRestoreAfterView = 1;
  // Clearing and filling the box change its edit text; the counter keeps these signals from
  // running OnTradeoffEdit before the box is complete.
  ++m_updating;
  m_combo->clear();
  m_combo->setEditText(QString());
  m_list->clear();
  FillScalarNames(*m_combo, kScalarClassLimit);
  // The variable of the last showing again, else the first one.
  int found = -1;
  // A prefix match that ignores case: a kept "co" finds "COST". An empty kept text matches the
  // first name, as every string starts with it.
  for (int i = 0; i < m_combo->count() && found < 0; ++i)
    if (m_combo->itemText(i).startsWith(m_strLastTradeoff, Qt::CaseInsensitive)) found = i;
  m_combo->setCurrentIndex(found >= 0 ? found : (m_combo->count() > 0 ? 0 : -1));
  if (m_combo->count() == 0) m_combo->setEditText(QString());
  ReadControls();
  m_strLastTradeoff = m_strTradeoff;
  --m_updating;
  FillList();
  if (m_list->count() > 0) m_list->item(0)->setSelected(true);
  UpdateButtons();
}

// Appends to the list, so callers clear it first. With no application or no stored solutions it
// adds nothing.
void CNextBestDlg::FillList() {
  ReadControls();
  CTARVOApp* app = g_pApp;
  m_nSolutions = app != nullptr ? app->LinkGet(kItemStoredSolutions) : 0;
  if (m_nSolutions <= 0) return;
  const auto n = static_cast<std::size_t>(m_nSolutions);
  // The engine writes through bare pointers, so both vectors need their n entries before the
  // calls.
  m_pObjVals.assign(n, 0.0);
  m_pTradeoffs.assign(n, 0.0);
  engine().GETMULTIMIPOBJVALS(app->heap(), app->env(), m_pObjVals.data());
  bool tradeoffs = false;
  if (!m_strTradeoff.isEmpty()) {
    const QByteArray name = m_strTradeoff.toUpper().toLatin1();
    // A zero result, like an empty name, leaves tradeoffs false, and the lines then show N/A in
    // that column.
    tradeoffs = engine().GETMULTIMIPTRADEOFFS(app->heap(), app->env(), name.constData(), static_cast<int>(name.size()),
                                              m_pTradeoffs.data()) != 0;
  }
  for (int i = 1; i <= m_nSolutions; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    m_list->addItem(tradeoffs ? QString::asprintf(" %-4d  %13.7g %13.7g", i, m_pObjVals[k], m_pTradeoffs[k])
                              : QString::asprintf(" %-4d  %13.7g           N/A", i, m_pObjVals[k]));
  }
}

QStringList CNextBestDlg::Lines() const {
  QStringList lines;
  for (int i = 0; i < m_list->count(); ++i) lines << m_list->item(i)->text();
  return lines;
}

std::vector<int> CNextBestDlg::SelectedLines() const {
  std::vector<int> rows;
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

void CNextBestDlg::UpdateButtons() {
  const std::size_t n = SelectedLines().size();
  m_view->setEnabled(n >= 1);
  m_select->setEnabled(n == 1);
}

void CNextBestDlg::OnTradeoffEdit() {
  ReadControls();
  // Clearing drops the selection, so the UpdateButtons call below disables View and Select until a
  // line is marked again.
  m_list->clear();
  FillList();
  m_strLastTradeoff = m_strTradeoff;
  UpdateButtons();
}

void CNextBestDlg::OnTradeoffSelChange() {
  ++m_updating;
  const int index = m_combo->currentIndex();
  if (index >= 0) m_combo->setEditText(m_combo->itemText(index));
  --m_updating;
  ReadControls();
  OnTradeoffEdit();
}

// The run's document may have been closed since: the dialog has nothing to
// report into and goes.
bool CNextBestDlg::DocumentOpen() {
  // m_pDoc may outlive its document, so OnSelect and OnView ask here before they use the pointer.
  if (m_pDoc != nullptr && g_pApp->IsDocumentOpen(m_pDoc)) return true;
  g_pApp->ShowAppError(kAppMessageDocumentClosed);
  OnCancel();
  return false;
}

void CNextBestDlg::OnSelect() {
  ReadControls();
  m_strLastTradeoff = m_strTradeoff;
  const std::vector<int> rows = SelectedLines();
  if (rows.size() != 1) return;
  CTARVOApp* app = g_pApp;
  if (!app->IsEngineStable()) {
    app->ShowAppError(1003);
    return;
  }
  if (!DocumentOpen()) return;
  if (app->MainFrame() != nullptr && m_pDoc->Frame() != nullptr)
    app->MainFrame()->MdiArea()->setActiveSubWindow(m_pDoc->Frame());
  // Row 2 of the list is solution 3 to the engine.
  const std::int32_t k = rows.front() + 1;
  std::int32_t err = 0;
  engine().RESTOREMULTISOL(app->heap(), app->env(), &k, &err);
  if (err == 0) {
    // While ENDRUN runs the engine counts as not stable, so a second Select or View stops with
    // error 1003. The dialog hides only after a successful restore.
    app->SetEngineStable(false);
    engine().ENDRUN(app->heap(), app->env());
    app->FlushOutput();
    app->SetEngineStable(true);
    hide();
  } else if (err == 1) {
    engine().ERRMSH(app->heap(), app->env(), &kMessageOutOfMemory);
    app->FlushOutput();
  } else {
    app->ShowAppError(0);
  }
}

void CNextBestDlg::OnView() {
  CTARVOApp* app = g_pApp;
  if (!DocumentOpen()) return;
  ReadControls();
  m_strLastTradeoff = m_strTradeoff;
  const std::vector<int> rows = SelectedLines();
  if (rows.empty()) return;
  if (!app->IsEngineStable()) {
    app->ShowAppError(1003);
    return;
  }
  ReportStoredSolutions(*m_pDoc, rows);
  // Whatever solution the report left current, number m_nRestoreAfterView, set to 1 by InitDialog,
  // is asked for again.
  std::int32_t err = 0;
  engine().RESTOREMULTISOL(app->heap(), app->env(), &m_nRestoreAfterView, &err);
}

}  // namespace desk::views
