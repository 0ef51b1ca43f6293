#pragma once

#include <string>

// The solver modules opened on first use (backend_modules.cpp). Each of
// make_clp_backend, make_cbc_backend, make_ipopt_backend,
// make_bonmin_backend and make_dsdp_backend answers null when its module
// cannot be loaded; the solve then fails with PXERR_SOLVER_NOT_LOADED.

// A module's entry: the backend made with new (which throws when short of
// memory), owned by the caller.
#define PELKA_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

namespace pelka::backend {

// Why the last module that could not be loaded was not (empty: none failed).
std::string module_failure();

}  // namespace pelka::backend
