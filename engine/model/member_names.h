// Set members by name: model data that arrive as text (text files,
// spreadsheets, databases) name primitive members, while the sets keep
// positions. The normaliser makes incoming member names legal, the finder
// locates a primitive member by name, and the table loader fills primitive
// and derived sets from rows of names and stores attribute values into the
// variables reserved for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Normalises the first `count` 64-character cells of the workspace name
// block in place: leading blanks dropped, "_" in front of a leading digit
// when allowed, upper case, other characters than A-Z, 0-9 and "_" made "_".
// A cell is rewritten (and counted in `changed`) only when the prefix or a
// character changed. `blank` is TRUE (-1) when some name is all blank.
void NORMALIZE_MEMBER_NAMES(std::int32_t* ws, TVKTYPE& env, std::int32_t names_id, std::int32_t count,
                            bool allow_prefix, std::int32_t& blank, std::int32_t& changed);

// A member name from a cell of outside data (a workbook, a database table):
// the cell's first 64 characters made a legal model name and scanned as a
// member name. False when no name comes of it.
bool MEMBER_NAME_OF_CELL(TVKTYPE& env, std::string_view cell, std::string& name);

// The member number (1-based) of the name within primitive set `set` (set
// above 0), or within the first primitive set in set order that holds it
// (set 0 or below; set 0 then becomes that set). Two names are equal up to
// the first position where both hold a blank. 0 when not found, for a set
// number beyond the sets and for a derived set.
void FIND_MEMBER_NAME(std::int32_t* ws, const TVKTYPE& env, std::string_view name, std::int32_t& set,
                      std::int32_t& position);

// Column kinds of a table for SET_ADD_MEMBER_NAMES; any other kind is a
// column of attribute values.
inline constexpr std::int32_t TABLE_PRIMITIVE_NAMES = 4;  // member names of a primitive set
inline constexpr std::int32_t TABLE_TUPLE_COMPONENT = 5;  // one component of a derived set's members

// Loads a table of `rows` rows and `columns` columns, described column by
// column by four int32 workspace blocks:
//  - kind: TABLE_PRIMITIVE_NAMES, TABLE_TUPLE_COMPONENT or an attribute column;
//  - object: the set of a set column; for an attribute column the loader puts
//    there the variable of row 1 and advances it row by row;
//  - stride: written for attribute columns (the attributes of the set);
//  - second object: the primitive set of a set column (of the component for
//    TABLE_TUPLE_COMPONENT); the attribute of an attribute column;
// and two blocks of data taken in row order and column order: one
// 64-character name per set cell, one double per attribute cell.
// mode above 0: values become data (kind code 6); 0: values become starting
// values of variables that hold no data; below 0: values are not stored.
// status: 0 done; 1 the workspace or the variable tables could not grow, a
// name could not be entered or a parent set could not be generated; 2 a
// component name is no member of its primitive set (the name in MSG_TEXT2)
// or a value falls outside the set's variables; 3 a parent set could not be
// generated while adding a tuple; 4 the tuple is a member already. Rows
// loaded before a failure stay loaded.
void SET_ADD_MEMBER_NAMES(std::int32_t* ws, TVKTYPE& env, std::int32_t object_id, std::int32_t stride_id,
                          std::int32_t kind_id, std::int32_t second_id, std::int32_t names_id, std::int32_t values_id,
                          std::int32_t rows, std::int32_t columns, std::int32_t mode, std::int32_t& status);

}  // namespace tv
