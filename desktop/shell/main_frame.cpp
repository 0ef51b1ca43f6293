/*
 * Runs the main window: it holds the child windows, turns menu and toolbar actions into command
 * ids, and shows state on the status bar. RouteCommand offers an id to the active child, its view,
 * its document, the frame and last the application, and stops at the first that takes it.
 * UpdateCommandUI walks the same chain four times a second to set the actions' enabled and checked
 * states. Progress comes through PostProgress, UpdateProgress and RemoveProgress, in that order,
 * with pane 0 locked from the first to the last.
 */
#include "main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include "app.h"
#include "child_frames.h"
#include "clock.h"
#include "dialogs.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "ids.h"
#include "paste_functions.h"
#include "splash.h"
#include "status_dialog.h"
#include "text_view.h"

namespace desk {
namespace {

// Lies in the range Qt leaves to programs, so customEvent can tell the start request from Qt's own
// events.
constexpr QEvent::Type kStartEngineEvent = static_cast<QEvent::Type>(QEvent::User + 1);

struct IndicatorDef {
  int id;
  // Not displayed: the label is made at least as wide as this text plus 8 pixels, so it should
  // match the longest text the indicator will show.
  const char* sizing;
};
// The indicators after pane 0, in order.
constexpr IndicatorDef kIndicators[] = {{61456, " "},
                                        {59137, "CAP"},
                                        {59138, "NUM"},
                                        {cmd::IndicatorOvr, "OVR"},
                                        {cmd::IndicatorMod, "MOD"},
                                        {cmd::IndicatorSolve, "SOLVE"},
                                        {cmd::IndicatorLineColumn, "XXXXXXXXXXXX"},
                                        {cmd::IndicatorClock, "00:00 AM"}};

}  // namespace

// --- status bar -------------------------------------------------------------

CProgressCtrl::CProgressCtrl(QWidget* parent) : QWidget(parent) {}

void CProgressCtrl::setRange(int minimum, int maximum) {
  m_minimum = minimum;
  // std::clamp is undefined when its upper bound is below the lower one, so a maximum below the
  // minimum is raised to it.
  m_maximum = std::max(maximum, minimum);
  m_value = std::clamp(m_value, m_minimum, m_maximum);
  update();
}

void CProgressCtrl::setValue(int value) {
  value = std::clamp(value, m_minimum, m_maximum);
  if (value == m_value) return;
  m_value = value;
  update();
}

void CProgressCtrl::paintEvent(QPaintEvent*) {
  QStyleOptionProgressBar option;
  option.initFrom(this);
  option.minimum = m_minimum;
  option.maximum = m_maximum;
  option.progress = m_value;
  option.textVisible = false;
  QPainter painter(this);
  style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
}

CTARVOStatBar::CTARVOStatBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  m_pane0 = new QLabel(this);
  m_pane0->setObjectName(QStringLiteral("pane0"));
  const int dpi = parent && parent->screen() ? static_cast<int>(parent->screen()->logicalDotsPerInch()) : 96;
  // Three inches wide: 288 pixels at 96 dots per inch, the value also used when there is no parent
  // or screen to ask.
  m_pane0->setFixedWidth(3 * dpi);
  addWidget(m_pane0);
  m_pane1 = new QWidget(this);
  m_pane1->setObjectName(QStringLiteral("pane1"));
  // Stretch 1 lets this pane take the room the others leave; PostProgress puts its bar inside it.
  addWidget(m_pane1, 1);
  for (const IndicatorDef& d : kIndicators) {
    auto* l = new QLabel(this);
    l->setProperty(kCtrlId, d.id);
    l->setMinimumWidth(fontMetrics().horizontalAdvance(QString::fromLatin1(d.sizing)) + 8);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    addPermanentWidget(l);
    m_indicators[d.id] = l;
  }
}

// Writes the label directly, so a second lock replaces the text of the first. While m_locked is
// set, prompts from SetPane0Prompt are dropped, not kept for later.
void CTARVOStatBar::LockPane0(const QString& text) {
  m_locked = false;
  m_pane0->setText(text);
  // Draws at once; the event loop may not run again until the engine call that asked for this text
  // returns.
  m_pane0->repaint();
  m_locked = true;
}

void CTARVOStatBar::UnlockPane0(const QString& text) {
  m_locked = false;
  m_pane0->setText(text);
  m_pane0->repaint();
}

void CTARVOStatBar::SetPane0Prompt(const QString& text) {
  if (!m_locked) m_pane0->setText(text);
}

QString CTARVOStatBar::Pane0() const { return m_pane0->text(); }

QLabel* CTARVOStatBar::Indicator(int id) const {
  auto it = m_indicators.find(id);
  return it == m_indicators.end() ? nullptr : it->second;
}

// --- frame ------------------------------------------------------------------

CMainFrame::CMainFrame(CTARVOApp* app) : m_app(app) {
  setWindowTitle(QStringLiteral("Tarvo"));
  resize(1280, 960);
  m_mdi = new QMdiArea(this);
  m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(m_mdi);
  // The actions' handlers read m_statBar only when they fire, so the menus can be built before the
  // status bar exists.
  BuildMenus();
  m_statBar = new CTARVOStatBar(this);
  setStatusBar(m_statBar);
  // Menu prompts go to pane 0 unless it is locked.
  connect(m_statBar, &QStatusBar::messageChanged, this, [this](const QString&) { m_statBar->clearMessage(); });
  // Command states are polled, so a change shows within about 250 milliseconds; activating another
  // child window updates them at once through the connection below.
  auto* ui_timer = new QTimer(this);
  connect(ui_timer, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
  ui_timer->start(250);
  connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { UpdateCommandUI(); });
  CSplashWnd::ShowSplashScreen(this);
}

// The bar sits inside the status bar, which is still there at this point: the base class deletes
// the child widgets only after this body has run.
CMainFrame::~CMainFrame() { RemoveProgress(); }

// Splits the text at the tab: the entry for Open gives the label &Open... and the shortcut Ctrl+O,
// and a text without a tab gives no shortcut. The frame owns the action and m_actions finds it by
// id, so a second action with the same id would take the first one's place there. A null menu is
// allowed.
QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text) {
  const int tab = static_cast<int>(text.indexOf(QLatin1Char('\t')));
  auto* a = new QAction(tab < 0 ? text : text.left(tab), this);
  if (tab >= 0) a->setShortcut(QKeySequence(text.mid(tab + 1)));
  a->setData(id);
  connect(a, &QAction::triggered, this, [this, id] { RouteCommand(id); });
  connect(a, &QAction::hovered, this, [this, a] { m_statBar->SetPane0Prompt(a->statusTip()); });
  if (menu != nullptr) menu->addAction(a);
  m_actions[id] = a;
  return a;
}

QAction* CMainFrame::Action(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenus() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  AddCommand(file, cmd::FileNewChoose, QStringLiteral("&New\tF2"));
  AddCommand(file, cmd::FileOpen, QStringLiteral("&Open...\tCtrl+O"));
  AddCommand(file, cmd::FileSave, QStringLiteral("&Save\tCtrl+S"));
  AddCommand(file, cmd::FileSaveAs, QStringLiteral("Save &As..."));
  AddCommand(file, cmd::FileClose, QStringLiteral("&Close"));
  file->addSeparator();
  AddCommand(file, cmd::FilePrint, QStringLiteral("&Print...\tCtrl+P"));
  AddCommand(file, cmd::FilePrintPreview, QStringLiteral("Print Pre&view"));
  AddCommand(file, cmd::FilePrintSetup, QStringLiteral("P&rint Setup..."));
  file->addSeparator();
  AddCommand(file, cmd::LogOutput, QStringLiteral("&Log Output...\tF9"))->setCheckable(true);
  AddCommand(file, cmd::TakeCommands, QStringLiteral("&Take Commands...\tF11"));
  AddCommand(file, cmd::ImportSolverFile, QStringLiteral("&Import PELKA File..."));
  AddCommand(file, cmd::ImportMps, QStringLiteral("Import &MPS File..."));
  AddCommand(file, cmd::DatabaseUserInfo, QStringLiteral("&Database User Info..."));
  file->addSeparator();
  AddCommand(file, cmd::AppExit, QStringLiteral("E&xit\tF10"));

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  AddCommand(edit, cmd::EditUndo, QStringLiteral("&Undo\tCtrl+Z"));
  AddCommand(edit, cmd::EditRedo, QStringLiteral("&Redo\tCtrl+Y"));
  edit->addSeparator();
  AddCommand(edit, cmd::EditCut, QStringLiteral("Cu&t\tCtrl+X"));
  AddCommand(edit, cmd::EditCopy, QStringLiteral("&Copy\tCtrl+C"));
  AddCommand(edit, cmd::EditPaste, QStringLiteral("&Paste\tCtrl+V"));
  AddCommand(edit, cmd::EditSelectAll, QStringLiteral("Select &All\tCtrl+A"));
  edit->addSeparator();
  AddCommand(edit, cmd::GoToLine, QStringLiteral("&Go To Line...\tCtrl+T"));
  AddCommand(edit, cmd::MatchParenthesis, QStringLiteral("&Match Parenthesis"));
  AddCommand(edit, cmd::SelectFont, QStringLiteral("Select F&ont..."));
  QMenu* paste = edit->addMenu(QStringLiteral("Paste &Function"));
  for (const PasteMenu& m : paste_function_menus()) {
    QMenu* sub = paste->addMenu(QString::fromLatin1(m.title));
    for (const PasteFunction& f : m.items) {
      QAction* a = AddCommand(sub, f.id, QString::fromLatin1(f.text));
      // Takes back a shortcut AddCommand may have found in the text, so a paste function cannot
      // clash with an editing key.
      a->setShortcut({});
    }
  }

  QMenu* solver = bar->addMenu(QStringLiteral("&Solver"));
  AddCommand(solver, cmd::Solve, QStringLiteral("&Solve\tCtrl+U"))->setCheckable(true);
  AddCommand(solver, cmd::Solution, QStringLiteral("S&olution..."));
  AddCommand(solver, cmd::Range, QStringLiteral("&Range"));
  AddCommand(solver, cmd::Options, QStringLiteral("O&ptions...\tCtrl+I"));
  QMenu* generate = solver->addMenu(QStringLiteral("&Generate"));
  AddCommand(generate, cmd::GenerateDisplay, QStringLiteral("Display model"));
  AddCommand(generate, cmd::GenerateNoDisplay, QStringLiteral("Don't display model"));
  AddCommand(generate, cmd::DisplayNonlinearRows, QStringLiteral("Display nonlinear rows"));
  AddCommand(generate, cmd::GenerateDual, QStringLiteral("Dual model"));
  AddCommand(generate, cmd::GenerateExplicitDeteq, QStringLiteral("Explicit Deteq"));
  AddCommand(generate, cmd::GenerateScenario, QStringLiteral("Scenario"));
  QMenu* picture = solver->addMenu(QStringLiteral("P&icture"));
  AddCommand(picture, cmd::PictureUnpermuted, QStringLiteral("Unpermuted"));
  AddCommand(picture, cmd::PictureLowerTriangular, QStringLiteral("Lower Triangular"));
  AddCommand(picture, cmd::PictureBlockGp1, QStringLiteral("Block Triangular - GP1"));
  AddCommand(picture, cmd::PictureBlockGp2, QStringLiteral("Block Triangular - GP2"));
  AddCommand(picture, cmd::PictureBlockRowNames, QStringLiteral("Block Triangular - Row Names"));
  AddCommand(picture, cmd::PictureBlockUser, QStringLiteral("Block Triangular - User Specified"));
  AddCommand(solver, cmd::Debug, QStringLiteral("&Debug"));
  AddCommand(solver, cmd::ModelStatistics, QStringLiteral("&Model Statistics"));
  AddCommand(solver, cmd::Look, QStringLiteral("&Look..."));
  QMenu* exports = solver->addMenu(QStringLiteral("&Export File"));
  AddCommand(exports, cmd::ExportMps, QStringLiteral("MPS Format..."));
  AddCommand(exports, cmd::ExportMpi, QStringLiteral("MPI Format..."));

  QMenu* window = bar->addMenu(QStringLiteral("&Window"));
  AddCommand(window, cmd::CommandWindow, QStringLiteral("&Command Window\tCtrl+1"));
  AddCommand(window, cmd::StatusWindow, QStringLiteral("&Status Window\tCtrl+2"))->setCheckable(true);
  AddCommand(window, cmd::Browser, QStringLiteral("B&rowser"))->setCheckable(true);
  AddCommand(window, cmd::SendToBack, QStringLiteral("Send To &Back\tCtrl+B"));
  AddCommand(window, cmd::CloseAll, QStringLiteral("Close &All\tCtrl+3"));
  AddCommand(window, cmd::TileWindows, QStringLiteral("&Tile\tCtrl+4"));

  m_toolBar = addToolBar(QStringLiteral("TARVO"));
  m_toolBar->setObjectName(QStringLiteral("TARVO"));
  // Uses the actions the menus made, so a button and its menu entry share their enabled and
  // checked states. The lookup would insert a null for an unknown id, so each id here needs its
  // AddCommand above.
  for (int id : {cmd::FileNewChoose, cmd::FileOpen, cmd::FileSave, cmd::EditCut, cmd::EditCopy, cmd::EditPaste,
                 cmd::Solve, cmd::Solution, cmd::CommandWindow, cmd::StatusWindow, cmd::Options})
    m_toolBar->addAction(m_actions[id]);
}

// Posted, not called, so the engine starts only when the event loop delivers the event; Qt then
// owns and deletes it.
void CMainFrame::PostStartEngine() { QCoreApplication::postEvent(this, new QEvent(kStartEngineEvent)); }

void CMainFrame::customEvent(QEvent* event) {
  if (event->type() != kStartEngineEvent) return QMainWindow::customEvent(event);
  if (CTextDoc* doc = FindActiveChildDocument(); doc != nullptr && IsModelKind(doc->Kind())) doc->UpdateTitle();
  m_app->StartEngine();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Refused in every case, so Qt does not close the window by itself; leaving goes through
  // OnAppExit, and only while the engine is stable.
  event->ignore();
  if (!m_app->IsEngineStable()) {
    m_app->ShowAppError(1003);
    return;
  }
  m_app->OnAppExit();
}

// --- windows ----------------------------------------------------------------

QMdiSubWindow* CMainFrame::ActiveChild() const {
  QMdiSubWindow* sub = m_mdi->activeSubWindow();
  // Qt may report no active sub-window although some are open. The one activated most recently,
  // last in the history order, then stands in; the result is null only when there are no children.
  if (sub == nullptr) {
    const auto list = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (!list.isEmpty()) sub = list.back();
  }
  return sub;
}

// Returns null when the active child is not a CChildFrame. not_model_frame is written only after
// that test, so the caller must give it a value beforehand; it becomes true for a frame that is
// not a CSplitterFrame.
CTextView* CMainFrame::FindActiveChildView(bool* not_model_frame) const {
  QMdiSubWindow* sub = ActiveChild();
  auto* frame = dynamic_cast<CChildFrame*>(sub);
  if (frame == nullptr) return nullptr;
  if (not_model_frame != nullptr) *not_model_frame = dynamic_cast<CSplitterFrame*>(frame) == nullptr;
  return frame->View();
}

CTextDoc* CMainFrame::FindActiveChildDocument() const {
  CTextView* v = FindActiveChildView();
  return v != nullptr ? v->Document() : nullptr;
}

int CMainFrame::CountChildWindows() const { return static_cast<int>(m_mdi->subWindowList().size()); }

void CMainFrame::ActivateTopChild() {
  const auto list = m_mdi->subWindowList(QMdiArea::StackingOrder);
  if (list.isEmpty()) return;
  // Stacking order lists the topmost window last.
  m_mdi->setActiveSubWindow(list.back());
  if (auto* f = dynamic_cast<CChildFrame*>(list.back()); f != nullptr && f->View() != nullptr) f->View()->setFocus();
}

void CMainFrame::AddChild(QMdiSubWindow* frame) {
  // A new window that was given no size of its own opens at three quarters
  // of the client area, cascaded below and right of the one before, as a
  // window of this kind does by default: not at the few lines its contents
  // ask for (the area sizes it to those otherwise) and within the area.
  const bool sized = frame->testAttribute(Qt::WA_Resized);
  m_mdi->addSubWindow(frame);
  if (!sized) {
    const QSize area = m_mdi->viewport()->size();
    const QSize size = frame->sizeHint().expandedTo(QSize(area.width() * 3 / 4, area.height() * 3 / 4));
    frame->resize(size);
    constexpr int kCascadeStep = 24;
    // The smaller spare side decides how many offsets fit. In an area of 1200 by 800 a window of
    // 900 by 600 leaves 300 and 200, and 200 / 24 + 1 gives 9 places, from 0 to 192; the tenth
    // window starts at 0 again. A window larger than the area can give zero or less, so the floor
    // of 1 keeps the modulo below valid.
    const int free_steps = std::max(
        1, std::min(area.width() - size.width(), area.height() - size.height()) / kCascadeStep + 1);
    // The count already includes the window just added, hence the 1 taken off.
    const int step = (CountChildWindows() - 1) % free_steps;
    frame->move(step * kCascadeStep, step * kCascadeStep);
  }
  frame->show();
  m_mdi->setActiveSubWindow(frame);
}

void CMainFrame::CloseFindWindows(bool hide_status) {
  if (hide_status && m_app->StatusDialog() != nullptr) m_app->StatusDialog()->hide();
}

void CMainFrame::CloseAllWindows() {
  CloseFindWindows(true);
  if (CTextDoc* cw = m_app->FindCommandWindow()) {
    // Clears the mark so that the command window does not hold up the closing as a modified source
    // would.
    if (CTextView* v = cw->GetEditView()) v->SetModified(false);
  }
  QMdiSubWindow* last = nullptr;
  while (QMdiSubWindow* active = m_mdi->activeSubWindow()
                                     ? m_mdi->activeSubWindow()
                                     : (m_mdi->subWindowList().isEmpty() ? nullptr : m_mdi->subWindowList().back())) {
    if (active == last) break;  // a window refused to close
    last = active;
    if (!active->close()) break;
    // A closed window may be deleted later by a posted event. Sending those events now takes it
    // off the list before the next pass picks a window; one still listed afterwards has not gone,
    // and the loop stops there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_mdi->subWindowList().contains(active)) break;
  }
}

// Every other window closes as it would on its own (a modified source asks
// first); a window that refuses ends the loop.
void CMainFrame::CloseAllExcept(QMdiSubWindow* keep) {
  if (CTextDoc* cw = m_app->FindCommandWindow()) {
    if (CTextView* v = cw->GetEditView()) v->SetModified(false);
  }
  // Walks a copy of the list, so closing a window does not disturb the loop; the posted deletions
  // are sent only after it.
  for (QMdiSubWindow* w : m_mdi->subWindowList()) {
    if (w == keep) continue;
    if (!w->close()) break;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (keep != nullptr) m_mdi->setActiveSubWindow(keep);
}

// No result is checked, so unlike in CloseAllWindows a window cannot end the loop early; those
// that are not a CChildFrame are passed over.
void CMainFrame::CloseAllForShutdown() {
  for (QMdiSubWindow* w : m_mdi->subWindowList()) {
    if (auto* f = dynamic_cast<CChildFrame*>(w)) f->ForceClose();
  }
}

// --- command routing ----------------------------------------------------------

void CMainFrame::RouteCommand(int id) {
  if (auto* target = dynamic_cast<CommandTarget*>(ActiveChild()); target != nullptr && target->OnCommand(id)) return;
  if (CTextView* view = FindActiveChildView()) {
    if (view->OnCommand(id)) return;
    if (CTextDoc* doc = view->Document(); doc != nullptr && doc->OnCommand(id)) return;
  }
  if (OnCommand(id)) return;
  // Last in the chain, with its result ignored: an id that is not taken here either has no effect.
  m_app->OnCommand(id);
}

bool CMainFrame::OnCommand(int id) {
  switch (id) {
    case cmd::CloseAll: CloseAllWindows(); return true;
    case cmd::CloseAllExceptThis: CloseAllExcept(m_mdi->activeSubWindow()); return true;
    case cmd::SendToBack:
      m_mdi->activateNextSubWindow();
      if (CTextView* v = FindActiveChildView()) v->setFocus();
      return true;
    case cmd::DatabaseUserInfo: {
      CDBUserDlg d(this);
      d.exec();
      return true;
    }
    default: return false;
  }
}

// The result tells whether the frame answers for the id, not whether the command is enabled. True
// ends the search in UpdateCommandUI, so the application is then not asked.
bool CMainFrame::UpdateCommand(int id, bool& enabled, bool& checked) {
  switch (id) {
    case cmd::CloseAll:
      // Stays available with no child open while the status window shows, because CloseAllWindows
      // hides that one too.
      enabled = CountChildWindows() > 0 || (m_app->StatusDialog() && m_app->StatusDialog()->isVisible());
      return true;
    case cmd::SendToBack:
    case cmd::CloseAllExceptThis: enabled = CountChildWindows() > 1; return true;
    case cmd::TileWindows: enabled = CountChildWindows() > 0; return true;
    case cmd::DatabaseUserInfo:
    case cmd::CommandWindow: enabled = true; return true;
    case cmd::StatusWindow:
      enabled = true;
      checked = m_app->StatusDialog() != nullptr && m_app->StatusDialog()->isVisible();
      return true;
    case cmd::LogOutput:
      // Enabled during logging as well, so that a log can be switched off even while the engine is
      // not stable.
      enabled = m_app->IsEngineStable() || m_app->IsLogging();
      checked = m_app->IsLogging();
      return true;
    default: return false;
  }
}

void CMainFrame::UpdateCommandUI() {
  CTextView* view = FindActiveChildView();
  CTextDoc* doc = view != nullptr ? view->Document() : nullptr;
  auto* target = dynamic_cast<CommandTarget*>(ActiveChild());
  for (auto& [id, action] : m_actions) {
    bool enabled = false, checked = false;
    // Stops at the first object that answers, in the same order as RouteCommand. The two must stay
    // in step, or one object would enable an entry that another carries out.
    const bool handled = (target != nullptr && target->UpdateCommand(id, enabled, checked)) ||
                         (view != nullptr && view->UpdateCommand(id, enabled, checked)) ||
                         (doc != nullptr && doc->UpdateCommand(id, enabled, checked)) ||
                         UpdateCommand(id, enabled, checked) || m_app->UpdateCommand(id, enabled, checked);
    if (!handled) enabled = false;
    if (action->isEnabled() != enabled) action->setEnabled(enabled);
    // Qt flips a checkable action when it is clicked; this puts the mark back to the real state.
    // setChecked does not emit triggered, so correcting the mark does not run the command.
    if (action->isCheckable() && action->isChecked() != checked) action->setChecked(checked);
  }
  // Indicators.
  auto set = [this](int id, const QString& text) {
    if (QLabel* l = m_statBar->Indicator(id); l != nullptr && l->text() != text) l->setText(text);
  };
  set(cmd::IndicatorMod, view != nullptr && view->IsModified() ? QStringLiteral("MOD") : QString());
  set(cmd::IndicatorSolve, m_app->RunActive() ? QStringLiteral("SOLVE") : QString());
  set(cmd::IndicatorOvr, view != nullptr && !view->InsertMode() ? QStringLiteral("OVR") : QString());
  set(cmd::IndicatorLineColumn, view != nullptr && !view->HasSelection() ? view->LineColumnText() : QString());
  UpdateClock();
}

// --- status bar services ------------------------------------------------------

void CMainFrame::ShowStatusBar(bool show) { m_statBar->setVisible(show); }

void CMainFrame::ShowToolBar(bool show) { m_toolBar->setVisible(show); }

int CMainFrame::PostProgress(int range, const QString& text) {
  // One bar at a time: a second request is refused and leaves the running bar, its range and its
  // text alone.
  if (m_progress != nullptr) return 0;
  m_range = range;
  m_progress = new CProgressCtrl(m_statBar->Pane1());
  m_progress->setObjectName(QStringLiteral("progress"));
  m_progress->setProperty(kCtrlId, 1);
  m_progress->setGeometry(m_statBar->Pane1()->rect());
  // Keeps the bar's own range within 65535: a range of 100000 gives a scale of 2 and a bar from 0
  // to 50000, while 60000 gives 1 and is used as it is.
  m_scale = range / 65535 + 1;
  m_progress->setRange(0, range / m_scale);
  m_progress->setValue(0);
  m_progress->show();
  // Makes about forty moves of the whole run: a range of 100000 advances by 2500. Below 40 the
  // division gives 0, so 1 is the floor.
  m_step = std::max(range / 40, 1);
  m_next = m_step;
  m_statBar->LockPane0(text);
  return 1;
}

void CMainFrame::UpdateProgress(int position) {
  // Comes before the tests, so pending messages get their turn even when the position is skipped
  // or no bar is shown, and the null test sees m_progress as the pump left it.
  m_app->PumpThrottled();
  if (m_progress == nullptr || position < m_next) return;
  m_progress->setValue(position / m_scale);
  // Capped so that the final position is not skipped: with a range of 100000, position 99000 would
  // put the next move at 101500, and the cap makes it 100000.
  m_next = std::min(position + m_step, m_range);
}

void CMainFrame::RemoveProgress() {
  if (m_progress == nullptr) return;
  m_progress->setValue(m_range / m_scale);
  delete m_progress;
  m_progress = nullptr;
  if (m_statBar != nullptr) m_statBar->UnlockPane0(QString());
}

// Hours after 12 lose 12, so 13:05 reads 1:05 pm; one blank in front then brings it to the eight
// characters the clock indicator is sized for.
QString CMainFrame::ClockText(int hour, int minute) {
  const char* suffix = hour >= 12 ? "pm" : "am";
  const int shown = hour > 12 ? hour - 12 : hour;
  QString text = QString::asprintf("%d:%02d %s", shown, minute, suffix);
  while (text.size() < 8) text.prepend(QLatin1Char(' '));
  return text;
}

void CMainFrame::UpdateClock() {
  const QTime t = Clock::local().time();
  // Called with each UpdateCommandUI, but the label is touched only when the minute has changed.
  if (t.hour() == m_clockHour && t.minute() == m_clockMinute) return;
  m_clockHour = t.hour();
  m_clockMinute = t.minute();
  if (QLabel* l = m_statBar->Indicator(cmd::IndicatorClock)) l->setText(ClockText(m_clockHour, m_clockMinute));
}

void CMainFrame::SetSolveButton(bool pressed) {
  if (QAction* a = Action(cmd::Solve)) {
    // Holds until the next UpdateCommandUI, which sets both states again from the command chain.
    a->setChecked(pressed);
    a->setEnabled(true);
  }
}

void CMainFrame::EnableToolbarButtons(bool enable) { m_toolBar->setEnabled(enable); }

// The help topics by context: 0x20000 + a dialog's id, 0x10000 + a command's.
int CMainFrame::HelpTopicFor(int context) {
  static const std::map<int, int> table = [] {
    std::map<int, int> t;
    const int dialogs[] = {100, 134, 144, 150, 154, 155, 157,  158,  160, 161,
                           162, 169, 201, 203, 205, 211, 1537, 1542, 1544};
    const int commands[] = {32773, 32775, 32776, 32779, 32792, 32819, 32823, 32826, 32830, 32832, 32833, 32834, 32836,
                            32837, 32842, 32843, 32845, 32846, 32876, 32877, 32878, 32879, 40002, 40016, 40021, 40022,
                            40024, 40026, 40027, 40030, 40031, 40044, 40045, 40060, 40062, 40064, 40090, 40201, 40203,
                            40205, 40207, 40209, 40210, 40212, 40214, 40218, 40262, 40264, 57600, 57601, 57602, 57603,
                            57607, 57609, 57634, 57635, 57636, 57637, 57639, 57640, 57641, 57642, 57643, 57644, 57649,
                            57650, 57652, 57664, 57665, 57667, 57669, 57856, 57857, 57860};
    // Topics are numbered by position: dialog 100 gets 2900, the 19 dialogs end at 2918, and
    // command 32773 follows with 2919. An id added inside either list would shift every later
    // number, so the order is part of the data.
    int topic = 2900;
    for (int d : dialogs) t[0x20000 + d] = topic++;
    for (int c : commands) t[0x10000 + c] = topic++;
    const std::pair<int, int> telling[] = {{0x20000 + 134, 2803},   {0x20000 + 144, 3133},   {0x20000 + 155, 3346},
                                           {0x20000 + 203, 2839},   {0x20000 + 211, 2992},   {0x10000 + 57600, 2846},
                                           {0x10000 + 32833, 2953}, {0x10000 + 32842, 3340}, {0x10000 + 32843, 3344},
                                           {0x10000 + 40090, 3345}};
    // Must follow the two loops, as it replaces their numbers: dialog 134 had 2901 and ends with
    // 2803. The counter is not turned back, so the other topics keep theirs.
    for (const auto& [k, v] : telling) t[k] = v;
    return t;
  }();
  auto it = table.find(context);
  return it == table.end() ? 2835 : it->second;
}

}  // namespace desk
