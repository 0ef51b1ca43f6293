// The solvers (CLP, CBC, Ipopt, Bonmin, DSDP) live in modules of their own
// beside the library, each opened on its first use: a run that solves
// nothing (that only loads a model and reads it) never loads them or the
// libraries they need, and a run that solves linear programs only CLP's. A module is looked for in the folder of the library
// itself (or of the program the library's objects are linked into), never
// along a search path.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <string>

#include "backend_modules.h"
#include "conic_backend.h"
#include "lp_backend.h"
#include "minlp_backend.h"
#include "mip_backend.h"
#include "nlp_backend.h"

namespace pelka::backend {
namespace {

struct Module {
  const char* file;
  const char* entry;
  void* make = nullptr;  // the module's entry, once opened
  bool tried = false;
};

Module g_modules[] = {{"libpelka64_9_0_clp.so", "pelka_make_clp_backend"},
                      {"libpelka64_9_0_cbc.so", "pelka_make_cbc_backend"},
                      {"libpelka64_9_0_ipopt.so", "pelka_make_ipopt_backend"},
                      {"libpelka64_9_0_bonmin.so", "pelka_make_bonmin_backend"},
                      {"libpelka64_9_0_dsdp.so", "pelka_make_dsdp_backend"}};
enum ModuleId { CLP, CBC, IPOPT, BONMIN, DSDP };

std::mutex g_mutex;
std::string g_failure;

// The folder of the object holding this code, with its closing slash.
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
  // Without a folder of its own nothing is opened: never one from the
  // working folder.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void* entry_of(ModuleId id) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  Module& m = g_modules[id];
  if (!m.tried) {
    const std::string folder = own_folder();
    const std::string path = folder + m.file;
    void* handle = folder.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) m.make = dlsym(handle, m.entry);
    m.tried = true;
    if (m.make == nullptr) {
      const char* why = folder.empty() ? nullptr : dlerror();
      g_failure = "A solver module could not be loaded: " +
                  (why != nullptr   ? std::string(why)
                   : folder.empty() ? std::string(m.file) + " (the library's folder is unknown)"
                                    : path);
    }
  }
  return m.make;
}

template <class Backend>
std::unique_ptr<Backend> make(ModuleId id) {
  void* entry = entry_of(id);
  if (entry == nullptr) return nullptr;
  return std::unique_ptr<Backend>(reinterpret_cast<Backend* (*)()>(entry)());
}

}  // namespace

std::string module_failure() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  return g_failure;
}

std::unique_ptr<LpBackend> make_clp_backend() { return make<LpBackend>(CLP); }
std::unique_ptr<MipBackend> make_cbc_backend() { return make<MipBackend>(CBC); }
std::unique_ptr<NlpBackend> make_ipopt_backend() { return make<NlpBackend>(IPOPT); }
std::unique_ptr<MinlpBackend> make_bonmin_backend() { return make<MinlpBackend>(BONMIN); }
std::unique_ptr<ConeBackend> make_dsdp_backend() { return make<ConeBackend>(DSDP); }

}  // namespace pelka::backend
