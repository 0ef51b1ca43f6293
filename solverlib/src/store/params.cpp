// The parameter table and the parameter functions of the library.
#include "store/params.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "store/guard.h"
#include "store/number_text.h"

namespace pelka {

// Scans the table from the start and returns a pointer into it, so callers read type and scope
// there instead of from a copy.
const ParameterInfo* find_param(int number) {
  for (const ParameterInfo& p : PARAMETERS)
    if (p.number == number) return &p;
  return nullptr;
}

// Makes an entry for each parameter in the table with `given` left false, which is how
// thread_count tells a default from a caller's choice.
ParamMap default_params() {
  ParamMap m;
  for (const ParameterInfo& p : PARAMETERS) {
    ParamValue v;
    v.is_int = p.type == ParamType::integer;
    // The table keeps its defaults as doubles, so an integer one is converted here; the field of
    // the other kind stays zero.
    v.i = v.is_int ? static_cast<int>(p.default_value) : 0;
    v.d = v.is_int ? 0.0 : p.default_value;
    m[p.number] = v;
  }
  return m;
}

// The kind must match exactly: an integer setter is refused on a double parameter and the reverse.
// All checks come before the map is touched, so a refused call leaves `params` as it was.
int set_param(ParamMap& params, int number, bool is_int, double value, bool env, bool stochastic_setter) {
  const ParameterInfo* def = find_param(number);
  if (def == nullptr || (def->type == ParamType::integer) != is_int) return PXERR_INVALID_PARAMETER;
  if (def->scope == ParamScope::stochastic && env) return PXERR_INVALID_PARAMETER;
  if (def->scope == ParamScope::regular && stochastic_setter) return PXERR_INVALID_PARAMETER;
  // operator[] adds the entry when the map has none, so this must stay below the checks.
  ParamValue& v = params[number];
  v.is_int = is_int;
  // Set even when the value equals the default: it records that a caller chose it.
  v.given = true;
  // An int passes through the double unchanged; a fraction, which only a parameter file can bring,
  // is cut, so 2.7 is stored as 2.
  if (is_int) v.i = static_cast<int>(value);
  else v.d = value;
  return PXERR_NO_ERROR;
}

// The limits hold for both sources: a given 0 becomes 1, a given 200 becomes 64, and so does an
// OpenMP default of 128.
int thread_count(const ParamMap& params) {
  constexpr int MOST = 64;
  const auto it = params.find(PX_PARAM_THREADS);
  const int n = it != params.end() && it->second.given ? it->second.i : omp_get_max_threads();
  return std::clamp(n, 1, MOST);
}

// A number missing from the map reads as 0, and so does a double parameter, whose `i` is never
// set; callers that must tell these apart check find_param first, as PXgetModelIntParameter does.
int int_param(const ParamMap& params, int number) {
  auto it = params.find(number);
  return it == params.end() ? 0 : it->second.i;
}

double double_param(const ParamMap& params, int number) {
  auto it = params.find(number);
  return it == params.end() ? 0.0 : it->second.d;
}

}  // namespace pelka

using namespace pelka;

namespace pelka::api {

int PXsetEnvIntParameter(pxEnv handle, int param, int value) {
  Env* env = find_env(handle);
  if (env == nullptr) return PXERR_INVALID_HANDLE;
  return set_param(env->params, param, true, value, true, false);
}

int PXsetEnvDouParameter(pxEnv handle, int param, double value) {
  Env* env = find_env(handle);
  if (env == nullptr) return PXERR_INVALID_HANDLE;
  return set_param(env->params, param, false, value, true, false);
}

// Looks up the scope first and passes the matching flag, so set_param's scope checks let both
// kinds through. An unknown number passes false and is refused by set_param.
int PXsetModelIntParameter(pxModel handle, int param, int value) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  const ParameterInfo* def = find_param(param);
  const bool stoc = def != nullptr && def->scope == ParamScope::stochastic;
  return set_param(m->params, param, true, value, false, stoc);
}

int PXsetModelDouParameter(pxModel handle, int param, double value) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  const ParameterInfo* def = find_param(param);
  const bool stoc = def != nullptr && def->scope == ParamScope::stochastic;
  return set_param(m->params, param, false, value, false, stoc);
}

// Passes the stochastic flag whatever the parameter is, so set_param refuses a regular one here.
int PXsetModelStocIntParameter(pxModel handle, int param, int value) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  return set_param(m->params, param, true, value, false, true);
}

int PXsetModelStocDouParameter(pxModel handle, int param, double value) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  return set_param(m->params, param, false, value, false, true);
}

// The caller's `value` is written only once every check has passed; on an error it keeps what it
// held.
int PXgetModelIntParameter(pxModel handle, int param, int* value) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (value == nullptr) return PXERR_INVALID_NULL;
  const ParameterInfo* def = find_param(param);
  if (def == nullptr || def->type != ParamType::integer) return PXERR_INVALID_PARAMETER;
  *value = int_param(m->params, param);
  return PXERR_NO_ERROR;
}

int PXgetModelDouParameter(pxModel handle, int param, double* value) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (value == nullptr) return PXERR_INVALID_NULL;
  const ParameterInfo* def = find_param(param);
  if (def == nullptr || def->type == ParamType::integer) return PXERR_INVALID_PARAMETER;
  *value = double_param(m->params, param);
  return PXERR_NO_ERROR;
}

// Lines take effect one by one: when a line fails, the parameters set by the lines before it stay
// set. The failing line's number, counted from 1, and its text are left in the model.
int PXreadModelParameter(pxModel handle, const char* file) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (file == nullptr) return PXERR_INVALID_NULL;
  std::ifstream in(file);
  if (!in) return PXERR_UNABLE_TO_OPEN_FILE;
  std::string line;
  int line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    // getline leaves the carriage return of a CRLF file at the end, where it would become part of
    // the value's word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // "number value", anything after the value's word ignored.
    std::string_view rest = line;
    // Cuts the next word off the front of `rest`. The min calls turn npos into the size, so at the
    // end of the line the word is empty and substr stays in range. On "  12 0.5 x" the first call
    // finds 2 and 4 and returns "12", the second returns "0.5".
    const auto word = [&rest] {
      const std::size_t from = std::min(rest.find_first_not_of(" \t"), rest.size());
      const std::size_t to = std::min(rest.find_first_of(" \t", from), rest.size());
      const std::string_view w = rest.substr(from, to - from);
      rest.remove_prefix(to);
      return w;
    };
    const std::string_view first = word();
    // Also skips the heading that PXwriteModelParameter puts first.
    if (first.empty() || first[0] == '#') continue;
    int number = 0;
    double value = 0.0;
    // The number must be read before the value, as each word() call moves on. A line with a number
    // alone fails here, because parse_number refuses the empty word.
    if (!parse_integer(first, number) || !parse_number(word(), value)) {
      m->file_error_line = line_no;
      m->file_error_text = "    Unreadable parameter line: " + line;
      return PXERR_BAD_FILE;
    }
    const ParameterInfo* def = find_param(number);
    if (def == nullptr) {
      m->file_error_line = line_no;
      m->file_error_text = "    Unknown parameter: " + line;
      return PXERR_INVALID_PARAMETER;
    }
    // The result can be dropped: kind and scope are taken from the table entry itself, so
    // set_param has nothing to refuse.
    set_param(m->params, def->number, def->type == ParamType::integer, value, false,
              def->scope == ParamScope::stochastic);
  }
  return PXERR_NO_ERROR;
}

// Writes every entry of the map, defaults included, in ascending order of number, in the form
// PXreadModelParameter reads.
int PXwriteModelParameter(pxModel handle, const char* file) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (file == nullptr) return PXERR_INVALID_NULL;
  std::FILE* out = std::fopen(file, "w");
  if (out == nullptr) return PXERR_UNABLE_TO_OPEN_FILE;
  std::fprintf(out, "# parameter value\n");
  for (const auto& [number, v] : m->params) {
    if (v.is_int) std::fprintf(out, "%d %d\n", number, v.i);
    else std::fprintf(out, "%d %s\n", number, number_text(v.d).c_str());
  }
  // A write that failed on the way (a full disk) leaves its mark on the stream.
  const bool written = std::ferror(out) == 0;
  // fclose stands first so that the stream is closed even after a failed write; it also flushes
  // what is still buffered, which can fail by itself. The error mark had to be read earlier, since
  // the stream is gone after this.
  return std::fclose(out) == 0 && written ? PXERR_NO_ERROR : PXERR_UNABLE_TO_OPEN_FILE;
}

int PXsetXSolverLibrary(pxEnv handle, int solver, const char* path) {
  Env* env = find_env(handle);
  if (env == nullptr) return PXERR_INVALID_HANDLE;
  // Outside solver modules cannot be loaded on this platform; the choice is
  // recorded and a solve keeps using the library's own solvers.
  env->xsolver = solver;
  // A null path is stored as an empty string, since a std::string must not be assigned a null
  // pointer.
  env->xsolver_path = path != nullptr ? path : "";
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXsetEnvIntParameter(pxEnv handle, int param, int value) {
  // The `api::` is needed here and in the exports below: the bare name would find the export
  // itself and call it without end.
  return guarded([&] { return api::PXsetEnvIntParameter(handle, param, value); });
}
extern "C" int PXsetEnvDouParameter(pxEnv handle, int param, double value) {
  return guarded([&] { return api::PXsetEnvDouParameter(handle, param, value); });
}
extern "C" int PXsetModelIntParameter(pxModel handle, int param, int value) {
  return guarded([&] { return api::PXsetModelIntParameter(handle, param, value); });
}
extern "C" int PXsetModelDouParameter(pxModel handle, int param, double value) {
  return guarded([&] { return api::PXsetModelDouParameter(handle, param, value); });
}
extern "C" int PXsetModelStocIntParameter(pxModel handle, int param, int value) {
  return guarded([&] { return api::PXsetModelStocIntParameter(handle, param, value); });
}
extern "C" int PXsetModelStocDouParameter(pxModel handle, int param, double value) {
  return guarded([&] { return api::PXsetModelStocDouParameter(handle, param, value); });
}
extern "C" int PXgetModelIntParameter(pxModel handle, int param, int* value) {
  return guarded([&] { return api::PXgetModelIntParameter(handle, param, value); });
}
extern "C" int PXgetModelDouParameter(pxModel handle, int param, double* value) {
  return guarded([&] { return api::PXgetModelDouParameter(handle, param, value); });
}
extern "C" int PXreadModelParameter(pxModel handle, const char* file) {
  return guarded([&] { return api::PXreadModelParameter(handle, file); });
}
extern "C" int PXwriteModelParameter(pxModel handle, const char* file) {
  return guarded([&] { return api::PXwriteModelParameter(handle, file); });
}
extern "C" int PXsetXSolverLibrary(pxEnv handle, int solver, const char* path) {
  return guarded([&] { return api::PXsetXSolverLibrary(handle, solver, path); });
}
