#include "compiler/model_text_input.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/char_readers.h"
#include "kernel/file_layer.h"
#include "kernel/fortran_format.h"
#include "kernel/line_writer.h"
#include "kernel/run_clock.h"
#include "kernel/memory.h"

namespace tv {
namespace {

constexpr std::int32_t TRACE_READERS = 6;
constexpr int BUFFER_HEADROOM = 8;
constexpr char INCLUDE_COMMENT = '!';

bool plain_syntax(const TVKTYPE& env) { return env.host.model_syntax > 0; }

// The model text block as characters (positions 1..text_end).
std::string_view model_text(std::int32_t* ws, const TVKTYPE& env) {
  if (env.model.text_id <= 0) return {};
  const char* base = reinterpret_cast<const char*>(block_words(ws, env, env.model.text_id));
  return {base, static_cast<std::size_t>(std::max(env.compiler.input.text_end, 0))};
}

// Start position of model line k (1..line_count + 1).
std::int32_t line_start(std::int32_t* ws, const TVKTYPE& env, std::int32_t k) {
  return block_words(ws, env, env.model.line_table_id)[k - 1];
}

void set_pushback(TextInputState& in, const char* chars, int n) {
  std::memcpy(in.pushback, chars, static_cast<std::size_t>(n));
  in.pushback_length = n;
  in.pushback_left = n;
}

// --- the open-file table's two lists -------------------------------------

// Unlinks a slot from the in-use list and puts it at the head of the free list.
void free_slot(TVKTYPE& env, std::int32_t s) {
  FileTable& t = env.files;
  FileSlot& f = t.slot[s];
  if (f.prev > 0) t.slot[f.prev].next = f.next;
  else t.most_recent = f.next;
  if (f.next > 0) t.slot[f.next].prev = f.prev;
  f.next = t.first_free;
  f.prev = 0;
  if (t.first_free > 0) t.slot[t.first_free].prev = s;
  t.first_free = s;
  f.name.blank();
}

void close_include(std::int32_t* ws, TVKTYPE& env, std::int32_t s) {
  (void)ws;
  FileSlot& f = env.files.slot[s];
  FILE_CLOSE(f.file);
  RLSBLK(env, f.buffer_id);
  free_slot(env, s);
  env.compiler.input.slot_is_include[s] = 0;
  if (env.compiler.input.include_slot == s) env.compiler.input.include_slot = 0;
}

// Reads the next non-empty line of include slot s into the line buffer.
// Returns false at the end of the file (status 4 on a read error). A line
// longer than the buffer comes in pieces; a piece that continues a line is
// flagged so that no blank is put between the pieces.
bool read_include_line(TVKTYPE& env, std::int32_t s, bool& continued, std::int32_t& status) {
  TextInputState& in = env.compiler.input;
  FileSlot& f = env.files.slot[s];
  FILE* file = reinterpret_cast<FILE*>(f.file);
  const int width = std::clamp(env.io.input_capacity > 0 ? env.io.input_capacity : INCLUDE_LINE_CAPACITY - 8, 2,
                               INCLUDE_LINE_CAPACITY - 8);
  continued = in.slot_line_length[s] < 0;  // the last piece had no line end
  while (true) {
    char* line = in.include_line;
    int n = 0, c = 0;
    while (n < width && (c = std::getc(file)) != EOF) {
      line[n++] = static_cast<char>(c);
      if (c == '\n') break;
    }
    if (n == 0) {
      if (std::ferror(file)) status = INCLUDE_READ_ERROR;
      return false;
    }
    // A NUL byte is no character of model text: the file cannot be read as such.
    if (std::memchr(line, '\0', static_cast<std::size_t>(n)) != nullptr) {
      status = INCLUDE_READ_ERROR;
      return false;
    }
    const bool has_end = n > 0 && line[n - 1] == '\n';
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
    for (int i = 0; i < n; ++i)
      if (line[i] == '\t') line[i] = ' ';
    const bool whole = has_end || std::feof(file);
    if (whole)
      while (n > 0 && line[n - 1] == ' ') --n;
    in.slot_line_position[s] = 0;
    if (n == 0 && whole && !continued) continue;  // an empty line
    in.slot_line_length[s] = whole ? n : -n;
    return true;
  }
}

// The next character of the include being read; end_of_include when the
// file ended or was suspended (reading goes on in the model text).
char next_include_char(std::int32_t* ws, TVKTYPE& env, bool& end_of_include, std::int32_t& status) {
  TextInputState& in = env.compiler.input;
  const std::int32_t s = in.include_slot;
  end_of_include = false;
  while (true) {
    const int length = std::abs(in.slot_line_length[s]);
    int& pos = in.slot_line_position[s];
    if (pos >= length) {
      bool continued = false;
      if (!read_include_line(env, s, continued, status)) {
        close_include(ws, env, s);
        end_of_include = true;
        return ' ';
      }
      if (!continued) return ' ';  // a new line starts with one blank
      continue;
    }
    const std::string_view line(in.include_line, static_cast<std::size_t>(length));
    const int before = pos;
    char c = NEXT_FIELD_CHAR(env, INCLUDE_COMMENT, line, pos, length, in.include_in_comment);
    if (pos >= length && c == ' ') continue;
    if (c == env.prompts.tilde) {
      // Suspend the file: keep the rest of its line for the next @FILE of it.
      FileSlot& f = env.files.slot[s];
      const std::int32_t rest = length - pos;
      if (rest > 0) {
        std::int32_t err = 0;
        std::int64_t size = rest;
        SETBLK(BT_CHAR, size, ws, env, f.buffer_id, err);
        if (err != 0) {
          status = INCLUDE_NO_SLOT;
          return ' ';
        }
        std::memcpy(reinterpret_cast<char*>(block_words(ws, env, f.buffer_id)), in.include_line + pos,
                    static_cast<std::size_t>(rest));
      }
      in.slot_line_length[s] = rest;
      in.slot_line_position[s] = 0;
      in.include_slot = 0;
      end_of_include = true;
      return ' ';
    }
    if (pos - before > 1) {
      // Blanks or a comment were passed over: one blank stands for them.
      set_pushback(in, &c, 1);
      return ' ';
    }
    return c;
  }
}

// Reads the file name of an @FILE directive whose "(" is at position p of
// the model text line that ends at line_end; p is left on the ")".
bool read_include_name(std::string_view text, int& p, int line_end, std::string& name) {
  auto at = [&](int q) { return text[static_cast<std::size_t>(q - 1)]; };
  ++p;
  while (p <= line_end && at(p) == ' ') ++p;
  if (p > line_end) return false;
  name.clear();
  const char q = at(p);
  if (q == '\'' || q == '"') {
    for (++p; p <= line_end && at(p) != q; ++p) name += at(p);
    if (p > line_end) return false;
    ++p;
    while (p <= line_end && at(p) == ' ') ++p;
    if (p > line_end || at(p) != ')') return false;
  } else {
    for (; p <= line_end && at(p) != ')'; ++p) name += at(p);
    if (p > line_end) return false;
    while (!name.empty() && name.back() == ' ') name.pop_back();
  }
  return !name.empty() && name.size() <= static_cast<std::size_t>(INCLUDE_NAME_LIMIT);
}

// An "@" just read from the model text at the cursor: an @FILE directive
// switches reading to the named file. Returns false when the "@" is an
// ordinary character.
bool start_include(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  TextInputState& in = env.compiler.input;
  const std::string_view text = model_text(ws, env);
  const int at = in.text_cursor;
  const char* word = "FILE(";
  for (int k = 0; k < 5; ++k) {
    const int q = at + 1 + k;
    if (q > in.text_end || std::toupper(static_cast<unsigned char>(text[q - 1])) != word[k]) return false;
  }
  in.include_count += 1;
  int line = in.text_line;
  const int line_end = line < env.model.line_count ? line_start(ws, env, line + 1) - 1 : in.text_end;
  int p = at + 5;
  std::string name;
  const bool good = read_include_name(text, p, line_end, name);
  env.text.msg_text1.set(name);
  if (!good) {
    status = INCLUDE_BAD_DIRECTIVE;
    return true;
  }
  const std::string full = FULL_PATH(name.c_str());
  env.text.msg_text1.set(full);
  std::int32_t s = FIND_OUT_FILE(env, full);
  if (s > 0) {
    // A file suspended at "~": go on after it.
    FileSlot& f = env.files.slot[s];
    const std::int32_t n = std::min<std::int32_t>(in.slot_line_length[s], INCLUDE_LINE_CAPACITY);
    if (n > 0 && f.buffer_id > 0)
      std::memcpy(in.include_line, reinterpret_cast<char*>(block_words(ws, env, f.buffer_id)),
                  static_cast<std::size_t>(n));
    RLSBLK(env, f.buffer_id);
    in.slot_line_length[s] = n;
    in.slot_line_position[s] = 0;
  } else {
    s = FILETAB_TAKE_SLOT(env);
    if (s == 0) {
      status = INCLUDE_NO_SLOT;
      return true;
    }
    FileSlot& f = env.files.slot[s];
    f.file = FILE_OPEN(full.c_str(), "rt");
    if (f.file == 0) {
      free_slot(env, s);
      status = INCLUDE_CANNOT_OPEN;
      return true;
    }
    f.name.set(full);
    f.buffer_id = 0;
    in.slot_is_include[s] = 1;
    in.slot_line_length[s] = 0;
    in.slot_line_position[s] = 0;
    in.include_in_comment = 0;
  }
  in.include_slot = s;
  in.text_cursor = p;
  return true;
}

void trace_buffer(TVKTYPE& env) {
  const std::int64_t unit = env.io.output_unit;
  PRINT_LINE(env, unit, " LEAVING FILBUF:");
  std::string shown;
  for (int p = 1; p <= env.compiler.buffer_end; ++p) {
    const unsigned char b = static_cast<unsigned char>(env.compiler.buffer[p - 1]);
    shown += b == 0 ? 'o' : (b < 32 || b > 127 ? '?' : static_cast<char>(b));
  }
  for (std::size_t i = 0; i < shown.size(); i += 80) PRINT_LINE(env, unit, shown.substr(i, 80));
}

}  // namespace

char NEXT_BLOCK_CHAR(TVKTYPE& env, char comment, char& quote, std::string_view text, int& cursor, int end,
                     bool stop_at_blank) {
  end = std::min(end, static_cast<int>(text.size()));
  int p = std::clamp(cursor, 0, std::max(end, 0));
  const bool comments = comment != ' ' && !plain_syntax(env);
  char c = ' ';
  while (true) {
    if (++p > end) {
      p = std::max(end, 0);
      c = ' ';
      break;
    }
    const char b = text[static_cast<std::size_t>(p - 1)];
    if (quote != 0) {
      if (b == quote) quote = 0;
      c = b;
      break;
    }
    if (b == '\'' || b == '"') {
      quote = b;
      c = b;
      break;
    }
    if (comments && b == comment) {
      while (++p <= end && text[static_cast<std::size_t>(p - 1)] != ';') {
      }
      if (p > end) {
        p = end;
        c = ' ';
        break;
      }
      continue;
    }
    if (b == ' ' && !stop_at_blank) continue;
    c = b;
    break;
  }
  cursor = p;
  if (env.trace_level >= TRACE_READERS) PRINT_LINE(env, env.io.output_unit, std::string(" NEXT_BLOCK_CHAR: ") + c);
  return c;
}

char NEXT_FIELD_CHAR(TVKTYPE& env, char comment, std::string_view line, int& position, int length,
                     std::int32_t& in_comment) {
  (void)env;
  length = std::min(length, static_cast<int>(line.size()));
  int p = std::clamp(position, 0, std::max(length, 0));
  char c = ' ';
  while (true) {
    if (++p > length) {
      p = std::max(length, 0);
      c = ' ';
      break;
    }
    char b = line[static_cast<std::size_t>(p - 1)];
    if (in_comment) {
      if (b == ';') in_comment = 0;
      continue;
    }
    if (b == '\r' || b == '\n') b = ' ';
    if (b == ' ') continue;
    if (comment != ' ' && b == comment) {
      in_comment = 1;
      continue;
    }
    c = b;
    break;
  }
  position = p;
  return c;
}

char NEXT_TEXT_CHAR(TVKTYPE& env, std::string_view text, int& cursor, int end, int line_tracking) {
  end = std::min(end, static_cast<int>(text.size()));
  int p = std::clamp(cursor, 0, std::max(end, 0));
  while (true) {
    if (++p > end) {
      cursor = std::max(end, 0);
      return '\0';
    }
    const char b = text[static_cast<std::size_t>(p - 1)];
    if (b == '\0' && p + LINE_MARK_LEN - 1 <= end) {
      if (line_tracking >= 0) env.compiler.buffer_line = line_mark_number(&text[static_cast<std::size_t>(p - 1)]);
      p += LINE_MARK_LEN - 1;
      continue;
    }
    cursor = p;
    return b;
  }
}

int MATCH_WORD(TVKTYPE& env, char comment, std::string_view text, int& cursor, int end, int line_tracking) {
  (void)comment;
  end = std::min(end, static_cast<int>(text.size()));
  int p = std::clamp(cursor, 0, std::max(end, 0));
  while (p < end) {
    const char b = text[static_cast<std::size_t>(p)];
    if (b == ' ' || b == '\0') {
      if (b == '\0' && line_tracking >= 0 && p + LINE_MARK_LEN <= end)
        env.compiler.buffer_line = line_mark_number(&text[static_cast<std::size_t>(p)]);
      cursor = p;
      return 0;
    }
    ++p;
  }
  cursor = p;
  return 1;
}

char NEXT_MODEL_CHAR(std::int32_t* ws, TVKTYPE& env, char comment, std::int32_t& pushed_left, std::int32_t& end_of_text,
                     std::int32_t& status) {
  TextInputState& in = env.compiler.input;
  status = INCLUDE_OK;
  end_of_text = 0;
  while (true) {
    char c = ' ';
    bool fresh = false;
    if (in.pushback_left > 0) {
      c = in.pushback[in.pushback_length - in.pushback_left];
      in.pushback_left -= 1;
      pushed_left = in.pushback_left;
      if (in.pushback_left > 0) return c;
      fresh = in.include_slot == 0;
    } else if (in.include_slot > 0) {
      bool end_of_include = false;
      c = next_include_char(ws, env, end_of_include, status);
      pushed_left = in.pushback_left;
      if (status > 0 || !end_of_include) return c;
      return ' ';  // the include ended: a blank separates it from the model text
    } else {
      const std::string_view text = model_text(ws, env);
      const int before = in.text_cursor;
      if (before >= in.text_end) {
        end_of_text = -1;
        pushed_left = 0;
        return ' ';
      }
      c = NEXT_BLOCK_CHAR(env, comment, in.quote, text, in.text_cursor, in.text_end, true);
      if (plain_syntax(env) && in.quote == 0 && comment != ' ' && c == comment) {
        // In the plain row syntax a comment runs to the end of its line.
        std::int32_t line = in.text_line;
        while (line < env.model.line_count && line_start(ws, env, line + 1) <= in.text_cursor) ++line;
        in.text_cursor = line < env.model.line_count ? line_start(ws, env, line + 1) - 1 : in.text_end;
        continue;
      }
      // A change of model line: a line mark, a blank, then the character.
      std::int32_t line = in.text_line;
      while (line < env.model.line_count && in.text_cursor >= line_start(ws, env, line + 1)) ++line;
      if (line != in.text_line) {
        in.text_line = line;
        char mark[LINE_MARK_LEN];
        put_line_mark(mark, line);
        const char pushed[7] = {mark[1], mark[2], mark[3], mark[4], '\0', ' ', c};
        set_pushback(in, pushed, 7);
        pushed_left = 7;
        return '\0';
      }
      if (in.text_cursor - before > 1 && c != ' ') {
        set_pushback(in, &c, 1);
        pushed_left = 1;
        return ' ';
      }
      fresh = true;
    }
    pushed_left = in.pushback_left;
    if (fresh && c == '@' && in.quote == 0 && in.include_allowed >= 0 && start_include(ws, env, status)) {
      if (status > 0) return ' ';
      continue;
    }
    return c;
  }
}

void FILBUF(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  CompilerState& cb = env.compiler;
  status = INCLUDE_OK;
  char* buf = cb.buffer;
  const int unread = std::max(cb.buffer_end - cb.buffer_cursor, 0);
  if (unread > 0) std::memmove(buf + LINE_MARK_LEN, buf + cb.buffer_cursor, static_cast<std::size_t>(unread));
  put_line_mark(buf, cb.buffer_line);
  cb.buffer_cursor = 0;
  cb.buffer_end = LINE_MARK_LEN + unread;
  const int limit = cb.buffer_capacity - BUFFER_HEADROOM;
  TextInputState& in = cb.input;
  // Plain characters of the model text (outside quotes, no quote, comment,
  // include or line change among them) are taken a run at a time, as
  // NEXT_MODEL_CHAR would hand them one by one (its trace shows each).
  const bool runs = !plain_syntax(env) && env.trace_level < TRACE_READERS;
  const char comment = env.prompts.comment;
  while (cb.buffer_end < limit || cb.input.pushback_left > 0) {
    if (runs && in.pushback_left == 0 && in.include_slot == 0 && in.quote == 0 && in.text_cursor < in.text_end) {
      const std::string_view text = model_text(ws, env);
      const std::int32_t line = in.text_line;
      const std::int32_t next_line = line < env.model.line_count ? line_start(ws, env, line + 1) : in.text_end + 1;
      int p = in.text_cursor;
      while (cb.buffer_end < limit && p < in.text_end && p + 1 < next_line) {
        const char b = text[static_cast<std::size_t>(p)];
        if (b == '\'' || b == '"' || b == '@' || b == '\0' || (comment != ' ' && b == comment)) break;
        buf[cb.buffer_end++] = b;
        ++p;
      }
      if (p != in.text_cursor) {
        in.text_cursor = p;
        continue;
      }
    }
    std::int32_t left = 0, end_of_text = 0;
    const char c = NEXT_MODEL_CHAR(ws, env, env.prompts.comment, left, end_of_text, status);
    if (status > 0 || end_of_text != 0) break;
    buf[cb.buffer_end++] = c;
  }
  if (env.trace_level >= TRACE_READERS) trace_buffer(env);
}

bool compile_buffer_low(const TVKTYPE& env) {
  const CompilerState& cb = env.compiler;
  const int width = env.io.input_capacity > 0 ? env.io.input_capacity : INCLUDE_LINE_CAPACITY - 8;
  if (cb.buffer_end - cb.buffer_cursor >= width + 9) return false;
  return cb.input.text_cursor < cb.input.text_end || cb.input.include_slot > 0 || cb.input.pushback_left > 0;
}

bool model_text_exhausted(const TVKTYPE& env) {
  const TextInputState& in = env.compiler.input;
  return in.text_cursor >= in.text_end && in.include_slot == 0 && in.pushback_left == 0;
}

void start_model_text(std::int32_t* ws, TVKTYPE& env) {
  close_includes(ws, env);
  CompilerState& cb = env.compiler;
  TextInputState& in = cb.input;
  in.text_cursor = 0;
  in.text_end = 0;
  if (env.model.line_count > 0 && env.model.line_table_id > 0)
    in.text_end = line_start(ws, env, env.model.line_count + 1) - 1;
  in.text_line = 1;
  in.pushback_left = 0;
  in.pushback_length = 0;
  in.quote = 0;
  in.include_in_comment = 0;
  cb.buffer_cursor = 0;
  cb.buffer_end = 0;
  cb.buffer_line = 1;
}

void close_includes(std::int32_t* ws, TVKTYPE& env) {
  TextInputState& in = env.compiler.input;
  if (in.include_slot > 0) close_include(ws, env, in.include_slot);
  // Files suspended at "~" stay open for the rest of the compile only.
  for (std::int32_t s = env.files.most_recent; s > 0;) {
    const std::int32_t next = env.files.slot[s].next;
    if (in.slot_is_include[s] != 0) close_include(ws, env, s);
    s = next;
  }
  in.include_slot = 0;
}

}  // namespace tv
