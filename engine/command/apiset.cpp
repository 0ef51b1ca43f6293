/*
 * Asks for a parameter id, a type and a value in that order, then stores the three and lists the
 * settings. Each question repeats until its answer is usable; an empty answer or a host quit ends
 * the dialog with nothing stored. The helpers share one input line and cursor, so a single line
 * can answer several questions.
 */
#include "command/apiset.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "binding/api_params.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/scan.h"

namespace tv {
namespace {

// Seven below the largest 32-bit integer; the ceiling for ids and also for integer values.
constexpr double ID_CAP = 2147483640.0;
constexpr std::size_t TOKEN_CHARS = 32;

// The token at the cursor (at most 32 characters count); the cursor moves past it.
std::string take_token(TVKTYPE& env) {
  // Cursor positions count from 1, hence the minus 1 below: from 3 and to 6 give the three
  // characters at offsets 2 to 4.
  const int from = env.io.input_cursor;
  const int to = SKIP_TOKEN(env, true);
  std::string t(env.text.input_line.c + from - 1, static_cast<std::size_t>(std::max(0, to - from)));
  return t.substr(0, TOKEN_CHARS);
}

// The line is dropped so that the next read shows its prompt.
void refuse(std::int32_t* ws, TVKTYPE& env, Msg message) {
  ERRMSH(ws, env, message);
  env.io.input_end = 0;
}

enum class Step { Got, Ended, Default };

// The parameter id, or DEFAULT; an empty answer lists the settings.
Step ask_id(std::int32_t* ws, TVKTYPE& env, double& id) {
  while (true) {
    PROMPT_LINE(env, "API Parameter ID? ");
    if (env.host.host_quit) return Step::Ended;
    if (!answer_given(env)) {
      APISET_LIST(ws, env);
      PRINT_BLANK_LINES(env, env.io.screen_unit, 1);
      return Step::Ended;
    }
    double v = 0;
    if (SCAN_NUMBER(env, v) && v < env.constants.infinity) {
      const double capped = std::min(v, ID_CAP);
      id = std::trunc(capped);
      // Comparing with the uncapped number refuses both fractions and oversized ids: 3.5 truncates
      // to 3 and 3e9 is capped to 2147483640, and neither equals what was typed.
      if (id >= 1 && id == v) return Step::Got;
    } else if (take_token(env) == "DEFAULT") {
      return Step::Default;
    }
    refuse(ws, env, Msg::ApiParameterIndexInvalid);
  }
}

// INT gives type 0, DOUBLE type 1.
Step ask_type(std::int32_t* ws, TVKTYPE& env, double& type) {
  while (true) {
    PROMPT_LINE(env, "Int or Double?");
    if (env.host.host_quit || !answer_given(env)) return Step::Ended;
    const std::string t = take_token(env);
    if (t == "INT" || t == "DOUBLE") {
      type = t == "INT" ? 0.0 : 1.0;
      return Step::Got;
    }
    refuse(ws, env, Msg::ApiParameterTypeInvalid);
  }
}

// A signed number; for an integer parameter a whole 32-bit number.
Step ask_value(std::int32_t* ws, TVKTYPE& env, double type, double& value) {
  while (true) {
    PROMPT_LINE(env, "Parameter value?");
    if (env.host.host_quit || !answer_given(env)) return Step::Ended;
    const int sign = SCAN_SIGN(env);
    double v = 0;
    if (SCAN_NUMBER(env, v)) {
      if (sign < 0) v = -v;
      if (type != 0.0) {
        value = v;
        return Step::Got;
      }
      // Unlike an id, a value that is too large is lowered, not refused: 3e9 becomes 2147483640.
      // At the other end -3e9 is refused, as is a fraction such as 2.5.
      v = std::min(v, ID_CAP);
      if (v == std::trunc(v) && v >= -2147483648.0) {
        value = v;
        return Step::Got;
      }
    }
    refuse(ws, env, Msg::ApiParameterValueInvalid);
  }
}

}  // namespace

void APISET_DIALOG(std::int32_t* ws, TVKTYPE& env) {
  const std::int64_t unit = env.io.screen_unit;
  double id = 0, type = 0, value = 0;
  const Step s = ask_id(ws, env, id);
  if (s == Step::Ended) return;
  if (s == Step::Default) {
    APISET_CLEAR(env);
    PRINT_BLANK_LINES(env, unit, 1);
    PRINT_LINE(env, unit, "  Default Pelka API parameter values restored.");
    PRINT_BLANK_LINES(env, unit, 1);
    return;
  }
  if (ask_type(ws, env, type) != Step::Got) return;
  if (ask_value(ws, env, type, value) != Step::Got) return;
  std::int32_t status = 0;
  APISET_STORE(ws, env, id, type, value, status);
  // A failed store is reported, yet the listing still follows.
  if (status > 0) ERRMSH(ws, env, Msg::GeneratorOutOfMemory);
  PRINT_BLANK_LINES(env, unit, 1);
  APISET_LIST(ws, env);
  PRINT_BLANK_LINES(env, unit, 1);
}

}  // namespace tv
