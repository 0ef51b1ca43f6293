#include "kernel/host.h"

#include <dlfcn.h>

#include "kernel/internal_stop.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tv {
namespace {

#define TV_HOST_MISSING(name, params, args) \
  int missing_##name params { internal_stop("HOST SERVICE MISSING: " #name); }
TV_HOST_SERVICES(TV_HOST_MISSING)
#undef TV_HOST_MISSING

HostServices g_host;
bool g_bound = false;

}  // namespace

void bind_host_services() {
#define TV_HOST_BIND(name, params, args)                                                 \
  {                                                                                      \
    void* sym = dlsym(RTLD_DEFAULT, #name);                                              \
    g_host.name = sym ? reinterpret_cast<int(*) params>(sym) : &missing_##name;          \
  }
  TV_HOST_SERVICES(TV_HOST_BIND)
#undef TV_HOST_BIND
  g_bound = true;
}

const HostServices& host() {
  if (!g_bound) bind_host_services();
  return g_host;
}

void NZELKUPC_RELAY(TVKTYPE& env) {
  host().NZELKUPC(&env.host.host_handle, env.solver.status_record, env.solver.status_values);
}

}  // namespace tv
