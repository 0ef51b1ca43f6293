// Data and INIT sections: values, set members, '?' values, data sources on
// the right of '=', and the output statements that append output operations.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "compiler/actions.h"
#include "compiler/compile.h"
#include "compiler/compile_codes.h"
#include "compiler/model_objects.h"
#include "database/db_args.h"
#include "database/db_input.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/number_parse.h"
#include "kernel/random.h"
#include "kernel/text_format.h"
#include "kernel/upward_services.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_lookup.h"
#include "model/name_table.h"
#include "model/outline.h"
#include "model/qmark.h"
#include "model/set_hash.h"
#include "model/set_ranges.h"
#include "model/value_storage.h"
#include "spreadsheet/sheet_args.h"
#include "spreadsheet/sheet_input.h"

namespace tv::cmp {
namespace {

// One tag for each value read. The tag list, the value list and the name list grow and shrink
// together, so position i means the same value in all three.
enum ValueKind : std::int8_t { VALUE_NUMBER = 0, VALUE_QUESTION = 1, VALUE_NAME = 2 };
// The first word of each entry in the output list. It tells which texts follow the object words,
// as put_target_texts writes them.
enum OutputTarget : std::int32_t {
  TARGET_TEXT = 1,
  TARGET_SPREADSHEET = 2,
  TARGET_DATABASE = 3,
  TARGET_WORKBOOK = 4,
  TARGET_POINTER = 5,
};
// Written as the third word of an entry. In an ordinary entry that word is the first object's
// number, which output_end has checked is not negative, so a negative word here marks a different
// layout.
enum OutputForm : std::int32_t { FORM_WRITE_LIST = -2, FORM_TABLE = -3 };
// Item kinds past the numeric ones. Kinds 0 to 11 are a base of 0 for a scalar, 4 for an attribute
// or 8 for a row, plus a modifier of 0 to 3, so these two cannot collide with them.
constexpr std::int32_t ITEM_SET = 12, ITEM_TEXT = 13;
// Values of the data_section cell, where 0 means that no such section is open. COMPILER skips its
// test for functions refused in the model section while the cell is nonzero.
constexpr std::int32_t DATA = 1, INIT = 2;

CompileCells& cells(Call& c) { return c.env.compiler.cells; }

// Opens a section only from plain model text: inside a calculation, a sets section or an open
// expression it is a syntax error. One call compiles just the header, and the statements that
// follow come in calls of their own.
void data_section(Call& c) {
  if (c.calc_mode != 0 || cells(c).sets_section != 0 || !c.stack.empty()) fail(Msg::SyntaxError);
  // With the blank forms of the keyword a name and a colon must still follow. They are read here
  // directly, because the token that led to this action did not include the colon.
  if (c.token == tok::DATA_BLANK || c.token == tok::INIT_BLANK) {
    Symbol s;
    if (!read_token(c, tok::NAME, s) || !read_token(c, tok::COLON, s)) fail(Msg::SyntaxError);
  }
  cells(c).data_section = c.token == tok::INIT_COLON || c.token == tok::INIT_BLANK ? INIT : DATA;
  if (cells(c).data_section == INIT) c.outline(browser_kind::INIT, 1, "INIT:");
  else c.outline(browser_kind::DATA, 1, "DATA:");
  c.end_call = true;
}

void end_data(Call& c) {
  if (cells(c).data_section == 0) fail(Msg::SyntaxError);
  cells(c).data_section = 0;
  cells(c).browser.section_kind = 0;
  c.end_call = true;
}

// Takes one name on the left of '=' and adds it to the target list in the order written. That
// order later decides which value of a row goes to which target.
void target(Call& c) {
  const std::string_view name = c.name();
  NameRef r = LOOKUP_NAME(c.ws, c.env, name);
  switch (r.kind) {
    case NK_UNKNOWN: {
      // A name not seen before becomes a new scalar at once, so it has an index before any value
      // is read. A failure while entering it goes out with the status that enter_scalar gave.
      std::int32_t status = 0;
      r = {NK_SCALAR, enter_scalar(c.ws, c.env, name, status)};
      if (status != 0) fail_with(status);
      break;
    }
    case NK_SCALAR:
    case NK_ATTRIBUTE: break;
    case NK_SET:
      // Sets take members in a data section only, at most one set per statement, and only while
      // they have none. All three rules are tested before any value is read.
      if (cells(c).data_section == INIT) fail(Msg::SetInInitSection);
      for (const Call::Target& t : c.targets)
        if (t.kind == NK_SET) fail(Msg::OneSetPerDataStatement);
      if (member_count(c.ws, c.env, r.index) > 0) fail(Msg::SetRedefined);
      break;
    case NK_INDEX: internal_stop("INDEX NAME IN ASSIGNMENT STATEMENT");
    case NK_ROW: fail(Msg::RowNameMisused);
    default: fail(Msg::SubmodelNameMisused);
  }
  c.targets.push_back({r.kind, r.index});
}

// The values each target takes from a row of values: a set the names of one
// member (as many as its dimension), any other target one value.
std::int32_t target_width(const Call& c, const Call::Target& t) {
  // A set of dimension 2 takes two names per member. The lower limit of 1 covers a set whose
  // dimension is given as 0 and keeps row_width positive as soon as there is one target.
  return t.kind == NK_SET ? std::max(SET_DIMENSION(c.ws, c.env, t.index), 1) : 1;
}

// Sum of the widths of all targets. It is 0 when there are no targets, so callers that divide by
// it must make sure that the list is not empty.
std::int32_t row_width(const Call& c) {
  std::int32_t w = 0;
  for (const Call::Target& t : c.targets) w += target_width(c, t);
  return w;
}

// The target that the value at position i of the statement belongs to:
// values come in rows, one member of each target in turn.
std::size_t target_of_value(const Call& c, std::size_t i) {
  // The remainder is the position within a row, and the loop takes off whole targets until it
  // falls inside one. With a set of dimension 2 and an attribute the row width is 3: value 5 gives
  // p = 2, the set takes 2 off, and p = 0 lands on target 1, the attribute.
  std::int32_t p = static_cast<std::int32_t>(i % static_cast<std::size_t>(row_width(c)));
  std::size_t k = 0;
  while (p >= target_width(c, c.targets[k])) p -= target_width(c, c.targets[k++]);
  return k;
}

// The target that the next value belongs to.
const Call::Target& next_target(const Call& c) { return c.targets[target_of_value(c, c.value_kind.size())]; }

// Adds to all three lists so that they stay the same length. The sign goes back to plus
// afterwards, otherwise a minus would carry over to the next number.
void number_value(Call& c) {
  c.values.push_back(c.value_sign * c.sym.value);
  c.value_kind.push_back(VALUE_NUMBER);
  c.value_names.emplace_back();
  c.value_sign = 1.0;
}

// The infinity only holds the place of the value. The tag is what store_numbers looks at later to
// find the positions that are to be asked for.
void question_value(Call& c) {
  if (next_target(c).kind == NK_SET) fail(Msg::RuntimeMembersRefused);
  c.values.push_back(c.env.constants.infinity);
  c.value_kind.push_back(VALUE_QUESTION);
  c.value_names.emplace_back();
}

// The same token is a member name or a number, depending on whose turn it is in the row. For a set
// the text itself is kept, with 0.0 as a filler in the value list.
void name_value(Call& c) {
  const std::string_view name = c.name();
  if (next_target(c).kind == NK_SET) {
    c.values.push_back(0.0);
    c.value_kind.push_back(VALUE_NAME);
    c.value_names.emplace_back(name);
    return;
  }
  // A number given by a scalar whose value is known.
  const NameRef r = LOOKUP_NAME(c.ws, c.env, name);
  if (r.kind == NK_INDEX) internal_stop("INDEX VAR IN DATA SECTION");
  double v = 0.0;
  // Anything but a scalar whose value is already known is refused, since the value is needed now
  // and not when the model runs.
  if (r.kind != NK_SCALAR || !scalar_value(c.ws, c.env, r.index, v)) fail(Msg::MemberNameExpected);
  c.values.push_back(c.value_sign * v);
  c.value_kind.push_back(VALUE_NUMBER);
  c.value_names.emplace_back();
  c.value_sign = 1.0;
}

// first .. last of set members in a data statement.
void data_range_end(Call& c) {
  // The first name was already stored by name_value, so the test looks at the position after it.
  // With a set of dimension 1 and an attribute as targets, that position belongs to the attribute
  // and the range is refused.
  if (c.value_names.empty() || next_target(c).kind != NK_SET) fail(Msg::MemberNameExpected);
  std::string first = c.value_names.back();
  std::string last(c.name());
  // A negative result means that the two names do not form a range. Otherwise it is the room for
  // the whole list of names, and one more byte is added to the buffer.
  const std::int32_t bytes = RANGE_COUNT(first.data(), last.data());
  if (bytes < 0) fail(Msg::ImplicitSetInvalid);
  std::vector<char> list(static_cast<std::size_t>(bytes) + 1, '\0');
  const std::int32_t n = RANGE_LIST(first.data(), last.data(), list.data());
  // The first name is taken off before the names of the list are added, so that it does not appear
  // twice. Its text was copied into a local string above, so it outlives the removal.
  c.values.pop_back();
  c.value_kind.pop_back();
  c.value_names.pop_back();
  const char* p = list.data();
  for (std::int32_t k = 0; k < n; ++k) {
    c.values.push_back(0.0);
    c.value_kind.push_back(VALUE_NAME);
    c.value_names.emplace_back(p);
    // The names lie one after another, each ended by a NUL, so the step to the next one is its
    // length plus 1.
    p += std::strlen(p) + 1;
  }
}

// A '?' value: listed to be asked for when the model runs; a data value is
// asked at once when commands come from the terminal. false: the user
// cancelled, the statement's other values are not read.
bool mark_question(Call& c, std::int32_t v) {
  // Data and INIT questions go to separate lists, and v is the variable to be asked for. INIT
  // values are only listed, never asked for here.
  const bool data = cells(c).data_section != INIT;
  IntList& list = data ? c.env.compiler.tables.qmark_data : c.env.compiler.tables.qmark_start;
  if (!list_append(c.ws, c.env, list, v)) fail(Msg::CompilerOutOfMemory);
  // A take depth above 0 also means no prompt: the variable stays in the list and the statement
  // goes on as if it had been answered.
  if (!data || c.env.io.take_depth > 0) return true;
  const std::int64_t unit = c.env.io.screen_unit;
  PRINT_BLANK_LINES(c.env, unit, 1);
  PRINT_LINE(c.env, unit, "Please input a value for the following set dimension:");
  PRINT_BLANK_LINES(c.env, unit, 1);
  return ASK_QMARK_VALUE(c.ws, c.env, v, QMARK_DATA_VALUE) <= 0;
}

// Stores the values of a numeric target (a scalar or an attribute).
void store_numbers(Call& c, const Call::Target& t, const std::vector<double>& values,
                   const std::vector<std::int8_t>& kinds) {
  // Everything that decides how many values are needed comes first, then the count is compared,
  // then the values are stored, and last the '?' positions are handled.
  const std::int32_t kind = t.kind == NK_ATTRIBUTE ? STORE_ATTRIBUTE : STORE_SCALAR;
  if (t.kind == NK_ATTRIBUTE) {
    std::int32_t status = 0;
    // The set must be generated before the variables are counted, because the count of an
    // attribute depends on the members of its set.
    upward().generate_set(c.ws, c.env, attribute_set(c, t.index), status);
    if (status != 0) fail_reported();  // the set generation has reported it
  }
  const std::int32_t n = object_variable_count(c.ws, c.env, t.index, kind);
  if (n == 0 && t.kind == NK_ATTRIBUTE) fail(Msg::NullSetAttributeInitialized);
  if (static_cast<std::int32_t>(values.size()) != n) {
    // The expected count is put where the message can print it. This must come before fail, which
    // leaves the function at once.
    c.env.run_error.msg_int[2] = n;
    fail(Msg::DataValueCountWrong);
  }
  std::int32_t status = 0;
  // An INIT section gives starting values, a data section fixes the variables. Only this mode
  // differs between the two; the checks are the same.
  const std::int32_t mode = cells(c).data_section == INIT ? STORE_INITIAL : STORE_FIXED;
  STORE_VAR_VALUES(c.ws, c.env, values.data(), &t.index, &kind, 1, mode, status);
  if (status == 1) fail(Msg::DuplicateInitialization);
  if (status == 2) fail(Msg::NullSetAttributeInitialized);
  // Runs after the store, so the placeholder of a '?' is already in place when its variable is
  // listed or asked for. Position m counts from 1 for attribute_variable but from 0 in the vector.
  // A cancelled prompt ends the loop, and the later '?' values of this target are not listed.
  for (std::int32_t m = 1; m <= n; ++m)
    if (kinds[static_cast<std::size_t>(m - 1)] == VALUE_QUESTION &&
        !mark_question(c, t.kind == NK_ATTRIBUTE ? attribute_variable(c.ws, c.env, t.index, m) : t.index))
      return;
}

void store_set(Call& c, const Call::Target& t, const std::vector<std::string>& names) {
  std::int32_t status = 0;
  assign_set_members(c.ws, c.env, t.index, names, status);
  // The messages of its statuses 1..6.
  static constexpr Msg MESSAGES[] = {Msg::CompilerOutOfMemory, Msg::SetRedefined,   Msg::DerivedIndexCountWrong,
                                     Msg::MemberNotInParent,   Msg::SetOutOfMemory, Msg::MemberRepeated};
  // Status 5 is picked out first because its message has already been given. The table below keeps
  // an entry for it so that status 6 still finds its own text at index 5.
  if (status == 5) fail_reported();  // its parents could not be generated: reported
  if (status != 0) fail(MESSAGES[std::min(status, 6) - 1]);
  // A set generated while it had no members is generated again with them.
  if (set_entry(c.ws, c.env, ST_INANTR, t.index) <= 0) set_entry(c.ws, c.env, ST_GENERATED, t.index) = 0;
  upward().generate_set(c.ws, c.env, t.index, status);
  if (status != 0) fail_reported();  // the set generation has reported it
}

void quasi_random(Call& c);

// The attribute's set is generated so that its variables exist.
void prepare_target(Call& c, const Call::Target& g) {
  // A scalar has no set, so there is nothing to generate for it.
  if (g.kind != NK_ATTRIBUTE) return;
  std::int32_t status = 0;
  upward().generate_set(c.ws, c.env, attribute_set(c, g.index), status);
  if (status != 0) fail_reported();  // the set generation has reported it
}

// Numbers of scalars and attributes from @TEXT or @POINTER: read by the
// data interfaces (the same reading, checks and messages as in calculation
// sections), stored here as the statement's values.
void read_through_data_interface(Call& c, DataIoFunction function) {
  // Builds one request for all targets and has the values returned in a vector instead of stored.
  // They then replace the statement's value list, and store_statement shares them out as if they
  // had been typed in the model text.
  DataIoRequest r;
  r.function = function;
  r.section = DataIoSection::Data;
  for (const Call::Target& g : c.targets) {
    prepare_target(c, g);
    r.targets.push_back({static_cast<NameKind>(g.kind), g.index});
  }
  for (const std::string& a : c.source_args) {
    DataIoArgument arg;
    if (function == DataIoFunction::Pointer) {
      double number = 0.0;
      int pos = 0;
      std::int32_t pointer = 0;
      // Arguments arrive as text and must give a whole number that fits 32 bits: "3" passes, "3.5"
      // is refused.
      if (PARSE_DOUBLE(c.env, a, pos, number) != NUM_OK || !DOUBLE_TO_INT_EXACT(number, pointer))
        fail(Msg::PointerArgumentsInvalid);
      arg.number = pointer;
    } else {
      arg.is_text = true;
      arg.text = a;
    }
    r.arguments.push_back(std::move(arg));
  }
  if (r.arguments.empty())
    fail(function == DataIoFunction::Pointer ? Msg::PointerArgumentsInvalid : Msg::TextArgumentsInvalid);
  std::vector<double> values;
  // The request keeps a pointer to this local vector, so the vector must live until data_io has
  // returned.
  r.read_values = &values;
  std::int32_t code = 0;
  upward().data_io(c.ws, c.env, r, code);
  if (code != 0) {
    const Msg m = run_status_message(code);
    // Only messages numbered from COMPILE_MESSAGE_OFFSET up can be given by the compiler. A status
    // that maps below it is reported as lack of memory.
    fail(message_number(m) < COMPILE_MESSAGE_OFFSET ? Msg::CompilerOutOfMemory : m);
  }
  c.values = values;
  // Tags and empty names are made to match the new number of values, because store_statement
  // indexes all three lists with the same position.
  c.value_kind.assign(c.values.size(), VALUE_NUMBER);
  c.value_names.assign(c.values.size(), std::string());
}

// targets = @ODBC( 'source', 'table', 'column' ..): the set target's members
// and the other targets' values from the table's rows, stored at once.
void database_source(Call& c) {
  std::vector<InTarget> targets;
  for (const Call::Target& g : c.targets) targets.push_back({static_cast<NameKind>(g.kind), g.index});
  const InputStore store = cells(c).data_section == INIT ? InputStore::Init : InputStore::Data;
  const std::int32_t st = db::ODBC_IN(c.ws, c.env, targets, c.source_args, store);
  if (st != db::IN_OK) fail(st == db::IN_MEMORY ? Msg::CompilerOutOfMemory : db::odbc_in_message(st));
  // The rows have gone to their targets already, so no target may stay behind for the ordinary
  // storing of values.
  c.targets.clear();
}

// The values read from a data source on the right of '='.
void read_source(Call& c) {
  if (c.data_source == tok::QRAND) {
    quasi_random(c);
    return;
  }
  const std::int32_t t = c.data_source;
  if (t == tok::WKX) fail(Msg::WkxRetired);
  if (t == tok::TEXT) {
    if (c.source_args.empty()) fail(Msg::TextArgumentsInvalid);
    // With numbers alone the common data interface reads the file. One set among the targets is
    // enough to take the other way, which can read names and numbers mixed in a row.
    bool sets = false;
    for (const Call::Target& g : c.targets) sets = sets || g.kind == NK_SET;
    if (!sets) {
      read_through_data_interface(c, DataIoFunction::Text);
      return;
    }
    // Set targets read member names, the others numbers; with a set among
    // the targets any number of whole lines of values will do.
    std::vector<std::int32_t> kinds;
    for (const Call::Target& g : c.targets)
      kinds.insert(kinds.end(), static_cast<std::size_t>(target_width(c, g)), g.kind == NK_SET ? 4 : 0);
    // The limit stands in for an exact count, since the number of members is not known before the
    // file has been read.
    const std::int32_t expected = PARSE_INT_LIMIT;
    std::int32_t numbers = 0, texts = 0, total = 0, status = 0;
    const auto fields = static_cast<std::int32_t>(kinds.size());
    READ_TEXT_VALUES(c.ws, c.env, c.source_args[0], fields, expected, kinds.data(), numbers, texts, total, status);
    // Set before the status is tested, so that a message about the file can name it.
    c.env.text.msg_text1.set(c.source_args[0]);
    c.values.clear();
    c.value_kind.clear();
    c.value_names.clear();
    // Numbers and names come back in separate blocks, so each has its own counter. With fields of
    // one name and one number, k = 0, 1, 2, 3 takes name 1, number 0, name 2, number 1. Names
    // count from 1, numbers from 0.
    std::int32_t next_number = 0, next_name = 0;
    for (std::int32_t k = 0; status == 0 && k < total; ++k) {
      if (kinds[static_cast<std::size_t>(k % fields)] == 4) {
        c.values.push_back(0.0);
        c.value_kind.push_back(VALUE_NAME);
        c.value_names.emplace_back(name_cell(c.ws, c.env, texts, ++next_name));
      } else {
        c.values.push_back(reinterpret_cast<const double*>(block_words(c.ws, c.env, numbers))[next_number++]);
        c.value_kind.push_back(VALUE_NUMBER);
        c.value_names.emplace_back();
      }
    }
    // Both blocks are released before the status is tested, because fail leaves the function and
    // would keep them allocated.
    RLSBLK(c.env, numbers);
    RLSBLK(c.env, texts);
    // The messages of its statuses 1..6.
    static constexpr Msg MESSAGES[] = {Msg::TextFileCannotOpen,   Msg::TextFileReadError,     Msg::TextFileInvalidInput,
                                       Msg::TextFileTooFewValues, Msg::TextFileTooManyValues, Msg::CompilerOutOfMemory};
    if (status != 0) fail(MESSAGES[std::min(status, 6) - 1]);
    return;
  }
  // @POINTER( n): the values from the calling program's memory.
  for (const Call::Target& g : c.targets)
    if (g.kind == NK_SET) fail(Msg::PointerSetOperationInvalid);
  read_through_data_interface(c, DataIoFunction::Pointer);
}

// @QRAND( seed): stratified values over the attribute's dense set, one row of
// the unit cube per member of its first parent.
void quasi_random(Call& c) {
  // Exactly one target is allowed, and it must be an attribute. The first target only decides
  // which of the two messages a wrong list gets.
  if (c.targets.size() != 1)
    fail(c.targets.empty() || c.targets[0].kind != NK_SET ? Msg::QrandOneAttribute : Msg::QrandOnSet);
  const Call::Target& g = c.targets[0];
  if (g.kind == NK_SET) fail(Msg::QrandOnSet);
  if (g.kind != NK_ATTRIBUTE) fail(Msg::QrandOneAttribute);
  prepare_target(c, g);
  const std::int32_t set = attribute_set(c, g.index);
  // A derived set passes only when its ST_ITSDNS entry is negative; a primitive set always passes.
  // The sample fills every combination of the parents, so each combination must have a variable.
  if (set_entry(c.ws, c.env, ST_ITSDNS, set) >= 0 && !SET_IS_PRIMITIVE(c.ws, c.env, set)) fail(Msg::QrandNeedsDenseSet);
  std::int32_t prim[PARENT_LIMIT + 1] = {};
  const std::int32_t dims = primitive_sets(c, set, prim);
  // The first parent gives the number of points, and the product of the others gives the dimension
  // of the cube. Parents of 4, 3 and 2 members give n = 4, d = 6 and 24 values. A primitive set
  // has one parent, so d stays 1.
  const std::int32_t n = member_count(c.ws, c.env, prim[0]);
  std::int32_t d = 1;
  for (std::int32_t k = 1; k < dims; ++k) d *= member_count(c.ws, c.env, prim[k]);
  std::vector<double> points(static_cast<std::size_t>(n) * static_cast<std::size_t>(d));
  std::vector<std::int32_t> counts(static_cast<std::size_t>(d) + 1);
  std::vector<double> work(static_cast<std::size_t>(n) + 1);
  std::int32_t state = c.qrand_seed;
  // An empty parent leaves nothing to sample. The value list is then empty, and store_numbers
  // decides what to report.
  if (n > 0 && d > 0) STRATIFIED_SAMPLE(n, d, points.data(), state, counts.data(), work.data());
  c.values = points;
  c.value_kind.assign(c.values.size(), VALUE_NUMBER);
  c.value_names.assign(c.values.size(), std::string());
}

// Takes the seed from a number or from a scalar with a known value, and accepts whole numbers from
// 1 up. Without a seed the 1 set by data_action at the start of @QRAND stays in force.
void qrand_seed(Call& c, State state) {
  double v = c.sym.int_value;
  if (state == S::QrandSeedName) {
    const NameRef r = LOOKUP_NAME(c.ws, c.env, c.name());
    if (r.kind != NK_SCALAR || !scalar_value(c.ws, c.env, r.index, v)) fail(Msg::SeedInvalid);
  }
  std::int32_t seed = 0;
  if (!DOUBLE_TO_INT_EXACT(v, seed) || seed < 1) fail(Msg::SeedInvalid);
  c.qrand_seed = seed;
}

// The ';' that ends a data statement: the values go to their targets.
void store_statement(Call& c) {
  if (c.data_source == tok::OLE) {
    // The ranges go straight into the targets.
    std::vector<InTarget> targets;
    for (const Call::Target& g : c.targets) targets.push_back({static_cast<NameKind>(g.kind), g.index});
    const InputStore store = cells(c).data_section == INIT ? InputStore::Init : InputStore::Data;
    const std::int32_t status = sheet::OLE_IN(c.ws, c.env, targets, c.source_args, store);
    if (status != 0) fail(sheet::ole_in_message(status));
    c.targets.clear();
    c.end_call = true;
    return;
  }
  if (c.data_source == tok::ODBC) {
    database_source(c);
    c.end_call = true;
    return;
  }
  // All other sources put their values into the statement's lists, so from here on they are
  // treated like values written in the text.
  if (c.data_source != 0) read_source(c);
  const std::size_t n = c.targets.size();
  // Leaves before the row width is used as a divisor, which would be 0 without targets.
  if (n == 0) {
    c.end_call = true;
    return;
  }
  const auto width = static_cast<std::size_t>(row_width(c));
  // Only whole rows are accepted: with a width of 3, six values pass and seven do not. No values
  // at all also pass here, and the count is then checked per target.
  if (c.value_kind.size() % width != 0) {
    // The values must come in whole rows, one member of each target; the
    // message names the set the targets belong to.
    c.env.run_error.msg_int[2] = static_cast<std::int32_t>(width);
    c.env.run_error.msg_int[3] = static_cast<std::int32_t>(c.value_kind.size());
    c.env.run_error.msg_int[4] = 0;
    for (const Call::Target& g : c.targets) {
      if (g.kind == NK_SET) c.env.run_error.msg_int[4] = g.index;
      if (g.kind == NK_ATTRIBUTE) c.env.run_error.msg_int[4] = attribute_set(c, g.index);
      if (c.env.run_error.msg_int[4] > 0) break;
    }
    fail(Msg::DataArgumentCountWrong);
  }
  // Cuts each target's column out of the rows. For a set of dimension 2 and an attribute, the
  // values a b 1 c d 2 give the set a b c d (offset 0, width 2) and the attribute 1 2 (offset 2,
  // width 1).
  std::size_t offset = 0;
  for (std::size_t k = 0; k < n; ++k) {
    std::vector<double> values;
    std::vector<std::int8_t> kinds;
    std::vector<std::string> names;
    const auto w = static_cast<std::size_t>(target_width(c, c.targets[k]));
    for (std::size_t row = 0; row < c.value_kind.size(); row += width)
      for (std::size_t i = row + offset; i < row + offset + w; ++i) {
        values.push_back(c.values[i]);
        kinds.push_back(c.value_kind[i]);
        names.push_back(c.value_names[i]);
      }
    offset += w;
    const Call::Target& t = c.targets[k];
    // Targets are stored from left to right, so a set written before its attribute has its members
    // by the time the attribute's variables are counted.
    if (t.kind == NK_SET) store_set(c, t, names);
    else store_numbers(c, t, values, kinds);
  }
  c.targets.clear();
  c.values.clear();
  c.value_kind.clear();
  c.value_names.clear();
  c.end_call = true;
}

// --- output statements ---------------------------------------------------

OutputWords& output(Call& c, int which) {
  // List 0 holds the words of the entries, 1 the position of each entry's last word, 2 the code of
  // write lists, and 3 where each piece of that code begins.
  OutputOps& o = c.env.data.output;
  return which == 0 ? o.list : which == 1 ? o.ends : which == 2 ? o.code : o.expr_starts;
}

void put_word(Call& c, int which, std::int32_t w) {
  OutputWords& l = output(c, which);
  // Grows the block before the word is counted, so the count is unchanged when memory runs out.
  // The capacity doubles, from at least 64 words. The block's address is looked up again after
  // that, since growing may move it.
  if (l.count >= l.capacity || l.id <= 0) {
    std::int64_t size = std::max<std::int64_t>(64, 2 * static_cast<std::int64_t>(l.capacity));
    std::int32_t err = 0;
    SETBLK(BT_INT, size, c.ws, c.env, l.id, err);
    if (err != 0) fail(Msg::CompilerOutOfMemory);
    l.capacity = static_cast<std::int32_t>(size);
  }
  l.count += 1;
  block_words(c.ws, c.env, l.id)[l.count - 1] = w;
}

// One character per word, ended by 0, so "AB" becomes 65 66 0 and an empty text is a single 0. The
// unsigned cast keeps characters above 127 from turning negative.
void put_text_field(Call& c, std::string_view text) {
  for (char ch : text) put_word(c, 0, static_cast<unsigned char>(ch));
  put_word(c, 0, 0);
}

// The workbook and spreadsheet forms differ only in the number of arguments, so this must be
// called after the whole argument list has been read.
std::int32_t output_target(std::int32_t token, std::size_t args) {
  switch (token) {
    case tok::TEXT: return TARGET_TEXT;
    case tok::ODBC: return TARGET_DATABASE;
    case tok::POINTER: return TARGET_POINTER;
    default: return args > 1 ? TARGET_WORKBOOK : TARGET_SPREADSHEET;
  }
}

// The workbook and one range per object (or per column) of a spreadsheet
// output, in their normal form: the active workbook when none is named, an
// object's own name where no range is, one range cut into one per object.
void spreadsheet_texts(Call& c, std::int32_t target) {
  std::vector<sheet::IoItem> items;
  for (const Call::OutputItem& i : c.output_items) {
    if (i.kind == ITEM_SET)
      items.push_back({i.object, sheet::CLASS_SET, i.object,
                       OBJ_NDIM(c.ws, c.env, i.object) > 0 ? sheet::FORM_DERIVED : sheet::FORM_PRIMITIVE});
    else items.push_back({i.object, i.kind, 0, 0});
  }
  // SSARGS works on a copy and completes it. The statement's own arguments stay as they were
  // written.
  std::vector<std::string> literals = c.output_args;
  std::int32_t objects = 0;
  const std::int32_t status = sheet::SSARGS(c.ws, c.env, false, sheet::EXPAND_SET_ARGS(c.ws, c.env, items), literals,
                                            objects);
  // SSARGS' statuses 1..9.
  static constexpr Msg MESSAGES[] = {
      Msg::CompilerOutOfMemory,   Msg::OleArgumentsInvalid,   Msg::OleArgumentsInvalid,
      Msg::DefaultWorkbookClosed, Msg::OutputNamesNeedValues, Msg::ExcelLinkFailed,
      Msg::FileOpenFailed,        Msg::RangeNameNotFound,     Msg::RangeColumnCountWrong};
  if (status != 0) fail(MESSAGES[std::min(status, 9) - 1]);
  // The first text is the workbook, the rest are ranges. The workbook form has an extra empty text
  // between them, and a lone 0 after the last range ends the list.
  put_text_field(c, literals[0]);
  if (target == TARGET_WORKBOOK) put_text_field(c, std::string_view());
  for (std::size_t k = 1; k < literals.size(); ++k) put_text_field(c, literals[k]);
  put_word(c, 0, 0);
}

// The texts after the entry's object words, by target.
void put_target_texts(Call& c, std::int32_t target) {
  const std::vector<std::string>& a = c.output_args;
  // An argument that was not given reads as an empty text, so every layout keeps its fixed number
  // of leading fields.
  auto arg = [&](std::size_t k) { return k < a.size() ? std::string_view(a[k]) : std::string_view(); };
  switch (target) {
    case TARGET_TEXT:
      put_text_field(c, arg(0));
      // The mode is one word: the first character of the second argument exactly as written, or
      // 'W' when there is none.
      put_word(c, 0, a.size() > 1 && !a[1].empty() ? static_cast<unsigned char>(a[1][0]) : 'W');
      break;
    case TARGET_SPREADSHEET:
    case TARGET_WORKBOOK:
      // A write list has no objects to take range names from, so its arguments go out as they were
      // given.
      if (!c.output_items.empty()) {
        spreadsheet_texts(c, target);
        break;
      }
      put_text_field(c, arg(0));
      if (target == TARGET_WORKBOOK) put_text_field(c, std::string_view());
      for (std::size_t k = 1; k < a.size(); ++k) put_text_field(c, a[k]);
      put_word(c, 0, 0);
      break;
    case TARGET_DATABASE:
      put_text_field(c, arg(0));
      put_text_field(c, arg(1));
      for (std::size_t k = 2; k < a.size(); ++k) put_text_field(c, a[k]);
      put_word(c, 0, 0);
      break;
    case TARGET_POINTER: put_text_field(c, arg(0)); break;
  }
}

void output_start(Call& c) {
  if (c.token == tok::WKX) fail(Msg::WkxRetired);
  c.output_token = c.token;
  c.output_args.clear();
  c.output_items.clear();
  c.output_modifier = 0;
  // While this is set, COMPILER does not refuse functions that are barred from the model section.
  // output_end and output_write_list_end clear it again.
  c.data_context = true;
}

void output_object(Call& c) {
  const NameRef r = LOOKUP_NAME(c.ws, c.env, c.name());
  std::int32_t kind = 0;
  switch (r.kind) {
    case NK_SCALAR: kind = 0; break;
    case NK_ATTRIBUTE: kind = 4; break;
    case NK_ROW: kind = 8; break;
    case NK_SET: kind = ITEM_SET; break;
    case NK_INDEX: internal_stop("Index name in data section output function.");
    default: fail(Msg::OutputNameUnknown);
  }
  if (kind == ITEM_SET && c.output_modifier != 0) fail(Msg::ModifierRefused);
  // The kind is the base plus the modifier: @DUAL on an attribute gives 4 + 1 = 5, @RANGEU on a
  // row 8 + 2 = 10. A set takes no modifier, and the modifier is cleared after one object.
  c.output_items.push_back({r.index, kind + (kind < ITEM_SET ? c.output_modifier : 0)});
  c.output_modifier = 0;
}

// Texts are kept end to end in one block, and the item holds the position of its first character,
// counted from 1. With 10 bytes in use, "abc" gets position 11, fills bytes 10 to 12, its NUL is
// at 13, and the count becomes 14.
void output_literal(Call& c) {
  WordList& lit = cells(c).text_literals;
  const std::int32_t position = lit.count + 1;
  std::int64_t size = lit.count + static_cast<std::int64_t>(c.sym.text.size()) + 1;
  if (size > lit.capacity) {
    std::int64_t grown = std::max<std::int64_t>(2 * size, 256);
    std::int32_t err = 0;
    SETBLK(BT_CHAR, grown, c.ws, c.env, lit.id, err);
    if (err != 0) fail(Msg::CompilerOutOfMemory);
    lit.capacity = static_cast<std::int32_t>(grown);
  }
  char* bytes = reinterpret_cast<char*>(block_words(c.ws, c.env, lit.id));
  std::memcpy(bytes + lit.count, c.sym.text.data(), c.sym.text.size());
  bytes[size - 1] = '\0';
  lit.count = static_cast<std::int32_t>(size);
  c.output_items.push_back({position, ITEM_TEXT});
}

void output_modifier(Call& c) { c.output_modifier = c.token == tok::DUAL ? 1 : c.token == tok::RANGEU ? 2 : 3; }

void output_end(Call& c);

// @STATUS() @ITERS() @TIME() @OBJBND(): the whole output list, up to its ';'.
void special_output(Call& c) {
  // The codes are negative so that output_end can tell them from object numbers. The closing
  // parenthesis and the ';' are read here, and the statement is finished without going back to
  // COMPILER's loop.
  const std::int32_t code = c.token == tok::STATUS ? -1 : c.token == tok::ITERS ? -2 : c.token == tok::TIME ? -3 : -4;
  Symbol s;
  if (!read_token(c, tok::RPAREN, s) || !read_token(c, tok::SEMI, s)) fail(Msg::SyntaxError);
  c.output_items.push_back({code, 0});
  output_end(c);
}

// @TABLE( object [, primitive set ..] [, columns]).
void table_name(Call& c) {
  const NameRef r = LOOKUP_NAME(c.ws, c.env, c.name());
  // The first name chooses the table's set, later names choose which index positions go across.
  // table_object is 0 for the set itself and otherwise counts its attributes from 1: an ST_LASTUB
  // entry of 7 and attribute 9 give 3.
  if (c.table_set == 0) {
    if (r.kind == NK_ATTRIBUTE) {
      c.table_set = attribute_set(c, r.index);
      c.table_object = r.index - set_entry(c.ws, c.env, ST_LASTUB, c.table_set) + 1;
    } else if (r.kind == NK_SET) {
      c.table_set = r.index;
      c.table_object = 0;
    } else {
      fail(Msg::TableMisused);
    }
    return;
  }
  // A primitive set of the table's set: that index position goes across.
  std::int32_t prim[PARENT_LIMIT + 1] = {};
  const std::int32_t n = primitive_sets(c, c.table_set, prim);
  for (std::int32_t k = 0; k < n; ++k)
    if (r.kind == NK_SET && prim[k] == r.index &&
        std::find(c.table_order.begin(), c.table_order.end(), k + 1) == c.table_order.end()) {
      // Positions are kept from 1, and the search above refuses a position that is already listed.
      // A set that appears twice among the parents can therefore be named twice.
      c.table_order.push_back(k + 1);
      return;
    }
  fail(Msg::TableMisused);
}

void table_columns(Call& c) {
  std::int32_t n = 0;
  // The column count may be given once: -1 means not given yet, and 0 is an accepted value.
  if (!DOUBLE_TO_INT_EXACT(c.sym.value, n) || n < 0 || c.table_columns >= 0) fail(Msg::TableMisused);
  c.table_columns = n;
}

void table_entry(Call& c) {
  // The code tells which optional words follow: 1 none, 2 the column count, 3 the index positions,
  // 4 both, positions first.
  const std::int32_t code = c.table_order.empty() ? (c.table_columns < 0 ? 1 : 2) : (c.table_columns < 0 ? 3 : 4);
  put_word(c, 0, output_target(c.output_token, c.output_args.size()));
  put_word(c, 0, 0);
  put_word(c, 0, FORM_TABLE);
  put_word(c, 0, c.table_set);
  put_word(c, 0, c.table_object);
  put_word(c, 0, code);
  for (std::int32_t k : c.table_order) put_word(c, 0, k);
  if (c.table_columns >= 0) put_word(c, 0, c.table_columns);
  put_text_field(c, c.output_args.empty() ? std::string_view() : std::string_view(c.output_args[0]));
  put_word(c, 0,
           c.output_args.size() > 1 && !c.output_args[1].empty() ? static_cast<unsigned char>(c.output_args[1][0]) : 'W');
  // Must be cleared here, because output_start does not do it and output_end would take the next
  // output statement of this call for a table.
  c.table = false;
}

// The data source, table and columns of a database output, defaults filled.
void database_names(Call& c) {
  std::vector<db::IoItem> items;
  for (const Call::OutputItem& i : c.output_items) items.push_back({i.object, i.kind});
  switch (db::ODBCARG3(c.ws, c.env, c.output_args, items)) {
    case db::ARGS_OK: return;
    case db::ARGS_LENGTHS: fail(Msg::OutputLengthsVary);
    case db::ARGS_CALLER_VALUE: fail(Msg::OutputNamesNeedValues);
    default: fail(Msg::OdbcArgumentsInvalid);
  }
}

// The ';' after an output list: one more entry of the output operations.
void output_end(Call& c) {
  if (c.table) {
    table_entry(c);
    put_word(c, 1, output(c, 0).count);
    c.data_context = false;
    c.end_call = true;
    return;
  }
  const std::int32_t target = output_target(c.output_token, c.output_args.size());
  const std::int32_t n = static_cast<std::int32_t>(c.output_items.size());
  if (n == 0) fail(Msg::SyntaxError);
  // Runs before any word is written, because it completes the argument list that put_target_texts
  // writes out afterwards.
  if (target == TARGET_DATABASE) database_names(c);
  // A special value is accepted only as the single item of a @POINTER output. Its negative code
  // then stands where other entries have their object count.
  if (c.output_items[0].object < 0) {
    if (target != TARGET_POINTER || n != 1) fail(Msg::OutputNameUnknown);
    put_word(c, 0, target);
    put_word(c, 0, c.output_items[0].object);
    put_target_texts(c, target);
  } else {
    put_word(c, 0, target);
    put_word(c, 0, n);
    for (const Call::OutputItem& i : c.output_items) put_word(c, 0, i.object);
    for (const Call::OutputItem& i : c.output_items) put_word(c, 0, i.kind);
    put_target_texts(c, target);
  }
  // Recorded after the entry's last word, so the next entry starts one word further on. An entry
  // that ends at word 12 is followed by one that starts at 13.
  put_word(c, 1, output(c, 0).count);
  c.output_items.clear();
  c.data_context = false;
  c.end_call = true;
}

}  // namespace

// The test for an empty list comes first, since next_target would otherwise divide by a row width
// of 0.
bool next_value_is_member(const Call& c) { return !c.targets.empty() && next_target(c).kind == NK_SET; }

// The ';' after an output statement whose list is a write list (@WRITE,
// @WRITEFOR): its code becomes an output expression.
void output_write_list_end(Call& c) {
  // Writes out the operators still waiting. Whatever remains on the stack after that is a
  // parenthesis that was never closed.
  c.unwind(0);
  if (!c.stack.empty()) fail(Msg::MissingRightParenthesis);
  const std::int32_t target = output_target(c.output_token, c.output_args.size());
  OutputOps& o = c.env.data.output;
  // The starts count from 1 and include one past the last piece. If the first piece has 20 words,
  // the list becomes 1, 21 and e is 1, so piece e runs from start e to just before start e + 1.
  if (o.expr_starts.count == 0) put_word(c, 3, 1);
  for (std::int32_t p = c.statement_start + 1; p <= c.count(); ++p) put_word(c, 2, c.word(p));
  // The instructions must be copied first, then they are removed from the compiled model, so they
  // exist only in the output operations.
  c.take_back_to(c.statement_start);
  put_word(c, 3, o.code.count + 1);
  const std::int32_t e = o.expr_starts.count - 1;
  const std::int32_t columns = target == TARGET_DATABASE
                                   ? std::max<std::int32_t>(0, static_cast<std::int32_t>(c.output_args.size()) - 2)
                                   : 0;
  put_word(c, 0, target);
  put_word(c, 0, columns);
  put_word(c, 0, FORM_WRITE_LIST);
  put_word(c, 0, e);
  put_target_texts(c, target);
  put_word(c, 1, output(c, 0).count);
  c.data_context = false;
  c.output_token = 0;
  c.end_call = true;
  // COMPILER takes this state over as the final one without running its action, so output_end does
  // not add a second entry for the same statement.
  c.next_state = S::OutputStatementEnd;
}

// Maps a grammar state to its action. Most actions only collect into the call record; the states
// that end a statement store or write what was collected.
void data_action(Call& c, State state) {
  switch (state) {
    case S::DataSection: data_section(c); return;
    case S::DataTarget: target(c); return;
    case S::EndData: end_data(c); return;
    case S::DataNumber: number_value(c); return;
    case S::DataQuestion: question_value(c); return;
    case S::DataStatementEnd:
    case S::DataRangeStatementEnd: store_statement(c); return;
    case S::DataSign:
      // Each minus turns the sign round, so two in a row cancel out. A plus changes nothing.
      if (c.token == tok::MINUS) c.value_sign = -c.value_sign;
      return;
    case S::DataName: name_value(c); return;
    case S::DataRangeEnd: data_range_end(c); return;
    case S::OutputFunction: output_start(c); return;
    case S::OutputArgument:
    case S::SourceArgument: c.output_args.push_back(c.sym.text); return;
    case S::OutputStatementEnd: output_end(c); return;
    case S::OutputObject: output_object(c); return;
    case S::OutputModifier: output_modifier(c); return;
    case S::OutputSpecial: special_output(c); return;
    case S::OutputText: output_literal(c); return;
    case S::DataSource:
      // @IMPORT( names no source that this system reads: refused where it stands.
      if (c.token == tok::IMPORT) fail(Msg::FunctionNotInModelSection);
      // Arguments of a source are collected in the same list as those of an output function, so
      // the list is emptied here and copied to source_args when the parenthesis closes.
      c.data_source = c.token;
      c.source_args.clear();
      c.output_args.clear();
      return;
    case S::SourceClose: c.source_args = c.output_args; return;
    case S::QrandSource:
      c.data_source = tok::QRAND;
      c.qrand_seed = 1;
      return;
    case S::QrandSeedNumber:
    case S::QrandSeedName: qrand_seed(c, state); return;
    case S::TableFunction:
      c.table = true;
      // The 0 tells table_name that the next name is the object of the table, and the -1 below
      // means that no column count has been given.
      c.table_set = 0;
      c.table_order.clear();
      c.table_columns = -1;
      return;
    case S::TableName: table_name(c); return;
    case S::TableColumns: table_columns(c); return;
    default:
      // S::DataEquals, S::DataComma, S::TargetComma, S::DataRange, S::OutputArgumentComma,
      // S::OutputFunctionClose, S::OutputEquals, S::OutputComma, S::SourceComma,
      // S::OutputModifierClose, S::QrandClose, S::TableComma: the token alone.
      return;
  }
}

}  // namespace tv::cmp
