/*
 * Runs the output operations of a model one after another. RUN_OUTPUT_OPS copies each entry out of
 * the word list and hands it to Driver, which picks the form (write list, table or object list)
 * and then the target. Text output is written here or by the table and list writers, pointer
 * output goes to the host, and spreadsheet and database output goes through a replaceable table of
 * handlers. A failure travels back as a code, and the first one ends the run. Files opened during
 * the run stay available to later entries until the closing step, which is also reached when an
 * exception passes through.
 */
#include "data/output_ops.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "compiler/compile.h"
#include "data/attr_table.h"
#include "data/database_targets.h"
#include "data/list_report.h"
#include "data/model_facts.h"
#include "data/pointer_io.h"
#include "data/set_text.h"
#include "data/spreadsheet_targets.h"
#include "data/text_io.h"
#include "data/text_target.h"
#include "executor/evalexp.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/number_parse.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "kernel/text_format.h"
#include "model/model_tables.h"

namespace tv {

namespace {

// Characters gathered by write_items before a piece is written, which keeps a long write list from
// building one huge string.
constexpr std::size_t FLUSH_AT = 1024;
constexpr std::int32_t FIRST_BAD_KIND = 14;
// This lies 7 below the largest 32-bit integer, so a positive pointer number up to it survives the
// cast in pointer_number.
constexpr double POINTER_LIMIT = 2147483640.0;

// A failure of an entry: its message (none for Msg{-1}) and its code.
struct Failure {
  // 0 means success. The message is not kept: fail prints it at once, and only the code travels up
  // to become the status of RUN_OUTPUT_OPS.
  std::int32_t code = 0;
  bool fails() const { return code != 0; }
};

Failure fail(std::int32_t* ws, TVKTYPE& env, Msg message, std::int32_t code) {
  ERRMSH(ws, env, message);
  return {code};
}

// The message and the failure code of an evaluator status of a write list.
Failure evaluator_failure(std::int32_t* ws, TVKTYPE& env, std::int32_t status, std::int32_t entry) {
  struct Row {
    std::int32_t status;
    Msg message;
    std::int32_t code;
  };
  static constexpr Row TABLE[] = {
      {eval_status::DOMAIN, Msg::OutputArithmeticError, 3},
      {2, Msg::AttributeSubscriptOutOfRange, 4},
      {27, Msg::TextArgumentExpected, 5},
      {4, Msg::NumericArgumentExpected, 8},
      {23, Msg::NumericArgumentExpected, 8},
      {21, Msg::TextHandlesExhausted, 13},
      {20, Msg::DualsDisabled, 10},
      {24, Msg::RangeValuesDisabled, 11},
      {25, Msg::ReferenceArgumentExpected, 14},
      {28, Msg::SetSubscriptOutOfRange, 7},
      {58, Msg::TextOperationUnsupported, 12},
      {19, Msg::SystemMemoryShort, 26},
      {16, Msg::InMisused, 34},
  };
  // Only the code is returned here, since calling fail as well would print a second message for
  // the same failure.
  if (status == eval_status::STACK_FULL) return {6};  // the evaluator printed message 85
  if (status == eval_status::SET_NOT_READY) return {OUTPUT_NO_CODE};
  if (status == eval_status::LIST_FULL || status == 22) return fail(ws, env, Msg::GeneratorOutOfMemory, OUTPUT_NO_CODE);
  if (status == 26) {
    // The entry number has to be stored before fail is called, because fail prints the message
    // immediately.
    env.run_error.msg_int[1] = entry;
    return fail(ws, env, Msg::FormatMisused, 21);
  }
  for (const Row& r : TABLE)
    if (r.status == status) return fail(ws, env, r.message, r.code);
  // A status outside the table still gets a message, the one of the general run statuses, but no
  // code of its own.
  return fail(ws, env, run_status_message(status), OUTPUT_NO_CODE);
}

// One Driver serves all entries of a run. items is its only changing state and belongs to the
// write list being handled; the other forms do not touch it.
struct Driver {
  std::int32_t* ws;
  TVKTYPE& env;
  WriteItems items;

  const OutputOps& ops() const { return env.data.output; }
  // The address is worked out anew on each call because evaluation may move the blocks. Do not
  // keep the pointer across an evaluation.
  const std::int32_t* list() const { return block_words(ws, env, ops().list.id); }

  // The text file of an entry, or the output unit: a file a text operation of
  // the run opened already is written on, whatever the mode.
  Failure open(const std::string& name, bool append, std::int64_t& unit, bool& owned) {
    // The length is tested before anything is opened, and the name is stored first so that the
    // message can show it. On success the caller must pass unit and owned on to close_text_target.
    if (static_cast<std::int32_t>(name.size()) > file_name_limit(env)) {
      env.text.msg_text1.set(name);
      return fail(ws, env, Msg::FileOpenFailed, 16);
    }
    const std::int32_t st = open_text_target(env, name, append, unit, owned);
    if (st == TARGET_CANNOT_OPEN) return fail(ws, env, Msg::FileOpenFailed, 16);
    if (st == TARGET_TOO_MANY_FILES) return fail(ws, env, Msg::TooManyFilesOpen, 2);
    return {};
  }

  // The written items as text: texts up to their NUL, numbers as a sign
  // and the digits of the magnitude.
  void write_items(std::int64_t unit) {
    std::string text;
    const std::size_t n = items.items.size();
    const std::int32_t width = file_name_limit(env);
    for (std::size_t k = 0; k < n; ++k) {
      const WriteItem& it = items.items[k];
      if (it.is_text) {
        // When the text holds no NUL, find gives npos and substr takes the whole text.
        text.append(it.text.substr(0, it.text.find('\0')));
      } else {
        // Written as a negated test, this also puts a minus before a NaN; a negative zero gets
        // none.
        if (!(it.number >= 0.0)) text += '-';
        char field[ABS_TEXT_FIELD + 1] = {};
        const int len = ABS_TEXT24(it.number, field, ABS_TEXT_FIELD);
        // The digits stand at the right end of the field, so the last len characters are the
        // number.
        text.append(field + ABS_TEXT_FIELD - len, static_cast<std::size_t>(len));
      }
      // The last argument is true only for the final item. That item is always flushed, however
      // short the text, so nothing stays behind in the buffer.
      if (text.size() > FLUSH_AT || k + 1 == n) write_text_pieces(env, unit, text, width, k + 1 == n);
    }
  }

  Failure write_list(const OutputEntry& e) {
    const std::int32_t target = e.word(1);
    const std::int32_t expression = e.word(4);
    // For the targets named below, the texts start at word 5. e.text moves at past the name's
    // closing 0, which leaves it on the mode word for a text target.
    std::int32_t at = 5;
    const std::string name = target == OUTPUT_TEXT || target == OUTPUT_SPREADSHEET || target == OUTPUT_WORKBOOK ||
                                     target == OUTPUT_DATABASE
                                 ? e.text(at)
                                 : std::string();
    const OutputWords& starts = ops().expr_starts;
    // The table holds one start more than there are expressions, since the end of one is found
    // from the start of the next. With starts 1, 8, 15, expression 2 covers 8 to 14 and expression
    // 3 is refused.
    if (expression < 1 || expression + 1 > starts.count) internal_stop("OUTPUT EXPRESSION OUT OF RANGE");
    const std::int32_t first = block_words(ws, env, starts.id)[expression - 1];
    const std::int32_t last = block_words(ws, env, starts.id)[expression] - 1;
    // first and last are plain numbers and the code is passed on by its block id, so no pointer
    // into a block is held from here through the evaluation.
    CMPACT(ws, env);
    // Without this reset the items of an earlier write list would be written again with this
    // one's.
    items = WriteItems{};
    std::int32_t status = 0, stop = 0;
    double aux = 0.0, result = 0.0;
    {
      // The capture lives only inside these braces, so it has ended before a failure is reported
      // below or a target is written.
      WriteCapture capture(env, items);
      EVALEXP(ws, env, ops().code.id, first, last, nullptr, 0, !name.empty() ? 1 : 0, 0, stop, status, aux, result);
    }
    if (status != 0) return evaluator_failure(ws, env, status, e.number);
    OutputTargetHandlers& h = output_target_handlers();
    switch (target) {
      case OUTPUT_TEXT: {
        // Leaving before the open means that an empty write list neither creates nor empties the
        // file.
        if (items.items.empty()) return {};
        const char mode = static_cast<char>(e.word(at));
        std::int64_t unit = 0;
        bool owned = false;
        if (Failure f = open(name, append_mode(mode), unit, owned); f.fails()) return f;
        write_items(unit);
        close_text_target(env, unit, owned);
        return {};
      }
      case OUTPUT_SPREADSHEET:
      case OUTPUT_WORKBOOK:
        if (items.items.empty()) return {};
        if (h.spreadsheet_write_list == nullptr) internal_stop("NO SPREADSHEET OUTPUT HANDLER");
        // The handler gets the whole entry because it reads the workbook and range texts again
        // itself; at is not passed on.
        return {h.spreadsheet_write_list(ws, env, e, items)};
      case OUTPUT_DATABASE:
        if (items.items.empty()) return {};
        if (h.database_write_list == nullptr) internal_stop("NO DATABASE OUTPUT HANDLER");
        return {h.database_write_list(ws, env, e, items)};
      default: return {};  // target 5 takes no write list
    }
  }

  Failure table(const OutputEntry& e) {
    const std::int32_t set = e.word(4), object = e.word(5), layout = e.word(6);
    std::int32_t at = 7;
    std::int32_t sets[INDEX_SCOPE_LIMIT];
    // A set number outside the model's sets counts as a single index. d matters beyond the default
    // columns: it also says how many order words the entry holds.
    const std::int32_t d = set >= 1 && set <= set_count(env) ? index_sets(ws, env, set, sets) : 1;
    std::vector<std::int32_t> order;
    if (layout == 3 || layout == 4)
      for (std::int32_t g = 0; g < d; ++g) order.push_back(e.word(at++));
    // The optional words have to be consumed in this order or the name is read from the wrong
    // place. Layout 4 with three index sets has the order in words 7 to 9, the column count in
    // word 10 and the name from word 11. Without a count, one index gives 0 columns and more give
    // 1.
    const std::int32_t columns = layout == 2 || layout == 4 ? e.word(at++) : d < 2 ? 0 : 1;
    const std::string name = e.text(at);
    const char mode = static_cast<char>(e.word(at));
    std::int64_t unit = 0;
    bool owned = false;
    if (Failure f = open(name, append_mode(mode), unit, owned); f.fails()) return f;
    std::int32_t lines = 0;
    const std::int32_t st = ATTR_TABLE_WRITER(ws, env, set, object, order, columns, unit, lines);
    // Closing comes before the status is tested, so a table that fails does not leave its target
    // open.
    close_text_target(env, unit, owned);
    if (st == TABLE_TOO_MANY) return fail(ws, env, Msg::TableDimensionTooLarge, 31);
    if (st == TABLE_TOO_WIDE) return fail(ws, env, Msg::ReportTooWide, 32);
    return {};
  }

  // The name of object i of the list by its kind.
  std::string object_name(std::int32_t object, std::int32_t kind, bool literals) {
    if (literals && kind >= FIRST_BAD_KIND) internal_stop("BAD NAME TYPE");
    // For a text literal, object is not a table number but the 1-based position of its first byte,
    // and the text runs up to its NUL. A position out of range gives an empty name.
    if (kind == 13 && literals) {
      const WordList& lit = env.compiler.cells.text_literals;
      std::string out;
      if (lit.id > 0)
        for (const char* p = reinterpret_cast<const char*>(block_words(ws, env, lit.id)) + (object - 1);
             object >= 1 && object <= lit.count && *p != '\0'; ++p)
          out.push_back(*p);
      return out;
    }
    // Kinds come in groups of four: 0 to 3 scalar, 4 to 7 attribute, 8 to 11 row, then 12 for a
    // set. So kind 5 looks in the attribute names. Kinds from 13 up, which get here only when
    // literals is false, use the scalar names.
    const NameKind k = kind <= 3 || kind >= 13 ? NK_SCALAR : kind <= 7 ? NK_ATTRIBUTE : kind <= 11 ? NK_ROW : NK_SET;
    return std::string(object_table_name(ws, env, k, object));
  }

  // The pointer number of a target-5 entry, written as text.
  Failure pointer_number(const std::string& text, std::int32_t& pointer) {
    int pos = 0;
    double x = 0.0;
    std::string_view t = trim_right(text);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    // The whole trimmed text must be one whole number: pos has to reach its end, and 12.5 is
    // refused because it differs from its floor. A NaN fails the same comparison.
    if (t.empty() || PARSE_DOUBLE(env, t, pos, x) != NUM_OK || pos != static_cast<int>(t.size()) || x > POINTER_LIMIT ||
        x != std::floor(x))
      return fail(ws, env, Msg::PointerArgumentsInvalid, 28);
    pointer = static_cast<std::int32_t>(x);
    return {};
  }

  Failure object_list(const OutputEntry& e) {
    const std::int32_t target = e.word(1);
    const std::int32_t n = e.word(2);
    OutputTargetHandlers& h = output_target_handlers();
    // Here word 2 is not a count but the code of one special figure. No object or kind words
    // follow, so the pointer's text starts at word 3, and the code itself is passed on in place of
    // a kind.
    if (target == OUTPUT_POINTER && n >= -4 && n <= -1) {
      std::int32_t at = 3;
      std::int32_t pointer = 0;
      if (Failure f = pointer_number(e.text(at), pointer); f.fails()) return f;
      const std::int32_t st = GATHER_POINTER_VALUES(ws, env, pointer, std::string(NAME_WIDTH, ' '), n);
      if (st != 0) {
        env.run_error.msg_int[1] = st;
        return fail(ws, env, Msg::PointerOutputFailed, 29);
      }
      return {};
    }
    std::vector<std::string> names;
    std::vector<std::int32_t> kinds;
    for (std::int32_t i = 1; i <= n; ++i) {
      // All object numbers come first, then all kinds. With n = 3 the objects are words 3 to 5,
      // the kinds words 6 to 8, and the texts start at word 9, which is 3 + 2 * 3.
      const std::int32_t kind = e.word(2 + n + i);
      kinds.push_back(kind);
      names.push_back(object_name(e.word(2 + i), kind, target == OUTPUT_TEXT));
    }
    std::int32_t at = 3 + 2 * n;
    switch (target) {
      case OUTPUT_TEXT: {
        const std::string file = e.text(at);
        // This path does not go through open, as LIST_REPORT is given the name and opens the file
        // itself, so the length test is made here too.
        if (static_cast<std::int32_t>(file.size()) > file_name_limit(env)) {
          env.text.msg_text1.set(file);
          return fail(ws, env, Msg::FileOpenFailed, 16);
        }
        ListObjects objects;
        objects.count = n;
        objects.names = names;
        objects.codes = kinds;
        ListReportRequest rq;
        rq.file = file;
        rq.mode = static_cast<char>(e.word(at));
        // LIST_REPORT reports the cause with its own message; the one below then adds that the
        // text output failed, with the status. The header stays at its default, so no header lines
        // are written.
        rq.messages = 1;
        ListReportLines lines;
        const std::int32_t st = LIST_REPORT(ws, env, objects, rq, lines);
        if (st != 0) {
          env.run_error.msg_int[1] = st;
          return fail(ws, env, Msg::TextOutputFailed, 27);
        }
        return {};
      }
      case OUTPUT_SPREADSHEET:
      case OUTPUT_WORKBOOK:
        if (h.spreadsheet_objects == nullptr) internal_stop("NO SPREADSHEET OUTPUT HANDLER");
        return {h.spreadsheet_objects(ws, env, e, names, kinds)};
      case OUTPUT_DATABASE:
        if (h.database_objects == nullptr) internal_stop("NO DATABASE OUTPUT HANDLER");
        return {h.database_objects(ws, env, e, names, kinds)};
      case OUTPUT_POINTER: return pointer_objects(e, names, kinds, at);
      default: return {};
    }
  }

  Failure pointer_objects(const OutputEntry& e, const std::vector<std::string>& names,
                          const std::vector<std::int32_t>& kinds, std::int32_t at) {
    const auto n = static_cast<std::int32_t>(names.size());
    std::vector<double> values(100, 0.0);
    std::string set_text;
    std::int32_t used = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int32_t kind = kinds[static_cast<std::size_t>(i - 1)];
      if (kind >= 13) internal_stop("BAD NAME TYPE");
      // A set supplies text instead of numbers: its members are streamed into set_text, separated
      // by line ends, and used stays as it is.
      if (kind == 12) {
        const std::int32_t st = STREAMSET(ws, env, e.word(2 + i), '\n', set_text);
        if (st == SET_TEXT_NO_MEMORY) return fail(ws, env, Msg::GeneratorOutOfMemory, OUTPUT_NO_CODE);
        if (st != SET_TEXT_OK) return fail(ws, env, Msg::UnexpectedError, 22);
        continue;
      }
      std::string name = names[static_cast<std::size_t>(i - 1)];
      // GATHER_POINTER_ROWS is given the name as a field of fixed width, padded with blanks.
      name.resize(NAME_WIDTH, ' ');
      std::int32_t last = 0;
      const std::int32_t st = GATHER_POINTER_ROWS(ws, env, values, name, kind, i, n, last);
      if (st != 0) {
        env.run_error.msg_int[1] = st;
        return fail(ws, env, Msg::PointerOutputFailed, 29);
      }
      // The objects share one value array, so the greatest last position reported is the length to
      // hand over.
      used = std::max(used, last);
    }
    std::int32_t pointer = 0;
    if (Failure f = pointer_number(e.text(at), pointer); f.fails()) return f;
    std::int32_t refused = 0;
    // The last object decides what is sent: if it is a set, the text goes out, otherwise the
    // values do. One entry never sends both.
    if (n > 0 && kinds.back() == 12) {
      refused = PUTPTRSET(&env.host.host_handle, pointer, static_cast<std::int32_t>(set_text.size()), set_text.data());
    } else {
      refused = host().PUTPTRVALS(&env.host.host_handle, &pointer, &used, values.data());
    }
    if (refused != 0) {
      // The message shows the pointer number that was refused, not the host's answer.
      env.run_error.msg_int[1] = pointer;
      return fail(ws, env, Msg::PointerIndexInvalid, 30);
    }
    return {};
  }

  Failure run_entry(const OutputEntry& e) {
    // Word 3 holds a form only for write lists and tables. In an object list it is already the
    // first object's number, so the form codes must be values that no object number can take.
    switch (e.word(3)) {
      case FORM_WRITE_LIST: return write_list(e);
      case FORM_TABLE: return table(e);
      default: return object_list(e);
    }
  }
};

}  // namespace

std::string OutputEntry::text(std::int32_t& at) const {
  // The test on the size ends a text at the entry's end even when its closing 0 is missing.
  std::string out;
  while (at <= static_cast<std::int32_t>(words.size()) && word(at) != 0) out.push_back(static_cast<char>(word(at++)));
  ++at;
  return out;
}

std::vector<std::string> OutputEntry::text_list(std::int32_t& at) const {
  // An empty text ends the list, so a member of it cannot be empty. The words 65 0 66 0 0 give A
  // and B, and at is left on the sixth word.
  std::vector<std::string> out;
  while (at <= static_cast<std::int32_t>(words.size()) && word(at) != 0) out.push_back(text(at));
  ++at;
  return out;
}

std::int32_t COUNT_TEXT_GROUPS(const OutputEntry& entry, std::int32_t p) {
  std::int32_t groups = 0;
  for (std::int32_t at = p; at <= static_cast<std::int32_t>(entry.words.size()); ++at) {
    if (entry.word(at) != 0) continue;
    ++groups;
    // Two zeros in a row stop the count, and the empty group between them is included: 65 0 66 0 0
    // gives 3. Without such a pair the result is the number of zeros from p on.
    if (at + 1 <= static_cast<std::int32_t>(entry.words.size()) && entry.word(at + 1) == 0) return groups + 1;
  }
  return groups;
}

namespace {

// The written items as the links take them: each item's kind (1 a text)
// and the address of its text or number.
void item_cells(const WriteItems& items, std::vector<std::int32_t>& kinds, std::vector<std::int64_t>& cells) {
  // The loop takes references, so the addresses are those of the stored items and not of copies.
  // items must stay alive and unchanged until the link has finished with the cells.
  for (const WriteItem& it : items.items) {
    kinds.push_back(it.is_text ? 1 : 0);
    cells.push_back(it.is_text ? reinterpret_cast<std::int64_t>(it.text.c_str())
                               : reinterpret_cast<std::int64_t>(&it.number));
  }
}

// The spreadsheet targets: a write list goes to the workbook's ranges (the
// entry's texts from word 5: the workbook, for target 4 a text not used,
// then the ranges), an object list through the range export.
std::int32_t spreadsheet_write_list(std::int32_t* ws, TVKTYPE& env, const OutputEntry& e, const WriteItems& items) {
  std::int32_t at = 5;
  const std::string workbook = e.text(at);
  // The text is read only to move at past it, so that the ranges start at the right word.
  if (e.word(1) == OUTPUT_WORKBOOK) e.text(at);
  const std::vector<std::string> ranges = e.text_list(at);
  std::vector<std::int32_t> kinds;
  std::vector<std::int64_t> cells;
  item_cells(items, kinds, cells);
  return run_spreadsheet_write_list(ws, env, workbook, ranges, kinds, cells, items.per_row);
}

std::int32_t spreadsheet_objects(std::int32_t* ws, TVKTYPE& env, const OutputEntry& e, const std::vector<std::string>&,
                                 const std::vector<std::int32_t>&) {
  // The export reads the entry's words itself, so the names and kinds that object_list resolved
  // are not needed here.
  return run_spreadsheet_objects(ws, env, e.words.data(), static_cast<std::int32_t>(e.words.size()));
}

// The database target: a write list goes to the table's columns (the
// entry's texts from word 5: the data source, the table, then as many
// column names as word 2 says), an object list through the table export.
std::int32_t database_write_list(std::int32_t* ws, TVKTYPE& env, const OutputEntry& e, const WriteItems& items) {
  std::int32_t at = 5;
  const std::string source = e.text(at);
  const std::string table = e.text(at);
  std::vector<std::string> columns;
  // The number of columns is known from word 2, so no empty text has to end them, unlike the
  // ranges of a spreadsheet.
  for (std::int32_t k = 0; k < e.word(2); ++k) columns.push_back(e.text(at));
  std::vector<std::int32_t> kinds;
  std::vector<std::int64_t> cells;
  item_cells(items, kinds, cells);
  return run_database_write_list(ws, env, source, table, columns, kinds, cells);
}

std::int32_t database_objects(std::int32_t* ws, TVKTYPE& env, const OutputEntry& e, const std::vector<std::string>&,
                              const std::vector<std::int32_t>&) {
  return run_database_objects(ws, env, e.words.data(), static_cast<std::int32_t>(e.words.size()));
}

}  // namespace

OutputTargetHandlers& output_target_handlers() {
  // The table is returned by reference, so a handler can be replaced, which is why Driver tests
  // for null before a call. The initialisers are positional and must keep the order of the fields.
  static OutputTargetHandlers table{spreadsheet_write_list, spreadsheet_objects, database_write_list, database_objects};
  return table;
}

void RUN_OUTPUT_OPS(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  if (ws == nullptr) ws = workspace(env);
  OutputOps& ops = env.data.output;
  const std::int32_t count = ops.ends.count;
  // Remembers the newest open file before the run, so that finish closes the files opened since
  // and leaves earlier ones alone.
  const std::int32_t mark = env.files.most_recent;
  env.data.output_ops_running = 1;
  // Has to run on each way out: an empty list, normal or failed completion, and an exception.
  // Otherwise the progress box, the files and the running flag would outlive the run.
  auto finish = [&] {
    host().PXBREMV();
    CLOSE_FILES_TO(env, mark);
    env.data.output_ops_running = 0;
  };
  if (count <= 0) {
    finish();
    return;
  }
  Driver d{ws, env, {}};
  try {
    host().PXBREMV();
    // 30 is the length of the text and has to change with it.
    host().PXBPOST(&env, &count, " Running output operations ...", 30);
    if (icell(env, prm::TERSEO) == 0) PRINT_BLANK_LINES(env, env.io.output_unit, 1);
    for (std::int32_t k = 1; k <= count; ++k) {
      host().PXBUPDT(&k);
      // Fetched again for each entry, as the one before may have moved the blocks.
      const std::int32_t* ends = block_words(ws, env, ops.ends.id);
      // ends holds the last word of each entry: with 12 and 20, entry 1 is words 1 to 12 and entry
      // 2 is words 13 to 20.
      const std::int32_t from = k == 1 ? 1 : ends[k - 2] + 1, to = ends[k - 1];
      // A copy of the entry: evaluating it may move the blocks.
      const std::vector<std::int32_t> words(d.list() + (from - 1), d.list() + to);
      const OutputEntry e{k, words};
      if (e.word(1) == OUTPUT_NONE) continue;
      Failure f;
      // Running out of memory inside an entry becomes an ordinary failure with a message. Any
      // other exception goes on to the outer handler, which cleans up and throws it again.
      try {
        f = d.run_entry(e);
      } catch (const std::bad_alloc&) {
        f = fail(ws, env, Msg::GeneratorOutOfMemory, OUTPUT_NO_CODE);
      }
      // The first failure sets the status and leaves the loop, so later entries are not run;
      // output already written by earlier ones stays.
      if (f.fails()) {
        status = f.code;
        ERRMSH(ws, env, Msg::OutputOperationsIncomplete);
        break;
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace tv
