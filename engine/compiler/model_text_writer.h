// The model loaded in the solver library written as statements of the
// modelling language: the model-file import (TRANSLATE_MODEL) writes every
// row, the model debugger the rows of an infeasible set. Linear rows come
// from the library's coefficients, other rows from their instruction code
// turned back into algebra.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "state/tvktype.h"

namespace tv {

// Legal model names, each given once: ")" dropped, the rest made legal
// (LEGALIZE_NAME, a digit in front prefixed; inner blanks dropped, or with
// keep_blanks made "_" as any other character), and a name that would equal
// one given before, or a word of the language, numbered ("_2", ...).
class LegalNames {
 public:
  explicit LegalNames(bool keep_blanks = false);
  std::string operator()(std::string_view name);

 private:
  bool keep_blanks_;
  std::unordered_set<std::string> taken_;
};

// Statuses of the writer.
inline constexpr std::int32_t TEXT_OK = 0, TEXT_LIBRARY = 2, TEXT_MEMORY = 3, TEXT_CODE = 4, TEXT_DEPTH = 5;

class ModelTextWriter {
 public:
  // The names to write the columns with and the library's model; status
  // of a failed library query in `status` (TEXT_LIBRARY, its code and
  // routine stored for message 191).
  ModelTextWriter(std::int32_t* ws, TVKTYPE& env, std::vector<std::string> column_names);

  // The statement of library row `row` (0-based; -1 the objective) labelled
  // with `label` (none when empty), added to `out` as lines of about 72
  // characters at most. A free row writes nothing; a ranged row is written
  // as two statements, the second labelled from `more` (when given) with
  // the label and "_R". TEXT_CODE: an instruction that has no writing
  // (msg_int[1] its code); TEXT_LIBRARY: a library query failed (code and
  // routine stored).
  std::int32_t row(std::int32_t row, std::string_view label, std::vector<std::string>& out, LegalNames* more = nullptr);

  // The columns that the rows written so far refer to.
  const std::vector<char>& used() const { return used_; }

 private:
  std::int32_t load_code();
  std::int32_t code_text(std::int32_t start, std::int32_t length, std::string& text);
  std::int32_t linear_text(std::int32_t row, std::string& text, double& rhs, char& type);
  void wrap(std::string_view head, const std::string& body, std::vector<std::string>& out) const;
  std::int32_t failed(int rc, const char* routine);

  std::int32_t* ws_;
  TVKTYPE& env_;
  std::vector<std::string> names_;
  std::vector<char> used_;
  std::int32_t rows_ = 0;
  std::int32_t sense_ = 1;
  bool code_loaded_ = false;
  std::vector<std::int32_t> code_, row_start_, row_length_;
  std::vector<double> numbers_;
  std::int32_t obj_start_ = 0, obj_length_ = 0;
  bool ranges_loaded_ = false;
  std::vector<double> ranges_;
  std::vector<std::int32_t> vars_;
  std::vector<double> coefs_;
};

// The number as the model text writes it: exact, minus zero as 0.
std::string number_text(double x);

}  // namespace tv
