// ATTR = @RANK( [-]KEY1, ..) and ATTR = @SORT( ..) of calculation sections.
// A key is an attribute (its numbers) or a set (the names of its members, one
// key for each of its dimensions); a "-" sorts that key in decreasing order.
// @SORT stores for each sorted place the number of the member that goes
// there; @RANK stores for each member its place in the sorted order.
#include "executor/rank_sort.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "compiler/instruction_list.h"
#include "executor/row_sort.h"

namespace tv {

namespace {

constexpr std::int32_t ATTRIBUTE_KEY = 4;
constexpr std::int32_t STATUS_BAD_ASSIGNMENT = 18;  // (225) not a simple assignment

struct Key {
  bool text = false;
  bool decreasing = false;
  std::vector<double> numbers;
  std::vector<std::string> texts;
};

// The values of attribute a; a status when one is missing or not known.
std::int32_t number_key(ModelAccess& model, std::int32_t a, std::int32_t n, Key& key) {
  key.numbers.resize(static_cast<std::size_t>(n));
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t v = model.attribute_element(a, i);
    if (v <= 0) return run_status::MISSING_VARIABLE;
    if (!model.variable_has_value(v)) return run_status::DOMAIN;
    key.numbers[static_cast<std::size_t>(i - 1)] = model.variable_value(v);
  }
  return run_status::OK;
}

// The member names of set s, one key for each dimension.
void text_keys(ModelAccess& model, std::int32_t s, bool decreasing, std::vector<Key>& keys) {
  const std::int32_t d = std::max(model.set_dimension(s), 1), n = model.set_size(s);
  const std::size_t first = keys.size();
  for (std::int32_t k = 0; k < d; ++k) {
    Key key;
    key.text = true;
    key.decreasing = decreasing;
    key.texts.reserve(static_cast<std::size_t>(n));
    keys.push_back(std::move(key));
  }
  std::int32_t tuple[INDEX_FRAME_LIMIT];
  for (std::int32_t i = 1; i <= n; ++i) {
    model.set_member(s, i, tuple);
    for (std::int32_t k = 0; k < d; ++k)
      keys[first + static_cast<std::size_t>(k)].texts.push_back(
          model.member_name(model.primitive_parent(s, k + 1), tuple[k]));
  }
}

std::string packed_rows(const std::vector<const std::vector<std::string>*>& columns, std::size_t n) {
  std::string packed;
  for (std::size_t i = 0; i < n; ++i)
    for (const auto* column : columns) packed.append((*column)[i].c_str(), (*column)[i].size() + 1);
  return packed;
}

// The dense ranks 1, 2, .. of a text key (equal texts share one), so that it
// sorts among number keys and in decreasing order.
std::vector<double> text_ranks(const std::vector<std::string>& texts) {
  const std::size_t n = texts.size();
  std::vector<double> order(n), ranks(n);
  const std::string packed = packed_rows({&texts}, n);
  if (SORT_ROWS_TEXT(static_cast<std::int32_t>(n), 1, packed.data(), order.data()) == 0) throw std::bad_alloc();
  double rank = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    const auto row = static_cast<std::size_t>(order[k]) - 1;
    if (k == 0 || texts[row] != texts[static_cast<std::size_t>(order[k - 1]) - 1]) rank += 1.0;
    ranks[row] = rank;
  }
  return ranks;
}

// For each sorted place the 1-based row that goes there.
std::vector<double> sorted_rows(const std::vector<Key>& keys, std::int32_t n) {
  const auto rows = static_cast<std::size_t>(n);
  const auto m = static_cast<std::int32_t>(keys.size());
  std::vector<double> result(rows);
  const bool plain_texts = std::all_of(keys.begin(), keys.end(), [](const Key& k) { return k.text && !k.decreasing; });
  if (plain_texts) {
    std::vector<const std::vector<std::string>*> columns;
    for (const Key& k : keys) columns.push_back(&k.texts);
    const std::string packed = packed_rows(columns, rows);
    if (SORT_ROWS_TEXT(n, m, packed.data(), result.data()) == 0) throw std::bad_alloc();
    return result;
  }
  std::vector<double> table(rows * keys.size());
  for (std::size_t j = 0; j < keys.size(); ++j) {
    const std::vector<double> column = keys[j].text ? text_ranks(keys[j].texts) : keys[j].numbers;
    for (std::size_t i = 0; i < rows; ++i) table[i * keys.size() + j] = keys[j].decreasing ? -column[i] : column[i];
  }
  if (SORT_ROWS_DBL(n, m, table.data(), result.data()) == 0) throw std::bad_alloc();
  return result;
}

}  // namespace

std::int32_t rank_sort_statement(RunFrame& f, std::int32_t op, std::int32_t count, const std::int32_t* pairs) {
  Machine& m = f.m;
  ModelAccess& model = f.model;
  if (m.sp < 1) return STATUS_BAD_ASSIGNMENT;
  const Slot target = m.top();
  m.sp = 0;
  if (target.tag != tag::ATTRIBUTE || target.ref < 1) return STATUS_BAD_ASSIGNMENT;
  if (!m.execute) return run_status::OK;
  const std::int32_t target_set = model.attribute_set(target.ref);
  if (!model.set_generated(target_set)) return run_status::SET_NOT_GENERATED;
  const std::int32_t n = model.set_size(target_set);
  std::vector<Key> keys;
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t object = pairs[2 * k], code = pairs[2 * k + 1];
    const bool decreasing = code < 0;
    if (code == ATTRIBUTE_KEY || code == -ATTRIBUTE_KEY) {
      // Keys of another set must have as many members as the target's.
      if (model.set_size(model.attribute_set(object)) != n) return STATUS_BAD_ASSIGNMENT;
      Key key;
      key.decreasing = decreasing;
      if (const std::int32_t st = number_key(model, object, n, key); st != run_status::OK) return st;
      keys.push_back(std::move(key));
    } else {
      if (!model.set_generated(object)) return run_status::SET_NOT_GENERATED;
      if (model.set_size(object) != n) return STATUS_BAD_ASSIGNMENT;
      text_keys(model, object, decreasing, keys);
    }
  }
  if (keys.empty() || n == 0) return run_status::OK;
  const std::vector<double> order = sorted_rows(keys, n);
  for (std::int32_t place = 1; place <= n; ++place) {
    const auto row = static_cast<std::int32_t>(order[static_cast<std::size_t>(place - 1)]);
    // @SORT: place -> row; @RANK: row -> place.
    const std::int32_t member = op == op::SORT ? place : row;
    const double value = op == op::SORT ? row : place;
    const std::int32_t v = model.attribute_element(target.ref, member);
    if (v <= 0) return run_status::MISSING_VARIABLE;
    model.fix_variable(v, value);
  }
  return run_status::OK;
}

}  // namespace tv
