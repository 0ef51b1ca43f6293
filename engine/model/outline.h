// The two lists of the host's model browser: the model outline, filled by
// the compiler while it compiles with the outline mode (entries of the model
// text with their lines), and the object view, rebuilt from the model tables
// after each solve (sets and their attributes, rows, scalars). The host reads
// both entry by entry (GETOUTLOBJ, GETOBJVWOBJ) after NEWOUTLINESREADY.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Kinds of the entries. The object view uses 1, 2, 7, 8, 11, 13, 14, 17 and
// 18; the outline the same codes for the same objects and its own for the
// parts of the model text.
namespace browser_kind {
inline constexpr std::int32_t MODEL = 1;          // object view root: "MODEL:" / "MODEL title:"
inline constexpr std::int32_t SETS = 2;           // "SETS:" (outline: "SETS name:" for a named section)
inline constexpr std::int32_t MODEL_BLOCK = 3;    // outline: "MODEL BLOCK:", model statements
inline constexpr std::int32_t SUBMODEL = 4;       // outline: "SUBMODEL name:"
inline constexpr std::int32_t CALC = 5;           // outline: "CALC:"
inline constexpr std::int32_t OUTLINE_ROOT = 6;   // outline root: "MODEL:"
inline constexpr std::int32_t SET = 7;            // a set; a derived one with "( parents)"
inline constexpr std::int32_t ATTRIBUTE = 8;      // an attribute of the set above
inline constexpr std::int32_t DATA = 9;           // outline: "DATA:"
inline constexpr std::int32_t INIT = 10;          // outline: "INIT:"
inline constexpr std::int32_t SCALAR = 11;        // a scalar variable
inline constexpr std::int32_t PROCEDURE = 12;     // outline: "PROCEDURE name:"
inline constexpr std::int32_t ROW = 13;           // a named row; object view: also an unnamed row's number
inline constexpr std::int32_t UNNAMED_ROWS = 14;  // "<UNNAMED ROWS>"; outline: "<UNNAMED ROW>"
inline constexpr std::int32_t CONDITION = 16;     // outline: "<CONDITION>" of a derived set
inline constexpr std::int32_t SCALARS = 17;       // "SCALARS:"
inline constexpr std::int32_t ROWS = 18;          // "ROWS:"
}  // namespace browser_kind

// The longest name a reader hands out.
inline constexpr std::int32_t BROWSER_NAME_LIMIT = 255;

// The outline. OUTLINE_ADD appends an entry (status 0, 1 when a block cannot
// grow); ADDOBJTOOUTLINE appends text to the name of the last entry (status
// 1 also when there is none).
std::int32_t OUTLINE_ADD(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t level, std::int32_t line,
                         std::string_view name);
std::int32_t ADDOBJTOOUTLINE(std::int32_t* ws, TVKTYPE& env, std::string_view text);
// Sizes the outline's blocks to what they hold.
void TRIM_OUTLINE(std::int32_t* ws, TVKTYPE& env);
// Releases the outline (the object view stays); the section kind becomes -1.
void DELETEOUTLINE(std::int32_t* ws, TVKTYPE& env);

// The object view.
std::int32_t OBJVIEW_ADD(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t level, std::string_view name);
void CLEAR_OBJVIEW(std::int32_t* ws, TVKTYPE& env);
void TRIM_OBJVIEW(std::int32_t* ws, TVKTYPE& env);
// Rebuilds the object view from the model tables: status 0, 1 when a block
// cannot grow (the entries made before stay).
std::int32_t BUILD_OBJVIEW(std::int32_t* ws, TVKTYPE& env);

// The readers: entry i (1-based) with its codes and its name, cut to 255
// characters and NUL-terminated (text holds at least 256 bytes); for an i
// out of range the codes are -1 and the text is empty.
std::int32_t GETOUTLOBJCOUNT(const TVKTYPE& env);
void GETOUTLOBJ(std::int32_t* ws, const TVKTYPE& env, std::int32_t i, std::int32_t& kind, std::int32_t& level,
                std::int32_t& extra, char* text);
std::int32_t GETOBJVWCOUNT(const TVKTYPE& env);
void GETOBJVWOBJ(std::int32_t* ws, const TVKTYPE& env, std::int32_t i, std::int32_t& kind, std::int32_t& level,
                 char* text);

// A diagnostic listing of the outline on the output unit; a level that jumps
// by more than one shows "INVALID OUTLINE" in the host's message box.
void DUMP_OUTLINE(std::int32_t* ws, TVKTYPE& env, std::string_view tag);

// The text of member `member` of set `set`: a primitive set's member name, a
// set over one parent its parent's member name, over several parents
// "(m1,m2,..)". At most `capacity` characters; capacity out holds those
// written. status 1 (nothing written) for a set or member out of range, else 0.
void MEMBER_TEXT(std::int32_t* ws, const TVKTYPE& env, std::int32_t set, std::int32_t member, char* text,
                 std::int32_t& capacity, std::int32_t& status);

}  // namespace tv
