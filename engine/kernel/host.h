// The host services bound by name when the engine starts.
#pragma once

#include "state/tvktype.h"
#include "tarvo_host.h"

namespace tv {

struct HostServices {
#define TV_HOST_POINTER(name, params, args) int(*name) params;
  TV_HOST_SERVICES(TV_HOST_POINTER)
#undef TV_HOST_POINTER
};

// Binds every service by name among the symbols of the loading program. A
// service the program does not export is replaced by a routine that stops the
// run naming it. Called by INIT; binding again is harmless.
void bind_host_services();

// The bound table (binds on first use when INIT has not run yet).
const HostServices& host();

// Hands the figures of the status record to the host's status window
// (NZELKUPC); the host writes an interrupt request back into the record.
void NZELKUPC_RELAY(TVKTYPE& env);

}  // namespace tv
