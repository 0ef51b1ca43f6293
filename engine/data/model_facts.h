// Facts of the compiled and generated model that the data interfaces and
// the reports read about their objects: an attribute's set and place, the
// primitive index sets of a set and the names of a member's components,
// where a variable or a row stands in the solver library's model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// The set on which attribute a is defined, and a's place (1-based) among the
// attributes of that set.
std::int32_t attribute_set(std::int32_t* ws, const TVKTYPE& env, std::int32_t a);
std::int32_t attribute_place(std::int32_t* ws, const TVKTYPE& env, std::int32_t a);
// The attributes defined on set s.
std::int32_t set_attribute_count(std::int32_t* ws, const TVKTYPE& env, std::int32_t s);
// The index sets of set s, its primitive parents in order (a primitive set
// is its own single index set); returns their count, at most 48.
std::int32_t index_sets(std::int32_t* ws, const TVKTYPE& env, std::int32_t s, std::int32_t* out);
// The member index of member m of set s within each index set (the member
// itself for a primitive set); returns their count.
std::int32_t member_components(std::int32_t* ws, const TVKTYPE& env, std::int32_t s, std::int32_t m, std::int32_t* out);
// The name of the member of primitive set p at index i, without blanks.
std::string_view primitive_member_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t p, std::int32_t i);
// The name of a set, an attribute, a scalar or a row object without blanks.
std::string_view object_table_name(std::int32_t* ws, const TVKTYPE& env, NameKind kind, std::int32_t i);

// The 0-based column of variable v in the solver library's model, -1 when
// it is not one (data, or fixed by the structural analysis).
std::int32_t variable_column(std::int32_t* ws, const TVKTYPE& env, std::int32_t v);
// True when column j occurs nonlinearly in the loaded model.
bool column_nonlinear(std::int32_t* ws, const TVKTYPE& env, std::int32_t j);
// The solver library's row of generated row r: its 0-based constraint, -1
// for the objective, -2 when the row is not in the library's model.
std::int32_t library_row(std::int32_t* ws, const TVKTYPE& env, std::int32_t r);
// True when library constraint i is not linear (quadratic or general).
bool library_row_nonlinear(const TVKTYPE& env, std::int32_t i);
// True when the objective is not linear.
bool objective_nonlinear(std::int32_t* ws, const TVKTYPE& env);

}  // namespace tv
