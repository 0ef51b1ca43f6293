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
namespace {

constexpr ParamScope R = ParamScope::regular;
constexpr ParamScope S = ParamScope::stochastic;

// Every parameter number the library accepts. Types are those the engine
// passes; defaults are the library's own (those of the integer solver as
// the engine's defaults push them). The numbers of the LP backend
// (params.h) and of the integer solver (mip_solve.cpp) change what a solve
// does; the others are kept for the solvers of the other model classes.
constexpr ParamDef PARAMS[] = {
    {1027, true, R, 1},        {1029, true, R, 1},       {1030, true, R, -1},
    {1031, true, R, -1},       {1032, true, R, 200},     {1034, true, R, 0},
    {1037, true, R, -1},       {1039, true, R, 0},       {1041, true, R, 126},
    {1043, true, R, 0},
    {1044, true, R, 0},        {1048, true, R, 1},       {1049, true, R, 0},
    {1053, true, R, 0},        {1251, true, R, 1},       {1252, true, R, -1},
    {1254, false, R, 1e-7},    {1256, true, R, 0},       {1257, false, R, 1e-7},
    {1261, true, R, 0},        {1552, true, R, 0},       {1553, true, R, 0},
    {1558, false, R, -1},      {1559, true, R, -1},      {1562, true, R, 0},
    {2501, true, R, 9},        {2505, true, R, 0},       {2506, false, R, 1e-6},
    {2507, false, R, 1e-7},    {2508, true, R, 1},       {2509, true, R, 0},
    {2510, true, R, 0},        {2511, true, R, 0},       {2513, true, R, -1},
    {2514, true, R, 0},        {2519, true, R, 0},       {2520, true, R, 2},
    {2521, true, R, 1},        {2524, true, R, 0},       {2526, true, R, 0},
    {2545, true, R, -1},       {2550, true, R, 1},       {3166, true, R, 2147483640},
    {5300, true, R, -1},       {5301, true, R, 0},       {5303, true, R, 1022},
    {5304, true, R, 4},        {5305, false, R, 1e-6},   {5306, false, R, 8e-8},
    {5307, false, R, 0},       {5308, false, R, 1e-6},   {5309, true, R, 100},
    {5310, true, R, 2},        {5311, false, R, 0},      {5314, true, R, 24574},
    {5315, true, R, 20478},    {5317, true, R, 0},       {5318, true, R, 0},
    {5319, true, R, 3},        {5322, false, R, 0},      {5323, true, R, 0},
    {5324, true, R, 10},        {5326, true, R, 0},       {5327, true, R, 0},
    {5328, true, R, 0},        {5334, true, R, 0},       {5335, true, R, 0},
    {5338, false, R, 1e5},     {5339, false, R, 1e-6},   {5342, false, R, -1},
    {5347, false, R, 0},       {5355, false, R, 1e8},    {5369, true, R, 0},
    {5378, false, R, -1},      {5383, false, R, -1},     {5397, true, R, 0},
    {5409, true, R, 0},        {6400, false, R, 1e-6},   {6404, false, R, 1e-10},
    {6405, false, R, 1e10},    {6406, true, R, -1},      {6408, true, R, 5},
    {6412, true, R, 1},        {6414, true, R, 0},       {6417, true, R, 0},
    {6619, true, R, 0},        {8016, true, R, 0},
    {6601, true, S, 0},        {6602, true, S, 1031},    {6603, true, S, 0},
    {6604, true, S, 0},        {6605, true, S, 0},       {6606, true, S, -1},
    {6609, true, S, 0},        {6611, true, S, 0},       {6613, true, S, 0},
    {6616, false, S, -1},      {6632, true, S, 0},       {6634, true, S, 0},
    {6641, false, S, 1e8},     {6642, true, S, 0},
};

}  // namespace

const ParamDef* find_param(int number) {
  for (const ParamDef& p : PARAMS)
    if (p.number == number) return &p;
  return nullptr;
}

ParamMap default_params() {
  ParamMap m;
  for (const ParamDef& p : PARAMS) {
    ParamValue v;
    v.is_int = p.is_int;
    v.i = p.is_int ? static_cast<int>(p.default_value) : 0;
    v.d = p.is_int ? 0.0 : p.default_value;
    m[p.number] = v;
  }
  return m;
}

int set_param(ParamMap& params, int number, bool is_int, double value, bool env,
              bool stochastic_setter) {
  const ParamDef* def = find_param(number);
  if (def == nullptr || def->is_int != is_int) return PXERR_INVALID_PARAMETER;
  if (def->scope == ParamScope::stochastic && env) return PXERR_INVALID_PARAMETER;
  if (def->scope == ParamScope::regular && stochastic_setter) return PXERR_INVALID_PARAMETER;
  ParamValue& v = params[number];
  v.is_int = is_int;
  v.given = true;
  if (is_int) v.i = static_cast<int>(value); else v.d = value;
  return PXERR_NO_ERROR;
}

int thread_count(const ParamMap& params) {
  constexpr int MOST = 64;
  const auto it = params.find(param::THREADS);
  const int n = it != params.end() && it->second.given ? it->second.i : omp_get_max_threads();
  return std::clamp(n, 1, MOST);
}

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

int PXsetModelIntParameter(pxModel handle, int param, int value) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  const ParamDef* def = find_param(param);
  const bool stoc = def != nullptr && def->scope == ParamScope::stochastic;
  return set_param(m->params, param, true, value, false, stoc);
}

int PXsetModelDouParameter(pxModel handle, int param, double value) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  const ParamDef* def = find_param(param);
  const bool stoc = def != nullptr && def->scope == ParamScope::stochastic;
  return set_param(m->params, param, false, value, false, stoc);
}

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

int PXgetModelIntParameter(pxModel handle, int param, int* value) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (value == nullptr) return PXERR_INVALID_NULL;
  const ParamDef* def = find_param(param);
  if (def == nullptr || !def->is_int) return PXERR_INVALID_PARAMETER;
  *value = int_param(m->params, param);
  return PXERR_NO_ERROR;
}

int PXgetModelDouParameter(pxModel handle, int param, double* value) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (value == nullptr) return PXERR_INVALID_NULL;
  const ParamDef* def = find_param(param);
  if (def == nullptr || def->is_int) return PXERR_INVALID_PARAMETER;
  *value = double_param(m->params, param);
  return PXERR_NO_ERROR;
}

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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // "number value", anything after the value's word ignored.
    std::string_view rest = line;
    const auto word = [&rest] {
      const std::size_t from = std::min(rest.find_first_not_of(" \t"), rest.size());
      const std::size_t to = std::min(rest.find_first_of(" \t", from), rest.size());
      const std::string_view w = rest.substr(from, to - from);
      rest.remove_prefix(to);
      return w;
    };
    const std::string_view first = word();
    if (first.empty() || first[0] == '#') continue;
    int number = 0;
    double value = 0.0;
    if (!parse_integer(first, number) || !parse_number(word(), value)) {
      m->file_error_line = line_no;
      m->file_error_text = "    Unreadable parameter line: " + line;
      return PXERR_BAD_FILE;
    }
    const ParamDef* def = find_param(number);
    if (def == nullptr) {
      m->file_error_line = line_no;
      m->file_error_text = "    Unknown parameter: " + line;
      return PXERR_INVALID_PARAMETER;
    }
    set_param(m->params, def->number, def->is_int, value, false,
              def->scope == ParamScope::stochastic);
  }
  return PXERR_NO_ERROR;
}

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
  return std::fclose(out) == 0 ? PXERR_NO_ERROR : PXERR_UNABLE_TO_OPEN_FILE;
}

int PXsetXSolverLibrary(pxEnv handle, int solver, const char* path) {
  Env* env = find_env(handle);
  if (env == nullptr) return PXERR_INVALID_HANDLE;
  // Outside solver modules cannot be loaded on this platform; the choice is
  // recorded and a solve keeps using the library's own solvers.
  env->xsolver = solver;
  env->xsolver_path = path != nullptr ? path : "";
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXsetEnvIntParameter(pxEnv handle, int param, int value) {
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
