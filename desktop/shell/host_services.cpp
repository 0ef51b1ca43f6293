// The host services: the functions through which the engine prints, asks,
// pauses and reports progress. The program exports them by name and the
// engine binds them when it starts. They run on the user-interface thread
// inside an engine call; none reports a failure: a service whose window is
// missing does nothing.
#include <QMessageBox>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "app.h"
#include "dialogs.h"
#include "document/doc_kinds.h"
#include "document/text_doc.h"
#include "engine_calls.h"
#include "host_exports.h"
#include "main_frame.h"
#include "status_dialog.h"
#include "tarvo_host.h"
#include "text_view.h"
#include "views/views.h"

using namespace desk;

namespace {

// While LinkGet returns 0 for this item, RECORD and EBOX do nothing.
constexpr int kItemErrorDialogs = 41;
constexpr int kItemCommandWidth = 76;
constexpr int kItemStatusWindow = 35;

// A text the engine passes: NUL-terminated when its length is 1, else at
// most len characters up to a NUL.
std::string text_of(const char* text, int len) {
  if (text == nullptr) return {};
  // Tested before the cast below, since a negative length would turn into a huge size. A
  // one-character text comes through here too and so needs its NUL.
  if (len == 1 || len <= 0) return std::string(text);
  // A buffer of 80 holding ABC and a NUL gives three characters; one with no NUL gives all 80.
  return std::string(text, ::strnlen(text, static_cast<std::size_t>(len)));
}

// The same text without a copy.
std::string_view view_of(const char* text, int len) {
  if (text == nullptr) return {};
  if (len == 1 || len <= 0) return std::string_view(text);
  // The view points into the engine's buffer, so it is good only as long as that buffer is.
  return std::string_view(text, ::strnlen(text, static_cast<std::size_t>(len)));
}

CTARVOApp* app() { return g_pApp; }
// Null before there is an application or a status window; the services test the result and go on
// without it.
CStatDlg* status() { return g_pApp ? g_pApp->StatusDialog() : nullptr; }
CMainFrame* frame() { return g_pApp ? g_pApp->MainFrame() : nullptr; }

int command_width() {
  const int n = app() ? app()->LinkGet(kItemCommandWidth) : 0;
  // A width of 0 or less cannot bound a line, so 800 takes its place.
  return n > 0 ? n : 800;
}

}  // namespace

extern "C" {

int TEXTOUTF(const char* text, int, const int32_t* newline, const int32_t* immediate) {
  CTARVOApp* a = app();
  if (a == nullptr) return 1;
  // Only a finished line opens the command window; a partial one, or text printed while logging,
  // does not bring it up.
  if (a->FindCommandWindow() == nullptr && *newline != 0 && !a->IsLogging()) a->OpenCommandWindow(false);
  a->AppendOutput(text, *newline != 0, *immediate != 0);
  return 1;
}

int PRINTB(void) {
  if (app() != nullptr) app()->FlushOutput();
  return 1;
}

int RECORD(TVKTYPE*, const int32_t* on) {
  CTARVOApp* a = app();
  if (a == nullptr || a->LinkGet(kItemErrorDialogs) == 0) return 1;
  if (*on == 1) {
    // Pending text goes out before the recording begins, and likewise before it ends, so it does
    // not land on the wrong side of the switch.
    a->FlushOutput();
    a->BeginRecording();
    a->SetRecordingFlag(true);
  } else {
    a->FlushOutput();
    a->DropTopRecording();
    a->SetRecordingFlag(false);
  }
  return 1;
}

int EBOX(const int32_t* number) {
  CTARVOApp* a = app();
  if (a == nullptr || a->LinkGet(kItemErrorDialogs) == 0) return 1;
  a->FlushOutput();
  // May be null, and the box then opens with its number and an empty text.
  const std::string* text = a->TopRecording();
  a->ShowErrorBox(*number, QString::fromLatin1(text ? text->c_str() : ""));
  return 1;
}

int MORE(void) {
  CTARVOApp* a = app();
  if (a == nullptr || a->IsOutputRecorded()) return 1;
  a->FlushOutput();
  RunMoreDialog();
  return 1;
}

// *stop is the reverse of the dialog's answer: accepted gives 0, refused gives 1.
int WARN(const char* text, int len, int32_t* stop) {
  if (app() != nullptr) app()->FlushOutput();
  *stop = RunWarnDialog(QString::fromLatin1(text_of(text, len).c_str())) ? 0 : 1;
  return 1;
}

int SIGBOXF(const char* text, int len) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Tarvo"), QString::fromLatin1(text_of(text, len).c_str()),
                  QMessageBox::Ok, frame());
  box.exec();
  return 1;
}

int GETRSPC(const char* prompt, int plen, char* answer, int, int32_t* count) {
  QString typed;
  // A cancelled dialog sets *count to 0 and leaves answer untouched; an empty answer also gives 0
  // but writes the NUL.
  if (!RunGetrspDialog(QString::fromLatin1(text_of(prompt, plen).c_str()), typed)) {
    *count = 0;
    return 1;
  }
  // Latin-1 has one byte per character, so the cut splits none. With its NUL the answer takes up
  // to 200 bytes, which the caller's buffer must hold.
  const QByteArray bytes = typed.toLatin1().left(199);
  std::memcpy(answer, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  answer[bytes.size()] = '\0';
  *count = static_cast<int32_t>(bytes.size());
  return 1;
}

int READCL(char* buffer, int capacity) {
  if (capacity <= 0) return 1;
  // Set first, so that each early return below leaves an empty string.
  buffer[0] = '\0';
  CTARVOApp* a = app();
  if (a == nullptr) return 1;
  CTextDoc* doc = a->FindCommandWindow();
  CTextView* view = doc ? doc->GetEditView() : nullptr;
  if (view == nullptr || view->LineCount() == 0) return 1;
  const QByteArray line = view->LineText(view->LineCount() - 1).toLatin1();
  // The smallest of three limits: a 300-byte line, a width of 800 and a capacity of 256 give 255,
  // which leaves one byte for the NUL.
  const int n = std::min({static_cast<int>(line.size()), command_width(), capacity - 1});
  std::memcpy(buffer, line.constData(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return 1;
}

int EVENTLOOP(char* line, int, int32_t* count, int32_t* quit) {
  *count = 0;
  *quit = 0;
  CTARVOApp* a = app();
  if (a == nullptr) {
    *quit = 1;
    return 1;
  }
  // Asked before the wait, so the flag given to WriteLogLine belongs to the line about to be read.
  const bool secret = engine().SECRETINPUT(a->env()) != 0;
  // A password the user types is asked for in a masked prompt.
  if (secret && !a->ScriptPending() && !a->Automation() && a->WaitStatus() == 0 && a->MainFrame() != nullptr) {
    // This branch returns before WriteLogLine, so a line typed into the masked prompt is not
    // logged from here.
    a->ReadSecretLine(line, command_width(), *count);
    return 1;
  }
  // A secret line supplied by a script or by automation comes this way, and WriteLogLine is told
  // that it is one.
  const bool took = a->WaitForCommandLine(line, command_width(), *count, *quit) != 0;
  if (took) a->WriteLogLine(line, *count, secret);
  return 1;
}

int GETRTIC(const char* name, int len, const int32_t* kind, double* value, int32_t* cancelled) {
  double typed = 0;
  // A cancel also yields a value of 0; *cancelled is what separates it from a typed 0.
  if (RunRuntimeDataDialog(QString::fromLatin1(text_of(name, len).c_str()), *kind == 2, typed)) {
    *value = typed;
    *cancelled = 0;
  } else {
    *value = 0;
    *cancelled = 1;
  }
  return 1;
}

int PAWS(TVKTYPE*, const char* text, int, const int32_t* text_len) {
  // The length comes through text_len, not through the argument beside the text, so the text needs
  // no NUL. Below 1 the standard sentence is shown.
  const QString shown = *text_len < 1
                            ? QStringLiteral(
                                  "Tarvo has encountered a pause commmand.  Please press the Resume button to proceed.")
                            : QString::fromLatin1(text, *text_len);
  return RunPauseDialog(shown);
}

int MARKASPELKAMODEL(TVKTYPE*) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tarvo"),
                  QStringLiteral("The model appears to be using Pelka syntax (as opposed to default Tarvo syntax).\n"
                                 "Do you wish to process it using the PELKA compiler?"),
                  QMessageBox::Yes | QMessageBox::No, frame());
  // An answer other than Yes, closing the box included, returns 0 and leaves the document as it
  // is.
  if (box.exec() != QMessageBox::Yes) return 0;
  if (CMainFrame* f = frame()) {
    if (CTextDoc* doc = f->FindActiveChildDocument(); doc != nullptr && IsModelKind(doc->Kind())) {
      // Set before the title and the colours are refreshed, so that both can follow the new kind.
      doc->SetKind(DocKind::PelkaModel);
      doc->UpdateTitle();
      if (CTextView* v = doc->GetEditView()) v->RecolorAll();
    }
  }
  return 1;
}

int GOTOLF(const int32_t* line) {
  if (CMainFrame* f = frame()) {
    CTextDoc* doc = f->FindActiveChildDocument();
    if (doc != nullptr && IsModelKind(doc->Kind()))
      if (CTextView* v = doc->GetEditView()) v->GoToLine(*line);
  }
  return 1;
}

int STATUPD(int64_t*, const int32_t* code, const double* value) {
  if (CStatDlg* s = status()) s->UpdateField(*code, *value);
  return 1;
}

int NZELKUPC(int64_t*, int32_t* record, double* values) {
  if (CStatDlg* s = status()) s->UpdateProgress(record, values);
  return 1;
}

int ZELKUPGEN(int64_t*, int32_t* record, double* values, const int32_t*) {
  if (CStatDlg* s = status()) s->UpdateProgress(record, values);
  return 1;
}

int STSMEM(const int64_t* free_words, const int64_t* total_words) {
  // status() is non-null only when there is an application, so app() needs no test of its own.
  // Figures sent before the engine is ready are dropped.
  if (CStatDlg* s = status(); s != nullptr && app()->EngineReady()) s->UpdateMemory(*free_words, *total_words);
  return 1;
}

int CLRSTS(const int32_t* flag) {
  if (CStatDlg* s = status()) {
    s->ClearFields(*flag != 0);
    s->Refresh();
    // The window is brought up only when the item is 1; CLRSTAT clears without this step and
    // without the refresh.
    if (app()->LinkGet(kItemStatusWindow) == 1) s->ShowWindow(true);
  }
  return 1;
}

int CLRSTAT(const int32_t* flag) {
  if (CStatDlg* s = status()) s->ClearFields(*flag != 0, false);
  return 1;
}

int SHOWSTATUSWINDOW(const int32_t* show) {
  if (CStatDlg* s = status()) s->ShowWindow(*show != 0);
  return 1;
}

int NULLNAME(void) {
  if (CStatDlg* s = status()) {
    s->SetModelName(QString());
    s->Refresh();
  }
  return 1;
}

int GETGENERATESTATUS(int32_t* figures) {
  // Without a status window, figures keeps whatever the caller put there.
  if (CStatDlg* s = status()) s->GetGenerateStatus(figures);
  return 1;
}

int SETINTBUTTON(const int32_t* on) {
  if (CStatDlg* s = status()) s->EnableInterrupt(*on != 0);
  return 1;
}

int SETFEINTFLAG(const int32_t* flag) {
  // Runs first, so that a click on the interrupt button still waiting in the queue is handled
  // before the flag is overwritten.
  if (app() != nullptr) app()->PumpPendingMessages();
  if (CStatDlg* s = status()) s->SetInterruptRequested(*flag != 0);
  return 1;
}

int USERINTERRUPT(int64_t*, int32_t* flag) {
  // Comes before the flag is read, so a click handled here is seen in this very call; the window
  // is looked up only after that.
  if (app() != nullptr) app()->PumpThrottled();
  CStatDlg* s = status();
  *flag = s != nullptr && s->InterruptRequested() ? 1 : 0;
  return 1;
}

int WINDOZ(void) {
  if (app() != nullptr) app()->PumpThrottled();
  return 1;
}

int UPDATESOLVEBUTTONS(const int32_t* delta) {
  if (app() != nullptr) app()->UpdateSolveButtons(*delta);
  return 0;
}

int SETTARVOSTABILITYFLAG(const int32_t* stable) {
  if (app() != nullptr) app()->SetEngineStable(*stable != 0);
  return 1;
}

int DISPLAYSTATUSBAR(const int32_t* show) {
  if (CMainFrame* f = frame()) f->ShowStatusBar(*show != 0);
  return 1;
}

int PXBPOST(TVKTYPE*, const int32_t* range, const char* text, int len) {
  // PostProgress refuses a second bar, but that result is not passed on: the service returns 1
  // either way.
  if (CMainFrame* f = frame()) f->PostProgress(*range, QString::fromLatin1(text_of(text, len).c_str()));
  return 1;
}

int PXBUPDT(const int32_t* position) {
  if (CMainFrame* f = frame()) f->UpdateProgress(*position);
  return 1;
}

int PXBREMV(void) {
  if (CMainFrame* f = frame()) f->RemoveProgress();
  return 1;
}

int SETPANE0LOCK2(TVKTYPE*, const char* text, int len) {
  if (CMainFrame* f = frame()) f->LockPane0(QString::fromLatin1(text_of(text, len).c_str()));
  return 1;
}

int SETPANE0UNLOCK(const char* text, int len) {
  if (CMainFrame* f = frame()) f->UnlockPane0(QString::fromLatin1(text_of(text, len).c_str()));
  return 1;
}

int NEWOUTLINESREADY(void) {
  if (CMainFrame* f = frame()) {
    CTextDoc* doc = f->FindActiveChildDocument();
    if (doc != nullptr && IsModelKind(doc->Kind())) views::RebuildOutline(*doc);
  }
  return 1;
}

int SELECTMULTIMIPSOLUTION(void) {
  views::ShowKBestDialog();
  return 1;
}

// The engine ends the name with a NUL; an entry the list cannot take is dropped.
int RECVAR(const char* name, int len, const double* value1, const double* value2) {
  // The engine hands the name in its report field: the blanks after it go.
  if (app() != nullptr) {
    std::string_view n = view_of(name, len);
    // A name handed over as COST and three blanks becomes COST; blanks inside a name stay, and one
    // of blanks alone becomes empty.
    const std::size_t end = n.find_last_not_of(' ');
    app()->ValueList().Add(end == std::string_view::npos ? std::string_view() : n.substr(0, end + 1), *value1, *value2);
  }
  return 1;
}

int GETPTRVALS(int64_t*, const int32_t* pointer, const int32_t* count, double* values) {
  // Without an application the result is 1 and values stays untouched.
  return app() != nullptr ? app()->GetPointerValues(*pointer, *count, values) : 1;
}

int PUTPTRVALS(int64_t*, const int32_t* pointer, const int32_t* count, const double* values) {
  return app() != nullptr ? app()->PutPointerValues(*pointer, *count, values) : 1;
}

// Exports the engine does not bind.

int SETPANE0LOCK(const char* text, int len) { return SETPANE0LOCK2(nullptr, text, len); }

int UPDTST(const int32_t* state) {
  if (CStatDlg* s = status()) s->UpdateState(*state);
  return 1;
}

int CLRSOLVETIME(void) {
  if (CStatDlg* s = status()) s->ClearSolveTime();
  return 1;
}

int ZELKUPC(const void*, const void*) { return 1; }

int TIMETOUPDATE(int32_t* flag) {
  *flag = 1;
  return 0;
}

int RLSVAR(void) {
  if (app() != nullptr) app()->ValueList().Clear();
  return 1;
}

int LOADW(void) {
  if (app() != nullptr) app()->LoadModelWindow(false);
  return 1;
}

int IN2WND(const void*) {
  if (app() != nullptr) app()->ShowAppError(1015);
  return 1;
}

int GETYESORNO(const char* text, int len) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tarvo"), QString::fromLatin1(text_of(text, len).c_str()),
                  QMessageBox::Yes | QMessageBox::No, frame());
  // Closing the box without choosing counts as No.
  return box.exec() == QMessageBox::Yes ? 1 : 0;
}

int FGETFILENAME2(const int32_t* mode, int32_t* buffer_length, char* buffer, int) {
  // The argument carries the buffer's size in and the name's length out; 0 goes back when the user
  // cancels or the name does not fit.
  const int room = *buffer_length;
  *buffer_length = 0;
  if (app() == nullptr) return 1;
  QString path = QStringLiteral("*.tvf");
  const QString filter = QStringLiteral(
      "Tarvo Models (*.tv4)|*.tv4|Tarvo Text Models (*.tvk)|*.tvk|Tarvo Data (*.tvd)|*.tvd|Tarvo Script "
      "(*.tvf)|*.tvf|Tarvo Report (*.tvr)|*.tvr|All Files (*.*)|*.*||");
  const bool open = *mode == 1;
  if (app()->PromptFileName(open, path, open ? QStringLiteral("File Open ...") : QStringLiteral("File Save As ..."), 0,
                            QString(), 4, filter) == 1 &&
      !path.isEmpty()) {
    const QByteArray bytes = path.toLocal8Bit();
    // Strictly less, to leave a byte for the NUL: a buffer of 260 takes a name of up to 259 bytes.
    if (bytes.size() < room) {
      std::memcpy(buffer, bytes.constData(), static_cast<std::size_t>(bytes.size()));
      buffer[bytes.size()] = '\0';
      *buffer_length = static_cast<int32_t>(bytes.size());
    }
  }
  return 1;
}

int QV(void) { return 0; }

}  // extern "C"
