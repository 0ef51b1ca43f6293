// Putting the members and values that data sections and data sources supply
// into the model tables: member names into sets, numbers into variables as
// initial values or as fixed data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/tvktype.h"

namespace tv {

// The type codes of variables that hold data (4 and above: a constant).
inline constexpr std::int32_t VAR_TYPE_DATA = 4;
inline constexpr std::int32_t VAR_TYPE_DATA2 = 5;
// Object kinds of STORE_VAR_VALUES: 3 or less a scalar, above 3 an attribute.
inline constexpr std::int32_t STORE_SCALAR = 0;
inline constexpr std::int32_t STORE_ATTRIBUTE = 4;
// Modes of STORE_VAR_VALUES.
// STORE_ASSIGNED: an assignment of a calculation section (the value is
// stored and the variable becomes data unless it is data already).
enum StoreMode : std::int32_t { STORE_INITIAL = 0, STORE_FIXED = 1, STORE_FIXED2 = 2, STORE_ASSIGNED = 3 };

// Status of ADD_PRIMITIVE_MEMBER and ADD_MEMBER_RANGE when the member is
// already one of the set's.
inline constexpr std::int32_t MEMBER_DUPLICATE = 6;

// One more member of primitive set p. status: 0; 6 the set has that member
// already; 2 the member table could not grow.
void ADD_PRIMITIVE_MEMBER(std::int32_t* ws, TVKTYPE& env, std::int32_t p, std::string_view name, std::int32_t& status);
// The members of a range first..last. status: 0; 1 an invalid range (or a
// first member made only of digits other than "1"); 2 the member table could
// not grow; 6 a member the set has already (its name in `duplicate`).
void ADD_MEMBER_RANGE(std::int32_t* ws, TVKTYPE& env, std::int32_t p, std::string first, std::string last,
                      std::int32_t& status, std::string& duplicate);
// The inserts of the message of a member listed twice in `set`: the member
// (a tuple's names separated by blanks) and the set.
void note_duplicate_member(TVKTYPE& env, std::int32_t set, std::string_view member);
// The names of a derived set's tuple: component k is member tuple[k] of
// primitive set sets[k]; separated by blanks.
std::string tuple_text(std::int32_t* ws, const TVKTYPE& env, const std::int32_t* sets, const std::int32_t* tuple,
                       std::int32_t d);
// Member number of `name` within primitive set p, 0 when it is none of its.
std::int32_t find_primitive_member(std::int32_t* ws, const TVKTYPE& env, std::int32_t p, std::string_view name);

// The value of scalar k when one is set (data or an initial value).
bool scalar_value(std::int32_t* ws, const TVKTYPE& env, std::int32_t k, double& value);
// The variable of member m (1-based) of attribute a; 0 while its set has no
// variables.
std::int32_t attribute_variable(std::int32_t* ws, const TVKTYPE& env, std::int32_t a, std::int32_t m);

// `count` names from cell `first` of a names block become the members of
// `set`. status: 0; 1 the member table could not grow; 2 the set has members
// already; 3 the count is no multiple of the set's dimension; 4 a name is no
// member of its parent (the name in MSG_TEXT2); 5 a parent set could not be
// generated; 6 a member listed twice.
void ASSIGN_SET_MEMBERS(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t names_id, std::int32_t first,
                        std::int32_t count, std::int32_t& status);
void assign_set_members(std::int32_t* ws, TVKTYPE& env, std::int32_t set, const std::vector<std::string>& names,
                        std::int32_t& status);

// For each listed object in turn, the next values: a scalar takes one, an
// attribute one per member of its set. status: 0; 1 a variable that is fixed
// already (mode 1; its number in MSG_INT1); 2 an attribute whose set has no
// variables yet.
void STORE_VAR_VALUES(std::int32_t* ws, TVKTYPE& env, const double* values, const std::int32_t* objects,
                      const std::int32_t* kinds, std::int32_t count, std::int32_t mode, std::int32_t& status);
// The number of variables of an object (1 for a scalar, an attribute's set's
// member count).
std::int32_t object_variable_count(std::int32_t* ws, const TVKTYPE& env, std::int32_t object, std::int32_t kind);

// Reads the values of a text data file: numbers into a double block, names
// (field kinds 4 and 5) into a names block; fields counted over the whole file
// modulo `fields` select their kind. expected: the values wanted, or
// PARSE_INT_LIMIT for any multiple of `fields`. status: 0; 1 the file cannot be
// opened; 2 a read error; 3 a field that cannot be read; 4 a wrong total (the
// expected count in MSG_INT2, the total in MSG_INT3); 5 more values than
// expected (MSG_INT2); 6 no workspace.
void READ_TEXT_VALUES(std::int32_t* ws, TVKTYPE& env, std::string_view file_name, std::int32_t fields,
                      std::int32_t expected, const std::int32_t* field_kinds, std::int32_t& numbers_id,
                      std::int32_t& texts_id, std::int32_t& total, std::int32_t& status);

// The members of `set` from the host memory that pointer number `pointer`
// names. status: 0; 1 no such set; 2 no workspace; 3 the set has members
// already; 4 the count of values is no multiple of the dimension; otherwise
// ASSIGN_SET_MEMBERS' status + 4.
void POINTER_SET_MEMBERS(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t pointer, std::int32_t& status);

// TRUE and the integer when a double lies in the integer range and within
// 1e-8 of a whole number.
bool DOUBLE_TO_INT_EXACT(double value, std::int32_t& result);
// A text of a workspace byte block from `start` up to its NUL, at most the
// input line width.
std::string GET_TERM_TEXT(std::int32_t* ws, const TVKTYPE& env, std::int32_t block, std::int32_t start);

}  // namespace tv
