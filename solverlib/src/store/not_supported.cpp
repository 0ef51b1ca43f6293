// Entry points of the model classes and services that later parts of the
// library add (the derived models and files of stochastic programs). Each checks
// its handle and answers PXERR_NOT_SUPPORTED: never a success.
#include "store/guard.h"
#include "store/store.h"

using namespace pelka;

namespace {

int model_not_supported(pxModel handle) {
  return find_model(handle) == nullptr ? PXERR_INVALID_HANDLE : PXERR_NOT_SUPPORTED;
}

pxModel no_model(pxModel handle, int* status) {
  if (status != nullptr) *status = model_not_supported(handle);
  return nullptr;
}

}  // namespace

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

// Derived models of a stochastic program.
extern "C" pxModel PXgetDeteqModel(pxModel h, int, int* status) {
  return guarded_create(status, [&] { return no_model(h, status); });
}
extern "C" pxModel PXgetScenarioModel(pxModel h, int, int* status) {
  return guarded_create(status, [&] { return no_model(h, status); });
}

// Files of other formats.
extern "C" int PXwriteSMPSFile(pxModel h, const char*, const char*, const char*, int) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXwriteSMPIFile(pxModel h, const char*, const char*, const char*) {
  return guarded([&] { return model_not_supported(h); });
}
