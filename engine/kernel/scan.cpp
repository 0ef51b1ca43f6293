/*
 * Takes command arguments off one shared input line, held in env with a cursor and an end, both
 * positions counted from 1. The scanners work on that line and mostly move the cursor, so the
 * order of calls matters: each starts where the last one stopped. When the line is used up, the
 * asking functions go through READ_CMDLINE for another. Keywords and numbers are read from
 * input_line, while file names and quoted texts come from input_echo at the same positions, which
 * keeps their typed case.
 */
#include "kernel/scan.h"

#include <algorithm>
#include <cmath>

#include "kernel/command_input.h"
#include "kernel/file_layer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/number_parse.h"

namespace tv {
namespace {

char at(const TVKTYPE& env, int pos) {
  // Positions outside the buffer read as blank, but those between input_end and the capacity
  // return whatever the buffer holds, so callers test input_end themselves.
  return pos >= 1 && pos <= INPUT_LINE_CAPACITY ? env.text.input_line.at(static_cast<std::size_t>(pos)) : ' ';
}

std::string_view line_view(const TVKTYPE& env) {
  return {env.text.input_line.c, static_cast<std::size_t>(std::max(0, env.io.input_end))};
}

}  // namespace

char UPCASE1(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

void PROMPT_LINE(TVKTYPE& env, std::string_view prompt) {
  // READ_CMDLINE is given the prompt's length in pairs of characters, so an odd prompt is padded:
  // 5 characters become 3 pairs, 6 characters.
  const int pairs = static_cast<int>((prompt.size() + 1) / 2);
  std::string padded(prompt);
  padded.resize(static_cast<std::size_t>(pairs) * 2, ' ');
  READ_CMDLINE(env, padded, pairs, 1);
}

char NEXT_CMD_CHAR(TVKTYPE& env) {
  IoUnits& io = env.io;
  while (true) {
    int c = std::max(io.input_cursor, 1);
    while (c <= io.input_end && at(env, c) == ' ') ++c;
    if (c <= io.input_end && at(env, c) != env.prompts.comment) {
      io.input_cursor = c;
      return at(env, c);
    }
    // The end of the line and a comment are treated alike: what is left is dropped before a new
    // line is read.
    io.input_end = 0;
    io.input_cursor = 0;
    READ_CMDLINE(env, std::string_view(env.prompts.current, 2), 1, 1);
    if (io.input_end == 0) return ' ';
    if (at(env, io.input_cursor) != ' ') return at(env, io.input_cursor);
  }
}

int SKIP_TOKEN(TVKTYPE& env, bool store) {
  const int c = env.io.input_cursor;
  int p;
  if (at(env, c) == ' ') {
    p = c + 1;
  } else {
    p = c;
    while (p <= env.io.input_end && at(env, p) != ' ') ++p;
  }
  // The result is at most one past the end. In "SET A 5" with the cursor at 1 it is 4, the blank
  // after SET.
  p = std::min(p, env.io.input_end + 1);
  if (store) env.io.input_cursor = p;
  return p;
}

std::string REST_OF_LINE(TVKTYPE& env) {
  std::string out;
  int depth = 0;
  bool prev_blank = true;
  for (int p = SKIP_TOKEN(env, false); p <= env.io.input_end; ++p) {
    const char ch = at(env, p);
    if (ch == env.prompts.comment) break;
    if (ch == '(') ++depth;
    if (ch == ')') depth = std::max(0, depth - 1);
    if (ch == ' ') {
      // prev_blank starts true, which drops leading blanks too: "(A  +  B)  C" becomes "(A+B) C".
      if (depth > 0 || prev_blank) continue;
      prev_blank = true;
    } else {
      prev_blank = false;
    }
    out.push_back(ch);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string QUOTED_TEXT(TVKTYPE& env) {
  const int saved = env.io.input_cursor;
  // The quote is the character that follows the position past the token.
  const int p = SKIP_TOKEN(env, false) + 1;
  const char q = at(env, p);
  if (q != '\'' && q != '"') return {};
  for (int e = p + 1; e <= env.io.input_end; ++e) {
    if (at(env, e) == q) {
      env.io.input_cursor = e;
      // For TITLE 'Abc' the quotes stand at p = 7 and e = 11; c + p is the character after the
      // opening quote, and e - p - 1 = 3 characters are copied. An empty pair of quotes also
      // returns an empty text, but moves the cursor to the closing quote.
      return std::string(env.text.input_echo.c + p, static_cast<std::size_t>(e - p - 1));
    }
  }
  env.io.input_cursor = saved;
  return {};
}

int SCAN_SIGN(TVKTYPE& env) {
  int c = std::max(env.io.input_cursor, 1);
  while (c <= env.io.input_end && at(env, c) == ' ') ++c;
  // Blanks are skipped for good even when no sign follows.
  if (c <= env.io.input_end) env.io.input_cursor = c;
  const char ch = at(env, c);
  if (c <= env.io.input_end && (ch == '+' || ch == '-')) {
    env.io.input_cursor = c + 1;
    return ch == '+' ? 1 : -1;
  }
  return 0;
}

bool SCAN_NUMBER(TVKTYPE& env, double& value) {
  int pos = std::max(env.io.input_cursor, 1) - 1;
  const int status = PARSE_DOUBLE(env, line_view(env), pos, value);
  if (status == NUM_NONE) {
    value = 0.0;
    return false;
  }
  // pos counts from 0 and the cursor from 1, so the index just after the number is also the cursor
  // position of its last character: for "12,5" both are 2.
  env.io.input_cursor = pos;
  return true;
}

char SCAN_CHAR(TVKTYPE& env) {
  // Starts one past the cursor, which fits the place where SCAN_NUMBER leaves it.
  int c = env.io.input_cursor + 1;
  while (c <= env.io.input_end && at(env, c) == ' ') ++c;
  env.io.input_cursor = c;
  return c <= env.io.input_end ? at(env, c) : ' ';
}

bool line_exhausted(TVKTYPE& env) {
  int p = SKIP_TOKEN(env, false);
  while (p <= env.io.input_end && at(env, p) == ' ') ++p;
  return p > env.io.input_end || at(env, p) == env.prompts.comment;
}

void drop_rest_of_line(TVKTYPE& env) {
  // An end of 0 with the cursor at 1 makes answer_given false and NEXT_CMD_CHAR read a new line.
  env.io.input_end = 0;
  env.io.input_cursor = 1;
}

void ASK_ROW_RANGE(std::int32_t* ws, TVKTYPE& env, int& first, int& last) {
  const int count = env.model.line_count;
  auto valid = [&](bool ok, double v) {
    // Only whole numbers from 1 to count pass, so the casts to int below cannot overflow; NaN
    // fails the first comparison.
    return ok && std::fabs(v) <= 2147483640.0 && v == std::trunc(v) && v >= 1 && v <= count;
  };
  while (true) {
    first = last = 0;
    READ_CMDLINE(env, "Row?", 2, 1);
    IoUnits& io = env.io;
    if (io.input_end == 0 || io.input_cursor > io.input_end || env.host.host_quit) return;
    const int c = io.input_cursor;
    // Only the first three characters are compared. With no lines stored, ALL gives the empty
    // range 1, 0.
    if (io.input_end - c + 1 >= 3 && line_view(env).substr(static_cast<std::size_t>(c - 1), 3) == "ALL") {
      first = 1;
      last = count;
      io.input_cursor = c + 3;
      return;
    }
    double v = 0;
    const bool read = SCAN_NUMBER(env, v);  // before v is looked at
    if (!valid(read, v)) {
      env.run_error.msg_int[1] = count;
      ERRMSH(ws, env, Msg::LineRangeInvalid);
      drop_rest_of_line(env);
      continue;
    }
    first = last = static_cast<int>(v);
    // The character after the number separates the two numbers.
    int p = io.input_cursor + 2;
    while (p <= io.input_end && at(env, p) == ' ') ++p;
    if (p > io.input_end) return;
    // For "12-15" the cursor is on the 2 at position 2 and p is 4, the start of 15. The old cursor
    // is kept in case no valid second number follows; the result is then the single row, and the
    // text after it is left for the next reader.
    const int after_first = io.input_cursor;
    io.input_cursor = p;
    double v2 = 0;
    const bool read2 = SCAN_NUMBER(env, v2);
    if (valid(read2, v2)) {
      // A reversed range such as "5-3" is refused and the question asked again, unlike an invalid
      // second number.
      if (v2 < v) {
        env.run_error.msg_int[1] = count;
        ERRMSH(ws, env, Msg::LineRangeInvalid);
        drop_rest_of_line(env);
        continue;
      }
      last = static_cast<int>(v2);
      return;
    }
    io.input_cursor = after_first;
    return;
  }
}

std::string typed_rest_of_line(const TVKTYPE& env) {
  int c = std::max(env.io.input_cursor, 1);
  while (c <= env.io.input_end && at(env, c) == ' ') ++c;
  if (c > env.io.input_end) return {};
  return std::string(env.text.input_echo.c + c - 1, static_cast<std::size_t>(env.io.input_end - c + 1));
}

std::string ASK_FILE_NAME(TVKTYPE& env, bool& too_long) {
  too_long = false;
  // Steps over the command word first, so that a name on the same line answers the prompt.
  SKIP_TOKEN(env, true);
  PROMPT_LINE(env, "File name?");
  if (!answer_given(env)) return {};
  std::string name = typed_rest_of_line(env);
  // A line that filled the input line lost its end (message 3): the name is
  // only the start of the one typed.
  const int capacity = env.io.input_capacity > 0 ? env.io.input_capacity : INPUT_LINE_CAPACITY;
  too_long = env.io.input_end >= capacity - 1 || env.io.input_line_cut != 0;
  drop_rest_of_line(env);
  return name;
}

std::int64_t ASK_FILE(std::int32_t* ws, TVKTYPE& env, FileMode mode) {
  const std::string name = ask_file_path(ws, env);
  if (name.empty()) return 0;
  return open_asked_file(ws, env, name, mode);
}

std::string ask_file_path(std::int32_t* ws, TVKTYPE& env) {
  bool too_long = false;
  std::string name = ASK_FILE_NAME(env, too_long);
  if (name.empty()) return {};
  // A cut name could be that of a different file, so it is refused before anything is opened.
  if (too_long) {
    env.text.msg_text1.set(name);
    ERRMSH(ws, env, Msg::CannotOpenFile);
    return {};
  }
  return name;
}

std::int64_t open_asked_file(std::int32_t* ws, TVKTYPE& env, const std::string& name, FileMode mode) {
  const char* m = mode == FileMode::Read ? "rt" : "wt";
  std::int64_t f = FILE_OPEN(name.c_str(), m);
  if (f == 0) {
    // The whole path is upper-cased, directories included, and only after the typed form has
    // failed. The message shows the name as typed.
    std::string upper = name;
    for (char& ch : upper) ch = UPCASE1(ch);
    f = FILE_OPEN(upper.c_str(), m);
  }
  if (f == 0) {
    env.text.msg_text1.set(name);
    ERRMSH(ws, env, Msg::CannotOpenFile);
  }
  return f;
}

int CHECK_MODEL(std::int32_t* ws, TVKTYPE& env, bool report) {
  if (ws == nullptr) ws = workspace(env);
  // line_count is tested first because it then indexes the line table.
  if (env.model.line_count >= 1 && env.model.line_table_id > 0 &&
      block_words(ws, env, env.model.line_table_id)[env.model.line_count] > 0)
    return 0;
  if (report) ERRMSH(ws, env, Msg::NoCurrentModel);
  return -1;
}

}  // namespace tv
