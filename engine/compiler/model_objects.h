// Entering the named objects of a model into its tables as the compiler meets
// them: scalars, rows, submodels, procedures and the other kinds, and the
// index variables in scope.
#pragma once

#include <cstdint>
#include <string_view>

#include "compiler/compile_codes.h"
#include "model/name_lookup.h"
#include "state/compile_cells.h"
#include "state/tvktype.h"

namespace tv {

// Status of the table growth routines: 0, or the compile code of a table
// that could not be grown.
inline constexpr std::int32_t TABLE_GROWTH_FAILED = compile_code(Msg::CompilerOutOfMemory);
static_assert(TABLE_GROWTH_FAILED == 41);

// A new scalar variable (the name is in no table); returns its variable number.
std::int32_t enter_scalar(std::int32_t* ws, TVKTYPE& env, std::string_view name, std::int32_t& status);
// A new name of a kind whose table holds only names (rows, submodels,
// procedures, SOS sets, distributions, instances, chance sets).
std::int32_t enter_name(std::int32_t* ws, TVKTYPE& env, NameKind kind, std::string_view name, std::int32_t& status);
// The variable number of scalar k.
inline std::int32_t scalar_variable(std::int32_t k) { return k; }

// Index variables in scope (innermost last): a new entry, and the count back.
std::int32_t push_index(TVKTYPE& env, std::string_view name);
void pop_indices(TVKTYPE& env, std::int32_t count);

// Appends a word to a list block (doubling, at least 64 words); false when
// the block cannot grow.
bool list_append(std::int32_t* ws, TVKTYPE& env, WordList& list, std::int32_t value);
bool list_append(std::int32_t* ws, TVKTYPE& env, IntList& list, std::int32_t value);
// Word i (1-based) of a list.
std::int32_t& list_word(std::int32_t* ws, const TVKTYPE& env, std::int32_t id, std::int32_t i);

}  // namespace tv
