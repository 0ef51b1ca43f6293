// The queries through which a calling program reads a solved model: the
// names and values of the scalar rows of a row object and of the
// variables of an attribute with the sizes it must provide for them, and
// sets, their members and the attributes defined on them, by name or index.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Bit 0 of flags: nonzero entries only (at least CUTOFF in magnitude).
inline constexpr std::int32_t QUERY_NONZERO = 1;

// The row object of the name (object 0 when it is none) and its scalar rows.
std::int32_t GETROWLENGTH(std::int32_t* ws, TVKTYPE& env, std::string_view name, std::int32_t& object);
// The rows' names, each with a NUL, into names (never past it);
// `needed` receives the characters the whole list takes. status 0; 1 the
// rows cannot be gathered; 2 the names did not fit.
void GETROWNAMES(std::int32_t* ws, TVKTYPE& env, std::int32_t object, std::span<char> names, std::int32_t& needed,
                 std::int32_t flags, std::int32_t& count, std::int32_t& status);
// The rows' values (slack or surplus); the caller sizes the array with
// GETROWLENGTH. status 0, or the gathering's failure 1..3.
void GETROWVALUES(std::int32_t* ws, TVKTYPE& env, std::int32_t object, std::int32_t flags, std::int32_t& count,
                  double* values, std::int32_t& status);
// The attribute of the name (0 when it is none) and its member count.
std::int32_t GETATTRLENGTH(std::int32_t* ws, TVKTYPE& env, std::string_view name, std::int32_t& attribute);
// The names of the attribute's variables as GETROWNAMES writes them;
// overflow 1 when they did not fit. Result 1; 0 (count 0) for an attribute
// number outside the attributes or when no solution is at hand.
std::int32_t GETATTRNAMES(std::int32_t* ws, TVKTYPE& env, std::int32_t attribute, std::span<char> names,
                          std::int32_t& needed, std::int32_t flags, std::int32_t& count, std::int32_t& overflow);
// The values of the attribute's variables; status 1 (count 0) for an
// attribute number outside the attributes, no solution at hand, or
// variable tables that cannot be laid out again.
void GETATTRVALUES(std::int32_t* ws, TVKTYPE& env, std::int32_t attribute, std::int32_t flags, std::int32_t& count,
                   double* values, std::int32_t& status);

// Sets and attributes by name and index.
std::int32_t GETSETINDEX(std::int32_t* ws, TVKTYPE& env, std::string_view name);
std::int32_t GETSETLENGTH(std::int32_t* ws, TVKTYPE& env, std::int32_t set);
// The member's name, NUL-terminated and cut to capacity - 1 (a derived set's
// member as "( A, B)" while room is left); capacity out: its length.
std::int32_t GETSETMEMBERNAME(std::int32_t* ws, TVKTYPE& env, std::int32_t set, std::int32_t member,
                              std::int32_t& capacity, char* text);
// For an attribute on a set of exactly two parents: the member names of the
// first parent, each with a NUL, within the text; count their number;
// result the characters used. Otherwise 0, and dimension the parent count.
std::int32_t GETINDEXSET(std::int32_t* ws, TVKTYPE& env, std::string_view attribute, std::span<char> text,
                         std::int32_t& dimension, std::int32_t& count);
std::int32_t GETATTRINDEX(std::int32_t* ws, TVKTYPE& env, std::string_view name);
std::int32_t GETATTRSET(std::int32_t* ws, TVKTYPE& env, std::string_view name);
// The member names of the first of the sets (kind 6, a network of two
// sets: of the first and the third), each with a NUL; count the labels
// (0 when a check fails: a set outside the sets, sets of different parents).
void GETNODELABELS(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, const std::int32_t* sets, std::span<char> text,
                   std::int32_t& count);
// The values of a scalar or of an attribute's members: 0; 1 the name is no
// scalar or attribute; 2 no workspace, or no usable solution.
std::int32_t GETVARPRIMAL(TVKTYPE& env, std::string_view name, double* values);

}  // namespace tv
