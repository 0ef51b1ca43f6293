/*
 * Turns a model's text and its password into one run of hexadecimal digits and back, and deciphers
 * lines of an older format one at a time. Sealing has two layers: the padded text goes under the
 * password, the password block goes under the file key into the middle of that text, and the whole
 * is padded, spread and enciphered under the file key. UNHIDE_TEXT walks the same steps backwards,
 * so it meets the password before it needs it for the inner text. Both directions use one
 * BlockCipher, which BF_SET_KEY must fill before a feedback pass and which is rekeyed between
 * layers. A change to the tables, the spreading or the order of steps would leave saved models
 * unreadable.
 */
#include "command/hidden_cipher.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tv {
namespace {

// ---------------------------------------------------------------------------
// The cipher's initial tables: 18 + 4 x 256 words of the system's own, drawn
// once from a fixed generator. They are part of the file format: the checks
// below pin them, so that no change of the generator goes unnoticed.

struct InitialTables {
  std::uint32_t p[18];
  std::uint32_t s[4][256];
};

// Every word of the initial tables follows from this seed, so another value would change the
// schedule of every key.
constexpr std::uint64_t TABLE_SEED = 0xCD944215E19F713CULL;

// The state advances by a fixed odd step and the output is a mix of it, so the n-th word depends
// only on the seed and on n. Unsigned wrap-around is part of the calculation.
constexpr std::uint64_t splitmix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The order of drawing matters: first the 18 words of p, then the boxes one after another, each
// word taking the upper half of a 64-bit draw. Filling s before p would give different tables from
// the same seed.
constexpr InitialTables make_tables() {
  InitialTables t{};
  std::uint64_t state = TABLE_SEED;
  for (std::uint32_t& w : t.p) w = static_cast<std::uint32_t>(splitmix(state) >> 32);
  for (auto& box : t.s)
    for (std::uint32_t& w : box) w = static_cast<std::uint32_t>(splitmix(state) >> 32);
  return t;
}

constexpr InitialTables INITIAL = make_tables();
// The first and last words are compared at compile time, so a changed seed, mixing step or drawing
// order stops the build instead of producing files that other builds cannot read.
static_assert(INITIAL.p[0] == 0x29ACCF96u && INITIAL.p[17] == 0x31DE8C8Bu,
              "the initial P-array is part of the hidden-model file format");
static_assert(INITIAL.s[0][0] == 0xB4F46C2Du && INITIAL.s[3][255] == 0xD20D33FAu,
              "the initial S-boxes are part of the hidden-model file format");

// The built-in default of the file key.
constexpr unsigned char DEFAULT_FILE_KEY[HIDDEN_KEY_MAX] = {
    0xD0, 0xA5, 0x54, 0xE0, 0x05, 0xC4, 0xCC, 0xCF, 0x59, 0x6A, 0x3C, 0x3F, 0x4D, 0x80, 0xE2, 0x9E, 0x6D, 0x05, 0x7A,
    0xAC, 0x9D, 0xD1, 0xDC, 0x97, 0x7E, 0xD5, 0xC7, 0x6A, 0xE2, 0xCE, 0x02, 0xA5, 0x5D, 0x17, 0x16, 0xE9, 0x03, 0x5F,
    0x40, 0x5D, 0x19, 0xA1, 0x85, 0x60, 0x10, 0xA5, 0xC2, 0xB0, 0x7E, 0xB2, 0xB8, 0x31, 0xFC, 0x77, 0xCB, 0x83};

// The fixed seed of the filler bytes of the password block.
constexpr std::uint32_t PASSWORD_FILLER_SEED = 20131;

// The seeded pseudo-random generator behind the padding and the filler (the
// classic portable linear congruential form), so that every save of the same
// model under the same password gives the same digits on every machine.
class Random {
 public:
  explicit Random(std::uint32_t seed) : next_(seed) {}
  // The state wraps modulo 2^32 and the result is its bits 16 to 30, a value from 0 to 32767. Seed
  // 1 gives the state 1103527590 and so returns 16838, whose low byte, the part the callers use,
  // is 198.
  int next() {
    next_ = next_ * 1103515245u + 12345u;
    return static_cast<int>((next_ / 65536u) % 32768u);
  }

 private:
  std::uint32_t next_;
};

// The round function: each byte of x, highest first, selects a word from its own box. The sums
// wrap modulo 2^32, and the mixed order of add, xor, add must stay as it is because the operations
// do not commute with each other.
std::uint32_t feistel(const BlockCipher& c, std::uint32_t x) {
  return ((c.s[0][x >> 24] + c.s[1][(x >> 16) & 0xFF]) ^ c.s[2][(x >> 8) & 0xFF]) + c.s[3][x & 0xFF];
}

// Blocks are read and written highest byte first by explicit shifts, so the digits do not depend
// on the machine's byte order.
std::uint32_t load_be(const unsigned char* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
}

void store_be(unsigned char* b, std::uint32_t v) {
  b[0] = static_cast<unsigned char>(v >> 24);
  b[1] = static_cast<unsigned char>(v >> 16);
  b[2] = static_cast<unsigned char>(v >> 8);
  b[3] = static_cast<unsigned char>(v);
}

// The encipherment of the previous ciphertext block (of zeros for the first).
void feedback_block(const BlockCipher& c, const unsigned char* previous, unsigned char* out) {
  std::uint32_t l = previous ? load_be(previous) : 0, r = previous ? load_be(previous + 4) : 0;
  BF_ENCIPHER_BLOCK(c, l, r);
  store_be(out, l);
  store_be(out + 4, r);
}

// Lower-case letters are refused, which matches BYTES_TO_HEX, whose digits are upper case.
int hex_digit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The % operator keeps the sign of a negative dividend; adding n brings the result into 0..n-1.
// For example -12 with n = 95 gives 83.
int positive_mod(int a, int n) { return ((a % n) + n) % n; }

// A whole hidden record built: C1 (the text under the password), the
// password block under the file key placed inside it, the placement index at
// its end; then the outer layer under the file key.
CipherStatus hide_buffer(std::string_view plain, std::string_view password, std::span<const unsigned char> file_key,
                         Bytes& inner_hex_bytes) {
  if (password.empty() || password.size() > HIDDEN_PASSWORD_MAX) return CipherStatus::Memory;
  BlockCipher c;
  const auto* pw = reinterpret_cast<const unsigned char*>(password.data());
  if (!BF_SET_KEY(c, {pw, password.size()})) return CipherStatus::Memory;
  // Padding comes before encipherment because the feedback pass accepts only whole blocks of 8. It
  // also makes c1 at least 8 bytes long, even for an empty text, so c1[0] below exists.
  Bytes c1 = PAD_RANDOM_PREFIX({reinterpret_cast<const unsigned char*>(plain.data()), plain.size()});
  BF_CFB_ENCRYPT(c, c1);

  if (!BF_SET_KEY(c, file_key)) return CipherStatus::Memory;
  unsigned char block[HIDDEN_PASSWORD_MAX];
  std::memcpy(block, pw, password.size());
  // A password shorter than 56 bytes is ended by a zero byte, at which UNHIDE_TEXT stops; what
  // follows is filler. One of exactly 56 bytes has no terminator, and its length then follows from
  // the block size.
  if (password.size() < HIDDEN_PASSWORD_MAX) {
    block[password.size()] = 0;
    Random filler(PASSWORD_FILLER_SEED);
    for (std::size_t i = password.size() + 1; i < HIDDEN_PASSWORD_MAX; ++i)
      block[i] = static_cast<unsigned char>((filler.next() & 0xFF) + 1);
  }
  BF_CFB_ENCRYPT(c, block);

  const std::size_t n = c1.size();
  const double v = 256.0 * c1[0] + block[0];
  // The first bytes of both ciphertexts choose the place: v runs from 0 to 65535, so d runs from 0
  // to n - 1. With n = 16, c1[0] = 0x80 and block[0] = 0, v is 32768 and 15 * 32768 / 65535
  // truncates to 7, so the block goes in after the eighth byte.
  const std::size_t d = static_cast<std::size_t>(std::trunc(static_cast<double>(n - 1) * (v / 65535.0)));
  Bytes inner;
  inner.reserve(n + 60);
  inner.insert(inner.end(), c1.begin(), c1.begin() + static_cast<std::ptrdiff_t>(d + 1));
  inner.insert(inner.end(), block, block + HIDDEN_PASSWORD_MAX);
  inner.insert(inner.end(), c1.begin() + static_cast<std::ptrdiff_t>(d + 1), c1.end());
  // The index is stored low byte first in four bytes, so d = 300 becomes 2C 01 00 00; UNHIDE_TEXT
  // needs it to find the block.
  for (int shift = 0; shift < 32; shift += 8) inner.push_back(static_cast<unsigned char>(d >> shift));

  // The outer layer: pad, spread, encipher.
  inner_hex_bytes = PAD_RANDOM_PREFIX(inner);
  // Spreading must come between padding and encipherment, since the reader deciphers first, then
  // unspreads, then strips. The cipher still holds the file key from the password block.
  SPREAD_BYTES(inner_hex_bytes);
  BF_CFB_ENCRYPT(c, inner_hex_bytes);
  return CipherStatus::Ok;
}

}  // namespace

// A setting that is empty, too long, of odd length or not upper-case hexadecimal is passed over
// without a message and the built-in key is used.
Bytes hidden_file_key() {
  if (const char* setting = std::getenv(HIDE_KEY_VARIABLE)) {
    Bytes key;
    const std::string_view digits(setting);
    if (HEX_TO_BYTES(digits, key) && !key.empty() && key.size() <= HIDDEN_KEY_MAX) return key;
  }
  return Bytes(DEFAULT_FILE_KEY, DEFAULT_FILE_KEY + HIDDEN_KEY_MAX);
}

bool BF_SET_KEY(BlockCipher& c, std::span<const unsigned char> key) {
  if (key.empty()) return false;
  std::memcpy(c.p, INITIAL.p, sizeof c.p);
  std::memcpy(c.s, INITIAL.s, sizeof c.s);
  std::size_t k = 0;
  // The key bytes are repeated around the 18 words: the three-byte key 01 02 03 gives 01020301,
  // then 02030102, and so on.
  for (std::uint32_t& word : c.p) {
    std::uint32_t data = 0;
    for (int i = 0; i < 4; ++i) {
      data = (data << 8) | key[k];
      k = (k + 1) % key.size();
    }
    word ^= data;
  }
  // The pair l, r runs on through p and then all boxes without being reset, and each encipherment
  // already uses the entries replaced before it. The loops therefore cannot be reordered or split
  // up among independent blocks.
  std::uint32_t l = 0, r = 0;
  for (int i = 0; i < 18; i += 2) {
    BF_ENCIPHER_BLOCK(c, l, r);
    c.p[i] = l;
    c.p[i + 1] = r;
  }
  for (auto& box : c.s) {
    for (int i = 0; i < 256; i += 2) {
      BF_ENCIPHER_BLOCK(c, l, r);
      box[i] = l;
      box[i + 1] = r;
    }
  }
  return true;
}

void BF_ENCIPHER_BLOCK(const BlockCipher& c, std::uint32_t& left, std::uint32_t& right) {
  std::uint32_t l = left, r = right;
  for (int i = 0; i < 16; ++i) {
    l ^= c.p[i];
    r ^= feistel(c, l);
    std::swap(l, r);
  }
  // The loop swaps after every round, including the last; this swap takes that one back before the
  // final two words of p are mixed in.
  std::swap(l, r);
  r ^= c.p[16];
  l ^= c.p[17];
  left = l;
  right = r;
}

bool BF_CFB_ENCRYPT(const BlockCipher& c, std::span<unsigned char> data) {
  if (data.size() % 8 != 0) return false;
  unsigned char mask[8];
  for (std::size_t at = 0; at < data.size(); at += 8) {
    // The preceding block has already been enciphered in place, so reading it from data gives the
    // ciphertext that feedback needs. The first block has none and uses zeros.
    feedback_block(c, at == 0 ? nullptr : data.data() + at - 8, mask);
    for (int i = 0; i < 8; ++i) data[at + static_cast<std::size_t>(i)] ^= mask[i];
  }
  return true;
}

bool BF_CFB_DECRYPT(const BlockCipher& c, std::span<unsigned char> data) {
  if (data.size() % 8 != 0) return false;
  unsigned char mask[8], previous[8] = {};
  for (std::size_t at = 0; at < data.size(); at += 8) {
    feedback_block(c, at == 0 ? nullptr : previous, mask);
    // The ciphertext must be copied before the xor overwrites it, because it makes the mask of the
    // next block. Decryption also runs the cipher forwards, so no inverse block function is
    // needed.
    std::memcpy(previous, data.data() + at, 8);
    for (int i = 0; i < 8; ++i) data[at + static_cast<std::size_t>(i)] ^= mask[i];
  }
  return true;
}

Bytes PAD_RANDOM_PREFIX(std::span<const unsigned char> data) {
  const std::size_t length = data.size();
  // One byte is reserved for the zero, then the length is rounded up to a multiple of 8. Ten data
  // bytes give 16 with 5 random bytes in front; 7 give 8 with none; 8 give 16 with 7.
  const std::size_t total = (length + 1 + 7) / 8 * 8;
  std::uint32_t seed = length >= 1 ? data[0] : 0;
  if (length >= 2) seed += 256u * data[1];
  Random random(seed);
  Bytes out;
  out.reserve(total);
  for (std::size_t i = 0; i < total - length - 1; ++i) {
    const int b = random.next() & 0xFF;
    // A zero in the prefix would be taken for the separator by STRIP_RANDOM_PREFIX and leave
    // padding in the data, so it becomes 1.
    out.push_back(static_cast<unsigned char>(b == 0 ? 1 : b));
  }
  out.push_back(0);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

bool STRIP_RANDOM_PREFIX(Bytes& data) {
  const auto zero = std::find(data.begin(), data.end(), 0);
  if (zero == data.end()) return false;
  data.erase(data.begin(), zero + 1);
  return true;
}

// Running sums modulo 256, first forwards and then backwards, let each byte affect the whole
// buffer: 1 2 3 becomes 1 3 6 and then 10 9 6.
void SPREAD_BYTES(std::span<unsigned char> data) {
  const std::size_t n = data.size();
  for (std::size_t i = 1; i < n; ++i) data[i] = static_cast<unsigned char>(data[i] + data[i - 1]);
  for (std::size_t i = n >= 2 ? n - 1 : 0; i-- > 0;) data[i] = static_cast<unsigned char>(data[i] + data[i + 1]);
}

// The backward pass is undone first, going upwards so that data[i + 1] is still a sum; the forward
// pass is then undone from the end. 10 9 6 returns to 1 3 6 and then to 1 2 3.
void UNSPREAD_BYTES(std::span<unsigned char> data) {
  const std::size_t n = data.size();
  for (std::size_t i = 0; i + 1 < n; ++i) data[i] = static_cast<unsigned char>(data[i] - data[i + 1]);
  for (std::size_t i = n; i-- > 1;) data[i] = static_cast<unsigned char>(data[i] - data[i - 1]);
}

std::string BYTES_TO_HEX(std::span<const unsigned char> data) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(2 * data.size());
  for (unsigned char b : data) {
    out.push_back(DIGITS[b >> 4]);
    out.push_back(DIGITS[b & 0xF]);
  }
  return out;
}

bool HEX_TO_BYTES(std::string_view hex, Bytes& out) {
  out.clear();
  if (hex.size() % 2 != 0) return false;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

CipherStatus HIDE_TEXT(std::string_view plain, std::string_view password, std::span<const unsigned char> file_key,
                       char* out, std::int64_t& capacity) {
  try {
    Bytes sealed;
    const CipherStatus status = hide_buffer(plain, password, file_key, sealed);
    if (status != CipherStatus::Ok) return status;
    const std::string hex = BYTES_TO_HEX(sealed);
    const std::int64_t room = capacity;
    // The size needed is reported before the test, so a caller that gets BufferTooSmall can
    // allocate that much and call again; out is untouched in that case.
    capacity = static_cast<std::int64_t>(hex.size());
    if (room < capacity) return CipherStatus::BufferTooSmall;
    std::memcpy(out, hex.data(), hex.size());
    return CipherStatus::Ok;
  } catch (const std::bad_alloc&) {
    return CipherStatus::Memory;
  }
}

CipherStatus UNHIDE_TEXT(std::string_view hex, std::span<const unsigned char> file_key, std::string& plain,
                         std::string& password) {
  try {
    BlockCipher c;
    if (!BF_SET_KEY(c, file_key)) return CipherStatus::Format;
    // The outer layer.
    Bytes record;
    // The length is checked here, so the feedback pass that follows cannot refuse the record.
    if (!HEX_TO_BYTES(hex, record) || record.empty() || record.size() % 8 != 0) return CipherStatus::Format;
    BF_CFB_DECRYPT(c, record);
    UNSPREAD_BYTES(record);
    if (!STRIP_RANDOM_PREFIX(record)) return CipherStatus::Format;

    // The placement index, then the password block behind byte d.
    const std::size_t total = record.size();
    // The smallest record has 1 byte of text, 56 of password block and 4 of index. The limit on d
    // keeps the block in front of the index, and the unsigned subtraction below relies on this
    // test.
    if (total < 61) return CipherStatus::Format;
    std::uint32_t d = 0;
    for (int i = 3; i >= 0; --i) d = (d << 8) | record[total - 4 + static_cast<std::size_t>(i)];
    if (d > total - 61) return CipherStatus::Format;
    unsigned char block[HIDDEN_PASSWORD_MAX];
    std::memcpy(block, record.data() + d + 1, HIDDEN_PASSWORD_MAX);
    BF_CFB_DECRYPT(c, block);
    const std::size_t pw_len = static_cast<std::size_t>(std::find(block, block + HIDDEN_PASSWORD_MAX, 0) - block);
    if (pw_len == 0) return CipherStatus::Format;  // an empty key: no file of ours

    Bytes c1;
    c1.reserve(total - 60);
    c1.insert(c1.end(), record.begin(), record.begin() + static_cast<std::ptrdiff_t>(d + 1));
    c1.insert(c1.end(), record.begin() + static_cast<std::ptrdiff_t>(d + 1 + HIDDEN_PASSWORD_MAX), record.end() - 4);
    // The password just recovered now replaces the file key. A remainder that is not a multiple of
    // 8 or has no zero separator is rejected here, before plain or password is assigned.
    if (!BF_SET_KEY(c, {block, pw_len}) || !BF_CFB_DECRYPT(c, c1) || !STRIP_RANDOM_PREFIX(c1))
      return CipherStatus::Format;
    plain.assign(c1.begin(), c1.end());
    password.assign(reinterpret_cast<const char*>(block), pw_len);
    return CipherStatus::Ok;
  } catch (const std::bad_alloc&) {
    return CipherStatus::Memory;
  }
}

char DECIPHER_OLD_LINE(std::string& line, int index, int& key) {
  const int length = static_cast<int>(line.size());
  if (length < 2) {
    line.clear();
    return ' ';
  }
  auto at = [&](int pos) -> char& { return line[static_cast<std::size_t>(pos - 1)]; };
  // Positions count from 1. For a line of 12 characters and index 3, p is 10 * 3 / 7 + 1 = 5; the
  // place moves with the index and repeats every 7 lines.
  const int p = (length - 2) * (index % OLD_MODULUS) / OLD_MODULUS + 1;
  const int carried = static_cast<unsigned char>(at(p));
  const char password_char = static_cast<char>(positive_mod(carried - key - OLD_ALPHABET_FIRST, OLD_ALPHABET) +
                                               OLD_ALPHABET_FIRST);
  const int w = static_cast<unsigned char>(password_char);
  // The carried character took the place of a text character, which was kept in the next-to-last
  // position. It must go back before the loop, which then covers the text alone.
  at(p) = at(length - 1);
  for (int i = 1; i <= length - 2; ++i) {
    const int c = static_cast<unsigned char>(at(i));
    at(i) = static_cast<char>(positive_mod(c - OLD_ALPHABET_FIRST - w - key, OLD_ALPHABET) + OLD_ALPHABET_FIRST);
    // The key advances by the enciphered byte c, not by the result, and only after that byte has
    // been used. Lines must therefore be deciphered in order, each exactly once.
    key = (key + c) % 256;
  }
  key = (key + carried) % 256;
  line.resize(static_cast<std::size_t>(length - 2));
  return password_char;
}

int old_line_password_position(int index) { return index >= 1 ? (index - 1) % HIDDEN_PASSWORD_MAX + 1 : 0; }

}  // namespace tv
