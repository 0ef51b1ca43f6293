// The console host: the host services of the engine for a terminal, on
// standard input and output.
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "console_host.h"
#include "tarvo.h"
#include "tarvo_host.h"

namespace console {
namespace {

std::string g_out;        // output not yet flushed
std::string g_recording;  // a numbered message being recorded
bool g_recording_on = false;
std::deque<std::string> g_pending;  // lines handed out before standard input
volatile std::sig_atomic_t g_interrupt = 0;
TVKTYPE* g_env = nullptr;

bool interactive() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

void flush() {
  if (!g_out.empty()) {
    std::fwrite(g_out.data(), 1, g_out.size(), stdout);
    g_out.clear();
  }
  std::fflush(stdout);
}

void emit(std::string_view text) {
  (g_recording_on ? g_recording : g_out).append(text);
  if (g_out.size() > 65536) flush();
}

// One line of standard input without its line end; false at end of input.
bool read_stdin_line(std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::getc(stdin)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

// A line typed at the terminal without showing it (a password): the
// terminal's echo is off while it is read, and the line end is shown after.
bool read_secret_line(std::string& line) {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return read_stdin_line(line);
  termios quiet = saved;
  quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
  quiet.c_lflag |= ECHONL;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  const bool any = read_stdin_line(line);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  return any;
}

void wait_for_enter() {
  if (!interactive()) return;
  std::string ignored;
  read_stdin_line(ignored);
}

int error_dialogs_on() {
  if (g_env == nullptr) return 0;
  const int32_t get = 0, item = 41;
  double d = 0;
  int32_t v = 0;
  LINKTOTARV(nullptr, g_env, &get, &item, &d, &v);
  return v;
}

void on_interrupt(int) {
  if (g_interrupt) std::_Exit(130);
  g_interrupt = 1;
}

}  // namespace

void start(TVKTYPE* env, const char* script) {
  g_env = env;
  if (script != nullptr) {
    g_pending.push_back(std::string("TAKE ") + script);
    g_pending.push_back("QUIT");
  }
  std::signal(SIGINT, on_interrupt);
}

void finish() { flush(); }

}  // namespace console

using namespace console;

extern "C" {

int TEXTOUTF(const char* text, int, const int32_t* newline, const int32_t* immediate) {
  emit(text ? text : "");
  if (*newline) emit("\n");
  if (*immediate) flush();
  return 1;
}

int PRINTB(void) {
  if (!g_recording_on) flush();
  return 1;
}

int RECORD(TVKTYPE*, const int32_t* on) {
  if (!error_dialogs_on()) return 1;
  if (*on == 1) {
    flush();
    g_recording.clear();
    g_recording_on = true;
  } else {
    g_recording_on = false;
    g_recording.clear();
  }
  return 1;
}

// The error dialog of the console: the header and the recorded text.
int EBOX(const int32_t* number) {
  if (!error_dialogs_on()) return 1;
  char header[64];
  if (*number >= -9999 && *number <= 99999) std::snprintf(header, sizeof header, "\n [Error Code:%5d]\n\n", *number);
  else std::snprintf(header, sizeof header, "\n [Error Code:*****]\n\n");
  g_out.append(header);
  g_out.append(g_recording);
  flush();
  return 1;
}

int MORE(void) {
  flush();
  wait_for_enter();
  return 1;
}

int WARN(const char* text, int, int32_t* stop) {
  emit(text ? text : "");
  emit("\n");
  flush();
  *stop = 0;
  return 1;
}

int SIGBOXF(const char* text, int) {
  emit(text ? text : "");
  emit("\n");
  flush();
  return 1;
}

int GETRSPC(const char* prompt, int, char* answer, int, int32_t* count) {
  emit(prompt ? prompt : "");
  flush();
  std::string line;
  if (!read_stdin_line(line)) {
    *count = 0;
    return 1;
  }
  const std::size_t n = std::min<std::size_t>(line.size(), 199);
  std::memcpy(answer, line.data(), n);
  answer[n] = '\0';
  *count = static_cast<int32_t>(n);
  return 1;
}

int READCL(char* buffer, int) {
  buffer[0] = '\0';
  return 1;
}

int EVENTLOOP(char* line, int, int32_t* count, int32_t* quit) {
  flush();
  *count = 0;
  *quit = 0;
  std::string text;
  if (!g_pending.empty()) {
    text = g_pending.front();
    g_pending.pop_front();
  } else {
    const bool secret = g_env != nullptr && SECRETINPUT(g_env) != 0 && isatty(STDIN_FILENO);
    if (!(secret ? read_secret_line(text) : read_stdin_line(text))) {
      *quit = 1;
      return 1;
    }
  }
  const std::size_t n = std::min<std::size_t>(text.size(), kInputLineLimit);
  std::memcpy(line, text.data(), n);
  *count = static_cast<int32_t>(n);
  return 1;
}

int GETRTIC(const char* name, int, const int32_t* kind, double* value, int32_t* cancelled) {
  emit(*kind == 2 ? "Please input an initial value for:\n" : "Please input a value for:\n");
  emit(name ? name : "");
  emit("\n");
  flush();
  std::string line;
  char* end = nullptr;
  if (read_stdin_line(line)) {
    const double v = std::strtod(line.c_str(), &end);
    if (end != line.c_str()) {
      *value = v;
      *cancelled = 0;
      return 1;
    }
  }
  *value = 0;
  *cancelled = 1;
  return 1;
}

int PAWS(TVKTYPE*, const char* text, int, const int32_t* text_len) {
  if (*text_len < 1) emit("Tarvo has encountered a pause commmand.  Please press the Resume button to proceed.");
  else emit(std::string_view(text, static_cast<std::size_t>(*text_len)));
  emit("\n");
  flush();
  wait_for_enter();
  return 0;
}

int MARKASPELKAMODEL(TVKTYPE*) {
  emit("The model appears to be using Pelka syntax (as opposed to default Tarvo syntax).\n");
  emit("Do you wish to process it using the PELKA compiler? (Y/N)\n");
  flush();
  std::string line;
  if (!read_stdin_line(line)) return 0;
  return !line.empty() && (line[0] == 'Y' || line[0] == 'y') ? 1 : 0;
}

int USERINTERRUPT(int64_t*, int32_t* flag) {
  *flag = g_interrupt ? 1 : 0;
  return 1;
}

int SETINTBUTTON(const int32_t* on) {
  if (*on) g_interrupt = 0;
  return 1;
}

int SETFEINTFLAG(const int32_t* flag) {
  g_interrupt = *flag ? 1 : 0;
  return 1;
}

// The status record's sixth integer carries the user's interrupt request
// back to the engine: set while Ctrl-C is pending, clear otherwise, so that
// a request withdrawn (SETINTBUTTON, SETFEINTFLAG) no longer stops a run.
int NZELKUPC(int64_t*, int32_t* record, double*) {
  record[5] = g_interrupt ? 1 : 0;
  return 1;
}

int ZELKUPGEN(int64_t*, int32_t* record, double*, const int32_t*) {
  record[5] = g_interrupt ? 1 : 0;
  return 1;
}

// Services of a windowed host that a console has no use for.
int GOTOLF(const int32_t*) { return 1; }
int STATUPD(int64_t*, const int32_t*, const double*) { return 1; }
int STSMEM(const int64_t*, const int64_t*) { return 1; }
int CLRSTS(const int32_t*) { return 1; }
int CLRSTAT(const int32_t*) { return 1; }
int SHOWSTATUSWINDOW(const int32_t*) { return 1; }
int NULLNAME(void) { return 1; }
int GETGENERATESTATUS(int32_t*) { return 1; }
int WINDOZ(void) { return 1; }
int UPDATESOLVEBUTTONS(const int32_t*) { return 0; }
int SETTARVOSTABILITYFLAG(const int32_t*) { return 1; }
int DISPLAYSTATUSBAR(const int32_t*) { return 1; }
int PXBPOST(TVKTYPE*, const int32_t*, const char*, int) { return 1; }
int PXBUPDT(const int32_t*) { return 1; }
int PXBREMV(void) { return 1; }
int SETPANE0LOCK2(TVKTYPE*, const char*, int) { return 1; }
int SETPANE0UNLOCK(const char*, int) { return 1; }
int NEWOUTLINESREADY(void) { return 1; }
int SELECTMULTIMIPSOLUTION(void) { return 1; }
int RECVAR(const char*, int, const double*, const double*) { return 1; }
// A console has no caller memory behind @POINTER.
int GETPTRVALS(int64_t*, const int32_t*, const int32_t*, double*) { return 0; }
int PUTPTRVALS(int64_t*, const int32_t*, const int32_t*, const double*) { return 0; }

// A console has no chart window: every chart service refuses, and the chart
// statement that asked ends with its error.
int CHARTCREATE(TVKTYPE*, int64_t*) { return 0; }
int CHARTTEMPLATESTRING(const int64_t*, const char*, int) { return 0; }
int CHARTTYPE(const int64_t*, const char*, int) { return 0; }
int CHARTHEADER(const int64_t*, const char*, int) { return 0; }
int CHARTLEGEND(const int64_t*, const int32_t*, const char*) { return 0; }
int CHARTAXISLABELS(const int64_t*, const int32_t*, const char*) { return 0; }
int CHARTHISTOBINS(const int64_t*, const int32_t*) { return 0; }
int CHARTDISPLAY(const int64_t*) { return 0; }
int CHARTDELETE(const int64_t*) { return 0; }
int CHART2CREATE(int64_t*) { return 0; }
int CHART2TYPE(const int64_t*, const char*, int) { return 0; }
int CHART2TITLE(const int64_t*, const char*, int) { return 0; }
int CHART2XAXISTITLE(const int64_t*, const char*, int) { return 0; }
int CHART2YAXISTITLE(const int64_t*, const char*, int) { return 0; }
int CHART2ZAXISTITLE(const int64_t*, const char*, int) { return 0; }
int CHART2LEGENDS(const int64_t*, const int32_t*, const char*) { return 0; }
int CHART2LABELS(const int64_t*, const int32_t*, const char*) { return 0; }
int CHART2LOADDATA(const int64_t*, const int32_t*, const double*) { return 0; }
int CHART2LOADGROUPDATA(const int64_t*, const int32_t*, const int32_t*) { return 0; }
int CHART2LOADOBJECTDATA(const int64_t*, const int32_t*, const int32_t*) { return 0; }
int CHART2HISTOBINS(const int64_t*, const int32_t*) { return 0; }
int CHART2TORNADOBASE(const int64_t*, const double*) { return 0; }
int CHART2SHOW(const int64_t*) { return 0; }
int CHART2DELETE(const int64_t*) { return 0; }

}  // extern "C"
