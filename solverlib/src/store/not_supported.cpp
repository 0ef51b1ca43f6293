// Entry points of services the library does not offer: each checks its
// handle and answers PXERR_NOT_SUPPORTED, never a success.
#include "store/guard.h"
#include "store/store.h"

using namespace pelka;

// The exports, each inside the guard (guard.h).

// Cones: the semidefinite rows are counted as cones (PXgetDimensions) but
// described only by their code; a model holds no other cones.
namespace {
int cone_query(pxModel h, int cone) {
  const Model* m = find_model(h);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  return cone >= 0 && cone < m->analysis.sdp_rows ? PXERR_NOT_SUPPORTED : PXERR_INVALID_INDEX;
}
}  // namespace
extern "C" int PXgetConeDatai(pxModel h, int cone, char*, int*, int*) {
  return guarded([&] { return cone_query(h, cone); });
}
extern "C" int PXgetConeNamei(pxModel h, int cone, char*) {
  return guarded([&] { return cone_query(h, cone); });
}
