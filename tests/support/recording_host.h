// A host for unit tests: it implements every host service, records what the
// engine hands it, and answers from scripted input.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "state/tvktype.h"

namespace tvtest {

struct RecordingHost {
  std::string output;              // everything written through TEXTOUTF
  std::vector<std::string> calls;  // service names with their arguments, in order
  std::deque<std::string> input;   // lines EVENTLOOP and GETRSPC hand out; empty: quit
  int paws_answer = 0;             // PAWS result
  int warn_answer = 0;             // WARN stop value
  bool interrupt = false;          // USERINTERRUPT reports an interrupt
  int interrupt_polls = 0;         // USERINTERRUPT calls so far
  int plain_syntax_answer = 0;     // MARKASPELKAMODEL result
  // GETRTIC answers in order (value, status); none left: the prompt is cancelled.
  std::deque<std::pair<double, int>> rtic_answers;
  // GETPTRVALS: a pointer of `pointer_values` is a numeric area: the values
  // asked for are copied (answer 0), more than it holds are refused (1).
  // Any other pointer holds the member names of `pointer_names`, 64
  // characters a cell: the answer is their count (the cells that fit are
  // copied). PUTPTRVALS writes a numeric area of that pointer anew.
  std::vector<std::string> pointer_names;
  std::map<int, std::vector<double>> pointer_values;
  std::vector<int> refused_pointers;  // GETPTRVALS and PUTPTRVALS refuse these
  // NZELKUPC: the iterations figure of every status post; from the post
  // numbered interrupt_at_post on (above 0), the host asks the solve to stop.
  std::vector<std::int32_t> iterations_shown;
  int interrupt_at_post = 0;
  // NZELKUPC: the solve method and extended-steps figures of every post.
  std::vector<std::int32_t> methods_shown;
  std::vector<std::int32_t> steps_shown;
  // RECVAR: the names handed over, in order.
  std::vector<std::string> recvar_names;
  std::string last_pause_text;
  std::string last_warn_text;
  // The progress services: the status-window figures posted (code, value),
  // and how often the progress box moved, the status record was shown
  // (NZELKUPC) and the loading figures were shown (ZELKUPGEN).
  std::vector<std::pair<int, double>> figures;
  int progress_updates = 0;
  int status_relays = 0;
  int loading_reports = 0;
  bool interrupt_while_loading = false;  // ZELKUPGEN writes an interrupt request back

  // The chart services: each chart document the engine filled through the
  // CHART2* services, and each chart request of the CHART* services. A
  // service named in refuse_chart answers 0 (refused); with charts_refused
  // every one does, as a host without chart windows.
  struct Chart {
    std::string kind, title, x_title, y_title, z_title;
    bool has_title = false;
    std::vector<double> data;
    std::int32_t object_count = 0;
    std::vector<std::int32_t> objects, groups;
    std::vector<std::string> legends, labels;
    std::int32_t bins = -1;
    double tornado_base = 0;
    bool shown = false, deleted = false;
  };
  std::vector<Chart> charts;
  struct ChartRequest {
    std::string names, type, header, legend, axis_labels;
    std::int32_t legend_mode = -1, axis_label_mode = -1, bins = -1;
    bool displayed = false, deleted = false;
  };
  std::vector<ChartRequest> chart_requests;
  std::string refuse_chart;
  bool charts_refused = false;

  void reset() { *this = RecordingHost(); }
  // Number of recorded calls of a service (by name prefix "NAME").
  int count(const std::string& name) const;
};

RecordingHost& host();

// Calls of the progress and interrupt services (STATUPD, PXBUPDT, NZELKUPC,
// ZELKUPGEN, USERINTERRUPT) made from a thread other than the one the tests
// run on; such calls are counted and nothing else is recorded of them.
int foreign_thread_calls();
void clear_foreign_thread_calls();

// A line of RecordingHost::input that EVENTLOOP does not hand out: it throws
// an internal stop with the text "A TEST STOP" instead.
inline constexpr const char* INTERNAL_STOP_LINE = "\x01internal stop";

// An engine instance with its record and workspace, as a host creates them.
class Engine {
 public:
  explicit Engine(std::int64_t words = 1000000);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  TVKTYPE& env() { return *env_; }
  std::int32_t* ws() { return ws_; }
  // Runs the command loop over the lines (a final QUIT is implied by the end of
  // input) and returns what was written.
  std::string run(const std::vector<std::string>& lines);

 private:
  TVKTYPE* env_;
  std::int32_t* ws_;
};

}  // namespace tvtest
