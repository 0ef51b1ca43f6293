// Start-up and shutdown of an engine instance.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Puts every start-up default into the record; first binds the host
// services and fills the table of upward services.
void INIT(TVKTYPE& env);
// Fills every entry of the upward services (kernel/upward_services.h) whose
// owner is built with that owner's routine.
void fill_upward_services();
// The console entry: banner, configuration, workspace, command loop, clean-up.
// TARVO_RAN after the command loop ran to its end, TARVO_STOPPED when an
// internal stop ended it, TARVO_NO_WORKSPACE when no workspace could be had.
int TARVO(TVKTYPE& env, std::int64_t* host_handle);
inline constexpr int TARVO_NO_WORKSPACE = 0, TARVO_RAN = 1, TARVO_STOPPED = 2;
// Deletes the solver-library environment: 1 when one existed and was deleted.
int DELETEPELKA(TVKTYPE& env);
void FREELIBRARY(TVKTYPE& env);
// Word count of a workspace of the given byte size.
std::int64_t TARVHEAPSZ(TVKTYPE& env, std::int64_t bytes);
void WNDPARAM(TVKTYPE& env);
// Words of workspace for a console run: the target of `megabytes` when it can
// be had, else 90 % of the largest size found by bisection, a multiple of 8;
// 0 when not even a probe of 64,000 words can be had. `allocates` tries one
// allocation (the C heap when null).
std::int64_t workspace_words(std::int32_t megabytes, bool (*allocates)(std::int64_t words) = nullptr);

}  // namespace tv
