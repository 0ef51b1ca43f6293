// The stochastic data of a model: its slot, the stages after inference and
// the rows of the core model with its random variables as variables.
#include <algorithm>

#include "analysis/analysis.h"
#include "code/code_walk.h"
#include "stochastic/deteq.h"
#include "store/params.h"
#include "analysis/row_code.h"
#include "stochastic/stoc.h"

namespace pelka {

// Owns a model's stochastic data and derives what the rest of the solver reads from it. The slot
// holds at most one data block, and copying a slot carries over the input but not the result. An
// edit of the input goes through data_changed, which drops the inferred stages and the result;
// ensure_stages then infers the stages again on demand. It gets the members of each row from
// core_forms, which numbers random variable k as variable n_dec + k.
StocSlot::StocSlot() = default;
StocSlot::~StocSlot() = default;

// The result stays behind: its destructor deletes the model it holds by id, so two slots must not
// share one.
StocSlot::StocSlot(const StocSlot& other) {
  if (other.data_ != nullptr) {
    data_ = std::make_unique<stoc::StocData>();
    data_->input = other.data_->input;
  }
}

StocSlot& StocSlot::operator=(const StocSlot& other) {
  if (this != &other) {
    // The copy is built first, so a failed allocation leaves this slot as it was; an empty source
    // leaves it empty.
    StocSlot copy(other);
    data_ = std::move(copy.data_);
  }
  return *this;
}

stoc::StocData& StocSlot::make() {
  data_ = std::make_unique<stoc::StocData>();
  return *data_;
}

void StocSlot::reset() { data_.reset(); }

int StocSlot::chance_sets() const { return data_ == nullptr ? 0 : static_cast<int>(data_->input.chance.size()); }

}  // namespace pelka

namespace pelka::stoc {

Result::~Result() {
  // An id of 0 means that no model is held.
  if (deteq_id != 0) delete_model(deteq_id);
}

// m is set even when PXERR_STOC_NO_DATA is returned, so a caller can still create the data.
int data_of(pxModel handle, Model*& m, StocData*& d) {
  m = find_model(handle);
  d = nullptr;
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  d = m->stoc.get();
  return d == nullptr ? PXERR_STOC_NO_DATA : 0;
}

void data_changed(StocData& d) {
  d.input.inferred = false;
  d.result.reset();
}

int threads_of(const Model& m) { return thread_count(m.params); }
int int_param_of(const Model& m, int number) { return int_param(m.params, number); }
double double_param_of(const Model& m, int number) { return double_param(m.params, number); }

namespace {

// True when a row's code pushes a random variable by PUSHRNDV.
bool pushes_random(const Program& p, const RowCode& r) {
  const std::int32_t* code = p.code.data() + r.start;
  for (std::int64_t pos = 0; pos < r.length; ++pos) {
    if (code[pos] == PX_INS_PUSHRNDV) return true;
    // Operands are skipped, so an operand that happens to equal the opcode is not taken for an
    // instruction.
    const int words = operand_words(code, pos, r.length);
    if (words < 0) return false;
    pos += words;
  }
  return false;
}

void rewrite_random(std::vector<std::int32_t>& code, const RowCode& r, std::int32_t n_dec) {
  std::int32_t* c = code.data() + r.start;
  for (std::int64_t pos = 0; pos < r.length; ++pos) {
    const int words = operand_words(c, pos, r.length);
    if (words < 0) return;
    if (c[pos] == PX_INS_PUSHRNDV) {
      // Both instructions take one operand, so the row keeps its start and length. With n_dec =
      // 10, random variable 2 becomes variable 12.
      c[pos] = PX_INS_PUSHVAR;
      c[pos + 1] += n_dec;
    }
    pos += words;
  }
}

}  // namespace

// The pointers in out refer either to m or to out's own members, so both must outlive their use,
// and out must not be copied or moved while they are needed.
int core_forms(const Model& m, const Input& in, CoreForms& out) {
  out.n_rand = std::max(in.n_params, 0);
  out.n_dec = m.program.n_vars;
  out.n_vars = out.n_dec + out.n_rand;
  out.a = &m.analysis;
  out.p = &m.program;
  const Program& p = m.program;
  bool random = false;
  for (const RowCodes* list : {&p.objectives, &p.rows})
    for (const RowCode& r : *list)
      if (keeps_code(r) && pushes_random(p, r)) random = true;
  if (!random) return 0;
  Program whole;
  Program& copy = out.own_program;
  copy = program_with_code(m, whole);
  copy.n_vars = out.n_vars;
  for (const RowCodes* list : {&copy.objectives, &copy.rows})
    for (const RowCode& r : *list) rewrite_random(copy.code, r, out.n_dec);
  std::int32_t row = -1;
  if (int rc = analyse_program(copy, context_of(copy), out.own, &row); rc != 0) return rc;
  out.a = &out.own;
  out.p = &out.own_program;
  return 0;
}

// Infers once per change of the input; later calls return at once.
int ensure_stages(const Model& m, StocData& d) {
  Input& in = d.input;
  if (in.inferred) return 0;
  if (in.n_params < 0) return PXERR_STOC_NO_DATA;
  CoreForms core;
  if (int rc = core_forms(m, in, core); rc != 0) return rc;
  const Analysis& a = *core.a;
  const auto n_dec = static_cast<std::size_t>(core.n_dec);
  const std::size_t n_rows = m.program.rows.size();
  std::vector<std::int32_t> vs(n_dec, 0), rs(n_rows, 0);
  std::vector<bool> open(n_dec, true);
  if (in.var_stage.size() == n_dec)
    for (std::size_t j = 0; j < n_dec; ++j)
      if (in.var_stage[j] != PX_STAGE_NONE) {
        vs[j] = in.var_stage[j];
        open[j] = false;
      }
  auto stage_of = [&](std::int32_t var) {
    const auto v = static_cast<std::size_t>(var);
    return v < n_dec ? vs[v] : in.rv_stage[v - n_dec];
  };
  const bool given_rows = in.row_stage.size() == n_rows;
  // The least stages that hold: rows take the largest stage of their
  // members, open variables the largest stage of their rows; both only
  // rise, so the walk ends.
  for (bool changed = true; changed;) {
    // Example: row 0 holds x, row 1 holds x and a random variable of stage 1. The first pass gives
    // rows 0 and 1 and lifts x to 1; the second lifts row 0 to 1 and changes no variable, so the
    // walk ends.
    changed = false;
    for (std::size_t i = 0; i < n_rows; ++i) {
      std::int32_t s = given_rows && in.row_stage[i] != PX_STAGE_NONE ? in.row_stage[i] : 0;
      if (!given_rows || in.row_stage[i] == PX_STAGE_NONE)
        for_members(a, a.con[i], [&](std::int32_t var) { s = std::max(s, stage_of(var)); });
      rs[i] = s;
      // A row with a given stage lifts its open variables too, while variables with a given stage
      // never move.
      for_members(a, a.con[i], [&](std::int32_t var) {
        const auto v = static_cast<std::size_t>(var);
        if (v < n_dec && open[v] && vs[v] < s) {
          vs[v] = s;
          changed = true;
        }
      });
    }
  }
  // A row given a stage may not refer to a later one.
  for (std::size_t i = 0; i < n_rows; ++i) {
    bool late = false;
    for_members(a, a.con[i], [&](std::int32_t var) { late = late || stage_of(var) > rs[i]; });
    if (late) return PXERR_STOC_BAD_STAGE;
  }
  if (in.n_stages > 1)
    for (const std::int32_t s : in.rv_stage)
      if (s == 0) return PXERR_STOC_BAD_STAGE;  // a random variable before the first decisions
  // Every stage between the first and the last needs decisions of its own.
  for (std::int32_t t = 1; t + 1 < in.n_stages; ++t)
    if (std::find(vs.begin(), vs.end(), t) == vs.end()) return PXERR_STOC_NO_RECOURSE;
  // Stored only once every check has passed, so a failed call leaves the earlier final stages in
  // place and inferred false.
  in.var_stage_final = std::move(vs);
  in.row_stage_final = std::move(rs);
  in.inferred = true;
  return 0;
}

}  // namespace pelka::stoc
