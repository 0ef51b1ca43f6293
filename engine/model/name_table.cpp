#include "model/name_table.h"

#include <algorithm>
#include <cstring>

#include "kernel/internal_stop.h"
#include "kernel/memory.h"

namespace tv {
namespace {

constexpr std::uint64_t REDUCE_AT = std::uint64_t{1} << 55;
constexpr std::int32_t MIN_NAMES = 64;
constexpr std::int32_t MIN_BUCKETS = 64;
constexpr std::int32_t WORDS_PER_NAME = NAME_WIDTH / 8;  // type 7 elements per cell

// The accumulator shared by both hashes: a = a x 256 + value (mod 2^64),
// reduced modulo the size whenever one of its top nine bits is set.
struct Accumulator {
  std::uint64_t a = 0;
  std::uint64_t size;
  explicit Accumulator(std::int32_t n) : size(static_cast<std::uint64_t>(n > 0 ? n : 1)) {}
  void add(std::int64_t value) {
    a = a * 256u + static_cast<std::uint64_t>(value);
    if (a >= REDUCE_AT) a %= size;
  }
  std::int32_t bucket() const { return static_cast<std::int32_t>((a * 256u) % size) + 1; }
};

// The query as the table compares it: no trailing blanks, at most 64 characters.
std::string_view query(std::string_view name) {
  name = name.substr(0, std::min<std::size_t>(name.size(), NAME_WIDTH));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

char* names_base(std::int32_t* ws, const TVKTYPE& env, std::int32_t id) {
  return reinterpret_cast<char*>(block_words(ws, env, id));
}

// A cell holds the name when it starts with it and blanks follow.
bool cell_equals(const char* cell, std::string_view q) {
  if (std::memcmp(cell, q.data(), q.size()) != 0) return false;
  for (std::size_t k = q.size(); k < static_cast<std::size_t>(NAME_WIDTH); ++k)
    if (cell[k] != ' ') return false;
  return true;
}

// Each bucket is two words: the name's number (0: empty) and a check value
// of the name (FNV-1a) that turns other names away without reading their
// cells. The check value also gives the name's home bucket, so that the
// hash is rebuilt from its buckets alone, without reading a name.
constexpr std::int32_t SLOT_WORDS = 2;
std::int32_t check_value(std::string_view q) {
  std::uint32_t h = 2166136261u;
  for (char c : q) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return static_cast<std::int32_t>(h);
}
// The check value spread over 1..size by a multiplication, not a division
// (which would cost a lookup as much as the rest of its work).
std::int32_t home_bucket(std::int32_t check, std::int32_t size) {
  const std::uint64_t mixed = (static_cast<std::uint32_t>(check) * 0x9E3779B97F4A7C15ull) >> 32;
  return static_cast<std::int32_t>((mixed * static_cast<std::uint32_t>(size)) >> 32) + 1;
}

// The first empty slot on the probe path of a bucket, or 0 when none.
std::int32_t empty_slot(const std::int32_t* slots, std::int32_t size, std::int32_t bucket) {
  std::int32_t h = bucket;
  for (std::int32_t n = 0; n < size; ++n) {
    if (slots[SLOT_WORDS * (h - 1)] == 0) return h;
    h = h == size ? 1 : h + 1;
  }
  return 0;
}

std::int32_t find(std::int32_t* ws, const TVKTYPE& env, const NameTable& t, std::string_view name, std::int32_t low,
                  std::int32_t high) {
  if (t.hash_id <= 0 || t.hash_size <= 0) return 0;
  const std::string_view q = query(name);
  const std::int32_t* slots = block_words(ws, env, t.hash_id);
  const char* names = names_base(ws, env, t.names_id);
  const std::int32_t check = check_value(q);
  std::int32_t h = home_bucket(check, t.hash_size);
  for (std::int32_t n = 0; n < t.hash_size; ++n) {
    const std::int32_t* slot = slots + SLOT_WORDS * (h - 1);
    const std::int32_t k = slot[0];
    if (k == 0) return -h;
    if (slot[1] == check && k >= low && k <= high && cell_equals(names + static_cast<std::int64_t>(k - 1) * NAME_WIDTH, q))
      return k;
    h = h == t.hash_size ? 1 : h + 1;
  }
  return 0;
}

void write_cell(char* cell, std::string_view text, std::int32_t length, std::int32_t width) {
  const std::size_t n = std::min(
      {static_cast<std::size_t>(std::max(0, length)), text.size(), static_cast<std::size_t>(width)});
  std::memcpy(cell, text.data(), n);
  std::memset(cell + n, ' ', static_cast<std::size_t>(width) - n);
}

}  // namespace

std::int32_t HASH_NAME(std::string_view text, std::int32_t size) {
  Accumulator acc(size);
  for (char c : text) {
    if (c == '\0') break;
    acc.add(static_cast<signed char>(c));
  }
  return acc.bucket();
}

std::int32_t HASH_TUPLE(const std::int32_t* values, std::int32_t n, std::int32_t size) {
  Accumulator acc(size);
  for (std::int32_t k = 0; k < n; ++k) acc.add(values[k]);
  return acc.bucket();
}

std::int32_t NEXT_PRIME(std::int32_t n) {
  if (n <= 3) return n;
  std::int64_t c = n % 2 == 0 ? std::int64_t{n} + 1 : n;
  for (;; c += 2) {
    bool prime = true;
    for (std::int64_t d = 3; d * d <= c; d += 2)
      if (c % d == 0) {
        prime = false;
        break;
      }
    if (prime) return static_cast<std::int32_t>(c);
  }
}

void NAMETAB_REHASH(std::int32_t* ws, TVKTYPE& env, NameTable& t, std::int32_t& err) {
  err = 0;
  const std::int32_t size = NEXT_PRIME(std::max(MIN_BUCKETS, 2 * t.hash_size));
  // The new hash is built beside the old one, which stays in force until the
  // new one is complete: a failure leaves the table as it was.
  std::int32_t id = 0, status = 0;
  std::int64_t words = std::int64_t{SLOT_WORDS} * size;
  SETBLK(BT_INT, words, ws, env, id, status);
  if (status != MEM_OK) {
    RLSBLK(env, id);
    err = 1;
    return;
  }
  std::int32_t* slots = block_words(ws, env, id);
  std::fill(slots, slots + words, 0);
  // The old buckets in their order, each to its home in the new hash.
  const std::int32_t* old = t.hash_id > 0 ? block_words(ws, env, t.hash_id) : nullptr;
  for (std::int32_t b = 0; old != nullptr && b < t.hash_size; ++b) {
    const std::int32_t k = old[SLOT_WORDS * b], check = old[SLOT_WORDS * b + 1];
    if (k == 0) continue;
    const std::int32_t h = empty_slot(slots, size, home_bucket(check, size));
    if (h == 0) internal_stop("HERROR");
    slots[SLOT_WORDS * (h - 1)] = k;
    slots[SLOT_WORDS * (h - 1) + 1] = check;
  }
  RLSBLK(env, t.hash_id);
  t.hash_id = id;
  t.hash_size = size;
}

void NAMETAB_ADD(std::int32_t* ws, TVKTYPE& env, NameTable& t, std::string_view name, std::int32_t& err) {
  err = 0;
  if (t.count >= t.capacity) {
    const std::int32_t capacity = std::max(MIN_NAMES, 2 * t.capacity);
    std::int64_t elements = std::int64_t{capacity} * WORDS_PER_NAME;
    std::int32_t status = 0;
    SETBLK(BT_EIGHT, elements, ws, env, t.names_id, status);
    if (status != MEM_OK) {
      err = 1;
      return;
    }
    t.capacity = capacity;
  }
  if (2 * t.count + 1 >= t.hash_size) {
    NAMETAB_REHASH(ws, env, t, err);
    if (err != 0) return;
  }
  const std::string_view q = query(name);
  t.count += 1;
  PUT_NAME(names_base(ws, env, t.names_id), t.count, q, static_cast<std::int32_t>(q.size()));
  std::int32_t* slots = block_words(ws, env, t.hash_id);
  const std::int32_t check = check_value(q);
  const std::int32_t h = empty_slot(slots, t.hash_size, home_bucket(check, t.hash_size));
  if (h == 0) internal_stop("TABLE FULL");
  slots[SLOT_WORDS * (h - 1)] = t.count;
  slots[SLOT_WORDS * (h - 1) + 1] = check;
}

std::int32_t NAME_CHECK(std::string_view name) { return check_value(query(name)); }

void NAMETAB_PREFETCH(std::int32_t* ws, const TVKTYPE& env, const NameTable& t, std::int32_t check) {
  if (t.hash_id <= 0 || t.hash_size <= 0) return;
  __builtin_prefetch(block_words(ws, env, t.hash_id) + SLOT_WORDS * (home_bucket(check, t.hash_size) - 1));
}

std::int32_t NAMETAB_FIND(std::int32_t* ws, const TVKTYPE& env, const NameTable& t, std::string_view name) {
  return find(ws, env, t, name, 1, t.count);
}

std::int32_t NAMETAB_FIND_IN(std::int32_t* ws, const TVKTYPE& env, const NameTable& t, std::string_view name,
                             std::int32_t low, std::int32_t high) {
  return find(ws, env, t, name, low, high);
}

std::int32_t name_length(const char* cell, std::int32_t width) {
  std::int32_t n = width;
  // Eight blanks at a time, then one by one.
  constexpr std::uint64_t BLANKS = 0x2020202020202020ull;
  while (n >= 8) {
    std::uint64_t w;
    std::memcpy(&w, cell + n - 8, 8);
    if (w != BLANKS) break;
    n -= 8;
  }
  while (n > 0 && cell[n - 1] == ' ') --n;
  return n;
}

std::int32_t GET_NAME_W(const char* first, std::int32_t i, std::int32_t width, char* buffer, std::int32_t capacity) {
  const char* cell = first + static_cast<std::int64_t>(i - 1) * width;
  const std::int32_t n = std::min(width, capacity);
  std::memcpy(buffer, cell, static_cast<std::size_t>(std::max(0, n)));
  if (capacity > n) std::memset(buffer + n, ' ', static_cast<std::size_t>(capacity - n));
  return std::min(name_length(cell, width), std::max(0, capacity));
}

void PUT_NAME(char* first, std::int32_t i, std::string_view text, std::int32_t length) {
  write_cell(first + static_cast<std::int64_t>(i - 1) * NAME_WIDTH, text, length, NAME_WIDTH);
}

void PUT_NAME_W(char* buffer, std::int32_t capacity, std::int32_t i, std::string_view text, std::int32_t length,
                std::int32_t width) {
  const std::int64_t start = static_cast<std::int64_t>(i - 1) * width;
  if (start < 0 || start + width > capacity) internal_stop("NAME CELL OUTSIDE ITS BUFFER");
  write_cell(buffer + start, text, length, width);
}

std::int32_t GET_NAME(std::int32_t* ws, const TVKTYPE& env, std::int32_t names_id, std::int32_t i, char* buffer,
                      std::int32_t capacity) {
  return GET_NAME_W(names_base(ws, env, names_id), i, NAME_WIDTH, buffer, capacity);
}

std::string_view name_cell(std::int32_t* ws, const TVKTYPE& env, std::int32_t names_id, std::int32_t i) {
  const char* cell = names_base(ws, env, names_id) + static_cast<std::int64_t>(i - 1) * NAME_WIDTH;
  return {cell, static_cast<std::size_t>(name_length(cell, NAME_WIDTH))};
}

}  // namespace tv
