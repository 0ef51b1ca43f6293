// The twelve services of the callable host, which the callable build of the
// engine binds by name when it is loaded. The host handle of each call holds
// the address of the environment (environment.h).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "environment.h"

namespace {

using tvd::Pointer;

constexpr int REFUSED = 1;
constexpr std::size_t NAME_CELL = 64;

const Pointer* pointer_of(const TVDenv* env, const int32_t* number) {
  if (env == nullptr || *number < 1 || static_cast<std::size_t>(*number) > env->pointers.size()) return nullptr;
  return &env->pointers[static_cast<std::size_t>(*number - 1)];
}

// The member names a text pointer holds, separated by blanks, tabs or line
// ends, written as 64-character cells (cut to 64) while room lasts; the
// number of names.
int32_t text_names(const Pointer& p, int32_t room, char* cells) {
  const char* text = static_cast<const char*>(p.address);
  const std::size_t end = p.size < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(p.size) + 1);
  const std::string_view all(text, end);
  constexpr std::string_view separators = " \t\r\n";
  int32_t names = 0;
  for (std::size_t at = all.find_first_not_of(separators); at != std::string_view::npos;) {
    const std::size_t stop = std::min(all.find_first_of(separators, at), all.size());
    if (names < room) {
      char* cell = cells + static_cast<std::size_t>(names) * NAME_CELL;
      const std::size_t n = std::min(stop - at, NAME_CELL);
      std::memset(cell, ' ', NAME_CELL);
      std::memcpy(cell, all.data() + at, n);
    }
    ++names;
    at = all.find_first_not_of(separators, stop);
  }
  return names;
}

}  // namespace

extern "C" {

int GETCALLINPUT(int64_t* hh, char* buffer, int, int32_t* count) {
  TVDenv* env = tvd::of(hh);
  if (env == nullptr || env->next_line >= env->lines.size()) {
    *count = -1;
    return 0;
  }
  const std::string& line = env->lines[env->next_line++];
  const std::size_t n = std::min(line.size(), static_cast<std::size_t>(std::max(*count, 0)));
  std::memcpy(buffer, line.data(), n);
  *count = static_cast<int32_t>(n);
  return 0;
}

int SIGERROR(int64_t* hh, const int32_t* number, const char* text) {
  TVDenv* env = tvd::of(hh);
  if (env == nullptr || env->error_callback == nullptr) return 0;
  try {
    env->error_callback(env, env->error_data, *number, text);
  } catch (...) {
    // Nothing of the caller's passes through the engine.
  }
  return 0;
}

// A message that a windowed host shows in a box: a line of standard output.
int SIGBOXF(const char* text, int) {
  flockfile(stdout);
  std::fputs(text != nullptr ? text : "", stdout);
  std::fputc('\n', stdout);
  funlockfile(stdout);
  return 0;
}

int STATUPD(int64_t* hh, const int32_t* code, const double* value) {
  TVDenv* env = tvd::of(hh);
  if (env == nullptr) return 0;
  const int32_t c = *code < 0 ? -*code : *code;
  // A run starts: an interrupt asked in the last one is forgotten.
  if (*code == 0 && *value == 0.0) env->interrupt = false;
  if (c >= 1 && c <= 8) env->counts[c] = static_cast<int32_t>(*value);
  return 0;
}

int NZELKUPC(int64_t* hh, int32_t* record, double* values) {
  TVDenv* env = tvd::of(hh);
  if (env == nullptr) return 0;
  std::copy(record, record + tvd::RECORD_SIZE, env->record);
  std::copy(values, values + tvd::VALUES_SIZE, env->values);
  if (env->solver_callback != nullptr) {
    int stop = 0;
    try {
      stop = env->solver_callback(env, 0, env->solver_data);
    } catch (...) {
      stop = 1;
    }
    if (stop != 0) env->interrupt = true;
  }
  record[tvd::RECORD_INTERRUPT] = env->interrupt ? 1 : 0;
  return 0;
}

int ZELKUPGEN(int64_t* hh, int32_t* record, double*, const int32_t*) {
  const TVDenv* env = tvd::of(hh);
  record[tvd::RECORD_INTERRUPT] = env != nullptr && env->interrupt ? 1 : 0;
  return 0;
}

int USERINTERRUPT(int64_t* hh, int32_t* flag) {
  const TVDenv* env = tvd::of(hh);
  *flag = env != nullptr && env->interrupt ? 1 : 0;
  return 0;
}

int WINDOZ(void) { return 0; }

int GETPTRVALS(int64_t* hh, const int32_t* pointer, const int32_t* count, double* values) {
  const Pointer* p = pointer_of(tvd::of(hh), pointer);
  if (p == nullptr || *count < 0) return REFUSED;
  if (p->kind == Pointer::Kind::Text) {
    // Names asked for in a room of count values: 8 values a cell.
    const int32_t names = text_names(*p, *count / 8, reinterpret_cast<char*>(values));
    if (names == 0) std::fill(values, values + *count, 0.0);
    return names;
  }
  if (p->size >= 0 && *count > p->size) return REFUSED;
  std::copy_n(static_cast<const double*>(p->address), *count, values);
  return 0;
}

int PUTPTRVALS(int64_t* hh, const int32_t* pointer, const int32_t* count, const double* values) {
  const Pointer* p = pointer_of(tvd::of(hh), pointer);
  if (p == nullptr || *count < 0 || p->kind != Pointer::Kind::Numbers) return REFUSED;
  if (p->size >= 0 && *count > p->size) return REFUSED;
  std::copy_n(values, *count, static_cast<double*>(p->address));
  return 0;
}

// A set's members to a text pointer (or to an area of unknown size), with
// its NUL; refused when it does not fit.
int PUTPTRSET(int64_t* hh, const int32_t* pointer, const int32_t* count, const char* text) {
  const Pointer* p = pointer_of(tvd::of(hh), pointer);
  if (p == nullptr || *count < 0) return REFUSED;
  if (p->size >= 0 && (p->kind != Pointer::Kind::Text || *count > p->size)) return REFUSED;
  char* out = static_cast<char*>(p->address);
  std::memcpy(out, text, static_cast<std::size_t>(*count));
  out[*count] = '\0';
  return 0;
}

// The pointers of this host have numbers, not names.
int GETPTRNAMES(int64_t*, const void*, const void*, const void*, int32_t* count1, int32_t* count2) {
  *count1 = 0;
  *count2 = 0;
  return 0;
}

}  // extern "C"
