/*
 * Carries numbers and texts between the model and text files. Output either joins the captured
 * write items and sends them to a text target in pieces, or turns the given objects into a name
 * list for LIST_REPORT and translates its status. Input first works out from the targets how many
 * numbers the file must hold, then reads them all, and only then stores them or hands them back.
 * File names are checked against one limit before a file is opened, and env.text carries the name
 * for messages.
 */
#include "data/text_io.h"

#include <algorithm>
#include <new>
#include <string>

#include "data/list_report.h"
#include "data/model_facts.h"
#include "data/text_target.h"
#include "kernel/internal_stop.h"
#include "kernel/memory.h"
#include "kernel/number_parse.h"
#include "kernel/upward_services.h"
#include "kernel/write_items.h"
#include "model/model_names.h"
#include "model/value_storage.h"
#include "solver/result_summary.h"

namespace tv {

namespace {

// Once the joined text is longer than this, its finished lines are written out, so a long item
// list is not built up whole in memory.
constexpr std::size_t FLUSH_AT = 1024;
constexpr int NUMBER_FIELD = 32;

// The text of a literal of the model: its first character's position in
// the text-literal block, up to its NUL.
std::string literal_text(std::int32_t* ws, const TVKTYPE& env, std::int32_t position) {
  // Positions count from 1, so position 1 is bytes[0]. A missing block or a position outside the
  // block gives an empty text.
  const WordList& lit = env.compiler.cells.text_literals;
  if (lit.id <= 0 || position < 1 || position > lit.count) return {};
  const char* bytes = reinterpret_cast<const char*>(block_words(ws, env, lit.id));
  std::string out;
  for (std::int32_t p = position; p <= lit.count && bytes[p - 1] != '\0'; ++p) out.push_back(bytes[p - 1]);
  return out;
}

std::string item_name(std::int32_t* ws, const TVKTYPE& env, const DataIoItem& it) {
  // The tests run upward, so each takes only what the ones before left: kinds 4 to 7 are
  // attributes and 8 to 11 rows. For kind 13 the object is a text position, and for 26 it is
  // itself the number to print.
  if (it.kind <= 3) return std::string(object_table_name(ws, env, NK_SCALAR, it.object));
  if (it.kind <= 7) return std::string(object_table_name(ws, env, NK_ATTRIBUTE, it.object));
  if (it.kind <= 11) return std::string(object_table_name(ws, env, NK_ROW, it.object));
  switch (it.kind) {
    case 12: return std::string(object_table_name(ws, env, NK_SET, it.object));
    case 13: return literal_text(ws, env, it.object);
    case 26: return std::to_string(it.object);
    default: internal_stop("BAD NAME TYPE");
  }
}

std::int32_t text_out_status(std::int32_t list_status) {
  switch (list_status) {
    case LIST_OK: return TEXT_OUT_OK;
    case LIST_CANNOT_OPEN: return TEXT_OUT_CANNOT_OPEN;
    case LIST_UNKNOWN_NAME: return TEXT_OUT_UNKNOWN;
    case LIST_NO_MEMORY: return TEXT_OUT_NO_MEMORY;
    case LIST_DUALS_OFF: return TEXT_OUT_DUALS_OFF;
    case LIST_SUBSTITUTED: return TEXT_OUT_SUBSTITUTED;
    case LIST_LENGTHS_DIFFER: return TEXT_OUT_LENGTHS;
    case LIST_RANGES_OFF: return TEXT_OUT_RANGES_OFF;
    case LIST_TOO_MANY_FILES: return TEXT_OUT_TOO_MANY_FILES;
    default: return TEXT_OUT_UNEXPECTED;
  }
}

}  // namespace

std::int32_t file_name_limit(const TVKTYPE& env) {
  // The name must fit the line buffer and the open-file table.
  const std::int32_t line = env.io.input_capacity > 0 ? env.io.input_capacity : INPUT_LINE_CAPACITY;
  // A line capacity of 200 gives 200, one of 4096 gives the table's 512. TEXT_ITEMS_WRITER also
  // uses the result as the width of its pieces.
  return std::min(line, static_cast<std::int32_t>(TARGET_NAME_LIMIT));
}

std::int32_t TEXT_ITEMS_WRITER(std::int32_t* ws, TVKTYPE& env, std::string_view file, char mode) {
  (void)ws;
  env.text.msg_text1.set(file);
  if (static_cast<std::int32_t>(file.size()) > file_name_limit(env)) return TEXT_OUT_NAME_TOO_LONG;
  std::int64_t unit = 0;
  bool owned = false;
  const std::int32_t open = open_text_target(env, file, append_mode(mode), unit, owned);
  if (open == TARGET_CANNOT_OPEN) return TEXT_OUT_CANNOT_OPEN;
  if (open == TARGET_TOO_MANY_FILES) return TEXT_OUT_TOO_MANY_FILES;
  // The target is already open here, so a run with nothing captured still opens the file, which
  // empties it unless the mode appends.
  const WriteItems* list = write_capture(env);
  std::string text;
  try {
    if (list != nullptr) {
      const std::size_t n = list->items.size();
      for (std::size_t k = 0; k < n; ++k) {
        const WriteItem& it = list->items[k];
        // The text counts up to its first NUL; without one, find gives npos and the whole text is
        // taken.
        if (it.is_text) {
          text.append(it.text.substr(0, it.text.find('\0')));
        } else {
          // The number is formatted into a wide field and its leading blanks dropped, so items
          // join with no padding; any separators must be items themselves.
          std::string f = fmtnum(env, it.number, NUMBER_FIELD, false);
          const std::size_t first = f.find_first_not_of(' ');
          if (first != std::string::npos) text.append(f, first);
        }
        // Only the last item passes final as true. Until then an unfinished line stays in text, so
        // a line made of several items is not cut between them.
        if (text.size() > FLUSH_AT || k + 1 == n) write_text_pieces(env, unit, text, file_name_limit(env), k + 1 == n);
      }
    }
  } catch (const std::bad_alloc&) {
    discard_text_target(unit, owned);
    return TEXT_OUT_NO_MEMORY;
  }
  // Closes only an owned file. One entered in the open-file table stays open, and a later
  // operation of the same run writes on after this text.
  close_text_target(env, unit, owned);
  return TEXT_OUT_OK;
}

std::int32_t TEXT_OUT(std::int32_t* ws, TVKTYPE& env, std::span<const DataIoArgument> arguments,
                      std::span<const DataIoItem> items) {
  std::string file;
  char mode = ' ';
  if (!arguments.empty()) file = arguments[0].text.substr(0, arguments[0].text.find('\0'));
  // A mode text of any other length is ignored and the file is written anew.
  if (arguments.size() >= 2 && arguments[1].text.size() == 1) mode = arguments[1].text[0];
  // Tested here as well because the LIST_REPORT path does not pass through TEXT_ITEMS_WRITER.
  if (static_cast<std::int32_t>(file.size()) > file_name_limit(env)) {
    env.text.msg_text1.set(file);
    return TEXT_OUT_NAME_TOO_LONG;
  }
  if (items.empty()) return TEXT_ITEMS_WRITER(ws, env, file, mode);
  ListObjects list;
  try {
    for (const DataIoItem& it : items) {
      // One such item replaces the whole list: names gathered so far are dropped and the count
      // turns negative, 0 becoming -1 and -3 staying -3. Kinds from 12 up are exempt.
      if (it.object <= 0 && it.kind < 12) {
        list = ListObjects{};
        list.count = it.object == 0 ? -1 : it.object;
        break;
      }
      list.names.push_back(item_name(ws, env, it));
      list.codes.push_back(it.kind);
      ++list.count;
    }
  } catch (const std::bad_alloc&) {
    return TEXT_OUT_NO_MEMORY;
  }
  ListReportRequest rq;
  rq.file = file;
  rq.mode = mode;
  ListReportLines lines;
  const std::int32_t st = LIST_REPORT(ws, env, list, rq, lines);
  if (st == LIST_UNKNOWN_NAME) env.text.msg_text2.set(env.text.input_line.trimmed());
  if (st == LIST_CANNOT_OPEN) env.text.msg_text1.set(file);
  return text_out_status(st);
}

std::int32_t TEXT_IN(std::int32_t* ws, TVKTYPE& env, std::span<const DataIoTarget> targets, std::string_view file,
                     std::vector<double>* values) {
  env.text.msg_text1.set(file);
  if (static_cast<std::int32_t>(file.size()) > file_name_limit(env)) return TEXT_IN_NAME_TOO_LONG;
  const auto n = static_cast<std::int32_t>(targets.size());
  std::int64_t expected = 0;
  // -1 means no target seen yet, 0 scalars, and a positive value the one set that all attributes
  // share. Scalars and attributes therefore cannot mix, in either order.
  std::int32_t parent = -1;
  for (const DataIoTarget& t : targets) {
    if (t.kind == NK_SCALAR) {
      if (parent > 0) return TEXT_IN_PARENTS;
      parent = 0;
      expected += 1;
    } else if (t.kind == NK_ATTRIBUTE) {
      const std::int32_t s = attribute_set(ws, env, t.index);
      std::int32_t generated = 0;
      // The set must be generated before its members are counted below, or the expected number
      // would be wrong.
      upward().generate_set(ws, env, s, generated);
      if (generated != 0) return TEXT_IN_SET_MEMORY;
      if (parent != -1 && parent != s) return TEXT_IN_PARENTS;
      parent = s;
      expected += member_count(ws, env, s);
    } else {
      internal_stop("BAD @TEXT TARGET");
    }
  }
  if (n == 0) return TEXT_IN_OK;
  // The sum is kept in 64 bits and capped here, so many large attributes cannot overflow the
  // 32-bit count. The cap also tells the two default failures below apart.
  const std::int32_t e = static_cast<std::int32_t>(std::min<std::int64_t>(expected, PARSE_INT_LIMIT));
  std::vector<std::int32_t> forms(static_cast<std::size_t>(n), 0);
  std::int32_t numbers = 0, texts = 0, total = 0, status = 0;
  READ_TEXT_VALUES(ws, env, file, n, e, forms.data(), numbers, texts, total, status);
  env.text.msg_text1.set(file);
  std::vector<double> read;
  if (status == 0) {
    // The numbers are copied out before their block is released; x must not be used after RLSBLK.
    // Both blocks are released whatever the status.
    const auto* x = reinterpret_cast<const double*>(block_words(ws, env, numbers));
    read.assign(x, x + total);
  }
  RLSBLK(env, numbers);
  RLSBLK(env, texts);
  switch (status) {
    case 0: break;
    case 1: return TEXT_IN_CANNOT_OPEN;
    case 2: return TEXT_IN_READ_ERROR;
    case 3: return TEXT_IN_INVALID;
    case 5:
      // Too many numbers for a count of zero means the set has no members, which is reported as
      // such.
      if (e > 0) {
        env.run_error.msg_int[2] = e;
        return TEXT_IN_TOO_MANY;
      }
      return TEXT_IN_NULL_SET;
    case 6: return TEXT_IN_NO_MEMORY;
    default:
      if (e < PARSE_INT_LIMIT) {
        env.run_error.msg_int[2] = e;
        return TEXT_IN_COUNT;
      }
      env.run_error.msg_int[2] = n;
      env.run_error.msg_int[3] = total;
      env.run_error.msg_int[4] = parent;
      return TEXT_IN_ARGUMENTS;
  }
  if (parent > 0 && member_count(ws, env, parent) == 0) return TEXT_IN_NULL_SET;
  if (values != nullptr) {
    *values = std::move(read);
    return TEXT_IN_OK;
  }
  // The file gives the values member by member, the targets in turn.
  const std::int32_t per_target = total / n;
  std::vector<double> ordered(read.size());
  for (std::int32_t k = 0; k < per_target; ++k)
    for (std::int32_t j = 0; j < n; ++j)
      ordered[static_cast<std::size_t>(j * per_target + k)] = read[static_cast<std::size_t>(k * n + j)];
  std::vector<std::int32_t> objects, kinds;
  for (const DataIoTarget& t : targets) {
    objects.push_back(t.index);
    kinds.push_back(t.kind == NK_ATTRIBUTE ? STORE_ATTRIBUTE : STORE_SCALAR);
  }
  // status is reused here for the store's own result.
  STORE_VAR_VALUES(ws, env, ordered.data(), objects.data(), kinds.data(), n, STORE_ASSIGNED, status);
  return status == 0 ? TEXT_IN_OK : TEXT_IN_NULL_SET;
}

}  // namespace tv
