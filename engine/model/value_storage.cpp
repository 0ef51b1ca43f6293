/*
 * Moves names and numbers from data sections, text files and host memory into the set and variable
 * tables. Names from a names block or a host pointer end up in assign_set_members, which appends
 * them to a primitive set or, for a derived set, resolves each name in its parent and hashes the
 * resulting tuple. STORE_VAR_VALUES spreads one run of numbers over scalars and attributes, using
 * attribute_variable to find each member's variable. Failures come back as status codes, with
 * details for the message in env.run_error and env.text; what was stored before a failure is not
 * undone here.
 */
#include "model/value_storage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/host.h"
#include "kernel/memory.h"
#include "kernel/number_parse.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_table.h"
#include "model/set_hash.h"
#include "model/set_members.h"
#include "model/set_ranges.h"

namespace tv {
namespace {

constexpr double EXACT_TOLERANCE = 1e-8;
constexpr std::int32_t MIN_VALUE_BLOCK = 64;
constexpr std::int32_t POINTER_BUFFER_NAMES = 100;
constexpr char SECOND_SEPARATOR = '\t';
// BT_EIGHT blocks are sized in units of 8 bytes, so this is how many units one name cell takes.
constexpr std::int32_t WORDS_PER_NAME_CELL = NAME_WIDTH / 8;

double& var_value(std::int32_t* ws, const TVKTYPE& env, std::int32_t v) {
  return reinterpret_cast<double*>(block_words(ws, env, env.compiler.tables.vars.real_id[VT_VALUE]))[v - 1];
}
std::int32_t& var_type(std::int32_t* ws, const TVKTYPE& env, std::int32_t v) {
  return block_words(ws, env, env.compiler.tables.vars.int_id[VT_TYPE])[v - 1];
}

// An empty string does not count as digits. The cast is needed because isdigit is undefined for
// negative char values.
bool all_digits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; });
}

// Grows a workspace block of element type `type` to hold n elements.
bool grow_block(std::int32_t* ws, TVKTYPE& env, std::int32_t type, std::int32_t& id, std::int64_t& capacity,
                std::int64_t n, std::int64_t unit) {
  // `n` and `capacity` count elements, while `unit` is the number of block units per element.
  // Asking for 65 elements when 64 fit makes room for 2 * 65 + 2 = 132.
  if (n <= capacity) return true;
  const std::int64_t want = std::max<std::int64_t>(MIN_VALUE_BLOCK, 2 * n + 2);
  std::int64_t size = want * unit;
  std::int32_t err = 0;
  SETBLK(type, size, ws, env, id, err);
  if (err != 0) return false;
  capacity = want;
  return true;
}

}  // namespace

// The members of a primitive set stand in one unbroken run of the shared member table. If the run
// starts at entry 11, a name found at entry 13 is member 3.
std::int32_t find_primitive_member(std::int32_t* ws, const TVKTYPE& env, std::int32_t p, std::string_view name) {
  const NameTable& members = env.compiler.tables.members;
  const std::int32_t n = member_count(ws, env, p);
  const std::int32_t first = set_entry(ws, env, ST_INXNTR, p);
  if (n <= 0 || first <= 0 || members.count <= 0) return 0;
  const std::int32_t k = NAMETAB_FIND_IN(ws, env, members, name, first, first + n - 1);
  return k > 0 ? k - first + 1 : 0;
}

// Because a set is stored as a run, its members must be added without those of another set in
// between; otherwise start plus count would cover foreign names.
void ADD_PRIMITIVE_MEMBER(std::int32_t* ws, TVKTYPE& env, std::int32_t p, std::string_view name, std::int32_t& status) {
  status = 0;
  if (find_primitive_member(ws, env, p, name) > 0) {
    status = MEMBER_DUPLICATE;
    return;
  }
  NameTable& members = env.compiler.tables.members;
  std::int32_t err = 0;
  NAMETAB_ADD(ws, env, members, name, err);
  if (err != 0) {
    status = 2;
    return;
  }
  // The name just added is the table's last, so for the first member of a set the table count is
  // the position where its run starts.
  if (set_entry(ws, env, ST_INXNTR, p) <= 0) set_entry(ws, env, ST_INXNTR, p) = members.count;
  // Raised after the name is in the table, so a failed add leaves the count as it was.
  hash_entry(ws, env, SH_IHSMNMEMS, p) += 1;
}

void ADD_MEMBER_RANGE(std::int32_t* ws, TVKTYPE& env, std::int32_t p, std::string first, std::string last,
                      std::int32_t& status, std::string& duplicate) {
  status = 0;
  // A purely numeric range has to begin with exactly "1"; "2" or "01" is refused.
  if (all_digits(first) && first != "1") {
    status = 1;
    return;
  }
  const std::int32_t bytes = RANGE_COUNT(first.data(), last.data());
  if (bytes < 0) {
    status = 1;
    return;
  }
  // RANGE_COUNT answers a size in bytes, not a number of names. The extra zero byte guarantees a
  // terminator after the last name.
  std::vector<char> list(static_cast<std::size_t>(bytes) + 1, '\0');
  const std::int32_t n = RANGE_LIST(first.data(), last.data(), list.data());
  const char* name = list.data();
  for (std::int32_t k = 0; k < n; ++k) {
    const std::string_view member(name);
    ADD_PRIMITIVE_MEMBER(ws, env, p, member, status);
    // The range is not undone: members added before the failure stay. The name is handed back for
    // a full table as well as for a duplicate, so the status decides what it means.
    if (status != 0) {
      duplicate.assign(member);
      return;
    }
    // The names lie back to back, each ended by a NUL, which the + 1 skips.
    name += member.size() + 1;
  }
}

// `value` may have been overwritten even when the result is false, so test the result first.
bool scalar_value(std::int32_t* ws, const TVKTYPE& env, std::int32_t k, double& value) {
  const VariableTables& v = env.compiler.tables.vars;
  if (k < 1 || k > v.bottom_count || v.real_id[VT_VALUE] <= 0) return false;
  value = reinterpret_cast<const double*>(block_words(ws, env, v.real_id[VT_VALUE]))[k - 1];
  // The comparison also fails for a NaN, which thus counts as no value.
  return value != VAR_VALUE_UNSET && std::fabs(value) < env.constants.infinity;
}

std::int32_t attribute_variable(std::int32_t* ws, const TVKTYPE& env, std::int32_t a, std::int32_t m) {
  const CompiledTables& t = env.compiler.tables;
  const std::int32_t s = int_entry(ws, env, t.idownr_id, a);
  const std::int32_t first = set_entry(ws, env, ST_INANTR, s);
  if (first <= 0) return 0;
  const std::int32_t attrs = set_entry(ws, env, ST_LASTUB, s + 1) - set_entry(ws, env, ST_LASTUB, s);
  // Variables run member by member, with all attributes of one member side by side. With 3
  // attributes and a first variable of 21, the second attribute of member 4 is 21 + 3 * 3 + 1 =
  // 31. `m` is not checked against the member count.
  return first + (m - 1) * attrs + (a - set_entry(ws, env, ST_LASTUB, s));
}

std::int32_t object_variable_count(std::int32_t* ws, const TVKTYPE& env, std::int32_t object, std::int32_t kind) {
  if (kind <= 3) return 1;
  return member_count(ws, env, int_entry(ws, env, env.compiler.tables.idownr_id, object));
}

void note_duplicate_member(TVKTYPE& env, std::int32_t set, std::string_view member) {
  env.text.msg_text2.set(member);
  // The length stored for the message is capped at one name's width, even for a longer tuple text.
  env.run_error.msg_int[3] = static_cast<std::int32_t>(std::min<std::size_t>(member.size(), NAME_WIDTH));
  env.run_error.msg_int[2] = set;
}

std::string tuple_text(std::int32_t* ws, const TVKTYPE& env, const std::int32_t* sets, const std::int32_t* tuple,
                       std::int32_t d) {
  std::string text;
  for (std::int32_t k = 0; k < d; ++k) {
    if (k > 0) text += ' ';
    text += member_name(ws, env, sets[k], tuple[k]);
  }
  return text;
}

void assign_set_members(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::vector<std::string>& names,
                        std::int32_t& status) {
  status = 0;
  // Members are assigned to a set that is still empty; a list is not merged into existing members.
  if (member_count(ws, env, set) > 0) {
    status = 2;
    return;
  }
  if (SET_IS_PRIMITIVE(ws, env, set)) {
    for (const std::string& name : names) {
      ADD_PRIMITIVE_MEMBER(ws, env, set, name, status);
      if (status == MEMBER_DUPLICATE) {
        note_duplicate_member(env, set, name);
        return;
      }
      // ADD_PRIMITIVE_MEMBER reports a full table as 2, which here would mean that the set has
      // members already, so it is turned into 1.
      if (status != 0) {
        status = 1;
        return;
      }
    }
    return;
  }
  const std::int32_t d = SET_DIMENSION(ws, env, set);
  // In a two-dimensional set every two names form one member, so five names are refused before
  // anything is added.
  if (static_cast<std::int32_t>(names.size()) % d != 0) {
    status = 3;
    return;
  }
  // The parents need their members first, since each name below is looked up in its parent.
  GENERATE_PARENT_SETS(ws, env, set, status);
  if (status != 0) {
    status = 5;
    return;
  }
  const CompiledTables& t = env.compiler.tables;
  const std::int32_t base = set_entry(ws, env, ST_LXSTUB, set);
  std::vector<std::int32_t> tuple(static_cast<std::size_t>(d)), sets(static_cast<std::size_t>(d));
  for (std::size_t i = 0; i < names.size(); i += static_cast<std::size_t>(d)) {
    for (std::int32_t k = 0; k < d; ++k) {
      // The list of parents is numbered from 1, hence the - 1. The block address is fetched anew
      // for each name, as adding a member may move blocks.
      const std::int32_t p = block_words(ws, env, t.ndxstb.id)[base + k - 1];
      sets[static_cast<std::size_t>(k)] = p;
      const std::string& name = names[i + static_cast<std::size_t>(k)];
      const std::int32_t m = find_primitive_member(ws, env, p, name);
      if (m <= 0) {
        env.text.msg_text2.set(name);
        status = 4;
        return;
      }
      tuple[static_cast<std::size_t>(k)] = m;
    }
    SET_HASH_ADD_MEMBER(ws, env, set, tuple.data(), status);
    // The hash routine's codes are translated to this function's own: its 2, a tuple listed twice,
    // becomes 6, with the tuple's names put in the message.
    switch (status) {
      case 0: break;
      case 1: status = 1; return;
      case 2:
        note_duplicate_member(env, set, tuple_text(ws, env, sets.data(), tuple.data(), d));
        status = 6;
        return;
      case 3: status = 5; return;
      default: status = 4; return;
    }
  }
}

void ASSIGN_SET_MEMBERS(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t names_id, std::int32_t first,
                        std::int32_t count, std::int32_t& status) {
  std::vector<std::string> names;
  // A negative count is taken as 0; converted to an unsigned size it would ask for an enormous
  // reservation.
  names.reserve(static_cast<std::size_t>(std::max(count, 0)));
  // The names are copied out first, so they stay valid if the workspace moves while members are
  // added.
  for (std::int32_t k = 0; k < count; ++k) names.emplace_back(name_cell(ws, env, names_id, first + k));
  assign_set_members(ws, env, set, names, status);
}

void STORE_VAR_VALUES(std::int32_t* ws, TVKTYPE& env, const double* values, const std::int32_t* objects,
                      const std::int32_t* kinds, std::int32_t count, std::int32_t mode, std::int32_t& status) {
  status = 0;
  // One position runs through the values across all objects, so their order must match the order
  // of the objects and, within an attribute, of the members.
  std::int64_t next = 0;
  auto store = [&](std::int32_t v) {
    // The value is consumed before the mode is looked at. An initial value for a variable that is
    // already data is dropped, yet the next variable still gets the right one.
    const double x = values[next++];
    std::int32_t& type = var_type(ws, env, v);
    switch (mode) {
      case STORE_INITIAL:
        if (type < VAR_TYPE_DATA) var_value(ws, env, v) = x;
        return true;
      case STORE_FIXED:
        if (type >= VAR_TYPE_DATA) {
          env.run_error.msg_int[1] = v;
          status = 1;
          return false;
        }
        type = VAR_TYPE_DATA;
        var_value(ws, env, v) = x;
        return true;
      case STORE_ASSIGNED:
        // A type above VAR_TYPE_DATA is kept; the default case below sets VAR_TYPE_DATA2 whatever
        // the variable was before.
        if (type < VAR_TYPE_DATA) type = VAR_TYPE_DATA;
        var_value(ws, env, v) = x;
        return true;
      default:
        type = VAR_TYPE_DATA2;
        var_value(ws, env, v) = x;
        return true;
    }
  };
  for (std::int32_t i = 0; i < count; ++i) {
    if (kinds[i] <= 3) {
      if (!store(objects[i])) return;
      continue;
    }
    const std::int32_t n = object_variable_count(ws, env, objects[i], kinds[i]);
    for (std::int32_t m = 1; m <= n; ++m) {
      const std::int32_t v = attribute_variable(ws, env, objects[i], m);
      if (v <= 0) {
        status = 2;
        return;
      }
      // Stops at the first refusal with the status already set by the lambda; values stored up to
      // then remain.
      if (!store(v)) return;
    }
  }
}

void READ_TEXT_VALUES(std::int32_t* ws, TVKTYPE& env, std::string_view file_name, std::int32_t fields,
                      std::int32_t expected, const std::int32_t* field_kinds, std::int32_t& numbers_id,
                      std::int32_t& texts_id, std::int32_t& total, std::int32_t& status) {
  status = 0;
  total = 0;
  const std::string name(trim_right(file_name));
  std::FILE* f = std::fopen(name.c_str(), "r");
  if (f == nullptr) {
    status = 1;
    return;
  }
  // Starting from 0 makes the first name and the first number go through SETBLK, whatever id the
  // caller passed.
  std::int64_t number_capacity = 0, text_capacity = 0;
  std::int32_t numbers = 0, texts = 0;
  std::string line;
  int ch = 0;
  while (status == 0) {
    // A whole line, however long.
    line.clear();
    while ((ch = std::fgetc(f)) != EOF && ch != '\n') line.push_back(static_cast<char>(ch));
    // A last line without a newline still holds text at end of file; it is processed, and the test
    // at the foot of the loop then ends the reading.
    if (ch == EOF && line.empty()) break;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    std::size_t p = 0;
    while (status == 0) {
      while (p < line.size() && (line[p] == ' ' || line[p] == ',' || line[p] == SECOND_SEPARATOR)) ++p;
      if (p >= line.size()) break;
      // Tested before the field is parsed, so a surplus field gives status 5 even if it is
      // unreadable.
      if (expected < PARSE_INT_LIMIT && total >= expected) {
        env.run_error.msg_int[2] = expected;
        status = 5;
        break;
      }
      // Line breaks play no part in choosing the kind. With 3 fields, the eighth value has total 7
      // and takes field_kinds[1]. The max avoids a division by zero.
      const std::int32_t kind = field_kinds[total % std::max(fields, 1)];
      if (kind == 4 || kind == 5) {
        std::size_t q = p;
        while (q < line.size() && line[q] != ' ' && line[q] != ',' && line[q] != SECOND_SEPARATOR) ++q;
        // An overlong name is refused rather than cut, and short-circuiting then skips the
        // allocation. The line below works out which of the two tests failed.
        if (q - p > static_cast<std::size_t>(NAME_WIDTH) ||
            !grow_block(ws, env, BT_EIGHT, texts_id, text_capacity, texts + 1, WORDS_PER_NAME_CELL)) {
          status = q - p > static_cast<std::size_t>(NAME_WIDTH) ? 3 : 6;
          break;
        }
        texts += 1;
        PUT_NAME(reinterpret_cast<char*>(block_words(ws, env, texts_id)), texts,
                 std::string_view(line).substr(p, q - p), static_cast<std::int32_t>(q - p));
        p = q;
      } else {
        int pos = static_cast<int>(p);
        double v = 0.0;
        double sign = 1.0;
        // The sign is taken off here and multiplied back in when the number is stored; the parser
        // starts behind it.
        if (line[p] == '-' || line[p] == '+') {
          sign = line[p] == '-' ? -1.0 : 1.0;
          ++pos;
        }
        if (PARSE_DOUBLE(env, line, pos, v) == NUM_NONE) {
          status = 3;
          break;
        }
        if (!grow_block(ws, env, BT_DOUBLE, numbers_id, number_capacity, numbers + 1, 1)) {
          status = 6;
          break;
        }
        numbers += 1;
        reinterpret_cast<double*>(block_words(ws, env, numbers_id))[numbers - 1] = sign * v;
        // Scanning resumes where the parser stopped, so what follows the number is treated as the
        // next field.
        p = static_cast<std::size_t>(pos);
      }
      total += 1;
    }
    if (ch == EOF) break;
  }
  // fgetc answers EOF for a read error as well as for the end of the file; ferror tells them apart
  // and has to be asked before the file is closed.
  if (status == 0 && std::ferror(f)) status = 2;
  std::fclose(f);
  if (status == 0) {
    // With an open count the total must fill whole groups: 8 values for 3 fields give status 4,
    // while an empty file passes with total 0.
    const bool wrong = expected < PARSE_INT_LIMIT ? total != expected : total % std::max(fields, 1) != 0;
    if (wrong) {
      env.run_error.msg_int[2] = expected;
      env.run_error.msg_int[3] = total;
      status = 4;
    }
  }
  // The blocks were grown with slack and are cut to what was used, at least one element. This
  // happens after failures too, so a block's presence does not mean that the reading succeeded.
  std::int32_t err = 0;
  if (numbers_id > 0) {
    std::int64_t n = std::max(numbers, 1);
    SETBLK(BT_DOUBLE, n, ws, env, numbers_id, err);
  }
  if (texts_id > 0) {
    std::int64_t n = std::int64_t{std::max(texts, 1)} * WORDS_PER_NAME_CELL;
    SETBLK(BT_EIGHT, n, ws, env, texts_id, err);
  }
}

void POINTER_SET_MEMBERS(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t pointer, std::int32_t& status) {
  status = 0;
  if (set < 1 || set > set_count(env)) {
    status = 1;
    return;
  }
  if (member_count(ws, env, set) > 0) {
    status = 3;
    return;
  }
  const std::int32_t d = SET_DIMENSION(ws, env, set);
  // The host hands the member names as 64-character cells. It is told the
  // room in values, as for numbers, so that it never writes past the area
  // whatever the pointer holds; it answers the number of names.
  std::int32_t capacity = POINTER_BUFFER_NAMES;
  std::vector<double> cells;
  std::int32_t reported = 0;
  // The first call offers room for 100 names. If the host reports more, the second call offers
  // exactly that many.
  for (int attempt = 0; attempt < 2; ++attempt) {
    cells.assign(static_cast<std::size_t>(capacity) * WORDS_PER_NAME_CELL, 0.0);
    const std::int32_t count = capacity * WORDS_PER_NAME_CELL;
    reported = host().GETPTRVALS(&env.host.host_handle, &pointer, &count, cells.data());
    if (reported <= capacity) break;
    capacity = reported;
  }
  // A negative answer is treated as no names at all.
  if (reported < 0) reported = 0;
  if (reported % d != 0) {
    status = 4;
    return;
  }
  std::vector<std::string> names;
  const char* text = reinterpret_cast<const char*>(cells.data());
  // Also bounded by the capacity, because the host may report a larger count again on the second
  // call, and the cells past the buffer do not exist.
  for (std::int32_t k = 0; k < reported && k < capacity; ++k)
    names.emplace_back(trim_right(std::string_view(text + static_cast<std::ptrdiff_t>(k) * NAME_WIDTH, NAME_WIDTH)));
  assign_set_members(ws, env, set, names, status);
  // Shifted so that these codes do not collide with the ones above: a member listed twice, 6,
  // comes out as 10.
  if (status != 0) status += 4;
}

bool DOUBLE_TO_INT_EXACT(double value, std::int32_t& result) {
  // The negated comparison refuses NaN too. The range has to be checked before the cast, which is
  // undefined for values that do not fit.
  if (!(std::fabs(value) <= static_cast<double>(PARSE_INT_LIMIT))) return false;
  const double r = std::round(value);
  // 2.999999995 is 5e-9 away from 3 and accepted as 3; 2.9999 is refused. The tolerance is
  // absolute, whatever the size of the value.
  if (std::fabs(value - r) > EXACT_TOLERANCE) return false;
  result = static_cast<std::int32_t>(r);
  return true;
}

std::string GET_TERM_TEXT(std::int32_t* ws, const TVKTYPE& env, std::int32_t block, std::int32_t start) {
  std::string out;
  if (block <= 0) return out;
  const char* bytes = reinterpret_cast<const char*>(block_words(ws, env, block));
  // Block lengths are in 4-byte words, while `start` and `p` count bytes from 1.
  const std::int64_t size = env.blocks.length[block] * 4;
  const int width = env.io.input_capacity > 0 ? env.io.input_capacity : INPUT_LINE_CAPACITY;
  // The block's end and the line width both bound the copy, so a text without a NUL still ends.
  for (std::int64_t p = start; p <= size && static_cast<int>(out.size()) < width; ++p) {
    const char ch = bytes[p - 1];
    if (ch == '\0') break;
    out.push_back(ch);
  }
  return out;
}

}  // namespace tv
