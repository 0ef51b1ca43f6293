// Start-up and shutdown of the application: the libraries from the program's
// directory, the engine's environment record and workspace, the main frame
// and the status window, the command line, and the start message that runs
// the engine's command loop. Every step writes its number to the start-up
// trace; steps that have nothing to do on Linux (the registry, the shell
// registration, the object server) still write theirs.
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app.h"
#include "automation_dbus.h"
#include "command_line.h"
#include "document/text_doc.h"
#include "document/tolerances.h"
#include "engine_calls.h"
#include "ids.h"
#include "main_frame.h"
#include "splash.h"
#include "status_dialog.h"
#include "tarvo.h"
#include "views/kbest_dialog.h"

namespace desk {

CTARVOApp* g_pApp = nullptr;

namespace {

constexpr int kOutBufSize = 1600;
constexpr std::int64_t kProbeBytes = 64000;

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

void message_box(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tarvo"), text, QMessageBox::Ok);
  box.exec();
}

}  // namespace

CTARVOApp::CTARVOApp(StartOptions options) : m_options(std::move(options)) {}

CTARVOApp::~CTARVOApp() {
  Shutdown();
  if (g_pApp == this) g_pApp = m_previous;
}

void CTARVOApp::WriteStartupTrace(int step) {
  if (!m_bTrace) return;
  std::FILE* f = std::fopen(m_tracePath.c_str(), step == 100 ? "w" : "a");
  if (f == nullptr) return;
  std::fprintf(f, "%d\n", step);
  std::fclose(f);
}

void CTARVOApp::ShowStartupError(int code) {
  message_box(QStringLiteral("Unable to initialize the Tarvo application (%1). Please contact PELKA Systems "
                             "technical support.")
                  .arg(code));
}

bool CTARVOApp::GetProgramDirectory() {
  if (!m_options.program_dir.empty()) {
    m_programDir = m_options.program_dir;
    if (m_programDir.back() != '/') m_programDir += '/';
    m_programPath = m_programDir + "TARVO64_15";
    return true;
  }
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  m_programPath = path;
  const std::size_t slash = m_programPath.rfind('/');
  if (slash == std::string::npos) return false;
  m_programDir = m_programPath.substr(0, slash + 1);
  return true;
}

bool CTARVOApp::PreloadLibraries() {
  std::string failed;
  if (!load_engine(m_programDir, failed)) {
    message_box(QStringLiteral("Unable to load: ") + QString::fromLocal8Bit(failed.c_str()));
    return false;
  }
  m_engineLoaded = true;
  return true;
}

void CTARVOApp::UnloadLibraries() {
  if (m_engineLoaded) unload_engine();
  m_engineLoaded = false;
}

std::int64_t CTARVOApp::AllocateEngineHeap(std::int64_t bytes, std::int32_t** block) {
  *block = nullptr;
  void* probe = std::malloc(static_cast<std::size_t>(kProbeBytes));
  if (probe == nullptr) return 0;
  std::free(probe);
  if (bytes > 0) {
    if (void* whole = std::malloc(static_cast<std::size_t>(bytes))) {
      *block = static_cast<std::int32_t*>(whole);
      return bytes;
    }
  }
  std::int64_t low = kProbeBytes, high = bytes, last = kProbeBytes;
  while (high - low >= 10001) {
    const std::int64_t mid = high / 2 + low / 2;
    last = mid;
    if (void* p = std::malloc(static_cast<std::size_t>(mid))) {
      std::free(p);
      low = mid;
    } else {
      high = mid;
    }
  }
  std::int64_t size = last - 512000;
  if (size < kProbeBytes) return 0;
  size -= size % 8;
  void* p = std::malloc(static_cast<std::size_t>(size));
  if (p == nullptr) return 0;
  *block = static_cast<std::int32_t*>(p);
  return size;
}

// The program's directory, the start-up trace, the engine's libraries, the
// output line buffer, the engine's environment record and its windowed
// host, and the working directory.
bool CTARVOApp::OpenEngine() {
  if (!GetProgramDirectory()) {
    message_box(QStringLiteral("Unable to load module path."));
    return false;
  }
  m_bTrace = file_exists(m_programDir + "tarvo.trc");
  m_tracePath = m_bTrace ? m_programDir + "tarvo.log" : std::string();
  WriteStartupTrace(100);
  if (!PreloadLibraries()) return false;
  WriteStartupTrace(142);
  m_outBuf.assign(kOutBufSize + 1, '\0');
  WriteStartupTrace(250);
  m_nOutBufCap = kOutBufSize;
  m_nOutLen = 0;
  const std::int64_t env_size = engine().SIZEOFTVKTYPE();
  m_env = static_cast<TVKTYPE*>(std::calloc(1, static_cast<std::size_t>(env_size)));
  if (m_env == nullptr) {
    ShowStartupError(1);
    return false;
  }
  WriteStartupTrace(120);
  engine().INIT(m_env);
  m_openArg.reset();
  m_logArg.reset();
  m_takeArg.reset();
  m_pointers.clear();
  m_bRecording = false;
  m_nImportMpsMode = 1;
  WriteStartupTrace(120);
  {
    char cwd[4096];
    m_workDir = ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" : std::string();
  }
  engine().WNDPARAM(m_env);
  WriteStartupTrace(150);
  return true;
}

// The configuration file, read for the two directories (260 characters
// each), and the tolerances it holds (kept as the saved configuration).
void CTARVOApp::ReadConfiguration() {
  char program_dir[260] = {};
  char work_dir[260] = {};
  std::strncpy(program_dir, m_programDir.c_str(), sizeof program_dir - 1);
  std::strncpy(work_dir, m_workDir.c_str(), sizeof work_dir - 1);
  const std::int32_t dir_length = 260;
  std::int32_t found = 0, status = 0;
  engine().GETCONFIG(m_env, program_dir, 260, work_dir, 260, &dir_length, &found, &status);
  CTARVOTolerances tolerances;
  tolerances.Load();
  m_savedConfig = tolerances;
  WriteStartupTrace(160);
}

// The engine's workspace, as large as the memory limit asks (megabytes)
// or as the machine gives.
bool CTARVOApp::AllocateWorkspace(std::int32_t memory_limit) {
  m_nStartMemoryLimit = memory_limit;
  const std::int64_t bytes = 0x100000LL * m_nStartMemoryLimit;
  m_heapSize = AllocateEngineHeap(bytes, &m_heap);
  WriteStartupTrace(180);
  engine().TARVHEAPSZ(m_env, &m_heapSize);
  if (m_heapSize == 0) {
    ShowStartupError(6);
    return false;
  }
  engine().INTMEM(m_heap, m_env);
  WriteStartupTrace(207);
  return true;
}

// No run yet, no log, no status window.
void CTARVOApp::ResetRunFlags() {
  m_bEngineReady = false;
  m_nBusyCount = 0;
  m_bRunActive = false;
  m_bStopWaiting = false;
  m_nWaitStatus = 0;
  m_bLogEcho = false;
  m_bLogAppend = false;
  m_nRunCount = 0;
  m_pLogFile = nullptr;
  m_pStatusDlg = nullptr;
  WriteStartupTrace(260);
}

// The application's names, the automation interface and the main frame.
// No object linking on Linux; the recent-file list lives in QSettings; the
// window kinds (text, matrix picture, grid and chart) need no registration.
bool CTARVOApp::CreateMainFrame() {
  WriteStartupTrace(270);
  WriteStartupTrace(280);
  WriteStartupTrace(290);
  QCoreApplication::setOrganizationName(QStringLiteral("PELKA Systems"));
  QCoreApplication::setApplicationName(QStringLiteral("TARVO64_15"));
  WriteStartupTrace(300);
  WriteStartupTrace(310);
  WriteStartupTrace(320);
  WriteStartupTrace(330);
  WriteStartupTrace(340);
  WriteStartupTrace(348);
  WriteStartupTrace(344);
  WriteStartupTrace(350);
  // The automation interface for other programs, on the session bus (the
  // program runs on without it when there is no bus).
  WriteStartupTrace(360);
  m_automationObject = new CAutomationObject(this);
  if (!m_automationObject->Register()) {
    delete m_automationObject;
    m_automationObject = nullptr;
  }
  WriteStartupTrace(370);
  m_pMainFrame = new CMainFrame(this);
  if (m_pMainFrame == nullptr) {
    ShowStartupError(10);
    return false;
  }
  WriteStartupTrace(380);
  m_pMainFrame->setAcceptDrops(true);
  WriteStartupTrace(390);
  WriteStartupTrace(400);
  WriteStartupTrace(402);
  // The shell registration is an install step on Linux
  // (desktop/install-desktop-entry), never done at start-up.
  WriteStartupTrace(410);
  WriteStartupTrace(412);
  return true;
}

bool CTARVOApp::InitInstance(const QStringList& args) {
  m_previous = g_pApp;
  g_pApp = this;
  if (!OpenEngine()) return false;
  ReadConfiguration();
  // Help pages lie in help/ beside the program. The splash screen is not
  // shown to a program started for automation.
  m_automationArg = CommandLine::StartedForAutomation(args);
  CSplashWnd::EnableSplashScreen(!m_automationArg);
  WriteStartupTrace(170);
  if (!AllocateWorkspace(m_savedConfig.Int(prm_MXMEMB))) return false;
  ResetRunFlags();
  if (!CreateMainFrame()) return false;
  // The command line.
  CommandLine line;
  line.Parse(args);
  m_openArg = line.open;
  m_logArg = line.log;
  m_takeArg = line.take;
  WriteStartupTrace(420);
  m_prompt = QStringLiteral(": ");
  WriteStartupTrace(430);
  // The status window (modeless) and the K-best dialog.
  m_pStatusDlg = new CStatDlg(m_pMainFrame);
  m_pNextBestDlg = new views::CNextBestDlg(m_pMainFrame);
  WriteStartupTrace(440);
  WriteStartupTrace(442);
  // Started for automation: no window, no switches.
  if (line.automation) {
    WriteStartupTrace(444);
    m_bAutomation = true;
    WriteStartupTrace(448);
    WriteStartupTrace(450);
    WriteStartupTrace(460);
    BuildKeywordTable();
    m_bStartupComplete = true;
    QTimer::singleShot(0, m_pMainFrame, [this] { m_pMainFrame->PostStartEngine(); });
    return true;
  }
  // The main window, maximized; the switches of the command line; the
  // start message that runs the engine's command loop.
  m_pMainFrame->showMaximized();
  WriteStartupTrace(540);
  WriteStartupTrace(490);
  ApplyCommandLine(args);
  WriteStartupTrace(580);
  m_pMainFrame->PostStartEngine();
  WriteStartupTrace(600);
  return true;
}

void CTARVOApp::ApplyCommandLine(const QStringList&) {
  // -o: the model file to open.
  if (m_openArg) {
    const QString path = QString::fromLocal8Bit(m_openArg->c_str());
    if (!file_exists(*m_openArg) || OpenDocumentFile(path) == nullptr) ShowAppError(1006, path);
  }
  WriteStartupTrace(500);
  // -l: the log file.
  if (m_logArg && !OpenLogFile(*m_logArg)) ShowAppError(1005);
  WriteStartupTrace(520);
  // -t: the command file to take, then AUTOTV.DAT of the working directory; the keyword table.
  if (m_takeArg) TakeFile(*m_takeArg);
  if (file_exists(m_workDir + "AUTOTV.DAT")) TakeFile("AUTOTV.DAT");
  BuildKeywordTable();
  m_bStartupComplete = true;
  WriteStartupTrace(550);
  // A first model window when nothing else was asked for.
  if (!m_openArg && !m_logArg && !m_takeArg && m_pMainFrame->CountChildWindows() == 0) {
    OnFileNewDefault();
    m_pMainFrame->ActivateTopChild();
  }
}

void CTARVOApp::Shutdown() {
  delete m_pNextBestDlg;
  m_pNextBestDlg = nullptr;
  if (m_automationObject != nullptr) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromLatin1(kAutomationPath));
    bus.unregisterService(QString::fromLatin1(kAutomationService));
    delete m_automationObject;
    m_automationObject = nullptr;
  }
  if (m_pStatusDlg != nullptr) {
    delete m_pStatusDlg;
    m_pStatusDlg = nullptr;
  }
  if (m_pMainFrame != nullptr) {
    m_pMainFrame->CloseAllForShutdown();
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
  }
  m_docs.clear();
  m_outBuf.clear();
  CloseLogFile();
  if (m_heap != nullptr) {
    std::free(m_heap);
    m_heap = nullptr;
  }
  if (m_env != nullptr) {
    engine().FREELIBRARY(m_env);
    engine().DELETEPELKA(m_env);
    std::free(m_env);
    m_env = nullptr;
  }
  UnloadLibraries();
}

std::int32_t CTARVOApp::LinkGet(int item) const {
  if (m_env == nullptr) return 0;
  const std::int32_t direction = 0;
  double d = 0;
  std::int32_t v = 0;
  engine().LINKTOTARV(m_heap, m_env, &direction, &item, &d, &v);
  return v;
}

double CTARVOApp::LinkGetReal(int item) const {
  if (m_env == nullptr) return 0;
  const std::int32_t direction = 0;
  double d = 0;
  std::int32_t v = 0;
  engine().LINKTOTARV(m_heap, m_env, &direction, &item, &d, &v);
  return d;
}

void CTARVOApp::LinkSet(int item, std::int32_t value) const {
  if (m_env == nullptr) return;
  const std::int32_t direction = 1;
  double d = value;
  engine().LINKTOTARV(m_heap, m_env, &direction, &item, &d, &value);
}

}  // namespace desk
