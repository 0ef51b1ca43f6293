#include "data/text_target.h"

#include <algorithm>

#include "kernel/file_layer.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/params.h"
#include "kernel/run_clock.h"

namespace tv {

namespace {

// Names longer than a slot of the open-file table cannot be kept there.

bool run_in_force(const TVKTYPE& env) { return env.solver.solve_depth > 0; }

// Writes one piece with the terminal width raised to `width`.
void write_piece(TVKTYPE& env, std::int64_t unit, std::string_view piece, std::int32_t width) {
  std::int32_t& linlen = icell(env, prm::LINLEN);
  const std::int32_t saved = linlen;
  linlen = width;
  // A line feed ends a real line: the blanks before it go as a line end
  // would take them. Blanks at a cut are kept: the line goes on.
  if (!piece.empty() && piece.back() == '\n') {
    std::size_t n = piece.size() - 1;
    while (n > 0 && piece[n - 1] == ' ') --n;
    std::string ended(piece.substr(0, n));
    ended += '\n';
    PRINT_TEXT_KEEP(env, unit, ended);
  } else {
    PRINT_TEXT_KEEP(env, unit, piece);
  }
  linlen = saved;
  host().PRINTB();
}

}  // namespace

std::int32_t open_text_target(TVKTYPE& env, std::string_view file, bool append, std::int64_t& unit, bool& owned) {
  owned = false;
  if (file.empty()) {
    unit = env.io.output_unit;
    return TARGET_OK;
  }
  env.text.msg_text1.set(file);
  // A name the open-file table cannot hold whole is refused, never cut.
  if (file.size() > TARGET_NAME_LIMIT) return TARGET_CANNOT_OPEN;
  if (const std::int32_t s = FIND_OUT_FILE(env, file); s > 0) {
    unit = env.files.slot[s].file;
    return TARGET_OK;
  }
  const std::string name(file);
  unit = FILE_OPEN(name.c_str(), append ? "at" : "wt");
  if (unit == 0) return TARGET_CANNOT_OPEN;
  if (!run_in_force(env)) {
    owned = true;
    return TARGET_OK;
  }
  if (ADD_OUT_FILE(env, file, unit) == 0) {
    FILE_CLOSE(unit);
    return TARGET_TOO_MANY_FILES;
  }
  return TARGET_OK;
}

bool close_text_target(TVKTYPE& env, std::int64_t& unit, bool owned) {
  if (!owned || unit == 0) return true;
  return CLOSE_WRITTEN_FILE(env, unit);
}

void discard_text_target(std::int64_t& unit, bool owned) {
  if (owned && unit != 0) FILE_DISCARD(unit);
}

std::int32_t FIND_LINE_FEED(std::string_view text, std::int32_t from, std::int32_t to) {
  if (to < from) return to + 1;
  const std::size_t a = static_cast<std::size_t>(std::max(from, 1) - 1);
  const std::size_t b = std::min(static_cast<std::size_t>(to), text.size());
  if (a >= b) return to + 1;
  const std::size_t p = text.substr(a, b - a).find('\n');
  return p == std::string_view::npos ? to + 1 : static_cast<std::int32_t>(a + p + 1);
}

void write_text_pieces(TVKTYPE& env, std::int64_t unit, std::string& text, std::int32_t width, bool final) {
  const std::int32_t w = std::max<std::int32_t>(width, 3);
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t s = 1;
  while (s <= length) {
    const std::int32_t to = std::min(s + w - 1, length);
    const std::int32_t p = FIND_LINE_FEED(text, s, to);
    if (p <= to) {
      write_piece(env, unit,
                  std::string_view(text).substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(p - s + 1)), w);
      s = p + 1;
      continue;
    }
    if (!final) break;
    const std::int32_t n = std::min(w - 2, length - s + 1);
    write_piece(env, unit, std::string_view(text).substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(n)),
                w);
    s += n;
  }
  text.erase(0, static_cast<std::size_t>(std::min(s - 1, length)));
}

}  // namespace tv
