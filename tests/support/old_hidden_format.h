// Writes lines of the older hidden-model format ("HMODEL:"), which the engine
// only reads; the tests need files of it.
#pragma once

#include <string>
#include <string_view>

#include "command/hidden_cipher.h"

namespace tvtest {

// Enciphers one plain line as line `index` (from 0) of such a file, carrying
// the password character w; key runs on from line to line (0 before the first).
inline std::string encipher_old_line(std::string_view plain, int index, char w, int& key) {
  const int n = static_cast<int>(plain.size());
  const int b = tv::OLD_ALPHABET_FIRST, m = tv::OLD_ALPHABET;
  auto mod = [](int a, int q) { return ((a % q) + q) % q; };
  const int start_key = key;
  std::string e;
  for (char ch : plain) {
    const int c = mod(static_cast<unsigned char>(ch) - b + w + key, m) + b;
    e.push_back(static_cast<char>(c));
    key = (key + c) % 256;
  }
  const int p = n * (index % tv::OLD_MODULUS) / tv::OLD_MODULUS + 1;
  const char carried = static_cast<char>(mod(w - b + start_key, m) + b);
  std::string line = e;
  line.resize(static_cast<std::size_t>(n + 2), '~');
  line[static_cast<std::size_t>(n)] = n > 0 ? e[static_cast<std::size_t>(p - 1)] : carried;
  line[static_cast<std::size_t>(p - 1)] = carried;
  key = (key + static_cast<unsigned char>(carried)) % 256;
  return line;
}

}  // namespace tvtest
