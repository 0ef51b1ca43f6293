/*
 * Keeps the names of the solver's log file and parameter file in env.run, where a flag of -1 means
 * set and 0 means off. The commands read a name and turn failures into messages, while the _FILE
 * functions validate and store it. A log also has to be attached to a model, which SET_SOLVER_LOG
 * does; from then on the library's text comes through log_relay to SOLVER_LOG_CB, which appends it
 * to the file.
 */
#include "binding/solver_files.h"

#include <string>

#include "binding/binding.h"
#include "kernel/file_layer.h"
#include "kernel/host.h"
#include "kernel/messages.h"
#include "kernel/scan.h"

namespace tv {
namespace {

// A file name up to its NUL, without trailing blanks; empty when it does not
// fit the engine's 800-character path (such a name is refused, never cut).
std::string file_name(std::string_view name, bool& too_long) {
  // With no NUL, find gives npos and substr keeps the whole name. An overlong name and a blank one
  // both come back empty, so callers must look at too_long before they take empty as "switch off".
  name = trim_right(name.substr(0, name.find('\0')));
  too_long = name.size() >= TEXT_LEN;
  return too_long ? std::string() : std::string(name);
}

// Opens a file with a C mode and closes it again: whether it can be written.
bool can_open(const std::string& path, const char* mode) {
  // The mode matters to an existing file: "w" empties it, "a" leaves its content alone.
  std::int64_t f = FILE_OPEN(path.c_str(), mode);
  if (f == 0) return false;
  FILE_CLOSE(f);
  return true;
}

// Has the library's callback signature, so its address can be stored in a cell and cast back to
// pxLogFunc.
int log_relay(pxModel model, const char* text, void* env) { return SOLVER_LOG_CB(model, text, env); }

// The file name of a command; false (message 7) when an overlong line cut it.
bool command_file_name(std::int32_t* ws, TVKTYPE& env, std::string& name) {
  bool too_long = false;
  name = ASK_FILE_NAME(env, too_long);
  if (!too_long) return true;
  env.text.msg_text1.set(name);
  ERRMSH(ws, env, Msg::CannotOpenFile);
  return false;
}

}  // namespace

void SOLVERLOG_CMD(std::int32_t* ws, TVKTYPE& env) {
  std::string name;
  if (!command_file_name(ws, env, name)) return;
  const int status = SOLVERLOG_FILE(env, name);
  if (status == LOG_NO_FILE) ERRMSH(ws, env, Msg::CannotOpenFile);
  if (status == LOG_LIBRARY_ERROR) ERRMSH(ws, env, Msg::ApiError);
}

void SOLVERPAR_CMD(std::int32_t* ws, TVKTYPE& env) {
  std::string name;
  if (!command_file_name(ws, env, name)) return;
  if (!SOLVERPAR_FILE(env, name)) ERRMSH(ws, env, Msg::CannotOpenFile);
}

int SOLVERLOG_FILE(TVKTYPE& env, std::string_view name) {
  RunState& r = env.run;
  bool too_long = false;
  const std::string path = file_name(name, too_long);
  if (too_long) {
    env.text.msg_text1.set(name);
    return LOG_NO_FILE;
  }
  if (path.empty()) {
    r.solver_log_flag = 0;
    r.solver_log_path.blank();
    return LOG_OK;
  }
  // The setting is stored before the file is tried, so it stays in force when SET_SOLVER_LOG
  // reports a failure.
  r.solver_log_flag = -1;
  r.solver_log_path.set(path);
  return SET_SOLVER_LOG(env);
}

bool SOLVERPAR_FILE(TVKTYPE& env, std::string_view name) {
  RunState& r = env.run;
  bool too_long = false;
  const std::string path = file_name(name, too_long);
  if (path.empty() && !too_long) {
    r.solver_par_flag = 0;
    r.solver_par_path.blank();
    return true;
  }
  // The file is tried before anything is stored, so a failure leaves the earlier setting in place.
  if (too_long || !can_open(path, "w")) {
    env.text.msg_text1.set(too_long ? name : path);
    return false;
  }
  r.solver_par_flag = -1;
  r.solver_par_path.set(path);
  return true;
}

int SET_SOLVER_LOG(TVKTYPE& env) {
  RunState& r = env.run;
  // Without a model the name is just remembered and the file is not tried yet.
  if (r.px_model == 0 || r.solver_log_flag == 0) return LOG_OK;
  const std::string path(r.solver_log_path.trimmed());
  if (!can_open(path, "a")) {
    env.text.msg_text1.set(path);
    return LOG_NO_FILE;
  }
  const int status = PXSETMODELLOGFUNC_F(r.px_model, reinterpret_cast<AddressCell>(&log_relay),
                                         reinterpret_cast<AddressCell>(&env));
  if (status == PXERR_NO_ERROR) return LOG_OK;
  env.run_error.msg_int[1] = status;  // PX_ERROR_CODE
  env.text.msg_text1.set("PXsetModelLogfunc");
  return LOG_LIBRARY_ERROR;
}

int SOLVER_LOG_CB(void* model, const char* text, void* user_data) {
  (void)model;
  auto& env = *static_cast<TVKTYPE*>(user_data);
  host().WINDOZ();
  const std::string path(env.run.solver_log_path.trimmed());
  // The path is read and the file opened anew for each piece of text, so a changed path takes
  // effect without attaching again. If the open fails, the text is dropped and the solve still
  // gets 0.
  std::int64_t f = FILE_OPEN(path.c_str(), "a");
  if (f != 0) {
    FPUT_TEXT(text, f);
    FILE_CLOSE(f);
  }
  return 0;
}

}  // namespace tv
