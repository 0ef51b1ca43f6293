/*
 * Finds MYUSER.DLL in the directory of the running program, loads it, and calls its MYUSER export
 * through an address kept as an integer. The caller holds both values: CALL_MYUSER needs a nonzero
 * function, and that address ends with FREE_USER_LIBRARY, which resets only module.
 */
#include "kernel/user_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "kernel/file_layer.h"
#include "kernel/host.h"

namespace tv {
namespace {

// The directory of the host program.
std::string program_directory() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  // readlink adds no terminating NUL, so the length has to come from n.
  std::string path(buf, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

void LOAD_USER_LIBRARY(std::int64_t& module, std::int64_t& function) {
  module = 0;
  function = 0;
  const std::string path = program_directory() + "/" + USER_LIBRARY_NAME;
  if (!FILE_EXISTS(path.c_str())) return;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return;
  void* sym = ::dlsym(handle, "MYUSER");
  if (sym == nullptr) {
    static const char text[] = "TARVO was unable to locate exported function MYUSER in MYUSER.DLL.";
    host().SIGBOXF(text, 1);
    ::dlclose(handle);
    return;
  }
  // Set only after both lookups worked, so the outputs are either both 0 or both filled.
  module = reinterpret_cast<std::int64_t>(handle);
  function = reinterpret_cast<std::int64_t>(sym);
}

void CALL_MYUSER(std::int64_t function, std::int32_t count, double* args, double& result) {
  reinterpret_cast<MyUserFunction>(function)(&count, args, &result);
}

void FREE_USER_LIBRARY(std::int64_t& module) {
  if (module != 0) ::dlclose(reinterpret_cast<void*>(module));
  // Zeroing the handle makes a second call do nothing.
  module = 0;
}

}  // namespace tv
