#include "kernel/file_layer.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tv {
namespace {

FILE* as_file(std::int64_t unit) { return reinterpret_cast<FILE*>(unit); }

}  // namespace

std::int64_t FILE_OPEN(const char* name, const char* mode) {
  // Text and binary modes are the same here; drop the 't' that C on other
  // systems needs for text mode.
  char m[8];
  int n = 0;
  for (const char* p = mode; *p && n < 7; ++p)
    if (*p != 't') m[n++] = *p;
  m[n] = '\0';
  if (name == nullptr || name[0] == '\0') return 0;
  FILE* f = std::fopen(name, m);
  return reinterpret_cast<std::int64_t>(f);
}

int FILE_CLOSE(std::int64_t& unit) {
  if (unit == 0) return -1;
  int rc = std::fclose(as_file(unit));
  unit = 0;
  return rc;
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

int FPUT_TEXT(const char* text, std::int64_t unit) {
  return std::fputs(text, as_file(unit)) < 0 ? -1 : 0;
}

bool FILE_EXISTS(const char* name) {
  struct stat st;
  return name != nullptr && name[0] != '\0' && ::stat(name, &st) == 0;
}

bool FILE_WRITABLE(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  struct stat st;
  if (::stat(name, &st) == 0) return S_ISREG(st.st_mode) && ::access(name, W_OK) == 0;
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string FULL_PATH(const char* name) {
  std::error_code ec;
  auto p = std::filesystem::absolute(name, ec);
  return ec ? std::string(name) : p.lexically_normal().string();
}

int CMP_NOCASE(const char* a, const char* b) { return ::strcasecmp(a, b); }

int CMP_TEXT(const char* a, const char* b) {
  int c = std::strcmp(a, b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace tv
