#include "kernel/diversion.h"

#include <string>

#include "kernel/file_layer.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/scan.h"

namespace tv {

int DODIVE(std::int32_t* ws, TVKTYPE& env, std::string_view name, const char* mode) {
  IoUnits& io = env.io;
  if (io.divert_depth >= io.divert_limit) return DIVERT_STACK_FULL;
  std::int64_t file = 0;
  if (trim_right(name).empty()) {
    // The failure message names the file asked for, or none.
    env.text.msg_text1.blank();
    file = ASK_FILE(ws, env, FileMode::Write);
    if (file == 0) return DIVERT_NO_FILE;
  } else {
    const std::string path(trim_right(name));
    // A name longer than the engine keeps is refused, never cut to another name.
    if (path.size() < DIVERT_NAME_LIMIT) file = FILE_OPEN(path.c_str(), mode);
    if (file == 0) {
      env.text.msg_text1.set(path);
      return DIVERT_NO_FILE;
    }
  }
  io.divert_depth += 1;
  io.divert_stack[io.divert_depth] = io.output_unit;
  io.output_unit = file;
  io.failed_unit = 0;
  return DIVERT_OK;
}

void DORVRT(TVKTYPE& env) {
  IoUnits& io = env.io;
  if (io.divert_depth <= 0) return;
  if (io.output_unit != io.screen_unit && io.output_unit != 0) {
    std::int64_t unit = io.output_unit;
    io.output_unit = io.divert_stack[io.divert_depth];
    // What was still buffered is written on closing; a failure there loses
    // report lines, so it is reported (once, as for any failed write).
    CLOSE_WRITTEN_FILE(env, unit);
  } else {
    io.output_unit = io.divert_stack[io.divert_depth];
  }
  io.divert_stack[io.divert_depth] = 0;
  io.divert_depth -= 1;
  io.failed_unit = 0;
}

int DVRTOUT(TVKTYPE& env, std::string_view name) {
  IoUnits& io = env.io;
  if (io.screen_unit != 0 && io.screen_unit == io.output_unit) return 1;
  const std::size_t nul = name.find('\0');
  const std::string path(trim_right(name.substr(0, nul)));
  if (path.empty() || path.size() > HOST_OUTPUT_NAME_LIMIT) return 1;
  // The host's output file stands in for the console: it grows in view.
  const std::int64_t file = FILE_OPEN(path.c_str(), "wt", FileWrite::InPlace);
  if (file == 0) return 1;
  io.screen_unit = file;
  io.output_unit = file;
  io.failed_unit = 0;
  return 0;
}

void RVRTOUT(TVKTYPE& env) {
  IoUnits& io = env.io;
  if (io.output_unit == 0) return;
  std::int64_t unit = io.output_unit;
  io.screen_unit = 0;
  io.output_unit = 0;
  CLOSE_WRITTEN_FILE(env, unit);
  io.screen_unit = 0;
  io.output_unit = 0;
  io.failed_unit = 0;
}

}  // namespace tv
