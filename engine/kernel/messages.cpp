/*
 * Turns a message number into console text. ERRMSH decides whether the message is shown at all,
 * then runs one pass for the screen and a second when output goes to another unit. Each pass
 * prints a header, a body and an ending that may point at a compile position or a model line.
 * Bodies and endings take their inserts from env, so callers fill those before the call.
 */
#include "kernel/messages.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/message_catalogue.h"
#include "kernel/params.h"
#include "kernel/upward_services.h"

namespace tv {
namespace {

constexpr std::size_t MESSAGE_LINE_LEN = 1000;

void write_line(TVKTYPE& env, std::int64_t unit, const std::string& line) {
  PRINT_LINE(env, unit, std::string_view(line).substr(0, MESSAGE_LINE_LEN));
}

// The body of a message by its number; returns the ending it takes.
MsgEnding write_body(std::int32_t* ws, TVKTYPE& env, std::int64_t unit, int number) {
  // This test comes before the catalogue search, so a high number gets these general lines even if
  // the catalogue has an entry for it.
  if (number >= message_number(Msg::OptimizerFailure)) {
    write_line(env, unit, "  The optimizer failed due to a serious error.  Please refer");
    write_line(env, unit, "  to your documentation under Appendix B, \"Error Messages\".");
    return MsgEnding::Plain;
  }
  const MessageEntry* entry = find_message(number);
  if (entry == nullptr) {
    write_line(env, unit, "  An unexpected error occurred.  Please contact PELKA.");
    write_line(env, unit, "  Systems Technical Support.");
    return MsgEnding::Plain;
  }
  write_message_body(ws, env, unit, *entry);
  return entry->ending;
}

void write_ending(std::int32_t* ws, TVKTYPE& env, std::int64_t unit, MsgEnding ending) {
  switch (ending) {
    case MsgEnding::Plain: PRINT_BLANK_LINES(env, unit, 1); break;
    case MsgEnding::Position:
      // Here msg_int[1] must hold the compile-buffer position; outside a compile only the blank
      // line is written.
      if (env.host.compiling >= 1) {
        PRINT_BLANK_LINES(env, unit, 1);
        SHOW_ERROR_POSITION(env, unit, env.run_error.msg_int[1]);
      }
      PRINT_BLANK_LINES(env, unit, 1);
      break;
    case MsgEnding::Line:
      // The line is listed only when the model is not hidden and the number lies within the stored
      // text; otherwise just the two blank lines appear.
      if (env.host.hidden_state == 0 && env.host.error_line_known == 1 && env.host.error_line >= 1 &&
          env.host.error_line <= env.model.line_count) {
        PRINT_BLANK_LINES(env, unit, 1);
        write_line(env, unit, "  The error occurred on or near the following line:");
        std::int32_t& linlen = icell(env, prm::LINLEN);
        const std::int32_t saved = linlen;
        // The listing is steered through shared state, the LINLEN cell and the output unit, so
        // both are borrowed here and put back after it.
        linlen = 70;
        const std::int64_t saved_output = env.io.output_unit;
        env.io.output_unit = unit;
        LookOptions look;
        look.cut_long = true;
        look.numbers = true;
        look.indent = 5;
        upward().list_model_lines(ws, env, env.host.error_line, env.host.error_line, look);
        env.io.output_unit = saved_output;
        linlen = saved;
        host().GOTOLF(&env.host.error_line);
      }
      PRINT_BLANK_LINES(env, unit, 2);
      break;
  }
}

// One copy of the message on one unit.
void write_pass(std::int32_t* ws, TVKTYPE& env, std::int64_t unit, int number, bool first, bool& recording) {
  env.host.captured_message_number = number;
  ERRHDR(env, unit, number);
  host().PRINTB();
  const std::int32_t on = 1, off = 0;
  // Only the first copy is recorded and shown in the host's box; the copy on the output unit would
  // repeat it.
  if (first) {
    env.host.stability = 0;
    host().RECORD(&env, &on);
    // Set only once RECORD has been switched on, so that the handler in ERRMSH knows whether there
    // is a recording to end.
    recording = true;
  }
  // The body is printed first, because its return value is the argument that selects the ending.
  write_ending(ws, env, unit, write_body(ws, env, unit, number));
  host().PRINTB();
  if (first) {
    host().EBOX(&number);
    host().RECORD(&env, &off);
    recording = false;
  }
  host().PRINTB();
}

}  // namespace

void ERRMSH(std::int32_t* ws, TVKTYPE& env, Msg message) {
  const int number = message_number(message);
  if (ws == nullptr) ws = workspace(env);
  // Stored before the early returns, so a message that is not shown still leaves its number here.
  env.host.last_message_number = number;
  if (icell(env, prm::TERSEO) >= 3) return;
  if (is_print_once_message(message)) {
    // Four messages share this count: after a time limit has been shown (1), an interrupt raises
    // it to 2 and stays silent. A message stopped by TERSEO above does not use up the one showing.
    env.host.print_once_count += 1;
    if (env.host.print_once_count >= 2) return;
  }
  const std::int32_t saved_suppressed = env.host.output_suppressed;
  const std::int32_t saved_stability = env.host.stability;
  // ERRHDR prints nothing while this flag is set, so it is cleared for the passes.
  env.host.output_suppressed = 0;
  ERRMSH_HOOK();
  const std::int64_t screen = env.io.screen_unit;
  bool recording = false;
  try {
    write_pass(ws, env, screen, number, true, recording);
    if (env.io.output_unit != screen) write_pass(ws, env, env.io.output_unit, number, false, recording);
  } catch (...) {
    // A stop inside a message body (a part not built yet, a failed check):
    // end the host's recording and put the flags back before it goes on.
    const std::int32_t off = 0;
    if (recording) host().RECORD(&env, &off);
    env.host.output_suppressed = saved_suppressed;
    env.host.stability = saved_stability;
    throw;
  }
  env.host.output_suppressed = saved_suppressed;
  env.host.stability = saved_stability;
}

void ERRHDR(TVKTYPE& env, std::int64_t unit, int number) {
  // A host with an error dialog shows the header there; a build that writes
  // the console itself has none.
  if (unit == env.io.screen_unit && icell(env, prm::ERRDLG) != 0 && host_adapter() == nullptr) return;
  if (env.host.output_suppressed) return;
  PRINT_BLANK_LINES(env, unit, 1);
  env.text.output_line.blank();
  env.text.output_line.set(" [Error Code:" + fmt_i(number, 5) + "]");
  PRINT_LINE(env, unit, env.text.output_line.view());
  PRINT_BLANK_LINES(env, unit, 1);
}

void SHOW_ERROR_POSITION(TVKTYPE& env, std::int64_t unit, int position) {
  CompilerState& cb = env.compiler;
  if (env.host.hidden_state != 0 || env.host.compiling == 0 || position <= 0) return;
  const char* buf = cb.buffer;  // 1-based: byte p is buf[p - 1]
  const int end = std::min(cb.buffer_end, COMPILE_BUFFER_CAPACITY);
  if (position > end) position = end;
  // The nearest line mark before the position: its closing NUL is the first
  // NUL met going back.
  int start = 1;
  for (int p = position - 1; p >= 1; --p) {
    if (buf[p - 1] == '\0') {
      // p is the mark's last byte, so this is its first. The line number fills the next four
      // bytes, lowest first: 44, 1, 0, 0 give 1 * 256 + 44 = 300.
      const int mark = p - (LINE_MARK_LEN - 1);
      if (mark >= 1) {
        std::uint32_t line = 0;
        for (int k = 4; k >= 1; --k) line = (line << 8) | static_cast<unsigned char>(buf[mark + k - 1]);
        cb.buffer_line = static_cast<std::int32_t>(line);
      }
      start = p + 1;
      break;
    }
  }
  int stop = end;
  for (int p = position + 1; p <= end; ++p) {
    if (buf[p - 1] == '\0') {
      stop = p - 1;
      break;
    }
  }
  // Long lines are cut around the position. With start 1, stop 200 and position 100, start becomes
  // 75 and stop 125; with position 195, start becomes 170 and the 31 characters left need no
  // second cut.
  if (stop - start + 1 > 50) start = std::max(start, position - 25);
  if (stop - start + 1 > 50) stop = std::min(stop, position + 25);
  std::string line1 = " " + fmt_i(cb.buffer_line, 6) + "] ";
  line1.append(buf + start - 1, static_cast<std::size_t>(std::max(0, stop - start + 1)));
  PRINT_LINE(env, unit, line1);
  // The prefix above is nine characters wide (a blank, six for the number, "] "), so the caret
  // lands under the character at the position.
  std::string line2(static_cast<std::size_t>(position - start + 9), ' ');
  line2 += '^';
  PRINT_LINE(env, unit, line2);
  host().GOTOLF(&cb.buffer_line);
}

void API_FAILURE(std::int32_t* ws, TVKTYPE& env, int status, const char* routine) {
  env.run_error.msg_int[1] = status;
  env.text.msg_text1.set(routine);
  ERRMSH(ws, env, Msg::ApiError);
}

void REPORT_API_ERROR(TVKTYPE& env, int status, int& flags) {
  if (status > 0 && (flags & 1) == 0) {
    env.run_error.msg_int[1] = status;
    ERRMSH(nullptr, env, Msg::ApiError);
    // -1 has every bit set, so the test of bit 0 keeps later failures in the series quiet.
    flags = -1;
  }
}

void ERRMSH_HOOK() {}

}  // namespace tv
