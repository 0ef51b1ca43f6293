// The zip package of a workbook: its parts read into memory (with caps on
// what they unpack to) and written out again as a new file.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace xlx {

// Caps on what one workbook may unpack to.
inline constexpr std::size_t PART_SIZE_LIMIT = std::size_t{256} << 20;
inline constexpr std::size_t PACKAGE_SIZE_LIMIT = std::size_t{1} << 30;
inline constexpr std::size_t PART_COUNT_LIMIT = 20000;

class Package {
 public:
  // The parts of the file in their order; nullopt when the file cannot be
  // read as a zip package within the caps.
  static std::optional<Package> read(const std::string& path);

  bool has(const std::string& name) const { return parts_.count(name) != 0; }
  const std::string& part(const std::string& name) const { return parts_.at(name); }
  void put(const std::string& name, std::string data);
  void remove(const std::string& name);
  // Writes the package to path (which must not exist yet); false on failure.
  bool write(const std::string& path) const;

 private:
  std::vector<std::string> order_;
  std::map<std::string, std::string> parts_;
};

}  // namespace xlx
