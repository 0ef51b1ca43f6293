// Environments and models.
#include "pelka.h"

// Environments and models are created by the model-store part of the
// library; until a handle exists there is nothing to delete.
extern "C" int PXdeleteEnv(pxEnv* env_cell) {
  if (env_cell == nullptr || *env_cell == nullptr) return PXERR_INVALID_NULL;
  return PXERR_NOT_SUPPORTED;
}

extern "C" int PXdeleteModel(pxModel* model_cell) {
  if (model_cell == nullptr || *model_cell == nullptr) return PXERR_INVALID_NULL;
  return PXERR_NOT_SUPPORTED;
}
