/* The solver library's public C interface (libpelka64_9_0.so).
 *
 * Scalars and handles pass by value, arrays by address; every function
 * returns a status, 0 for success. Texts handed in end in a NUL. The library
 * knows nothing of the engine that calls it. */
#ifndef PELKA_H
#define PELKA_H

#ifdef __cplusplus
extern "C" {
#endif

#define PX_API __attribute__((visibility("default")))

typedef struct pxEnvData* pxEnv;
typedef struct pxModelData* pxModel;

/* Status codes the engine relies on. */
#define PXERR_NO_ERROR 0
#define PXERR_INVALID_NULL 2007
#define PXERR_NOT_SUPPORTED 2009
#define PXERR_INVALID_INPUT 2010

/* Version and build texts, each written NUL-terminated into a buffer of at
 * least 800 characters. */
PX_API int PXgetVersionInfo(char* version, char* build);

/* The text of an error code, NUL-terminated, at most 1000 characters. */
PX_API int PXgetErrorMessage(pxEnv env, int code, char* text);

/* The base date of the library's date functions. */
PX_API int PXdateSetBaseDate(int year, int month, int day);

/* Environment and model lifecycle; a deleted handle's cell is cleared. */
PX_API int PXdeleteEnv(pxEnv* env_cell);
PX_API int PXdeleteModel(pxModel* model_cell);

#ifdef __cplusplus
}
#endif

#endif
