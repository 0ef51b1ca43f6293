// The arguments of @ODBC in their normal form: text 1 the data source, text
// 2 the table, texts 3 and up one column name per column, every missing or
// empty one filled with its default (the model title as data source, a
// set's name as table, object or index-set names as columns). The parsers
// serve the compiler (sets and data sections) and the @ODBC handlers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/link_records.h"
#include "state/tvktype.h"

namespace tv::db {

// Item classes (IO_ITEM_KIND) the parsers tell apart: 0..3 scalar, 4..7
// attribute, 8..11 row, and these.
inline constexpr std::int32_t CLASS_SCALAR = 0, CLASS_ATTRIBUTE = 4, CLASS_ROW = 8, CLASS_SET = 12, CLASS_TEXT = 13,
                              CLASS_CALLER_VALUE = 26;

// One object of an @ODBC call: its index (at or below 0 a special output
// code) and class.
using IoItem = LinkItem;

enum ArgsStatus : std::int32_t {
  ARGS_OK = 0,
  ARGS_INVALID = 1,       // wrong number of texts, or a default that cannot be had
  ARGS_MEMORY = 2,        // (kept for the callers' tables; containers report by exception)
  ARGS_LENGTHS = 3,       // defaulted columns of objects of different lengths
  ARGS_CALLER_VALUE = 4,  // a column of a caller's value (class 26) needs a default name
};

// Columns of an item: a set as many as its index positions (at least 1),
// anything else one.
std::int32_t item_columns(std::int32_t* ws, const TVKTYPE& env, const IoItem& item);

// ODBCARG3: output (at run time and in data sections). The columns are the
// items' columns; the default table is the set of the first set item, or of
// the first attribute when one comes before any set; an empty title cannot
// be the default data source.
std::int32_t ODBCARG3(std::int32_t* ws, TVKTYPE& env, std::vector<std::string>& texts, const std::vector<IoItem>& items);

// ODBCARGS: the members of a set in a sets section: one column per index
// position of the set, named by its index sets (the set's own name when it
// is primitive); the table is named by the set.
std::int32_t ODBCARGS(std::int32_t* ws, TVKTYPE& env, std::vector<std::string>& texts, std::int32_t set);

// Forms of ODBCARGS_DEFAULT: the items kept are those that are not sets
// (their columns named by the items) or the sets alone (their columns named
// by the index sets of the table's set).
enum DefaultForm : std::int32_t { FORM_OBJECTS = 0, FORM_SETS = 2 };

// ODBCARGS_DEFAULT: input. Every item counts its columns, kept or not; only
// the kept items keep their columns, and `items` becomes the kept items. The
// default table is named by the table's set (none for set 0: status 1).
std::int32_t ODBCARGS_DEFAULT(std::int32_t* ws, TVKTYPE& env, std::int32_t table_set, std::int32_t form,
                              std::vector<std::string>& texts, std::vector<IoItem>& items);

// The model's names of objects (trailing blanks dropped).
std::string set_name(std::int32_t* ws, const TVKTYPE& env, std::int32_t set);
std::string item_name(std::int32_t* ws, const TVKTYPE& env, const IoItem& item);
// The defining set of an attribute.
std::int32_t attribute_set(std::int32_t* ws, const TVKTYPE& env, std::int32_t attribute);
// The index sets of a set (the set itself when it is primitive).
std::vector<std::int32_t> index_sets(std::int32_t* ws, const TVKTYPE& env, std::int32_t set);

}  // namespace tv::db
