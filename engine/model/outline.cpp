/*
 * Keeps two lists of browser entries, the outline and the object view, and reads them back by
 * number. An entry has a kind, a level and a name, the outline adding a third code; names lie end
 * to end in one text block, and each entry stores only where its name ends. Both lists live in the
 * browser state of env and share add_entry, trim and release. BUILD_OBJVIEW fills the object view
 * from the model tables, while the outline grows through OUTLINE_ADD and ADDOBJTOOUTLINE.
 * MEMBER_TEXT uses neither list and formats one set member.
 */
#include "model/outline.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_table.h"

namespace tv {
namespace {

// Added to twice the old capacity, so a list grows from 0 to 64, 192 and 448 entries.
constexpr std::int32_t ENTRY_GROWTH = 64;
constexpr std::int32_t TEXT_GROWTH = 1024;
// A derived set's parents are listed while its text stays within this.
constexpr std::size_t PARENT_TEXT_LIMIT = 253;

OutlineList& outline(TVKTYPE& env) { return env.compiler.cells.browser.outline; }
const OutlineList& outline(const TVKTYPE& env) { return env.compiler.cells.browser.outline; }
OutlineList& objview(TVKTYPE& env) { return env.compiler.cells.browser.objview; }
const OutlineList& objview(const TVKTYPE& env) { return env.compiler.cells.browser.objview; }

// The per-entry blocks of a list (the object view has no third code).
void for_entry_blocks(OutlineList& l, bool extra, auto&& f) {
  f(l.kind_id);
  f(l.level_id);
  if (extra) f(l.extra_id);
  f(l.name_end_id);
}

// A size of zero or less releases the block and counts as success, which lets trim shrink an empty
// list to nothing.
bool resize(std::int32_t* ws, TVKTYPE& env, BlockType type, std::int32_t& id, std::int64_t size) {
  std::int32_t err = 0;
  if (size <= 0) {
    RLSBLK(env, id);
    return true;
  }
  SETBLK(type, size, ws, env, id, err);
  return err == MEM_OK && id > 0;
}

// The reference holds only until the next allocation, so callers fetch it anew instead of keeping
// it.
std::int32_t& word(std::int32_t* ws, const TVKTYPE& env, std::int32_t id, std::int32_t i) {
  return block_words(ws, env, id)[i - 1];
}

// Name ends are cumulative: SETS: followed by A gives ends 5 and 6, so the last entry's end is the
// whole text in use.
std::int32_t used_text(std::int32_t* ws, const TVKTYPE& env, const OutlineList& l) {
  return l.count > 0 ? word(ws, env, l.name_end_id, l.count) : 0;
}

// Room for `more` characters after the used text.
bool text_room(std::int32_t* ws, TVKTYPE& env, OutlineList& l, std::int64_t more) {
  const std::int64_t used = used_text(ws, env, l);
  if (used + more <= l.text_capacity && l.text_id > 0) return true;
  const std::int64_t capacity = 2 * (used + more) + TEXT_GROWTH;
  if (!resize(ws, env, BT_CHAR, l.text_id, capacity)) return false;
  l.text_capacity = static_cast<std::int32_t>(capacity);
  return true;
}

// Appends an entry: its count is raised first, so a failure leaves it counted.
std::int32_t add_entry(std::int32_t* ws, TVKTYPE& env, OutlineList& l, bool extra, std::int32_t kind,
                       std::int32_t level, std::int32_t line, std::string_view name) {
  // Read before the count is raised, because used_text looks at the last counted entry and the new
  // one has no end yet.
  const std::int32_t before = used_text(ws, env, l);
  const std::int32_t n = ++l.count;
  if (n > l.capacity) {
    const std::int32_t capacity = 2 * l.capacity + ENTRY_GROWTH;
    bool ok = true;
    for_entry_blocks(l, extra, [&](std::int32_t& id) { ok = ok && resize(ws, env, BT_INT, id, capacity); });
    if (!ok) return 1;
    // Recorded only once every block has the new size, since this one figure stands for them all.
    l.capacity = capacity;
  }
  word(ws, env, l.kind_id, n) = kind;
  word(ws, env, l.level_id, n) = level;
  if (extra) word(ws, env, l.extra_id, n) = line;
  // The entry starts with an empty name. text_room reads this end through used_text, so it must be
  // set before that call, and if no room is found the entry stays nameless.
  word(ws, env, l.name_end_id, n) = before;
  if (!name.empty()) {
    if (!text_room(ws, env, l, static_cast<std::int64_t>(name.size()))) return 1;
    std::memcpy(reinterpret_cast<char*>(block_words(ws, env, l.text_id)) + before, name.data(), name.size());
    word(ws, env, l.name_end_id, n) = before + static_cast<std::int32_t>(name.size());
  }
  if (level == 1) env.compiler.cells.browser.section_kind = kind;
  return 0;
}

void trim(std::int32_t* ws, TVKTYPE& env, OutlineList& l, bool extra) {
  l.text_capacity = used_text(ws, env, l);
  l.capacity = l.count;
  resize(ws, env, BT_CHAR, l.text_id, l.text_capacity);
  for_entry_blocks(l, extra, [&](std::int32_t& id) { resize(ws, env, BT_INT, id, l.capacity); });
  if (l.text_id == 0) l.text_capacity = 0;
}

void release(TVKTYPE& env, OutlineList& l) {
  RLSBLK(env, l.text_id);
  RLSBLK(env, l.kind_id);
  RLSBLK(env, l.extra_id);
  RLSBLK(env, l.level_id);
  RLSBLK(env, l.name_end_id);
  // Clears ids, count and capacities together, so the next append starts from an empty list.
  l = OutlineList{};
}

// The name of entry i, cut to the readers' limit, with its NUL.
void copy_name(std::int32_t* ws, const TVKTYPE& env, const OutlineList& l, std::int32_t i, char* text) {
  // Entry i begins where entry i - 1 ends; the first begins at 0.
  const std::int32_t first = i > 1 ? word(ws, env, l.name_end_id, i - 1) : 0;
  const std::int32_t last = word(ws, env, l.name_end_id, i);
  // The caller's buffer must hold BROWSER_NAME_LIMIT + 1 characters, the last for the NUL.
  const std::int32_t n = std::min(last - first, BROWSER_NAME_LIMIT);
  if (n > 0)
    std::memcpy(text, reinterpret_cast<const char*>(block_words(ws, env, l.text_id)) + first,
                static_cast<std::size_t>(n));
  text[std::max(n, 0)] = '\0';
}

std::string name_of(std::int32_t* ws, const TVKTYPE& env, NameKind kind, std::int32_t i) {
  return std::string(name_cell(ws, env, env.compiler.tables.names[kind].names_id, i));
}

// A set's entry: its name, and for a derived set its parents as declared.
std::string set_text(std::int32_t* ws, const TVKTYPE& env, std::int32_t s) {
  std::string text = name_of(ws, env, NK_SET, s);
  const std::int32_t first = set_entry(ws, env, ST_PARENT_START, s);
  // The parents of s run from its own start up to the start of s + 1, so the table needs one entry
  // past the last set. Equal starts mean a set without parents.
  const std::int32_t end = set_entry(ws, env, ST_PARENT_START, s + 1);
  if (end <= first) return text;
  text += "( ";
  for (std::int32_t k = first; k < end; ++k) {
    const std::string parent = name_of(ws, env, NK_SET, word(ws, env, env.compiler.tables.parent_list.id, k));
    const std::string piece = (k > first ? ", " : "") + parent;
    // The list stops at the first parent that does not fit and leaves the parenthesis open. A
    // complete one reads ROUTE( PLANT, CUSTOMER).
    if (text.size() + piece.size() > PARENT_TEXT_LIMIT) return text;
    text += piece;
  }
  return text + ")";
}

std::int32_t add_view(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t level, std::string_view name) {
  return OBJVIEW_ADD(ws, env, kind, level, name);
}

}  // namespace

std::int32_t OUTLINE_ADD(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t level, std::int32_t line,
                         std::string_view name) {
  return add_entry(ws, env, outline(env), true, kind, level, line, name);
}

// Only the last entry's name can be extended, since its text ends where the used text ends. An
// empty outline gives 1; an empty text changes nothing and gives 0.
std::int32_t ADDOBJTOOUTLINE(std::int32_t* ws, TVKTYPE& env, std::string_view text) {
  OutlineList& l = outline(env);
  if (l.count < 1) return 1;
  if (text.empty()) return 0;
  const std::int32_t used = used_text(ws, env, l);
  if (!text_room(ws, env, l, static_cast<std::int64_t>(text.size()))) return 1;
  std::memcpy(reinterpret_cast<char*>(block_words(ws, env, l.text_id)) + used, text.data(), text.size());
  word(ws, env, l.name_end_id, l.count) = used + static_cast<std::int32_t>(text.size());
  return 0;
}

void TRIM_OUTLINE(std::int32_t* ws, TVKTYPE& env) { trim(ws, env, outline(env), true); }

void DELETEOUTLINE(std::int32_t* ws, TVKTYPE& env) {
  (void)ws;
  // Put back to -1 because add_entry leaves the kind of the latest level 1 entry here.
  env.compiler.cells.browser.section_kind = -1;
  release(env, outline(env));
}

std::int32_t OBJVIEW_ADD(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t level, std::string_view name) {
  return add_entry(ws, env, objview(env), false, kind, level, 0, name);
}

void CLEAR_OBJVIEW(std::int32_t* ws, TVKTYPE& env) {
  (void)ws;
  release(env, objview(env));
}

void TRIM_OBJVIEW(std::int32_t* ws, TVKTYPE& env) { trim(ws, env, objview(env), false); }

// Entries go in parent before children, with the level as nesting depth: the root at 0, headings
// at 1, their objects at 2, attributes and unnamed rows at 3. The first append that fails ends the
// build with 1 and leaves the entries made so far.
std::int32_t BUILD_OBJVIEW(std::int32_t* ws, TVKTYPE& env) {
  namespace k = browser_kind;
  CLEAR_OBJVIEW(ws, env);
  const CompiledTables& t = env.compiler.tables;
  std::string root = "MODEL";
  if (env.model.title_id > 0 && env.model.title_len > 0)
    root += " " + std::string(reinterpret_cast<const char*>(block_words(ws, env, env.model.title_id)),
                              static_cast<std::size_t>(env.model.title_len));
  if (add_view(ws, env, k::MODEL, 0, root + ":") != 0) return 1;
  const std::int32_t sets = set_count(env);
  if (sets > 0) {
    if (add_view(ws, env, k::SETS, 1, "SETS:") != 0) return 1;
    for (std::int32_t s = 1; s <= sets; ++s) {
      if (add_view(ws, env, k::SET, 2, set_text(ws, env, s)) != 0) return 1;
      // Attributes of one set are numbered consecutively: starts 4 and 6 for s and s + 1 give
      // attributes 4 and 5.
      const std::int32_t first = set_entry(ws, env, ST_LASTUB, s), end = set_entry(ws, env, ST_LASTUB, s + 1);
      for (std::int32_t a = first; a < end; ++a)
        if (add_view(ws, env, k::ATTRIBUTE, 3, name_of(ws, env, NK_ATTRIBUTE, a)) != 0) return 1;
    }
  }
  if (add_view(ws, env, k::ROWS, 1, "ROWS:") != 0) return 1;
  for (std::int32_t r = 1; r <= t.names[NK_ROW].count; ++r)
    if (add_view(ws, env, k::ROW, 2, name_of(ws, env, NK_ROW, r)) != 0) return 1;
  bool unnamed = false;
  for (std::int32_t r = 1; r <= t.row_count && t.row_name_id > 0; ++r) {
    if (word(ws, env, t.row_name_id, r) != 0) continue;
    // The heading waits for the first unnamed row, so a model without such rows shows none.
    if (!unnamed && add_view(ws, env, k::UNNAMED_ROWS, 2, "<UNNAMED ROWS>") != 0) return 1;
    unnamed = true;
    if (add_view(ws, env, k::ROW, 3, std::to_string(r)) != 0) return 1;
  }
  if (t.names[NK_SCALAR].count > 0) {
    if (add_view(ws, env, k::SCALARS, 1, "SCALARS:") != 0) return 1;
    for (std::int32_t v = 1; v <= t.names[NK_SCALAR].count; ++v)
      if (add_view(ws, env, k::SCALAR, 2, name_of(ws, env, NK_SCALAR, v)) != 0) return 1;
  }
  return 0;
}

std::int32_t GETOUTLOBJCOUNT(const TVKTYPE& env) { return outline(env).count; }
std::int32_t GETOBJVWCOUNT(const TVKTYPE& env) { return objview(env).count; }

void GETOUTLOBJ(std::int32_t* ws, const TVKTYPE& env, std::int32_t i, std::int32_t& kind, std::int32_t& level,
                std::int32_t& extra, char* text) {
  const OutlineList& l = outline(env);
  // Set first, so an i outside 1..count returns -1 codes and an empty text.
  kind = level = extra = -1;
  text[0] = '\0';
  if (i < 1 || i > l.count) return;
  kind = word(ws, env, l.kind_id, i);
  level = word(ws, env, l.level_id, i);
  extra = word(ws, env, l.extra_id, i);
  copy_name(ws, env, l, i, text);
}

void GETOBJVWOBJ(std::int32_t* ws, const TVKTYPE& env, std::int32_t i, std::int32_t& kind, std::int32_t& level,
                 char* text) {
  const OutlineList& l = objview(env);
  kind = level = -1;
  text[0] = '\0';
  if (i < 1 || i > l.count) return;
  kind = word(ws, env, l.kind_id, i);
  level = word(ws, env, l.level_id, i);
  copy_name(ws, env, l, i, text);
}

void DUMP_OUTLINE(std::int32_t* ws, TVKTYPE& env, std::string_view tag) {
  PRINT_LINE(env, env.io.output_unit, " OUTLINE DUMP: " + std::string(tag));
  const OutlineList& l = outline(env);
  std::int32_t previous = 0;
  bool invalid = false;
  for (std::int32_t i = 1; i <= l.count; ++i) {
    char name[BROWSER_NAME_LIMIT + 1];
    copy_name(ws, env, l, i, name);
    std::string text(name);
    // For an all-blank name the search gives npos, and npos + 1 wraps to 0, which erases the whole
    // text.
    text.erase(text.find_last_not_of(' ') + 1);
    const std::int32_t level = word(ws, env, l.level_id, i);
    PRINT_LINE(env, env.io.output_unit,
               "    >>>I, LVL, OBJ( I):" + std::to_string(i) + " " + std::to_string(level) + " " + text);
    // A level may rise by one at most but fall by any amount: 1, 2, 1 passes, 1, 3 does not. With
    // previous at 0, the first entry may have level 0 or 1.
    if (level > previous + 1) invalid = true;
    previous = level;
  }
  if (invalid) {
    const char message[] = "INVALID OUTLINE";
    host().SIGBOXF(message, static_cast<int>(sizeof message - 1));
  }
}

void MEMBER_TEXT(std::int32_t* ws, const TVKTYPE& env, std::int32_t set, std::int32_t member, char* text,
                 std::int32_t& capacity, std::int32_t& status) {
  const std::int32_t room = capacity;
  // capacity comes in as the room and goes back as the length written, so a refused member reports
  // 0 with status 1.
  capacity = 0;
  status = 1;
  if (set < 1 || set > set_count(env) || member < 1 || member > member_count(ws, env, set)) return;
  status = 0;
  std::string out;
  const std::int32_t d = OBJ_NDIM(ws, env, set);
  if (d == 0) {
    out = member_name(ws, env, set, member);
  } else {
    std::int32_t tuple[INDEX_SCOPE_LIMIT] = {};
    std::int32_t dimension = 0;
    MEMBER_INDICES(ws, env, set, member, dimension, tuple);
    const std::int32_t base = set_entry(ws, env, ST_LXSTUB, set);
    for (std::int32_t k = 0; k < dimension; ++k) {
      // Part k of the tuple is a member number within the parent that ndxstb gives for position k,
      // so each part is named from its own set.
      const std::int32_t p = word(ws, env, env.compiler.tables.ndxstb.id, base + k);
      if (k > 0) out += ",";
      out += member_name(ws, env, p, tuple[k]);
    }
    // A set derived from one parent shows the bare member name; two parts read (A,B).
    if (dimension > 1) out = "(" + out + ")";
  }
  // Text longer than the room is cut with status still 0, and no NUL is written.
  const std::int32_t n = std::min(static_cast<std::int32_t>(out.size()), std::max(room, 0));
  if (n > 0) std::memcpy(text, out.data(), static_cast<std::size_t>(n));
  capacity = n;
}

}  // namespace tv
