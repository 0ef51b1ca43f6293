#include "command/help.h"

#include "kernel/internal_stop.h"

namespace tv {

void HELP_FOR_CODE(std::int32_t* ws, TVKTYPE& env, int code) {
  (void)ws;
  (void)env;
  (void)code;
  not_built("the HELP texts");
}

}  // namespace tv
