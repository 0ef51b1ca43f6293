/*
 * Reads command lines, matches the first word, and hands the code to run_command unless the word
 * is refused, help was asked or the model is hidden. The session carries the password and the
 * error count from line to line, while the prompt and help state are reset for each line. The loop
 * returns on Quit, on too many batch errors or on an internal stop.
 */
#include "command/commnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "command/command_table.h"
#include "command/help.h"
#include "command/small_commands.h"
#include "compiler/model_syntax.h"
#include "kernel/command_input.h"
#include "kernel/host.h"
#include "kernel/internal_stop.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/scan.h"

namespace tv {
namespace {

// Matches the word at the cursor against the command names.
int match_command(const TVKTYPE& env) {
  const int c = env.io.input_cursor;
  // An empty remainder counts as an unknown word.
  if (c < 1 || c > env.io.input_end) return 0;
  return match_command_word(
      std::string_view(env.text.input_line.c + c - 1, static_cast<std::size_t>(env.io.input_end - c + 1)));
}

void start_of_line(TVKTYPE& env, CommandSession& session) {
  env.io.input_end = 0;
  env.io.input_cursor = 0;
  env.io.page_line_count = 0;
  host().PRINTB();
  SET_STABILITY_FLAG(env, 0);
  const std::int64_t free_neg = -env.blocks.free;
  host().STSMEM(&free_neg, &env.blocks.total);
  session.help_arg = false;
  std::memcpy(env.prompts.current, env.prompts.colon, 2);
  env.host.user_question = 0;
}

// Messages 117 and 118, with the line from the start of the word.
void refuse_word(std::int32_t* ws, TVKTYPE& env, Msg message) {
  const int c = env.io.input_cursor;
  // With the cursor at 5 and the end at 10, six characters are quoted; a cursor past the end gives
  // none.
  const int n = std::max(0, std::min(64, env.io.input_end - c + 1));
  env.text.msg_text1.set(std::string_view(env.text.input_line.c + c - 1, static_cast<std::size_t>(n)));
  ERRMSH(ws, env, message);
}

// Prints an internal stop's text on the console.
void report_stop(TVKTYPE& env, const InternalStop& stop) {
  PRINT_BLANK_LINES(env, env.io.screen_unit, 1);
  PRINT_LINE(env, env.io.screen_unit, std::string(" ") + stop.what());
  PRINT_BLANK_LINES(env, env.io.screen_unit, 1);
}

}  // namespace

void COMMND(std::int32_t* ws, TVKTYPE& env, const std::int64_t* host_handle) {
  // A command loop entered from inside the host's wait (an automation script)
  // ends when the host reports quit for it; the loop it was entered from
  // goes on reading its own lines.
  static thread_local int depth = 0;
  // The destructor covers every way out. An inner loop brings depth from 2 to 1 and puts the
  // caller's host_quit back; the outermost reaches 0 and leaves the flag as it stands. The old
  // value must be captured before host_quit is cleared below.
  struct QuitRestore {
    TVKTYPE& env;
    std::int32_t saved;
    ~QuitRestore() {
      if (--depth > 0) env.host.host_quit = saved;
    }
  } restore{env, env.host.host_quit};
  ++depth;
  env.host.host_handle = host_handle ? *host_handle : 0;
  SET_MODEL_SYNTAX(env, 0);
  env.host.command_width = env.io.input_capacity;
  env.host.host_quit = 0;
  env.host.run_stopped = 0;
  CommandSession session;
  session.password.blank();

  while (true) {
    start_of_line(env, session);
    READ_CMDLINE(env, std::string_view(env.prompts.current, 2), 1, 1);
    if (env.io.input_end == 0 || env.io.input_cursor > env.io.input_end) continue;
    std::memcpy(env.prompts.current, env.prompts.question, 2);

    bool rematch = true;
    while (rematch) {
      rematch = false;
      const int code = match_command(env);
      if (code <= 0) {
        refuse_word(ws, env, code == 0 ? Msg::CommandInvalid : Msg::CommandAmbiguous);
        session.errors += 1;
        // Only consecutive errors count, since a matched word resets the number. Outside batch
        // mode the loop goes on, but input from anything except the console has its take files
        // closed.
        if (session.errors > CONSECUTIVE_ERROR_LIMIT) {
          if (env.io.batch_flag) {
            ERRMSH(ws, env, Msg::TooManyBatchErrors);
            return;
          }
          session.errors = 0;
          if (env.io.input_unit != env.io.host_console_code) {
            ERRMSH(ws, env, Msg::TooManyCommandErrors);
            CLOSE_TAKE_FILES(env);
          }
        }
        break;
      }
      session.errors = 0;
      // For HELP GO the first pass sets help_arg and asks for a rematch; the second matches GO and
      // prints its help without running it. Standing before the hidden-model check, this also
      // gives help on commands refused there.
      if (session.help_arg) {
        session.help_arg = false;
        HELP_FOR_CODE(ws, env, code);
        break;
      }
      // Never null, because a positive code comes from the same table.
      const CommandEntry* entry = command_entry(code);
      if (env.host.hidden_state > 0 && !entry->allowed_hidden) {
        ERRMSH(ws, env, Msg::CommandHiddenModel);
        break;
      }
      env.io.page_line_count = 0;
      SET_STABILITY_FLAG(env, -1);
      host().PRINTB();
      CommandResult result = CommandResult::Next;
      // NotBuilt costs only the rest of the line, while another InternalStop ends the loop.
      // NotBuilt must be caught first, as the InternalStop handler would take it too.
      try {
        result = run_command(ws, env, code, session);
      } catch (const NotBuilt& stop) {
        report_stop(env, stop);
        drop_rest_of_line(env);
      } catch (const InternalStop& stop) {
        report_stop(env, stop);
        env.host.run_stopped = 1;
        return;
      }
      if (result == CommandResult::Quit) return;
      if (result == CommandResult::Rematch) rematch = true;
    }
  }
}

}  // namespace tv
