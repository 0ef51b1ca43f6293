#include "kernel/command_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/file_layer.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/upward_services.h"

namespace tv {
namespace {

char& line_at(TVKTYPE& env, int pos) { return env.text.input_line.at(static_cast<std::size_t>(pos)); }

// Reads one line of a take file into buf (at most cap - 1 characters). Returns
// the count, or -1 when nothing could be read (end of file or error). A line
// longer than that is cut, and the rest of it is skipped, so that its tail
// never arrives as a line of its own; cut is set when a character other than
// a blank is lost. A NUL byte is kept: model text holding one is refused
// when it is compiled, as a model handed over by the host is.
int read_take_line(std::int64_t unit, char* buf, int cap, bool& read_error, bool& cut) {
  FILE* f = reinterpret_cast<FILE*>(unit);
  read_error = false;
  cut = false;
  int n = 0, c = 0;
  bool any = false;
  while (n < cap - 1 && (c = std::getc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    buf[n++] = static_cast<char>(c);
  }
  if (n == cap - 1 && c != '\n') {
    while ((c = std::getc(f)) != EOF && c != '\n') {
      if (c != '\r' && c != ' ' && c != '\t') cut = true;
    }
  }
  if (!any) {
    read_error = std::ferror(f) != 0;
    return -1;
  }
  if (n > 0 && buf[n - 1] == '\r') --n;
  return n;
}

// The prompt, when commands come from the host's console.
void show_prompt(TVKTYPE& env, std::string_view prompt, int pairs, bool& answered, bool& filled) {
  answered = false;
  host().PRINTB();
  char text[2 * 40 + 1];  // room for the longest prompt (seventeen pairs)
  const std::size_t n = std::min<std::size_t>(prompt.size(), 2 * static_cast<std::size_t>(pairs));
  std::memcpy(text, prompt.data(), std::min(n, sizeof text - 1));
  text[std::min(n, sizeof text - 1)] = '\0';
  if (env.host.user_question && env.host.stability == 0) {
    char answer[INPUT_LINE_CAPACITY + 8];
    answer[0] = '\0';
    std::int32_t count = 0;
    host().GETRSPC(text, 2, answer, 1, &count);
    filled = count >= INPUT_LINE_CAPACITY - 1;
    count = std::clamp(count, 0, INPUT_LINE_CAPACITY - 1);
    env.text.input_line.blank();
    std::memcpy(env.text.input_line.c, answer, static_cast<std::size_t>(count));
    answered = true;
    return;
  }
  const std::int32_t one = 1, zero = 0;
  if (pairs == 1) {
    char last[808];
    last[0] = '\0';
    host().READCL(last, 808);
    bool empty = true;
    for (const char* p = last; *p && *p != '\r' && *p != '\n'; ++p)
      if (*p != ' ') {
        empty = false;
        break;
      }
    if (empty) host().TEXTOUTF(text, 1, &zero, &one);
  } else {
    host().TEXTOUTF(text, 1, &one, &one);
  }
}

void close_level(TVKTYPE& env, int level) {
  if (env.io.take_is_file[level]) FILE_CLOSE(env.io.take_stack[level]);
  env.io.take_stack[level] = 0;
  env.io.take_is_file[level] = 0;
}

enum class Fetch { Line, Empty, Quit };

// The command line up to the end of its first word when that word selects a
// command whose argument is a password; the whole line otherwise.
std::string_view without_secret_argument(std::string_view typed) {
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return typed;
  std::string word(typed.substr(first));
  for (char& ch : word)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  if (!upward().takes_secret_argument(word)) return typed;
  const std::size_t blank = typed.find(' ', first);
  return blank == std::string_view::npos ? typed : typed.substr(0, blank);
}

// Prompt and read one physical line into the input line. filled is
// set when characters of the line were lost: a take-file line longer than the
// input line holds, or a line from the host that filled it (the host may have
// dropped the rest).
Fetch fetch_line(TVKTYPE& env, std::string_view prompt, int pairs, bool& filled) {
  IoUnits& io = env.io;
  const int cap = io.input_capacity > 0 ? io.input_capacity : INPUT_LINE_CAPACITY;
  filled = false;
  const HostAdapter* adapter = host_adapter();
  while (true) {
    bool answered = false;
    if (io.input_unit == io.host_console_code && io.host_console_code == 0 && adapter == nullptr)
      show_prompt(env, prompt, pairs, answered, filled);
    if (answered) return Fetch::Line;
    env.text.input_line.blank();
    io.input_cursor = 0;
    // Unit 0 is the host's console too, also when the host has given its
    // console another code.
    if (io.input_unit == io.host_console_code || io.input_unit == MEMTEXT_UNIT || io.input_unit == 0) {
      char buf[INPUT_LINE_CAPACITY + 8];
      std::memset(buf, ' ', sizeof buf);
      std::int32_t count = 0, quit = 0;
      // Once the host has closed, every further line is its QUIT, until the
      // command loop is entered again.
      if (env.host.host_quit) quit = 1;
      else if (adapter != nullptr)
        quit = adapter->host_line(env, prompt, pairs, buf, INPUT_LINE_CAPACITY + 2, count) ? 0 : 1;
      else host().EVENTLOOP(buf, 1, &count, &quit);
      if (quit) {
        env.text.input_line.set("QUIT");
        env.text.input_echo = env.text.input_line;
        io.input_end = 4;
        io.input_cursor = 1;
        return Fetch::Quit;
      }
      filled = count >= cap - 1;
      count = std::clamp(count, 0, cap - 1);
      for (int i = 0; i < count; ++i) line_at(env, i + 1) = buf[i];
      if (pairs == 1 && env.host.host_echoes_prompt) {
        int first = 1;
        while (first <= count && line_at(env, first) == ' ') ++first;
        if (first <= count && line_at(env, first) == prompt[0]) {
          const int from = std::min(first + 2, count + 1);
          std::string rest(env.text.input_line.c + from - 1, static_cast<std::size_t>(count - from + 1));
          env.text.input_line.set(rest);
        }
      }
      return Fetch::Line;
    }
    char buf[INPUT_LINE_CAPACITY + 8];
    bool read_error = false;
    const int n = read_take_line(io.input_unit, buf, cap, read_error, filled);
    if (n >= 0) {
      std::memcpy(env.text.input_line.c, buf, static_cast<std::size_t>(n));
      return Fetch::Line;
    }
    if (read_error) ERRMSH(nullptr, env, Msg::UnexpectedError);
    close_level(env, io.take_depth);
    io.take_depth -= 1;
    if (io.take_depth <= 0) {
      io.take_depth = 0;
      io.input_unit = io.host_console_code;
      io.input_end = 0;
      io.input_cursor = 0;
      return Fetch::Empty;
    }
    // The level below: its take file, or the host's text of an in-memory level.
    io.input_unit = io.take_is_file[io.take_depth] ? io.take_stack[io.take_depth] : MEMTEXT_UNIT;
  }
}

}  // namespace

void READ_CMDLINE(TVKTYPE& env, std::string_view prompt, int pairs, int scan) {
  IoUnits& io = env.io;
  // Past the current token and the blanks after it.
  int c = std::max(io.input_cursor, 1);
  while (c <= io.input_end && line_at(env, c) != ' ') ++c;
  while (c <= io.input_end && line_at(env, c) == ' ') ++c;
  io.input_cursor = c;
  if (c <= io.input_end && !(line_at(env, c) == env.prompts.comment && scan == 1)) return;

  while (true) {
    bool filled = false;
    const Fetch f = fetch_line(env, prompt, pairs, filled);
    io.input_line_cut = filled ? 1 : 0;
    if (f == Fetch::Quit) {
      // The host has closed: dialogues that would ask again end instead, and
      // the command loop reads the QUIT.
      env.host.host_quit = 1;
      return;
    }
    if (f == Fetch::Empty) return;
    // Tabs to blanks, the typed-case copy, the end.
    for (std::size_t i = 0; i < INPUT_LINE_CAPACITY; ++i)
      if (env.text.input_line.c[i] == '\t') env.text.input_line.c[i] = ' ';
    env.text.input_echo = env.text.input_line;
    int end = INPUT_LINE_CAPACITY;
    while (end > 0 && line_at(env, end) == ' ') --end;
    io.input_end = end;
    io.input_cursor = 0;
    // A line that fills the input line was probably cut, and one that
    // lost characters was, even when the part kept ends in blanks.
    const int cap = io.input_capacity > 0 ? io.input_capacity : INPUT_LINE_CAPACITY;
    if (end >= cap - 1 || filled) {
      env.text.msg_text2.set(env.text.input_line.view().substr(0, 40));
      ERRMSH(nullptr, env, Msg::OverlengthLine);
    }
    if (end == 0) return;
    // Echo.
    if ((io.batch_flag > 0 || icell(env, prm::ECHOIN) > 0) && env.host.output_suppressed <= 0 && !io.secret_input) {
      std::string echo;
      std::string_view typed(env.text.input_echo.c, static_cast<std::size_t>(end));
      // A password typed after its command word on a command line is not shown.
      if (scan == 1 && prompt.substr(0, 2) == std::string_view(env.prompts.colon, 2))
        typed = without_secret_argument(typed);
      if (pairs == 1 && typed[typed.find_first_not_of(' ')] != prompt[0]) {
        echo.assign(prompt.substr(0, 2));
        echo.append(typed.substr(0, 198));
      } else {
        echo.assign(typed);
      }
      PRINT_LINE(env, io.screen_unit, echo);
    }
    // Upper case for command lines.
    if (scan > 0) {
      for (int i = 1; i <= end; ++i) {
        char& ch = line_at(env, i);
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      }
    }
    // The first token of the new line.
    c = 1;
    while (c <= end && line_at(env, c) == ' ') ++c;
    io.input_cursor = c;
    if (c <= end && !(line_at(env, c) == env.prompts.comment && scan == 1)) return;
  }
}

void push_take_file(TVKTYPE& env, std::int64_t file) {
  IoUnits& io = env.io;
  io.take_depth += 1;
  io.take_stack[io.take_depth] = file;
  io.take_is_file[io.take_depth] = 1;
  io.input_unit = file;
}

void TAKE(std::int32_t* ws, TVKTYPE& env, std::string_view name) {
  IoUnits& io = env.io;
  if (io.take_depth >= io.take_limit) {
    ERRMSH(ws, env, Msg::TakeNestingTooDeep);
  } else {
    std::string path(trim_right(name));
    const std::int64_t f = FILE_OPEN(path.c_str(), "rt");
    if (f != 0) {
      push_take_file(env, f);
    } else {
      env.text.msg_text1.set(std::string_view(path).substr(0, 256));
      ERRMSH(ws, env, Msg::CannotOpenFile);
    }
  }
  io.input_end = 0;
  io.input_cursor = 1;
}

int DOMEMTAKE(TVKTYPE& env) {
  IoUnits& io = env.io;
  if (io.take_depth >= io.take_limit) {
    ERRMSH(nullptr, env, Msg::TakeNestingTooDeep);
    return 1;
  }
  io.take_depth += 1;
  io.take_stack[io.take_depth] = io.input_unit;
  io.take_is_file[io.take_depth] = 0;
  io.input_unit = MEMTEXT_UNIT;
  io.input_end = 0;
  io.input_cursor = 1;
  return 0;
}

void UNDOMEMTAKE(TVKTYPE& env) {
  IoUnits& io = env.io;
  // Take files still open above the in-memory level (its text quit inside
  // one) are closed with it; without an in-memory level nothing happens.
  int level = io.take_depth;
  while (level > 0 && io.take_is_file[level]) --level;
  if (level <= 0) return;
  for (; io.take_depth > level; --io.take_depth) close_level(env, io.take_depth);
  io.input_unit = io.take_stack[io.take_depth];
  io.take_stack[io.take_depth] = 0;
  io.take_is_file[io.take_depth] = 0;
  io.take_depth -= 1;
  io.input_end = 0;
  io.input_cursor = 1;
}

void AUTOTV_OPEN(TVKTYPE& env) {
  const std::int64_t f = FILE_OPEN("AUTOTV.DAT", "rt");
  if (f == 0) return;
  env.io.take_depth = 0;
  push_take_file(env, f);
  env.io.input_end = 0;
}

void CLOSE_TAKE_FILES(TVKTYPE& env) {
  for (int level = env.io.take_depth; level >= 1; --level) close_level(env, level);
  env.io.take_depth = 0;
  env.io.input_unit = env.io.host_console_code;
}

}  // namespace tv
