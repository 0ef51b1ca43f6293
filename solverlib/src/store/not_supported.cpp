// Entry points of the model classes and services that later parts of the
// library add (stochastic programs, derived models, sampling). Each checks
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

pxSampler no_sampler(pxEnv env, int* status) {
  if (status != nullptr)
    *status = find_env(env) == nullptr ? PXERR_INVALID_HANDLE : PXERR_NOT_SUPPORTED;
  return nullptr;
}

}  // namespace

// The exports, each inside the guard (guard.h).

// Stochastic data.
extern "C" int PXsetNumStages(pxModel h, int) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXloadVariableStages(pxModel h, const int*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXloadConstraintStages(pxModel h, const int*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXloadStocParData(pxModel h, const int*, const double*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXloadSampleSizes(pxModel h, const int*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXaddDiscreteBlocks(pxModel h, int, int, const double*, const int*, const int*,
                                   const int*, const int*, const double*, int) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXaddParamDistIndep(pxModel h, int, int, int, int, int, const double*, int) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXloadCorrelationMatrix(pxModel h, int, int, int, const int*, const int*,
                                       const double*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXaddChanceConstraint(pxModel h, int, int, const int*, double, double) {
  return guarded([&] { return model_not_supported(h); });
}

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

// Stochastic queries and derived models.
extern "C" int PXgetVariableStages(pxModel h, int*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXgetConstraintStages(pxModel h, int*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXgetStocParData(pxModel h, int*, double*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXgetCorrelationMatrix(pxModel h, int, int, int*, int*, int*, double*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXgetStocInfo(pxModel h, int, int, void*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXgetStocParOutcomes(pxModel h, int, double*, double*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXgetChanceConstraint(pxModel h, int, char*, int*, int*, double*, double*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXgetStocCCPInfo(pxModel h, int, int, int, void*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXgetHistogram(pxModel h, int, const double*, const double*, double, double, int*,
                              int*, double*, double*, double*, double*, double*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" pxModel PXgetDeteqModel(pxModel h, int, int* status) {
  return guarded_create(status, [&] { return no_model(h, status); });
}
extern "C" pxModel PXgetDeteqModelPtr(pxModel h, int, int* status) {
  return guarded_create(status, [&] { return no_model(h, status); });
}
extern "C" pxModel PXgetScenarioModel(pxModel h, int, int* status) {
  return guarded_create(status, [&] { return no_model(h, status); });
}
extern "C" int PXgetScenarioPrimalSolution(pxModel h, int, double*, double*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXgetScenarioDualSolution(pxModel h, int, double*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXgetScenarioReducedCost(pxModel h, int, double*) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXwriteScenarioSolutionFile(pxModel h, int, const char*) {
  return guarded([&] { return model_not_supported(h); });
}

// Files of other formats.
extern "C" int PXwriteSMPSFile(pxModel h, const char*, const char*, const char*, int) {
  return guarded([&] { return model_not_supported(h); });
}
extern "C" int PXwriteSMPIFile(pxModel h, const char*, const char*, const char*) {
  return guarded([&] { return model_not_supported(h); });
}

// Sampling.
extern "C" pxSampler PXsampCreate(pxEnv env, int, int* status) {
  return guarded_create(status, [&] { return no_sampler(env, status); });
}
extern "C" int PXsampDelete(pxSampler* cell) {
  return guarded([&] { return cell == nullptr ? PXERR_INVALID_NULL : PXERR_INVALID_HANDLE; });
}
extern "C" int PXsampSetDistrParam(pxSampler, int, double) {
  return guarded([&] { return PXERR_INVALID_HANDLE; });
}
extern "C" int PXsampEvalDistr(pxSampler, int, double, double*) {
  return guarded([&] { return PXERR_INVALID_HANDLE; });
}
