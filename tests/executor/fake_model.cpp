/*
 * Variables, sets and members are numbered from 1, as vector position plus one, which leaves 0
 * free to mean "none". An attribute is a run of consecutive variables, so its elements are found
 * by arithmetic on the first one. Code collects instruction words in a vector, and install copies
 * them into an engine block that the interpreters then read.
 */
#include "fake_model.h"

#include <cstring>
#include <stdexcept>

#include "executor/model_access.h"

namespace tvtest {

// The four vectors are parallel and must grow together. With set true the variable starts both
// valued and fixed.
std::int32_t FakeModel::add_variable(const std::string& name, double v, bool set) {
  values.push_back(v);
  has_value.push_back(set);
  fixed.push_back(set);
  names.push_back(name);
  return static_cast<std::int32_t>(values.size());
}

std::int32_t FakeModel::add_primitive_set(int n) {
  Set s;
  for (int i = 1; i <= n; ++i) {
    s.members.push_back({i});
    s.names.push_back("M" + std::to_string(i));
  }
  sets.push_back(s);
  return static_cast<std::int32_t>(sets.size());
}

std::int32_t FakeModel::add_derived_set(const std::vector<std::vector<std::int32_t>>& tuples) {
  Set s;
  s.members = tuples;
  // The first tuple decides the dimension, so all tuples need its length; an empty set is taken as
  // two-dimensional. Derived sets get no member names, so find_member returns 0 for them.
  s.dimension = tuples.empty() ? 2 : static_cast<std::int32_t>(tuples[0].size());
  s.primitive = false;
  sets.push_back(s);
  return static_cast<std::int32_t>(sets.size());
}

std::int32_t FakeModel::add_attribute(std::int32_t s, const std::string& name) {
  const std::int32_t a = static_cast<std::int32_t>(attributes.size()) + 1;
  // Taken before the loop adds variables: with 4 variables present and 3 members, the elements
  // become 5 to 7. Variables are made only for members present at this moment, so fill the set
  // first.
  const std::int32_t first = static_cast<std::int32_t>(values.size()) + 1;
  for (std::int32_t m = 1; m <= set_size(s); ++m) add_variable(name + "(" + std::to_string(m) + ")", 0.0, false);
  attributes[a] = {s, first};
  return a;
}

std::int32_t FakeModel::attribute_element(std::int32_t a, std::int32_t m) {
  const auto& [s, first] = attributes.at(a);
  // A member number outside the set gives 0, whereas an unknown attribute throws from at() above.
  if (m < 1 || m > set_size(s)) return 0;
  return first + m - 1;
}

void FakeModel::set_member(std::int32_t s, std::int32_t m, std::int32_t* primitive) {
  const auto& t = sets.at(s - 1).members.at(m - 1);
  // Writes one number per dimension, so the caller's array must have room for the whole tuple.
  for (std::size_t i = 0; i < t.size(); ++i) primitive[i] = t[i];
}

std::int32_t FakeModel::member_index(std::int32_t s, const std::int32_t* primitive) {
  const Set& set = sets.at(s - 1);
  for (std::size_t m = 0; m < set.members.size(); ++m) {
    bool same = true;
    for (std::int32_t k = 0; k < set.dimension; ++k) same = same && set.members[m][k] == primitive[k];
    if (same) return static_cast<std::int32_t>(m) + 1;
  }
  return 0;
}

std::int32_t FakeModel::insert_member(std::int32_t s, const std::int32_t* primitive) {
  Set& set = sets.at(s - 1);
  // Status 5 refuses a primitive set and 2 reports a tuple already present; a new tuple goes last,
  // so existing member numbers hold.
  if (set.primitive) return 5;
  if (member_index(s, primitive) > 0) return 2;
  set.members.emplace_back(primitive, primitive + set.dimension);
  return 0;
}

std::int32_t FakeModel::find_member(std::int32_t s, const std::string& name) {
  const Set& set = sets.at(s - 1);
  for (std::size_t m = 0; m < set.names.size(); ++m)
    if (set.names[m] == name) return static_cast<std::int32_t>(m) + 1;
  return 0;
}

bool FakeModel::procedure_code(std::int32_t p, std::int32_t& block, std::int32_t& first, std::int32_t& last) {
  auto it = procedures.find(p);
  // The outputs stay untouched when the procedure is unknown.
  if (it == procedures.end()) return false;
  block = 0;
  first = it->second.first;
  last = it->second.second;
  return true;
}

Code& Code::num(double v) {
  words.push_back(tv::op::PUSHN);
  std::int32_t w[2];
  // A number takes three words in all, the opcode and the two halves of the double, which matters
  // when counting positions.
  tv::DOUBLE_TO_INTS(v, w, 2);
  words.push_back(w[0]);
  words.push_back(w[1]);
  return *this;
}

Code& Code::text(const std::string& s) {
  words.push_back(tv::op::PUSH_STR);
  words.push_back(static_cast<std::int32_t>(s.size()));
  // Rounds up to whole words and zero-fills the rest: "par" takes one word, five characters take
  // two, empty text none. The length word before it holds the true character count.
  std::vector<std::int32_t> w((s.size() + 3) / 4, 0);
  for (std::size_t i = 0; i < s.size(); ++i) reinterpret_cast<char*>(w.data())[i] = s[i];
  words.insert(words.end(), w.begin(), w.end());
  return *this;
}

void Code::install(std::int32_t* ws, TVKTYPE& env) const {
  // This is a reference to the environment's own entry, so the block number SETBLK stores in it
  // makes the new block the main one.
  std::int32_t& id = tv::main_code_block(env);
  std::int64_t size = static_cast<std::int64_t>(words.size()) + 16;
  std::int32_t err = 0;
  tv::SETBLK(tv::BT_INT, size, ws, env, id, err);
  if (err != 0) throw std::runtime_error("no room for the code");
  std::int32_t* w = tv::block_words(ws, env, id);
  // Clears the whole block, so the 16 words past the code are zero rather than leftovers.
  std::memset(w, 0, static_cast<std::size_t>(size) * 4);
  std::memcpy(w, words.data(), words.size() * 4);
}

}  // namespace tvtest
