#include "command/model_text.h"

#include <algorithm>
#include <cstring>

#include "command/hidden_model.h"
#include "compiler/model_syntax.h"
#include "kernel/cmem.h"
#include "kernel/command_input.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/scan.h"
#include "model/model_state.h"
#include "reports/look.h"

namespace tv {
namespace {

// The growth rule of the model-text blocks.
std::int64_t cap_double(std::int64_t capacity) {
  std::int32_t c = static_cast<std::int32_t>(std::min<std::int64_t>(capacity, CAP_LIMIT));
  CAP_DOUBLE(c);
  return c;
}

std::int32_t* line_table(std::int32_t* ws, const TVKTYPE& env) { return block_words(ws, env, env.model.line_table_id); }
char* text_block(std::int32_t* ws, const TVKTYPE& env) {
  return reinterpret_cast<char*>(block_words(ws, env, env.model.text_id));
}
// Entry k (1-based) of the line table.
std::int32_t& entry(std::int32_t* ws, const TVKTYPE& env, int k) { return line_table(ws, env)[k - 1]; }

// Resizes the text block to `capacity` characters; a partial grant is kept
// when accept_partial is set. False (message 0) when nothing could be had.
bool size_text_block(std::int32_t* ws, TVKTYPE& env, std::int64_t capacity, bool accept_partial) {
  std::int64_t size = capacity;
  std::int32_t err = 0;
  SETBLK(BT_CHAR, size, ws, env, env.model.text_id, err);
  if (err == MEM_OK || (err == MEM_PARTIAL && accept_partial)) {
    env.model.text_size = err == MEM_OK ? capacity : size;
    return true;
  }
  ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
  return false;
}

// Resizes the line table; on failure its capacity stays as it was (message 0).
bool size_line_table(std::int32_t* ws, TVKTYPE& env, std::int64_t capacity) {
  std::int64_t size = capacity;
  std::int32_t err = 0;
  SETBLK(BT_INT, size, ws, env, env.model.line_table_id, err);
  if (err == MEM_OK || (err == MEM_PARTIAL && size >= env.model.line_count + 2)) {
    env.model.line_table_cap = static_cast<std::int32_t>(err == MEM_OK ? capacity : size);
    return true;
  }
  ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
  return false;
}

// A new, empty model text: everything compiled and generated is released.
bool start_new_model(std::int32_t* ws, TVKTYPE& env) {
  RLSCOMPANDGEN(ws, env);
  env.model.line_count = 0;
  if (!size_text_block(ws, env, NEW_TEXT_CAPACITY, false)) return false;
  if (!size_line_table(ws, env, NEW_LINE_TABLE_CAPACITY)) return false;
  entry(ws, env, 1) = 1;
  return true;
}

// Before each line read: room for one more line of the widest kind.
bool make_room_for_a_line(std::int32_t* ws, TVKTYPE& env) {
  const std::int64_t width = INPUT_LINE_CAPACITY;
  while (env.model.text_size - model_next_free(ws, env) <= width) {
    if (env.model.text_size >= CAP_LIMIT) break;
    const std::int64_t wanted = std::max(cap_double(env.model.text_size), 2 * width);
    const std::int64_t before = env.model.text_size;
    if (!size_text_block(ws, env, wanted, true)) return false;
    if (env.model.text_size <= before) break;
  }
  if (env.model.line_table_cap - (env.model.line_count + 1) <= 2)
    return size_line_table(ws, env, cap_double(env.model.line_table_cap));
  return true;
}

// Stores one line; check_count is clear for the command line itself, which
// is checked against the character limit only.
StoreStatus store_line(std::int32_t* ws, TVKTYPE& env, std::string_view text, bool check_count) {
  if (check_count && env.model.line_count >= MAX_MODEL_LINES) {
    ERRMSH(ws, env, Msg::TooManyModelLines);
    return StoreStatus::TooManyLines;
  }
  const std::int64_t next = model_next_free(ws, env);
  const std::int64_t after = next + static_cast<std::int64_t>(text.size());
  if (after >= MAX_TEXT_POSITION) {
    ERRMSH(ws, env, Msg::TooManyModelCharacters);
    return StoreStatus::TooManyCharacters;
  }
  if (after - 1 > env.model.text_size &&
      !size_text_block(ws, env, std::max(cap_double(env.model.text_size), after), false))
    return StoreStatus::NoMemory;
  if (env.model.line_table_cap < env.model.line_count + 2 &&
      !size_line_table(ws, env, cap_double(env.model.line_table_cap)))
    return StoreStatus::NoMemory;
  if (!text.empty()) std::memcpy(text_block(ws, env) + next - 1, text.data(), text.size());
  env.model.line_count += 1;
  entry(ws, env, env.model.line_count + 1) = static_cast<std::int32_t>(after);
  return StoreStatus::Stored;
}

// A line that holds only the word END, its letters possibly spaced apart
// and in any case; the three letters as typed.
bool is_end_line(std::string_view line, std::string& letters) {
  letters.clear();
  for (char ch : line) {
    if (ch == ' ') continue;
    if (letters.size() == 3) return false;
    letters.push_back(ch);
  }
  return letters.size() == 3 && UPCASE1(letters[0]) == 'E' && UPCASE1(letters[1]) == 'N' && UPCASE1(letters[2]) == 'D';
}

// The form in which LOOK lists lines: digits and "]" in front are dropped,
// the rest kept as it stands.
std::string_view drop_line_number(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  const std::size_t digits = i;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  if (i == digits || i >= line.size() || line[i] != ']') return line;
  std::string_view rest = line.substr(i + 1);
  if (rest.find_first_not_of(' ') == std::string_view::npos) return {};
  return rest;
}

// The current input line as typed, up to its end.
std::string_view typed_line(const TVKTYPE& env) {
  return {env.text.input_echo.c, static_cast<std::size_t>(std::max(0, env.io.input_end))};
}

// The lines of one entry: the old hidden format is deciphered first, then a
// line-number prefix is dropped.
struct EntryReader {
  EntryKind kind;
  HeldPassword& password;
  int old_key = 0;
  int old_index = 0;

  StoreStatus store(std::int32_t* ws, TVKTYPE& env, std::string_view typed, bool check_count) {
    std::string line(typed);
    if (kind == EntryKind::OldHidden) {
      const char w = DECIPHER_OLD_LINE(line, old_index, old_key);
      const int at = old_line_password_position(old_index);
      if (at > 0) password.at(static_cast<std::size_t>(at)) = w;
      old_index += 1;
      if (line.empty()) return StoreStatus::Stored;
    }
    return store_line(ws, env, drop_line_number(line), check_count);
  }
};

// The end of a hidden entry: the enciphered lines read in this call become
// the model text they stand for, under the password they carry.
void finish_hidden_entry(std::int32_t* ws, TVKTYPE& env, int first_new, HeldPassword& password, int& password_len) {
  const int count_before = first_new - 1;
  std::string found;
  const DecodeStatus status = DECODE_HIDDEN_MODEL(ws, env, first_new, found);
  if (status == DecodeStatus::Memory) {
    ERRMSH(ws, env, Msg::SystemMemoryShort);
    return;
  }
  if (status == DecodeStatus::Format) {
    ERRMSH(ws, env, Msg::HiddenModelMalformed);
    return;
  }
  if (password_len > 0) {
    if (static_cast<int>(found.size()) != password_len || std::string_view(password.c, found.size()) != found) {
      DELETE_LINES(ws, env, count_before + 1, env.model.line_count);
      ERRMSH(ws, env, Msg::PasswordsDiffer);
      return;
    }
  } else {
    password.set(found);
    password_len = static_cast<int>(found.size());
  }
  env.host.hidden_state = 2;
}

}  // namespace

StoreStatus append_model_line(std::int32_t* ws, TVKTYPE& env, std::string_view text) {
  if (env.model.line_table_id <= 0 && !start_new_model(ws, env)) return StoreStatus::NoMemory;
  return store_line(ws, env, text, true);
}

void trim_text_block(std::int32_t* ws, TVKTYPE& env) {
  if (env.model.text_id > 0) size_text_block(ws, env, model_next_free(ws, env), false);
}

void trim_model_blocks(std::int32_t* ws, TVKTYPE& env) {
  if (env.model.line_table_id <= 0) return;
  size_line_table(ws, env, env.model.line_count + 2);
  trim_text_block(ws, env);
}

void ENTER_MODEL_TEXT(std::int32_t* ws, TVKTYPE& env, EntryMode mode, EntryKind kind, std::int32_t syntax, int flags,
                      HeldPassword& password, int& password_len) {
  if (ws == nullptr) ws = workspace(env);
  const bool append = mode == EntryMode::Append;
  const bool has_lines = env.model.line_count > 0;
  const bool hidden = env.host.hidden_state > 0;
  if (append && ((kind == EntryKind::Plain && hidden) || (kind != EntryKind::Plain && has_lines && !hidden) ||
                 kind == EntryKind::OldHidden)) {
    ERRMSH(ws, env, Msg::CommandDisregarded);
    return;
  }
  if (!append || !has_lines) {
    env.host.hidden_state = 0;
    password_len = 0;
    if (!start_new_model(ws, env)) return;
  }
  SET_MODEL_SYNTAX(env, syntax);
  host().NULLNAME();

  const int first_new = env.model.line_count + 1;
  if (kind == EntryKind::OldHidden) password.blank();
  EntryReader reader{kind, password};
  const bool text_on_command_line =
      env.io.input_cursor >= 1 && env.io.input_cursor <= env.io.input_end &&
      typed_line(env).substr(static_cast<std::size_t>(env.io.input_cursor - 1)).find_first_not_of(' ') !=
          std::string_view::npos;
  bool stored_all = true;
  if ((!append && text_on_command_line) || (flags & ENTRY_COMMAND_LINE_ONLY)) {
    stored_all = reader.store(ws, env, typed_line(env), false) == StoreStatus::Stored;
  }
  if (stored_all && !(flags & ENTRY_COMMAND_LINE_ONLY)) {
    std::string letters;
    while (true) {
      if (!make_room_for_a_line(ws, env)) {
        stored_all = false;
        break;
      }
      env.io.input_end = 0;
      const std::int64_t unit_before = env.io.input_unit;
      READ_CMDLINE(env, "? ", 1, 0);
      // The host is closing: the entry ends, and the command loop reads QUIT.
      if (env.host.host_quit) break;
      // The last take file ended: the entry goes on with the host's lines.
      if (env.io.input_end == 0 && env.io.input_unit != unit_before) continue;
      const std::string_view line = typed_line(env);
      if (is_end_line(line, letters)) {
        if (env.host.model_syntax == 1 && !append)
          stored_all = store_line(ws, env, letters, true) == StoreStatus::Stored;
        break;
      }
      if (reader.store(ws, env, line, true) != StoreStatus::Stored) {
        stored_all = false;
        break;
      }
    }
  }
  drop_rest_of_line(env);
  trim_model_blocks(ws, env);
  if (!stored_all) return;

  if (kind == EntryKind::Hidden) {
    finish_hidden_entry(ws, env, first_new, password, password_len);
    return;
  }
  if (kind == EntryKind::OldHidden) {
    for (std::size_t i = OLD_PASSWORD_KEPT + 1; i <= HIDDEN_PASSWORD_MAX; ++i) password.at(i) = ' ';
    password_len = static_cast<int>(trim_right(password.view()).size());
  }
  env.host.hidden_state = kind != EntryKind::Plain ? 2 : 0;
}

void DELETE_LINES(std::int32_t* ws, TVKTYPE& env, int first, int last) {
  if (ws == nullptr) ws = workspace(env);
  const int count = env.model.line_count;
  if (count <= 0) return;
  last = std::min(last, count);
  first = std::max(first, 1);
  if (first > last || first > count) return;
  const int removed = last - first + 1;
  if (last < count) {
    const std::int32_t gone = entry(ws, env, last + 1) - entry(ws, env, first);
    char* text = text_block(ws, env);
    const std::int32_t from = entry(ws, env, last + 1), end = entry(ws, env, count + 1);
    std::memmove(text + entry(ws, env, first) - 1, text + from - 1, static_cast<std::size_t>(end - from));
    for (int k = first + 1; k <= count - removed + 1; ++k) entry(ws, env, k) = entry(ws, env, k + removed) - gone;
  }
  env.model.line_count = count - removed;
  trim_model_blocks(ws, env);
  if (env.model.line_count == 0) env.host.hidden_state = 0;
}

InsertStatus INSERT_LINE(std::int32_t* ws, TVKTYPE& env, std::string_view text, int r) {
  if (ws == nullptr) ws = workspace(env);
  const int count = env.model.line_count;
  if (text.size() > static_cast<std::size_t>(INPUT_LINE_CAPACITY) || r < 1 || r > count + 1 ||
      env.model.line_table_id <= 0)
    return InsertStatus::OutOfRange;
  if (env.model.line_table_cap < count + 2) return InsertStatus::TableFull;
  const std::int64_t len = static_cast<std::int64_t>(text.size());
  const std::int64_t next = model_next_free(ws, env);
  if (next + len >= CAP_LIMIT) return InsertStatus::TextFull;
  if (env.model.text_size - (next - 1) < len) {
    const std::int64_t before = env.model.text_size;
    std::int64_t size = next + len + 1;
    std::int32_t err = 0;
    SETBLK(BT_CHAR, size, ws, env, env.model.text_id, err);
    if (err != MEM_OK) {
      env.model.text_size = before;
      return InsertStatus::TextFull;
    }
    env.model.text_size = next + len + 1;
  }
  char* block = text_block(ws, env);
  const std::int32_t at = entry(ws, env, r);
  std::memmove(block + at - 1 + len, block + at - 1, static_cast<std::size_t>(next - at));
  for (int k = count + 1; k >= r; --k) entry(ws, env, k + 1) = entry(ws, env, k) + static_cast<std::int32_t>(len);
  if (len > 0) std::memcpy(block + at - 1, text.data(), text.size());
  env.model.line_count = count + 1;
  return InsertStatus::Done;
}

Replacement REPLACE_IN_LINE(std::string_view old, std::string_view new_text, std::string_view line, std::size_t width) {
  Replacement r;
  // An empty old string matches before every character, again and again:
  // the result of any non-empty line would grow past the width.
  if (old.empty()) {
    r.ok = line.empty();
    r.text.assign(line);
    return r;
  }
  auto same = [&](std::size_t at) {
    for (std::size_t k = 0; k < old.size(); ++k)
      if (UPCASE1(line[at + k]) != UPCASE1(old[k])) return false;
    return true;
  };
  std::size_t i = 0;
  while (i < line.size()) {
    if (i + old.size() <= line.size() && same(i)) {
      r.text.append(new_text);
      r.count += 1;
      i += old.size();
    } else {
      r.text.push_back(line[i]);
      i += 1;
    }
    if (r.text.size() > width) {
      r.ok = false;
      return r;
    }
  }
  return r;
}

namespace {

// OUTPUT_UNIT while ALTER runs: the screen when commands come from the
// terminal; the previous unit again on every way out.
class ListingUnit {
 public:
  explicit ListingUnit(TVKTYPE& env) : env_(env), saved_(env.io.output_unit) {
    if (env.io.input_unit == env.io.host_console_code) env.io.output_unit = env.io.screen_unit;
  }
  ~ListingUnit() { env_.io.output_unit = saved_; }
  ListingUnit(const ListingUnit&) = delete;
  ListingUnit& operator=(const ListingUnit&) = delete;

 private:
  TVKTYPE& env_;
  std::int64_t saved_;
};

// The two strings of ALTER: 'old'new' (or with double quotes), from the
// cursor; false when they are not there.
bool read_alter_strings(TVKTYPE& env, std::string& old, std::string& new_text) {
  const int c = env.io.input_cursor;
  const int end = env.io.input_end;
  if (c < 1 || c > end) return false;
  const std::string_view line(env.text.input_line.c, static_cast<std::size_t>(end));
  const char delimiter = line[static_cast<std::size_t>(c - 1)];
  if (delimiter != '\'' && delimiter != '"') return false;
  const std::size_t second = line.find(delimiter, static_cast<std::size_t>(c));
  if (second == std::string_view::npos) return false;
  const std::size_t third = line.find(delimiter, second + 1);
  if (third == std::string_view::npos) return false;
  const std::string_view typed = typed_line(env);
  old.assign(typed.substr(static_cast<std::size_t>(c), second - static_cast<std::size_t>(c)));
  new_text.assign(typed.substr(second + 1, third - second - 1));
  return !(old.empty() && delimiter == '\'');
}

enum class AlterStatus { Done = 0, EmptyLine = 2, TooLong = 3, NoLine = 4 };

// Grows the text block to hold `extra` more characters; false (nothing
// changed) when the workspace cannot give them.
bool reserve_text(std::int32_t* ws, TVKTYPE& env, std::int64_t extra) {
  const std::int64_t wanted = model_next_free(ws, env) + extra + 1;
  if (env.model.text_size >= wanted) return true;
  if (wanted >= CAP_LIMIT) return false;
  std::int64_t size = wanted;
  std::int32_t err = 0;
  SETBLK(BT_CHAR, size, ws, env, env.model.text_id, err);
  if (err != MEM_OK) return false;
  env.model.text_size = wanted;
  return true;
}

}  // namespace

void ALTER(std::int32_t* ws, TVKTYPE& env) {
  if (ws == nullptr) ws = workspace(env);
  int first = 0, last = 0;
  ASK_ROW_RANGE(ws, env, first, last);
  if (first < 1) {
    ERRMSH(ws, env, Msg::CommandDisregarded);
    drop_rest_of_line(env);
    return;
  }
  last = std::min(last, env.model.line_count);
  if (first > last) return;

  // What was read of the line is blanked, so that the strings may follow
  // on the same line.
  IoUnits& io = env.io;
  const int read_up_to = std::min(io.input_cursor, io.input_end);
  for (int p = 1; p <= read_up_to; ++p) {
    const char ch = env.text.input_line.at(static_cast<std::size_t>(p));
    if (p == read_up_to && (ch == '\'' || ch == '"')) break;
    env.text.input_line.at(static_cast<std::size_t>(p)) = ' ';
  }
  io.input_cursor = std::max(0, io.input_cursor - 1);
  PROMPT_LINE(env, "'Old string'New string'?");
  std::string old, new_text;
  if (io.input_end == 0 || io.input_cursor > io.input_end || !read_alter_strings(env, old, new_text)) {
    ERRMSH(ws, env, Msg::CommandDisregarded);
    drop_rest_of_line(env);
    return;
  }
  drop_rest_of_line(env);

  ListingUnit listing(env);
  const bool hidden = env.host.hidden_state > 0;
  bool listed = false;
  AlterStatus status = AlterStatus::Done;
  for (int n = first; n <= last && status == AlterStatus::Done; ++n) {
    if (n > env.model.line_count) {
      status = AlterStatus::NoLine;
      break;
    }
    const Replacement r = REPLACE_IN_LINE(old, new_text, model_line(ws, env, n), INPUT_LINE_CAPACITY);
    if (!r.ok) {
      status = AlterStatus::TooLong;
      break;
    }
    if (r.count == 0) continue;
    if (r.text.empty()) {
      status = AlterStatus::EmptyLine;
      break;
    }
    // Room for the new text first, so that a line is never taken out
    // without its new text going back in.
    if (!reserve_text(ws, env, static_cast<std::int64_t>(r.text.size()))) {
      status = AlterStatus::TooLong;
      break;
    }
    // Taking the only line out and putting its new text back keeps a
    // hidden model hidden.
    const std::int32_t hidden_state = env.host.hidden_state;
    DELETE_LINES(ws, env, n, n);
    const InsertStatus inserted = INSERT_LINE(ws, env, r.text, n);
    env.host.hidden_state = hidden_state;
    if (inserted != InsertStatus::Done) {
      status = AlterStatus::TooLong;
      break;
    }
    if (!hidden) {
      if (!listed) PRINT_BLANK_LINES(env, io.output_unit, 1);
      listed = true;
      LookOptions options;
      options.numbers = true;
      LOOK2(ws, env, n, n, options);
    }
  }
  if (status != AlterStatus::Done) {
    ERRMSH(ws, env, Msg::AlterFailed);
    return;
  }
  if (listed) PRINT_BLANK_LINES(env, io.output_unit, 1);
}

}  // namespace tv
