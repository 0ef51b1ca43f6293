// The cipher behind hidden models: a 64-bit block cipher (16 rounds, key of
// 1 to 56 bytes) in cipher-feedback mode, the random-prefix padding, the byte
// spreading and the hexadecimal form of the "HMODEL2:" lines, and the line
// rule of the older "HMODEL:" lines, which are still read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

inline constexpr int HIDDEN_PASSWORD_MAX = 56;
inline constexpr int HIDDEN_KEY_MAX = 56;

enum class CipherStatus : int {
  Ok = 0,
  Memory = 1,          // a work buffer could not be had
  BufferTooSmall = 2,  // the output capacity then holds the size needed
  Format = 3,          // the digits are not an enciphered model
};

using Bytes = std::vector<unsigned char>;

// The file key under which the password travels inside every saved hidden
// model. It is a setting: the environment variable TARVO64_15_HIDE_KEY, when
// it holds 2 to 112 hexadecimal digits (1 to 56 bytes), else the built-in
// default. Files saved under one key can only be read under the same key.
Bytes hidden_file_key();
inline constexpr const char* HIDE_KEY_VARIABLE = "TARVO64_15_HIDE_KEY";

// The key schedule and block encipherment.
struct BlockCipher {
  std::uint32_t p[18];
  std::uint32_t s[4][256];
};
// False (nothing done) for a key of no bytes.
bool BF_SET_KEY(BlockCipher& c, std::span<const unsigned char> key);
void BF_ENCIPHER_BLOCK(const BlockCipher& c, std::uint32_t& left, std::uint32_t& right);
// Cipher feedback over a buffer whose length is a multiple of 8; false (and
// nothing done) for any other length.
bool BF_CFB_ENCRYPT(const BlockCipher& c, std::span<unsigned char> data);
bool BF_CFB_DECRYPT(const BlockCipher& c, std::span<unsigned char> data);

// The padding: 0 to 7 seeded random bytes, a zero byte, the data; the result's
// length is a multiple of 8. Stripping drops everything up to the first zero
// byte (false when there is none).
Bytes PAD_RANDOM_PREFIX(std::span<const unsigned char> data);
bool STRIP_RANDOM_PREFIX(Bytes& data);
void SPREAD_BYTES(std::span<unsigned char> data);
void UNSPREAD_BYTES(std::span<unsigned char> data);
std::string BYTES_TO_HEX(std::span<const unsigned char> data);
// Two upper-case digits per byte; false for an odd count or another character.
bool HEX_TO_BYTES(std::string_view hex, Bytes& out);

// Enciphers a model's plain text under the password into hexadecimal digits.
// capacity: in, the size of out; out, the digits written or needed.
CipherStatus HIDE_TEXT(std::string_view plain, std::string_view password, std::span<const unsigned char> file_key,
                       char* out, std::int64_t& capacity);
// Takes the digits apart again: the plain text and the password inside.
CipherStatus UNHIDE_TEXT(std::string_view hex, std::span<const unsigned char> file_key, std::string& plain,
                         std::string& password);

// The older line format. One line of it is deciphered in place: the line
// loses its two extra characters; `key` runs on from line to line (0 before
// the first), `index` counts the lines from 0. Returns the enciphered
// password character the line carries. A line of fewer than two characters
// carries nothing and is left empty.
char DECIPHER_OLD_LINE(std::string& line, int index, int& key);
// The password position (1-based) that line `index` fills; 0 for the first
// line, whose character is dropped.
int old_line_password_position(int index);
inline constexpr int OLD_PASSWORD_KEPT = 8;
// The constants of the older format: the lines' alphabet is the OLD_ALPHABET
// byte values from OLD_ALPHABET_FIRST on; OLD_MODULUS places the password
// character in each line.
inline constexpr int OLD_MODULUS = 7;
inline constexpr int OLD_ALPHABET = 95;
inline constexpr int OLD_ALPHABET_FIRST = 32;

}  // namespace tv
