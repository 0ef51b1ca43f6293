#include "compiler/getsym.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "compiler/model_text_input.h"
#include "kernel/char_readers.h"
#include "kernel/fortran_format.h"
#include "kernel/line_writer.h"
#include "kernel/number_parse.h"
#include "kernel/text_scan.h"

namespace tv {
namespace {

constexpr std::int32_t TRACE_SCAN = 4;
constexpr std::int32_t TRACE_READERS = TRACE_EVERY_READING;
constexpr char CLASS_MARKER = '!';

// Token texts are ASCII: only a-z has an upper case that one can match.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string_view buffer_view(const TVKTYPE& env) { return compile_buffer(env); }

// The next non-blank character after p (line marks passed over without
// tracking); p is left on it. A blank at the end.
char next_significant(TVKTYPE& env, int& p) {
  return next_char(env, ' ', buffer_view(env), p, env.compiler.buffer_end, -1);
}

// The raw byte after p, or a blank at the end; a line mark reads as a blank.
char raw_after(const TVKTYPE& env, int p) {
  if (p >= env.compiler.buffer_end) return ' ';
  const char b = env.compiler.buffer[p];
  return b == '\0' ? ' ' : b;
}

bool match_literal(TVKTYPE& env, std::string_view text, int& p, bool whole_words) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == ' ') {
      if (raw_after(env, p) != ' ') return false;
      continue;
    }
    const int before = p;
    const char c = next_significant(env, p);
    if (p == before || upper(c) != text[k]) return false;
  }
  if (whole_words && !text.empty() && std::isalpha(static_cast<unsigned char>(text.back())) &&
      name_char(raw_after(env, p)))
    return false;
  return true;
}

// A text of class "!3" (quoted or not) or "!4" (quoted only): on one model
// line, at most the input line width.
bool match_text(TVKTYPE& env, int& p, bool quoted_only, std::string& out) {
  const std::string_view buf = buffer_view(env);
  const int end = env.compiler.buffer_end;
  const int width = env.io.input_capacity > 0 ? env.io.input_capacity : INPUT_LINE_CAPACITY;
  int q = p;
  const char first = next_significant(env, q);
  if (q == p) return false;
  out.clear();
  if (first == '\'' || first == '"') {
    for (int r = q + 1; r <= end; ++r) {
      const char b = buf[static_cast<std::size_t>(r - 1)];
      if (b == '\0') return false;  // the text would run past its model line
      if (b == first) {
        p = r;
        return static_cast<int>(out.size()) <= width;
      }
      out += b;
    }
    return false;
  }
  if (quoted_only) return false;
  int r = q;
  for (; r <= end; ++r) {
    const char b = buf[static_cast<std::size_t>(r - 1)];
    if (b == ')' || b == ';' || b == ',') break;
    if (b == '\0') return false;
    out += b;
  }
  if (r > end) return false;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.empty() || static_cast<int>(out.size()) > width) return false;
  p = r - 1;
  return true;
}

bool match_class(TVKTYPE& env, char cls, int& p, const ScanOptions& options, Symbol& s) {
  const std::string_view buf = buffer_view(env);
  const int end = env.compiler.buffer_end;
  switch (cls) {
    case '1': {
      if (options.no_numbers) return false;
      int q = p;
      next_significant(env, q);
      q -= 1;
      double v = 0.0;
      const int st = PARSE_DOUBLE(env, buf.substr(0, static_cast<std::size_t>(end)), q, v);
      if (st == NUM_NONE) return false;
      if (st == NUM_TOO_LARGE) env.host.truncated_count += 1;
      s.value = v;
      p = q;
      return true;
    }
    case '2': {
      int q = p;
      const int n = SCAN_NAME(env, buf, q, end, 0, s.name);
      if (n == 0) return false;
      s.name_length = n;
      s.name_too_long = n >= NAME_WIDTH && name_char(raw_after(env, q));
      p = q;
      return true;
    }
    case '3':
    case '4': return match_text(env, p, cls == '4', s.text);
    case '5': {
      int q = p;
      next_significant(env, q);
      q -= 1;
      std::int32_t v = 0;
      if (PARSE_INT(buf.substr(0, static_cast<std::size_t>(end)), q, v) != NUM_OK) return false;
      s.int_value = v;
      p = q;
      return true;
    }
  }
  return false;
}

// A literal whose first character is not `first` cannot match where the
// first significant character is `first` (a leading blank asks for a blank).
bool could_start(std::string_view text, char first) { return text.empty() || text[0] == ' ' || text[0] == first; }

// The positions in a fixed list (number `screen`) of its tokens that can
// match where the first significant character is `first`: classes, and the
// literals that could start with it; made once per list and character, on
// each thread that compiles.
const std::vector<std::int32_t>& screened_list(const TokenTexts& tokens, const std::int32_t* list, int count,
                                               int screen, char first) {
  struct Screens {
    std::vector<std::int32_t> positions[256];
    bool made[256] = {};
  };
  thread_local std::vector<Screens> lists(SCREENED_LISTS);
  Screens& s = lists[static_cast<std::size_t>(screen)];
  const auto c = static_cast<unsigned char>(first);
  if (!s.made[c]) {
    for (int k = 0; k < count; ++k) {
      const std::int32_t t = list[k];
      if (t <= 0 || t > tokens.count) continue;
      const std::string_view text = tokens.token(t);
      if ((text.size() >= 2 && text[0] == CLASS_MARKER) || could_start(text, first)) s.positions[c].push_back(k);
    }
    s.made[c] = true;
  }
  return s.positions[c];
}

void trace_attempt(TVKTYPE& env, std::int32_t t, bool matched, int p) {
  PRINT_LINE(env, env.io.output_unit,
             " GETSYM TRY TOKEN:" + fmt_i(t, 6) + (matched ? " MATCHED, POSITION:" : " NO MATCH") +
                 (matched ? fmt_i(p, 8) : std::string()));
}

}  // namespace

void GETSYM(std::int32_t* ws, TVKTYPE& env, const TokenTexts& tokens, const std::int32_t* list, int count,
            const ScanOptions& options, Symbol& symbol, std::int32_t& status, int screen) {
  CompilerState& cb = env.compiler;
  status = 0;
  symbol.index = 0;
  symbol.token = 0;
  symbol.name_too_long = false;
  if (compile_buffer_low(env)) {
    FILBUF(ws, env, status);
    if (status > 0) return;
  }
  // Skip blanks; a buffer that ends in blanks is refilled while text remains.
  int start = 0;
  while (true) {
    int p = cb.buffer_cursor;
    const char c = next_char(env, ' ', buffer_view(env), p, cb.buffer_end, 0);
    if (c != ' ') {
      start = p - 1;
      break;
    }
    if (model_text_exhausted(env)) {
      cb.buffer_cursor = cb.buffer_end;
      symbol.index = -1;
      return;
    }
    cb.buffer_cursor = cb.buffer_end;
    FILBUF(ws, env, status);
    if (status > 0) return;
  }
  symbol.start = start + 1;
  // The first character every literal is compared with, read once: a
  // literal that starts with another cannot match (the character readers'
  // own trace, at its level, shows every reading).
  int first_at = start;
  const char first = upper(next_significant(env, first_at));
  const bool screened = first_at != start && env.trace_level < TRACE_READERS;
  const std::vector<std::int32_t>* tried = nullptr;
  // (Traced attempts show every token of the list.)
  if (screened && screen > 0 && screen < SCREENED_LISTS && env.trace_level < TRACE_SCAN)
    tried = &screened_list(tokens, list, count, screen, first);
  const int n = tried != nullptr ? static_cast<int>(tried->size()) : count;
  for (int i = 0; i < n; ++i) {
    const int k = tried != nullptr ? (*tried)[static_cast<std::size_t>(i)] : i;
    const std::int32_t t = list[k];
    if (t <= 0 || t > tokens.count) continue;
    const std::string_view text = tokens.token(t);
    int p = start;
    bool matched = false;
    if (text.size() >= 2 && text[0] == CLASS_MARKER) {
      matched = match_class(env, text[1], p, options, symbol);
    } else if (!screened || could_start(text, first)) {
      matched = match_literal(env, text, p, options.whole_words);
    }
    if (matched && t == options.blank_after && raw_after(env, p) != ' ') matched = false;
    if (!matched || text != "!2") symbol.name_too_long = false;
    if (env.trace_level >= TRACE_SCAN) trace_attempt(env, t, matched, p);
    if (matched) {
      cb.buffer_cursor = p;
      symbol.index = k + 1;
      symbol.token = t;
      return;
    }
  }
  cb.buffer_cursor = start;
}

std::int32_t MATCH_TOKEN(TVKTYPE& env, std::int32_t t, int cursor) {
  int p = cursor;
  return match_literal(env, token_text(t), p, false) ? -1 : 0;
}

int skip_word(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  if (compile_buffer_low(env)) {
    FILBUF(ws, env, status);
    if (status > 0) return 1;
  }
  int p = env.compiler.buffer_cursor;
  if (MATCH_WORD(env, ' ', buffer_view(env), p, env.compiler.buffer_end, 0) != 0) return 1;
  env.compiler.buffer_cursor = p;
  return 0;
}

char peek_char(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  if (compile_buffer_low(env)) {
    FILBUF(ws, env, status);
    if (status > 0) return ' ';
  }
  int p = env.compiler.buffer_cursor;
  return next_char(env, ' ', buffer_view(env), p, env.compiler.buffer_end, -1);
}

}  // namespace tv
