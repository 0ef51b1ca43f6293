// The links to workbooks and to databases are libraries of their own beside
// the engine's (libtarvxl64_5.so, libtarvdb64_3.so), each opened on the first
// call of one of its functions: a run that reads and writes neither loads
// them, nor the libraries they need in turn (libzip and pugixml, unixODBC),
// at its start.
#pragma once

#include <mutex>

namespace tv {

class LinkLibrary {
 public:
  explicit LinkLibrary(const char* file) : file_(file) {}
  LinkLibrary(const LinkLibrary&) = delete;
  LinkLibrary& operator=(const LinkLibrary&) = delete;

  // The function `name` of the library, which is opened on the first call
  // (from the folder of the engine's own library, or of the program its
  // objects are linked into; never along a search path). nullptr when the
  // library or the function is missing.
  void* function(const char* name);
  // True once the library is open: a function that ends a link has nothing
  // to end before.
  bool opened();

 private:
  void open();

  const char* file_;
  std::once_flag once_;
  std::mutex mutex_;
  void* handle_ = nullptr;
};

}  // namespace tv
