// Lays out the tables of a small compiled model directly, as the compiler
// leaves them, for tests of the routines that read them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/recording_host.h"

namespace tvtest {

class ModelFixture {
 public:
  explicit ModelFixture(Engine& e);

  // A primitive set with its members; returns the set number.
  int primitive_set(const std::string& name, const std::vector<std::string>& members);
  // A set over primitive parents: dense (every combination) or with the
  // listed member tuples (sparse, hashed).
  int derived_set(const std::string& name, const std::vector<int>& parents, bool dense,
                  const std::vector<std::vector<int>>& tuples = {});
  // An attribute of the set declared last.
  int attribute(const std::string& name);
  int scalar(const std::string& name, std::int32_t class_code = 0);
  // A row named `name` ("" unnamed) with (set, member index) subscripts.
  int row(const std::string& name, const std::vector<std::pair<int, int>>& subscripts = {});
  // Numbers the variables: scalars first, then each set's attribute elements.
  void number_variables();
  // Any name table of a kind.
  void add_name(tv::NameKind kind, const std::string& name);
  // Index variables in scope, innermost last.
  void push_index(const std::string& name);

 private:
  Engine& e_;
  std::vector<std::int32_t> ndxstb_, lxstub_{1}, lastub_{1}, inxntr_, members_, itsdns_, idownr_;
  std::vector<std::int32_t> row_names_, row_starts_{1}, row_subs_;
  std::vector<std::int32_t> scalar_class_;
  void write_tables();
};

}  // namespace tvtest
