// The chart services the engine calls for chart statements. Chart windows
// are not built yet: every service refuses (result 0, no chart handle) and
// the first call of a chart says so in the output.
#include "shell/app.h"
#include "tarvo_host.h"

#include <string_view>

namespace {

void clear_handle(int64_t* handle) { *handle = 0; }
void clear_handle(const int64_t*) {}

int refuse_chart() {
  if (desk::g_pApp != nullptr) {
    desk::g_pApp->AppendOutput(" NOT BUILT YET: chart windows", true, false);
    desk::g_pApp->FlushOutput();
  }
  return 0;
}

}  // namespace

#pragma GCC diagnostic ignored "-Wunused-parameter"

extern "C" {
#define DESK_REFUSE_CHART(name, params, args) \
  int name params {                           \
    clear_handle(handle);                     \
    return #name[5] == '2' ? (std::string_view(#name) == "CHART2CREATE" ? refuse_chart() : 0) \
                           : (std::string_view(#name) == "CHARTCREATE" ? refuse_chart() : 0); \
  }
TV_HOST_CHART_SERVICES(DESK_REFUSE_CHART)
#undef DESK_REFUSE_CHART
}
