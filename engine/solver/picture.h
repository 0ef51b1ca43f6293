// The matrix picture: the nonzero structure of the generated model, one
// character per coefficient, optionally with rows and columns permuted to
// lower-triangular or block form (PICTURE, @PIC). The desktop program draws
// it itself from the permutation (GETPERM) and the names (GETNOPT).
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// The character of a coefficient: a whole number 1..9 as its digit, else a
// letter of "ZYXWVUTABCDEFG" by its magnitude (Z below 1e-6, T below 1, A
// below 10, ..., G from 1e6 on).
char PICTURE_LETTER(double value);

// The permutation of the library's columns and rows: four integer blocks
// (0-based library indices) a the columns in display order, b the
// constraints in display order, c the display position of each column, d
// of each constraint. method 1 a lower-triangular ordering; 2 .. 5 a block
// ordering by decomposition 1, 2, 4 or 5 (the user's blocks) with the
// requested number of blocks; blocks out the blocks found less one.
// status 0; 1 a block could not be had or the user's blocks not loaded; 2
// a library call failed (code and routine stored for message 191); 3 no
// block structure found.
void GETPERM(std::int32_t* ws, TVKTYPE& env, std::int32_t method, std::int32_t requested, std::int32_t& blocks,
             std::int32_t& a, std::int32_t& b, std::int32_t& c, std::int32_t& d, std::int32_t& status);

// The block of every constraint (row_block, one per library constraint)
// and column (column_block, one per column) in the structure the last
// block ordering found (0 the linking part). status 0, or 2 when the
// library fails (code and routine stored for message 191).
void GETPERMBLOCKS(std::int32_t* ws, TVKTYPE& env, std::int32_t* row_block, std::int32_t* column_block,
                   std::int32_t& status);

// The names of the library's columns (kind 1) or rows (the objective
// first when the model has one, then every constraint), blanks removed,
// side by side in a character block with the cumulative end of each in an
// integer block; the count and the longest length. status 0 or the
// workspace's status.
void GETNOPT(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t& text_id, std::int32_t& end_id,
             std::int32_t& count, std::int32_t& longest, std::int32_t& status);

// The read-back's column-wise entries regrouped by row (the objective row
// first, then the constraints): row starts (rows + 2 entries, 1-based), and
// per cell its column (0-based) and its entry (1-based). status 0, or 1
// when a block could not be had (the three released).
void PICTURE_CELLS(std::int32_t* ws, TVKTYPE& env, std::int32_t& starts_id, std::int32_t& columns_id,
                   std::int32_t& entries_id, std::int32_t& status);

// The text picture on the output unit: method 0 in the model's order, 1
// lower-triangular, 2 in blocks (requested: the number of blocks wanted).
void PICTURE_REPORT(std::int32_t* ws, TVKTYPE& env, std::int32_t method, std::int32_t requested);

}  // namespace tv
