// The callable build of the engine, libTarvfd64_15.so: the exports of
// tarvo.h but DOMEMTAKE, GETBLKADDR, GETSCALARCLASS, GTLINE, TARVHEAPSZ, TAKE,
// UNDOMEMTAKE, WNDPARAM, ENDSPROCESS (an environment releases everything
// when it is deleted) and GETPTRNAMES, plus the three below; and the
// twelve services it takes from the program that loads it (the callable
// host), bound by name when the library is loaded: a host that lacks one
// cannot load it.
//
// In this build the engine writes its output itself (to the unit's file, the
// console lines to standard output), hands each numbered message to the host
// through SIGERROR and reads its command lines through GETCALLINPUT.
#pragma once

#include "tarvo.h"

// The words of workspace that the generator memory limit (MXMEMB, in
// megabytes, from the configuration file) asks for, or 90 % of the most that
// can be had, a multiple of 8; 0 when not even 64,000 words can be had. The
// record keeps the figure as its workspace size: the host allocates that
// many 4-byte words and hands them to INTMEM.
TV_API int64_t SIZEWORKSPACE(TVKTYPE* env);
// -1 when an internal stop ended the last command loop (its text was
// written), else 0.
TV_API int32_t RUNSTOPPED(TVKTYPE* env);
// Closes the divert files and take files a run left open; before the host
// releases the environment.
TV_API void CLOSEUNITS(TVKTYPE* env);

// X(name, parameter list, argument names) for the twelve services. The host
// handle (the first argument of most) points at the value the host gave
// COMMND as its third argument.
#define TV_CALLABLE_HOST_SERVICES(X)                                                            \
  /* The next command line: at most *count (802 on entry) characters; the */                  \
  /* number stored in *count, 0 for an empty line, below 0 when the host */                   \
  /* has no more lines (the command loop then ends). */                                        \
  X(GETCALLINPUT, (int64_t * hh, char* buffer, int len, int32_t* count), (hh, buffer, len, count)) \
  /* A numbered message: its number and its lines, each ended by CR LF, as */                 \
  /* one NUL-terminated text of at most 4095 characters. */                                    \
  X(SIGERROR, (int64_t * hh, const int32_t* number, const char* text), (hh, number, text))     \
  X(SIGBOXF, (const char* text, int len), (text, len))                                          \
  X(STATUPD, (int64_t * hh, const int32_t* code, const double* value), (hh, code, value))       \
  /* The solver's status record (16 integers) and values (6 doubles); the */                  \
  /* host writes record[5]: non-zero stops the solve. */                                       \
  X(NZELKUPC, (int64_t * hh, int32_t* record, double* values), (hh, record, values))            \
  X(ZELKUPGEN, (int64_t * hh, int32_t* record, double* values, const int32_t* unused),          \
    (hh, record, values, unused))                                                               \
  X(USERINTERRUPT, (int64_t * hh, int32_t* flag), (hh, flag))                                   \
  X(WINDOZ, (void), ())                                                                         \
  /* @POINTER: 0 when the count doubles were copied from (to) the caller's */                 \
  /* memory, above 0 when the pointer is refused; for a set's members the */                  \
  /* number of 64-character names the pointer holds. */                                        \
  X(GETPTRVALS, (int64_t * hh, const int32_t* pointer, const int32_t* count, double* values),   \
    (hh, pointer, count, values))                                                               \
  X(PUTPTRVALS,                                                                                 \
    (int64_t * hh, const int32_t* pointer, const int32_t* count, const double* values),         \
    (hh, pointer, count, values))                                                               \
  /* A set's member names, each followed by a line feed: *count characters. */                \
  X(PUTPTRSET, (int64_t * hh, const int32_t* pointer, const int32_t* count, const char* text),  \
    (hh, pointer, count, text))                                                                 \
  /* The names of the host's pointers: non-zero is an error. */                                \
  X(GETPTRNAMES,                                                                                \
    (int64_t * hh, const void* names, const void* count, const void* width, int32_t* count1,   \
     int32_t* count2),                                                                          \
    (hh, names, count, width, count1, count2))

#ifdef __cplusplus
extern "C" {
#endif
#define TV_DECLARE_CALLABLE_SERVICE(name, params, args) \
  __attribute__((visibility("default"))) int name params;
TV_CALLABLE_HOST_SERVICES(TV_DECLARE_CALLABLE_SERVICE)
#undef TV_DECLARE_CALLABLE_SERVICE
#ifdef __cplusplus
}
#endif
