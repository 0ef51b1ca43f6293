/*
 * Runs the engine library inside a test process, with scripted input in place of a user.
 * Engine::run queues command lines in the shared Host, EVENTLOOP and GETRSPC take them from the
 * front, and TEXTOUTF collects the text that run returns. The environment is initialised before
 * the workspace is sized and attached, and the engine releases its own parts before the memory
 * goes. The Host outlives each Engine, so its queue, calls and pointer arrays carry over from test
 * to test unless cleared.
 */
#include "small_host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tarvo_host.h"

namespace smallhost {

// The callbacks get no pointer to a test's own data, so they reach their state through this single
// object, created on first use.
Host& host() {
  static Host h;
  return h;
}

namespace {
constexpr int64_t WORKSPACE_BYTES = 4000000;
}

Engine::Engine() {
  // The library itself reports the size of its environment, and calloc hands it to INIT zeroed.
  env_ = static_cast<TVKTYPE*>(std::calloc(1, static_cast<std::size_t>(SIZEOFTVKTYPE())));
  INIT(env_);
  // The request is in bytes but the answer is in words, hence the element size of 4 in the
  // allocation below.
  const int64_t words = TARVHEAPSZ(env_, &WORKSPACE_BYTES);
  ws_ = static_cast<int32_t*>(std::calloc(static_cast<std::size_t>(words), 4));
  INTMEM(ws_, env_);
}

Engine::~Engine() {
  // Both release calls work on the environment, and the first also on the workspace, so neither
  // block may be freed before them.
  RLSCOMPANDGEN(ws_, env_);
  DELETEPELKA(env_);
  std::free(ws_);
  std::free(env_);
}

std::string Engine::run(const std::vector<std::string>& lines) {
  // Only the output starts afresh. New lines join the end of the queue, and recorded calls stay
  // until a test clears them.
  host().output.clear();
  for (const std::string& l : lines) host().input.push_back(l);
  const int64_t hh = 0;
  COMMND(ws_, env_, &hh);
  return host().output;
}

void Engine::link(int32_t direction, int32_t item, double& d, int32_t& v) {
  // Direction 0 reads an item and 1 sets it. Both the double and the integer slot are passed each
  // time, and the accessors ignore the one that does not match their type.
  LINKTOTARV(ws_, env_, &direction, &item, &d, &v);
}

int32_t Engine::get_int(int32_t item) {
  double d = 0;
  int32_t v = 0;
  link(0, item, d, v);
  return v;
}

double Engine::get_double(int32_t item) {
  double d = 0;
  int32_t v = 0;
  link(0, item, d, v);
  return d;
}

void Engine::set_int(int32_t item, int32_t value) {
  double d = 0;
  link(1, item, d, value);
}

void Engine::set_double(int32_t item, double value) {
  int32_t v = 0;
  link(1, item, value, v);
}

}  // namespace smallhost

using smallhost::host;

// The host services the engine calls on these paths.
extern "C" {

// The length argument is ignored, so the text has to end in a NUL.
int TEXTOUTF(const char* text, int, const int32_t* newline, const int32_t*) {
  host().output += text;
  if (*newline) host().output += '\n';
  return 1;
}
int PRINTB(void) { return 1; }
int RECORD(TVKTYPE*, const int32_t*) { return 1; }
int EBOX(const int32_t*) { return 1; }
int READCL(char* buffer, int) {
  buffer[0] = '\0';
  return 1;
}
int EVENTLOOP(char* line, int, int32_t* count, int32_t* quit) {
  *count = 0;
  *quit = 0;
  // An empty queue is how a script ends: quit is set and the command loop returns to run. An empty
  // line in the queue is different, giving a count of 0 with quit still 0.
  if (host().input.empty()) {
    *quit = 1;
    return 1;
  }
  const std::string l = host().input.front();
  host().input.pop_front();
  // At most 799 characters are copied and no NUL is added, so the length travels in count alone.
  const std::size_t n = std::min<std::size_t>(l.size(), 799);
  std::memcpy(line, l.data(), n);
  *count = static_cast<int32_t>(n);
  return 1;
}
int SETTARVOSTABILITYFLAG(const int32_t*) { return 1; }
int STSMEM(const int64_t*, const int64_t*) { return 1; }
int GOTOLF(const int32_t*) { return 1; }
// The value is recorded with the name, as in "SHOWSTATUSWINDOW 0", so a test can also prove that
// the engine did not tell the host.
int SHOWSTATUSWINDOW(const int32_t* v) {
  host().calls.push_back("SHOWSTATUSWINDOW " + std::to_string(*v));
  return 1;
}
int DISPLAYSTATUSBAR(const int32_t* v) {
  host().calls.push_back("DISPLAYSTATUSBAR " + std::to_string(*v));
  return 1;
}
// The status window, progress box and interrupt of a solve.
int STATUPD(int64_t*, const int32_t*, const double*) { return 1; }
int NZELKUPC(int64_t*, int32_t*, double*) { return 1; }
int ZELKUPGEN(int64_t*, int32_t*, double*, const int32_t*) { return 1; }
int CLRSTS(const int32_t*) { return 1; }
int CLRSTAT(const int32_t*) { return 1; }
int SETINTBUTTON(const int32_t*) { return 1; }
int SETFEINTFLAG(const int32_t*) { return 1; }
// The flag is cleared on each poll, so a solve is never interrupted from here.
int USERINTERRUPT(int64_t*, int32_t* flag) {
  *flag = 0;
  return 1;
}
int WINDOZ(void) { return 1; }
int PXBPOST(TVKTYPE*, const int32_t*, const char*, int) { return 1; }
int PXBUPDT(const int32_t*) { return 1; }
int PXBREMV(void) { return 1; }
int SETPANE0LOCK2(TVKTYPE*, const char*, int) { return 1; }
int SETPANE0UNLOCK(const char*, int) { return 1; }
int RECVAR(const char*, int, const double*, const double*) { return 1; }
// The services of compiling and solving a model typed at the prompt.
int MORE(void) { return 1; }
int WARN(const char*, int, int32_t* stop) {
  *stop = 0;
  return 1;
}
int SIGBOXF(const char*, int) { return 1; }
// Answers come from the same queue as commands, so a script puts a reply right after the command
// that asks for it. With no line left the count is 0.
int GETRSPC(const char*, int, char* answer, int capacity, int32_t* count) {
  *count = 0;
  if (host().input.empty() || capacity <= 0) return 1;
  const std::string l = host().input.front();
  host().input.pop_front();
  // One place is kept for the NUL: a capacity of 4 turns "HELLO" into "HEL" with a count of 3. The
  // rest of the line is lost, as it has already left the queue.
  const std::size_t n = std::min<std::size_t>(l.size(), static_cast<std::size_t>(capacity) - 1);
  std::memcpy(answer, l.data(), n);
  answer[n] = '\0';
  *count = static_cast<int32_t>(n);
  return 1;
}
// Every request for a number is reported as cancelled, and the value is left as the caller had it.
int GETRTIC(const char*, int, const int32_t*, double*, int32_t* cancelled) {
  *cancelled = 1;
  return 1;
}
int PAWS(TVKTYPE*, const char*, int, const int32_t*) { return 0; }
int MARKASPELKAMODEL(TVKTYPE*) { return 0; }
int NULLNAME(void) { return 1; }
int GETGENERATESTATUS(int32_t*) { return 1; }
int UPDATESOLVEBUTTONS(const int32_t*) { return 0; }
int NEWOUTLINESREADY(void) {
  host().calls.push_back("NEWOUTLINESREADY");
  return 1;
}
int SELECTMULTIMIPSOLUTION(void) { return 1; }
int GETPTRVALS(int64_t*, const int32_t* pointer, const int32_t* count, double* values) {
  // find is used because indexing the map would create an empty array for an unknown number. Here
  // 0 means success and 1 refusal, and asking for fewer values than are held copies the first
  // ones.
  const auto it = host().pointers.find(*pointer);
  if (it == host().pointers.end() || *count > static_cast<int32_t>(it->second.size())) return 1;
  std::copy_n(it->second.begin(), *count, values);
  return 0;
}
int PUTPTRVALS(int64_t*, const int32_t* pointer, const int32_t* count, const double* values) {
  // The old array is replaced along with its length, so a shorter result leaves no old values
  // behind.
  host().pointers[*pointer].assign(values, values + *count);
  return 0;
}
// No chart window here: every chart service refuses.
int CHARTCREATE(TVKTYPE*, int64_t*) { return 0; }
int CHARTTEMPLATESTRING(const int64_t*, const char*, int) { return 0; }
int CHARTTYPE(const int64_t*, const char*, int) { return 0; }
int CHARTHEADER(const int64_t*, const char*, int) { return 0; }
int CHARTLEGEND(const int64_t*, const int32_t*, const char*) { return 0; }
int CHARTAXISLABELS(const int64_t*, const int32_t*, const char*) { return 0; }
int CHARTHISTOBINS(const int64_t*, const int32_t*) { return 0; }
int CHARTDISPLAY(const int64_t*) { return 0; }
int CHARTDELETE(const int64_t*) { return 0; }
// The 0 is the whole answer, as the caller's handle is not written.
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
