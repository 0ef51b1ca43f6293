// Name tables: a workspace block of 64-character name cells in the order of
// definition plus an open-addressing hash block from a name to its index.
// The fixed-width name cells, the hash functions of names and of integer
// tuples, and the prime search used to size hash blocks.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Bucket 1..size of the bytes of a name (each byte sign-extended); the empty
// name hashes to 1.
std::int32_t HASH_NAME(std::string_view text, std::int32_t size);
// Bucket 1..size of n signed 32-bit values; n <= 0 gives 1.
std::int32_t HASH_TUPLE(const std::int32_t* values, std::int32_t n, std::int32_t size);
// The smallest prime >= n; n itself when n <= 3.
std::int32_t NEXT_PRIME(std::int32_t n);

// Appends the name (its length without trailing blanks, at most 64) as index
// count + 1 and enters it in the hash. It does not look for an equal name.
// err 1 when a block could not be had; the table is then unchanged.
void NAMETAB_ADD(std::int32_t* ws, TVKTYPE& env, NameTable& table, std::string_view name, std::int32_t& err);
// Rebuilds the hash block at a larger prime size. On failure (err 1) the old
// hash stays in force.
void NAMETAB_REHASH(std::int32_t* ws, TVKTYPE& env, NameTable& table, std::int32_t& err);
// The index of the name; or -b, b the empty slot where the search ended; or 0
// when the table has no hash block or every slot was probed.
std::int32_t NAMETAB_FIND(std::int32_t* ws, const TVKTYPE& env, const NameTable& table, std::string_view name);
// The check value of a name (no trailing blanks, at most 64 characters, as
// the table keeps it), which places it in every table.
std::int32_t NAME_CHECK(std::string_view name);
// Asks the memory for the bucket where the search of a name of that check
// value would begin, ahead of the search: a hint that reads and changes
// nothing. Worth it for a table too large for the cache.
void NAMETAB_PREFETCH(std::int32_t* ws, const TVKTYPE& env, const NameTable& table, std::int32_t check);
// As NAMETAB_FIND, passing over entries whose index lies outside low..high.
std::int32_t NAMETAB_FIND_IN(std::int32_t* ws, const TVKTYPE& env, const NameTable& table, std::string_view name,
                             std::int32_t low, std::int32_t high);

// The length of a name cell: the position of its last non-blank character.
std::int32_t name_length(const char* cell, std::int32_t width);
// Copies cell i (1-based) of the given width into the buffer (at most
// capacity characters, blank padded) and returns the name's length.
std::int32_t GET_NAME_W(const char* first, std::int32_t i, std::int32_t width, char* buffer, std::int32_t capacity);
// Writes the first length characters of the text into 64-character cell i
// and pads the cell with blanks.
void PUT_NAME(char* first, std::int32_t i, std::string_view text, std::int32_t length);
// The same for a character buffer of a given capacity and a cell width.
void PUT_NAME_W(char* buffer, std::int32_t capacity, std::int32_t i, std::string_view text, std::int32_t length,
                std::int32_t width);
// Cell i of a workspace name block copied into the buffer; its length.
std::int32_t GET_NAME(std::int32_t* ws, const TVKTYPE& env, std::int32_t names_id, std::int32_t i, char* buffer,
                      std::int32_t capacity);
// Cell i of a workspace name block without trailing blanks (valid until the
// next allocation).
std::string_view name_cell(std::int32_t* ws, const TVKTYPE& env, std::int32_t names_id, std::int32_t i);

}  // namespace tv
