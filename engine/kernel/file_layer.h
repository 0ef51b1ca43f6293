// The thin C file layer under every engine file. A unit variable is a 64-bit
// cell holding a C FILE handle, 0 when closed.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

// Opens a file with a C mode ("rt", "wt", "w", "a", "w+", ...); 0 on failure.
std::int64_t FILE_OPEN(const char* name, const char* mode);
// 0 closed (the variable set to 0); the C library's error otherwise; -1 when
// the variable is already 0.
int FILE_CLOSE(std::int64_t& unit);
// Reads at most capacity - 1 characters of one line into buffer (NUL-terminated).
// Returns false at end of file or on a read error.
bool FILE_GETS(char* buffer, int capacity, std::int64_t unit);
bool FILE_EOF(std::int64_t unit);
// Writes the text (up to its NUL) and a line feed; negative on failure, else 0.
int FPUT_LINE(const char* text, std::int64_t unit);
// Writes the text without a line end; negative on failure, else 0.
int FPUT_TEXT(const char* text, std::int64_t unit);
bool FILE_EXISTS(const char* name);
// True when the file can be written: an existing regular file that may be
// written (left as it is: nothing is opened), or a new file that could be
// created (it is created, empty).
bool FILE_WRITABLE(const char* name);
// Absolute path of a name.
std::string FULL_PATH(const char* name);
int CMP_NOCASE(const char* a, const char* b);
int CMP_TEXT(const char* a, const char* b);

}  // namespace tv
