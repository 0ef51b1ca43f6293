// What each command does once the command loop has matched its word.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "binding/solver_files.h"
#include "command/apiset.h"
#include "command/command_table.h"
#include "command/commnd.h"
#include "command/config.h"
#include "command/help.h"
#include "command/hidden_model.h"
#include "command/model_text.h"
#include "command/set_command.h"
#include "command/small_commands.h"
#include "compiler/model_import.h"
#include "database/db_connection.h"
#include "kernel/diversion.h"
#include "kernel/file_layer.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"
#include "kernel/scan.h"
#include "kernel/user_library.h"
#include "model/host_model.h"
#include "model/model_state.h"
#include "pelka_constants.h"
#include "reports/look.h"
#include "reports/solution_report.h"
#include "solver/debugger.h"
#include "solver/result_summary.h"
#include "solver/solve_driver.h"

namespace tv {
namespace {

void disregard(std::int32_t* ws, TVKTYPE& env) {
  ERRMSH(ws, env, Msg::CommandDisregarded);
  drop_rest_of_line(env);
}

// One blank line, " Old value:" and " New value:" with the values, one blank line.
void old_new(TVKTYPE& env, const std::string& old_text, const std::string& new_text) {
  const std::int64_t unit = env.io.screen_unit;
  PRINT_BLANK_LINES(env, unit, 1);
  PRINT_LINE(env, unit, " Old value:" + old_text + " New value:" + new_text);
  PRINT_BLANK_LINES(env, unit, 1);
}

void trace_cmd(TVKTYPE& env) {
  PROMPT_LINE(env, "Trace level?");
  if (!answer_given(env)) return;
  int sign = SCAN_SIGN(env);
  if (sign == 0) sign = 1;
  double v = 0;
  if (!SCAN_NUMBER(env, v)) return;
  // Capped at 5; no lower bound but the integer's own.
  const int level = static_cast<int>(std::trunc(std::clamp(v * sign, -2147483648.0, 5.0)));
  old_new(env, fmt_i(env.trace_level, 8), fmt_i(level, 8));
  env.trace_level = level;
}

// SCENE: the model of one scenario of a stochastic program, listed as
// model text; the scenario number is asked for.
void scene_cmd(std::int32_t* ws, TVKTYPE& env) {
  PROMPT_LINE(env, "Scenario index?");
  if (!answer_given(env)) return;
  int sign = SCAN_SIGN(env);
  if (sign == 0) sign = 1;
  double v = 0;
  if (!SCAN_NUMBER(env, v)) return;
  const double x = std::clamp(v * sign, -2147483648.0, 2147483647.0);
  if (std::fabs(x - std::trunc(x)) > 0.00001) return disregard(ws, env);
  SOLVER(ws, env, solver_mode::SCENARIO, 0, nullptr, 0, static_cast<std::int32_t>(std::trunc(x)), " ", -1);
}

void page_cmd(std::int32_t* ws, TVKTYPE& env) {
  SKIP_TOKEN(env, true);
  PROMPT_LINE(env, "Page length?");
  if (!answer_given(env)) return disregard(ws, env);
  double v = 0;
  SCAN_NUMBER(env, v);  // an answer that is no number reads as 0
  if (v < 0 || v > 2147483640.0) return disregard(ws, env);
  std::int32_t& lenpag = icell(env, prm::LENPAG);
  const std::int32_t value = static_cast<std::int32_t>(std::trunc(v));
  old_new(env, fmt_i(lenpag, 8), fmt_i(value, 8));
  lenpag = value;
}

void iptol_cmd(std::int32_t* ws, TVKTYPE& env) {
  PROMPT_LINE(env, "IPTOL?");
  double v = 0;
  if (!answer_given(env) || !SCAN_NUMBER(env, v) || v < 0 || v > 1) return disregard(ws, env);
  double& iptolr = dcell(env, prm::IPTOLR);
  old_new(env, fmt_g(iptolr, 20, 8), fmt_g(v, 20, 8));
  iptolr = v;
}

void width_cmd(std::int32_t* ws, TVKTYPE& env) {
  PROMPT_LINE(env, "Terminal width?");
  if (!answer_given(env)) return disregard(ws, env);
  double v = 0;
  const bool ok = SCAN_NUMBER(env, v) && std::fabs(v) < 2147483640.0;
  const std::int64_t n = ok ? static_cast<std::int64_t>(std::trunc(v)) : 0;
  if (ok && n >= 64 && n <= env.host.command_width) {
    std::int32_t& linlen = icell(env, prm::LINLEN);
    old_new(env, fmt_i(linlen, 8), fmt_i(n, 8));
    linlen = static_cast<std::int32_t>(n);
    return;
  }
  env.run_error.msg_int[1] = 64;
  env.run_error.msg_int[2] = env.host.command_width;
  ERRMSH(ws, env, Msg::WidthOutOfRange);
  drop_rest_of_line(env);
}

void time_cmd(TVKTYPE& env) {
  const double elapsed = CLOCK_SECONDS() + 86400.0 * (TODAY_DAY_NUMBER() - env.run.start_day) - env.run.start_seconds;
  const std::int64_t hours = static_cast<std::int64_t>(elapsed / 3600.0);
  const double rest = elapsed - static_cast<double>(hours) * 3600.0;
  const std::int64_t minutes = static_cast<std::int64_t>(rest / 60.0);
  const double seconds = rest - static_cast<double>(minutes) * 60.0;
  const std::int64_t unit = env.io.output_unit;
  PRINT_BLANK_LINES(env, unit, 1);
  PRINT_LINE(env, unit,
             "  Cumulative HR:MIN:SEC =" + fmt_i(hours, 4) + ":" + fmt_i(minutes, 2) + ":" + fmt_f(seconds, 5, 2));
  PRINT_BLANK_LINES(env, unit, 1);
}

void divert_cmd(std::int32_t* ws, TVKTYPE& env) {
  const int status = DODIVE(ws, env, {}, "wt");
  if (status == DIVERT_STACK_FULL) {
    ERRMSH(ws, env, Msg::DivertNestingTooDeep);
    drop_rest_of_line(env);
  } else if (status == DIVERT_NO_FILE) {
    ERRMSH(ws, env, Msg::DivertCannotOpen);
  }
}

// GO: the solve of the whole model, its summary and its report.
void go_cmd(std::int32_t* ws, TVKTYPE& env) {
  const std::int32_t flag = -1;
  host().CLRSTS(&flag);
  SOLVER(ws, env, solver_mode::SOLVE, 0, nullptr, 0, 0, " ", -1);
}

// SMPS, SMPI and SLPF: the generated model to the file named (asking for
// the name); the file is not opened here, so a refusal leaves it as it was.
void model_file_cmd(std::int32_t* ws, TVKTYPE& env, std::int32_t mode) {
  const std::string name = ask_file_path(ws, env);
  if (name.empty()) return;
  SOLVER(ws, env, mode, 0, nullptr, 0, 0, name, -1);
}

// PICTURE [L | B [count]]: the matrix picture, lower-triangular with L, in
// blocks with B (4 blocks unless a count follows).
void picture_cmd(std::int32_t* ws, TVKTYPE& env) {
  std::int32_t mode = solver_mode::PICTURE, size = 4;
  SKIP_TOKEN(env, true);
  if (!line_exhausted(env)) {
    const char kind = UPCASE1(SCAN_CHAR(env));
    if (kind == 'L') mode = solver_mode::PICTURE_L;
    if (kind == 'B') {
      mode = solver_mode::PICTURE_B;
      ++env.io.input_cursor;
      double count = 0.0;
      if (env.io.input_cursor <= env.io.input_end && SCAN_NUMBER(env, count) && std::fabs(count) < 2147483640.0)
        size = static_cast<std::int32_t>(std::trunc(count));
    }
  }
  SOLVER(ws, env, mode, 0, nullptr, 0, size, " ", -1);
}

// SOLU and NONZ: the report of the current solution, with an optional
// caption in quotes and a name pattern after it.
void solution_cmd(std::int32_t* ws, TVKTYPE& env, bool all) {
  if (env.solver.solution_count1 <= 0 && env.solver.solution_count2 <= 0) {
    ERRMSH(ws, env, Msg::ModelNotSolved);
    drop_rest_of_line(env);
    return;
  }
  const std::string caption = QUOTED_TEXT(env);
  const std::string pattern = REST_OF_LINE(env);
  drop_rest_of_line(env);
  if (caption.empty()) RESULTSUMMARY(ws, env);
  if (env.solver.solution_status != PX_STATUS_UNKNOWN2)
    OUTSOL(ws, env, all ? 1 : 0, caption, pattern, caption.empty() ? -1 : 0);
}

// The commands that work on the model text or on a model built from it.
bool needs_model(int code) {
  switch (code) {
    case cmd::LOOK:
    case cmd::DEL:
    case cmd::ALT:
    case cmd::SOLU:
    case cmd::NONZ:
    case cmd::SAVE:
    case cmd::HIDE:
    case cmd::INT:
    case cmd::GIN:
    case cmd::FREE:
    case cmd::SLB:
    case cmd::SUB:
    case cmd::DUAL:
    case cmd::VECTOR:
    case cmd::XDETEQ:
    case cmd::SCENE: return true;
    default: return false;
  }
}

// A model is needed: without model text, message 5 and the rest of the line dropped.
bool need_model(std::int32_t* ws, TVKTYPE& env) {
  if (env.model.line_count > 0) return true;
  ERRMSH(ws, env, Msg::NoCurrentModel);
  drop_rest_of_line(env);
  return false;
}

void look_cmd(std::int32_t* ws, TVKTYPE& env) {
  SKIP_TOKEN(env, true);
  int first = 0, last = 0;
  ASK_ROW_RANGE(ws, env, first, last);
  if (first < 1) return;
  const std::int64_t unit = env.io.output_unit;
  PRINT_BLANK_LINES(env, unit, 1);
  LookOptions options;
  options.numbers = true;
  LOOK2(ws, env, first, last, options);
  PRINT_BLANK_LINES(env, unit, 1);
}

void delete_cmd(std::int32_t* ws, TVKTYPE& env) {
  SKIP_TOKEN(env, true);
  int first = 0, last = 0;
  ASK_ROW_RANGE(ws, env, first, last);
  if (first < 1) return disregard(ws, env);
  DELETE_LINES(ws, env, first, last);
}

// The save file is OUTPUT_UNIT while SAVE writes; closed and the unit put
// back on every way out. The file replaces one of its name only when it was
// written whole; a stop on the way leaves that one as it was.
class SaveFile {
 public:
  SaveFile(TVKTYPE& env, std::int64_t file)
      : env_(env), file_(file), saved_(env.io.output_unit), exceptions_(std::uncaught_exceptions()) {
    env.io.output_unit = file;
  }
  ~SaveFile() {
    env_.io.output_unit = saved_;
    if (std::uncaught_exceptions() > exceptions_) FILE_DISCARD(file_);
    else CLOSE_WRITTEN_FILE(env_, file_);
  }
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

 private:
  TVKTYPE& env_;
  std::int64_t file_;
  std::int64_t saved_;
  int exceptions_;
};

void save_cmd(std::int32_t* ws, TVKTYPE& env, CommandSession& session) {
  const std::string name = ask_file_path(ws, env);
  if (name.empty()) return;
  // A hidden model too short to encipher is refused before anything is
  // opened, so that a file of that name stays as it was.
  if (env.host.hidden_state > 0 && hidden_model_too_short(ws, env)) return ERRMSH(ws, env, Msg::ModelTooShortToHide);
  const std::int64_t file = open_asked_file(ws, env, name, FileMode::Write);
  if (file == 0) return;
  SaveStatus status = SaveStatus::Written;
  {
    SaveFile save(env, file);
    if (env.host.hidden_state <= 0) {
      LookOptions options;
      options.width_allowance = env.host.hidden_state;
      options.wrapper = true;
      options.numbers = true;
      LOOK2(ws, env, 1, env.model.line_count, options);
      return;
    }
    status = SAVE_HIDDEN_MODEL(ws, env, session.password, session.password_len);
  }
  // Reported once the file is closed, so that no message text lands in it.
  if (status == SaveStatus::Memory)
    ERRMSH(ws, env, env.host.use_cmem ? Msg::SystemMemoryShort : Msg::GeneratorOutOfMemory);
}

// HMODEL: "HMODEL:" opens the older hidden form, anything else after the
// first six letters (as in "HMODEL2:") the current one.
void hmodel_cmd(std::int32_t* ws, TVKTYPE& env, CommandSession& session) {
  static constexpr std::string_view OLD_HEADER = "HMODEL:";
  EntryKind kind = EntryKind::OldHidden;
  std::size_t matched = 0;
  for (int p = 1; p <= env.io.input_end && matched < OLD_HEADER.size(); ++p) {
    const char ch = env.text.input_line.at(static_cast<std::size_t>(p));
    if (ch == ' ') continue;
    if (ch != OLD_HEADER[matched]) {
      kind = EntryKind::Hidden;
      break;
    }
    ++matched;
  }
  env.trace_level = 0;
  env.io.input_cursor = env.io.input_end + 1;
  ENTER_MODEL_TEXT(ws, env, EntryMode::Replace, kind, 0, 0, session.password, session.password_len);
}

// INT, GIN, FREE, SLB and SUB: one more line of a model in plain row syntax.
void row_form_cmd(std::int32_t* ws, TVKTYPE& env, CommandSession& session) {
  if (env.host.model_syntax != 1 || env.host.hidden_state > 0) return disregard(ws, env);
  ENTER_MODEL_TEXT(ws, env, EntryMode::Append, EntryKind::Plain, env.host.model_syntax, ENTRY_COMMAND_LINE_ONLY,
                   session.password, session.password_len);
}

// FREEZE: the parameters into the configuration file, where it was read or
// at the first place that takes it.
void freeze_cmd(std::int32_t* ws, TVKTYPE& env) {
  std::int32_t status = 0;
  PUTCONFIG(env, "", "", status);
  if (status & 1) {
    ERRMSH(ws, env, Msg::ParametersNotWritable);
    return;
  }
  const std::int64_t unit = env.io.screen_unit;
  PRINT_BLANK_LINES(env, unit, 1);
  PRINT_LINE(env, unit, " Parameters successfully saved to file:");
  PRINT_LINE(env, unit, "   " + config_location(env).substr(0, 750));
  PRINT_BLANK_LINES(env, unit, 1);
}

// DBUID and DBPWD: the answer from the cursor to the line end, in its typed
// case, at most 127 characters of it, a NUL after them. The password
// is read without echo, and no copy of it stays in the input line.
void credential_cmd(TVKTYPE& env, std::string_view prompt, FixedText<DB_CREDENTIAL_LEN>& text, std::int32_t& length,
                    bool secret) {
  length = 0;
  env.io.secret_input = secret ? 1 : 0;
  PROMPT_LINE(env, prompt);
  env.io.secret_input = 0;
  const std::string answer = answer_given(env) ? typed_rest_of_line(env) : std::string();
  db::keep_credential(text, length, answer);
  if (secret) {
    env.text.input_line.blank();
    env.text.input_echo.blank();
  }
  drop_rest_of_line(env);
}

// On the screen, and again on the output unit when output is diverted.
template <typename F>
void on_screen_and_output(TVKTYPE& env, F&& f) {
  f(env.io.screen_unit);
  if (env.io.output_unit != env.io.screen_unit) f(env.io.output_unit);
}

}  // namespace

CommandResult run_command(std::int32_t* ws, TVKTYPE& env, int code, CommandSession& session) {
  // Before anything else (a prompt, a word read, a part not built yet).
  if (needs_model(code) && !need_model(ws, env)) return CommandResult::Next;
  switch (code) {
    case cmd::QUIT:
      host().PRINTB();
      SET_STABILITY_FLAG(env, 0);
      return CommandResult::Quit;
    case cmd::COM: on_screen_and_output(env, [&](std::int64_t u) { LIST_COMMANDS(env, u, ListForm::Commands); }); break;
    case cmd::CAT:
      on_screen_and_output(env, [&](std::int64_t u) { LIST_COMMANDS(env, u, ListForm::Categories); });
      break;
    case cmd::MODEL:
      SKIP_TOKEN(env, true);
      ENTER_MODEL_TEXT(ws, env, EntryMode::Replace, EntryKind::Plain, 0, 0, session.password, session.password_len);
      break;
    case cmd::LOOK: look_cmd(ws, env); break;
    case cmd::DEL: delete_cmd(ws, env); break;
    case cmd::EXT:
      ENTER_MODEL_TEXT(ws, env, EntryMode::Append, EntryKind::Plain, env.host.model_syntax, 0, session.password,
                       session.password_len);
      break;
    case cmd::ALT:
      ALTER(ws, env);
      trim_text_block(ws, env);
      break;
    case cmd::SAVE: save_cmd(ws, env, session); break;
    case cmd::MIN:
    case cmd::MAX:
      env.io.input_cursor = 1;
      ENTER_MODEL_TEXT(ws, env, EntryMode::Replace, EntryKind::Plain, 1, 0, session.password, session.password_len);
      break;
    case cmd::HMODEL: hmodel_cmd(ws, env, session); break;
    case cmd::HIDE: HIDE_CMD(ws, env, session.password, session.password_len); break;
    case cmd::HEXT:
      ENTER_MODEL_TEXT(ws, env, EntryMode::Append, EntryKind::Hidden, env.host.model_syntax, 0, session.password,
                       session.password_len);
      break;
    case cmd::INT:
    case cmd::GIN:
    case cmd::FREE:
    case cmd::SLB:
    case cmd::SUB: row_form_cmd(ws, env, session); break;
    case cmd::TAKE: TAKE_CMD(ws, env); break;
    case cmd::DIV: divert_cmd(ws, env); break;
    case cmd::RVRT:
    case cmd::REV: DORVRT(env); break;
    case cmd::TRACE: trace_cmd(env); break;
    case cmd::EDIT:
      ERRMSH(ws, env, Msg::CommandUnsupported);
      drop_rest_of_line(env);
      break;
    case cmd::GENL: disregard(ws, env); break;
    case cmd::HELP:
      SKIP_TOKEN(env, true);
      if (line_exhausted(env)) {
        HELP_FOR_CODE(ws, env, 0);
        break;
      }
      session.help_arg = true;
      NEXT_CMD_CHAR(env);
      return CommandResult::Rematch;
    case cmd::RANGE: DORANGE(ws, env); break;
    case cmd::GO: go_cmd(ws, env); break;
    case cmd::SOLU: solution_cmd(ws, env, true); break;
    case cmd::NONZ: solution_cmd(ws, env, false); break;
    case cmd::STATS: SOLVER(ws, env, solver_mode::STATISTICS, 0, nullptr, 0, 0, " ", -1); break;
    case cmd::GEN: SOLVER(ws, env, solver_mode::FORMULATION, 0, nullptr, 0, 0, " ", -1); break;
    case cmd::SHOWNL: SOLVER(ws, env, solver_mode::NONLINEAR_ROWS, 0, nullptr, 0, 0, " ", -1); break;
    case cmd::SMPS: model_file_cmd(ws, env, solver_mode::MPS_FILE); break;
    case cmd::SMPI:
    case cmd::SLPF: model_file_cmd(ws, env, solver_mode::MPI_FILE); break;
    case cmd::PICTURE: picture_cmd(ws, env); break;
    case cmd::DEBUG: DODEBUG(ws, env, false, nullptr, 0); break;
    case cmd::RMPS: IMPORT_FILE_CMD(ws, env, IMPORT_MPS, PX_MPS_FORMAT_FIXED); break;
    case cmd::FRMPS: IMPORT_FILE_CMD(ws, env, IMPORT_MPS, PX_MPS_FORMAT_FREE); break;
    case cmd::RMPI: IMPORT_FILE_CMD(ws, env, IMPORT_MPI, 0); break;
    case cmd::RLPF: IMPORT_FILE_CMD(ws, env, IMPORT_LP, 0); break;
    case cmd::VECTOR:
      if (SOLVER(ws, env, solver_mode::VECTOR, 0, nullptr, 0, 0, " ", -1) % 2 == 0) disregard(ws, env);
      break;
    case cmd::DUAL: SOLVER(ws, env, solver_mode::DUAL, 0, nullptr, 0, 0, " ", -1); break;
    case cmd::LISTFIX: SOLVER(ws, env, solver_mode::FIXED_VARS, 0, nullptr, 0, 0, " ", -1); break;
    case cmd::SOLVERLOG: SOLVERLOG_CMD(ws, env); break;
    case cmd::SOLVERPAR: SOLVERPAR_CMD(ws, env); break;
    case cmd::PAGE: page_cmd(ws, env); break;
    case cmd::IPTOL: iptol_cmd(ws, env); break;
    case cmd::TERS: icell(env, prm::TERSEO) = 1; break;
    case cmd::VERB: icell(env, prm::TERSEO) = 0; break;
    case cmd::BAT: env.io.batch_flag = 1 - env.io.batch_flag; break;
    case cmd::MEM: MEM_REPORT(env); break;
    case cmd::CLRMEM: {
      const std::int64_t base = env.blocks.start[0];
      INTMEM(ws, env);
      env.blocks.start[0] = base;
      break;
    }
    case cmd::PAUS: PAUSE_CMD(ws, env); break;
    case cmd::TIME: time_cmd(env); break;
    case cmd::BIP: BIP_CMD(ws, env); break;
    case cmd::WIDTH: width_cmd(ws, env); break;
    case cmd::SET: DOSET(ws, env); break;
    case cmd::FREEZE: freeze_cmd(ws, env); break;
    case cmd::APISET: APISET_DIALOG(ws, env); break;
    case cmd::DBUID: credential_cmd(env, "Database user id? ", env.data.db_user, env.data.db_user_len, false); break;
    case cmd::DBPWD:
      credential_cmd(env, "Database password?", env.data.db_password, env.data.db_password_len, true);
      break;
    case cmd::DISABLED31:
    case cmd::DISABLED41:
    case cmd::DISABLED42: break;
    // The stochastic derived models.
    case cmd::XDETEQ: SOLVER(ws, env, solver_mode::DETEQ, 0, nullptr, 0, 0, " ", -1); break;
    case cmd::SCENE: scene_cmd(ws, env); break;
    default:
      // The table holds no other code.
      internal_stop("COMMAND CODE WITHOUT ACTION");
  }
  return CommandResult::Next;
}

}  // namespace tv
