#include "kernel/link_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace tv {
namespace {

// The folder of the object holding this code, with its closing slash; empty
// when it cannot be told.
std::string own_folder() {
  Dl_info info{};
  std::string path;
  if (dladdr(reinterpret_cast<void*>(&own_folder), &info) != 0 && info.dli_fname != nullptr) path = info.dli_fname;
  if (path.find('/') == std::string::npos) {
    // The program itself, named without a folder.
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    path = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string();
  }
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

void LinkLibrary::open() {
  const std::string folder = own_folder();
  const std::string path = folder + file_;
  void* handle = folder.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const std::lock_guard<std::mutex> lock(mutex_);
  handle_ = handle;
}

void* LinkLibrary::function(const char* name) {
  std::call_once(once_, [this] { open(); });
  const std::lock_guard<std::mutex> lock(mutex_);
  return handle_ == nullptr ? nullptr : dlsym(handle_, name);
}

bool LinkLibrary::opened() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return handle_ != nullptr;
}

}  // namespace tv
