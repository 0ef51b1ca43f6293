// Environments and models: creation, copies, deletion; error details.
#include <cstdio>
#include <cstring>

#include "store/guard.h"
#include "store/store.h"

using namespace pelka;

namespace pelka::api {

// Creates, copies and deletes environments and models, and reports a model's stored error details.
// A handle is an id in pointer form, never an address, so functions taking one first look it up in
// the registry and answer PXERR_INVALID_HANDLE if it is unknown. A model can only be created from
// a live environment, and deleting that environment deletes its models too. Creators return the
// handle and report through the optional status argument; the other functions return their status.
pxEnv PXcreateEnvProdCode(int* status, const int* product_code, const char* product_name, char* message) {
  Env& env = new_env();
  // Product code and name are both optional, so neither pointer is used before its null test.
  env.product_code = product_code != nullptr ? *product_code : 0;
  env.product_name = product_name != nullptr ? product_name : "";
  if (message != nullptr) message[0] = '\0';
  if (status != nullptr) *status = PXERR_NO_ERROR;
  return reinterpret_cast<pxEnv>(static_cast<std::uintptr_t>(env.id));
}

// Handles of models that belonged to the environment become invalid with it. The caller's cell is
// cleared only on success, so a second call with the same cell answers PXERR_INVALID_HANDLE.
int PXdeleteEnv(pxEnv* env_cell) {
  if (env_cell == nullptr) return PXERR_INVALID_NULL;
  Env* env = find_env(*env_cell);
  if (env == nullptr) return PXERR_INVALID_HANDLE;
  delete_env(env->id);
  *env_cell = nullptr;
  return PXERR_NO_ERROR;
}

pxModel PXcreateModel(pxEnv handle, int* status) {
  Env* env = find_env(handle);
  if (env == nullptr) {
    if (status != nullptr) *status = PXERR_INVALID_HANDLE;
    return nullptr;
  }
  Model& m = new_model(*env);
  if (status != nullptr) *status = PXERR_NO_ERROR;
  return handle_of(m);
}

int PXdeleteModel(pxModel* model_cell) {
  if (model_cell == nullptr) return PXERR_INVALID_NULL;
  Model* m = find_model(*model_cell);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  // Besides erasing the entry, delete_model raises the deletion count, which makes the last-model
  // cache of find_model in each thread look up again.
  delete_model(m->id);
  *model_cell = nullptr;
  return PXERR_NO_ERROR;
}

pxModel PXcopyModel(pxModel handle, int* status) {
  Model* m = find_model(handle);
  if (m == nullptr) {
    if (status != nullptr) *status = PXERR_INVALID_HANDLE;
    return nullptr;
  }
  // The copy is registered under a new id, so original and copy are deleted separately.
  Model& copy = register_copy(*m);
  if (status != nullptr) *status = PXERR_NO_ERROR;
  return handle_of(copy);
}

int PXgetErrorRowIndex(pxModel handle, int* row) {
  Model* m = find_model(handle);
  // The handle is tested before the output pointer, so a bad handle is the error reported when
  // both are wrong.
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (row == nullptr) return PXERR_INVALID_NULL;
  *row = m->error_row;
  return PXERR_NO_ERROR;
}

// The returned status is about this query only; the stored error is in line and text, either of
// which may be null. Text is cut to 255 characters plus the terminator.
int PXgetFileError(pxModel handle, int* line, char* text) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (line != nullptr) *line = m->file_error_line;
  if (text != nullptr) std::snprintf(text, 256, "%s", m->file_error_text.c_str());
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" pxEnv PXcreateEnvProdCode(int* status, const int* product_code, const char* product_name, char* message) {
  // status goes to both the body and the guard: if the body throws, the guard's status replaces
  // whatever was written before.
  return guarded_create(status, [&] { return api::PXcreateEnvProdCode(status, product_code, product_name, message); });
}
extern "C" int PXdeleteEnv(pxEnv* env_cell) {
  return guarded([&] { return api::PXdeleteEnv(env_cell); });
}
extern "C" pxModel PXcreateModel(pxEnv handle, int* status) {
  return guarded_create(status, [&] { return api::PXcreateModel(handle, status); });
}
extern "C" int PXdeleteModel(pxModel* model_cell) {
  return guarded([&] { return api::PXdeleteModel(model_cell); });
}
extern "C" pxModel PXcopyModel(pxModel handle, int* status) {
  return guarded_create(status, [&] { return api::PXcopyModel(handle, status); });
}
extern "C" int PXgetErrorRowIndex(pxModel handle, int* row) {
  return guarded([&] { return api::PXgetErrorRowIndex(handle, row); });
}
extern "C" int PXgetFileError(pxModel handle, int* line, char* text) {
  return guarded([&] { return api::PXgetFileError(handle, line, text); });
}
