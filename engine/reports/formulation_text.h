// What the sections of the formulation report share: the text of one
// section's declarations, which share lines up to the line width, and the
// writer of a stochastic model's declarations.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "kernel/expr_text.h"
#include "kernel/params.h"
#include "reports/row_formulation.h"
#include "state/tvktype.h"

namespace tv {

// An item that would pass the line width starts a new line (its variable
// parts and the section's reserve count); flush() ends a line, and every
// section ends its last one.
struct DeclarationText {
  TVKTYPE& env;
  std::string text;

  void flush() {
    if (text.empty()) return;
    PRINT_WRAPPED_TEXT(env, {}, text);
    text.clear();
  }
  void add(const std::string& item, std::size_t variable, std::size_t reserve) {
    if (reserve > 0 && !text.empty() &&
        static_cast<std::size_t>(std::max(icell(env, prm::LINLEN), 0)) < text.size() + variable + reserve)
      flush();
    text += item;
  }
};

// The stochastic data as declarations of the modelling language: the stages
// of the random variables, of the variables and rows whose stage was given,
// the outcome tables and their instances, the parametric distributions, the
// sample sizes, the correlations and the chance-constrained sets. False
// after a message.
bool STOCHASTIC_DECLARATIONS(std::int32_t* ws, TVKTYPE& env, FormulationNames& names, DeclarationText& out);

}  // namespace tv
