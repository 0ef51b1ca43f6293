#include "environment.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tvd {
namespace {

// Splits a script into its lines: line feeds end them, a CR before one is
// dropped, and a last line without a line feed counts.
std::vector<std::string> script_lines(std::string_view script) {
  std::vector<std::string> lines;
  while (!script.empty()) {
    const std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    script.remove_prefix(end + 1);
  }
  return lines;
}

void release(TVDenv& env) {
  if (env.engine != nullptr) {
    if (env.workspace != nullptr) {
      CLOSEUNITS(env.engine);
      RLSCOMPANDGEN(env.workspace, env.engine);
    }
    FREELIBRARY(env.engine);
    DELETEPELKA(env.engine);
  }
  std::free(env.workspace);
  std::free(env.engine);
  env.workspace = nullptr;
  env.engine = nullptr;
}

}  // namespace

TVDenv* of(const std::int64_t* handle) {
  return handle == nullptr ? nullptr : reinterpret_cast<TVDenv*>(static_cast<std::intptr_t>(*handle));
}

bool busy_elsewhere(const TVDenv& env) { return env.running && env.runner.load() != std::this_thread::get_id(); }

int create(TVDenv*& out) {
  out = nullptr;
  auto env = std::make_unique<TVDenv>();
  env->handle = reinterpret_cast<std::intptr_t>(env.get());
  env->engine = static_cast<TVKTYPE*>(std::calloc(1, static_cast<std::size_t>(SIZEOFTVKTYPE())));
  if (env->engine == nullptr) return TVD_ERR_MEMORY;
  INIT(env->engine);
  // The configuration file, where the console engine finds it.
  const std::int32_t no_directory = 0;
  std::int32_t found = 0, status = 0;
  GETCONFIG(env->engine, "", 0, "", 0, &no_directory, &found, &status);
  const std::int64_t words = SIZEWORKSPACE(env->engine);
  if (words > 0) env->workspace = static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(words) * 4));
  if (env->workspace == nullptr) {
    release(*env);
    return TVD_ERR_MEMORY;
  }
  INTMEM(env->workspace, env->engine);
  out = env.release();
  return TVD_OK;
}

int destroy(TVDenv*& env) {
  if (env->running) return TVD_ERR_BUSY;
  clear_pointers(*env);
  if (env->log_open) close_log(*env);
  release(*env);
  delete env;
  env = nullptr;
  return TVD_OK;
}

int open_log(TVDenv& env, std::string_view path) {
  if (path.empty()) return TVD_ERR_ARGUMENT;
  if (busy_elsewhere(env)) return TVD_ERR_BUSY;
  if (env.log_open) close_log(env);
  const std::string name(path);
  std::int32_t status = 0;
  DVRTOUT(env.engine, name.c_str(), static_cast<int>(name.size()), &status);
  if (status != 0) return TVD_ERR_FILE;
  env.log_open = true;
  return TVD_OK;
}

int close_log(TVDenv& env) {
  if (busy_elsewhere(env)) return TVD_ERR_BUSY;
  if (env.log_open) RVRTOUT(env.engine);
  env.log_open = false;
  return TVD_OK;
}

int execute(TVDenv& env, std::string_view script) {
  if (script.empty()) return TVD_ERR_ARGUMENT;
  if (env.running.exchange(true)) return TVD_ERR_BUSY;
  env.runner = std::this_thread::get_id();
  int status = TVD_OK;
  try {
    env.lines = script_lines(script);
    env.next_line = 0;
    env.interrupt = false;
    std::int64_t handle = env.handle;
    COMMND(env.workspace, env.engine, &handle);
    std::fflush(stdout);
    if (RUNSTOPPED(env.engine) != 0) status = TVD_ERR_STOPPED;
  } catch (...) {
    env.running = false;
    throw;
  }
  env.lines.clear();
  env.next_line = 0;
  env.running = false;
  return status;
}

int set_pointer(TVDenv& env, void* address, Pointer::Kind kind, std::int64_t size, int& number) {
  if (address == nullptr) return TVD_ERR_ARGUMENT;
  if (busy_elsewhere(env)) return TVD_ERR_BUSY;
  env.pointers.push_back(Pointer{address, kind, size < 0 ? -1 : size});
  number = static_cast<int>(env.pointers.size());
  return TVD_OK;
}

int clear_pointers(TVDenv& env) {
  if (busy_elsewhere(env)) return TVD_ERR_BUSY;
  env.pointers.clear();
  return TVD_OK;
}

int callback_info(const TVDenv& env, int item, void* value) {
  if (value == nullptr) return TVD_ERR_ARGUMENT;
  // The status record's slots and the status values behind each item.
  static constexpr int RECORD_SLOT[] = {0, 14, 2, 3, 4, 11};
  static constexpr int VALUE_SLOT[] = {1, 0, 3, 2};
  if (item >= TVD_INFO_STATE && item <= TVD_INFO_ACTIVE) {
    *static_cast<int*>(value) = env.record[RECORD_SLOT[item]];
  } else if (item >= TVD_INFO_VARIABLES && item <= TVD_INFO_NONZEROS) {
    *static_cast<int*>(value) = env.counts[item - TVD_INFO_VARIABLES + 1];
  } else if (item >= TVD_INFO_OBJECTIVE && item <= TVD_INFO_BOUND) {
    *static_cast<double*>(value) = env.values[VALUE_SLOT[item - TVD_INFO_OBJECTIVE]];
  } else {
    return TVD_ERR_ARGUMENT;
  }
  return TVD_OK;
}

int variable_values(TVDenv& env, std::string_view name, double* values, std::int64_t capacity, int& count) {
  count = 0;
  // Names are the model's, in upper case.
  std::string upper(name.substr(0, std::min<std::size_t>(name.size(), 64)));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.empty()) return TVD_ERR_ARGUMENT;
  const int len = static_cast<int>(upper.size());
  std::int32_t attribute = 0;
  const std::int32_t members = GETATTRLENGTH(env.workspace, env.engine, upper.c_str(), len, &attribute);
  const std::int32_t n = attribute > 0 ? members : 1;
  std::vector<double> got(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  const std::int32_t status = GETVARPRIMAL(env.engine, upper.c_str(), len, got.data());
  if (status == 1) return TVD_ERR_NAME;
  if (status != 0) return TVD_ERR_NO_VALUES;
  count = n;
  if (n > capacity || (n > 0 && values == nullptr)) return TVD_ERR_TOO_SHORT;
  std::copy(got.begin(), got.begin() + n, values);
  return TVD_OK;
}

}  // namespace tvd
