// The exported functions of libtarvd64_15.so (tarvd.h): one-line forwards
// inside one catch-all wrapper.
#include <new>
#include <string_view>

#include "environment.h"

namespace {

template <typename F>
int guarded(F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return TVD_ERR_MEMORY;
  } catch (...) {
    return TVD_ERR_STOPPED;
  }
}

// A text argument; null for none.
bool text(const char* s) { return s != nullptr; }

}  // namespace

extern "C" {

TVDenv* TVDcreateEnv(void) {
  TVDenv* env = nullptr;
  return guarded([&] { return tvd::create(env); }) == TVD_OK ? env : nullptr;
}

int TVDdeleteEnv(TVDenv** env) {
  if (env == nullptr || *env == nullptr) return TVD_ERR_ARGUMENT;
  return guarded([&] { return tvd::destroy(*env); });
}

int TVDopenLogFile(TVDenv* env, const char* path) {
  if (env == nullptr || !text(path)) return TVD_ERR_ARGUMENT;
  return guarded([&] { return tvd::open_log(*env, path); });
}

int TVDcloseLogFile(TVDenv* env) {
  if (env == nullptr) return TVD_ERR_ARGUMENT;
  return guarded([&] { return tvd::close_log(*env); });
}

int TVDexecuteScript(TVDenv* env, const char* script) {
  if (env == nullptr || !text(script)) return TVD_ERR_ARGUMENT;
  return guarded([&] { return tvd::execute(*env, script); });
}

int TVDsetPointer(TVDenv* env, double* values, int64_t count, int* number) {
  if (env == nullptr || number == nullptr) return TVD_ERR_ARGUMENT;
  return guarded([&] { return tvd::set_pointer(*env, values, tvd::Pointer::Kind::Numbers, count, *number); });
}

int TVDsetPointerText(TVDenv* env, char* text_area, int64_t capacity, int* number) {
  if (env == nullptr || number == nullptr) return TVD_ERR_ARGUMENT;
  return guarded([&] { return tvd::set_pointer(*env, text_area, tvd::Pointer::Kind::Text, capacity, *number); });
}

int TVDclearPointers(TVDenv* env) {
  if (env == nullptr) return TVD_ERR_ARGUMENT;
  return guarded([&] { return tvd::clear_pointers(*env); });
}

int TVDsetCallbackSolver(TVDenv* env, TVDsolverCallback callback, void* user_data) {
  if (env == nullptr) return TVD_ERR_ARGUMENT;
  if (tvd::busy_elsewhere(*env)) return TVD_ERR_BUSY;
  env->solver_callback = callback;
  env->solver_data = user_data;
  return TVD_OK;
}

int TVDsetCallbackError(TVDenv* env, TVDerrorCallback callback, void* user_data) {
  if (env == nullptr) return TVD_ERR_ARGUMENT;
  if (tvd::busy_elsewhere(*env)) return TVD_ERR_BUSY;
  env->error_callback = callback;
  env->error_data = user_data;
  return TVD_OK;
}

int TVDgetCallbackInfo(TVDenv* env, int item, void* value) {
  if (env == nullptr) return TVD_ERR_ARGUMENT;
  return guarded([&] { return tvd::callback_info(*env, item, value); });
}

int TVDgetCallbackVarPrimal(TVDenv* env, const char* name, double* values, int capacity, int* count) {
  if (env == nullptr || !text(name) || count == nullptr) return TVD_ERR_ARGUMENT;
  return guarded([&] { return tvd::variable_values(*env, name, values, capacity, *count); });
}

}  // extern "C"
