// The host services: functions that the program loading the engine exports
// by name and that the engine binds when it starts (INIT). Every scalar passes
// by reference; a text is a pointer followed at once by its length by value;
// where the engine passes 1 as that length the text is NUL-terminated.
// Each service returns an int that the engine ignores unless noted.
#pragma once

#include <stdint.h>

typedef struct TVKTYPE TVKTYPE;

// X(name, parameter list, argument names) for every service the engine calls.
#define TV_HOST_SERVICES(X)                                                                   \
  X(TEXTOUTF, (const char* text, int len, const int32_t* newline, const int32_t* immediate),   \
    (text, len, newline, immediate))                                                           \
  X(PRINTB, (void), ())                                                                        \
  X(RECORD, (TVKTYPE * env, const int32_t* on), (env, on))                                     \
  X(EBOX, (const int32_t* number), (number))                                                   \
  X(MORE, (void), ())                                                                          \
  X(WARN, (const char* text, int len, int32_t* stop), (text, len, stop))                       \
  X(SIGBOXF, (const char* text, int len), (text, len))                                         \
  X(GETRSPC, (const char* prompt, int plen, char* answer, int alen, int32_t* count),           \
    (prompt, plen, answer, alen, count))                                                       \
  X(READCL, (char* buffer, int capacity), (buffer, capacity))                                  \
  X(EVENTLOOP, (char* line, int len, int32_t* count, int32_t* quit), (line, len, count, quit)) \
  X(GETRTIC, (const char* name, int len, const int32_t* kind, double* value,                   \
              int32_t* cancelled),                                                             \
    (name, len, kind, value, cancelled))                                                       \
  /* PAWS: 0 resume, 1 the user asked to stop */                                              \
  X(PAWS, (TVKTYPE * env, const char* text, int len, const int32_t* text_len),                 \
    (env, text, len, text_len))                                                                \
  /* MARKASPELKAMODEL: 1 to compile with the plain row syntax */                              \
  X(MARKASPELKAMODEL, (TVKTYPE * env), (env))                                                  \
  X(GOTOLF, (const int32_t* line), (line))                                                     \
  X(STATUPD, (int64_t * hh, const int32_t* code, const double* value), (hh, code, value))      \
  X(NZELKUPC, (int64_t * hh, int32_t* record, double* values), (hh, record, values))           \
  X(ZELKUPGEN, (int64_t * hh, int32_t* record, double* values, const int32_t* unused),         \
    (hh, record, values, unused))                                                              \
  X(STSMEM, (const int64_t* free_words, const int64_t* total_words), (free_words, total_words)) \
  X(CLRSTS, (const int32_t* flag), (flag))                                                     \
  X(CLRSTAT, (const int32_t* flag), (flag))                                                    \
  X(SHOWSTATUSWINDOW, (const int32_t* show), (show))                                           \
  X(NULLNAME, (void), ())                                                                      \
  X(GETGENERATESTATUS, (int32_t * figures), (figures))                                         \
  X(SETINTBUTTON, (const int32_t* on), (on))                                                   \
  X(SETFEINTFLAG, (const int32_t* flag), (flag))                                               \
  X(USERINTERRUPT, (int64_t * hh, int32_t* flag), (hh, flag))                                  \
  X(WINDOZ, (void), ())                                                                        \
  X(UPDATESOLVEBUTTONS, (const int32_t* delta), (delta))                                       \
  X(SETTARVOSTABILITYFLAG, (const int32_t* stable), (stable))                                  \
  X(DISPLAYSTATUSBAR, (const int32_t* show), (show))                                           \
  X(PXBPOST, (TVKTYPE * env, const int32_t* range, const char* text, int len),                 \
    (env, range, text, len))                                                                   \
  X(PXBUPDT, (const int32_t* position), (position))                                            \
  X(PXBREMV, (void), ())                                                                       \
  X(SETPANE0LOCK2, (TVKTYPE * env, const char* text, int len), (env, text, len))               \
  X(SETPANE0UNLOCK, (const char* text, int len), (text, len))                                  \
  X(NEWOUTLINESREADY, (void), ())                                                              \
  X(SELECTMULTIMIPSOLUTION, (void), ())                                                        \
  X(RECVAR, (const char* name, int len, const double* value1, const double* value2),           \
    (name, len, value1, value2))                                                               \
  /* GETPTRVALS: numbers: 0 when the count values were copied, above 0 when */                 \
  /* the pointer is refused; a set's member names (64-character cells, 8 */                    \
  /* values each, in a room of count values): the number of names the area */                  \
  /* holds (more than fit: asked again with room) */                                           \
  X(GETPTRVALS, (int64_t * hh, const int32_t* pointer, const int32_t* count, double* values),  \
    (hh, pointer, count, values))                                                              \
  X(PUTPTRVALS,                                                                                \
    (int64_t * hh, const int32_t* pointer, const int32_t* count, const double* values),        \
    (hh, pointer, count, values))

#ifdef __cplusplus
extern "C" {
#endif
#define TV_DECLARE_HOST_SERVICE(name, params, args) \
  __attribute__((visibility("default"))) int name params;
TV_HOST_SERVICES(TV_DECLARE_HOST_SERVICE)
#undef TV_DECLARE_HOST_SERVICE
#ifdef __cplusplus
}
#endif
