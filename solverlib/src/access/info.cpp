// Information items and the callbacks of a model.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "analysis/row_code.h"
#include "store/guard.h"
#include "store/params.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {
namespace {

// Says which reader answers an item, and so when it may be asked for. A model item goes to
// model_item and needs a loaded model. A live item goes to live_item and is given only to callers
// that pass live_allowed, whether or not a load has finished.
enum class Source { model, live };

// One row of the table that info() consults before it touches the model. is_int decides whether an
// int or a double is written through the caller's untyped pointer, so it must agree with the type
// callers expect for that item. A wrong flag would write the wrong number of bytes.
struct Item {
  int item;
  bool is_int;
  Source source;
};

// An item is known to the query functions only if it stands here. A new one needs both a row in
// this table and a case in model_item or live_item, whichever its source names. Without the row it
// is refused as not supported; without the case it reads as 0.
constexpr Item ITEMS[] = {
    {PX_IINFO_NUM_CONS, true, Source::model},        {PX_IINFO_NUM_VARS, true, Source::model},
    {PX_IINFO_NUM_NONZ, true, Source::model},        {PX_IINFO_NUM_BIN, true, Source::model},
    {PX_IINFO_NUM_INT, true, Source::model},         {PX_IINFO_NUM_CONT, true, Source::model},
    {PX_IINFO_NUM_QC_NONZ, true, Source::model},     {PX_IINFO_NUM_NLP_NONZ, true, Source::model},
    {PX_IINFO_NUM_NLP_CONS, true, Source::model},    {PX_IINFO_NUM_CODE_WORDS, true, Source::model},
    {PX_IINFO_NUM_NUMBERS, true, Source::model},     {PX_IINFO_NUM_OBJS, true, Source::model},
    {PX_DINFO_POBJ, false, Source::model},           {PX_DINFO_DOBJ, false, Source::model},
    {PX_DINFO_PINFEAS, false, Source::model},        {PX_DINFO_DINFEAS, false, Source::model},
    {PX_IINFO_MODEL_STATUS, true, Source::model},    {PX_IINFO_BAR_ITER, true, Source::model},
    {PX_IINFO_SIM_ITER, true, Source::model},        {PX_IINFO_METHOD, true, Source::model},
    {PX_IINFO_NUM_CHANCE_SETS, true, Source::model}, {PX_IINFO_MIP_STATUS, true, Source::model},
    {PX_DINFO_MIP_OBJ, false, Source::model},        {PX_DINFO_MIP_BESTBOUND, false, Source::model},
    {PX_IINFO_MIP_BRANCHCOUNT, true, Source::model}, {PX_IINFO_MIP_ACTIVENODES, true, Source::model},
    {PX_IINFO_MIP_LPITER, true, Source::model},      {PX_IINFO_MIP_NUM_KBEST, true, Source::model},
    {PX_DINFO_MIP_PINFEAS, false, Source::model},    {PX_DINFO_MIP_INTPINFEAS, false, Source::model},
    {PX_IINFO_SOLVED_KIND, true, Source::model},     {PX_IINFO_MS_BEST_START, true, Source::model},
    {PX_DINFO_GOP_OBJ, false, Source::model},        {PX_DINFO_GOP_BOUND, false, Source::model},
    {PX_IINFO_GOP_STATUS, true, Source::model},      {PX_IINFO_STEPS, true, Source::model},
    {PX_DINFO_CUR_OBJ, false, Source::live},         {PX_DINFO_CUR_INFEAS, false, Source::live},
    {PX_DINFO_CUR_BEST_BOUND, false, Source::live},  {PX_IINFO_CUR_ITER, true, Source::live},
    {PX_DINFO_CUR_BOUND, false, Source::live},       {PX_IINFO_CUR_STATUS, true, Source::live},
    {PX_IINFO_CUR_METHOD, true, Source::live},       {PX_IINFO_CUR_STEPS, true, Source::live},
    {PX_IINFO_CUR_ACTIVE, true, Source::live},       {PX_DINFO_LOAD_PROGRESS, false, Source::live},
    {PX_IINFO_LOAD_ROWS, true, Source::live},        {PX_IINFO_LOAD_VARS, true, Source::live},
    {PX_IINFO_LOAD_NONZ, true, Source::live},
};

// Scans from the front and returns the first match, or null for an unknown item. The pointer is
// into the constant table, so it stays valid and nobody frees it.
const Item* find_item(int item) {
  for (const Item& i : ITEMS)
    if (i.item == item) return &i;
  return nullptr;
}

// The words and constants of the model's code, every row written out.
std::pair<std::int64_t, std::int64_t> code_size(const Model& m) {
  std::pair<std::int64_t, std::int64_t> size;
  program_code_size(m, size.first, size.second);
  return size;
}

// The variables of type t; a large model's counted on its threads, each a
// stretch.
double count_type(const Model& m, char t) {
  const LoadTable<char>& type = m.program.var_type;
  const auto n = static_cast<std::int64_t>(type.size());
  // Below 1,048,576 variables the count stays on the calling thread. Above that, each thread sums
  // its own copy of count and the reduction adds them up, so the result does not depend on the
  // number of threads.
  const int threads = n >= (1 << 20) ? thread_count(m.params) : 1;
  std::int64_t count = 0;
#pragma omp parallel for num_threads(threads) if (threads > 1) reduction(+ : count)
  for (std::int64_t j = 0; j < n; ++j) count += type[static_cast<std::size_t>(j)] == t ? 1 : 0;
  return static_cast<double>(count);
}

// Every figure travels as a double, whatever its stored type, and info() turns it back into an int
// where the table says so. Counts up to 2^53 pass through a double exactly.
double model_item(const Model& m, int item) {
  const Program& p = m.program;
  const Analysis& a = m.analysis;
  const Solution& s = m.solution;
  switch (item) {
    case PX_IINFO_NUM_CONS: return static_cast<double>(p.rows.size());
    case PX_IINFO_NUM_VARS: return p.n_vars;
    case PX_IINFO_NUM_NONZ: return static_cast<double>(a.con_nonz);
    // Binary variables are counted apart from general integers. A load given no types fills the
    // table with 'C', so this and the next item are then 0 and the continuous count equals the
    // number of variables.
    case PX_IINFO_NUM_BIN: return count_type(m, 'B');
    case PX_IINFO_NUM_INT: return count_type(m, 'I');
    case PX_IINFO_NUM_CONT: return count_type(m, 'C');
    case PX_IINFO_NUM_QC_NONZ: return static_cast<double>(a.qc_nonz);
    // Objective and constraint terms together, unlike PX_IINFO_NUM_NONZ, which reads the
    // constraints' count alone.
    case PX_IINFO_NUM_NLP_NONZ: return static_cast<double>(a.nlp_con_nonz + a.nlp_obj_nonz);
    case PX_IINFO_NUM_NLP_CONS: return a.nlp_cons;
    // The size is worked out anew on each request, and again for the number count below; nothing
    // is cached.
    case PX_IINFO_NUM_CODE_WORDS: return static_cast<double>(code_size(m).first);
    case PX_IINFO_NUM_NUMBERS: return static_cast<double>(code_size(m).second);
    case PX_IINFO_NUM_OBJS: return static_cast<double>(p.objectives.size());
    case PX_DINFO_POBJ: return s.objective;
    case PX_DINFO_DOBJ: return s.dual_objective;
    case PX_DINFO_PINFEAS: return s.primal_infeasibility;
    case PX_DINFO_DINFEAS: return s.dual_infeasibility;
    case PX_IINFO_MODEL_STATUS: return s.status;
    case PX_IINFO_BAR_ITER: return s.barrier_iterations;
    case PX_IINFO_SIM_ITER: return s.simplex_iterations;
    case PX_IINFO_METHOD: return s.method_used;
    case PX_IINFO_SOLVED_KIND: return s.solved_kind;
    case PX_IINFO_MIP_STATUS: return m.mip.solved ? m.mip.status : PX_STATUS_UNKNOWN2;
    // Without a solution the answer is 0.0, which looks the same as a true objective of zero; the
    // MIP status has to be read beside it.
    case PX_DINFO_MIP_OBJ: return m.mip.has_solution ? m.mip.objective : 0.0;
    case PX_DINFO_MIP_BESTBOUND: return m.mip.bound;
    case PX_IINFO_MIP_BRANCHCOUNT: return static_cast<double>(m.mip.branches);
    case PX_IINFO_MIP_ACTIVENODES: return 0.0;  // a finished search leaves none open
    case PX_IINFO_MIP_LPITER: return static_cast<double>(m.mip.iterations);
    case PX_IINFO_MIP_NUM_KBEST: return m.mip.kbest.count();
    case PX_DINFO_MIP_PINFEAS: return m.mip.row_infeasibility;
    case PX_DINFO_MIP_INTPINFEAS: return m.mip.integer_infeasibility;
    case PX_IINFO_MS_BEST_START: return s.best_start;
    // The GOP items read the same Solution fields as the model status and primal objective, so
    // each pair agrees.
    case PX_IINFO_GOP_STATUS: return s.status;
    case PX_DINFO_GOP_OBJ: return s.objective;
    case PX_DINFO_GOP_BOUND: return s.bound;
    case PX_IINFO_STEPS: return static_cast<double>(s.steps);
    case PX_IINFO_NUM_CHANCE_SETS: return m.stoc.chance_sets();
    default: return 0.0;
  }
}

double live_item(const Model& m, int item) {
  const LiveFigures& f = m.live;
  switch (item) {
    case PX_DINFO_CUR_OBJ: return f.objective;
    case PX_DINFO_CUR_INFEAS: return f.infeasibility;
    case PX_DINFO_CUR_BEST_BOUND:
    // Until a bound exists the current objective stands in for it, so a gap computed from the two
    // is zero then.
    case PX_DINFO_CUR_BOUND: return f.has_bound ? f.bound : f.objective;
    case PX_IINFO_CUR_STEPS: return static_cast<double>(f.steps);
    case PX_IINFO_CUR_ACTIVE: return static_cast<double>(f.active);
    case PX_IINFO_CUR_ITER: return static_cast<double>(f.iterations);
    case PX_IINFO_CUR_STATUS: return f.status;
    case PX_IINFO_CUR_METHOD: return f.method;
    case PX_DINFO_LOAD_PROGRESS:  // percent of the rows, for a progress bar of range 100
      // With 10000 of 40000 rows read this gives 25.0. The leading 100.0 makes the whole
      // expression floating point, so no fraction is cut off. A model with no rows counts as fully
      // loaded, which also avoids dividing by zero.
      return f.load_total > 0 ? 100.0 * f.load_rows / f.load_total : 100.0;
    case PX_IINFO_LOAD_ROWS: return f.load_rows;
    // Already the full count at the first loading callback, since begin_load sets it before any
    // row is read.
    case PX_IINFO_LOAD_VARS: return m.program.n_vars;
    case PX_IINFO_LOAD_NONZ: return static_cast<double>(f.load_nonz);
    default: return 0.0;
  }
}

// The checks run from handle to pointer to item, and result is written only after all of them
// pass. On any error the caller's variable keeps its old value.
int info(pxModel handle, int item, void* result, bool live_allowed) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (result == nullptr) return PXERR_INVALID_NULL;
  const Item* it = find_item(item);
  if (it == nullptr) return PXERR_NOT_SUPPORTED;
  if (it->source == Source::live && !live_allowed) return PXERR_INVALID_INPUT;
  // Live items skip this test, because a progress callback runs during a load, before loaded is
  // set.
  if (it->source == Source::model && !m->loaded) return PXERR_NO_MODEL_LOADED;
  const double v = it->source == Source::live ? live_item(*m, item) : model_item(*m, item);
  if (it->is_int) *static_cast<int*>(result) = static_cast<int>(v);
  else *static_cast<double*>(result) = v;
  return PXERR_NO_ERROR;
}

}  // namespace
}  // namespace pelka

namespace {

// The two member pointers pick which function and data pair of the CallbackSet is replaced. F is
// deduced from both the member and the function, so pairing a callback with a slot of another type
// does not compile.
template <class F>
int register_callback(pxModel handle, F CallbackSet::*fn, void* CallbackSet::*data, F f, void* d) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  m->callbacks.*fn = f;
  // A null function clears the slot, and its data pointer is dropped with it.
  m->callbacks.*data = f != nullptr ? d : nullptr;
  return PXERR_NO_ERROR;
}

}  // namespace

// The exports, each inside the guard (guard.h).
extern "C" int PXgetInfo(pxModel handle, int item, void* result) {
  return guarded([&] { return info(handle, item, result, false); });
}
// The unnamed int is accepted and ignored. Live items are open here, and model items still need a
// loaded model.
extern "C" int PXgetCallbackInfo(pxModel handle, int, int item, void* result) {
  return guarded([&] { return info(handle, item, result, true); });
}
extern "C" int PXgetQuickbackInfo(pxModel handle, int, int item, void* result) {
  return guarded([&] { return info(handle, item, result, true); });
}
// Loading calls this function too, and takes a nonzero return as a request to stop.
extern "C" int PXsetCallback(pxModel handle, pxCallback cb, void* data) {
  return guarded([&] { return register_callback(handle, &CallbackSet::progress, &CallbackSet::progress_data, cb, data); });
}
extern "C" int PXsetModelLogfunc(pxModel handle, pxLogFunc f, void* data) {
  return guarded([&] { return register_callback(handle, &CallbackSet::log, &CallbackSet::log_data, f, data); });
}
extern "C" int PXsetMIPCallback(pxModel handle, pxSolutionCallback cb, void* data) {
  return guarded([&] { return register_callback(handle, &CallbackSet::mip, &CallbackSet::mip_data, cb, data); });
}
extern "C" int PXsetGOPCallback(pxModel handle, pxSolutionCallback cb, void* data) {
  return guarded([&] { return register_callback(handle, &CallbackSet::gop, &CallbackSet::gop_data, cb, data); });
}
extern "C" int PXsetUsercalc(pxModel handle, pxUsercalc f, void* data) {
  return guarded([&] { return register_callback(handle, &CallbackSet::usercalc, &CallbackSet::usercalc_data, f, data); });
}
