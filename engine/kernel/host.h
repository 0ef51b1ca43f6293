// The host services bound by name when the engine starts.
#pragma once

#include <cstdint>
#include <string_view>

#include "pelka_constants.h"
#include "state/tvktype.h"
#include "tarvo_host.h"

namespace tv {

struct HostServices {
#define TV_HOST_POINTER(name, params, args) int(*name) params;
  TV_HOST_SERVICES(TV_HOST_POINTER)
#undef TV_HOST_POINTER
};

// What a build of the engine does itself in place of the host services that
// see no environment record, and of the engine's own stand-ins for services
// its host may supply. The callable build (engine/callable) installs one when
// its library is loaded; the engine library has none, and its host gets
// every call. An entry left null keeps the engine library's way.
struct HostAdapter {
  // Fills the table of services in place of binding them by name among the
  // symbols of the loading program.
  void (*bind)(HostServices& services);
  // Writes a line of the console (without a line end: a piece of one).
  void (*console_text)(TVKTYPE& env, const char* text, bool line_end);
  // Sees every line the line writers write, to any unit, while a message is
  // captured (env.host.outcapture_flag > 0).
  void (*capture_line)(TVKTYPE& env, std::string_view text, bool line_end);
  // The next line of the console input level: false when the host has
  // closed; else count characters in line (at most capacity).
  bool (*host_line)(TVKTYPE& env, std::string_view prompt, int pairs, char* line, int capacity, std::int32_t& count);
  // The value of a '?' entry: 0 when given, 1 when the user gave none.
  int (*ask_value)(TVKTYPE& env, const char* name, std::int32_t kind, double& value);
  // A set's member text for a pointer of the host: 0 when it was taken.
  int (*put_pointer_set)(std::int64_t* host_handle, std::int32_t pointer, std::int32_t length, const char* text);
  // The solver library's callback of a new integer or global incumbent.
  pxSolutionCallback new_solution;
};

// Installs the adapter of this build; called before any INIT.
void install_host_adapter(const HostAdapter& adapter);
// The installed adapter, or null.
const HostAdapter* host_adapter();

// Binds every service by name among the symbols of the loading program (or
// through the installed adapter). A service the program does not export is
// replaced by a routine that stops the run naming it. Called by INIT; the
// table is bound once per process.
void bind_host_services();

// The bound table (binds on first use when INIT has not run yet).
const HostServices& host();

// Hands the figures of the status record to the host's status window
// (NZELKUPC); the host writes an interrupt request back into the record.
void NZELKUPC_RELAY(TVKTYPE& env);

}  // namespace tv
