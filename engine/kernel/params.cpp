/*
 * Keeps parameter values in two stores, the table in env.params and the working cells that engine
 * routines read, and sets them by keyword after a range check. Setters change the table and then
 * copy all of it to the cells, so a value written only to a cell is lost unless PARAMS_FROM_CELLS
 * has run first. A snapshot of the generator's parameters shows later whether one of them has
 * changed.
 */
#include "kernel/params.h"

#include <cmath>
#include <cstring>

#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/messages.h"

namespace tv {
namespace {

void clear_xsolvr_module(TVKTYPE& env) {
  env.params.xsolvr_module.blank();
  env.params.xsolvr_module.c[0] = '\0';
}

void set_defaults(TVKTYPE& env, int p) {
  env.params.ivalue[p] = PARAM_DEFS[p].idef;
  env.params.dvalue[p] = PARAM_DEFS[p].ddef;
}

}  // namespace

void DEFPARAM(TVKTYPE& env) {
  for (int p = 1; p <= PARAM_COUNT; ++p) set_defaults(env, p);
  clear_xsolvr_module(env);
  PARAMS_TO_CELLS(env);
}

void PARAMS_TO_CELLS(TVKTYPE& env) {
  for (int p = 1; p <= PARAM_COUNT; ++p) {
    if (has_int_cell(p)) icell(env, p) = env.params.ivalue[p];
    if (has_double_cell(p)) dcell(env, p) = env.params.dvalue[p];
  }
  // XSOLVR 0 goes with an empty module name, so an earlier name must not linger.
  if (env.params.ivalue[prm::XSOLVR] == 0) clear_xsolvr_module(env);
}

void PARAMS_FROM_CELLS(TVKTYPE& env) {
  for (int p = 1; p <= PARAM_COUNT; ++p) {
    if (has_int_cell(p)) env.params.ivalue[p] = icell(env, p);
    if (has_double_cell(p)) env.params.dvalue[p] = dcell(env, p);
  }
  if (env.params.ivalue[prm::XSOLVR] == 0) clear_xsolvr_module(env);
}

void RESET_PARAM(TVKTYPE& env, int index) {
  if (index >= 1 && index <= PARAM_COUNT) {
    set_defaults(env, index);
    if (index == prm::XSOLVR) clear_xsolvr_module(env);
  }
  PARAMS_TO_CELLS(env);
}

int PARAM_INDEX(std::string_view keyword) {
  // The comparison reads six bytes, so a shorter keyword is turned away first. Characters after
  // the sixth are ignored, and case matters.
  if (keyword.size() < 6) return 0;
  for (int p = 1; p <= PARAM_COUNT; ++p)
    if (std::memcmp(PARAM_DEFS[p].key, keyword.data(), 6) == 0) return p;
  return 0;
}

SetParamStatus SET_PARAM_BY_NAME(std::int32_t* ws, TVKTYPE& env, std::string_view keyword, std::int32_t ivalue,
                                 double dvalue) {
  // Handled before the lookup: it resets the whole table and ignores both values.
  if (keyword.substr(0, 6) == "DEFAUL") {
    DEFPARAM(env);
    return SetParamStatus::Set;
  }
  const int p = PARAM_INDEX(keyword);
  env.run_error.msg_int[1] = p;
  if (p == 0) {
    env.text.msg_text2.set(keyword.substr(0, 6));
    ERRMSH(ws, env, Msg::ParameterNameUnknown);
    return SetParamStatus::UnknownKeyword;
  }
  const ParamDef& d = PARAM_DEFS[p];
  bool bad = false;
  if (p == prm::HURDLE) {
    bad = ivalue != 0 && ivalue != 1;
  } else if (p == prm::XSOLVR) {
    bad = ivalue < 0 || ivalue > 6;
  } else if (d.type == ParamType::Int) {
    const std::int32_t max = d.imax == -1 ? INT_PARAM_CAP : d.imax;
    bad = ivalue < d.imin || ivalue > max;
  } else {
    const double max = d.dmax == -1.0 ? env.constants.infinity : d.dmax;
    // Written as a negation so that a NaN, which fails every comparison, counts as bad.
    bad = !(dvalue >= d.dmin) || dvalue > max;
  }
  // Nothing has been stored yet, so a refused value leaves the old one in force.
  if (bad) {
    env.run_error.msg_int[2] = p;  // message 129 reads the parameter from here
    ERRMSH(ws, env, Msg::ParameterValueInvalid);
    PRINT_BLANK_LINES(env, env.io.screen_unit, 1);
    return SetParamStatus::OutOfRange;
  }
  if (p == prm::HURDLE) {
    env.params.ivalue[p] = ivalue;
    env.params.dvalue[p] = dvalue;
  } else if (p == prm::XSOLVR) {
    env.params.ivalue[p] = ivalue;
    env.params.dvalue[p] = 0.0;
  } else if (d.type == ParamType::Int) {
    env.params.ivalue[p] = ivalue;
  } else {
    env.params.dvalue[p] = dvalue;
  }
  PARAMS_TO_CELLS(env);
  if (p == prm::STAWIN) host().SHOWSTATUSWINDOW(&ivalue);
  if (p == prm::STABAR) host().DISPLAYSTATUSBAR(&ivalue);
  return SetParamStatus::Set;
}

char PARAM_MARK(const TVKTYPE& env, int index) {
  const ParamDef& d = PARAM_DEFS[index];
  bool changed;
  switch (d.type) {
    case ParamType::Int: changed = env.params.ivalue[index] != d.idef; break;
    case ParamType::Double: changed = env.params.dvalue[index] != d.ddef; break;
    // For the remaining types any nonzero value is marked, without a look at the table's default.
    default: changed = env.params.ivalue[index] != 0; break;
  }
  return changed ? '*' : ' ';
}

void SAVE_GEN_PARAMS(TVKTYPE& env) {
  // Takes in values that were written straight to the cells, so that the snapshot holds what the
  // engine is using.
  PARAMS_FROM_CELLS(env);
  for (int k = 0; k < GEN_PARAM_COUNT; ++k) {
    const int p = GEN_PARAMS[k];
    if (PARAM_DEFS[p].type == ParamType::Double) env.params.gen_saved_d[k] = env.params.dvalue[p];
    else env.params.gen_saved_i[k] = env.params.ivalue[p];
  }
}

// Compares the table, not the cells, with the snapshot: a change made only in a cell shows after
// PARAMS_FROM_CELLS.
bool GEN_PARAMS_CHANGED(const TVKTYPE& env) {
  if (env.params.apiset_changed) return true;
  for (int k = 0; k < GEN_PARAM_COUNT; ++k) {
    const int p = GEN_PARAMS[k];
    if (PARAM_DEFS[p].type == ParamType::Double) {
      if (!(env.params.dvalue[p] == env.params.gen_saved_d[k])) return true;
    } else if (env.params.ivalue[p] != env.params.gen_saved_i[k]) {
      return true;
    }
  }
  return false;
}

}  // namespace tv
