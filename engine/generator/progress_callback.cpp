/*
 * Copies the solver library's loading figures into the status record shared with the host, lets
 * the host redraw, and returns the host's interrupt request. A figure the library fails to deliver
 * leaves its previous value in the record.
 */
#include "generator/progress_callback.h"

#include <algorithm>

#include "binding/binding.h"
#include "kernel/host.h"
#include "model/model_tables.h"

namespace tv {
namespace {

// Elements of the status record (1-based in the host's view).
constexpr int INTERRUPT = 5;        // element 6: the host's interrupt request
constexpr int LOADED_ROWS = 6;      // element 7
constexpr int LOADED_VARS = 7;      // element 8
constexpr int INTEGER_VARS = 8;     // element 9
constexpr int LOADED_NONZEROS = 9;  // element 10
constexpr int LOCATION_KIND = 10;   // element 11
constexpr int PROGRESS_VALUE = 4;   // real element 21

std::int32_t location_kind(int location) {
  switch (location) {
    case PX_CALLBACKLOC_LOADING: return 1;
    case PX_CALLBACKLOC_SOLVING: return 2;
    case PX_CALLBACKLOC_DONE: return 3;
    default: return 0;
  }
}

}  // namespace

int PROGRESS_CB(pxModel model, int location, void* user) {
  TVKTYPE& env = *static_cast<TVKTYPE*>(user);
  std::int32_t* record = env.solver.status_record;
  double* values = env.solver.status_values;
  const HandleCell cell = reinterpret_cast<HandleCell>(model);
  const bool stochastic = is_stochastic(env);
  // A call for another model handle skips the figures, unless the model is stochastic, but still
  // passes on an interrupt.
  if (cell != env.run.px_model && !stochastic) {
    host().WINDOZ();
    return -record[INTERRUPT];
  }
  const i32 at = location;
  std::int32_t n = 0;
  // The dummy row is not counted as the user's; the clamp keeps the figure from going negative
  // before any row is loaded.
  if (PXGETCALLBACKINFO_F(cell, at, PX_IINFO_LOAD_ROWS, &n) == 0)
    record[LOADED_ROWS] = std::max(0, n - env.generator.scalar.dummy_row);
  if (PXGETCALLBACKINFO_F(cell, at, PX_IINFO_LOAD_VARS, &n) == 0) record[LOADED_VARS] = n;
  if (PXGETCALLBACKINFO_F(cell, at, PX_IINFO_LOAD_NONZ, &n) == 0) record[LOADED_NONZEROS] = n;
  record[INTEGER_VARS] = env.generator.integer_var_count;
  double progress = 0.0;
  if (PXGETCALLBACKINFO_F(cell, at, PX_DINFO_LOAD_PROGRESS, &progress) == 0) values[PROGRESS_VALUE] = progress;
  // The small addition keeps truncation from losing a whole step: 28.995 becomes 29, while zero
  // stays zero.
  const std::int32_t position = static_cast<std::int32_t>(values[PROGRESS_VALUE] +
                                                          (values[PROGRESS_VALUE] != 0.0 ? 0.01 : 0.0));
  host().PXBUPDT(&position);
  const std::int32_t kind = location_kind(location);
  // For a stochastic model the record says 2 at any location, but the host call below still gets
  // the real kind.
  record[LOCATION_KIND] = stochastic ? 2 : kind;
  host().ZELKUPGEN(&env.host.host_handle, record, values, &kind);
  record[LOCATION_KIND] = 0;
  // Read after the host call, so a request made during the update takes effect at once.
  return -record[INTERRUPT];
}

}  // namespace tv
