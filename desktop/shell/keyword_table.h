// The reserved words that the model editor colours: 289 slots of 16 bytes,
// sorted once at the end of start-up and searched by binary search.
#pragma once

#include <string>
#include <vector>

namespace desk {

class KeywordTable {
 public:
  static constexpr int kCount = 289;
  static constexpr std::size_t kWidth = 16;

  bool Build();
  // Upper-cases word in place; true when it is a reserved word.
  bool IsKeyword(std::string& word) const;
  bool built() const { return built_; }
  // Slot i of the sorted table (a NUL-terminated word).
  const char* Slot(int i) const;

 private:
  std::vector<char> table_;
  bool built_ = false;
};

}  // namespace desk
