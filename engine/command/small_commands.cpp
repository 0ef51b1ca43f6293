#include "command/small_commands.h"

#include <cmath>
#include <cstring>
#include <string>

#include "command/command_table.h"
#include "kernel/command_input.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/scan.h"

namespace tv {
namespace {

void drop_with_61(std::int32_t* ws, TVKTYPE& env) {
  ERRMSH(ws, env, Msg::CommandDisregarded);
  drop_rest_of_line(env);
}

// The names of one category's commands in 8-column fields after 6 blanks.
void list_category(TVKTYPE& env, std::int64_t unit, int category) {
  const int linlen = icell(env, prm::LINLEN);
  std::string line;
  int a = 7;
  auto place = [&](const char* name) {
    if (static_cast<int>(line.size()) < a - 1) line.resize(static_cast<std::size_t>(a - 1), ' ');
    line.resize(static_cast<std::size_t>(a - 1));
    line += name;
  };
  bool pending = false;
  for (const CommandEntry& e : COMMAND_TABLE) {
    if (e.category != category) continue;
    place(e.name);
    pending = true;
    if (a + 16 > linlen - 6) {
      PRINT_LINE(env, unit, line);
      line.clear();
      a = 7;
      pending = false;
    } else {
      a += 8;
    }
  }
  if (pending) PRINT_LINE(env, unit, line);
}

}  // namespace

void SET_STABILITY_FLAG(TVKTYPE& env, std::int32_t flag) {
  env.host.stability = flag;
  const std::int32_t complement = ~flag;
  host().SETTARVOSTABILITYFLAG(&complement);
}

void TAKE_CMD(std::int32_t* ws, TVKTYPE& env) {
  if (env.io.take_depth >= env.io.take_limit) {
    ERRMSH(ws, env, Msg::TakeNestingTooDeep);
    drop_rest_of_line(env);
    return;
  }
  const std::int64_t f = ASK_FILE(ws, env, FileMode::Read);
  if (f != 0) push_take_file(env, f);
  drop_rest_of_line(env);
}

void BIP_CMD(std::int32_t* ws, TVKTYPE& env) {
  PROMPT_LINE(env, "BIP Value?");
  IoUnits& io = env.io;
  if (io.input_end == 0 || io.input_cursor > io.input_end) return drop_with_61(ws, env);
  int sign = SCAN_SIGN(env);
  if (sign == 0) sign = 1;
  double v = 0;
  const int before = io.input_cursor;
  if (SCAN_NUMBER(env, v)) {
    icell(env, prm::HURDLE) = 1;
    dcell(env, prm::HURDLE) = v * sign;
    PRINT_LINE(env, io.screen_unit, " Bound on integer solution:" + fmt_g(v * sign, 20, 8));
    PRINT_BLANK_LINES(env, io.screen_unit, 1);
    return;
  }
  io.input_cursor = before;
  const std::string_view rest(env.text.input_line.c + io.input_cursor - 1,
                              static_cast<std::size_t>(io.input_end - io.input_cursor + 1));
  if (rest == "NONE") {
    icell(env, prm::HURDLE) = 0;
    PRINT_LINE(env, io.screen_unit, " Bound on integer solution: NONE");
    PRINT_BLANK_LINES(env, io.screen_unit, 1);
    drop_rest_of_line(env);
    return;
  }
  drop_with_61(ws, env);
}

void PAUSE_CMD(std::int32_t* ws, TVKTYPE& env) {
  IoUnits& io = env.io;
  const std::int64_t saved_input = io.input_unit;
  io.input_unit = io.host_console_code;
  int c = io.input_cursor, matched = 0;
  static constexpr char word[] = "PAUSE";
  while (matched < 5 && c + matched <= io.input_end &&
         env.text.input_line.at(static_cast<std::size_t>(c + matched)) == word[matched])
    ++matched;
  int from = c + matched;
  if (from <= io.input_end && env.text.input_echo.at(static_cast<std::size_t>(from)) == ' ') ++from;
  char text[TEXT_LEN];
  std::memset(text, ' ', sizeof text);
  std::int32_t len = 0;
  if (from <= io.input_end) {
    len = std::min(io.input_end - from + 1, TEXT_LEN - 1);
    std::memcpy(text, env.text.input_echo.c + from - 1, static_cast<std::size_t>(len));
  }
  text[len] = '\0';
  drop_rest_of_line(env);
  const int stop = host().PAWS(&env, text, TEXT_LEN, &len);
  io.input_unit = saved_input;
  if (stop & 1) {
    ERRMSH(ws, env, Msg::UserInterrupt);
    CLOSE_TAKE_FILES(env);
  }
}

void LIST_COMMANDS(TVKTYPE& env, std::int64_t unit, ListForm form) {
  env.io.page_line_count = 2;
  PRINT_BLANK_LINES(env, unit, 1);
  PRINT_LINE(env, unit, " TARVO commands by category.  For information on a specific command, type:");
  PRINT_LINE(env, unit, " 'HELP command-name'.");
  for (int k = 1; k <= HELP_CATEGORY_COUNT; ++k) {
    PRINT_BLANK_LINES(env, unit, 1);
    PRINT_LINE(env, unit, " " + fmt_i(k, 3) + ") " + std::string(HELP_CATEGORY_NAMES[k]));
    if (form == ListForm::Commands) list_category(env, unit, k);
  }
  PRINT_BLANK_LINES(env, unit, 1);
  if (form != ListForm::Categories) return;
  while (true) {
    PRINT_LINE(env, unit, " Which category is of interest (1 to" + fmt_i(HELP_CATEGORY_COUNT, 3) + ")?");
    env.io.page_line_count = 0;
    env.io.input_end = 0;
    env.io.input_cursor = 0;
    READ_CMDLINE(env, std::string_view(env.prompts.current, 2), 1, 1);
    double v = 0;
    if (env.io.input_end == 0 || !SCAN_NUMBER(env, v) || v < 1 || v > HELP_CATEGORY_COUNT) {
      drop_rest_of_line(env);
      return;
    }
    PRINT_LINE(env, unit, " The commands in this category are:");
    list_category(env, unit, static_cast<int>(v));
  }
}

}  // namespace tv
