/* The version-14 interface of the callable library, libtarvd64_14.so: the
 * eleven functions of the Java bridge, over the same environments as
 * libtarvd64_15.so (tarvd.h). An environment is a void pointer here; the
 * statuses are those of tarvd.h. Pointers registered through this interface
 * have no size: the caller vouches that each area holds whatever the model
 * reads or writes there, and PXgetCallbackVarPrimalTvk writes as many values
 * as the variable has. */
#ifndef TARVD14_H
#define TARVD14_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TVD14_API __attribute__((visibility("default")))

typedef int (*pxTvkSolverCallback)(void* env, int unused, void* user_data);
typedef int (*pxTvkErrorCallback)(void* env, void* user_data, int code, const char* text);

TVD14_API void* PXcreateEnvTvk(void);
TVD14_API int PXdeleteEnvTvk(void* env);
TVD14_API int PXopenLogFileTvk(void* env, const char* path);
TVD14_API int PXcloseLogFileTvk(void* env);
TVD14_API int PXexecuteScriptTvk(void* env, const char* script);
TVD14_API int PXsetPointerTvk(void* env, void* address, int* number);
TVD14_API int PXclearPointersTvk(void* env);
TVD14_API int PXsetCallbackSolverTvk(void* env, pxTvkSolverCallback callback, void* user_data);
TVD14_API int PXsetCallbackErrorTvk(void* env, pxTvkErrorCallback callback, void* user_data);
TVD14_API int PXgetCallbackInfoTvk(void* env, int item, void* value);
TVD14_API int PXgetCallbackVarPrimalTvk(void* env, const char* name, double* values);

#ifdef __cplusplus
}
#endif

#endif
