// A small model for tests of the interpreters: variables, primitive and
// derived sets, attributes and procedures held in plain vectors, and an
// assembler that writes compiled code into the engine's main code block.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "compiler/instruction_list.h"
#include "executor/model_access.h"
#include "kernel/memory.h"

namespace tvtest {

class FakeModel : public tv::ModelAccess {
 public:
  struct Set {
    std::vector<std::vector<std::int32_t>> members;  // primitive member numbers
    std::vector<std::string> names;                  // primitive sets: member names
    std::int32_t dimension = 1;
    bool primitive = true;
    bool generated = true;
  };
  std::vector<double> values;  // variable v at values[v - 1]
  std::vector<bool> has_value;
  std::vector<std::string> names;
  std::vector<Set> sets;                                                     // set s at sets[s - 1]
  std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> attributes;  // a -> set, first var
  std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> procedures;  // p -> first, last

  std::int32_t add_variable(const std::string& name, double v, bool set = true);
  std::int32_t add_primitive_set(int n);
  std::int32_t add_derived_set(const std::vector<std::vector<std::int32_t>>& tuples);
  // An attribute over set s: one new variable per member, no values.
  std::int32_t add_attribute(std::int32_t s, const std::string& name);

  std::int32_t variable_count() override { return static_cast<std::int32_t>(values.size()); }
  double variable_value(std::int32_t v) override { return values.at(v - 1); }
  void set_variable_value(std::int32_t v, double x) override {
    values.at(v - 1) = x;
    has_value.at(v - 1) = true;
  }
  bool variable_has_value(std::int32_t v) override { return has_value.at(v - 1); }
  bool variable_is_fixed(std::int32_t v) override { return has_value.at(v - 1) && fixed.at(v - 1); }
  void fix_variable(std::int32_t v, double x) override {
    set_variable_value(v, x);
    fixed.at(v - 1) = true;
  }
  void release_variable(std::int32_t v) override { fixed.at(v - 1) = false; }
  std::vector<bool> fixed;
  std::int32_t variable_kind(std::int32_t v) override { return kinds.count(v) ? kinds[v] : 0; }
  std::map<std::int32_t, std::int32_t> kinds;
  std::int32_t attribute_element(std::int32_t a, std::int32_t m) override;
  std::int32_t attribute_set(std::int32_t a) override { return attributes.at(a).first; }
  std::int32_t set_count() override { return static_cast<std::int32_t>(sets.size()); }
  std::int32_t set_dimension(std::int32_t s) override { return sets.at(s - 1).dimension; }
  bool set_is_primitive(std::int32_t s) override { return sets.at(s - 1).primitive; }
  std::int32_t set_size(std::int32_t s) override { return static_cast<std::int32_t>(sets.at(s - 1).members.size()); }
  bool set_generated(std::int32_t s) override { return sets.at(s - 1).generated; }
  void set_member(std::int32_t s, std::int32_t m, std::int32_t* primitive) override;
  std::int32_t member_index(std::int32_t s, const std::int32_t* primitive) override;
  std::int32_t primitive_parent(std::int32_t s, std::int32_t) override { return s; }
  std::int32_t find_member(std::int32_t s, const std::string& name) override;
  std::int32_t insert_member(std::int32_t s, const std::int32_t* primitive) override;
  std::string variable_name(std::int32_t v) override { return names.at(v - 1); }
  std::string row_name(std::int32_t r) override { return "ROW" + std::to_string(r); }
  std::string member_name(std::int32_t s, std::int32_t m) override { return sets.at(s - 1).names.at(m - 1); }
  bool procedure_code(std::int32_t p, std::int32_t& block, std::int32_t& first, std::int32_t& last) override;
};

// Writes compiled code word by word.
class Code {
 public:
  Code& op(std::int32_t code) {
    words.push_back(code);
    return *this;
  }
  Code& op(std::int32_t code, std::int32_t w1) {
    words.push_back(code);
    words.push_back(w1);
    return *this;
  }
  Code& op(std::int32_t code, std::int32_t w1, std::int32_t w2) {
    words.push_back(code);
    words.push_back(w1);
    words.push_back(w2);
    return *this;
  }
  Code& num(double v);
  Code& text(const std::string& s);
  // The position the next word will have.
  std::int32_t here() const { return static_cast<std::int32_t>(words.size()) + 1; }
  // A jump operand that lands on `target` when it is written next.
  std::int32_t to(std::int32_t target) const { return target - (here() + 1); }
  // Patches the operand at position p to jump to target.
  void patch(std::int32_t p, std::int32_t target) { words[p - 1] = target - p; }
  std::int32_t last() const { return static_cast<std::int32_t>(words.size()); }
  // Puts the code into a new block and makes it the main code block.
  void install(std::int32_t* ws, TVKTYPE& env) const;

  std::vector<std::int32_t> words;
};

}  // namespace tvtest
