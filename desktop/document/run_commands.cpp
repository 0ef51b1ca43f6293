// The run commands of a model window: every one hands the editor's text to
// the engine when it changed, shows the status window, runs the engine's
// solve driver with a mode and turns the output it recorded into a report
// window of the mode's kind.
#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "doc_kinds.h"
#include "document_dialogs.h"
#include "scenario_dialog.h"
#include "shell/app.h"
#include "shell/child_frames.h"
#include "shell/engine_calls.h"
#include "shell/ids.h"
#include "shell/main_frame.h"
#include "shell/status_dialog.h"
#include "shell/text_view.h"
#include "text_doc.h"
#include "tolerances.h"
#include "views/views.h"

namespace desk {
namespace {

// Slot numbers for LinkGet and LinkSet, the integer values this program shares with the engine.
constexpr int kItemLines = 5;
constexpr int kItemModelCount1 = 6, kItemModelCount2 = 7;
constexpr int kItemStatusWindow = 35;
constexpr int kItemOutputUnit = 42, kItemTerminalUnit = 43;
constexpr int kItemModelSyntax = 72;

// When the two units differ, output is going somewhere other than the terminal unit, and
// RunCommand then neither records it nor opens a report.
bool output_diverted() { return g_pApp->LinkGet(kItemOutputUnit) != g_pApp->LinkGet(kItemTerminalUnit); }

// Maps a solve driver mode to the kind of window its output opens in. Modes without a case, such
// as 5 and 7, give an untyped window.
int report_kind(int mode) {
  switch (mode) {
    case 0: return DocKind::SolutionReport;
    case 1:
    case 2:
    case 3: return DocKind::GeneratedModelReport;
    case 4: return DocKind::ModelStats;
    case 6: return DocKind::DebugReport;
    case 12: return DocKind::DualModelReport;
    case 16: return DocKind::DeteqModelReport;
    case 19: return DocKind::ScenarioModelReport;
    case 22: return DocKind::NonlinearRowReport;
    default: return DocKind::Untyped;
  }
}

// Covers only the commands that need nothing beyond RunCommand. Solve, statistics and scenario use
// modes 0, 4 and 19 through their own methods. The result -1 means the id is not a run command,
// which both OnCommand and UpdateCommand rely on.
int mode_of(int id) {
  switch (id) {
    case cmd::GenerateDisplay: return 1;
    case cmd::GenerateNoDisplay: return 5;
    case cmd::DisplayNonlinearRows: return 22;
    case cmd::GenerateDual: return 12;
    case cmd::GenerateExplicitDeteq: return 16;
    case cmd::Debug: return 6;
    case cmd::ExportMps: return 3;
    case cmd::ExportMpi: return 7;
    default: return -1;
  }
}

}  // namespace

bool CTextDoc::CanRun() const { return g_pApp != nullptr && g_pApp->IsEngineStable() && !IsTextEmpty(); }

// Marks every open document, so that each one loads its text again before its next run.
void CTextDoc::MarkAllChanged() {
  if (g_pApp == nullptr) return;
  for (CTextDoc* d : g_pApp->documents()) d->m_changed = true;
}

// Does nothing while the engine is marked unstable, so callers must call it before
// SetEngineStable(false); otherwise the run would use whatever model was loaded earlier.
void CTextDoc::HandOverModel() {
  if (g_pApp == nullptr || !g_pApp->IsEngineStable()) return;
  // Set even when the text is unchanged, hence its place before the m_changed test.
  g_pApp->LinkSet(kItemModelSyntax, m_kind == DocKind::PelkaModel ? 1 : 0);
  if (!m_changed) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string text = GetText();
  const auto length = static_cast<std::int32_t>(text.size());
  // The engine gets a writable, zero-filled buffer with 6400 bytes of room after the text. A
  // 100-byte model is passed with a capacity of 6500 and a length of 100.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 6400, '\0');
  std::copy(text.begin(), text.end(), buffer.begin());
  engine().LOADMODEL(g_pApp->heap(), g_pApp->env(), buffer.data(), length + 6400, &length);
  // The engine now holds this model in place of any other, so all documents are marked first and
  // this one is cleared after. In the reverse order this document would be reloaded on each run.
  MarkAllChanged();
  m_changed = false;
  g_pApp->SetLastHandedOverPath(m_path.toLocal8Bit().toStdString());
  QApplication::restoreOverrideCursor();
}

// Runs one engine mode from checks to report. Every exit goes through finish(), which releases the
// status pane and, once the run has started, the engine. The order is fixed: hand over the text
// while the engine is stable, mark it busy, start recording, run, then show what was recorded.
void CTextDoc::RunCommand(int mode) {
  CTARVOApp* app = g_pApp;
  CMainFrame* frame = app->MainFrame();
  CTARVOTolerances params;
  params.Load();
  QString output_path;
  // The busy count and the Solve button come down only when this run raised
  // them: a refused command must not make another run's engine look idle.
  bool raised = false;
  auto finish = [&] {
    if (frame != nullptr) frame->UnlockPane0(QString());
    if (!raised) return;
    app->SetEngineStable(true);
    app->UpdateSolveButtons(0);
  };
  if (!IsModelKind(m_kind)) return finish();
  // A command given during a run becomes a request to interrupt that run; nothing new is started.
  if (app->RunActive()) {
    if (app->StatusDialog() != nullptr) app->StatusDialog()->ConfirmInterrupt();
    return finish();
  }
  if (!CanRun()) {
    app->ShowAppError(1003);
    return finish();
  }
  if (mode == 3 || mode == 7) {
    QString path;
    const bool mps = mode == 3;
    app->PromptFileName(false, path, mps ? QStringLiteral("Export MPS File...") : QStringLiteral("Export MPI File..."),
                        105553, mps ? QStringLiteral("mps") : QStringLiteral("mpi"), 1,
                        mps ? QStringLiteral("MPS Files (*.mps)|*.mps||") : QStringLiteral("MPI Files (*.mpi)|*.mpi||"));
    // An empty path means no file was chosen, so the export ends here before the engine is
    // touched.
    if (path.isEmpty()) return finish();
    output_path = path;
  }
  if (frame != nullptr)
    frame->LockPane0(mode == 0 ? QStringLiteral("Initiating solver...")
                               : QStringLiteral("Initiating model generator..."));
  // Checked again because the file prompt came between the first check and the hand-over.
  if (!app->IsEngineStable()) {
    app->ShowAppError(1003);
    return finish();
  }
  HandOverModel();
  app->SetEngineStable(false);
  raised = true;
  if (app->StatusDialog() != nullptr) app->StatusDialog()->SetModelName(m_baseTitle);
  app->SetRunDocument(this);
  // Kept in a local so that the choice to record and the choice to show a report agree even if the
  // run changes the units.
  const bool diverted = output_diverted();
  if (!diverted) app->BeginRecording();
  const std::int32_t zero = 0;
  if (CStatDlg* s = app->StatusDialog()) {
    s->ClearFields(false);
    s->Refresh();
    if (params.Int(prm_STAWIN) >= 1) s->ShowWindow(true);
  }
  if (frame != nullptr) frame->UnlockPane0(QString());
  if (mode == 6) {
    engine().DODEBUG(app->heap(), app->env(), &zero, &zero, &zero);
  } else {
    const std::int32_t browser = m_frame != nullptr && m_frame->BrowserVisible() ? 2 : 0;
    // The path is passed padded with blanks and without a terminating zero. Modes that write no
    // file send 200 blanks.
    std::vector<char> path(std::max<std::size_t>(200, static_cast<std::size_t>(output_path.toLocal8Bit().size()) + 1),
                           ' ');
    const QByteArray p = output_path.toLocal8Bit();
    std::copy(p.begin(), p.end(), path.begin());
    const std::int32_t flags = 1;
    engine().SOLVER(app->heap(), app->env(), &mode, &zero, &zero, &browser, &m_scenario, path.data(), 200, &flags);
  }
  app->SetRunDocument(nullptr);
  // Runs before finish(), so the engine still counts as busy while the report window is opened and
  // filled.
  if (!diverted) ShowRecordedReport(report_kind(mode), true);
  std::error_code ec;
  // The error_code overload keeps a missing or locked file from throwing, which would skip
  // finish() and leave the engine marked busy.
  std::filesystem::remove(app->WorkDir() + "STATUS.CON", ec);
  finish();
}

// Solve doubles as the interrupt button: during a run it only asks for confirmation, and otherwise
// it starts mode 0.
void CTextDoc::OnSolve() {
  if (g_pApp->MainFrame() != nullptr) g_pApp->MainFrame()->SetSolveButton(!g_pApp->RunActive());
  if (g_pApp->RunActive()) {
    if (g_pApp->StatusDialog() != nullptr) g_pApp->StatusDialog()->ConfirmInterrupt();
    return;
  }
  RunCommand(0);
}

// Generates the model with mode 5 without recording or a report, and returns the engine's result.
// A refused call returns 0 after showing 1002 for an empty text or 1003 for an engine that is not
// stable.
int CTextDoc::RunGenerator() {
  CTARVOApp* app = g_pApp;
  if (!CanRun()) {
    app->ShowAppError(IsTextEmpty() ? 1002 : 1003);
    return 0;
  }
  CMainFrame* frame = app->MainFrame();
  if (frame != nullptr) frame->LockPane0(QStringLiteral("Initiating model generator..."));
  HandOverModel();
  app->SetEngineStable(false);
  CTARVOTolerances params;
  params.Load();
  if (CStatDlg* s = app->StatusDialog()) {
    s->SetModelName(m_baseTitle);
    s->ClearFields(false);
    if (params.Int(prm_STAWIN) >= 1) s->ShowWindow(true);
  }
  // Set around the engine call so that OnSolve and RunCommand treat a command arriving meanwhile
  // as an interrupt request.
  app->RunActive() = true;
  const std::int32_t mode = 5, zero = 0, flags = 1;
  const std::int32_t browser = m_frame != nullptr && m_frame->BrowserVisible() ? 2 : 0;
  const int result = engine().SOLVER(app->heap(), app->env(), &mode, &zero, &zero, &browser, &zero, nullptr, 0, &flags);
  app->SetEngineStable(true);
  if (frame != nullptr) frame->UnlockPane0(QString());
  app->RunActive() = false;
  return result;
}

// Ends the current recording and puts its text in a new window titled after this model. With show
// false, or text of only spaces and line breaks, the recording is still ended but no window opens.
void CTextDoc::ShowRecordedReport(int kind, bool show) {
  CTARVOApp* app = g_pApp;
  // For the two graphic kinds the method returns without ending the recording.
  if (app->TopRecording() == nullptr || kind == DocKind::TarvoGraph || kind == DocKind::MatrixPicture) return;
  std::optional<std::string> text = app->EndRecording();
  if (!text) {
    app->ShowAppError(1009);
    return;
  }
  if (!show || text->find_first_not_of(" \r\n") == std::string::npos) return;
  CTextDoc* report = app->OpenNewWindow(kind);
  if (report == nullptr) return;
  report->m_baseTitle = m_baseTitle;
  report->UpdateTitle();
  if (CTextView* v = report->GetEditView()) {
    v->SetEngineText(std::move(*text));
    // Engine output is not a user edit, so the fresh report starts out unmodified.
    v->SetModified(false);
  }
}

void CTextDoc::ShowModelStatistics() {
  CTARVOApp* app = g_pApp;
  if (!app->IsEngineStable()) {
    app->ShowAppError(1003);
    return;
  }
  HandOverModel();
  // Saved because the next step may switch the status window off for a model that needs no
  // generation; the last line of the method puts the value back.
  const std::int32_t stawin = app->LinkGet(kItemStatusWindow);
  if (engine().NEEDTOGENERATE(app->heap(), app->env()) == 0) app->LinkSet(kItemStatusWindow, 0);
  app->BeginRecording();
  RunCommand(4);
  // RunCommand shows and ends a recording of its own when output is not diverted. This call deals
  // with the one begun here and opens nothing if it is blank.
  ShowRecordedReport(DocKind::ModelStats, true);
  app->LinkSet(kItemStatusWindow, stawin);
}

// The engine is marked busy only after the hand-over and stays so until the report has been shown.
void CTextDoc::RunRange() {
  CTARVOApp* app = g_pApp;
  if (!app->IsEngineStable()) {
    app->ShowAppError(1003);
    return;
  }
  HandOverModel();
  app->SetEngineStable(false);
  app->BeginRecording();
  engine().DORANGE(app->heap(), app->env());
  ShowRecordedReport(DocKind::RangeReport, true);
  app->SetEngineStable(true);
}

void CTextDoc::ShowFormulation() {
  CTARVOApp* app = g_pApp;
  if (!app->IsEngineStable()) {
    app->ShowAppError(1003);
    return;
  }
  if (!IsModelKind(m_kind)) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tarvo"),
                    QStringLiteral("Command available only for model windows."), QMessageBox::Ok, app->MainFrame());
    box.exec();
    return;
  }
  HandOverModel();
  // Read after the hand-over, so the count belongs to the current text. With zero lines there is
  // nothing to choose from and the dialog is skipped.
  const int lines = app->LinkGet(kItemLines);
  if (lines == 0) return;
  if (!RunLookDialog(look.choice, look.first, look.last, lines)) return;
  app->SetEngineStable(false);
  app->BeginRecording();
  const std::int32_t first = look.choice == 1 ? look.first : 1;
  const std::int32_t last = look.choice == 1 ? look.last : 2147483647;
  const std::int32_t zero = 0, one = 1;
  engine().LOOK2(app->heap(), app->env(), &first, &last, &zero, nullptr, 8, &zero, &zero, &one, &zero);
  ShowRecordedReport(DocKind::FormulationReport, true);
  app->SetEngineStable(true);
}

// Asks for the scenario (the document keeps the last index) and generates its model.
void CTextDoc::RunScenario() {
  CScenarioDlg d(g_pApp->MainFrame(), m_scenario);
  if (d.exec() != QDialog::Accepted) return;
  // Stored before the run because RunCommand passes m_scenario to the engine. Cancelling the
  // dialog leaves the earlier index in place.
  m_scenario = d.Scenario();
  RunCommand(19);
}

int CTextDoc::RunScript(const ScriptArg& script, const ScriptArg& log_file, const ScriptArg& count,
                        const ScriptArg& values, const ScriptArg& offsets) {
  return g_pApp->RunAutomationScript(script, log_file, count, values, offsets);
}

// A script kept in a spreadsheet range: the spreadsheet link reads named
// ranges of workbooks it has opened itself, and a link opened for this call
// reaches no workbook (there is no spreadsheet program to ask for its active
// one), so the link counts as not available (13). Nothing is shown.
int CTextDoc::RunScriptRange(const ScriptArg& range) {
  // An argument that is not text, or is empty, is answered with 1 before the link comes into
  // question.
  if (range.kind != ScriptArg::Kind::Text || range.text.empty()) return 1;
  return 13;
}

// --- commands -------------------------------------------------------------------------

bool CTextDoc::OnCommand(int id) {
  switch (id) {
    case cmd::FileSave: DoSave(); return true;
    case cmd::FileSaveAs:
      if (!DoSaveAs() && g_pApp != nullptr) g_pApp->ShowAppError(1016);
      return true;
    case cmd::FileClose:
      if (m_frame != nullptr) m_frame->close();
      return true;
    case cmd::Solve: OnSolve(); return true;
    case cmd::ModelStatistics: ShowModelStatistics(); return true;
    case cmd::Range: RunRange(); return true;
    case cmd::Look: ShowFormulation(); return true;
    case cmd::GenerateScenario: RunScenario(); return true;
    case cmd::Solution: OnSolution(*this); return true;
    case cmd::Browser:
      if (HasBrowserPane(m_kind)) views::ToggleBrowser(*this);
      return true;
    case cmd::PictureUnpermuted: views::ShowMatrixPicture(*this, 0); return true;
    case cmd::PictureLowerTriangular: views::ShowMatrixPicture(*this, 1); return true;
    case cmd::PictureBlockGp1: views::ShowMatrixPicture(*this, 2); return true;
    case cmd::PictureBlockGp2: views::ShowMatrixPicture(*this, 3); return true;
    case cmd::PictureBlockRowNames: views::ShowMatrixPicture(*this, 4); return true;
    case cmd::PictureBlockUser: views::ShowMatrixPicture(*this, 5); return true;
    default: {
      // A command added to mode_of is handled here and in UpdateCommand without a case of its own.
      const int mode = mode_of(id);
      if (mode < 0) return false;
      RunCommand(mode);
      return true;
    }
  }
}

// Fills in the state of a menu item or button. For an id it does not know it returns false and
// leaves both flags as they were.
bool CTextDoc::UpdateCommand(int id, bool& enabled, bool& checked) {
  CTARVOApp* app = g_pApp;
  const bool model = IsModelKind(m_kind);
  const bool stable = app->IsEngineStable();
  // Either count above zero shows that the engine holds a model, which Solution and Range need in
  // addition to a stable engine.
  const bool loaded = app->LinkGet(kItemModelCount1) > 0 || app->LinkGet(kItemModelCount2) > 0;
  switch (id) {
    case cmd::FileSave: enabled = m_kind != DocKind::TarvoGraph; return true;
    case cmd::FileSaveAs: enabled = m_kind != DocKind::TarvoGraph; return true;
    case cmd::FileClose: enabled = true; return true;
    case cmd::Solve:
      checked = app->RunActive();
      // Stays enabled during a run, whatever the window kind, because pressing it again is how the
      // user interrupts.
      enabled = app->RunActive() || (model && !IsTextEmpty());
      return true;
    case cmd::Solution:
    case cmd::Range: enabled = model && stable && loaded; return true;
    case cmd::Browser:
      enabled = HasBrowserPane(m_kind);
      checked = m_frame != nullptr && m_frame->BrowserVisible();
      return true;
    case cmd::Look:
    case cmd::ModelStatistics:
    case cmd::GenerateScenario:
    case cmd::PictureUnpermuted:
    case cmd::PictureLowerTriangular:
    case cmd::PictureBlockGp1:
    case cmd::PictureBlockGp2:
    case cmd::PictureBlockRowNames:
    case cmd::PictureBlockUser: enabled = model && !IsTextEmpty() && stable; return true;
    default:
      if (mode_of(id) >= 0) {
        enabled = model && !IsTextEmpty() && stable;
        return true;
      }
      return false;
  }
}

}  // namespace desk
