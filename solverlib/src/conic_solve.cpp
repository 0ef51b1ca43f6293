// Cone and semidefinite programs (being built).
#include "nonlinear.h"

namespace pelka {

bool conic_model(const Model&) { return false; }

int solve_conic(Model& m, int* status) { return fail_solve(m, status, PXERR_NOT_SUPPORTED, PX_STATUS_UNKNOWN2); }

}  // namespace pelka
