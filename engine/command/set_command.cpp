#include "command/set_command.h"

#include <cmath>
#include <string>
#include <string_view>

#include "kernel/fortran_format.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/scan.h"

namespace tv {
namespace {

constexpr int LISTED_PARAMS = 129;

char at(const TVKTYPE& env, int pos) {
  return pos >= 1 && pos <= env.io.input_end ? env.text.input_line.at(static_cast<std::size_t>(pos)) : ' ';
}

// The six characters at the cursor (blanks past the end of the line).
std::string six_characters(const TVKTYPE& env) {
  std::string s;
  for (int k = 0; k < 6; ++k) s.push_back(at(env, env.io.input_cursor + k));
  return s;
}

// True when the token at the cursor is exactly the word.
bool token_is(const TVKTYPE& env, std::string_view word) {
  const int c = env.io.input_cursor;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (at(env, c + static_cast<int>(k)) != word[k]) return false;
  return at(env, c + static_cast<int>(word.size())) == ' ';
}

std::int32_t clamp_to_int(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(v);
}

void refuse_value(std::int32_t* ws, TVKTYPE& env, int p) {
  env.run_error.msg_int[2] = p;
  ERRMSH(ws, env, Msg::ParameterValueInvalid);
  PRINT_BLANK_LINES(env, env.io.screen_unit, 1);
  drop_rest_of_line(env);
}

// The text of a value in the "current value" lines.
std::string value_text(const TVKTYPE& env, int p, bool current) {
  const ParamDef& d = PARAM_DEFS[p];
  if (p == prm::HURDLE) {
    if (!current || env.params.ivalue[p] == 0) return "NONE";
    return shortest_real(env.params.dvalue[p]);
  }
  if (d.type == ParamType::Double) return shortest_real(current ? env.params.dvalue[p] : d.ddef);
  return std::to_string(current ? env.params.ivalue[p] : d.idef);
}

// The parameter by index or keyword; 0 when the dialogue ends.
int ask_parameter(std::int32_t* ws, TVKTYPE& env) {
  while (true) {
    PROMPT_LINE(env, "Parameter?");
    if (env.host.host_quit) return 0;
    if (!answer_given(env)) {
      ERRMSH(ws, env, Msg::CommandDisregarded);
      drop_rest_of_line(env);
      return 0;
    }
    double v = 0;
    if (SCAN_NUMBER(env, v)) {
      if (v == std::trunc(v) && v >= 1 && v <= PARAM_COUNT) return static_cast<int>(v);
      env.run_error.msg_int[1] = clamp_to_int(std::trunc(v));
      env.run_error.msg_int[2] = PARAM_COUNT;
      ERRMSH(ws, env, Msg::ParameterIndexOutOfRange);
      drop_rest_of_line(env);
      continue;
    }
    const std::string key = six_characters(env);
    if (key == "DEFAUL") {
      DEFPARAM(env);
      const std::int64_t unit = env.io.screen_unit;
      PRINT_BLANK_LINES(env, unit, 1);
      PRINT_LINE(env, unit, "  Default parameter values restored.");
      PRINT_BLANK_LINES(env, unit, 1);
      return 0;
    }
    if (const int p = PARAM_INDEX(key); p != 0) return p;
    env.text.msg_text2.set(key);
    ERRMSH(ws, env, Msg::ParameterNameUnknown);
    drop_rest_of_line(env);
  }
}

struct NewValue {
  std::int32_t ivalue = 0;
  double dvalue = 0.0;
};

// The new value of parameter p; false when nothing was given (the
// current value has been shown).
bool ask_value(std::int32_t* ws, TVKTYPE& env, int p, NewValue& out) {
  const ParamDef& d = PARAM_DEFS[p];
  const std::int64_t unit = env.io.screen_unit;
  while (true) {
    PROMPT_LINE(env, "New value?");
    if (env.host.host_quit) return false;
    if (!answer_given(env)) {
      PRINT_LINE(env, unit, " Current value for parameter " + std::string(d.key, 6) + " is: " + value_text(env, p, true));
      PRINT_LINE(env, unit, "        Default value for parameter is: " + value_text(env, p, false));
      PRINT_BLANK_LINES(env, unit, 1);
      return false;
    }
    if (p == prm::HURDLE && token_is(env, "NONE")) {
      out = {0, 0.0};
      return true;
    }
    const int sign = SCAN_SIGN(env);
    double v = 0;
    if (SCAN_NUMBER(env, v)) {
      v = std::fmin(v, env.constants.infinity);
      if (sign < 0) v = -v;
      if (p == prm::HURDLE) {
        out = {1, v};
        return true;
      }
      if (d.type == ParamType::Double) {
        const double max = d.dmax == -1.0 ? env.constants.infinity : d.dmax;
        if (v >= d.dmin && v <= max) {
          out = {0, v};
          return true;
        }
      } else {
        const double max = d.imax == -1 ? INT_PARAM_CAP : d.imax;
        if (v == std::trunc(v) && v >= d.imin && v <= max) {
          out = {static_cast<std::int32_t>(v), v};
          return true;
        }
      }
    }
    refuse_value(ws, env, p);
  }
}

std::string g14(double v) { return fmt_g(v, 14, 6); }

// The old and new value line of parameter p.
std::string change_line(int p, std::int32_t old_i, double old_d, std::int32_t new_i, double new_d) {
  std::string line = "    " + std::string(PARAM_DEFS[p].key, 6);
  if (p == prm::HURDLE) {
    const bool was_on = old_i != 0, is_on = new_i != 0;
    if (was_on && is_on) return line + std::string(8, ' ') + g14(old_d) + g14(new_d);
    if (!was_on && !is_on) return line + std::string(7, ' ') + "       NONE          NONE";
    if (was_on) return line + std::string(8, ' ') + g14(old_d) + "      NONE";
    return line + std::string(7, ' ') + "       NONE    " + g14(new_d);
  }
  if (PARAM_DEFS[p].type == ParamType::Double) return line + std::string(7, ' ') + g14(old_d) + g14(new_d);
  return line + fmt_i(old_i, 14) + fmt_i(new_i, 14);
}

}  // namespace

bool ASK_XSOLVER(std::int32_t* ws, TVKTYPE& env, std::int32_t& code, FixedText<TEXT_LEN>& name) {
  (void)ws;
  code = 0;
  PROMPT_LINE(env, "Solver code (0-6)?");
  if (!answer_given(env) || env.host.host_quit) {
    code = -1;
    return true;
  }
  double v = 0;
  if (!SCAN_NUMBER(env, v) || v != std::trunc(v) || v < 0 || v > 6) return false;
  code = static_cast<std::int32_t>(v);
  if (code == 0) {
    env.params.xsolvr_module.blank();
    env.params.xsolvr_module.c[0] = '\0';
    name = env.params.xsolvr_module;
    return true;
  }
  PROMPT_LINE(env, "Solver module name? ");
  if (!answer_given(env)) return false;
  std::string text(trim_right(typed_rest_of_line(env)));
  drop_rest_of_line(env);
  if (!text.empty() && (text.front() == '\'' || text.front() == '"')) text.erase(0, 1);
  if (!text.empty() && (text.back() == '\'' || text.back() == '"')) text.pop_back();
  name.set(text);
  return true;
}

void DOSET(std::int32_t* ws, TVKTYPE& env) {
  PARAMS_FROM_CELLS(env);
  const int p = ask_parameter(ws, env);
  if (p == 0) return;
  const std::int64_t unit = env.io.screen_unit;
  const std::int32_t old_i = env.params.ivalue[p];
  const double old_d = env.params.dvalue[p];
  const std::string old_module(env.params.xsolvr_module.trimmed());
  NewValue value;
  if (p == prm::XSOLVR) {
    FixedText<TEXT_LEN> name;
    name.blank();
    name.c[0] = '\0';
    std::int32_t code = 0;
    const bool given = ASK_XSOLVER(ws, env, code, name);
    if (env.host.host_quit) return;
    if (!given) {
      ERRMSH(ws, env, Msg::CommandDisregarded);
      drop_rest_of_line(env);
      return;
    }
    if (code == -1) {
      PRINT_LINE(env, unit, " Current value for parameter XSOLVR is: " + std::to_string(old_i));
      if (!old_module.empty()) PRINT_LINE(env, unit, "   Module name: " + old_module);
      PRINT_BLANK_LINES(env, unit, 1);
      return;
    }
    env.params.xsolvr_module = name;
    value.ivalue = code;
  } else if (!ask_value(ws, env, p, value)) {
    return;
  }
  if (SET_PARAM_BY_NAME(ws, env, std::string_view(PARAM_DEFS[p].key, 6), value.ivalue, value.dvalue) !=
      SetParamStatus::Set) {
    ERRMSH(ws, env, Msg::CommandDisregarded);
    drop_rest_of_line(env);
    return;
  }
  PARAMS_TO_CELLS(env);
  PRINT_BLANK_LINES(env, unit, 1);
  PRINT_LINE(env, unit, "   Parameter        Old Value     New Value");
  PRINT_LINE(env, unit, change_line(p, old_i, old_d, env.params.ivalue[p], env.params.dvalue[p]));
  if (p == prm::XSOLVR) {
    PRINT_LINE(env, unit, "   Old module name: " + old_module);
    PRINT_LINE(env, unit, "   New module name: " + std::string(env.params.xsolvr_module.trimmed()));
  }
}

void PARAM_LISTING(TVKTYPE& env, std::int64_t unit, std::int32_t linlen_shown) {
  PARAMS_FROM_CELLS(env);
  env.params.ivalue[prm::LINLEN] = linlen_shown;
  PRINT_LINE(env, unit, "  Index   Name           Value   Description");
  PRINT_LINE(env, unit, " ");
  for (int p = 1; p <= LISTED_PARAMS; ++p) {
    const ParamDef& d = PARAM_DEFS[p];
    std::string value;
    std::string desc = d.desc;
    if (p == prm::HURDLE) {
      const bool on = icell(env, p) != 0;
      value = on ? fmt_d(dcell(env, p), 16, 5) : std::string(12, ' ') + "NONE";
      if (!on) desc = "IP hurdle value";
    } else if (p == prm::LINLEN) {
      value = fmt_i(linlen_shown, 16);
    } else if (d.type == ParamType::Double) {
      value = fmt_d(dcell(env, p), 16, p == prm::BIGMVL ? 1 : 5);
    } else {
      value = fmt_i(icell(env, p), 16);
    }
    PRINT_LINE(
        env, unit,
        "  " + std::string(1, PARAM_MARK(env, p)) + fmt_i(p, 3) + "   " + std::string(d.key, 6) + value + "   " + desc);
  }
  bool changed = false;
  for (int p = 1; p <= PARAM_COUNT; ++p) changed = changed || PARAM_MARK(env, p) == '*';
  if (changed) {
    PRINT_BLANK_LINES(env, unit, 1);
    PRINT_LINE(env, unit, " (*) Tolerance not at default setting.");
  }
}

}  // namespace tv
