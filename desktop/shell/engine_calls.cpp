/*
 * Checks, opens and resolves the engine's shared libraries in three passes, and publishes the call
 * pointers only when all three succeed. preload_table fixes the order, g_handles keeps the opened
 * handles for unload_engine, and engine hands out the shared g_calls. A failure after the first
 * pass goes through unload_engine, which leaves both empty.
 */
#include "engine_calls.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace desk {
namespace {

EngineCalls g_calls;
std::vector<void*> g_handles;

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

const std::vector<std::string>& preload_table() {
  static const std::vector<std::string> table = {"libtarvxl64_5.so", "libtarvdb64_3.so", "libpelka64_9_0.so",
                                                 "libTarvf64_15.so"};
  return table;
}

EngineCalls& engine() { return g_calls; }

bool load_engine(const std::string& dir, std::string& failed_path) {
  // Every library must be there before any is loaded.
  for (const std::string& name : preload_table()) {
    if (!exists(dir + name)) {
      failed_path = dir + name;
      return false;
    }
  }
  void* engine_handle = nullptr;
  for (const std::string& name : preload_table()) {
    void* h = ::dlopen((dir + name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
      failed_path = dir + name;
      unload_engine();
      return false;
    }
    g_handles.push_back(h);
    // After the loop this is the handle of the last table entry, the one each dlsym below
    // searches.
    engine_handle = h;
  }
  // Pointers gather in a local first, so g_calls never holds a half-resolved set.
  EngineCalls calls;
  bool complete = true;
#define DESK_ENGINE_RESOLVE(name)                                                  \
  calls.name = reinterpret_cast<decltype(&::name)>(::dlsym(engine_handle, #name)); \
  if (calls.name == nullptr && complete) {                                         \
    complete = false;                                                              \
    failed_path = dir + preload_table().back() + " (" #name ")";                   \
  }
  DESK_ENGINE_CALLS(DESK_ENGINE_RESOLVE)
#undef DESK_ENGINE_RESOLVE
  if (!complete) {
    unload_engine();
    return false;
  }
  g_calls = calls;
  return true;
}

void unload_engine() {
  // Cleared before the libraries close, so engine() hands out no pointer into unmapped code.
  g_calls = EngineCalls{};
  for (auto it = g_handles.rbegin(); it != g_handles.rend(); ++it) ::dlclose(*it);
  g_handles.clear();
}

}  // namespace desk
