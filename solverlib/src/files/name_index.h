// An index from names to their positions in a list of names, looked up by
// string_view without building a string: the readers of model files look
// up a name per field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelka {

class NameIndex {
 public:
  explicit NameIndex(const std::vector<std::string>& names) : names_(names) {}

  // The position of the name, or -1.
  int find(std::string_view name) const {
    if (slots_.empty()) return -1;
    const std::uint64_t h = hash(name);
    for (std::size_t s = h & mask_;; s = (s + 1) & mask_) {
      const Slot& slot = slots_[s];
      if (slot.index < 0) return -1;
      if (slot.tag == static_cast<std::uint32_t>(h) && names_[static_cast<std::size_t>(slot.index)] == name)
        return slot.index;
    }
  }

  // Records that names_[index] (already in the list) is at index.
  void add(int index) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    place(hash(names_[static_cast<std::size_t>(index)]), index);
    ++count_;
  }

  static std::uint64_t hash(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h ^ (h >> 29);
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    std::int32_t index = -1;
  };

  void place(std::uint64_t h, int index) {
    std::size_t s = h & mask_;
    while (slots_[s].index >= 0) s = (s + 1) & mask_;
    slots_[s] = {static_cast<std::uint32_t>(h), index};
  }

  void grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& s : old)
      if (s.index >= 0) place(hash(names_[static_cast<std::size_t>(s.index)]), s.index);
  }

  const std::vector<std::string>& names_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace pelka
