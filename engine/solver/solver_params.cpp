#include "solver/solver_params.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "kernel/line_writer.h"
#include "kernel/memory.h"
#include "kernel/messages.h"
#include "kernel/params.h"
#include "kernel/run_time.h"
#include "kernel/text_format.h"
#include "kernel/thread_count.h"
#include "model/model_names.h"
#include "solver/solve_stats.h"

namespace tv {

namespace {

// The calls of one routine: each status goes to REPORT_API_ERROR, whose flag
// lets only the first failure print.
struct Push {
  TVKTYPE& env;
  int flags = 0;
  std::int64_t env_handle() const { return env.run.px_env; }
  std::int64_t model() const { return env.run.px_model; }
  void report(int rc) { REPORT_API_ERROR(env, rc, flags); }
  void env_int(std::int32_t p, std::int32_t v) { report(PXSETENVINTPARAMETER_F(env_handle(), p, v)); }
  void env_dou(std::int32_t p, double v) { report(PXSETENVDOUPARAMETER_F(env_handle(), p, v)); }
  void model_int(std::int32_t p, std::int32_t v) { report(PXSETMODELINTPARAMETER_F(model(), p, v)); }
  void model_dou(std::int32_t p, double v) { report(PXSETMODELDOUPARAMETER_F(model(), p, v)); }
  void stoc_int(std::int32_t p, std::int32_t v) { report(PXSETMODELSTOCINTPARAMETER_F(model(), p, v)); }
  void stoc_dou(std::int32_t p, double v) { report(PXSETMODELSTOCDOUPARAMETER_F(model(), p, v)); }
  void both_int(std::int32_t p, std::int32_t v) {
    env_int(p, v);
    model_int(p, v);
  }
  void both_dou(std::int32_t p, double v) {
    env_dou(p, v);
    model_dou(p, v);
  }
};

std::int32_t ic(const TVKTYPE& env, int p) { return icell(env, p); }
double dc(const TVKTYPE& env, int p) { return dcell(env, p); }

void stochastic_params(Push& push, const TVKTYPE& env) {
  const std::int32_t last = env.compiler.tables.stochastic;
  if (last == -1) {
    push.stoc_dou(6641, dc(env, prm::SPBIGM));
    return;
  }
  push.stoc_int(6601, ic(env, prm::SPSMSZ));
  push.stoc_int(6611, (env.compiler.cells.stochastic_declared & 1) != 0 ? 0 : ic(env, prm::SPSCON));
  push.stoc_int(6602, ic(env, prm::SPSEED));
  push.stoc_int(6603, ic(env, prm::SPMTHD) - 1);
  push.stoc_int(6632, ic(env, prm::SPMTHD) == 2 || ic(env, prm::SPMTHD) == 4 ? 1 : 0);
  push.stoc_int(6609, last > 0 ? ic(env, prm::SPEXPV) : 0);
  if (last == 0) push.stoc_int(6634, -5);
  push.stoc_int(6613, ic(env, prm::SPMAXS));
  push.stoc_dou(6641, dc(env, prm::SPBIGM));
}

}  // namespace

std::int32_t multistart_cell(const TVKTYPE& env) {
  if (!has_nonlinear_vars(env)) return 1;
  if (ic(env, prm::MULTIS) != 0) return ic(env, prm::MULTIS);
  if (ic(env, prm::NSLPSV) != 0) return 0;
  const std::int32_t size = env.generator.explicit_rows + env.generator.explicit_vars;
  return size <= 12 ? 5 : 1;
}

std::int32_t cut_mask(const TVKTYPE& env, bool with_basis_cuts) {
  return 2 * ic(env, prm::GUBCTS) + 4 * ic(env, prm::FLWCTS) + 8 * ic(env, prm::LFTCTS) +
         16 * ic(env, prm::PLOCTS) + 32 * ic(env, prm::DISCTS) + 64 * ic(env, prm::KNPCTS) +
         128 * ic(env, prm::LATCTS) + 256 * ic(env, prm::GOMCTS) + 512 * ic(env, prm::COFCTS) +
         1024 * ic(env, prm::GCDCTS) + 2048 * ic(env, prm::OBJCTS) +
         (with_basis_cuts ? 4096 * ic(env, prm::BASCTS) : 0) + 16384;
}

void PUSH_SOLVER_PARAMS(std::int32_t* ws, TVKTYPE& env) {
  (void)ws;
  env.text.msg_text1.set("PXsetParameter");
  Push push{env};
  const std::int32_t threads = THREAD_COUNT(env);
  const std::int32_t method = env.solver.solve_method;
  push.both_int(1251, 1);
  push.both_int(1053, 0);
  push.both_int(5409, threads != 1 && ic(env, prm::MTMODE) != 2 ? 1 : 0);
  push.both_int(2550, 1);
  push.model_int(1034, 0);
  push.both_int(1562, ic(env, prm::GLOBAL));
  push.both_dou(1254, dc(env, prm::FLFTOL));
  push.both_dou(2506, dc(env, prm::FNFTOL));
  push.both_dou(5306, dc(env, prm::RELINT));
  push.both_dou(2507, dc(env, prm::NOPTOL));
  {
    static constexpr std::int32_t deriv[5][2] = {{2, 0}, {2, 0}, {1, 0}, {0, 3}, {0, 1}};
    const std::int32_t d = std::clamp(ic(env, prm::DERCMP), 0, 4);
    push.both_int(2520, deriv[d][0]);
    push.both_int(2505, deriv[d][1]);
  }
  PUSH_SOLVER_LIMITS(env, 0);
  {
    static constexpr std::int32_t cuts[3][2] = {{0, 0}, {0, 1}, {5, 10}};
    const std::int32_t c = std::clamp(ic(env, prm::CUTAPP), 0, 2);
    push.both_int(5317, cuts[c][0]);
    push.both_int(5318, cuts[c][1]);
  }
  push.both_dou(5305, dc(env, prm::ABSINT));
  push.both_int(5319, ic(env, prm::HEURIS));
  if (ic(env, prm::HURDLE) != 0) push.model_dou(5322, dc(env, prm::HURDLE));
  else push.model_int(5323, 0);
  push.both_dou(5347, dc(env, prm::IPTOLA));
  push.both_dou(5308, dc(env, prm::IPTOLR));
  push.env_int(5301, ic(env, prm::TIM2RL));
  if (method == solve_method::BRANCH_AND_BOUND && ic(env, prm::XSOLVR) == 4) push.model_dou(5307, dc(env, prm::IPTOLR));
  push.model_int(5301, ic(env, prm::TIM2RL));
  {
    const std::int32_t n = ic(env, prm::NODESL);
    push.both_int(5304, n >= 1 && n <= 6 ? n : 4);
  }
  push.both_int(2509, ic(env, prm::NSTEEP));
  push.both_int(2508, ic(env, prm::NCRASH));
  push.both_int(2510, ic(env, prm::NSLPDR));
  push.both_int(2511, ic(env, prm::SELCON));
  {
    const std::int32_t p = ic(env, prm::PRBLVL);
    push.both_int(5303, p == 0 ? 1022 : p == 1 ? 0 : (1 << (p + 4)) - 2 > 2046 ? 2046 : (1 << (p + 4)) - 2);
  }
  push.both_int(1041, ic(env, prm::REDUCE) != 0 ? 126 : 0);
  push.both_int(1029, ic(env, prm::SCALEM));
  {
    const std::int32_t p = ic(env, prm::PRIMPR);
    push.both_int(1031, p == 1 ? 1 : p == 2 ? 0 : -1);
    const std::int32_t d = ic(env, prm::DUALPR);
    push.both_int(1037, d >= 1 && d <= 4 ? d - 1 : -1);
  }
  push.both_int(5326, ic(env, prm::BRANDR));
  push.both_int(5335, ic(env, prm::BRANPR) != 0 ? 4 : 0);
  push.both_int(5324, ic(env, prm::STRONG));
  {
    const std::int32_t cls = env.generator.model_class;
    push.both_int(5328, cls >= 4 && cls <= 6 ? 3 : ic(env, prm::REOPTB));
  }
  push.both_int(5327, ic(env, prm::REOPTX));
  push.both_int(5309, ic(env, prm::MAXCTP));
  push.both_dou(5311, dc(env, prm::RCTLIM));
  push.both_int(5314, cut_mask(env, true));
  push.both_int(5315, cut_mask(env, false));
  push.both_int(2521, multistart_cell(env));
  push.model_int(2519, ic(env, prm::USEQPR));
  push.model_int(2514, ic(env, prm::GLOBAL) == 1 || env.compiler.tables.stochastic > 0 ? 1 : ic(env, prm::LNRISE));
  push.model_dou(5338, dc(env, prm::LNBIGM));
  push.model_dou(5339, dc(env, prm::LNDLTA));
  push.model_int(5310, ic(env, prm::MAXCTR));
  push.model_int(5334, ic(env, prm::HUMNTM));
  push.model_int(1027, ic(env, prm::DECOMP) == 1 ? 2 : 1);
  push.both_dou(6400, dc(env, prm::GLBOPT));
  push.both_dou(6404, dc(env, prm::GLBDLT));
  push.both_dou(6405, dc(env, prm::GLBVBD));
  push.both_int(6417, ic(env, prm::GLBUBD));
  push.both_int(6408, ic(env, prm::GLBBRN));
  push.both_int(6412, ic(env, prm::GLBBXS));
  {
    static constexpr std::int32_t refs[4] = {0, 2, 6, 18};
    push.both_int(6414, refs[std::clamp(ic(env, prm::GLBREF), 0, 3)]);
  }
  push.both_int(1552, ic(env, prm::DBGCLD));
  push.both_int(1553, ic(env, prm::DBGWRM));
  push.both_int(2524, ic(env, prm::LCRASH));
  push.both_int(1256, 1 - ic(env, prm::BCROSS));
  push.both_int(1251, ic(env, prm::BCROSS));
  push.both_dou(1257, dc(env, prm::LOPTOL));
  push.both_int(2526, ic(env, prm::SECORD));
  push.both_dou(5355, dc(env, prm::BIGMVL));
  push.both_int(1032, ic(env, prm::REFRAQ) == 0 ? 200 : ic(env, prm::REFRAQ));
  if (env.trace_level > 0) push.model_int(6619, 7);
  stochastic_params(push, env);
  push.both_int(2501, ic(env, prm::NSLPSV) == 0 ? 9 : 8);
  {
    std::int32_t count = threads;
    if (!has_integers(env) && !has_nonlinear_vars(env) && ic(env, prm::LCORES) >= 2) count = 1;
    const std::int32_t mode = ic(env, prm::MTMODE);
    const std::int32_t value = mode == 0 ? 1 : mode == 2 ? (env.generator.model_class == 1 ? 1 : count) : count;
    push.both_int(1048, value);
    push.both_int(1049, mode);
  }
  {
    const std::int32_t b = ic(env, prm::BNPBLK);
    push.both_int(8016, b == -1 ? 4 : b == 1 ? 5 : ic(env, prm::BNPHEU));
  }
  push.model_int(5369, ic(env, prm::HEUCUT));
  push.model_int(1044, ic(env, prm::XSOLVR));
  if (ic(env, prm::XSOLVR) > 0) {
    std::string path(env.xsolvr_path.trimmed());
    push.report(PXSETXSOLVERLIBRARY_F(env.run.px_env, ic(env, prm::XSOLVR), path.c_str()));
  }
  push.model_int(5369, 2);
  push.both_dou(5383, -1.0);
  push.model_int(5334, 0);
  if (ic(env, prm::REPROD) > 0) {
    push.model_int(5397, 2);
    push.both_int(2545, 400);
    push.both_dou(5378, -1.0);
  } else {
    push.both_int(5301, ic(env, prm::TIM2RL));
    push.model_int(5397, 0);
    push.both_int(2545, -1);
  }
}

void PUSH_SOLVER_LIMITS(TVKTYPE& env, std::int32_t mode) {
  Push push{env};
  const bool off = (mode & 1) != 0;
  const std::int32_t limit = ic(env, prm::ITRLIM) == 0 ? -1 : ic(env, prm::ITRLIM);
  const std::int32_t branches = limit == -1 ? 2147483640 : limit;
  push.model_int(1030, off ? -1 : limit);
  push.model_dou(5342, off ? -1.0 : limit);
  push.model_int(3166, branches);
  push.model_int(2513, off ? -1 : limit);
  push.stoc_int(6606, off ? -1 : limit);
  if (off) push.model_dou(1558, limit);
  std::int32_t t = -1;
  if (ic(env, prm::TIMLIM) > 0) {
    const auto used = static_cast<std::int32_t>(std::trunc(CLOCKGETRUNTIME(env)));
    t = std::max(ic(env, prm::TIMLIM) - used, 1);
  }
  const std::int32_t limited = off ? -1 : t;
  push.both_int(5300, limited);
  push.both_int(1252, limited);
  push.both_int(6406, limited);
  push.both_int(1559, t);
  push.stoc_dou(6616, limited);
}

void LOAD_START_POINT(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  const std::int32_t mode = ic(env, prm::IPSTRT);
  const GeneratorState& gen = env.generator;
  if (gen.nonlinear_rows < 1 && !has_integers(env)) return;
  if (mode <= 0) return;
  const std::int32_t columns = gen.explicit_vars;
  const std::int32_t extra = gen.scalar.dummy_row;
  std::vector<double> values;
  std::vector<std::int32_t> indices;
  values.reserve(static_cast<std::size_t>(columns + extra));
  indices.reserve(static_cast<std::size_t>(columns + extra));
  const std::int32_t* order = gen.var_order_id > 0 ? block_words(ws, env, gen.var_order_id) : nullptr;
  const auto* held = reinterpret_cast<const double*>(block_words(ws, env, env.compiler.tables.vars.real_id[VT_VALUE]));
  const bool given_only = mode == 5 || mode == 6;
  for (std::int32_t j = 1; j <= columns; ++j) {
    const std::int32_t v = order != nullptr ? order[gen.tables.nfixed + j - 1] : j;
    const double x = held[v - 1];
    const bool given = x != VAR_VALUE_UNSET;
    if (given_only && !given) continue;
    values.push_back(given ? x : 0.0);
    indices.push_back(j - 1);
    if (env.trace_level > 0) {
      char name[TEXT_LEN];
      const std::int32_t n = VAR_NAME(ws, env, v, name, TEXT_LEN);
      PRINT_LINE(env, env.io.output_unit, " PASSING POINT: " + std::string(name, static_cast<std::size_t>(n)) + " " +
                                              DBL_TO_TEXT(values.back()));
    }
  }
  if (extra > 0 && mode >= 1 && mode <= 4) {
    values.push_back(0.0);
    indices.push_back(columns + extra - 1);
  }
  if (mode == 4 || mode == 6)
    for (double& x : values) x = std::trunc(x);
  const std::int64_t model = env.run.px_model;
  const auto n = static_cast<std::int32_t>(values.size());
  int rc = 0;
  switch (mode) {
    case 1: rc = PXLOADVARSTARTPOINT_F(model, values.data()); break;
    case 2: rc = PXLOADMIPVARSTARTPOINT_F(model, values.data()); break;
    case 3: case 5: rc = PXLOADVARSTARTPOINTPARTIAL_F(model, n, indices.data(), values.data()); break;
    default: rc = PXLOADMIPVARSTARTPOINTPARTIAL_F(model, n, indices.data(), values.data()); break;
  }
  if (rc != 0) {
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set("PXloadVarStartPoint");
    ERRMSH(ws, env, Msg::ApiError);
  }
}

void LOAD_BLOCK_STRUCTURE(std::int32_t* ws, TVKTYPE& env, std::int32_t& status) {
  status = 0;
  std::int32_t vars = 0, cons = 0;
  auto failed = [&](int rc) {
    env.run_error.msg_int[1] = rc;
    env.text.msg_text1.set("PXloadBlockStructure");
    status = 2;
  };
  if (const int rc = PXGETDIMENSIONS_COUNT_F(env.run.px_model, vars, cons); rc != 0)
    return failed(rc);
  std::vector<std::int32_t> row_block(static_cast<std::size_t>(cons) + 1, 0);
  std::vector<std::int32_t> col_block(static_cast<std::size_t>(std::max(vars, 1)), 0);
  const GeneratedTables& t = env.generator.tables;
  std::int32_t largest = 0;
  if (t.row_block_count > 0 && t.row_block_id > 0) {
    const std::int32_t* order = block_words(ws, env, t.row_int_id[RT_ORDER]);
    const std::int32_t* blocks = block_words(ws, env, t.row_block_id);
    std::int32_t index = env.generator.scalar.dummy_row;
    for (std::int32_t p = t.nfixed + 1; p <= t.numcon; ++p) {
      const std::int32_t r = order[p - 1];
      if (r == env.generator.objective_row) continue;
      const std::int32_t blk = blocks[r - 1];
      if (index <= cons) row_block[static_cast<std::size_t>(index)] = blk;
      largest = std::max(largest, blk);
      if (env.trace_level > 1) {
        char name[TEXT_LEN];
        const std::int32_t n = ROW_NAME(ws, env, r, name, TEXT_LEN);
        PRINT_LINE(env, env.io.output_unit, " ASSIGN ROW: " + std::string(name, static_cast<std::size_t>(n)) +
                                                " TO BLOCK: " + std::to_string(blk) +
                                                " API ROW INDEX: " + std::to_string(index));
      }
      ++index;
    }
  }
  const std::int32_t n_blocks = largest + 1;
  env.solver.loaded_blocks = n_blocks;
  if (const int rc = PXLOADBLOCKSTRUCTURE_F(env.run.px_model, n_blocks, row_block.data(), col_block.data(), 0); rc != 0)
    return failed(rc);
}

}  // namespace tv
