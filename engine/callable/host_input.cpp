#include "callable/host_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/command_input.h"
#include "kernel/line_writer.h"
#include "kernel/scan.h"
#include "tarvfd.h"

namespace tv::callable {
namespace {

// A reply read through the engine's command-line reader in place of the
// line being worked on, which comes back when the reply has been read: a
// question in the middle of a command (GO, PAUSE, @PAUSE) leaves the rest
// of that command as it was, and the reply is never run as commands.
class Reply {
 public:
  // pairs above 1 shows the prompt.
  Reply(TVKTYPE& env, std::string_view prompt, int pairs)
      : env_(env),
        line_(env.text.input_line),
        echo_(env.text.input_echo),
        end_(env.io.input_end),
        cursor_(env.io.input_cursor),
        cut_(env.io.input_line_cut) {
    env.io.input_end = 0;
    env.io.input_cursor = 0;
    READ_CMDLINE(env, prompt, pairs, 0);
  }
  ~Reply() {
    env_.text.input_line = line_;
    env_.text.input_echo = echo_;
    env_.io.input_end = end_;
    env_.io.input_cursor = cursor_;
    env_.io.input_line_cut = cut_;
  }
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;

  // The first character of the reply (blank when it is empty).
  char first() const {
    const int c = env_.io.input_cursor;
    return c >= 1 && c <= env_.io.input_end ? env_.text.input_line.at(static_cast<std::size_t>(c)) : ' ';
  }

 private:
  TVKTYPE& env_;
  FixedText<INPUT_LINE_CAPACITY> line_, echo_;
  std::int32_t end_, cursor_, cut_;
};

// A prompt that is shown: two pairs at least.
int shown(std::string_view prompt) { return std::max(2, static_cast<int>((prompt.size() + 1) / 2)); }

void write_prompt(std::string_view prompt) {
  flockfile(stdout);
  std::fwrite(prompt.data(), 1, prompt.size(), stdout);
  std::fputc('\n', stdout);
  funlockfile(stdout);
}

}  // namespace

bool HOST_LINE(TVKTYPE& env, std::string_view prompt, int pairs, char* line, int capacity, std::int32_t& count) {
  if (pairs > 1 && !prompt.empty()) write_prompt(prompt);
  std::fflush(stdout);
  count = capacity;
  ::GETCALLINPUT(&env.host.host_handle, line, 1, &count);
  if (count < 0) {
    count = 0;
    return false;
  }
  count = std::min(count, capacity);
  return true;
}

int PAWS(TVKTYPE* env, const char* text, int len, const std::int32_t* text_len) {
  // The text is NUL-terminated when its buffer's length is given as 1.
  const std::size_t held = text == nullptr ? 0 : len > 1 ? static_cast<std::size_t>(len) : std::strlen(text);
  const std::size_t n = std::min<std::size_t>(held, static_cast<std::size_t>(std::max(*text_len, 0)));
  const std::string_view prompt(text == nullptr ? "" : text, n);
  Reply reply(*env, prompt, shown(prompt));
  return 0;
}

int MARKASPELKAMODEL(TVKTYPE* env) {
  const std::int64_t unit = env->io.output_unit;
  PRINT_LINE(*env, unit, " The model appears to be using PELKA syntax.");
  PRINT_LINE(*env, unit, " Do you wish to process it using the PELKA compiler?");
  Reply reply(*env, "  ", 1);
  return reply.first() == 'Y' ? 1 : 0;
}

int ASK_VALUE(TVKTYPE& env, const char* name, std::int32_t, double& value) {
  Reply reply(env, name, shown(name));
  const int sign = SCAN_SIGN(env);
  double v = 0.0;
  if (!SCAN_NUMBER(env, v)) return 1;
  value = sign < 0 ? -v : v;
  return 0;
}

}  // namespace tv::callable
