// The optional user function library MYUSER.DLL beside the host program,
// whose export MYUSER the @USER function calls. (The solver log and the
// solver parameter file are binding/solver_files.h.)
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

using MyUserFunction = void (*)(std::int32_t* count, double* args, double* result);

// Loads the library when present; both outputs stay 0 otherwise (and when it
// lacks the export, after a message box).
void LOAD_USER_LIBRARY(std::int64_t& module, std::int64_t& function);
void CALL_MYUSER(std::int64_t function, std::int32_t count, double* args, double& result);
void FREE_USER_LIBRARY(std::int64_t& module);

inline constexpr const char* USER_LIBRARY_NAME = "MYUSER.DLL";

}  // namespace tv
