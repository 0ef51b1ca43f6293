/*
 * Moves numbers between model objects and the calling program's numbered memory areas by way of
 * the host services. POINTER_IN finishes all its reads before it stores or hands back a value.
 * POINTER_OUT turns its items into one table with LIST_REPORT_BODY, or a lone set into text with
 * STREAMSET, then sends that to one area or a column to each. The GATHER_ routines find objects by
 * name and print their own failure messages, while the POINTER_ routines return a status and leave
 * the offending number in msg_int[1]. Tables shared by several objects run member by member, but
 * POINTER_IN's work buffer runs target by target.
 */
#include "data/pointer_io.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "data/list_report.h"
#include "data/model_facts.h"
#include "data/set_text.h"
#include "kernel/host.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/upward_services.h"
#include "model/model_names.h"
#include "model/model_tables.h"
#include "model/name_lookup.h"
#include "model/row_gather.h"
#include "model/solution_access.h"
#include "model/solution_values.h"
#include "model/value_storage.h"

namespace tv {

namespace {

constexpr double OWN_POINTER_TOLERANCE = 1e-8;
constexpr double OUTPUT_POINTER_TOLERANCE = 1e-6;
constexpr std::size_t INPUT_LINE_NAME = 32;

// The distance to the nearest integer counts on both sides, so with 1e-8 both 2.999999999 and
// 3.000000001 pass and 2.999 fails. A NaN fails too, since its comparison is false.
bool whole(double x, double tolerance) { return std::fabs(x - std::round(x)) <= tolerance; }

// An attribute has one value per member of its set and a scalar has one, so an attribute over an
// empty set gives 0 and its caller must skip the host call.
std::int32_t target_length(std::int32_t* ws, const TVKTYPE& env, const DataIoTarget& t) {
  return t.kind == NK_ATTRIBUTE ? member_count(ws, env, attribute_set(ws, env, t.index)) : 1;
}

std::int32_t get_values(TVKTYPE& env, std::int32_t pointer, std::int32_t count, double* values) {
  return host().GETPTRVALS(&env.host.host_handle, &pointer, &count, values);
}

std::int32_t put_values(TVKTYPE& env, std::int32_t pointer, std::int32_t count, const double* values) {
  return host().PUTPTRVALS(&env.host.host_handle, &pointer, &count, values);
}

// The values of one object (a scalar, an attribute or a row object) in the
// form asked: status of the gatherers.
std::int32_t object_values(std::int32_t* ws, TVKTYPE& env, std::string_view name, std::int32_t form,
                           std::vector<double>& values) {
  // The low two bits of form pick the value form. The result holds one number for a scalar, and
  // one per member, in member order, for an attribute. Failures are printed here, so callers only
  // pass the status on.
  values.clear();
  env.text.input_line.set(name.substr(0, std::min(name.size(), INPUT_LINE_NAME)));
  const NameRef ref = LOOKUP_NAME(ws, env, name);
  const std::int32_t which = form & 3;
  std::int32_t st = SOLUTION_OK;
  if (ref.kind == NK_SCALAR || ref.kind == NK_ATTRIBUTE) {
    std::vector<std::int32_t> variables;
    if (ref.kind == NK_SCALAR) {
      variables.push_back(ref.index);
    } else {
      const std::int32_t n = member_count(ws, env, attribute_set(ws, env, ref.index));
      for (std::int32_t m = 1; m <= n; ++m) variables.push_back(attribute_variable(ws, env, ref.index, m));
    }
    st = variable_form_values(ws, env, variables, which, values);
  } else if (ref.kind == NK_ROW) {
    st = row_object_values(ws, env, ref.index, which, values);
  } else {
    st = SOLUTION_BAD_OBJECT;
  }
  struct Outcome {
    Msg message;
    std::int32_t status;
  };
  // Looked up with the status minus one, so the order must follow the SOLUTION_ numbers:
  // SOLUTION_RANGES_OFF is 2 and takes the second pair. A status above the last pair would read
  // past the table, so a new status needs its own entry here.
  static constexpr Outcome BY_STATUS[] = {
      {Msg::DualsDisabled, GATHER_POINTER_DUALS_OFF},           {Msg::RangeValuesDisabled, GATHER_POINTER_RANGES_OFF},
      {Msg::RangeOnSubstitutedRow, GATHER_POINTER_SUBSTITUTED}, {Msg::ModelObjectUnknown, GATHER_POINTER_REFUSED},
      {Msg::GeneratorOutOfMemory, GATHER_POINTER_NO_MEMORY},    {Msg::UnexpectedError, GATHER_POINTER_UNEXPECTED}};
  if (st == SOLUTION_OK) return GATHER_POINTER_OK;
  const Outcome& o = BY_STATUS[st - 1];
  ERRMSH(ws, env, o.message);
  return o.status;
}

// The name of output item i by its kind.
std::string item_name(std::int32_t* ws, const TVKTYPE& env, const DataIoItem& item) {
  // Kind 26 has no name in the object tables, so its number travels as decimal text. For the rest
  // the kind's range picks the table: up to 3 scalars, 4 to 7 attributes, above that rows.
  if (item.kind == 26) return std::to_string(item.object);
  const NameKind kind = item.kind <= 3 ? NK_SCALAR : item.kind <= 7 ? NK_ATTRIBUTE : NK_ROW;
  return std::string(object_table_name(ws, env, kind, item.object));
}

// Stores values read for the targets, target after target.
std::int32_t store(std::int32_t* ws, TVKTYPE& env, std::span<const DataIoTarget> targets,
                   const std::vector<double>& values) {
  // Builds two parallel lists, one entry per target. They carry no lengths, so values must hold
  // each target's full run of numbers in the same order as the targets.
  std::vector<std::int32_t> objects, forms;
  for (const DataIoTarget& t : targets) {
    objects.push_back(t.index);
    forms.push_back(t.kind == NK_ATTRIBUTE ? STORE_ATTRIBUTE : STORE_SCALAR);
  }
  std::int32_t st = 0;
  STORE_VAR_VALUES(ws, env, values.data(), objects.data(), forms.data(), static_cast<std::int32_t>(targets.size()),
                   STORE_ASSIGNED, st);
  return st;
}

}  // namespace

std::int32_t PUTPTRSET(std::int64_t* host_handle, std::int32_t pointer, std::int32_t length, const char* text) {
  // The engine library's own routine takes everything and keeps nothing; a
  // build whose host has caller memory hands the text on.
  const HostAdapter* adapter = host_adapter();
  if (adapter == nullptr || adapter->put_pointer_set == nullptr) return 0;
  return adapter->put_pointer_set(host_handle, pointer, length, text);
}

void TRANSPOSE_VALUES(std::vector<double>& values, std::int32_t r, std::int32_t c) {
  // With a single row or column both layouts are the same and nothing moves. Otherwise values must
  // hold at least r x c numbers: r = 2, c = 3 turns 1 2 3 4 5 6 into 1 4 2 5 3 6.
  if (r <= 1 || c <= 1) return;
  std::vector<double> out(static_cast<std::size_t>(r) * static_cast<std::size_t>(c));
  for (std::int32_t i = 1; i <= r; ++i)
    for (std::int32_t j = 1; j <= c; ++j)
      out[static_cast<std::size_t>(i - 1 + (j - 1) * r)] = values[static_cast<std::size_t>((i - 1) * c + j - 1)];
  values.swap(out);
}

std::int32_t POINTER_IN(std::int32_t* ws, TVKTYPE& env, std::span<const DataIoTarget> targets,
                        std::span<const double> pointers, std::vector<double>* out) {
  const auto n = static_cast<std::int32_t>(targets.size()), m = static_cast<std::int32_t>(pointers.size());
  if (n < 1 || m < 1 || (m != 1 && m != n)) return POINTER_IN_INVALID;
  // Comes before any target_length call, because the buffer sizes and the counts asked of the host
  // rest on the member counts of these sets.
  for (const DataIoTarget& t : targets) {
    if (t.kind != NK_ATTRIBUTE) continue;
    std::int32_t generated = 0;
    upward().generate_set(ws, env, attribute_set(ws, env, t.index), generated);
    if (generated != 0) return POINTER_IN_NO_MEMORY;
  }
  std::vector<double> values;
  try {
    // One target with one pointer also takes this branch, so its number is held to
    // OWN_POINTER_TOLERANCE and not to the FLFTOL parameter.
    if (m == n) {
      for (std::int32_t i = 0; i < n; ++i) {
        const double p = pointers[static_cast<std::size_t>(i)];
        // Wholeness is tested before the range here, and after it in the shared case below. A
        // pointer of 0.4 therefore gives POINTER_IN_NOT_WHOLE here but POINTER_IN_INVALID there.
        if (!whole(p, OWN_POINTER_TOLERANCE)) {
          env.run_error.msg_int[1] = static_cast<std::int32_t>(std::trunc(p));
          return POINTER_IN_NOT_WHOLE;
        }
        if (std::round(p) < 1) return POINTER_IN_INVALID;
        const std::int32_t length = target_length(ws, env, targets[static_cast<std::size_t>(i)]);
        // Only a handed-back table needs equal lengths, since its cells are found as k * n + j.
        // Values to be stored may differ in length from target to target.
        if (out != nullptr && length != target_length(ws, env, targets[0])) return POINTER_IN_LENGTHS;
        // The offset is taken before the resize, so each target's numbers land right behind those
        // of the one before. The address is formed only after the resize, which may move the
        // buffer.
        const std::size_t at = values.size();
        values.resize(at + static_cast<std::size_t>(length));
        if (length > 0 && get_values(env, static_cast<std::int32_t>(std::round(p)), length, values.data() + at) > 0)
          return POINTER_IN_INVALID;
      }
    } else {
      const double p = pointers[0];
      if (std::round(p) < 1) return POINTER_IN_INVALID;
      if (!whole(p, dcell(env, prm::FLFTOL))) {
        env.run_error.msg_int[1] = static_cast<std::int32_t>(std::trunc(p));
        return POINTER_IN_NOT_WHOLE;
      }
      const std::int32_t length = target_length(ws, env, targets[0]);
      // A shared area interleaves the targets, which has a meaning only when all have the same
      // number of members.
      for (const DataIoTarget& t : targets)
        if (target_length(ws, env, t) != length) return POINTER_IN_LENGTHS;
      std::vector<double> read(static_cast<std::size_t>(n) * static_cast<std::size_t>(length));
      if (!read.empty() && get_values(env, static_cast<std::int32_t>(std::round(p)), n * length, read.data()) > 0)
        return POINTER_IN_INVALID;
      // Member by member, the targets in turn: target by target.
      values.resize(read.size());
      // With n = 2 and length = 3 the area holds a1 b1 a2 b2 a3 b3. For j = 0, k = 1 this copies
      // read[2], which is a2, to values[1], giving a1 a2 a3 b1 b2 b3.
      for (std::int32_t k = 0; k < length; ++k)
        for (std::int32_t j = 0; j < n; ++j)
          values[static_cast<std::size_t>(j * length + k)] = read[static_cast<std::size_t>(k * n + j)];
    }
  } catch (const std::bad_alloc&) {
    return POINTER_IN_NO_MEMORY;
  }
  if (out == nullptr) return store(ws, env, targets, values) == 0 ? POINTER_IN_OK : POINTER_IN_INVALID;
  // Handed back member by member, the targets in turn (all of one length).
  const std::int32_t length = target_length(ws, env, targets[0]);
  out->assign(values.size(), 0.0);
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t k = 0; k < length && static_cast<std::size_t>(j * length + k) < values.size(); ++k)
      (*out)[static_cast<std::size_t>(k * n + j)] = values[static_cast<std::size_t>(j * length + k)];
  return POINTER_IN_OK;
}

std::int32_t POINTER_OUT(std::int32_t* ws, TVKTYPE& env, std::span<const double> pointers,
                         std::span<const DataIoItem> items) {
  const auto n = static_cast<std::int32_t>(pointers.size()), m = static_cast<std::int32_t>(items.size());
  if (n < 1 || m < 1 || (n != 1 && n != m)) return POINTER_OUT_INVALID;
  // The number goes into msg_int[1] before the test, so a refusal already has it in place for the
  // message.
  auto pointer_of = [&](std::int32_t i, std::int32_t& p) {
    const double x = pointers[static_cast<std::size_t>(i)];
    p = static_cast<std::int32_t>(std::trunc(x));
    env.run_error.msg_int[1] = p;
    return whole(x, OUTPUT_POINTER_TOLERANCE) && std::round(x) >= 1;
  };
  // A set travels as text only when it is the sole item and goes to a sole pointer. Any other use
  // of kind 12 falls through to the loop below, which rejects it.
  if (n == 1 && m == 1 && items[0].kind == 12 && items[0].object >= 1 && items[0].object <= set_count(env)) {
    std::string text;
    const std::int32_t st = STREAMSET(ws, env, items[0].object, '\n', text);
    if (st == SET_TEXT_NO_MEMORY) return POINTER_OUT_NO_MEMORY;
    if (st != SET_TEXT_OK) return POINTER_OUT_UNEXPECTED;
    std::int32_t p = 0;
    if (!pointer_of(0, p) || p < 1) return POINTER_OUT_REFUSED;
    if (PUTPTRSET(&env.host.host_handle, p, static_cast<std::int32_t>(text.size()), text.data()) != 0)
      return POINTER_OUT_REFUSED;
    return POINTER_OUT_OK;
  }
  ListObjects list;
  for (std::int32_t i = 0; i < m; ++i) {
    const DataIoItem& it = items[static_cast<std::size_t>(i)];
    // Text as the first item makes the call invalid; text after numeric items counts as mixing.
    // Two sets together thus give POINTER_OUT_INVALID.
    if (it.kind == 12 || it.kind == 13) return i == 0 ? POINTER_OUT_INVALID : POINTER_OUT_MIXED;
    // An item without an object number replaces the whole list: names gathered so far are dropped,
    // later items are not looked at, and the code travels in count, with 0 passed as -1.
    if (it.object <= 0) {
      list = ListObjects{};
      list.count = it.object == 0 ? -1 : it.object;
      break;
    }
    list.names.push_back(item_name(ws, env, it));
    list.codes.push_back(it.kind);
    list.count = i + 1;
  }
  ListTable table;
  const std::int32_t st = LIST_REPORT_BODY(ws, env, list, 0, table);
  switch (st) {
    case LIST_OK: break;
    case LIST_UNKNOWN_NAME: return POINTER_OUT_INVALID;
    case LIST_NO_MEMORY: return POINTER_OUT_NO_MEMORY;
    case LIST_DUALS_OFF: return POINTER_OUT_DUALS_OFF;
    case LIST_SUBSTITUTED: return POINTER_OUT_SUBSTITUTED;
    case LIST_LENGTHS_DIFFER: return POINTER_OUT_LENGTHS;
    case LIST_RANGES_OFF: return POINTER_OUT_RANGES_OFF;
    default: return POINTER_OUT_UNEXPECTED;
  }
  // No values is a success: the host is not called and the pointers are not checked.
  if (table.values.empty()) return POINTER_OUT_OK;
  const std::int32_t columns = std::max(table.columns, 1), lines = table.lines;
  std::int32_t p = 0;
  if (n == 1) {
    // The table holds its values line by line: member by member already.
    if (!pointer_of(0, p)) return POINTER_OUT_REFUSED;
    if (put_values(env, p, static_cast<std::int32_t>(table.values.size()), table.values.data()) > 0)
      return POINTER_OUT_REFUSED;
    return POINTER_OUT_OK;
  }
  std::vector<double> one(static_cast<std::size_t>(lines));
  // Each pass picks one column: with columns = 2 and lines = 3, i = 1 takes cells 1, 3 and 5.
  // Pointers beyond the table's columns receive nothing. Areas written before a refusal keep their
  // new numbers.
  for (std::int32_t i = 0; i < std::min(n, columns); ++i) {
    for (std::int32_t k = 0; k < lines; ++k)
      one[static_cast<std::size_t>(k)] = table.values[static_cast<std::size_t>(k * columns + i)];
    if (!pointer_of(i, p)) return POINTER_OUT_REFUSED;
    if (put_values(env, p, lines, one.data()) > 0) return POINTER_OUT_REFUSED;
  }
  return POINTER_OUT_OK;
}

std::int32_t GATHER_POINTER_VALUES(std::int32_t* ws, TVKTYPE& env, std::int32_t pointer, std::string_view name,
                                   std::int32_t form) {
  std::vector<double> values;
  // A negative form is a special figure of the run and ignores the name; it yields exactly one
  // number.
  if (form < 0) {
    values.push_back(special_figure(env, form));
  } else {
    const std::int32_t st = object_values(ws, env, trim_right(name), form, values);
    if (st != GATHER_POINTER_OK) return st;
  }
  if (!values.empty() && put_values(env, pointer, static_cast<std::int32_t>(values.size()), values.data()) > 0) {
    env.run_error.msg_int[1] = pointer;
    ERRMSH(ws, env, Msg::PointerIndexInvalid);
    return GATHER_POINTER_REFUSED;
  }
  return GATHER_POINTER_OK;
}

std::int32_t GATHER_POINTER_ROWS(std::int32_t* ws, TVKTYPE& env, std::vector<double>& table, std::string_view name,
                                 std::int32_t form, std::int32_t column, std::int32_t columns, std::int32_t& last) {
  std::vector<double> values;
  const std::int32_t st = object_values(ws, env, trim_right(name), form, values);
  if (st != GATHER_POINTER_OK) return st;
  const auto length = static_cast<std::int32_t>(values.size());
  try {
    // The size covers the last cell used, and 256 spare cells save some later growth. New cells
    // start at 0, so a shorter object leaves zeros in its column.
    const std::size_t need = static_cast<std::size_t>(column) +
                             static_cast<std::size_t>(length) * static_cast<std::size_t>(columns);
    if (table.size() < need) table.resize(need + 256, 0.0);
  } catch (const std::bad_alloc&) {
    ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
    return GATHER_POINTER_NO_MEMORY;
  }
  // With column = 2, columns = 3 and two values, cells 2 and 5 are filled and last ends at 5. An
  // object without values leaves last at 0.
  last = 0;
  for (std::int32_t k = 1; k <= length; ++k) {
    last = column + (k - 1) * columns;
    table[static_cast<std::size_t>(last - 1)] = values[static_cast<std::size_t>(k - 1)];
  }
  return GATHER_POINTER_OK;
}

}  // namespace tv
