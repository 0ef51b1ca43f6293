// Loading models: the whole instruction program at once, the row-wise LP
// family, names, start points and constraint properties.
#include <algorithm>
#include <cstring>

#include "analysis.h"
#include "guard.h"
#include "store.h"

using namespace pelka;

namespace pelka {
namespace {

constexpr std::int32_t PROGRESS_EVERY = 10000;  // rows between loading callbacks

bool valid_row_type(char t) { return t == 'G' || t == 'L' || t == 'E' || t == 'N'; }
bool valid_var_type(char t) { return t == 'C' || t == 'I' || t == 'B'; }

// Tells the progress callback how far loading has got; nonzero asks to stop.
int loading_progress(Model& m, std::int32_t rows) {
  m.live.load_rows = rows;
  if (m.callbacks.progress == nullptr) return 0;
  return m.callbacks.progress(handle_of(m), PX_CALLBACKLOC_LOADING, m.callbacks.progress_data);
}

void set_variables(Program& p, std::int32_t n_vars, const char* var_type, const double* lower,
                   const double* upper);

// Forgets what the model held and starts a load of n_cons rows with its
// variables; returns the program to fill.
Program& begin_load(Model& m, std::int32_t n_cons, std::int32_t n_vars, const char* var_type,
                    const double* lower, const double* upper) {
  reset_model_data(m);
  m.live = LiveFigures{};
  m.live.load_total = n_cons;
  set_variables(m.program, n_vars, var_type, lower, upper);
  return m.program;
}

void set_variables(Program& p, std::int32_t n_vars, const char* var_type, const double* lower,
                   const double* upper) {
  const std::size_t n = static_cast<std::size_t>(n_vars);
  p.n_vars = n_vars;
  p.var_type.assign(n, 'C');
  if (var_type != nullptr) p.var_type.assign(var_type, var_type + n);
  p.lower.assign(n, 0.0);
  if (lower != nullptr) p.lower.assign(lower, lower + n);
  p.upper.assign(n, PX_INFINITY);
  if (upper != nullptr) p.upper.assign(upper, upper + n);
}

int check_variables(std::int32_t n_vars, const char* var_type) {
  if (var_type == nullptr) return 0;
  for (std::int32_t j = 0; j < n_vars; ++j)
    if (!valid_var_type(var_type[j])) return PXERR_INVALID_INPUT;
  return 0;
}

void fail_load(Model& m, std::int32_t error_row) {
  reset_model_data(m);
  m.error_row = error_row;
}

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXloadNLPCode(pxModel handle, int n_cons, int n_objs, int n_vars, int n_numbers,
                  const int* obj_sense, const double* numbers, const int* code,
                  const int* row_start, int n_code_words, const int* row_property,
                  const int* row_length, const double* start_point,
                  const int* obj_start, const int* obj_length, const char* row_type,
                  const char* var_type, const double* lower, const double* upper) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (n_cons < 0 || n_objs < 0 || n_vars < 0 || n_numbers < 0 || n_code_words < 0)
    return PXERR_INVALID_INPUT;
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
  for (int i = 0; i < n_cons; ++i)
    if (!in_code(row_start[i], row_length[i]) || !valid_row_type(row_type[i]))
      return PXERR_INVALID_INPUT;
  if (int rc = check_variables(n_vars, var_type); rc != 0) return rc;

  Program& p = begin_load(*m, n_cons, n_vars, var_type, lower, upper);
  p.numbers.assign(numbers, numbers + n_numbers);
  p.code.assign(code, code + n_code_words);
  for (int k = 0; k < n_objs; ++k) {
    p.objectives.push_back({obj_start[k], obj_length[k]});
    p.obj_sense.push_back(obj_sense[k]);
  }
  p.rows.resize(static_cast<std::size_t>(n_cons));
  for (int i = 0; i < n_cons; ++i) p.rows[static_cast<std::size_t>(i)] = {row_start[i], row_length[i]};
  p.row_type.assign(row_type, row_type + n_cons);
  p.row_property.assign(static_cast<std::size_t>(n_cons), 0);
  if (row_property != nullptr) p.row_property.assign(row_property, row_property + n_cons);
  if (start_point != nullptr) p.start_point.assign(start_point, start_point + n_vars);

  // Recognise the rows, with the progress callback every so many rows.
  Analysis& a = m->analysis;
  const EvalContext ctx = context_of(p);
  Recognizer rec;
  a.obj.resize(p.objectives.size());
  a.con.resize(p.rows.size());
  for (std::size_t k = 0; k < p.objectives.size(); ++k) {
    const int rc = rec.recognize(ctx, p.code.data() + p.objectives[k].start, p.objectives[k].length,
                                 a.obj[k], a);
    if (rc != 0) {
      fail_load(*m, -1);
      return rc;
    }
  }
  for (std::int32_t i = 0; i < n_cons; ++i) {
    if (i % PROGRESS_EVERY == 0 && loading_progress(*m, i) != 0) {
      fail_load(*m, -1);
      return PXERR_USER_INTERRUPT;
    }
    const RowCode& r = p.rows[static_cast<std::size_t>(i)];
    const int rc = rec.recognize(ctx, p.code.data() + r.start, r.length,
                                 a.con[static_cast<std::size_t>(i)], a);
    if (rc != 0) {
      fail_load(*m, i);
      return rc;
    }
    m->live.load_nonz += a.con[static_cast<std::size_t>(i)].lin.count;
  }
  finish_analysis(a);
  m->loaded = true;
  loading_progress(*m, n_cons);
  return PXERR_NO_ERROR;
}

int PXloadLPInstRowWise(pxModel handle, int n_cons, int n_objs, int n_vars,
                        const char* var_type, int numbers_hint, int code_hint,
                        const double* lower, const double* upper) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (n_cons < 0 || n_objs < 0 || n_vars < 0 || numbers_hint < 0 || code_hint < 0)
    return PXERR_INVALID_INPUT;
  if (n_objs > 1) return PXERR_NOT_SUPPORTED;
  if (int rc = check_variables(n_vars, var_type); rc != 0) return rc;
  Program& p = begin_load(*m, n_cons, n_vars, var_type, lower, upper);
  p.numbers.reserve(static_cast<std::size_t>(numbers_hint));
  p.code.reserve(static_cast<std::size_t>(code_hint));
  p.rows.reserve(static_cast<std::size_t>(n_cons));
  p.row_type.reserve(static_cast<std::size_t>(n_cons));
  m->analysis.con.reserve(static_cast<std::size_t>(n_cons));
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
  m->program.numbers.insert(m->program.numbers.end(), values, values + count);
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

namespace pelka {
namespace {

// Recognises one row of the row-wise family; only a linear row is taken.
int add_row_wise(Model& m, int length, const int* code, RowForm& form, std::int32_t error_row) {
  if (!m.rowwise.open) return PXERR_NO_MODEL_LOADED;
  if (length < 0) return PXERR_INVALID_INPUT;
  if (length > 0 && code == nullptr) return PXERR_INVALID_NULL;
  thread_local Recognizer rec;
  const EvalContext ctx = context_of(m.program);
  const std::size_t lin_mark = m.analysis.lin.size();
  const std::size_t quad_mark = m.analysis.quad.size();
  const std::size_t nl_mark = m.analysis.nl.size();
  int rc = rec.recognize(ctx, code, length, form, m.analysis);
  if (rc == 0 && form.kind != RowKind::linear) rc = PXERR_NONLINEAR_ROW;
  if (rc != 0) {
    m.analysis.lin.resize(lin_mark);
    m.analysis.quad.resize(quad_mark);
    m.analysis.nl.resize(nl_mark);
    m.error_row = error_row;
    return rc == PXERR_INVALID_INSTRUCTION ? PXERR_NUMERIC_ERROR : rc;
  }
  return 0;
}

RowCode append_code(Program& p, int length, const int* code) {
  RowCode r{static_cast<std::int64_t>(p.code.size()), length};
  p.code.insert(p.code.end(), code, code + length);
  return r;
}

// Appends a row to its span, kind (sense or type) and analysis lists: to
// all three, or to none when an allocation fails.
template <class Kind>
void append_row(Program& p, std::vector<RowCode>& spans, std::vector<Kind>& kinds, Kind kind,
                std::vector<RowForm>& forms, const RowForm& form, int length, const int* code) {
  const std::size_t rows = spans.size(), words = p.code.size();
  try {
    spans.push_back(append_code(p, length, code));
    kinds.push_back(kind);
    forms.push_back(form);
  } catch (...) {
    p.code.resize(words);
    spans.resize(rows);
    kinds.resize(rows);
    forms.resize(rows);
    throw;
  }
}

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXaddLRWobjective(pxModel handle, int sense, int length, const int* code,
                      int* row_index) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (sense != PX_MIN && sense != PX_MAX) return PXERR_INVALID_INPUT;
  if (static_cast<int>(m->program.objectives.size()) >= m->rowwise.declared_objs)
    return PXERR_INVALID_INPUT;
  RowForm form;
  if (int rc = add_row_wise(*m, length, code, form, -1); rc != 0) return rc;
  Program& p = m->program;
  append_row(p, p.objectives, p.obj_sense, sense, m->analysis.obj, form, length, code);
  if (row_index != nullptr) *row_index = static_cast<int>(m->program.objectives.size()) - 1;
  return PXERR_NO_ERROR;
}

int PXaddLRWconstraint(pxModel handle, char sense, int length, const int* code,
                       int* row_index) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (!valid_row_type(sense)) return PXERR_INVALID_INPUT;
  Program& p = m->program;
  const auto row = static_cast<std::int32_t>(p.rows.size());
  if (row >= m->rowwise.declared_cons) return PXERR_INVALID_INPUT;
  RowForm form;
  if (int rc = add_row_wise(*m, length, code, form, row); rc != 0) return rc;
  append_row(p, p.rows, p.row_type, sense, m->analysis.con, form, length, code);
  m->live.load_nonz += form.lin.count;
  if (row_index != nullptr) *row_index = row;
  if ((row + 1) % PROGRESS_EVERY == 0 && loading_progress(*m, row + 1) != 0)
    return PXERR_USER_INTERRUPT;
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
  p.row_property.assign(p.rows.size(), 0);
  finish_analysis(m->analysis);
  m->rowwise.open = false;
  m->loaded = true;
  loading_progress(*m, static_cast<std::int32_t>(p.rows.size()));
  return PXERR_NO_ERROR;
}

int PXloadNameData(pxModel handle, const char* title, const char* obj_name, const char* rhs_name,
                   const char* range_name, const char* bound_name, char* const* row_names,
                   char* const* var_names) {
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
    for (std::size_t i = 0; i < n.rows.size(); ++i)
      n.rows[i] = row_names[i] != nullptr ? row_names[i] : "";
  }
  if (var_names != nullptr) {
    n.vars.resize(static_cast<std::size_t>(m->program.n_vars));
    for (std::size_t j = 0; j < n.vars.size(); ++j)
      n.vars[j] = var_names[j] != nullptr ? var_names[j] : "";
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

int PXloadVarStartPointPartial(pxModel handle, int n, const int* var,
                               const double* values) {
  if (var == nullptr && n > 0) return PXERR_INVALID_NULL;
  return n == 0 ? (find_model(handle) ? PXERR_NO_ERROR : PXERR_INVALID_HANDLE)
                : load_start(handle, n, var, values);
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXloadNLPCode(pxModel handle, int n_cons, int n_objs, int n_vars, int n_numbers,
                             const int* obj_sense, const double* numbers, const int* code,
                             const int* row_start, int n_code_words, const int* row_property,
                             const int* row_length, const double* start_point,
                             const int* obj_start, const int* obj_length, const char* row_type,
                             const char* var_type, const double* lower, const double* upper) {
  return guarded([&] {
    return api::PXloadNLPCode(handle, n_cons, n_objs, n_vars, n_numbers, obj_sense, numbers, code,
                              row_start, n_code_words, row_property, row_length, start_point,
                              obj_start, obj_length, row_type, var_type, lower, upper);
  });
}
extern "C" int PXloadLPInstRowWise(pxModel handle, int n_cons, int n_objs, int n_vars,
                                   const char* var_type, int numbers_hint, int code_hint,
                                   const double* lower, const double* upper) {
  return guarded([&] {
    return api::PXloadLPInstRowWise(handle, n_cons, n_objs, n_vars, var_type, numbers_hint,
                                    code_hint, lower, upper);
  });
}
extern "C" int PXaddLRWNumbers(pxModel handle, int count, const double* values, int* first_index) {
  return guarded([&] { return api::PXaddLRWNumbers(handle, count, values, first_index); });
}
extern "C" int PXaddLRWobjective(pxModel handle, int sense, int length, const int* code,
                                 int* row_index) {
  return guarded([&] { return api::PXaddLRWobjective(handle, sense, length, code, row_index); });
}
extern "C" int PXaddLRWconstraint(pxModel handle, char sense, int length, const int* code,
                                  int* row_index) {
  return guarded([&] { return api::PXaddLRWconstraint(handle, sense, length, code, row_index); });
}
extern "C" int PXbuildLRWModel(pxModel handle) {
  return guarded([&] { return api::PXbuildLRWModel(handle); });
}
extern "C" int PXloadNameData(pxModel handle, const char* title, const char* obj_name,
                              const char* rhs_name, const char* range_name, const char* bound_name,
                              char* const* row_names, char* const* var_names, char* const*) {
  return guarded([&] {
    return api::PXloadNameData(handle, title, obj_name, rhs_name, range_name, bound_name, row_names,
                               var_names);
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
extern "C" int PXloadVarStartPointPartial(pxModel handle, int n, const int* var,
                                          const double* values) {
  return guarded([&] { return api::PXloadVarStartPointPartial(handle, n, var, values); });
}
extern "C" int PXloadMIPVarStartPointPartial(pxModel handle, int n, const int* var,
                                             const double* values) {
  return guarded([&] { return PXloadVarStartPointPartial(handle, n, var, values); });
}
