/*
 * Keeps a growable list of solver parameters as packed triples of doubles in a workspace block,
 * and replays it into the solver library. Storing, clearing and putting back go through the block
 * named by apiset_block_id, while apiset_count says how many triples are valid and apiset_changed
 * is set to -1 by an edit. READ_API_PARAMS applies the parameter file first and the list after it,
 * so a list entry wins where both set the same model parameter.
 */
#include "binding/api_params.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "binding/binding.h"
#include "kernel/file_layer.h"
#include "kernel/fortran_format.h"
#include "kernel/host.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"

namespace tv {
namespace {

constexpr int ENTRY_DOUBLES = 3;
constexpr const char* PARAMETER_FILE = "PELKA.PAR";

// Words of entry k within the list's block.
std::int32_t* entry_words(std::int32_t* ws, const TVKTYPE& env, int k) {
  if (ws == nullptr) ws = workspace(env);
  // The block is addressed in 32-bit words, two to a double: entry 2 starts at word 2 * 3 * 2 =
  // 12.
  return block_words(ws, env, env.params.apiset_block_id) + 2 * ENTRY_DOUBLES * k;
}

void put_entry(std::int32_t* ws, TVKTYPE& env, int k, const ApiParam& p) {
  const double v[ENTRY_DOUBLES] = {p.id, p.type, p.value};
  // Copied as bytes because the block is typed as 32-bit words, not doubles.
  std::memcpy(entry_words(ws, env, k), v, sizeof v);
}

// A double truncated toward zero into the range of a 64-bit integer.
std::int64_t truncated(double v) {
  // Only NaN differs from itself; it becomes 0, as converting it to an integer is undefined.
  if (!(v == v)) return 0;
  // The limits lie just inside the 64-bit range (about 9.22e18), so the cast is always defined;
  // -2.7 gives -2.
  return static_cast<std::int64_t>(std::clamp(std::trunc(v), -9.2e18, 9.2e18));
}

// Hands one entry to the solver library's environment, model and stochastic
// model; the status of the last call, 0 when any of the three accepted it.
int apply_entry(TVKTYPE& env, const ApiParam& p) {
  const std::int32_t id = static_cast<std::int32_t>(truncated(p.id));
  int statuses[3];
  // The type is judged after truncation, so 0.5 also takes the integer path.
  if (truncated(p.type) == 0) {
    const std::int32_t v = static_cast<std::int32_t>(truncated(p.value));
    statuses[0] = PXSETENVINTPARAMETER_F(env.run.px_env, id, v);
    statuses[1] = PXSETMODELINTPARAMETER_F(env.run.px_model, id, v);
    statuses[2] = PXSETMODELSTOCINTPARAMETER_F(env.run.px_model, id, v);
  } else {
    statuses[0] = PXSETENVDOUPARAMETER_F(env.run.px_env, id, p.value);
    statuses[1] = PXSETMODELDOUPARAMETER_F(env.run.px_model, id, p.value);
    statuses[2] = PXSETMODELSTOCDOUPARAMETER_F(env.run.px_model, id, p.value);
  }
  // All three calls have been made by now, so a parameter known to several targets is set in each
  // of them.
  for (int s : statuses)
    if (s == 0) return 0;
  return statuses[2];
}

}  // namespace

// k is not checked here; callers keep it below apiset_count.
ApiParam apiset_entry(std::int32_t* ws, const TVKTYPE& env, int k) {
  double v[ENTRY_DOUBLES];
  std::memcpy(v, entry_words(ws, env, k), sizeof v);
  return {v[0], v[1], v[2]};
}

void APISET_LIST(std::int32_t* ws, TVKTYPE& env) {
  const int n = env.params.apiset_count;
  if (n < 1) return;
  const std::int64_t unit = env.io.screen_unit;
  PRINT_LINE(env, unit, "  Custom Pelka API Parameter Settings:");
  PRINT_BLANK_LINES(env, unit, 1);
  PRINT_LINE(env, unit, "    Index    Type           Value");
  for (int k = 0; k < n; ++k) {
    const ApiParam p = apiset_entry(ws, env, k);
    std::string line = fmt_i(truncated(p.id), 9);
    if (truncated(p.type) == 0) line += "    int" + fmt_i(truncated(p.value), 17);
    else line += "    double" + fmt_g(p.value, 18, 6);
    PRINT_LINE(env, unit, line);
  }
}

void APISET_STORE(std::int32_t* ws, TVKTYPE& env, double id, double type, double value, std::int32_t& status) {
  if (ws == nullptr) ws = workspace(env);
  status = 0;
  const int n = env.params.apiset_count;
  int k = 0;
  while (k < n && apiset_entry(ws, env, k).id != id) ++k;
  // No entry has this id, so the block must grow by one triple: with two entries stored, 9 doubles
  // are requested.
  if (k == n) {
    std::int64_t size = static_cast<std::int64_t>(ENTRY_DOUBLES) * (n + 1);
    std::int32_t err = 0;
    SETBLK(BT_DOUBLE, size, ws, env, env.params.apiset_block_id, err);
    if (err != 0 || size < static_cast<std::int64_t>(ENTRY_DOUBLES) * (n + 1)) {
      status = 1;
      return;
    }
    // Counted only once the room exists, so a failed growth leaves the list as it was.
    env.params.apiset_count = n + 1;
  }
  put_entry(ws, env, k, {id, type, value});
  env.params.apiset_changed = -1;
}

void APISET_CLEAR(TVKTYPE& env) {
  // An empty list returns early and leaves the changed flag alone.
  if (env.params.apiset_count <= 0) return;
  RLSBLK(env, env.params.apiset_block_id);
  env.params.apiset_count = 0;
  env.params.apiset_changed = -1;
}

std::vector<ApiParam> APISET_SNAPSHOT(std::int32_t* ws, const TVKTYPE& env) {
  std::vector<ApiParam> list;
  for (int k = 0; k < env.params.apiset_count; ++k) list.push_back(apiset_entry(ws, env, k));
  return list;
}

void APISET_PUT_BACK(std::int32_t* ws, TVKTYPE& env, const std::vector<ApiParam>& list, std::int32_t changed) {
  APISET_CLEAR(env);
  for (const ApiParam& p : list) {
    std::int32_t status = 0;
    APISET_STORE(ws, env, p.id, p.type, p.value, status);
  }
  // Must come last, since clearing and storing both set the flag to -1.
  env.params.apiset_changed = changed;
}

void READ_API_PARAMS(std::int32_t* ws, TVKTYPE& env) {
  if (FILE_EXISTS(PARAMETER_FILE)) {
    if (!env.params.api_par_notice_done && icell(env, prm::TERSEO) < 2) {
      PRINT_LINE(env, env.io.screen_unit, " Reading API parameters from: PELKA.PAR");
      host().PRINTB();
    }
    // Set even when the terse setting suppressed the notice, so it will not appear later either.
    env.params.api_par_notice_done = 1;
    PXREADMODELPARAMETER_F(env.run.px_model, PARAMETER_FILE);
  }
  for (int k = 0; k < env.params.apiset_count; ++k) {
    const ApiParam p = apiset_entry(ws, env, k);
    const int status = apply_entry(env, p);
    if (status == 0) continue;
    env.run_error.msg_int[1] = static_cast<std::int32_t>(truncated(p.id));
    env.run_error.msg_int[2] = truncated(p.type) == 0 ? 0 : 1;
    env.run_error.msg_int[3] = static_cast<std::int32_t>(truncated(p.value));
    env.run_error.msg_real[0] = p.value;
    ERRMSH(ws, env, Msg::ApiParameterNotSet);
    // Reuses the cell that held the parameter id, so the first message has to go out before this.
    env.run_error.msg_int[1] = status;
    env.text.msg_text1.set("PXset*Parameter");
    ERRMSH(ws, env, Msg::ApiError);
  }
}

}  // namespace tv
