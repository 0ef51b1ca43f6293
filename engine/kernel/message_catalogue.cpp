#include "kernel/message_catalogue.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "command/param_defs.h"
#include "kernel/fixed_text.h"
#include "kernel/fortran_format.h"
#include "kernel/internal_stop.h"

namespace tv {
namespace {

using E = MsgEnding;

// Sorted by number.
constexpr MessageEntry CATALOGUE[] = {
    {0, E::Plain, false, "  The model generator ran out of memory."},
    {1, E::Plain, false, "  Too many lines of text in model."},
    {2, E::Plain, false, "  Too many characters in model text."},
    {3, E::Plain, false,
     "  Overlength line, characters may have been lost off end.\n"
     "  Use carriage returns to break up over several input lines\n"
     "  so that line length does not exceed:{CAP:4}\n"
     "\n"
     " {T2:40}"},
    {4, E::Plain, false, "  Valid lines are 1 to{LINES:6}. Type 'ALL' to reference all lines."},
    {5, E::Plain, false, "  There is no current model."},
    {6, E::Plain, false, "  Too many nested TAKE commands."},
    {7, E::Plain, false, " Unable to open file:\n    {T1}"},
    {8, E::Plain, false, "  Too many consecutive command errors.  Revert to terminal input."},
    {61, E::Plain, false, "  Command disregarded."},
    {73, E::Plain, false, "  A user interrupt occurred."},
    {101, E::Plain, false, "  Passwords don't match -- model not extended."},
    {104, E::Plain, false,
     "  Model not solved yet, or the model has been solved\n"
     "  and doesn't contain any variables and constraints."},
    {106, E::Plain, false, "  Minimum and maximum values for width are:{I1:5}{I2:5}"},
    {110, E::Plain, false, "  Passwords are limited to{I1:4} characters."},
    {111, E::Plain, false, "  Command not available when model is hidden."},
    {112, E::Plain, false, "  Incorrect password ... model remains hidden."},
    {113, E::Plain, false,
     "  LOOK/SAVE failed ... the following line is too long:{I1:8}\n"
     "  Increase the terminal width."},
    {114, E::Plain, false, "  Password verification failed ... model will not be hidden."},
    {115, E::Plain, false,
     "  Model must be at least 64 characters long for encryption.\n"
     "  Model will not be saved."},
    {117, E::Plain, false, "  Invalid command: {T1:64}\n  Type 'COM' to see valid commands."},
    {118, E::Plain, false, "  Ambiguous command: {T1:64}\n  Type 'COM' to see valid commands."},
    {119, E::Plain, false, "  Too many consecutive errors in batch mode.  TARVO will stop."},
    {129, E::Plain, true, nullptr},
    {130, E::Plain, false, "  The following parameter name was not recognized: {W2}"},
    {131, E::Plain, false, "  Unable to write parameters to configuration file."},
    {132, E::Plain, false, "   One or more errors occurred while reading configuration file."},
    {137, E::Plain, false, " Encrypted model is not in the proper format."},
    {138, E::Plain, false, "  Too many nested divert files."},
    {139, E::Plain, false, "  Divert command failed.  Unable to open file:\n    {T1}"},
    {152, E::Plain, false, "  Command not supported on this platform."},
    {172, E::Plain, false, "  Internal solver error.  Contact PELKA Systems."},
    {175, E::Plain, false, "  Not enough virtual system memory."},
    {191, E::Plain, true, nullptr},
    {195, E::Plain, false, "  An error occurred while attempting to write to a file."},
    {348, E::Plain, false, "  Unable to complete ALTER command -- processing terminated."},
};

constexpr bool sorted_by_number() {
  for (std::size_t i = 1; i < std::size(CATALOGUE); ++i)
    if (CATALOGUE[i - 1].number >= CATALOGUE[i].number) return false;
  return true;
}
static_assert(sorted_by_number(), "catalogue entries sorted by number");

constexpr int RETIRED[] = {9, 10, 25, 79, 95, 96, 97, 98, 99, 142, 333};

std::string cut_pad(std::string_view text, std::size_t n) {
  std::string s(text.substr(0, std::min(n, text.size())));
  s.resize(n, ' ');
  return s;
}

// Fills the inserts of one catalogue line.
std::string fill_inserts(const TVKTYPE& env, std::string_view line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] != '{') {
      out.push_back(line[i++]);
      continue;
    }
    const std::size_t close = line.find('}', i);
    if (close == std::string_view::npos) internal_stop("MESSAGE INSERT");
    const std::string_view spec = line.substr(i + 1, close - i - 1);
    i = close + 1;
    const std::size_t colon = spec.find(':');
    const std::string_view name = spec.substr(0, colon);
    const int arg = colon == std::string_view::npos
                        ? -1
                        : std::atoi(std::string(spec.substr(colon + 1)).c_str());
    if (name == "T1" || name == "T2") {
      std::string_view t = name == "T1" ? env.text.msg_text1.view() : env.text.msg_text2.view();
      out += arg < 0 ? std::string(t) : cut_pad(t, static_cast<std::size_t>(arg));
    } else if (name == "W2") {
      std::string_view t = trim_right(env.text.msg_text2.view());
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      out += t.substr(0, t.find(' '));
    } else if (name.size() == 2 && name[0] == 'I' && name[1] >= '0' && name[1] <= '4') {
      out += fmt_i(env.run_error.msg_int[name[1] - '0'], arg);
    } else if (name.size() == 2 && name[0] == 'R' && name[1] >= '1' && name[1] <= '3') {
      out += free_real(env.run_error.msg_real[name[1] - '1']);
    } else if (name == "CAP") {
      out += fmt_i(env.io.input_capacity, arg);
    } else if (name == "LINES") {
      out += fmt_i(env.model.line_count, arg);
    } else {
      internal_stop("UNKNOWN MESSAGE INSERT");
    }
  }
  return out;
}

// 129: the parameter value is not valid, with the expected range.
void render_129(const TVKTYPE& env, std::vector<std::string>& lines) {
  lines.push_back("  The parameter value is not valid.");
  const int p = env.run_error.msg_int[2];
  if (p < 1 || p > PARAM_COUNT) return;
  const ParamDef& d = PARAM_DEFS[p];
  if (d.type == ParamType::Double) {
    lines.push_back("  A decimal value was expected in the range of:");
    if (d.dmax == -1.0)
      lines.push_back("    " + free_real(d.dmin) + " to +inf.");
    else
      lines.push_back("    " + free_real(d.dmin) + " to " + free_real(d.dmax));
  } else if (d.type == ParamType::Int) {
    lines.push_back("  An integer value was expected in the range of:");
    if (d.imax == -1)
      lines.push_back(" " + free_int(d.imin) + " to +inf.");
    else
      lines.push_back(" " + free_int(d.imin) + " to " + free_int(d.imax));
  }
}

// 191: a failing solver-library call.
void render_191(const TVKTYPE& env, std::vector<std::string>& lines) {
  lines.push_back("  The PELKA API returned the following error code:" +
                  fmt_i(env.run_error.msg_int[1], 12));
  lines.push_back("  PELKA API routine: " + cut_pad(env.text.msg_text1.view(), 64));
}

}  // namespace

const MessageEntry* find_message(int number) {
  if (is_retired_message(number)) return nullptr;
  auto it = std::lower_bound(std::begin(CATALOGUE), std::end(CATALOGUE), number,
                             [](const MessageEntry& e, int n) { return e.number < n; });
  if (it != std::end(CATALOGUE) && it->number == number) return it;
  if (number >= 0 && number <= LAST_CATALOGUE_NUMBER) {
    // A number the catalogue has no text for yet: say so rather than print a
    // wrong text.
    static thread_local char text[64];
    std::snprintf(text, sizeof text, "MESSAGE %d HAS NO CATALOGUE TEXT", number);
    internal_stop(text);
  }
  return nullptr;
}

bool is_retired_message(int number) {
  return std::find(std::begin(RETIRED), std::end(RETIRED), number) != std::end(RETIRED);
}

void render_message_body(std::int32_t* ws, TVKTYPE& env, const MessageEntry& entry,
                         std::vector<std::string>& lines) {
  (void)ws;
  if (entry.custom) {
    switch (entry.number) {
      case 129: render_129(env, lines); return;
      case 191: render_191(env, lines); return;
      default: internal_stop("CUSTOM MESSAGE WITHOUT RENDERER");
    }
  }
  std::string_view body = entry.body;
  while (true) {
    const std::size_t nl = body.find('\n');
    lines.push_back(fill_inserts(env, body.substr(0, nl)));
    if (nl == std::string_view::npos) break;
    body.remove_prefix(nl + 1);
  }
}

}  // namespace tv
