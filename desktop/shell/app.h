// CTARVOApp: the application object. It loads the engine, owns the engine's
// environment record and workspace, the output line buffer with its
// recordings and the log file, the wait for command lines, the automation
// script runner and the application's own commands and messages.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/tolerances.h"
#include "keyword_table.h"
#include "value_list.h"

typedef struct TVKTYPE TVKTYPE;
class QEventLoop;
class QWidget;

namespace desk {

class CAutomationObject;
class CMainFrame;
class CStatDlg;
class CTextDoc;
class CTextView;
namespace views {
class CNextBestDlg;
}

// One recording of engine output (a run's report in the making).
struct RecordBuffer {
  std::string text;
};

// An argument of the automation script runner, in place of a VARIANT: empty,
// a text, an integer, or an array of doubles or 4-byte integers held by the
// caller (by reference) with its lower bound and its number of dimensions.
struct ScriptArg {
  enum class Kind { Empty, Text, Integer, Real, RealArray, IntArray, Other };  // Other: no type it takes
  Kind kind = Kind::Empty;
  std::string text;
  std::int64_t integer = 0;
  double real = 0;
  double* reals = nullptr;
  std::int32_t* ints = nullptr;
  long lower = 0;
  long count = 0;
  int dimensions = 1;
  bool accessible = true;  // the caller's array can be locked for access

  static ScriptArg Text(std::string s) { ScriptArg a; a.kind = Kind::Text; a.text = std::move(s); return a; }
  static ScriptArg Integer(std::int64_t v) { ScriptArg a; a.kind = Kind::Integer; a.integer = v; return a; }
  static ScriptArg Reals(double* p, long n, long low = 0) {
    ScriptArg a; a.kind = Kind::RealArray; a.reals = p; a.count = n; a.lower = low; return a;
  }
  static ScriptArg Ints(std::int32_t* p, long n, long low = 0) {
    ScriptArg a; a.kind = Kind::IntArray; a.ints = p; a.count = n; a.lower = low; return a;
  }
};

// Where the program starts from; tests point the program directory elsewhere.
struct StartOptions {
  std::string program_dir;  // empty: the directory of the running program
};

class CTARVOApp : public QObject {
  Q_OBJECT

 public:
  explicit CTARVOApp(StartOptions options = {});
  ~CTARVOApp() override;

  // Start-up (returns false when the program must end) and shutdown.
  bool InitInstance(const QStringList& args);
  void Shutdown();
  void WriteStartupTrace(int step);
  void ShowStartupError(int code);
  bool GetProgramDirectory();
  bool PreloadLibraries();
  void UnloadLibraries();

  // Engine access.
  TVKTYPE* env() const { return m_env; }
  std::int32_t* heap() const { return m_heap; }
  std::int32_t LinkGet(int item) const;
  double LinkGetReal(int item) const;
  void LinkSet(int item, std::int32_t value) const;
  std::int64_t AllocateEngineHeap(std::int64_t bytes, std::int32_t** block);

  // Output buffering, recording and the log file.
  void AppendOutput(const char* text, bool eol, bool direct);
  void FlushOutput();
  bool BeginRecording();
  std::optional<std::string> EndRecording();
  bool IsOutputRecorded() const;
  void SetRecordingFlag(bool on) { m_bRecording = on; }
  bool RecordingFlag() const { return m_bRecording; }
  const std::string* TopRecording() const;
  void DropTopRecording();
  bool OpenLogFile(const std::string& path);
  void CloseLogFile();
  bool IsLogging() const { return m_pLogFile != nullptr; }
  void WriteLogLine(const char* line, int length, bool secret);
  // A line the engine reads as a password, typed by the user in a masked
  // prompt (never in the command window) and masked in the log.
  void ReadSecretLine(char* buffer, int capacity, std::int32_t& length);

  // Hosting of the engine: the wait for command lines and the busy count.
  int WaitForCommandLine(char* buffer, int capacity, std::int32_t& length, std::int32_t& status);
  void WakeWait();
  void PumpPendingMessages();
  void PumpThrottled();
  bool IsEngineStable() const { return m_nBusyCount < 1; }
  void SetEngineStable(bool stable);
  void UpdateSolveButtons(int delta);
  int RunCount() const { return m_nRunCount; }
  void StartEngine();  // the handler of the start message: runs the command loop
  // Colours the views whose colouring waits, once the colouring delay has
  // passed since the last key (the wait for a command line calls it).
  void ColorPendingViews();

  // The automation script runner.
  int RunAutomationScript(const ScriptArg& script, const ScriptArg& log_file, const ScriptArg& count,
                          const ScriptArg& values, const ScriptArg& offsets);
  int GetPointerValues(int pointer, int n, double* dest);
  int PutPointerValues(int pointer, int n, const double* src);
  bool ScriptPending() const { return m_scriptActive; }
  void TakeScriptLine(char* buffer, int capacity, std::int32_t& length);

  // Application commands and messages.
  void ShowAppError(int code, const QString& arg = {});
  void ShowErrorBox(int code, const QString& text);
  bool OnCommand(int id);
  bool UpdateCommand(int id, bool& enabled, bool& checked);
  bool OpenCommandWindow(bool prompt);
  CTextDoc* FindCommandWindow() const;
  bool IsDocumentOpen(const CTextDoc* doc) const;
  CTextDoc* OpenNewWindow(int kind);
  bool LoadModelWindow(bool set_path);
  int PromptFileName(bool open, QString& path, const QString& title, int help_id, const QString& def_ext,
                     int filter_index, const QString& filter);
  void TakeFile(const std::string& path);
  void ImportModelFile(const std::string& path, int kind);
  CTextDoc* OpenDocumentFile(const QString& path);
  void OnAppExit();
  void OnLogOutput();
  void OnFileOpen();
  void OnFileNewDefault();
  void OnFileNewChoose();
  int DefaultModelKind() const;

  // Documents of the text template (every text window).
  const std::vector<CTextDoc*>& documents() const { return m_docs; }
  void AddDocument(CTextDoc* doc);
  void RemoveDocument(CTextDoc* doc);
  CTextDoc* OutputDoc() const { return m_pOutputDoc; }
  CTextDoc* RunDocument() const { return m_pRunDoc; }
  void SetRunDocument(CTextDoc* doc) { m_pRunDoc = doc; }
  const std::string& LastHandedOverPath() const { return m_lastHandedOverPath; }
  void SetLastHandedOverPath(std::string p) { m_lastHandedOverPath = std::move(p); }

  // Keyword table and editor settings.
  const KeywordTable& keywords() const { return m_keywords; }
  bool BuildKeywordTable() { return m_keywords.Build(); }
  bool IsKeyword(std::string& word) const { return m_keywords.IsKeyword(word); }
  std::int64_t LastKeyTime() const { return m_lastKeyTime; }
  void SetLastKeyTime(std::int64_t t) { m_lastKeyTime = t; }
  bool& LargeFileQuestion() { return m_largeFileQuestion; }
  bool& TextSaveWarning() { return m_textSaveWarning; }

  // The value list filled by the solution report (RECVAR).
  CVStream& ValueList() { return m_valueList; }

  // The options: the configuration as last read or saved, the generator
  // memory limit (MB) the workspace was sized with, the sheet's last page.
  CTARVOTolerances& SavedConfig() { return m_savedConfig; }
  std::int32_t StartMemoryLimit() const { return m_nStartMemoryLimit; }
  int& LastOptionsPage() { return m_nLastOptionsPage; }
  void OnOptions();
  // The K-best solution dialog, made hidden at start-up.
  views::CNextBestDlg* NextBestDialog() const { return m_pNextBestDlg; }

  CMainFrame* MainFrame() const { return m_pMainFrame; }
  CStatDlg* StatusDialog() const { return m_pStatusDlg; }
  const std::string& ProgramDir() const { return m_programDir; }
  const std::string& WorkDir() const { return m_workDir; }
  const QString& Prompt() const { return m_prompt; }
  bool Automation() const { return m_bAutomation; }
  bool& RunActive() { return m_bRunActive; }
  bool Closing() const { return m_bClosing; }
  void SetClosing() { m_bClosing = true; }
  int WaitStatus() const { return m_nWaitStatus; }
  void StopWaiting() { m_bStopWaiting = true; WakeWait(); }
  bool EngineReady() const { return m_bEngineReady; }
  bool& LogEcho() { return m_bLogEcho; }
  bool& LogAppend() { return m_bLogAppend; }
  int& ImportMpsMode() { return m_nImportMpsMode; }

  // Ends the program started for automation once its last caller is gone.
  void EndAutomation();

  // Called each time the engine begins to wait for a command line (tests
  // drive the program from here).
  std::function<void()> waitHook;

 signals:
  void runCountChanged(int count);

 private:
  // The steps of InitInstance, each false when the program must end.
  bool OpenEngine();
  void ReadConfiguration();
  bool AllocateWorkspace(std::int32_t memory_limit);
  void ResetRunFlags();
  bool CreateMainFrame();
  void ApplyCommandLine(const QStringList& args);
  bool LineReadyView(CTextView*& view) const;

  StartOptions m_options;
  CTARVOApp* m_previous = nullptr;
  bool m_bTrace = false;
  std::string m_tracePath;
  std::string m_programDir;
  std::string m_programPath;
  std::string m_workDir;
  std::optional<std::string> m_openArg, m_logArg, m_takeArg;
  bool m_automationArg = false;
  QString m_prompt = QStringLiteral(": ");
  std::string m_lastTakePath;

  std::vector<char> m_outBuf;
  int m_nOutBufCap = 0;
  int m_nOutLen = 0;
  std::vector<RecordBuffer> m_recordStack;
  bool m_bRecording = false;
  std::FILE* m_pLogFile = nullptr;
  bool m_bLogEcho = false;
  bool m_bLogAppend = false;

  TVKTYPE* m_env = nullptr;
  std::int32_t* m_heap = nullptr;
  std::int64_t m_heapSize = 0;
  bool m_engineLoaded = false;

  CMainFrame* m_pMainFrame = nullptr;
  CStatDlg* m_pStatusDlg = nullptr;
  CAutomationObject* m_automationObject = nullptr;
  std::vector<CTextDoc*> m_docs;
  CTextDoc* m_pOutputDoc = nullptr;
  CTextDoc* m_pRunDoc = nullptr;
  std::string m_lastHandedOverPath;

  bool m_bEngineReady = false;
  bool m_bStopWaiting = false;
  int m_nWaitStatus = 0;
  bool m_bAutomation = false;
  int m_nBusyCount = 0;
  int m_nRunCount = 0;
  bool m_bRunActive = false;
  bool m_bClosing = false;
  bool m_bStartupComplete = false;
  QEventLoop* m_pWaitLoop = nullptr;

  std::string m_scriptText;
  std::size_t m_scriptCursor = 0;
  bool m_scriptActive = false;
  bool m_scriptEnded = false;
  std::vector<double*> m_pointers;
  std::vector<long> m_pointerRoom;  // elements of the caller's array from each pointer on
  long m_pointerBase = 0;

  KeywordTable m_keywords;
  std::int64_t m_lastKeyTime = 0;
  bool m_largeFileQuestion = true;
  bool m_textSaveWarning = true;
  CVStream m_valueList;
  CTARVOTolerances m_savedConfig;
  std::int32_t m_nStartMemoryLimit = 0;
  int m_nLastOptionsPage = 0;
  views::CNextBestDlg* m_pNextBestDlg = nullptr;
  int m_nLastFilterIndex = 1;
  int m_nImportMpsMode = 1;
};

extern CTARVOApp* g_pApp;

}  // namespace desk
