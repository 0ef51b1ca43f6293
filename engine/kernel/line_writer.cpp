#include "kernel/line_writer.h"

#include <algorithm>
#include <cstring>

#include "kernel/file_layer.h"
#include "kernel/host.h"
#include "kernel/messages.h"
#include "kernel/params.h"

namespace tv {
namespace {

// The line as the writers hand it on: at most LINLEN characters, trailing
// blanks removed, NUL-terminated.
struct Line {
  char buf[INPUT_LINE_CAPACITY + OUTPUT_LINE_LEN + 2];
  Line(const TVKTYPE& env, std::string_view text, bool trim = true) {
    std::size_t width = static_cast<std::size_t>(std::max(0, icell(env, prm::LINLEN)));
    width = std::min(width, sizeof buf - 1);
    std::size_t n = std::min(text.size(), width);
    while (trim && n > 0 && text[n - 1] == ' ') --n;
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
  }
};

// A failed write to a file prints message 195 once per unit; while that
// message is being written, failures are not reported again.
void report_write_failure(TVKTYPE& env, std::int64_t unit) {
  if (env.io.write_failure_active || env.io.failed_unit == unit) return;
  env.io.write_failure_active = 1;
  env.io.failed_unit = unit;
  ERRMSH(nullptr, env, Msg::FileWriteFailed);
  env.io.write_failure_active = 0;
}

void page_if_due(TVKTYPE& env) {
  const int lenpag = icell(env, prm::LENPAG);
  if (lenpag != 0 && env.io.page_line_count >= lenpag && env.io.screen_unit == env.io.output_unit &&
      env.io.batch_flag == 0) {
    host().PRINTB();
    host().MORE();
    env.io.page_line_count = 0;
  }
}

void write(TVKTYPE& env, std::int64_t unit, std::string_view text, bool line_end, bool trim = true) {
  if (env.host.output_suppressed > 0) return;
  Line line(env, text, trim);
  const std::int32_t one = 1, zero = 0;
  const HostAdapter* adapter = host_adapter();
  if (adapter != nullptr && env.host.outcapture_flag > 0) adapter->capture_line(env, line.buf, line_end);
  // A host output file (DVRTOUT, @DIVERT) stands in for the console: what is
  // written to the screen goes into that file.
  const bool screen_is_file = env.io.screen_unit != 0 && env.io.screen_unit != env.io.host_console_code &&
                              env.io.screen_unit != MEMTEXT_UNIT;
  const bool console = (unit == env.io.screen_unit && !screen_is_file) || unit == env.io.host_console_code;
  if (console && adapter != nullptr) {
    // A build that writes the console itself pages nothing.
    adapter->console_text(env, line.buf, line_end);
  } else if (unit == env.io.screen_unit && !screen_is_file) {
    if (line_end) page_if_due(env);
    if (line_end) env.io.page_line_count += 1;
    host().TEXTOUTF(line.buf, 1, line_end ? &one : &zero, &zero);
  } else if (unit == env.io.host_console_code) {
    host().TEXTOUTF(line.buf, 1, &zero, &one);
  } else {
    int rc = line_end ? FPUT_LINE(line.buf, unit) : FPUT_TEXT(line.buf, unit);
    if (rc < 0) report_write_failure(env, unit);
  }
}

}  // namespace

bool CLOSE_WRITTEN_FILE(TVKTYPE& env, std::int64_t& unit) {
  const std::int64_t closed = unit;
  const bool failed_before = env.io.failed_unit == closed;
  const bool closed_well = FILE_CLOSE(unit) == 0;
  if (!closed_well) report_write_failure(env, closed);
  // The handle may come back for another file.
  if (env.io.failed_unit == closed) env.io.failed_unit = 0;
  return closed_well && !failed_before;
}

void PRINT_LINE(TVKTYPE& env, std::int64_t unit, std::string_view text) { write(env, unit, text, true); }

void PRINT_TEXT(TVKTYPE& env, std::int64_t unit, std::string_view text, bool line_end) {
  write(env, unit, text, line_end);
}

void PRINT_TEXT_KEEP(TVKTYPE& env, std::int64_t unit, std::string_view text) { write(env, unit, text, false, false); }

void PRINT_BLANK_LINES(TVKTYPE& env, std::int64_t unit, int count) {
  env.text.output_line.blank();
  for (int i = 0; i < count; ++i) PRINT_LINE(env, unit, env.text.output_line.view());
}

int WARN_BOX(TVKTYPE& env, const char* text, int first, int length) {
  char buf[OUTPUT_LINE_LEN + 1];
  std::string_view shown;
  if (length <= 0) {
    shown = WARN_NOTICE;
  } else {
    int limit = std::max(0, icell(env, prm::LINLEN) - 1);
    shown = std::string_view(text + first - 1, static_cast<std::size_t>(std::min(length, limit)));
  }
  std::size_t n = std::min(shown.size(), sizeof buf - 1);
  std::memcpy(buf, shown.data(), n);
  buf[n] = '\0';
  // A build that writes the console itself shows the text as a line and
  // goes on.
  if (host_adapter() != nullptr) {
    PRINT_LINE(env, env.io.screen_unit, std::string_view(buf, n));
    return 0;
  }
  std::int32_t answer = 0;
  host().WARN(buf, 1, &answer);
  return answer;
}

}  // namespace tv
