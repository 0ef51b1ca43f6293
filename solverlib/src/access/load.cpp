// Loading models: the whole instruction program at once, the row-wise LP
// family, names, start points and constraint properties.
//
// A load keeps what the model needs of the code it is handed: the analysis
// of every row, and the code (with its constants) of the rows that are not
// linear or that refer to random values. The caller's code is recognised
// where it lies, in parallel over the rows.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "analysis/analysis.h"
#include "code/code_walk.h"
#include "store/guard.h"
#include "store/params.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {
namespace {

constexpr std::int32_t PROGRESS_EVERY = 10000;  // rows between row-wise loading callbacks

bool valid_row_type(char t) { return t == 'G' || t == 'L' || t == 'E' || t == 'N'; }
bool valid_var_type(char t) { return t == 'C' || t == 'I' || t == 'B'; }

// The threads of a load (params.h).
int load_threads(const Model& m) { return thread_count(m.params); }

// Tells the progress callback how far loading has got; nonzero asks to stop.
int loading_progress(Model& m, std::int32_t rows) {
  m.live.load_rows = rows;
  if (m.callbacks.progress == nullptr) return 0;
  return m.callbacks.progress(handle_of(m), PX_CALLBACKLOC_LOADING, m.callbacks.progress_data);
}

// v = src[0 .. n-1] in a table of zero pages: only the entries that are not
// all zero bits are written (a start point is mostly zeros before a solve).
// A large one is read on the load's threads, each a stretch: reading the
// caller's untouched pages faults each of them in.
template <class T>
void copy_nonzeros(std::vector<T, ZeroPageAllocator<T>>& v, const T* src, std::size_t n, int threads) {
  static_assert(sizeof(T) == sizeof(std::uint64_t));
  resize_fresh(v, n);
  T* to = v.data();
  const auto count = static_cast<std::int64_t>(n);
#pragma omp parallel for num_threads(threads) if (threads > 1 && count >= (1 << 20)) schedule(static)
  for (std::int64_t j = 0; j < count; ++j) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &src[j], sizeof bits);
    if (bits != 0) to[j] = src[j];
  }
}

// Reserves room for n elements in an empty v; the range to populate.
template <class T, class A>
std::pair<void*, std::size_t> room_for(std::vector<T, A>& v, std::size_t n) {
  v.clear();
  v.reserve(n);
  return {v.data(), n * sizeof(T)};
}

// Makes room for `extra` more elements at the end of v, with the pages of
// what is about to be written populated ahead (in steps of an eighth of
// the capacity): the row-wise family grows its arrays row by row.
template <class V>
void make_room(V& v, std::size_t extra, std::size_t& ready) {
  using T = typename V::value_type;
  const std::size_t need = v.size() + extra;
  auto populate = [&](V& w) {
    if (need <= ready) return;
    const std::size_t ahead = std::min(w.capacity(), std::max(need, ready + w.capacity() / 8));
    prefault(w.data() + ready, (ahead - ready) * sizeof(T), 1);
    ready = ahead;
  };
  if (need <= v.capacity()) {
    populate(v);
    return;
  }
  V bigger;
  bigger.reserve(std::max(need, 2 * v.capacity()));
  ready = 0;
  populate(bigger);
  bigger.insert(bigger.end(), v.begin(), v.end());
  v.swap(bigger);
}

int check_variables(std::int32_t n_vars, const char* var_type, int threads = 1) {
  if (var_type == nullptr) return 0;
  bool bad = false;
#pragma omp parallel for num_threads(threads) if (threads > 1 && n_vars >= (1 << 20)) reduction(|| : bad)
  for (std::int32_t j = 0; j < n_vars; ++j) bad = bad || !valid_var_type(var_type[j]);
  return bad ? PXERR_INVALID_INPUT : 0;
}

// The caller's table given back on the load's threads, each a stretch of
// its pages (one thread giving back a large table alone has the others
// wait).
void give_back_on_threads(const void* data, std::size_t bytes, int threads) {
  constexpr std::size_t PAGE = 4096, STRETCH = std::size_t{1} << 20;
  const auto parts = static_cast<std::int64_t>(std::min<std::size_t>(static_cast<std::size_t>(threads), bytes / STRETCH));
  if (data == nullptr || parts <= 1) {
    give_back_pages(data, bytes);
    return;
  }
  // Stretches that meet on page bounds, so that each whole page lies in
  // one of them.
  const auto begin = reinterpret_cast<std::uintptr_t>(data), end = begin + bytes;
  const std::uintptr_t first = (begin + PAGE - 1) / PAGE * PAGE;
  const std::uintptr_t pages = (end / PAGE * PAGE - first) / PAGE;
  auto cut = [&](std::int64_t t) {
    if (t == 0) return begin;
    if (t == parts) return end;
    return first + pages * static_cast<std::uintptr_t>(t) / static_cast<std::uintptr_t>(parts) * PAGE;
  };
#pragma omp parallel for num_threads(static_cast <int>(parts)) schedule(static, 1)
  for (std::int64_t t = 0; t < parts; ++t) give_back_pages(reinterpret_cast<const void*>(cut(t)), cut(t + 1) - cut(t));
}

// v = src[0 .. n-1], or n copies of value when src is null, in pages of its
// own (LoadTable). A table of zero bits is left in the pages the system
// hands out zeroed, not one of them touched; any other is written a
// megabyte at a time, on the load's threads for a large table, each thread
// a stretch of parts in turn (threads faulting pages in under one page
// table wait on each other), each part's pages populated first. On several
// threads in large pages: fewer to populate, and far fewer to free when
// the model goes, most often at the process's end, on one thread (the
// engine's memory freed just before the load leaves large pages at hand).
// On one thread in small pages: a large page the system must first take
// back from its host, populated serially, costs more than the end saves.
// With give_back, each part of the caller's table goes to the system as
// soon as it is copied: the two copies are never held whole at once. The
// parts meet on the caller's page bounds where its entries allow, so that
// each whole page of it lies in one part.
template <class T>
void load_table(LoadTable<T>& v, const T* src, std::size_t n, T value, int threads, bool give_back) {
  constexpr std::size_t PAGE = 4096, PART = std::size_t{1} << 20;
  static_assert(PART % sizeof(T) == 0 && PAGE % sizeof(T) == 0);
  resize_fresh(v, n);
  static constexpr unsigned char zeros[sizeof(T)] = {};
  if (n == 0 || (src == nullptr && std::memcmp(&value, zeros, sizeof(T)) == 0)) return;
  T* to = v.data();
  if (threads > 1) large_pages(to, n * sizeof(T));
  const std::size_t per_part = PART / sizeof(T);
  const std::size_t skew = src == nullptr ? 0 : (PAGE - reinterpret_cast<std::uintptr_t>(src) % PAGE) % PAGE;
  const std::size_t lead = skew % sizeof(T) == 0 ? skew / sizeof(T) : 0;  // entries before the caller's first page
  const std::size_t parts = lead + per_part >= n ? 1 : 1 + (n - lead - 1) / per_part;
  auto cut = [&](std::size_t k) { return k == 0 ? 0 : std::min(n, lead + k * per_part); };
  const auto count = static_cast<std::int64_t>(parts);
#pragma omp parallel for num_threads(std::max(threads, 1)) if (threads > 1 && count > 1) schedule(static)
  for (std::int64_t k = 0; k < count; ++k) {
    const std::size_t from = cut(static_cast<std::size_t>(k)), end = cut(static_cast<std::size_t>(k) + 1);
    populate_pages(to + from, (end - from) * sizeof(T));
    if (src == nullptr) {
      std::fill(to + from, to + end, value);
      continue;
    }
    std::memcpy(to + from, src + from, (end - from) * sizeof(T));
    if (give_back) give_back_pages(src + from, (end - from) * sizeof(T));
  }
}

// Forgets what the model held and starts a load of n_cons rows with its
// variables; returns the program to fill. With give_back, the caller's
// tables of the variables go to the system as they are copied.
Program& begin_load(Model& m, std::int32_t n_cons, std::int32_t n_vars, const char* var_type, const double* lower,
                    const double* upper, int threads, bool give_back = false) {
  reset_model_data(m);
  m.live = LiveFigures{};
  m.live.load_total = n_cons;
  Program& p = m.program;
  const auto n = static_cast<std::size_t>(n_vars);
  p.n_vars = n_vars;
  load_table(p.var_type, var_type, n, 'C', threads, give_back);
  load_table(p.lower, lower, n, 0.0, threads, give_back);
  load_table(p.upper, upper, n, PX_INFINITY, threads, give_back);
  return p;
}

void fail_load(Model& m, std::int32_t error_row) {
  reset_model_data(m);
  m.error_row = error_row;
}

// Appends the code of a row to the program with its constants: each
// constant it pushes gets its own entry, in code order.
void append_own_code(Program& p, const std::int32_t* code, std::int64_t length, const double* numbers) {
  for (std::int64_t pos = 0; pos < length; ++pos) {
    const int words = operand_words(code, pos, length);  // a recognised row: always valid
    p.code.push_back(code[pos]);
    if (code[pos] == PX_INS_PUSHNUM) {
      p.code.push_back(static_cast<std::int32_t>(p.numbers.size()));
      p.numbers.push_back(numbers[code[pos + 1]]);
    } else {
      p.code.insert(p.code.end(), code + pos + 1, code + pos + 1 + words);
    }
    pos += words;
  }
}

// After the recognition of the caller's code: the rows that keep code get
// it (with their constants) in the model's program; the others keep none.
void keep_code(Program& p, const std::int32_t* code, const double* numbers, const CodeRows& rows,
               const std::vector<std::uint8_t>& keep) {
  // (a linear model keeps none: one scan of the flags tells)
  if (keep.empty() || std::memchr(keep.data(), 1, keep.size()) == nullptr) return;
  std::int64_t words = 0;
  for (std::int64_t r = 0; r < rows.n_obj; ++r)
    if (keep[static_cast<std::size_t>(r)]) words += rows.obj_length[r];
  for (std::int64_t i = 0; i < rows.n_rows; ++i)
    if (keep[static_cast<std::size_t>(rows.n_obj + i)]) words += rows.row_length[i];
  if (words == 0) return;
  p.code.reserve(static_cast<std::size_t>(words));
  auto copy = [&](std::int32_t start, std::int32_t length, RowCode& to) {
    to = {static_cast<std::int64_t>(p.code.size()), length};
    append_own_code(p, code + start, length, numbers);
  };
  for (std::int64_t r = 0; r < rows.n_obj; ++r)
    if (keep[static_cast<std::size_t>(r)])
      copy(rows.obj_start[r], rows.obj_length[r], p.objectives[static_cast<std::size_t>(r)]);
  for (std::int64_t i = 0; i < rows.n_rows; ++i)
    if (keep[static_cast<std::size_t>(rows.n_obj + i)])
      copy(rows.row_start[i], rows.row_length[i], p.rows[static_cast<std::size_t>(i)]);
}

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXloadNLPCode(pxModel handle, int n_cons, int n_objs, int n_vars, int n_numbers, const int* obj_sense,
                  const double* numbers, const int* code, const int* row_start, int n_code_words, const int* row_property,
                  const int* row_length, const double* start_point, const int* obj_start, const int* obj_length,
                  const char* row_type, const char* var_type, const double* lower, const double* upper) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (n_cons < 0 || n_objs < 0 || n_vars < 0 || n_numbers < 0 || n_code_words < 0) return PXERR_INVALID_INPUT;
  if (n_objs > 1) return PXERR_NOT_SUPPORTED;
  if ((n_objs > 0 && (obj_sense == nullptr || obj_start == nullptr || obj_length == nullptr)) ||
      (n_cons > 0 && (row_start == nullptr || row_length == nullptr || row_type == nullptr)) ||
      (n_code_words > 0 && code == nullptr) || (n_numbers > 0 && numbers == nullptr))
    return PXERR_INVALID_NULL;
  auto in_code = [&](std::int64_t start, std::int64_t length) {
    return start >= 0 && length >= 0 && start + length <= n_code_words;
  };
  for (int k = 0; k < n_objs; ++k)
    if (!in_code(obj_start[k], obj_length[k]) || (obj_sense[k] != PX_MIN && obj_sense[k] != PX_MAX))
      return PXERR_INVALID_INPUT;
  const int threads = load_threads(*m);
  bool bad = false;
#pragma omp parallel for num_threads(threads) if (threads > 1 && n_cons > 100000) reduction(|| : bad)
  for (int i = 0; i < n_cons; ++i) bad = bad || !in_code(row_start[i], row_length[i]) || !valid_row_type(row_type[i]);
  if (bad) return PXERR_INVALID_INPUT;
  if (int rc = check_variables(n_vars, var_type, threads); rc != 0) return rc;

  // The caller may let its tables go as they are read (the bounds now).
  const bool give_back = int_param(m->params, PX_PARAM_LOAD_GIVES_BACK) == 1;
  Program& p = begin_load(*m, n_cons, n_vars, var_type, lower, upper, threads, give_back);
  p.objectives.resize(static_cast<std::size_t>(n_objs));
  p.obj_sense.assign(obj_sense, obj_sense + n_objs);
  const auto rows = static_cast<std::size_t>(n_cons), vars = static_cast<std::size_t>(n_vars);
  // The code spans and the properties stay zero pages where no row keeps
  // code and no property is given.
  resize_fresh(p.rows, rows);
  load_table(p.row_type, row_type, rows, 'E', threads, false);
  load_table<std::int32_t>(p.row_property, row_property, rows, 0, threads, false);
  if (start_point != nullptr) {
    copy_nonzeros(p.start_point, start_point, vars, threads);
    if (give_back) give_back_on_threads(start_point, vars * sizeof(double), threads);
  }

  // The caller's code is recognised where it lies.
  EvalContext ctx;
  ctx.numbers = numbers;
  ctx.n_numbers = n_numbers;
  ctx.n_vars = n_vars;
  CodeRows spans;
  spans.obj_start = obj_start;
  spans.obj_length = obj_length;
  spans.n_obj = n_objs;
  spans.row_start = row_start;
  spans.row_length = row_length;
  spans.n_rows = n_cons;
  spans.give_back = give_back;
  std::vector<std::uint8_t> keep;
  std::int32_t error_row = -1;
  const int rc = recognise_rows(
      ctx, code, spans, threads,
      [&](std::int32_t done, std::int64_t nonz) {
        m->live.load_nonz = nonz;
        return loading_progress(*m, done);
      },
      m->analysis, keep, &error_row);
  if (rc != 0) {
    fail_load(*m, error_row);
    return rc;
  }
  keep_code(p, code, numbers, spans, keep);
  m->live.load_nonz = m->analysis.con_nonz;
  m->loaded = true;
  loading_progress(*m, n_cons);
  return PXERR_NO_ERROR;
}

int PXloadLPInstRowWise(pxModel handle, int n_cons, int n_objs, int n_vars, const char* var_type, int numbers_hint,
                        int code_hint, const double* lower, const double* upper) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (n_cons < 0 || n_objs < 0 || n_vars < 0 || numbers_hint < 0 || code_hint < 0) return PXERR_INVALID_INPUT;
  if (n_objs > 1) return PXERR_NOT_SUPPORTED;
  if (int rc = check_variables(n_vars, var_type); rc != 0) return rc;
  const int threads = load_threads(*m);
  Program& p = begin_load(*m, n_cons, n_vars, var_type, lower, upper, threads);
  p.numbers.reserve(static_cast<std::size_t>(numbers_hint));
  // The rows' records, in memory populated at once.
  const auto rows = static_cast<std::size_t>(n_cons);
  m->analysis.con.reserve(rows);
  prefault_all({room_for(p.rows, rows), room_for(p.row_type, rows), {m->analysis.con.data(), rows * sizeof(RowForm)}},
               threads);
  m->analysis.lin.reserve(static_cast<std::size_t>(code_hint / 2));  // a term takes two words or more
  m->rowwise.open = true;
  m->rowwise.declared_cons = n_cons;
  m->rowwise.declared_objs = n_objs;
  return PXERR_NO_ERROR;
}

int PXaddLRWNumbers(pxModel handle, int count, const double* values, int* first_index) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (!m->rowwise.open) return PXERR_NO_MODEL_LOADED;
  if (count < 0) return PXERR_INVALID_INPUT;
  if (count > 0 && values == nullptr) return PXERR_INVALID_NULL;
  if (first_index != nullptr) *first_index = static_cast<int>(m->program.numbers.size());
  make_room(m->program.numbers, static_cast<std::size_t>(count), m->rowwise.numbers_ready);
  m->program.numbers.insert(m->program.numbers.end(), values, values + count);
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

namespace pelka {
namespace {

// Recognises one row of the row-wise family into the model's term arena;
// only a linear row is taken. `keep` tells whether the row's code must be
// kept (it refers to random values).
int add_row_wise(Model& m, int length, const int* code, RowForm& form, bool& keep, std::int32_t error_row) {
  if (!m.rowwise.open) return PXERR_NO_MODEL_LOADED;
  if (length < 0) return PXERR_INVALID_INPUT;
  if (length > 0 && code == nullptr) return PXERR_INVALID_NULL;
  thread_local RowRecognizer rec;
  const EvalContext ctx = context_of(m.program);
  TermArena& lin = m.analysis.lin;
  const std::size_t at = lin.size();
  const auto bound = static_cast<std::size_t>(linear_bound(code, length));
  make_room(lin, bound, m.rowwise.lin_ready);
  lin.resize(at + bound);
  RowResult res;
  int rc = rec.recognize(ctx, code, length, lin.data() + at, res);
  if (rc == 0 && res.kind != RowKind::linear) rc = PXERR_NONLINEAR_ROW;
  if (rc != 0) {
    lin.resize(at);
    m.error_row = error_row;
    return rc == PXERR_INVALID_INSTRUCTION ? PXERR_NUMERIC_ERROR : rc;
  }
  lin.resize(at + static_cast<std::size_t>(res.n_lin));
  if (!m.analysis.fits()) {
    lin.resize(at);
    throw std::bad_alloc();
  }
  form = RowForm{};
  form.constant = res.constant;
  form.lin = {static_cast<std::int64_t>(at), res.n_lin};
  keep = res.random;
  return 0;
}

// Appends a row to its span, kind (sense or type) and analysis lists: to
// all three, or to none (and its terms dropped) when an allocation fails.
template <class Kinds>
void append_row(Model& m, RowCodes& spans, Kinds& kinds, typename Kinds::value_type kind, RowForms& forms,
                const RowForm& form, bool keep, int length, const int* code) {
  Program& p = m.program;
  const std::size_t rows = spans.size(), words = p.code.size();
  try {
    RowCode span;
    if (keep) {
      span = {static_cast<std::int64_t>(p.code.size()), length};
      p.code.insert(p.code.end(), code, code + length);
    }
    spans.push_back(span);
    kinds.push_back(kind);
    forms.push_back(form);
  } catch (...) {
    p.code.resize(words);
    spans.resize(rows);
    kinds.resize(rows);
    forms.resize(rows);
    m.analysis.lin.resize(static_cast<std::size_t>(form.lin.begin));
    throw;
  }
}

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXaddLRWobjective(pxModel handle, int sense, int length, const int* code, int* row_index) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (sense != PX_MIN && sense != PX_MAX) return PXERR_INVALID_INPUT;
  if (static_cast<int>(m->program.objectives.size()) >= m->rowwise.declared_objs) return PXERR_INVALID_INPUT;
  RowForm form;
  bool keep = false;
  if (int rc = add_row_wise(*m, length, code, form, keep, -1); rc != 0) return rc;
  Program& p = m->program;
  append_row(*m, p.objectives, p.obj_sense, sense, m->analysis.obj, form, keep, length, code);
  if (row_index != nullptr) *row_index = static_cast<int>(m->program.objectives.size()) - 1;
  return PXERR_NO_ERROR;
}

int PXaddLRWconstraint(pxModel handle, char sense, int length, const int* code, int* row_index) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (!valid_row_type(sense)) return PXERR_INVALID_INPUT;
  Program& p = m->program;
  const auto row = static_cast<std::int32_t>(p.rows.size());
  if (row >= m->rowwise.declared_cons) return PXERR_INVALID_INPUT;
  RowForm form;
  bool keep = false;
  if (int rc = add_row_wise(*m, length, code, form, keep, row); rc != 0) return rc;
  append_row(*m, p.rows, p.row_type, sense, m->analysis.con, form, keep, length, code);
  m->live.load_nonz += form.lin.count;
  if (row_index != nullptr) *row_index = row;
  if ((row + 1) % PROGRESS_EVERY == 0 && loading_progress(*m, row + 1) != 0) return PXERR_USER_INTERRUPT;
  return PXERR_NO_ERROR;
}

int PXbuildLRWModel(pxModel handle) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (!m->rowwise.open) return PXERR_NO_MODEL_LOADED;
  Program& p = m->program;
  if (static_cast<std::int32_t>(p.rows.size()) != m->rowwise.declared_cons ||
      static_cast<std::int32_t>(p.objectives.size()) != m->rowwise.declared_objs)
    return PXERR_INVALID_INPUT;
  const int threads = load_threads(*m);
  resize_fresh(p.row_property, p.rows.size());
  finish_analysis(m->analysis, threads);
  // The constants were for the rows as they came; only kept code needs them.
  if (p.code.empty()) std::vector<double>().swap(p.numbers);
  m->rowwise.open = false;
  m->loaded = true;
  loading_progress(*m, static_cast<std::int32_t>(p.rows.size()));
  return PXERR_NO_ERROR;
}

int PXloadNameData(pxModel handle, const char* title, const char* obj_name, const char* rhs_name,
                   const char* range_name, const char* bound_name, char* const* row_names, char* const* var_names) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  Names& n = m->names;
  if (title != nullptr) n.title = title;
  if (obj_name != nullptr) n.obj_name = obj_name;
  if (rhs_name != nullptr) n.rhs_name = rhs_name;
  if (range_name != nullptr) n.range_name = range_name;
  if (bound_name != nullptr) n.bound_name = bound_name;
  if (row_names != nullptr) {
    n.rows.resize(m->program.rows.size());
    for (std::size_t i = 0; i < n.rows.size(); ++i) n.rows[i] = row_names[i] != nullptr ? row_names[i] : "";
  }
  if (var_names != nullptr) {
    n.vars.resize(static_cast<std::size_t>(m->program.n_vars));
    for (std::size_t j = 0; j < n.vars.size(); ++j) n.vars[j] = var_names[j] != nullptr ? var_names[j] : "";
  }
  return PXERR_NO_ERROR;
}

int PXsetConstraintProperty(pxModel handle, int row, int property) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (!has_row(*m, row)) return PXERR_INVALID_INDEX;
  m->program.row_property[static_cast<std::size_t>(row)] = property;
  return PXERR_NO_ERROR;
}

int PXgetConstraintProperty(pxModel handle, int row, int* property) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (property == nullptr) return PXERR_INVALID_NULL;
  if (!has_row(*m, row)) return PXERR_INVALID_INDEX;
  *property = m->program.row_property[static_cast<std::size_t>(row)];
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

namespace {

int load_start(pxModel handle, int n, const int* var, const double* values) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (!m->loaded) return PXERR_NO_MODEL_LOADED;
  Program& p = m->program;
  if (values == nullptr) return PXERR_INVALID_NULL;
  if (var == nullptr) {
    p.start_point.assign(values, values + p.n_vars);
    return PXERR_NO_ERROR;
  }
  if (n < 0) return PXERR_INVALID_INPUT;
  for (int k = 0; k < n; ++k)
    if (var[k] < 0 || var[k] >= p.n_vars) return PXERR_INVALID_INDEX;
  if (p.start_point.empty()) p.start_point.assign(static_cast<std::size_t>(p.n_vars), 0.0);
  for (int k = 0; k < n; ++k) p.start_point[static_cast<std::size_t>(var[k])] = values[k];
  return PXERR_NO_ERROR;
}

}  // namespace

namespace pelka::api {

int PXloadVarStartPointPartial(pxModel handle, int n, const int* var, const double* values) {
  if (var == nullptr && n > 0) return PXERR_INVALID_NULL;
  return n == 0 ? (find_model(handle) ? PXERR_NO_ERROR : PXERR_INVALID_HANDLE) : load_start(handle, n, var, values);
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXloadNLPCode(pxModel handle, int n_cons, int n_objs, int n_vars, int n_numbers, const int* obj_sense,
                             const double* numbers, const int* code, const int* row_start, int n_code_words,
                             const int* row_property, const int* row_length, const double* start_point,
                             const int* obj_start, const int* obj_length, const char* row_type, const char* var_type,
                             const double* lower, const double* upper) {
  return guarded([&] {
    return api::PXloadNLPCode(handle, n_cons, n_objs, n_vars, n_numbers, obj_sense, numbers, code, row_start,
                              n_code_words, row_property, row_length, start_point, obj_start, obj_length, row_type,
                              var_type, lower, upper);
  });
}
extern "C" int PXloadLPInstRowWise(pxModel handle, int n_cons, int n_objs, int n_vars, const char* var_type,
                                   int numbers_hint, int code_hint, const double* lower, const double* upper) {
  return guarded([&] {
    return api::PXloadLPInstRowWise(handle, n_cons, n_objs, n_vars, var_type, numbers_hint, code_hint, lower, upper);
  });
}
extern "C" int PXaddLRWNumbers(pxModel handle, int count, const double* values, int* first_index) {
  return guarded([&] { return api::PXaddLRWNumbers(handle, count, values, first_index); });
}
extern "C" int PXaddLRWobjective(pxModel handle, int sense, int length, const int* code, int* row_index) {
  return guarded([&] { return api::PXaddLRWobjective(handle, sense, length, code, row_index); });
}
extern "C" int PXaddLRWconstraint(pxModel handle, char sense, int length, const int* code, int* row_index) {
  return guarded([&] { return api::PXaddLRWconstraint(handle, sense, length, code, row_index); });
}
extern "C" int PXbuildLRWModel(pxModel handle) {
  return guarded([&] { return api::PXbuildLRWModel(handle); });
}
extern "C" int PXloadNameData(pxModel handle, const char* title, const char* obj_name, const char* rhs_name,
                              const char* range_name, const char* bound_name, char* const* row_names,
                              char* const* var_names, char* const*) {
  return guarded([&] {
    return api::PXloadNameData(handle, title, obj_name, rhs_name, range_name, bound_name, row_names, var_names);
  });
}
extern "C" int PXsetConstraintProperty(pxModel handle, int row, int property) {
  return guarded([&] { return api::PXsetConstraintProperty(handle, row, property); });
}
extern "C" int PXgetConstraintProperty(pxModel handle, int row, int* property) {
  return guarded([&] { return api::PXgetConstraintProperty(handle, row, property); });
}
extern "C" int PXloadVarStartPoint(pxModel handle, const double* values) {
  return guarded([&] { return load_start(handle, 0, nullptr, values); });
}
extern "C" int PXloadMIPVarStartPoint(pxModel handle, const double* values) {
  return guarded([&] { return load_start(handle, 0, nullptr, values); });
}
extern "C" int PXloadVarStartPointPartial(pxModel handle, int n, const int* var, const double* values) {
  return guarded([&] { return api::PXloadVarStartPointPartial(handle, n, var, values); });
}
extern "C" int PXloadMIPVarStartPointPartial(pxModel handle, int n, const int* var, const double* values) {
  return guarded([&] { return PXloadVarStartPointPartial(handle, n, var, values); });
}
