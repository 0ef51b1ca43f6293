#include "exports/startup.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "binding/binding.h"
#include "binding/solver_files.h"
#include "command/commnd.h"
#include "command/config.h"
#include "kernel/command_input.h"
#include "kernel/diversion.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "kernel/text_format.h"
#include "kernel/user_library.h"
#include "model/model_state.h"
#include "solver/solve_stats.h"

#ifndef TARVO_BUILD_DATE
#define TARVO_BUILD_DATE "unknown"
#endif

namespace tv {
namespace {

constexpr std::int64_t PROBE_WORDS = 64000;
constexpr std::int64_t WORDS_PER_MEGABYTE = 262144;
constexpr std::int64_t BISECTION_STEP = 10000;

bool can_allocate(std::int64_t words) {
  void* p = std::malloc(static_cast<std::size_t>(words) * 4);
  if (p == nullptr) return false;
  std::free(p);
  return true;
}

}  // namespace

std::int64_t workspace_words(std::int32_t megabytes, bool (*allocates)(std::int64_t words)) {
  if (allocates == nullptr) allocates = can_allocate;
  const std::int64_t target = static_cast<std::int64_t>(megabytes) * WORDS_PER_MEGABYTE;
  if (!allocates(PROBE_WORDS)) return 0;
  std::int64_t size;
  if (allocates(target)) {
    size = target;
  } else {
    std::int64_t low = PROBE_WORDS, high = target;
    while (high - low > BISECTION_STEP) {
      const std::int64_t mid = (low + high) / 2;
      if (allocates(mid)) low = mid;
      else high = mid;
    }
    size = static_cast<std::int64_t>(static_cast<float>(low) * 0.9f);
  }
  return size - size % 8;
}

namespace {

void banner(TVKTYPE& env) {
  const std::int64_t unit = env.io.output_unit;
  std::string line = "  TARVO/WIN64";
  VERSION_TEXT(line, VERSION_MAJOR, VERSION_MINOR, VERSION_RELEASE, VERSION_BUILD, TARVO_BUILD_DATE);
  PRINT_LINE(env, unit, line);
  PRINT_BLANK_LINES(env, unit, 1);
  char version[800] = "", build[800] = "";
  PXGETVERSIONINFO_F(version, build);
  build[strcspn(build, "\r\n")] = '\0';
  PRINT_LINE(env, unit, std::string("  PELKA API ") + version + " (" + build + ")");
  PRINT_BLANK_LINES(env, unit, 1);
  PRINT_LINE(env, unit, "  Copyright (c) 2026 by the TARVO developers.");
  PRINT_LINE(env, unit, "  This software is provided without warranty of any kind.");
  PRINT_LINE(env, unit, "  Type COM for the list of commands and HELP for help on one of them.");
}

void set_prompt(char (&cell)[2], const char* text) { std::memcpy(cell, text, 2); }

}  // namespace

void INIT(TVKTYPE& env) {
  // Environments started on several threads at once bind one table of host
  // services and fill one table of upward services, once.
  bind_host_services();
  static std::once_flag upward_filled;
  std::call_once(upward_filled, fill_upward_services);
  // The capacities of the workspace, the input line and the compile buffer;
  // no solver library handles yet.
  env.blocks.nmax = BLOCK_ID_LIMIT;
  env.io.input_capacity = INPUT_LINE_CAPACITY;
  env.compiler.buffer_capacity = COMPILE_BUFFER_CAPACITY;
  env.compiler.name_scan_mode = 11;
  env.run.px_env = 0;
  env.run.px_model = 0;
  // The generator's C-heap arrays: none yet (INTMEM gives back what they hold).
  env.generator.scalar = ScalarModel{};
  env.generator.convex = ConvexRows{};
  env.generator.keep_marks = 0;
  env.io.take_limit = STACK_LIMIT;
  env.io.divert_limit = STACK_LIMIT;
  // The constants, the parameters and their custom list, the run clock.
  env.constants.infinity = ENGINE_INFINITY;
  DEFPARAM(env);
  env.params.apiset_changed = 0;
  env.params.apiset_count = 0;
  env.params.apiset_block_id = 0;
  env.params.api_par_notice_done = 0;
  RUNCLOCK_RESET(env);
  PXDATESETBASEDATE_F(icell(env, prm::BASEYR), 1, 1);
  env.run.start_seconds = CLOCK_SECONDS();
  env.run.start_day = TODAY_DAY_NUMBER();
  // No trace, no input or output units yet.
  env.trace_level = 0;
  env.io.screen_unit = 0;
  env.io.input_end = 0;
  env.io.input_cursor = 0;
  env.io.host_console_code = 0;
  env.io.input_unit = 0;
  env.io.batch_flag = 0;
  env.io.page_line_count = 0;
  // The prompts and the markers of command lines; the configuration file.
  set_prompt(env.prompts.question, "? ");
  set_prompt(env.prompts.colon, ": ");
  set_prompt(env.prompts.colon2, ": ");
  set_prompt(env.prompts.current, ": ");
  env.prompts.bracket = ']';
  env.prompts.star = '*';
  env.prompts.comment = '!';
  env.prompts.cr = '\r';
  env.prompts.lf = '\n';
  env.prompts.nul = '\0';
  env.prompts.tilde = '~';
  env.prompts.cnf_file_name.blank();
  std::memcpy(env.prompts.cnf_file_name.c, "TARVO.CNF", 10);
  env.prompts.cnf_location.blank();
  env.prompts.cnf_location.c[0] = '\0';
  // The model text, the take and diversion stacks.
  env.constants.log_infinity = std::log(ENGINE_INFINITY);
  env.constants.words_per_double = 2;
  env.model.line_count = 0;
  env.io.take_depth = 0;
  env.io.divert_depth = 0;
  for (int k = 0; k <= STACK_LIMIT; ++k) {
    env.io.take_stack[k] = 0;
    env.io.take_is_file[k] = 0;
    env.io.divert_stack[k] = 0;
  }
  env.run.user_function = 0;
  // No database login.
  env.data.db_user.blank();
  env.data.db_user.c[0] = '\0';
  env.data.db_user_len = 0;
  env.data.db_password.blank();
  env.data.db_password.c[0] = '\0';
  env.data.db_password_len = 0;
  // The units, the links' handles, the solve statistics.
  env.io.output_unit = 0;
  env.io.screen_unit = 0;
  env.io.input_unit = env.io.host_console_code;
  env.io.failed_unit = 0;
  env.io.write_failure_active = 0;
  env.data.spreadsheet_handle = 0;
  env.data.database_handle = 0;
  env.data.db_source_len = 0;
  env.host.host_handle = 0;
  RESET_SOLVESTATS(env);
  // Output capture, C memory, the stop code, the status window.
  env.host.outcapture_flag = 0;
  env.host.outcapture_len = 0;
  env.host.outcapture_limit = OUTCAPTURE_LIMIT;
  env.host.use_cmem = -1;
  env.host.stop_code = 0;
  env.host.stability = -1;
  env.host.model_syntax = 0;
  env.host.model_syntax_forced = 0;
  for (std::int32_t& k : env.solver.status_record) k = 0;
  for (double& v : env.solver.status_values) v = 0.0;
  env.solver.mpi_output = 0;
  // The user function library, the file table, the solver files.
  LOAD_USER_LIBRARY(env.run.user_module, env.run.user_function);
  FILETAB_INIT(env);
  env.host.output_suppressed = 0;
  SOLVERLOG_FILE(env, "");
  SOLVERPAR_FILE(env, "");
  env.xsolvr_path.blank();
}

int TARVO(TVKTYPE& env, std::int64_t* host_handle) {
  env.run.px_model = 0;
  env.blocks.start[0] = 0;
  banner(env);
  {
    std::int32_t found = 0, status = 0;
    GETCONFIG(env, "", "", found, status);
    if (status >= 1) ERRMSH(nullptr, env, Msg::ConfigurationErrors);
  }
  env.io.input_unit = env.io.host_console_code;

  int result = TARVO_NO_WORKSPACE;
  const std::int64_t words = workspace_words(icell(env, prm::MXMEMB));
  std::int32_t* ws = words > 0 ? static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(words) * 4)) : nullptr;
  if (ws != nullptr) {
    env.blocks.total = words;
    INTMEM(ws, env);
    env.blocks.start[0] = reinterpret_cast<std::int64_t>(ws);
    AUTOTV_OPEN(env);
    try {
      COMMND(ws, env, host_handle);
    } catch (...) {
      // Clean up below, then let the boundary report the stop.
      while (env.io.divert_depth > 0) DORVRT(env);
      CLOSE_TAKE_FILES(env);
      env.blocks.start[0] = 0;
      std::free(ws);
      throw;
    }
    while (env.io.divert_depth > 0) DORVRT(env);
    CLOSE_TAKE_FILES(env);
    result = env.host.run_stopped ? TARVO_STOPPED : TARVO_RAN;
    // The process ends now and takes the workspace and the models with it;
    // the workspace's pages go first, on the engine's threads (the end of
    // the process frees pages on one thread).
    if (env.host.process_ends != 0) {
      RETURN_WORKSPACE_PAGES(ws, env);
      return result;
    }
    RLSCOMPANDGEN(ws, env);
    FREELIBRARY(env);
  }
  if (env.run.px_model != 0) PXDELETEMODEL_F(env.run.px_model);
  env.blocks.start[0] = 0;
  std::free(ws);
  return result;
}

int DELETEPELKA(TVKTYPE& env) {
  if (env.run.px_env == 0) return 0;
  const int rc = PXDELETEENV_F(env.run.px_env);
  env.run.px_env = 0;
  return rc == 0 ? 1 : 0;
}

void FREELIBRARY(TVKTYPE& env) {
  FREE_USER_LIBRARY(env.run.user_module);
  env.run.user_function = 0;
}

std::int64_t TARVHEAPSZ(TVKTYPE& env, std::int64_t bytes) {
  env.blocks.total = (bytes - bytes % 8) / 4;
  return env.blocks.total;
}

// The windowed host: its command window shows the prompt in front of the
// line the user types, so a command line read from it starts with the prompt.
void WNDPARAM(TVKTYPE& env) {
  icell(env, prm::FILFMT) = 1;
  env.host.host_echoes_prompt = 1;
}

}  // namespace tv
