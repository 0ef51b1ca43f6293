/*
 * Fills one process-wide table of host service pointers, once, on first use. An installed
 * adapter's bind function fills it; otherwise each service is looked up by name among the loaded
 * symbols. An adapter must therefore be installed before the first host() or bind_host_services()
 * call to affect the table.
 */
#include "kernel/host.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "kernel/internal_stop.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tv {
namespace {

#define TV_HOST_MISSING(name, params, args) \
  int missing_##name params { internal_stop("HOST SERVICE MISSING: " #name); }
TV_HOST_SERVICES(TV_HOST_MISSING)
#undef TV_HOST_MISSING

HostServices g_host;
const HostAdapter* g_adapter = nullptr;
HostAdapter g_adapter_copy;
std::once_flag g_bound;
std::atomic<bool> g_ready{false};

void bind_by_name() {
#define TV_HOST_BIND(name, params, args)                                        \
  {                                                                             \
    void* sym = dlsym(RTLD_DEFAULT, #name);                                     \
    g_host.name = sym ? reinterpret_cast<int(*) params>(sym) : &missing_##name; \
  }
  TV_HOST_SERVICES(TV_HOST_BIND)
#undef TV_HOST_BIND
}

}  // namespace

void install_host_adapter(const HostAdapter& adapter) {
  // Copied so that the caller's adapter object need not outlive this call.
  g_adapter_copy = adapter;
  g_adapter = &g_adapter_copy;
}

const HostAdapter* host_adapter() { return g_adapter; }

void bind_host_services() {
  // Environments started on several threads at once bind one table.
  std::call_once(g_bound, [] {
    if (g_adapter != nullptr && g_adapter->bind != nullptr) g_adapter->bind(g_host);
    else bind_by_name();
    // Pairs with the acquire load in host(): a thread that sees true also sees the filled table.
    g_ready.store(true, std::memory_order_release);
  });
}

const HostServices& host() {
  if (!g_ready.load(std::memory_order_acquire)) bind_host_services();
  return g_host;
}

void NZELKUPC_RELAY(TVKTYPE& env) {
  host().NZELKUPC(&env.host.host_handle, env.solver.status_record, env.solver.status_values);
}

}  // namespace tv
