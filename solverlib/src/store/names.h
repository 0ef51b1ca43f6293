// The names of a model's rows and variables, generic where none were given.
#pragma once

#include <string>

#include "store/store.h"

namespace pelka {

std::string var_name(const Model& m, std::int32_t j);  // "C1", ... when unnamed
std::string row_name(const Model& m, std::int32_t i);  // "R1", ... when unnamed
std::string objective_name(const Model& m);            // "OBJ" when unnamed

}  // namespace pelka
