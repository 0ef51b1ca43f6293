// The cipher of hidden models: its layers, the whole record, and damaged or
// crafted digit strings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "command/hidden_cipher.h"
#include "support/old_hidden_format.h"

namespace {

using tv::Bytes;
using tv::CipherStatus;

std::string hide(std::string_view plain, std::string_view password, const Bytes& key) {
  std::int64_t capacity = static_cast<std::int64_t>(2 * plain.size() + 256);
  std::string out(static_cast<std::size_t>(capacity), '\0');
  EXPECT_EQ(tv::HIDE_TEXT(plain, password, key, out.data(), capacity), CipherStatus::Ok);
  out.resize(static_cast<std::size_t>(capacity));
  return out;
}

// The outer layer as the saver builds it, around any inner record.
std::string seal(const Bytes& inner, const Bytes& key) {
  tv::BlockCipher c;
  EXPECT_TRUE(tv::BF_SET_KEY(c, key));
  Bytes b = tv::PAD_RANDOM_PREFIX(inner);
  tv::SPREAD_BYTES(b);
  tv::BF_CFB_ENCRYPT(c, b);
  return tv::BYTES_TO_HEX(b);
}

TEST(HiddenCipher, RoundTripsTextAndPassword) {
  const Bytes key = tv::hidden_file_key();
  const std::string passwords[] = {"k", "Secret8!", std::string(56, 'p'), "a b\tc"};
  for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 64u, 1000u}) {
    std::string plain;
    for (std::size_t i = 0; i < length; ++i) plain.push_back(static_cast<char>(i % 251 + (i % 3 == 0 ? 0 : 1)));
    for (const std::string& pw : passwords) {
      const std::string digits = hide(plain, pw, key);
      EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos);
      EXPECT_EQ(digits.size() % 16, 0u);
      std::string back, back_pw;
      ASSERT_EQ(tv::UNHIDE_TEXT(digits, key, back, back_pw), CipherStatus::Ok) << length << " " << pw;
      EXPECT_EQ(back, plain);
      EXPECT_EQ(back_pw, pw);
      EXPECT_EQ(hide(plain, pw, key), digits) << "every choice is seeded";
    }
  }
}

TEST(HiddenCipher, KeysAndPasswordsMatter) {
  const Bytes key = tv::hidden_file_key();
  const std::string plain(100, 'x');
  EXPECT_NE(hide(plain, "one", key), hide(plain, "two", key));
  Bytes other = key;
  other[0] ^= 1;
  const std::string digits = hide(plain, "one", key);
  std::string back, pw;
  const bool opened = tv::UNHIDE_TEXT(digits, other, back, pw) == CipherStatus::Ok;
  EXPECT_FALSE(opened && back == plain);
  std::int64_t small = 10;
  char buf[10];
  EXPECT_EQ(tv::HIDE_TEXT(plain, "one", key, buf, small), CipherStatus::BufferTooSmall);
  EXPECT_EQ(small, static_cast<std::int64_t>(digits.size()));
}

TEST(HiddenCipher, RefusesDamagedOrCraftedDigits) {
  const Bytes key = tv::hidden_file_key();
  const std::string good = hide(std::string(70, 'm'), "pw", key);
  std::string lower = good;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
  std::vector<std::string> bad = {
      "", "0", good.substr(0, good.size() - 2), good.substr(0, 16), good + "0", lower, "GG" + good.substr(2)};
  // The placement index out of range, and a password block with no password.
  Bytes inner(120, 7);
  inner[116] = 0xFF;
  bad.push_back(seal(inner, key));
  tv::BlockCipher c;
  ASSERT_TRUE(tv::BF_SET_KEY(c, key));
  Bytes no_password(56, 0);
  tv::BF_CFB_ENCRYPT(c, no_password);
  Bytes empty_key(8, 9);
  empty_key.insert(empty_key.begin() + 1, no_password.begin(), no_password.end());
  empty_key.insert(empty_key.end(), 4, 0);
  bad.push_back(seal(empty_key, key));
  bad.push_back(seal(Bytes(60, 1), key));  // shorter than any record
  for (const std::string& digits : bad) {
    std::string plain, pw;
    EXPECT_EQ(tv::UNHIDE_TEXT(digits, key, plain, pw), CipherStatus::Format) << digits.substr(0, 20);
  }
  // A changed digit anywhere never crashes.
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string d = good;
    d[i] = d[i] == '0' ? '1' : '0';
    std::string plain, pw;
    const CipherStatus s = tv::UNHIDE_TEXT(d, key, plain, pw);
    EXPECT_TRUE(s == CipherStatus::Ok || s == CipherStatus::Format);
  }
}

TEST(HiddenCipher, Layers) {
  // Spreading and padding undo exactly.
  for (std::size_t n : {0u, 1u, 2u, 3u, 17u}) {
    Bytes b;
    for (std::size_t i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(i * 37 + 200));
    Bytes s = b;
    tv::SPREAD_BYTES(s);
    if (n > 1) {
      EXPECT_NE(s, b);
    }
    tv::UNSPREAD_BYTES(s);
    EXPECT_EQ(s, b);
    Bytes p = tv::PAD_RANDOM_PREFIX(b);
    EXPECT_EQ(p.size(), (n + 1 + 7) / 8 * 8);
    ASSERT_TRUE(tv::STRIP_RANDOM_PREFIX(p));
    EXPECT_EQ(p, b);
  }
  Bytes none(8, 5);
  EXPECT_FALSE(tv::STRIP_RANDOM_PREFIX(none));

  // Cipher feedback: the first block is the text XOR the encipherment of zeros.
  tv::BlockCipher c;
  EXPECT_FALSE(tv::BF_SET_KEY(c, {}));
  const unsigned char k[] = {1, 2, 3};
  ASSERT_TRUE(tv::BF_SET_KEY(c, k));
  std::uint32_t l = 0, r = 0;
  tv::BF_ENCIPHER_BLOCK(c, l, r);
  Bytes data(16, 0);
  ASSERT_TRUE(tv::BF_CFB_ENCRYPT(c, data));
  EXPECT_EQ(data[0], l >> 24);
  EXPECT_EQ(data[7], r & 0xFF);
  Bytes copy = data;
  ASSERT_TRUE(tv::BF_CFB_DECRYPT(c, copy));
  EXPECT_EQ(copy, Bytes(16, 0));
  Bytes odd(9, 0);
  EXPECT_FALSE(tv::BF_CFB_ENCRYPT(c, odd));
  EXPECT_EQ(odd, Bytes(9, 0));

  Bytes hex_back;
  EXPECT_TRUE(tv::HEX_TO_BYTES(tv::BYTES_TO_HEX(data), hex_back));
  EXPECT_EQ(hex_back, data);
  EXPECT_FALSE(tv::HEX_TO_BYTES("0a", hex_back));
  EXPECT_FALSE(tv::HEX_TO_BYTES("123", hex_back));
}

TEST(HiddenCipher, FileKeyIsASetting) {
  const Bytes built_in = tv::hidden_file_key();
  EXPECT_EQ(built_in.size(), 56u);
  ::setenv(tv::HIDE_KEY_VARIABLE, "00FF10", 1);
  EXPECT_EQ(tv::hidden_file_key(), (Bytes{0x00, 0xFF, 0x10}));
  const std::string too_long(114, 'A');
  for (const char* invalid : {"", "ABC", "XYZ1", too_long.c_str()}) {
    ::setenv(tv::HIDE_KEY_VARIABLE, invalid, 1);
    EXPECT_EQ(tv::hidden_file_key(), built_in) << invalid;
  }
  ::unsetenv(tv::HIDE_KEY_VARIABLE);
  EXPECT_EQ(tv::hidden_file_key(), built_in);
}

TEST(HiddenCipher, OldLineFormat) {
  const std::string plain[] = {"MODEL:", "MAX = 3 * X + 2 * Y;", "", "X < 4; Y < 5 ;", "END;"};
  const std::string password = "#ABCDEFGH";  // the first line's character is dropped
  int write_key = 0, read_key = 0;
  for (int j = 0; j < 5; ++j) {
    std::string line = tvtest::encipher_old_line(plain[j], j, password[static_cast<std::size_t>(j)], write_key);
    const char w = tv::DECIPHER_OLD_LINE(line, j, read_key);
    EXPECT_EQ(line, plain[j]) << j;
    EXPECT_EQ(w, password[static_cast<std::size_t>(j)]) << j;
    EXPECT_EQ(read_key, write_key);
  }
  EXPECT_EQ(tv::old_line_password_position(0), 0);
  EXPECT_EQ(tv::old_line_password_position(1), 1);
  EXPECT_EQ(tv::old_line_password_position(57), 1);
  std::string short_line = "x";
  int key = 0;
  tv::DECIPHER_OLD_LINE(short_line, 0, key);
  EXPECT_TRUE(short_line.empty());
}

}  // namespace
