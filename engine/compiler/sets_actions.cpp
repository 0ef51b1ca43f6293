// The sets section: set declarations, their parents and attributes, member
// lists of primitive and derived sets, member ranges and membership
// conditions.
#include <cstring>
#include <string>

#include "compiler/actions.h"
#include "compiler/model_objects.h"
#include "database/db_input.h"
#include "kernel/internal_stop.h"
#include "kernel/memory.h"
#include "kernel/text_format.h"
#include "kernel/upward_services.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_lookup.h"
#include "model/name_table.h"
#include "model/outline.h"
#include "model/set_hash.h"
#include "model/set_members.h"
#include "model/set_ranges.h"
#include "model/value_storage.h"
#include "spreadsheet/sheet_args.h"
#include "spreadsheet/sheet_input.h"

namespace tv::cmp {
namespace {

constexpr std::int32_t MIN_ATTRIBUTE_CAPACITY = 16;
// Name storage is allocated in BT_EIGHT units, so capacities in names are multiplied by this.
constexpr std::int32_t WORDS_PER_NAME_CELL = NAME_WIDTH / 8;

CompiledTables& tables(Call& c) { return c.env.compiler.tables; }

std::int32_t& set_word(Call& c, SetTable t, std::int32_t s) { return set_entry(c.ws, c.env, t, s); }

// Sets and attributes share one name space with the other model names. The name is stored for the
// message first, since fail does not return.
void refuse_used_name(Call& c, std::string_view name) {
  if (LOOKUP_NAME(c.ws, c.env, name).kind != NK_UNKNOWN) {
    c.set_insert_name(name);
    fail(Msg::NameInUse);
  }
}

void sets_section(Call& c) {
  if (c.submodel > 0) fail(Msg::SetsInSubmodel);
  // An open parenthesis gets its own message, so it is looked for before the general test below,
  // which would report it as a syntax error.
  for (const StackEntry& e : c.stack)
    if (e.kind == Entry::Block) fail(Msg::MissingRightParenthesis);
  if (!c.stack.empty() || c.calc_mode != 0 || c.env.compiler.cells.data_section != 0) fail(Msg::SyntaxError);
  std::string heading = "SETS:";
  // The section may carry a name of its own, which is read here together with its colon and serves
  // only for the outline heading.
  if (c.token == tok::SETS_BLANK) {
    Symbol s;
    if (!read_token(c, tok::NAME, s)) fail(Msg::SyntaxError);
    heading = "SETS " + std::string(s.name.c, static_cast<std::size_t>(s.name_length)) + ":";
    if (!read_token(c, tok::COLON, s)) fail(Msg::SyntaxError);
  }
  c.outline(browser_kind::SETS, 1, heading);
  c.env.compiler.cells.sets_section = 1;
  c.end_call = true;
}

// Enters the set and opens its empty ranges in the parent, index, attribute and condition lists.
// Entry s of a start table is the first place of set s and entry s + 1 one past its last, counted
// from 1: starts 4 and 6 mean that places 4 and 5 belong to s. Since additions go to the end of
// the lists, only the newest set can still grow.
void declare_set(Call& c) {
  const std::string_view name = c.name();
  refuse_used_name(c, name);
  CompiledTables& t = tables(c);
  NameTable& sets = t.names[NK_SET];
  std::int32_t err = 0;
  // One place is kept back for the s + 1 entries: with a capacity of 16, set 15 still fits, as its
  // end goes into entry 16, and set 16 makes the tables grow.
  if (sets.count >= sets.capacity - 1) {
    GROW_SET_TABLES(c.ws, c.env, err);
    if (err != 0) fail(Msg::CompilerOutOfMemory);
  }
  NAMETAB_ADD(c.ws, c.env, sets, name, err);
  if (err != 0) fail(Msg::CompilerOutOfMemory);
  const std::int32_t s = sets.count;
  // The first set has no predecessor whose end would serve as its start.
  if (s == 1) {
    set_word(c, ST_LXSTUB, 1) = 1;
    set_word(c, ST_PARENT_START, 1) = 1;
    set_word(c, ST_LASTUB, 1) = 1;
    set_word(c, ST_CONDITION_START, 1) = 1;
  }
  set_word(c, ST_LXSTUB, s + 1) = t.ndxstb.count + 1;
  set_word(c, ST_PARENT_START, s + 1) = t.parent_list.count + 1;
  set_word(c, ST_LASTUB, s + 1) = t.names[NK_ATTRIBUTE].count + 1;
  set_word(c, ST_CONDITION_START, s + 1) = t.condition_code.count + 1;
  for (SetTable w : {ST_INXNTR, ST_ITSDNS, ST_INANTR, ST_GENERATED, ST_DECL_FLAG, ST_DECL_WORD2}) set_word(c, w, s) = 0;
  set_word(c, ST_DECL_WORD1, s) = -1;
  hash_entry(c.ws, c.env, SH_IHSMNMEMS, s) = 0;
  // The actions that follow, up to the end of the declaration, work on this set.
  c.decl_set = s;
  c.decl_members = 0;
  c.outline(browser_kind::SET, 2, name);
}

// Records the parent twice: as named in parent_list, and broken down into its primitive sets in
// ndxstb. A primitive parent A and a parent derived from C and D give two parents but three index
// elements A, C, D.
void parent(Call& c) {
  CompiledTables& t = tables(c);
  const std::string_view name = c.name();
  const std::int32_t p = NAMETAB_FIND(c.ws, c.env, t.names[NK_SET], name);
  if (p <= 0) {
    c.set_insert_name(name);
    fail(Msg::SetNameInvalid);
  }
  const std::int32_t s = c.decl_set;
  // Must be taken before the append below moves the end, as an empty range is what marks the first
  // parent.
  const bool first_parent = set_word(c, ST_PARENT_START, s + 1) == set_word(c, ST_PARENT_START, s);
  c.outline_append((first_parent ? "( " : ", ") + std::string(name));
  // More than 48 parents (or primitive components): the number of index
  // elements is wrong (the message of attribute space would mislead).
  if (set_word(c, ST_PARENT_START, s + 1) - set_word(c, ST_PARENT_START, s) >= PARENT_LIMIT)
    fail(Msg::DerivedIndexCountWrong);
  if (!list_append(c.ws, c.env, t.parent_list, p)) fail(Msg::CompilerOutOfMemory);
  set_word(c, ST_PARENT_START, s + 1) = t.parent_list.count + 1;
  std::int32_t prim[PARENT_LIMIT + 1] = {};
  const std::int32_t n = primitive_sets(c, p, prim);
  // The count less the start plus 1 is the number of elements the set has already: start 5 and
  // count 6 make 2, to which n are added. The test comes before the append, so the index list
  // never takes too many.
  if (t.ndxstb.count + n - (set_word(c, ST_LXSTUB, s)) + 1 > PARENT_LIMIT) fail(Msg::DerivedIndexCountWrong);
  for (std::int32_t k = 0; k < n; ++k)
    if (!list_append(c.ws, c.env, t.ndxstb, prim[k])) fail(Msg::CompilerOutOfMemory);
  set_word(c, ST_LXSTUB, s + 1) = t.ndxstb.count + 1;
}

// Adds the attribute and makes the set being declared its owner. Both directions are kept: idownr
// gives the set of an attribute, ST_LASTUB the range of attributes of a set.
void attribute(Call& c) {
  CompiledTables& t = tables(c);
  const std::string_view name = c.name();
  refuse_used_name(c, name);
  NameTable& attrs = t.names[NK_ATTRIBUTE];
  std::int32_t err = 0;
  // No place is held back here, unlike in the set tables, because an attribute has no s + 1 entry.
  // Capacity goes from 0 to 16, then 32, and so on.
  if (attrs.count >= attrs.capacity) {
    const std::int32_t capacity = std::max(MIN_ATTRIBUTE_CAPACITY, 2 * attrs.capacity);
    std::int64_t cells = std::int64_t{capacity} * WORDS_PER_NAME_CELL;
    SETBLK(BT_EIGHT, cells, c.ws, c.env, attrs.names_id, err);
    std::int64_t owners = capacity;
    if (err == 0) SETBLK(BT_INT, owners, c.ws, c.env, t.idownr_id, err);
    if (err != 0) fail(Msg::CompilerOutOfMemory);
    // Raised only when both blocks have grown, so names and owners have room for the same count.
    attrs.capacity = capacity;
  }
  NAMETAB_ADD(c.ws, c.env, attrs, name, err);
  if (err != 0) fail(Msg::CompilerOutOfMemory);
  int_entry(c.ws, c.env, t.idownr_id, attrs.count) = c.decl_set;
  set_word(c, ST_LASTUB, c.decl_set + 1) = attrs.count + 1;
  c.outline(browser_kind::ATTRIBUTE, 3, name);
}

// Lets member() tell the first name of a range from a plain member before anything is added.
bool range_follows(Call& c) { return MATCH_TOKEN(c.env, tok::DOTDOT, c.env.compiler.buffer_cursor) != 0; }

[[noreturn]] void report_duplicate(Call& c, std::string_view name) {
  note_duplicate_member(c.env, c.decl_set, name);
  fail(Msg::MemberRepeated);
}

// Adds a member of a primitive set. The first name of a range is only kept in range_first;
// member_range adds it together with the rest, and adding it here too would make it a duplicate.
void member(Call& c) {
  const std::string_view name = c.name();
  if (name.empty()) fail(Msg::SetNameInvalid);
  if (range_follows(c)) {
    c.range_first.assign(name);
    return;
  }
  std::int32_t status = 0;
  ADD_PRIMITIVE_MEMBER(c.ws, c.env, c.decl_set, name, status);
  if (status == MEMBER_DUPLICATE) report_duplicate(c, name);
  if (status != 0) fail(Msg::CompilerOutOfMemory);
  c.decl_members += 1;
}

// first..last: the members of a range (weekdays, months, letters, numbered names).
void member_range(Call& c) {
  std::string last(c.name());
  // The end may be a scalar whose value is known already.
  const NameRef r = LOOKUP_NAME(c.ws, c.env, last);
  // With N known to be 5, the range 1..N is read as 1..5. A scalar without a value yet cannot end
  // a range.
  if (r.kind == NK_SCALAR) {
    double v = 0.0;
    if (!scalar_value(c.ws, c.env, r.index, v)) fail(Msg::ImplicitSetInvalid);
    char field[24];
    const int n = ABS_TEXT24(v, field, 24);
    last.assign(field, static_cast<std::size_t>(n));
    while (!last.empty() && last.front() == ' ') last.erase(last.begin());
  }
  std::int32_t status = 0;
  std::string duplicate;
  ADD_MEMBER_RANGE(c.ws, c.env, c.decl_set, c.range_first, last, status, duplicate);
  if (status == MEMBER_DUPLICATE) report_duplicate(c, duplicate);
  if (status == 1) fail(Msg::ImplicitSetInvalid);
  if (status != 0) fail(Msg::CompilerOutOfMemory);
  c.decl_members += 1;
}

// Prepares for a list of tuples. The parents must have their members first, because each name that
// follows is looked up in them.
void derived_list(Call& c) {
  const std::int32_t s = c.decl_set;
  c.decl_dimension = SET_DIMENSION(c.ws, c.env, s);
  c.decl_component = 0;
  c.decl_derived_list = true;
  std::int32_t status = 0;
  GENERATE_PARENT_SETS(c.ws, c.env, s, status);
  if (status != 0) fail_reported();  // the set generation has reported it
  set_word(c, ST_INXNTR, s) = 0;
}

// Takes one name of a tuple and adds the tuple when it is complete. For a set of dimension 2 the
// list A X, B Y arrives as four names: A and B are looked up in the first component, X and Y in
// the second, and a member is added after X and after Y.
void derived_member(Call& c) {
  const std::string_view name = c.name();
  const std::int32_t s = c.decl_set;
  std::int32_t prim[PARENT_LIMIT + 1] = {};
  primitive_sets(c, s, prim);
  const std::int32_t k = c.decl_component;
  const std::int32_t p = prim[k];
  const std::int32_t m = find_primitive_member(c.ws, c.env, p, name);
  if (m <= 0) {
    c.env.text.msg_text2.set(name);
    fail(Msg::MemberNotInParent);
  }
  c.decl_tuple[k] = m;
  // Counts names, not tuples, which is what member_list_end divides by the dimension.
  c.decl_members += 1;
  c.decl_component = k + 1;
  if (c.decl_component < c.decl_dimension) return;
  c.decl_component = 0;
  std::int32_t status = 0;
  SET_HASH_ADD_MEMBER(c.ws, c.env, s, c.decl_tuple, status);
  // Set before the status is looked at, so the messages below can refer to the set.
  c.env.run_error.msg_int[2] = s;
  switch (status) {
    case 0: return;
    case 1: fail(Msg::CompilerOutOfMemory);
    case 2: report_duplicate(c, tuple_text(c.ws, c.env, prim, c.decl_tuple, c.decl_dimension));
    case 3: fail_reported();  // its parents could not be generated: reported
    default: fail(Msg::DerivedMemberNotInParent);
  }
}

// A list must end on a whole tuple: with dimension 2, five names leave a remainder of 1. The flag
// is tested first, so a primitive list never reaches the division.
void member_list_end(Call& c) {
  if (c.decl_derived_list && c.decl_members % c.decl_dimension != 0) fail(Msg::DerivedIndexCountWrong);
}

// Remembers how much code there is now; whatever is written after this point belongs to the
// condition, and finish_condition moves it out.
void condition_start(Call& c) {
  c.outline(browser_kind::CONDITION, 3, "<CONDITION>");
  c.decl_condition = true;
  c.decl_dimension = SET_DIMENSION(c.ws, c.env, c.decl_set);
  c.decl_condition_start = c.count();
  c.lines_on = true;
}

}  // namespace

// The end of a membership condition: its code moves out of the main code
// into the condition-code block.
void finish_condition(Call& c) {
  const std::int32_t s = c.decl_set;
  CompiledTables& t = tables(c);
  // Pending operators are written out first. Whatever the stack still holds afterwards is
  // something the condition left open.
  c.unwind(0);
  if (!c.stack.empty()) fail(Msg::ConditionUnterminated);
  // The start is a count, so the condition begins one word later: with 40 before and 46 now, words
  // 41 to 46 are copied. The main code may be cut back only after this.
  for (std::int32_t p = c.decl_condition_start + 1; p <= c.count(); ++p)
    if (!list_append(c.ws, c.env, t.condition_code, c.word(p))) fail(Msg::CompilerOutOfMemory);
  set_word(c, ST_CONDITION_START, s + 1) = t.condition_code.count + 1;
  c.take_back_to(c.decl_condition_start);
  c.decl_condition = false;
  c.lines_on = false;
}

namespace {

// The ";" that ends a declaration.
void declaration_end(Call& c) {
  const std::int32_t s = c.decl_set;
  set_word(c, ST_DECL_FLAG, s) = 0;
  // The condition must be in its own block, and out of the main code, before members are read or
  // generated.
  if (c.decl_condition) finish_condition(c);
  std::int32_t status = 0;
  if (c.decl_source == tok::ODBC) {
    const std::int32_t st = db::database_set_members(c.ws, c.env, s, c.source_args);
    if (st != db::IN_OK) fail(st == db::IN_MEMORY ? Msg::CompilerOutOfMemory : db::odbc_in_message(st));
  } else if (c.decl_source == tok::OLE) {
    // A copy is handed over, so what SSARGS_DEFAULT does to the list leaves c.source_args as it
    // was written.
    std::vector<std::string> literals = c.source_args;
    const std::int32_t args = sheet::SSARGS_DEFAULT(c.ws, c.env, s, literals);
    if (args == sheet::ARGS_COUNT_WRONG) fail(Msg::OleArgumentsInvalid);
    if (args != sheet::ARGS_OK) fail(Msg::DefaultWorkbookClosed);
    status = sheet::OLE_SET_MEMBERS(c.ws, c.env, s, literals);
    if (status != 0) fail(sheet::ole_in_message(status));
  } else if (c.decl_pointer) {
    POINTER_SET_MEMBERS(c.ws, c.env, s, c.decl_pointer_number, status);
    // Its own statuses 1..4, then those of the member assignment plus 4.
    static constexpr Msg MESSAGES[] = {Msg::PointerArgumentsInvalid, Msg::CompilerOutOfMemory, Msg::SetRedefined,
                                       Msg::DerivedIndexCountWrong,  Msg::CompilerOutOfMemory, Msg::SetRedefined,
                                       Msg::DerivedIndexCountWrong,  Msg::MemberNotInParent,   Msg::SetOutOfMemory,
                                       Msg::MemberRepeated};
    c.env.run_error.msg_int[2] = s;
    if (status == 9) fail_reported();  // its parents could not be generated: reported
    // Status 1 is the first message; status 6 is status 2 of the member assignment plus 4 and
    // gives the sixth, SetRedefined. A status outside 1 to 10 falls back to the first.
    if (status != 0) fail(MESSAGES[status >= 1 && status <= 10 ? status - 1 : 0]);
  } else if (member_count(c.ws, c.env, s) > 0) {
    upward().generate_set(c.ws, c.env, s, status);
    if (status != 0) fail_reported();  // the set generation has reported it
  }
  c.end_call = true;
}

// Only keeps the number, which must be whole; declaration_end fetches the members once the
// declaration is complete.
void pointer_number(Call& c) {
  double v = c.sym.value;
  std::int32_t n = 0;
  if (!DOUBLE_TO_INT_EXACT(v, n)) fail(Msg::PointerArgumentsInvalid);
  c.decl_pointer = true;
  c.decl_pointer_number = n;
}

}  // namespace

// Runs the action of the state just entered. Only the section heading, the end of a declaration
// and the end of the section finish the call, so the decl_ values set by one action are there for
// the next.
void sets_action(Call& c, State state) {
  switch (state) {
    case S::SetsSection: sets_section(c); return;
    case S::SetName: declare_set(c); return;
    case S::ParentName: parent(c); return;
    case S::AttributeName: attribute(c); return;
    case S::SetDeclarationEnd: declaration_end(c); return;
    // Clears the flag that derived_list sets, so member_list_end does not check a primitive list
    // for whole tuples.
    case S::MemberListOpen: c.decl_derived_list = false; return;
    case S::MemberName: member(c); return;
    case S::DerivedListOpen: derived_list(c); return;
    case S::DerivedMember: derived_member(c); return;
    case S::MemberListClose: member_list_end(c); return;
    case S::EndSets:
      c.env.compiler.cells.sets_section = 0;
      c.env.compiler.cells.browser.section_kind = 0;
      c.end_call = true;
      return;
    case S::SetCondition: condition_start(c); return;
    case S::MemberRangeEnd: member_range(c); return;
    case S::MemberPointerNumber: pointer_number(c); return;
    // Arguments left from an earlier source are dropped, so those collected next belong to this
    // one alone.
    case S::MemberSource:
      c.decl_source = c.token;
      c.output_args.clear();
      c.source_args.clear();
      return;
    case S::ParentListClose: c.outline_append(")"); return;
    default:
      // S::ParentListOpen, S::ParentComma, S::AttributeList,
      // S::AttributeComma, S::MemberComma, S::DerivedComma, S::MemberListEnd, S::MemberRange,
      // S::MemberPointer, S::MemberPointerClose: the token alone.
      return;
  }
}

}  // namespace tv::cmp
