/*
 * Carries the callable build's output along two routes. Progress texts and console lines are
 * written out at once, while the text of a numbered message is gathered in env.host between two
 * RECORD calls, with CAPTURE_LINE adding to it in between. The closing RECORD passes the gathered
 * text to the host and empties the area.
 */
#include "callable/capture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/line_writer.h"
#include "kernel/params.h"
#include "tarvfd.h"

namespace tv::callable {
namespace {

constexpr std::int32_t OUTPUT_MODE_PROGRESS_A = 13, OUTPUT_MODE_PROGRESS_B = 14;
constexpr int PROGRESS_TEXT_LIMIT = 800;

void progress_line(TVKTYPE& env, const char* text, int len) {
  const std::int32_t mode = env.host.output_mode;
  if (mode != OUTPUT_MODE_PROGRESS_A && mode != OUTPUT_MODE_PROGRESS_B && icell(env, prm::TERSEO) > 1) return;
  if (text == nullptr || len <= 0) return;
  // Up to its NUL within the text given; without one, no longer than a
  // command line.
  const std::size_t given = static_cast<std::size_t>(std::min(len, PROGRESS_TEXT_LIMIT));
  const void* nul = std::memchr(text, '\0', given);
  // With len 1000, at most 800 characters are searched. A NUL at offset 20 gives 20 characters;
  // with no NUL and an input_capacity of 200, the line is cut to 200. The max keeps a zero or
  // negative capacity from becoming a huge unsigned length.
  std::size_t n = nul != nullptr
                      ? static_cast<std::size_t>(static_cast<const char*>(nul) - text)
                      : std::min<std::size_t>(given, static_cast<std::size_t>(std::max(env.io.input_capacity, 1)));
  const std::string_view line(text, n);
  PRINT_LINE(env, env.io.output_unit, line);
  if (env.io.screen_unit != env.io.output_unit) PRINT_LINE(env, env.io.screen_unit, line);
}

}  // namespace

void CAPTURE_LINE(TVKTYPE& env, std::string_view text, bool line_end) {
  HostExchange& h = env.host;
  if (h.outcapture_flag <= 0) return;
  const std::int32_t limit = std::clamp(h.outcapture_limit, 0, OUTCAPTURE_LIMIT);
  // Three places stay reserved for CR, LF and the closing NUL. With limit 100 and 90 used, room is
  // 7: a 10-character text is cut to 7, CR LF brings the length to 99, and the last place is left
  // for the NUL.
  const std::int32_t room = limit - h.outcapture_len - 3;
  if (room <= 0) return;
  // A blank line is kept as one blank.
  if (text.empty() && line_end) text = " ";
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(room));
  std::memcpy(h.outcapture + h.outcapture_len, text.data(), n);
  h.outcapture_len += static_cast<std::int32_t>(n);
  if (line_end && h.outcapture_len + 3 <= limit) {
    h.outcapture[h.outcapture_len++] = '\r';
    h.outcapture[h.outcapture_len++] = '\n';
  }
}

int RECORD(TVKTYPE* env, const std::int32_t* flag) {
  HostExchange& h = env->host;
  if (*flag == 0) {
    char text[OUTCAPTURE_LIMIT];
    const std::int32_t n = std::clamp(h.outcapture_len, 0, OUTCAPTURE_LIMIT - 1);
    std::memcpy(text, h.outcapture, static_cast<std::size_t>(n));
    text[n] = '\0';
    const std::int32_t number = h.captured_message_number;
    // The capture is closed before the host is called, with text and number already copied, so
    // lines written during that call do not run into this message.
    h.outcapture_len = 0;
    h.outcapture_flag = 0;
    ::SIGERROR(&h.host_handle, &number, text);
  }
  h.outcapture_len = 0;
  // CAPTURE_LINE collects while this is above 0; storing 0 here keeps the capture off.
  h.outcapture_flag = *flag;
  return 1;
}

void CONSOLE_TEXT(TVKTYPE&, const char* text, bool line_end) {
  // One line at a time, whole, also when environments write at once.
  flockfile(stdout);
  std::fputs(text, stdout);
  if (line_end) std::fputc('\n', stdout);
  funlockfile(stdout);
}

// Answers 1 whether or not the line was shown.
int PXBPOST(TVKTYPE* env, const std::int32_t*, const char* text, int len) {
  progress_line(*env, text, len);
  return 1;
}

int SETPANE0LOCK2(TVKTYPE* env, const char* text, int len) {
  progress_line(*env, text, len);
  return 1;
}

}  // namespace tv::callable
