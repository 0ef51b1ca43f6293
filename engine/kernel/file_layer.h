// The thin C file layer under every engine file. A unit variable is a 64-bit
// cell holding a C FILE handle, 0 when closed.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

// A file that replaces another only once it is complete: it is written beside
// its target (a temporary file in the same folder) and renamed over it by
// commit(), with the target's permissions; a failed write (a full disk) or a
// file never committed leaves what was there as it was. A target that is no
// regular file (a device, a pipe), or one in a folder that takes no new file,
// is written in place; a folder is no target at all.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::string& target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False when there is nowhere to write (no such folder, no right to it).
  bool ready() const { return !path_.empty(); }
  // Where the writer writes: the temporary file, or the target itself.
  const std::string& path() const { return path_; }
  bool in_place() const { return in_place_; }
  // The file written takes the target's place (synced first). False when
  // that failed: the target stays as it was, the temporary file is gone.
  bool commit();

 private:
  std::string target_, path_;
  bool in_place_ = false, done_ = false;
};

// A file written by a writer that takes a path (the solver library's file
// writers): write(path) writes the ReplacingFile, which replaces the target
// when it returned 0. Its result; -1 when there was nowhere to write or the
// file could not take the target's place.
template <class Write>
int WRITE_REPLACING(const std::string& name, Write&& write) {
  ReplacingFile out(name);
  if (!out.ready()) return -1;
  const int rc = write(out.path().c_str());
  if (rc != 0) return rc;
  return out.commit() ? 0 : -1;
}

// How a file opened with a writing mode ("w", "wt") takes the place of one
// of its name: replaced when the unit is closed (a ReplacingFile), or
// emptied at once and written in place (a log that is to grow in view).
enum class FileWrite { Replace, InPlace };
// Opens a file with a C mode ("rt", "wt", "w", "a", ...); 0 on failure.
std::int64_t FILE_OPEN(const char* name, const char* mode, FileWrite write = FileWrite::Replace);
// 0 closed (the variable set to 0); the C library's error otherwise; -1 when
// the variable is already 0. A file opened to replace its target replaces it
// now, when every write and the close succeeded; else (EIO) the target stays
// as it was.
int FILE_CLOSE(std::int64_t& unit);
// Closes the unit without replacing the target: what was written is dropped
// (a file opened to append keeps what was written). 0, or as FILE_CLOSE.
int FILE_DISCARD(std::int64_t& unit);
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
