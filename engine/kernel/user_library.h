// The optional user function library MYUSER.DLL beside the host program,
// whose export MYUSER the @USER function calls.
#pragma once

#include <cstdint>

#include "kernel/tvktype.h"

namespace tv {

using MyUserFunction = void (*)(std::int32_t* count, double* args, double* result);

// Loads the library when present; both outputs stay 0 otherwise.
void LOAD_USER_LIBRARY(std::int64_t& module, std::int64_t& function);
void CALL_MYUSER(std::int64_t function, std::int32_t count, double* args, double& result);
void FREE_USER_LIBRARY(std::int64_t& module);

inline constexpr const char* USER_LIBRARY_NAME = "MYUSER.DLL";

}  // namespace tv
