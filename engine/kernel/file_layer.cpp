/*
 * Opens, reads, writes and closes C streams held as 64-bit units, and lets a rewritten file appear
 * under its name only when complete. FILE_OPEN sends a plain "w" mode to a ReplacingFile's path
 * and records the pair in a map keyed by the stream. FILE_CLOSE takes the entry out and commits
 * it; FILE_DISCARD takes it out and lets the destructor remove the temporary file. Other modes and
 * in-place writes have no entry and go straight to the named file.
 */
#include "kernel/file_layer.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace tv {
namespace {

namespace fs = std::filesystem;

FILE* as_file(std::int64_t unit) { return reinterpret_cast<FILE*>(unit); }

// The files open to replace their targets, by their C handle.
std::mutex replacing_lock;
// Callers hold replacing_lock while they use the map.
std::map<FILE*, std::unique_ptr<ReplacingFile>>& replacing() {
  static std::map<FILE*, std::unique_ptr<ReplacingFile>> files;
  return files;
}

// The entry must leave the map before fclose, because a later fopen may get the same FILE address.
// Null means the stream replaces nothing.
std::unique_ptr<ReplacingFile> take_replacing(FILE* f) {
  const std::lock_guard<std::mutex> hold(replacing_lock);
  auto it = replacing().find(f);
  if (it == replacing().end()) return nullptr;
  std::unique_ptr<ReplacingFile> r = std::move(it->second);
  replacing().erase(it);
  return r;
}

// The permissions a new file gets (0666 less the process's mask).
mode_t new_file_mode() {
  // umask can be read only by setting it, so the next call puts the old mask back. A mask of 022
  // gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

// Each return that leaves path_ empty makes ready() false.
ReplacingFile::ReplacingFile(const std::string& target) : target_(target) {
  if (target.empty()) return;
  std::error_code ec;
  // A link is followed: the file it names is replaced, the link stays.
  if (fs::is_symlink(target, ec)) {
    const fs::path real = fs::canonical(target, ec);
    if (!ec) target_ = real.string();
  }
  struct stat st {};
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return;
  // Renaming over a device or pipe would put a regular file in its place, so it is written
  // directly.
  if (exists && !S_ISREG(st.st_mode)) {
    in_place_ = true;
    path_ = target_;
    return;
  }
  const fs::path t(target_);
  const fs::path folder = t.has_parent_path() ? t.parent_path() : fs::path(".");
  // "out/rep.txt" gives "out/.rep.txt.XXXXXX", whose X's mkstemp fills in. Staying in the same
  // folder keeps the later rename within one file system.
  std::string temp = (folder / ("." + t.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd >= 0) {
    ::close(fd);
    path_ = temp;
    return;
  }
  // A folder that takes no new file: an existing file that may be written
  // is written in place, as nothing else can be done.
  if (exists && ::access(target_.c_str(), W_OK) == 0) {
    in_place_ = true;
    path_ = target_;
  }
}

ReplacingFile::~ReplacingFile() {
  if (!done_ && !in_place_ && !path_.empty()) ::unlink(path_.c_str());
}

bool ReplacingFile::commit() {
  if (path_.empty() || done_) return false;
  // From here the destructor leaves the file alone; a failure is cleaned up below.
  done_ = true;
  if (in_place_) return true;
  struct stat st {};
  // mkstemp creates its file for the owner only, so the target's permissions, or a new file's,
  // must be set.
  const mode_t mode = ::stat(target_.c_str(), &st) == 0 ? st.st_mode & 07777 : new_file_mode();
  bool ok = false;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    // The data is synced before the rename, so the target's name does not pass to contents still
    // unwritten.
    ok = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close comes first in the expression so that it runs even after a failure.
    ok = ::close(fd) == 0 && ok;
  }
  ok = ok && std::rename(path_.c_str(), target_.c_str()) == 0;
  if (!ok) ::unlink(path_.c_str());
  return ok;
}

std::int64_t FILE_OPEN(const char* name, const char* mode, FileWrite write) {
  // Text and binary modes are the same here; drop the 't' that C on other
  // systems needs for text mode.
  char m[8];
  int n = 0;
  for (const char* p = mode; *p && n < 7; ++p)
    if (*p != 't') m[n++] = *p;
  m[n] = '\0';
  if (name == nullptr || name[0] == '\0') return 0;
  // Reading, appending and "+" modes need the file's present contents or direct access, so they
  // bypass replacement.
  if (m[0] != 'w' || std::strchr(m, '+') != nullptr || write == FileWrite::InPlace)
    return reinterpret_cast<std::int64_t>(std::fopen(name, m));
  auto r = std::make_unique<ReplacingFile>(name);
  if (!r->ready()) return 0;
  FILE* f = std::fopen(r->path().c_str(), m);
  // Returning here destroys r, which removes the temporary file.
  if (f == nullptr) return 0;
  const std::lock_guard<std::mutex> hold(replacing_lock);
  replacing()[f] = std::move(r);
  return reinterpret_cast<std::int64_t>(f);
}

int FILE_CLOSE(std::int64_t& unit) {
  if (unit == 0) return -1;
  FILE* f = as_file(unit);
  // Cleared before the outcome is known: a failed close also leaves the unit closed.
  unit = 0;
  std::unique_ptr<ReplacingFile> r = take_replacing(f);
  // A write that failed before leaves its mark on the stream.
  const bool written = std::fflush(f) == 0 && std::ferror(f) == 0;
  int rc = std::fclose(f);
  if (r == nullptr) return rc;
  if (rc == 0 && !written) rc = EIO;
  // When the commit is skipped, r still removes the temporary file on return.
  if (rc == 0 && !r->commit()) rc = EIO;
  return rc;
}

int FILE_DISCARD(std::int64_t& unit) {
  if (unit == 0) return -1;
  FILE* f = as_file(unit);
  unit = 0;
  // r outlives the fclose, then its destructor unlinks the uncommitted temporary file.
  std::unique_ptr<ReplacingFile> r = take_replacing(f);
  return std::fclose(f);
}

bool FILE_GETS(char* buffer, int capacity, std::int64_t unit) {
  if (unit == 0 || capacity < 2) return false;
  return std::fgets(buffer, capacity, as_file(unit)) != nullptr;
}

bool FILE_EOF(std::int64_t unit) { return unit == 0 || std::feof(as_file(unit)) != 0; }

int FPUT_LINE(const char* text, std::int64_t unit) {
  FILE* f = as_file(unit);
  if (std::fputs(text, f) < 0 || std::fputc('\n', f) == EOF) return -1;
  return 0;
}

int FPUT_TEXT(const char* text, std::int64_t unit) { return std::fputs(text, as_file(unit)) < 0 ? -1 : 0; }

bool FILE_EXISTS(const char* name) {
  struct stat st;
  return name != nullptr && name[0] != '\0' && ::stat(name, &st) == 0;
}

bool FILE_WRITABLE(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  struct stat st;
  if (::stat(name, &st) == 0) return S_ISREG(st.st_mode) && ::access(name, W_OK) == 0;
  // O_EXCL makes the call fail if the name has appeared since the stat, so an existing file is
  // never opened.
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string FULL_PATH(const char* name) {
  std::error_code ec;
  auto p = std::filesystem::absolute(name, ec);
  // The path is normalised as text only: "/a/../b" becomes "/b" without looking at links.
  return ec ? std::string(name) : p.lexically_normal().string();
}

int CMP_NOCASE(const char* a, const char* b) { return ::strcasecmp(a, b); }

int CMP_TEXT(const char* a, const char* b) {
  int c = std::strcmp(a, b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace tv
