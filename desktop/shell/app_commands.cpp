// The application's own commands and messages, the window factory and the
// opening and importing of files.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>

#include "app.h"
#include "child_frames.h"
#include "dialogs.h"
#include "document/doc_kinds.h"
#include "document/document_dialogs.h"
#include "document/text_doc.h"
#include "document/tolerances.h"
#include "engine_calls.h"
#include "ids.h"
#include "main_frame.h"
#include "status_dialog.h"
#include "text_view.h"
#include "views/views.h"

namespace desk {

namespace {

const char* app_message(int code) {
  switch (code) {
    case 1001: return "No matching parenthesis was found.";
    case 1002: return "Unable to Solve ... no model currently in memory!";
    case 1003:
      return "Tarvo is busy and can't complete your request right now.\n\nTo stop the solver, click on: Window | "
             "Status Window | Interrupt.";
    case 1004: return "Error writing to LOG file.  Perhaps the disk is full?";
    case 1005: return "Unable to open the LOG file.";
    case 1006: return "Could not open file: %s";
    case 1007: return "Not enough dynamic memory to complete command.";
    case 1008: return "Unable to create a new window.";
    case 1009: return "Unable to allocate enough memory for solution report.";
    case 1010: return "Unable to initialize for export to spreadsheet.";
    case 1011: return "Unable to complete graphics request";
    case 1012: return "Error code not currently in use.";
    case 1013: return "Unable to initialize for ODBC data transfer.";
    case 1014: return "Insufficient data to complete a spreadsheet export command.";
    case 1015: return "EDIT command not supported under Windows.  Use the File|Open command instead.";
    case 1016: return "Could not save file.";
    case 1017: return "The model window of this run has been closed.";
    default: return "An error has occurred.";
  }
}

constexpr const char* kAllTypesFilter =
    "Tarvo Models (*.tv4)|*.tv4|Tarvo Text Models (*.tvk)|*.tvk|Tarvo Data (*.tvd)|*.tvd|Tarvo Script "
    "(*.tvf)|*.tvf|Tarvo Report (*.tvr)|*.tvr|All Files (*.*)|*.*||";

bool is_untitled_empty_model(CTextDoc* d) {
  return d != nullptr && IsModelKind(d->Kind()) && d->PathName().isEmpty() && d->IsTextEmpty();
}

}  // namespace

void CTARVOApp::ShowAppError(int code, const QString& arg) {
  QString text = QString::fromLatin1(app_message(code));
  if (code == 1006) text.replace(QStringLiteral("%s"), arg);
  ShowErrorBox(code, text);
}

void CTARVOApp::ShowErrorBox(int code, const QString& text) {
  CErrorDlg d(code, text, m_pMainFrame);
  d.exec();
}

void CTARVOApp::AddDocument(CTextDoc* doc) { m_docs.push_back(doc); }

void CTARVOApp::RemoveDocument(CTextDoc* doc) {
  std::erase(m_docs, doc);
  if (m_pOutputDoc == doc) m_pOutputDoc = nullptr;
  if (m_pRunDoc == doc) m_pRunDoc = nullptr;
}

bool CTARVOApp::IsDocumentOpen(const CTextDoc* doc) const {
  return std::find(m_docs.begin(), m_docs.end(), doc) != m_docs.end();
}

CTextDoc* CTARVOApp::FindCommandWindow() const {
  for (CTextDoc* d : m_docs)
    if (d->Kind() == DocKind::CommandWindow) return d;
  return nullptr;
}

bool CTARVOApp::OpenCommandWindow(bool prompt) {
  if (m_pMainFrame == nullptr) return false;
  if (CTextDoc* d = FindCommandWindow()) {
    if (prompt) m_pMainFrame->MdiArea()->setActiveSubWindow(d->Frame());
    m_pOutputDoc = d;
    return true;
  }
  CTextDoc* d = OpenNewWindow(DocKind::CommandWindow);
  if (d == nullptr) return false;
  d->SetBaseTitle(QStringLiteral("Command"));
  d->UpdateTitle();
  if (prompt && d->GetEditView() != nullptr) d->GetEditView()->SetViewText(m_prompt);
  if (CTextView* v = d->GetEditView()) {
    QTextCursor c = v->textCursor();
    c.movePosition(QTextCursor::End);
    v->setTextCursor(c);
    v->SetModified(false);
  }
  m_pOutputDoc = d;
  return true;
}

CTextDoc* CTARVOApp::OpenNewWindow(int kind) {
  // The views' windows hold no text document.
  if (views::OpenViewWindow(kind)) return nullptr;
  CTextDoc* d = CTextDoc::Create(kind);
  if (d != nullptr) d->UpdateTitle();
  return d;
}

bool CTARVOApp::LoadModelWindow(bool set_path) {
  CTextDoc* d = OpenNewWindow(DocKind::TarvoModel);
  if (d == nullptr) {
    ShowAppError(1008);
    return false;
  }
  const int table = LinkGet(21), lines = LinkGet(5), length = LinkGet(30);
  if (table > 0 && lines > 0) {
    std::vector<char> buffer(static_cast<std::size_t>(length) + 2 * (static_cast<std::size_t>(lines) + 1) + 1, '\0');
    std::int32_t pos = 0;
    for (std::int32_t line = 1; line <= lines + 1; ++line)
      engine().GTLINE(m_heap, m_env, &line, &pos, buffer.data(), static_cast<int>(buffer.size()));
    buffer[static_cast<std::size_t>(std::clamp<std::int32_t>(pos, 0, static_cast<std::int32_t>(buffer.size()) - 1))] = '\0';
    d->GetEditView()->SetViewText(CTextView::FromEngineText(buffer.data()));
  }
  if (set_path) d->SetPathName(QString::fromLocal8Bit(m_lastTakePath.c_str()));
  d->SetKind(DocKind::TarvoModel);
  d->UpdateTitle();
  return true;
}

int CTARVOApp::PromptFileName(bool open, QString& path, const QString& title, int, const QString& def_ext,
                              int filter_index, const QString& filter) {
  QFileDialog d(m_pMainFrame, title);
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  d.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (open) d.setFileMode(QFileDialog::ExistingFile);
  QString selected;
  d.setNameFilter(FileDialogFilter(filter, filter_index, &selected));
  if (!selected.isEmpty()) d.selectNameFilter(selected);
  if (!def_ext.isEmpty()) d.setDefaultSuffix(def_ext);
  if (!path.isEmpty() && !path.contains(QLatin1Char('*'))) d.selectFile(path);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) {
    path.clear();
    return 1;
  }
  path = d.selectedFiles().front();
  m_nLastFilterIndex = static_cast<int>(d.nameFilters().indexOf(d.selectedNameFilter())) + 1;
  return 1;
}

void CTARVOApp::TakeFile(const std::string& path) {
  m_lastTakePath = path;
  engine().TAKE(m_heap, m_env, path.c_str(), static_cast<int>(path.size()));
  StopWaiting();
}

void CTARVOApp::ImportModelFile(const std::string& path, int kind) {
  CTextDoc* empty = nullptr;
  if (m_pMainFrame != nullptr && m_pMainFrame->CountChildWindows() == 1 && m_docs.size() == 1 &&
      is_untitled_empty_model(m_docs.front()))
    empty = m_docs.front();
  const std::int32_t mode = m_nImportMpsMode == 0 ? 1 : 0;
  std::int32_t status = 0;
  engine().LOADMPFILE(m_heap, m_env, path.c_str(), static_cast<int>(path.size()), &kind, &mode, &status);
  if (status != 0) return;
  std::int32_t size = 0;
  engine().GETMODELSIZE(m_heap, m_env, &size);
  std::vector<char> buffer(static_cast<std::size_t>(std::max(size, 1)), '\0');
  engine().GETMODEL(m_heap, m_env, buffer.data(), static_cast<int>(buffer.size()));
  if (empty != nullptr && empty->Frame() != nullptr) empty->Frame()->close();
  CTextDoc* d = OpenNewWindow(DocKind::TarvoModel);
  if (d == nullptr) return;
  d->SetBaseTitle(GetFileBaseName(QString::fromLocal8Bit(path.c_str())));
  d->GetEditView()->SetViewText(CTextView::FromEngineText(buffer.data()));
  d->GetEditView()->SetModified(true);
  d->UpdateTitle();
}

CTextDoc* CTARVOApp::OpenDocumentFile(const QString& path) {
  const QString ext = GetExtension(path);
  if (ext == QStringLiteral("mps") || ext == QStringLiteral("mpi") || ext == QStringLiteral("lp")) {
    if (!IsEngineStable()) {
      ShowAppError(1003);
      return nullptr;
    }
    ImportModelFile(path.toLocal8Bit().toStdString(), ext == QStringLiteral("mps")   ? 1
                                                      : ext == QStringLiteral("mpi") ? 2
                                                                                     : 3);
    return m_pMainFrame != nullptr ? m_pMainFrame->FindActiveChildDocument() : nullptr;
  }
  if (m_pMainFrame != nullptr) m_pMainFrame->LockPane0(QStringLiteral("Reading document..."));
  CTextDoc* empty = nullptr;
  if (m_pMainFrame != nullptr && m_pMainFrame->CountChildWindows() == 1 && m_docs.size() == 1 &&
      is_untitled_empty_model(m_docs.front()))
    empty = m_docs.front();
  QFile file(path);
  CTextDoc* doc = nullptr;
  if (!file.open(QIODevice::ReadOnly)) {
    ShowAppError(1006, path);
  } else {
    const QByteArray bytes = file.readAll();
    doc = OpenNewWindow(DocKind::TarvoModel);
    if (doc == nullptr) {
      ShowAppError(1008);
    } else {
      const bool native = bytes.size() >= 1 &&
                          (static_cast<unsigned char>(bytes[0]) == 0xD0 || static_cast<unsigned char>(bytes[0]) == 0xEC);
      // Every kind but the native model gets its line ends repaired.
      const int kind = GetDocKindFromPath(path);
      const bool normalize = kind != DocKind::TarvoModel;
      if (native) doc->LoadNative(bytes, normalize);
      else doc->LoadPlainText(bytes, normalize);
      doc->SetPathName(path);
      doc->SetKind(kind);
      doc->UpdateTitle();
      if (empty != nullptr && empty->Frame() != nullptr) empty->Frame()->close();
      if (doc->Kind() != DocKind::TarvoModel) doc->NormalizeLineEnds();
      if (CTextView* v = doc->GetEditView()) {
        v->SetModified(false);
        v->RecolorAll();
      }
    }
  }
  if (m_pMainFrame != nullptr) m_pMainFrame->UnlockPane0(QString());
  return doc;
}

int CTARVOApp::DefaultModelKind() const {
  CTARVOTolerances t;
  t.Load();
  const int f = t.Int(prm_FILFMT);
  return f == 0 ? DocKind::TextModel : f == 2 ? DocKind::PelkaModel : DocKind::TarvoModel;
}

void CTARVOApp::OnFileNewDefault() { OpenNewWindow(DefaultModelKind()); }

void CTARVOApp::OnFileNewChoose() {
  CTARVOTolerances t;
  t.Load();
  const int r = RunFileNewDialog(std::abs(1 - t.Int(prm_FILFMT)));
  static const int kinds[5] = {DocKind::TarvoModel, DocKind::TextModel, DocKind::TarvoData, DocKind::CommandScript,
                               DocKind::PelkaModel};
  if (r >= 0 && r < 5) OpenNewWindow(kinds[r]);
}

void CTARVOApp::OnFileOpen() {
  const int kind = DefaultModelKind();
  QString path;
  PromptFileName(true, path, QStringLiteral("File Open..."), 123137, QString(), m_nLastFilterIndex,
                 BuildOpenFilter(kind));
  if (!path.isEmpty()) OpenDocumentFile(path);
}

void CTARVOApp::OnLogOutput() {
  if (m_pLogFile != nullptr) {
    CloseLogFile();
    return;
  }
  QString path;
  if (!RunLogFileDialog(m_pMainFrame, path, m_bLogEcho, m_bLogAppend)) return;
  if (!OpenLogFile(path.toLocal8Bit().toStdString())) ShowAppError(1005);
}

void CTARVOApp::OnAppExit() {
  if (m_nWaitStatus == 1) {
    QCoreApplication::quit();
    return;
  }
  if (!IsEngineStable()) {
    ShowAppError(1003);
    return;
  }
  for (CTextDoc* d : std::vector<CTextDoc*>(m_docs))
    if (IsDocumentOpen(d) && !d->SaveModified()) return;
  engine().RLSCOMPANDGEN(m_heap, m_env);
  m_nWaitStatus = 1;
  m_bClosing = true;
  WakeWait();
  if (m_pStatusDlg != nullptr) m_pStatusDlg->hide();
  if (m_pMainFrame != nullptr) m_pMainFrame->hide();
  QCoreApplication::quit();
}

bool CTARVOApp::OnCommand(int id) {
  switch (id) {
    case cmd::CommandWindow:
      if (!OpenCommandWindow(true)) ShowAppError(1008);
      return true;
    case cmd::TakeCommands: {
      QString path;
      PromptFileName(true, path, QStringLiteral("Take Commands..."), 98312, QString(), 4,
                     QString::fromLatin1(kAllTypesFilter));
      if (!path.isEmpty()) TakeFile(path.toLocal8Bit().toStdString());
      return true;
    }
    case cmd::ImportSolverFile: {
      QString path;
      PromptFileName(true, path, QStringLiteral("Import PELKA File..."), 98313, QString(), 6,
                     QString::fromLatin1(kAllTypesFilter));
      if (!path.isEmpty()) TakeFile(path.toLocal8Bit().toStdString());
      return true;
    }
    case cmd::ImportMps: {
      QString path;
      PromptFileName(true, path, QStringLiteral("Import MPS File..."), 105547, QString(), 1,
                     QStringLiteral("MPS Files (*.mps)|*.mps||"));
      if (!path.isEmpty()) ImportModelFile(path.toLocal8Bit().toStdString(), 1);
      return true;
    }
    case cmd::AppExit: OnAppExit(); return true;
    case cmd::LogOutput: OnLogOutput(); return true;
    case cmd::FileOpen: OnFileOpen(); return true;
    case cmd::FileNew: OnFileNewDefault(); return true;
    case cmd::FileNewChoose: OnFileNewChoose(); return true;
    case cmd::StatusWindow:
      if (m_pStatusDlg != nullptr) m_pStatusDlg->ShowWindow(!m_pStatusDlg->isVisible());
      return true;
    case cmd::TileWindows:
      if (m_pMainFrame != nullptr && m_pMainFrame->CountChildWindows() > 0) {
        CTileDlg d(m_pMainFrame);
        if (d.exec() == QDialog::Accepted) m_pMainFrame->MdiArea()->tileSubWindows();
      }
      return true;
    case cmd::Options: OnOptions(); return true;
    case cmd::Solve:
      if (m_bRunActive && m_pStatusDlg != nullptr) m_pStatusDlg->ConfirmInterrupt();
      return true;
    default: return false;
  }
}

bool CTARVOApp::UpdateCommand(int id, bool& enabled, bool& checked) {
  switch (id) {
    case cmd::TakeCommands:
    case cmd::ImportSolverFile:
    case cmd::Options: enabled = IsEngineStable(); return true;
    case cmd::AppExit:
    case cmd::FileOpen:
    case cmd::FileNew:
    case cmd::FileNewChoose:
    case cmd::ImportMps:
    case cmd::TileWindows: enabled = true; return true;
    case cmd::Solve:
      enabled = m_bRunActive;
      checked = m_bRunActive;
      return true;
    default: return false;
  }
}

}  // namespace desk
