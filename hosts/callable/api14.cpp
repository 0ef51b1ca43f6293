// libtarvd64_14.so: the version-14 interface (tarvd14.h) over the
// environments of libtarvd64_15.so. Its callbacks receive the environment
// as a void pointer: each environment's are kept here and called from
// callbacks of the version-15 form.
#include <climits>
#include <mutex>
#include <unordered_map>

#include "tarvd.h"
#include "tarvd14.h"

namespace {

struct Callbacks14 {
  pxTvkSolverCallback solver = nullptr;
  void* solver_data = nullptr;
  pxTvkErrorCallback error = nullptr;
  void* error_data = nullptr;
};

std::mutex lock;
std::unordered_map<const TVDenv*, Callbacks14> callbacks;

Callbacks14 callbacks_of(const TVDenv* env) {
  std::lock_guard guard(lock);
  const auto it = callbacks.find(env);
  return it == callbacks.end() ? Callbacks14{} : it->second;
}

int solver_relay(TVDenv* env, int unused, void*) {
  const Callbacks14 c = callbacks_of(env);
  return c.solver != nullptr ? c.solver(env, unused, c.solver_data) : 0;
}

int error_relay(TVDenv* env, void*, int code, const char* text) {
  const Callbacks14 c = callbacks_of(env);
  return c.error != nullptr ? c.error(env, c.error_data, code, text) : 0;
}

TVDenv* env_of(void* env) { return static_cast<TVDenv*>(env); }

}  // namespace

extern "C" {

void* PXcreateEnvTvk(void) { return TVDcreateEnv(); }

int PXdeleteEnvTvk(void* env) {
  TVDenv* e = env_of(env);
  const int status = TVDdeleteEnv(&e);
  if (status == TVD_OK) {
    std::lock_guard guard(lock);
    callbacks.erase(env_of(env));
  }
  return status;
}

int PXopenLogFileTvk(void* env, const char* path) { return TVDopenLogFile(env_of(env), path); }
int PXcloseLogFileTvk(void* env) { return TVDcloseLogFile(env_of(env)); }
int PXexecuteScriptTvk(void* env, const char* script) { return TVDexecuteScript(env_of(env), script); }
int PXsetPointerTvk(void* env, void* address, int* number) {
  return TVDsetPointer(env_of(env), static_cast<double*>(address), -1, number);
}
int PXclearPointersTvk(void* env) { return TVDclearPointers(env_of(env)); }

int PXsetCallbackSolverTvk(void* env, pxTvkSolverCallback callback, void* user_data) {
  const int status = TVDsetCallbackSolver(env_of(env), callback != nullptr ? solver_relay : nullptr, nullptr);
  if (status == TVD_OK) {
    std::lock_guard guard(lock);
    Callbacks14& c = callbacks[env_of(env)];
    c.solver = callback;
    c.solver_data = user_data;
  }
  return status;
}

int PXsetCallbackErrorTvk(void* env, pxTvkErrorCallback callback, void* user_data) {
  const int status = TVDsetCallbackError(env_of(env), callback != nullptr ? error_relay : nullptr, nullptr);
  if (status == TVD_OK) {
    std::lock_guard guard(lock);
    Callbacks14& c = callbacks[env_of(env)];
    c.error = callback;
    c.error_data = user_data;
  }
  return status;
}

int PXgetCallbackInfoTvk(void* env, int item, void* value) { return TVDgetCallbackInfo(env_of(env), item, value); }

int PXgetCallbackVarPrimalTvk(void* env, const char* name, double* values) {
  int count = 0;
  return TVDgetCallbackVarPrimal(env_of(env), name, values, INT_MAX, &count);
}

}  // extern "C"
