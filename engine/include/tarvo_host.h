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
    (hh, pointer, count, values)) \
  TV_HOST_CHART_SERVICES(X)

// The chart services. Each returns a logical: 1 done, 0 refused; on a refusal
// the engine gives up the chart (it deletes it) and reports the statement's
// error. A host without chart windows refuses every one of them.
//
// The older chart statement (@CHART) asks for a chart request through the
// CHART* services: the handle is a 64-bit cell of the engine that CHARTCREATE
// fills; texts are NUL-terminated (a length that follows is 1 and not read).
// CHARTLEGEND and CHARTAXISLABELS take a mode: 0 default, 1 none (the text is
// not read), 2 a set's name, 3 the user's text. CHARTDISPLAY draws the
// request; CHARTDELETE frees it and leaves the cell as it is.
//
// The chart functions (@CHARTBAR( .. @CHARTTORNADO() fill a chart document
// through the CHART2* services, in this order: CHART2CREATE; the title and
// axis titles; CHART2TYPE; CHART2TORNADOBASE and CHART2HISTOBINS where the
// kind needs them; CHART2LOADDATA, CHART2LOADOBJECTDATA, CHART2LOADGROUPDATA;
// CHART2LEGENDS; CHART2LABELS; CHART2SHOW. The handle is a 64-bit cell of the
// engine that CHART2CREATE fills (0: no chart). Texts are NUL-terminated:
// the titles are passed with the length 1, the kind keyword (BAR, BUBBLE,
// CONTOUR, CURVE, HISTO, LINE, NETARC, NETNODE, PIE, RADAR, SCATTER, SURFACE,
// TORNADO, any case) with its length plus one. CHART2LOADDATA passes count
// values; CHART2LOADOBJECTDATA the 1-based object of each value (count is the
// number of objects); CHART2LOADGROUPDATA count + 1 series boundaries (number
// of objects before each series, the first 0); CHART2LEGENDS and CHART2LABELS
// count NUL-terminated texts packed one after another.
#define TV_HOST_CHART_SERVICES(X)                                                              \
  X(CHARTCREATE, (TVKTYPE * env, int64_t* handle), (env, handle))                              \
  X(CHARTTEMPLATESTRING, (const int64_t* handle, const char* text, int len), (handle, text, len)) \
  X(CHARTTYPE, (const int64_t* handle, const char* keyword, int len), (handle, keyword, len))  \
  X(CHARTHEADER, (const int64_t* handle, const char* text, int len), (handle, text, len))      \
  X(CHARTLEGEND, (const int64_t* handle, const int32_t* mode, const char* text),               \
    (handle, mode, text))                                                                      \
  X(CHARTAXISLABELS, (const int64_t* handle, const int32_t* mode, const char* text),           \
    (handle, mode, text))                                                                      \
  X(CHARTHISTOBINS, (const int64_t* handle, const int32_t* bins), (handle, bins))              \
  X(CHARTDISPLAY, (const int64_t* handle), (handle))                                           \
  X(CHARTDELETE, (const int64_t* handle), (handle))                                            \
  X(CHART2CREATE, (int64_t * handle), (handle))                                                \
  X(CHART2TYPE, (const int64_t* handle, const char* keyword, int len), (handle, keyword, len)) \
  X(CHART2TITLE, (const int64_t* handle, const char* text, int len), (handle, text, len))      \
  X(CHART2XAXISTITLE, (const int64_t* handle, const char* text, int len), (handle, text, len)) \
  X(CHART2YAXISTITLE, (const int64_t* handle, const char* text, int len), (handle, text, len)) \
  X(CHART2ZAXISTITLE, (const int64_t* handle, const char* text, int len), (handle, text, len)) \
  X(CHART2LEGENDS, (const int64_t* handle, const int32_t* count, const char* texts),           \
    (handle, count, texts))                                                                    \
  X(CHART2LABELS, (const int64_t* handle, const int32_t* count, const char* texts),            \
    (handle, count, texts))                                                                    \
  X(CHART2LOADDATA, (const int64_t* handle, const int32_t* count, const double* values),       \
    (handle, count, values))                                                                   \
  X(CHART2LOADGROUPDATA, (const int64_t* handle, const int32_t* count, const int32_t* bounds), \
    (handle, count, bounds))                                                                   \
  X(CHART2LOADOBJECTDATA,                                                                      \
    (const int64_t* handle, const int32_t* count, const int32_t* objects),                     \
    (handle, count, objects))                                                                  \
  X(CHART2HISTOBINS, (const int64_t* handle, const int32_t* bins), (handle, bins))             \
  X(CHART2TORNADOBASE, (const int64_t* handle, const double* base), (handle, base))            \
  X(CHART2SHOW, (const int64_t* handle), (handle))                                             \
  X(CHART2DELETE, (const int64_t* handle), (handle))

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
