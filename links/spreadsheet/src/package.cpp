/*
 * Moves a zip file into memory part by part and writes such a set of parts out as a new archive,
 * using libzip. Reading enforces the size and count caps on the bytes actually unpacked. A vector
 * keeps the order of the parts beside the map of their contents, and each change must keep the two
 * in step, because writing looks up every ordered name in the map.
 */
#include "package.h"

#include <zip.h>

#include <algorithm>
#include <memory>

namespace xlx {
namespace {

struct ArchiveCloser {
  // Discarding closes the archive without writing anything back, which suits one opened only for
  // reading.
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The part's bytes, read to at most `limit` bytes: a part that unpacks to
// more (whatever its header says) is refused.
std::optional<std::string> read_part(zip_t* z, zip_uint64_t index, std::size_t limit) {
  std::unique_ptr<zip_file_t, FileCloser> f(zip_fopen_index(z, index, 0));
  if (!f) return std::nullopt;
  std::string data;
  char buffer[65536];
  for (;;) {
    const zip_int64_t n = zip_fread(f.get(), buffer, sizeof buffer);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    // The test comes before the append, so the text in memory never grows past the limit.
    if (data.size() + static_cast<std::size_t>(n) > limit) return std::nullopt;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return data;
}

}  // namespace

std::optional<Package> Package::read(const std::string& path) {
  int error = 0;
  std::unique_ptr<zip_t, ArchiveCloser> z(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!z) return std::nullopt;
  const zip_int64_t count = zip_get_num_entries(z.get(), 0);
  if (count < 0 || static_cast<std::size_t>(count) > PART_COUNT_LIMIT) return std::nullopt;
  Package p;
  std::size_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr) return std::nullopt;
    std::string part_name(name);
    if (!part_name.empty() && part_name.back() == '/') continue;  // a folder entry
    // Each part may use only what is left of the package cap, so total stays within
    // PACKAGE_SIZE_LIMIT and the subtraction cannot wrap.
    const std::size_t limit = std::min(PART_SIZE_LIMIT, PACKAGE_SIZE_LIMIT - total);
    std::optional<std::string> data = read_part(z.get(), static_cast<zip_uint64_t>(i), limit);
    if (!data) return std::nullopt;
    total += data->size();
    // A repeated name makes the package unreadable: the map could hold just one of the two parts.
    if (p.parts_.count(part_name) != 0) return std::nullopt;
    p.order_.push_back(part_name);
    p.parts_.emplace(std::move(part_name), std::move(*data));
  }
  return p;
}

void Package::put(const std::string& name, std::string data) {
  // A part that is replaced keeps its place in the order; a new one goes to the end.
  if (parts_.count(name) == 0) order_.push_back(name);
  parts_[name] = std::move(data);
}

void Package::remove(const std::string& name) {
  parts_.erase(name);
  order_.erase(std::remove(order_.begin(), order_.end(), name), order_.end());
}

bool Package::write(const std::string& path) const {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
  if (z == nullptr) return false;
  for (const std::string& name : order_) {
    const std::string& data = parts_.at(name);
    // The last argument 0 leaves the bytes with the package: libzip reads them from parts_ when
    // the archive is closed, so they must not change before then.
    zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
    if (s == nullptr) {
      zip_discard(z);
      return false;
    }
    const zip_int64_t index = zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // A source that could not be added still belongs to the caller and is freed here; after a
      // successful add the archive owns it.
      zip_source_free(s);
      zip_discard(z);
      return false;
    }
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
  }
  // The archive is really written by zip_close. When that fails the handle is still open, so it is
  // discarded.
  return zip_close(z) == 0 || (zip_discard(z), false);
}

}  // namespace xlx
