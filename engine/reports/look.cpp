/*
 * Prints stretches of the model text on the output unit, and copies the text or a single name into
 * a buffer the caller supplies. LOOK2 and GETMODEL both take their lines from model_line, LOOK2
 * shaping them to the line width and GETMODEL joining them unchanged. A caller that wants the
 * whole text gets a buffer size from GETMODELSIZE first, then passes the buffer to GETMODEL. A
 * null workspace pointer is accepted throughout and replaced by the environment's own.
 */
#include "reports/look.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/model_lines.h"
#include "kernel/params.h"
#include "model/name_table.h"

namespace tv {
namespace {

std::int32_t cell_of(std::int32_t* ws, const TVKTYPE& env, const NameTable& table, std::int32_t i,
                     std::span<char> buffer) {
  // Returns before the workspace or the buffer is touched, so an empty buffer gives 0 even for a
  // valid i.
  if (i < 1 || i > table.count || buffer.empty()) return 0;
  if (ws == nullptr) ws = workspace(env);
  const auto room = static_cast<std::int32_t>(std::min<std::size_t>(NAME_WIDTH, buffer.size()));
  return GET_NAME(ws, env, table.names_id, i, buffer.data(), room);
}

}  // namespace

void LOOK2(std::int32_t* ws, TVKTYPE& env, int first, int last, const LookOptions& o) {
  if (ws == nullptr) ws = workspace(env);
  const int lo = std::max(first, 1), hi = std::min(last, env.model.line_count);
  if (hi < lo) return;
  const bool own_syntax = env.host.model_syntax != 1;
  const std::int64_t unit = env.io.output_unit;
  if (o.wrapper && own_syntax) PRINT_LINE(env, unit, " MODEL:");
  const int linlen = icell(env, prm::LINLEN);
  int w = 1;
  for (int v = hi; v >= 10; v /= 10) ++w;
  for (int n = lo; n <= hi; ++n) {
    std::string prefix;
    if (o.numbers && own_syntax) {
      prefix.assign(static_cast<std::size_t>(std::max(0, o.indent)), ' ');
      const std::string num = std::to_string(n);
      prefix.append(static_cast<std::size_t>(w) - std::min<std::size_t>(num.size(), static_cast<std::size_t>(w)), ' ');
      prefix += num;
      prefix += ']';
    }
    const std::string line(model_line(ws, env, n));
    const std::size_t room = static_cast<std::size_t>(std::max(0, linlen - static_cast<int>(prefix.size())));
    const std::size_t piece = std::min(line.size(), room);
    // Without cut_long, a line too close to the width ends the listing: with LINLEN 80 and an
    // allowance of 2 the limit is 76 characters, prefix included. Lines already printed stay, and
    // the closing END is not written.
    if (!o.cut_long && static_cast<int>(prefix.size() + piece) >= linlen - 2 * o.width_allowance) {
      env.run_error.msg_int[1] = n;
      ERRMSH(ws, env, Msg::LineTooLongToShow);
      return;
    }
    PRINT_LINE(env, unit, prefix + line.substr(0, piece));
    if (!o.cut_long) {
      const std::size_t step = static_cast<std::size_t>(std::max(1, linlen));
      for (std::size_t at = piece; at < line.size(); at += step) PRINT_LINE(env, unit, line.substr(at, step));
    }
  }
  if (o.wrapper && own_syntax) PRINT_LINE(env, unit, " END");
}

std::int32_t GETMODELSIZE(std::int32_t* ws, const TVKTYPE& env) {
  if (ws == nullptr) ws = workspace(env);
  const std::int64_t lines = env.model.line_count, characters = model_characters(ws, env);
  // A text of many short or empty lines needs more than the usual figure:
  // every line end takes two bytes.
  const std::int64_t size = std::max(lines + 2 * (characters + 1), characters + 2 * lines + 1);
  // Three lines of 30 characters in all give 65 against 37; ten empty lines give 12 against 21.
  // The sums are made in 64 bits and held at the largest int32.
  return static_cast<std::int32_t>(std::min<std::int64_t>(size, 2147483647));
}

void GETMODEL(std::int32_t* ws, const TVKTYPE& env, std::span<char> buffer) {
  if (buffer.empty()) return;
  if (ws == nullptr) ws = workspace(env);
  const std::size_t room = buffer.size() - 1;  // the NUL always fits
  std::size_t at = 0;
  // Since at never exceeds room, room - at cannot wrap around; a cut may fall between CR and LF.
  auto put = [&](std::string_view text) {
    const std::size_t n = std::min(text.size(), room - at);
    std::memcpy(buffer.data() + at, text.data(), n);
    at += n;
  };
  for (int n = 1; n <= env.model.line_count && at < room; ++n) {
    put(model_line(ws, env, n));
    put("\r\n");
  }
  buffer[at] = '\0';
}

std::int32_t GETSETNAME(std::int32_t* ws, const TVKTYPE& env, std::int32_t i, std::span<char> buffer) {
  return cell_of(ws, env, env.compiler.tables.names[NK_SET], i, buffer);
}

std::int32_t GTATTR(std::int32_t* ws, const TVKTYPE& env, std::int32_t i, std::span<char> buffer) {
  return cell_of(ws, env, env.compiler.tables.names[NK_ATTRIBUTE], i, buffer);
}

}  // namespace tv
