/*
 * Plays the host to the engine under test: the extern "C" services take their answers from one
 * shared RecordingHost and leave there a log of calls, the output text and the charts drawn.
 * Engine::run queues command lines and enters the command loop, which calls back into EVENTLOOP
 * and GETRSPC for those lines and into TEXTOUTF for its output. The recording state outlives each
 * Engine, so a test resets what it depends on. It has no lock, so the services for progress and
 * interrupts check the calling thread before they touch it.
 */
#include "support/recording_host.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "command/commnd.h"
#include "exports/startup.h"
#include "kernel/internal_stop.h"
#include "kernel/memory.h"
#include "model/model_state.h"
#include "tarvo_host.h"

namespace tvtest {

// Constructed at the first call and shared by every Engine in the process, so logs, queued input
// and prepared answers carry over from one test to the next unless cleared.
RecordingHost& host() {
  static RecordingHost h;
  return h;
}

namespace {
// Set during static initialisation, so the thread that initialises the program counts as the test
// thread.
const std::thread::id g_test_thread = std::this_thread::get_id();
// Atomic because several other threads may be counted at the same moment.
std::atomic<int> g_foreign_calls{0};
}  // namespace

int foreign_thread_calls() { return g_foreign_calls.load(); }
void clear_foreign_thread_calls() { g_foreign_calls.store(0); }

// False (and counted) when a service is called from another thread.
bool on_test_thread() {
  if (std::this_thread::get_id() == g_test_thread) return true;
  g_foreign_calls.fetch_add(1);
  return false;
}

// Matches a whole leading part of the logged call, ending at a blank or at the end: "EBOX 1"
// counts "EBOX 1" but not "EBOX 12", while "EBOX" counts them all.
int RecordingHost::count(const std::string& name) const {
  int n = 0;
  for (const std::string& c : calls)
    if (c.compare(0, name.size(), name) == 0 && (c.size() == name.size() || c[name.size()] == ' '))
      ++n;
  return n;
}

// The size is given in 4-byte words, but TARVHEAPSZ takes bytes: 1000 words are announced as 4000.
// The environment is initialised and the heap size set before INTMEM lays out the heap.
Engine::Engine(std::int64_t words) {
  env_ = static_cast<TVKTYPE*>(std::calloc(1, sizeof(TVKTYPE)));
  tv::INIT(*env_);
  ws_ = static_cast<std::int32_t*>(std::calloc(static_cast<std::size_t>(words), 4));
  tv::TARVHEAPSZ(*env_, words * 4);
  tv::INTMEM(ws_, *env_);
  env_->blocks.start[0] = reinterpret_cast<std::int64_t>(ws_);
}

// As a host ends an engine: the compiled and generated model released (the
// scalar model's heap arrays with it), the solver library's environment
// deleted with its models.
Engine::~Engine() {
  // An exception leaving a destructor would end the whole test process, so it is caught here and
  // the remaining steps still run.
  try {
    tv::RLSCOMPANDGEN(ws_, *env_);
  } catch (...) {
    // A test that left the tables inconsistent on purpose: what remains is freed below.
  }
  tv::DELETEPELKA(*env_);
  // The heap and the environment go last, since both release calls above still work on them.
  std::free(ws_);
  std::free(env_);
}

// Only the output is cleared. Logged calls stay, and input left over from an earlier run is read
// before these lines.
std::string Engine::run(const std::vector<std::string>& lines) {
  host().output.clear();
  for (const std::string& l : lines) host().input.push_back(l);
  std::int64_t hh = 0;
  // Returns once EVENTLOOP finds the queue empty and reports quit, or earlier if a command ends
  // the loop.
  tv::COMMND(ws_, *env_, &hh);
  return host().output;
}

}  // namespace tvtest

using tvtest::host;

namespace {
// Appends to the shared log without a thread check, so only services called on the test thread may
// use it.
void record(std::string call) { host().calls.push_back(std::move(call)); }
}  // namespace

extern "C" {

int TEXTOUTF(const char* text, int, const int32_t* newline, const int32_t* immediate) {
  host().output += text;
  if (*newline) host().output += '\n';
  // The log keeps just the two flags, as in "TEXTOUTF 10" for a newline without immediate display;
  // the text itself is found in output.
  record(std::string("TEXTOUTF ") + (*newline ? "1" : "0") + (*immediate ? "1" : "0"));
  return 1;
}
int PRINTB(void) { record("PRINTB"); return 1; }
int RECORD(TVKTYPE*, const int32_t* on) { record("RECORD " + std::to_string(*on)); return 1; }
int EBOX(const int32_t* n) { record("EBOX " + std::to_string(*n)); return 1; }
int MORE(void) { record("MORE"); return 1; }
// The caller's stop flag receives the answer the test prepared in warn_answer.
int WARN(const char* text, int, int32_t* stop) {
  host().last_warn_text = text;
  *stop = host().warn_answer;
  record("WARN");
  return 1;
}
int SIGBOXF(const char* text, int) { record(std::string("SIGBOXF ") + text); return 1; }
// Answers come from the same queue as command lines, so a test places the reply right after the
// command that prompts for it. With the queue empty the count is 0 and the answer buffer stays
// untouched.
int GETRSPC(const char* prompt, int, char* answer, int, int32_t* count) {
  record(std::string("GETRSPC ") + prompt);
  *count = 0;
  if (host().input.empty()) return 1;
  std::string line = host().input.front();
  host().input.pop_front();
  std::memcpy(answer, line.c_str(), line.size() + 1);
  *count = static_cast<int32_t>(line.size());
  return 1;
}
int READCL(char* buffer, int) { buffer[0] = '\0'; return 1; }
int EVENTLOOP(char* line, int, int32_t* count, int32_t* quit) {
  record("EVENTLOOP");
  *count = 0;
  *quit = 0;
  // An empty queue is what ends a run: quit is set and no line is delivered.
  if (host().input.empty()) {
    *quit = 1;
    return 1;
  }
  std::string l = host().input.front();
  host().input.pop_front();
  // This special line raises the engine's internal stop from inside the host callback, so a test
  // can exercise that path on demand.
  if (l == tvtest::INTERNAL_STOP_LINE) tv::internal_stop("A TEST STOP");
  // At most 799 characters are delivered, without a terminator; the caller must go by the count.
  const std::size_t n = std::min<std::size_t>(l.size(), 799);
  std::memcpy(line, l.data(), n);
  *count = static_cast<int32_t>(n);
  return 1;
}
int GETRTIC(const char* name, int, const int32_t* kind, double* value, int32_t* cancelled) {
  record("GETRTIC " + std::to_string(*kind) + " " + name);
  *value = 0;
  *cancelled = 1;
  // Prepared answers are pairs of value and cancelled flag, used up in order. Once they run out,
  // each request is answered as cancelled with value 0.
  if (!host().rtic_answers.empty()) {
    *value = host().rtic_answers.front().first;
    *cancelled = host().rtic_answers.front().second;
    host().rtic_answers.pop_front();
  }
  return 1;
}
int PAWS(TVKTYPE*, const char* text, int, const int32_t* len) {
  // The text is taken by its length, not by a terminator; a length of 0 or less is kept as an
  // empty string.
  host().last_pause_text = *len > 0 ? std::string(text, static_cast<std::size_t>(*len)) : "";
  record("PAWS");
  return host().paws_answer;
}
int MARKASPELKAMODEL(TVKTYPE*) {
  record("MARKASPELKAMODEL");
  return tvtest::host().plain_syntax_answer;
}
int GOTOLF(const int32_t* line) { record("GOTOLF " + std::to_string(*line)); return 1; }
int STATUPD(int64_t*, const int32_t* code, const double* value) {
  // A call from another thread is counted but its figure dropped, as the list is not guarded
  // against concurrent use.
  if (tvtest::on_test_thread()) host().figures.emplace_back(*code, *value);
  return 1;
}
// The parameter named record hides the logging function here, so these posts are kept in lists and
// not in the call log.
int NZELKUPC(int64_t*, int32_t* record, double*) {
  if (!tvtest::on_test_thread()) return 1;
  tvtest::RecordingHost& h = tvtest::host();
  ++h.status_relays;
  h.iterations_shown.push_back(record[3]);
  h.methods_shown.push_back(record[2]);
  h.steps_shown.push_back(record[4]);
  // The list length serves as the post counter, including the post just added: with
  // interrupt_at_post at 3, the third and every later post asks for an interrupt. A value of 0 or
  // less never does.
  if (h.interrupt_at_post > 0 && static_cast<int>(h.iterations_shown.size()) >= h.interrupt_at_post) record[5] = 1;
  return 1;
}
int ZELKUPGEN(int64_t*, int32_t* record, double*, const int32_t*) {
  if (!tvtest::on_test_thread()) return 1;
  ++host().loading_reports;
  // Written on every report, so a flag left from an earlier one is reset; NZELKUPC by contrast
  // only ever sets it.
  record[5] = host().interrupt_while_loading ? 1 : 0;
  return 1;
}
int STSMEM(const int64_t*, const int64_t*) { return 1; }
int CLRSTS(const int32_t*) { record("CLRSTS"); return 1; }
int CLRSTAT(const int32_t*) { return 1; }
int SHOWSTATUSWINDOW(const int32_t* v) { record("SHOWSTATUSWINDOW " + std::to_string(*v)); return 1; }
int NULLNAME(void) { return 1; }
int GETGENERATESTATUS(int32_t*) { return 1; }
int SETINTBUTTON(const int32_t*) { return 1; }
int SETFEINTFLAG(const int32_t*) { return 1; }
int USERINTERRUPT(int64_t*, int32_t* flag) {
  // Another thread is told that there is no interrupt, whatever the test asked for, and the poll
  // is left out of interrupt_polls.
  if (!tvtest::on_test_thread()) {
    *flag = 0;
    return 1;
  }
  ++tvtest::host().interrupt_polls;
  *flag = tvtest::host().interrupt ? 1 : 0;
  return 1;
}
int WINDOZ(void) { return 1; }
int UPDATESOLVEBUTTONS(const int32_t*) { return 0; }
int SETTARVOSTABILITYFLAG(const int32_t* v) { record("STABILITY " + std::to_string(*v)); return 1; }
int DISPLAYSTATUSBAR(const int32_t* v) { record("DISPLAYSTATUSBAR " + std::to_string(*v)); return 1; }
int PXBPOST(TVKTYPE*, const int32_t*, const char*, int) { return 1; }
int PXBUPDT(const int32_t*) {
  if (tvtest::on_test_thread()) ++host().progress_updates;
  return 1;
}
int PXBREMV(void) { return 1; }
int SETPANE0LOCK2(TVKTYPE*, const char* text, int len) {
  // A negative length is taken as 0, since converted to size_t it would ask for an enormous
  // string.
  record("SETPANE0LOCK2 " + std::string(text, static_cast<std::size_t>(std::max(len, 0))));
  return 1;
}
int SETPANE0UNLOCK(const char*, int) { return 1; }
int NEWOUTLINESREADY(void) { return 1; }
int SELECTMULTIMIPSOLUTION(void) { record("SELECTMULTIMIPSOLUTION"); return 1; }
int RECVAR(const char* name, int, const double*, const double*) {
  host().recvar_names.emplace_back(name);
  return 1;
}
// Returns 0 for stored numbers, 1 when the pointer is refused or more values are asked for than
// stored, and otherwise the number of names. A refusal is checked first, and stored numbers take
// precedence over names.
int GETPTRVALS(int64_t*, const int32_t* pointer, const int32_t* count, double* values) {
  const std::vector<int>& refused = host().refused_pointers;
  if (std::find(refused.begin(), refused.end(), *pointer) != refused.end()) return 1;
  if (auto it = host().pointer_values.find(*pointer); it != host().pointer_values.end()) {
    if (*count > static_cast<int32_t>(it->second.size())) return 1;
    std::copy_n(it->second.begin(), *count, values);
    return 0;
  }
  const std::vector<std::string>& names = host().pointer_names;
  char* cells = reinterpret_cast<char*>(values);
  // A room of count values holds count / 8 cells.
  for (std::size_t k = 0; k < names.size() && static_cast<int32_t>(8 * (k + 1)) <= *count; ++k) {
    // Each name fills 64 bytes, the room of 8 doubles, padded with blanks and cut if longer.
    std::memset(cells + 64 * k, ' ', 64);
    std::memcpy(cells + 64 * k, names[k].data(), std::min<std::size_t>(names[k].size(), 64));
  }
  // The full number of names is returned even when fewer fitted: a room of 16 values and 3 names
  // writes 2 cells and returns 3.
  return static_cast<int>(names.size());
}
int PUTPTRVALS(int64_t*, const int32_t* pointer, const int32_t* count, const double* values) {
  const std::vector<int>& refused = host().refused_pointers;
  if (std::find(refused.begin(), refused.end(), *pointer) != refused.end()) return 1;
  // Replaces whatever was stored for the pointer, and a later GETPTRVALS reads it back. Storing
  // fewer values than before also lowers the count that can be read.
  host().pointer_values[*pointer].assign(values, values + *count);
  return 0;
}

}  // extern "C"

// Chart services. The handle of a chart is its position in host().charts
// plus one, that of a chart request its position in host().chart_requests
// plus one.
namespace {
// Logs the call before deciding, so refused calls show up in the log too. A test can refuse all
// chart services or a single one by name.
bool chart_refused(const char* service) {
  record(service);
  return host().charts_refused || host().refuse_chart == service;
}
// Returns null for a null, zero, negative or too large handle. The pointer must not be kept across
// CHART2CREATE, which may move the vector's elements.
tvtest::RecordingHost::Chart* chart_of(const int64_t* handle) {
  std::vector<tvtest::RecordingHost::Chart>& c = host().charts;
  if (handle == nullptr || *handle < 1 || *handle > static_cast<int64_t>(c.size())) return nullptr;
  return &c[static_cast<std::size_t>(*handle - 1)];
}
tvtest::RecordingHost::ChartRequest* request_of(const int64_t* handle) {
  std::vector<tvtest::RecordingHost::ChartRequest>& r = host().chart_requests;
  if (handle == nullptr || *handle < 1 || *handle > static_cast<int64_t>(r.size())) return nullptr;
  return &r[static_cast<std::size_t>(*handle - 1)];
}
// The texts lie back to back, each ended by a NUL: "a\0bc\0" with count 2 gives "a" and "bc". An
// empty text takes just its NUL.
std::vector<std::string> packed_texts(int32_t count, const char* texts) {
  std::vector<std::string> out;
  for (int32_t k = 0; k < count; ++k) {
    out.emplace_back(texts);
    texts += out.back().size() + 1;
  }
  return out;
}
// Sets one field of the chart; 0 when refused or the handle is unknown.
template <class F>
int chart_call(const char* service, const int64_t* handle, F set) {
  if (chart_refused(service)) return 0;
  tvtest::RecordingHost::Chart* c = chart_of(handle);
  if (c == nullptr) return 0;
  set(*c);
  return 1;
}
// Chart requests have a list of their own, so handle 1 can stand for a request here and for a
// chart in chart_call. Success is 1 and failure 0, the reverse of the pointer services.
template <class F>
int request_call(const char* service, const int64_t* handle, F set) {
  if (chart_refused(service)) return 0;
  tvtest::RecordingHost::ChartRequest* r = request_of(handle);
  if (r == nullptr) return 0;
  set(*r);
  return 1;
}
}  // namespace

extern "C" {

int CHARTCREATE(TVKTYPE*, int64_t* handle) {
  if (chart_refused("CHARTCREATE")) return 0;
  host().chart_requests.emplace_back();
  *handle = static_cast<int64_t>(host().chart_requests.size());
  return 1;
}
int CHARTTEMPLATESTRING(const int64_t* h, const char* text, int) {
  return request_call("CHARTTEMPLATESTRING", h, [&](auto& r) { r.names = text; });
}
int CHARTTYPE(const int64_t* h, const char* keyword, int) {
  return request_call("CHARTTYPE", h, [&](auto& r) { r.type = keyword; });
}
int CHARTHEADER(const int64_t* h, const char* text, int) {
  return request_call("CHARTHEADER", h, [&](auto& r) { r.header = text; });
}
int CHARTLEGEND(const int64_t* h, const int32_t* mode, const char* text) {
  return request_call("CHARTLEGEND", h, [&](auto& r) {
    r.legend_mode = *mode;
    // In mode 1 the text argument is not read and an empty legend is stored; axis labels follow
    // the same rule.
    r.legend = *mode == 1 ? "" : text;
  });
}
int CHARTAXISLABELS(const int64_t* h, const int32_t* mode, const char* text) {
  return request_call("CHARTAXISLABELS", h, [&](auto& r) {
    r.axis_label_mode = *mode;
    r.axis_labels = *mode == 1 ? "" : text;
  });
}
int CHARTHISTOBINS(const int64_t* h, const int32_t* bins) {
  // Any bin count below 1 is stored as 0.
  return request_call("CHARTHISTOBINS", h, [&](auto& r) { r.bins = *bins >= 1 ? *bins : 0; });
}
int CHARTDISPLAY(const int64_t* h) {
  return request_call("CHARTDISPLAY", h, [&](auto& r) { r.displayed = true; });
}
int CHARTDELETE(const int64_t* h) {
  record("CHARTDELETE");
  // Only marks the entry. It stays in the list, so other handles keep their meaning and a test can
  // still inspect the request after deletion. Refusal settings do not apply, and an unknown handle
  // also returns 1.
  if (auto* r = request_of(h)) r->deleted = true;
  return 1;
}

int CHART2CREATE(int64_t* handle) {
  if (chart_refused("CHART2CREATE")) return 0;
  host().charts.emplace_back();
  *handle = static_cast<int64_t>(host().charts.size());
  return 1;
}
int CHART2TYPE(const int64_t* h, const char* keyword, int len) {
  // The keyword's length counts its NUL.
  const std::string k(keyword);
  // "BAR" must come with length 4. A wrong length fails before chart_call is reached, so that call
  // is not logged.
  if (static_cast<std::size_t>(len) != k.size() + 1) return 0;
  return chart_call("CHART2TYPE", h, [&](auto& c) { c.kind = k; });
}
int CHART2TITLE(const int64_t* h, const char* text, int) {
  return chart_call("CHART2TITLE", h, [&](auto& c) {
    c.title = text;
    // Tells a chart given an empty title from one that was never given a title.
    c.has_title = true;
  });
}
int CHART2XAXISTITLE(const int64_t* h, const char* text, int) {
  return chart_call("CHART2XAXISTITLE", h, [&](auto& c) { c.x_title = text; });
}
int CHART2YAXISTITLE(const int64_t* h, const char* text, int) {
  return chart_call("CHART2YAXISTITLE", h, [&](auto& c) { c.y_title = text; });
}
int CHART2ZAXISTITLE(const int64_t* h, const char* text, int) {
  return chart_call("CHART2ZAXISTITLE", h, [&](auto& c) { c.z_title = text; });
}
int CHART2LEGENDS(const int64_t* h, const int32_t* count, const char* texts) {
  return chart_call("CHART2LEGENDS", h, [&](auto& c) { c.legends = packed_texts(*count, texts); });
}
int CHART2LABELS(const int64_t* h, const int32_t* count, const char* texts) {
  return chart_call("CHART2LABELS", h, [&](auto& c) { c.labels = packed_texts(*count, texts); });
}
int CHART2LOADDATA(const int64_t* h, const int32_t* count, const double* values) {
  return chart_call("CHART2LOADDATA", h, [&](auto& c) { c.data.assign(values, values + *count); });
}
int CHART2LOADOBJECTDATA(const int64_t* h, const int32_t* count, const int32_t* objects) {
  return chart_call("CHART2LOADOBJECTDATA", h, [&](auto& c) {
    c.object_count = *count;
    // Copies one object number for each value already loaded, not *count of them, so
    // CHART2LOADDATA has to run first; without data the list stays empty.
    c.objects.assign(objects, objects + c.data.size());
  });
}
int CHART2LOADGROUPDATA(const int64_t* h, const int32_t* count, const int32_t* bounds) {
  // The bounds number one more than the groups: 2 groups are described by 3 values.
  return chart_call("CHART2LOADGROUPDATA", h, [&](auto& c) { c.groups.assign(bounds, bounds + *count + 1); });
}
int CHART2HISTOBINS(const int64_t* h, const int32_t* bins) {
  return chart_call("CHART2HISTOBINS", h, [&](auto& c) { c.bins = *bins >= 1 ? *bins : 0; });
}
int CHART2TORNADOBASE(const int64_t* h, const double* base) {
  return chart_call("CHART2TORNADOBASE", h, [&](auto& c) { c.tornado_base = *base; });
}
int CHART2SHOW(const int64_t* h) {
  return chart_call("CHART2SHOW", h, [&](auto& c) { c.shown = true; });
}
int CHART2DELETE(const int64_t* h) {
  record("CHART2DELETE");
  // As with CHARTDELETE, the chart is kept and only flagged, so its recorded contents remain
  // readable.
  if (auto* c = chart_of(h)) c->deleted = true;
  return 1;
}

}  // extern "C"
