// The callable build in place of the desktop host: the table of host
// services filled with the twelve services of the callable host and the
// build's own routines, and the adapter by which the engine writes its
// console, reads its command lines and asks its questions itself. Installed
// when the library is loaded, before a host can call INIT.
#include <cstdio>

#include "callable/capture.h"
#include "callable/host_input.h"
#include "callable/incumbent.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/messages.h"
#include "tarvfd.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tv::callable {
namespace {

// Every service of the callable host, by name: a host that lacks one cannot
// load the library.
struct Imports {
#define TV_IMPORT_POINTER(name, params, args) int(*name) params;
  TV_CALLABLE_HOST_SERVICES(TV_IMPORT_POINTER)
#undef TV_IMPORT_POINTER
};
#define TV_IMPORT_ADDRESS(name, params, args) &::name,
[[gnu::used]] constinit const Imports IMPORTS = {TV_CALLABLE_HOST_SERVICES(TV_IMPORT_ADDRESS)};
#undef TV_IMPORT_ADDRESS

// The services that do nothing here: the callers' variables keep their
// values, and the chart services answer 0 (no chart).
#define TV_QUIET(name, params, args) \
  int quiet_##name params { return 0; }
TV_HOST_SERVICES(TV_QUIET)
#undef TV_QUIET

// The services whose callers this build replaces: never called.
[[noreturn]] void replaced(const char* name) {
  char text[128];
  std::snprintf(text, sizeof text, "HOST SERVICE REPLACED IN THE CALLABLE BUILD: %s", name);
  internal_stop(text);
}
int no_TEXTOUTF(const char*, int, const std::int32_t*, const std::int32_t*) { replaced("TEXTOUTF"); }
int no_MORE() { replaced("MORE"); }
int no_WARN(const char*, int, std::int32_t*) { replaced("WARN"); }
int no_READCL(char*, int) { replaced("READCL"); }
int no_GETRSPC(const char*, int, char*, int, std::int32_t*) { replaced("GETRSPC"); }
int no_EVENTLOOP(char*, int, std::int32_t*, std::int32_t*) { replaced("EVENTLOOP"); }
int no_GETRTIC(const char*, int, const std::int32_t*, double*, std::int32_t*) { replaced("GETRTIC"); }

// The chart statement finds no chart window here: message 332, no chart.
int chart_create(TVKTYPE* env, std::int64_t* handle) {
  *handle = 0;
  ERRMSH(nullptr, *env, Msg::ChartInApi);
  return 0;
}

void bind(HostServices& s) {
#define TV_BIND_QUIET(name, params, args) s.name = &quiet_##name;
  TV_HOST_SERVICES(TV_BIND_QUIET)
#undef TV_BIND_QUIET
  // Taken from the host.
  s.SIGBOXF = IMPORTS.SIGBOXF;
  s.STATUPD = IMPORTS.STATUPD;
  s.NZELKUPC = IMPORTS.NZELKUPC;
  s.ZELKUPGEN = IMPORTS.ZELKUPGEN;
  s.USERINTERRUPT = IMPORTS.USERINTERRUPT;
  s.WINDOZ = IMPORTS.WINDOZ;
  s.GETPTRVALS = IMPORTS.GETPTRVALS;
  s.PUTPTRVALS = IMPORTS.PUTPTRVALS;
  // This build's own.
  s.RECORD = &RECORD;
  s.PXBPOST = &PXBPOST;
  s.SETPANE0LOCK2 = &SETPANE0LOCK2;
  s.PAWS = &PAWS;
  s.MARKASPELKAMODEL = &MARKASPELKAMODEL;
  s.CHARTCREATE = &chart_create;
  s.TEXTOUTF = &no_TEXTOUTF;
  s.MORE = &no_MORE;
  s.WARN = &no_WARN;
  s.READCL = &no_READCL;
  s.GETRSPC = &no_GETRSPC;
  s.EVENTLOOP = &no_EVENTLOOP;
  s.GETRTIC = &no_GETRTIC;
}

int put_pointer_set(std::int64_t* host_handle, std::int32_t pointer, std::int32_t length, const char* text) {
  return IMPORTS.PUTPTRSET(host_handle, &pointer, &length, text);
}

struct InstallAtLoad {
  InstallAtLoad() {
    HostAdapter a{};
    a.bind = &bind;
    a.console_text = &CONSOLE_TEXT;
    a.capture_line = &CAPTURE_LINE;
    a.host_line = &HOST_LINE;
    a.ask_value = &ASK_VALUE;
    a.put_pointer_set = &put_pointer_set;
    a.new_solution = &NEWSOLUTION_CB;
    install_host_adapter(a);
  }
} install_at_load;

}  // namespace
}  // namespace tv::callable
