// The file sets of a stochastic model: the core (MPS for SMPS, MPI for
// SMPI), the time file and the stochastic file.
//
// The core is the model of the first scenario (every random variable at
// its outcome there), its columns and rows in the order of their stages.
// The time file names the first column and row of each stage (PERIODS
// IMPLICIT), or every column and row with its stage (PERIODS EXPLICIT)
// when a stage has no column or no row. The stochastic file gives each
// stage's outcomes as one block (BLOCKS DISCRETE): per outcome its
// probability and the value of every matrix entry, objective coefficient
// and right-hand side that a random variable of the stage changes; the
// scenarios are the product of the blocks, as the library's tree is. An
// entry that is 0 in the first scenario is absent from the core and given
// by the blocks alone. Chance-constrained sets follow in a CHANCE section
// of the stochastic file: per set its sense, name, probability and weight,
// then its rows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "stochastic/deteq.h"
#include "stochastic/stoc.h"
#include "store/guard.h"
#include "store/number_text.h"

using namespace pelka;
using namespace pelka::stoc;

namespace pelka::api {
namespace {

// A matrix entry, an objective coefficient or a right-hand side that random
// variables of one stage change: its column (-1: the right-hand side) and
// core row (-1: the objective).
struct Entry {
  std::int32_t col = -1, row = -1;
  std::int32_t stage = 0;
};

bool writable(const std::string& s, bool fixed) {
  if (s.empty() || s == "'MARKER'" || s == "RHS") return false;
  if (fixed && s.size() > 8) return false;
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

// Names of the columns, the rows and the objective in the files: the
// model's own, or (fixed form, when one does not fit) C1, R1, OBJ for all.
struct SetNames {
  std::vector<std::string> cols, rows;
  std::string obj;
};

int choose(const Model& m, bool fixed, SetNames& out) {
  auto own = [&](const std::vector<std::string>& names, std::size_t n, const char* prefix,
                 std::vector<std::string>& list) {
    std::unordered_set<std::string> taken;
    list.clear();
    for (std::size_t k = 0; k < n; ++k) {
      std::string name = k < names.size() && !names[k].empty() ? names[k] : prefix + std::to_string(k + 1);
      if (!writable(name, fixed) || !taken.insert(name).second) return false;
      list.push_back(std::move(name));
    }
    return true;
  };
  out.obj = m.names.obj_name.empty() ? "OBJ" : m.names.obj_name;
  const bool fine = own(m.names.vars, static_cast<std::size_t>(m.program.n_vars), "C", out.cols) &&
                    own(m.names.rows, m.program.rows.size(), "R", out.rows) && writable(out.obj, fixed) &&
                    std::find(out.rows.begin(), out.rows.end(), out.obj) == out.rows.end();
  if (fine) return 0;
  if (!fixed) return PXERR_NAMES_NOT_WRITABLE;
  out.cols.clear();
  out.rows.clear();
  for (std::int32_t j = 0; j < m.program.n_vars; ++j) out.cols.push_back("C" + std::to_string(j + 1));
  for (std::size_t i = 0; i < m.program.rows.size(); ++i) out.rows.push_back("R" + std::to_string(i + 1));
  out.obj = "OBJ";
  return 0;
}

// The stage of the random variables an expression refers to; -1 for none,
// -2 for several.
struct StageOf {
  std::int32_t stage = -1;
  void add(std::int32_t s) { stage = stage == -1 || stage == s ? s : -2; }
};

int write_text(const char* file, const std::string& text) {
  std::FILE* f = std::fopen(file, "w");
  if (f == nullptr) return PXERR_UNABLE_TO_OPEN_FILE;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok ? 0 : PXERR_UNABLE_TO_OPEN_FILE;
}

std::string line(std::initializer_list<std::string> fields) {
  std::string s = "   ";
  for (const std::string& f : fields) {
    s += " " + f;
    if (f.size() < 9) s.append(9 - f.size(), ' ');
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s + "\n";
}

// The entries that random variables change, each of one stage: the random
// coefficients of row r (core row `row`, -1 the objective) and its
// right-hand side when random.
int add_entries(const ParamRow& r, std::int32_t row, const Input& in, bool mpi, std::vector<Entry>& entries) {
  if (!r.random) return 0;
  if (!r.affine || (!r.q.empty() && !mpi)) return PXERR_NOT_SUPPORTED;
  for (const ParamRow::Term& t : r.x) {
    if (t.b_count == 0) continue;
    StageOf st;
    for (std::int32_t e = t.b_begin; e < t.b_begin + t.b_count; ++e)
      st.add(in.rv_stage[static_cast<std::size_t>(r.b[static_cast<std::size_t>(e)].first)]);
    if (st.stage < 0) return PXERR_NOT_SUPPORTED;
    entries.push_back({t.var, row, st.stage});
  }
  StageOf st;
  for (const auto& cw : r.cw) st.add(in.rv_stage[static_cast<std::size_t>(cw.first)]);
  for (const auto& v : r.cww_vars) {
    st.add(in.rv_stage[static_cast<std::size_t>(v.first)]);
    st.add(in.rv_stage[static_cast<std::size_t>(v.second)]);
  }
  if (st.stage == -2) return PXERR_NOT_SUPPORTED;
  if (st.stage >= 0) entries.push_back({-1, row, st.stage});
  return 0;
}

// The names in the files of a column and a row (-1: the objective) of the
// model, where the core's layout put their copies.
struct FileNames {
  const Input& in;
  Layout layout;
  SetNames names;

  const std::string& col(std::int32_t j) const {
    const std::int64_t c =
        layout.kind == 2 ? j
                         : layout.col_offset[static_cast<std::size_t>(in.var_stage_final[static_cast<std::size_t>(j)])] +
                               layout.col_place[static_cast<std::size_t>(j)];
    return names.cols[static_cast<std::size_t>(c)];
  }
  const std::string& row(std::int32_t i) const {
    if (i < 0) return names.obj;
    const std::int64_t r =
        layout.kind == 2 ? (layout.random_place[static_cast<std::size_t>(i)] < 0
                                ? layout.row_place[static_cast<std::size_t>(i)]
                                : layout.row_offset[0] + layout.random_place[static_cast<std::size_t>(i)])
                         : layout.row_offset[static_cast<std::size_t>(in.row_stage_final[static_cast<std::size_t>(i)])] +
                               layout.row_place[static_cast<std::size_t>(i)];
    return names.rows[static_cast<std::size_t>(r)];
  }
};

// The core file: the first scenario's model, its columns and rows by
// stage, under the names the files can hold (left in out).
int write_core(const Model& m, const Input& in, const ParamModel& pm, const Tree& tree, const char* core_file, bool mpi,
               int format, FileNames& out) {
  Model& first = new_model(*env_of(m));
  struct Drop {
    std::uint64_t id;
    ~Drop() { delete_model(id); }
  } drop{first.id};
  first.params = m.params;
  Input plain = in;
  plain.chance.clear();
  if (int rc = build_deteq(m, plain, pm, path_tree_of(tree, 0, false), first, out.layout, false, true); rc != 0)
    return rc;
  if (int rc = choose(first, !mpi && format == PX_MPS_FORMAT_FIXED, out.names); rc != 0) return rc;
  first.names.vars = out.names.cols;
  first.names.rows = out.names.rows;
  first.names.obj_name = out.names.obj;
  return mpi ? PXwriteMPIFile(handle_of(first), core_file) : PXwriteMPSFile(handle_of(first), core_file, format);
}

std::string period(std::int32_t t) { return "PERIOD" + std::to_string(t + 1); }
std::string file_title(const Model& m) {
  return m.names.title.empty() ? std::string("MODEL") : m.names.title.substr(0, 40);
}

// The time file: the first column and row of each stage in the core's
// order (PERIODS IMPLICIT), or every column and row with its stage when a
// stage has no column or no row (PERIODS EXPLICIT).
std::string time_text(const Model& m, const Input& in, const ParamModel& pm, const Tree& tree, const FileNames& fn) {
  const std::int32_t n_stages = in.n_stages;
  const Layout& layout = fn.layout;
  const SetNames& names = fn.names;
  std::string time = "TIME          " + file_title(m) + "\n";
  std::vector<std::string> stage_col(static_cast<std::size_t>(n_stages)), stage_row(static_cast<std::size_t>(n_stages));
  if (layout.kind == 1) {
    for (std::int32_t t = 0; t < n_stages; ++t) {
      if (!layout.cols_of[static_cast<std::size_t>(t)].empty())
        stage_col[static_cast<std::size_t>(t)] =
            names.cols[static_cast<std::size_t>(layout.col_offset[static_cast<std::size_t>(t)])];
      if (!layout.rows_of[static_cast<std::size_t>(t)].empty())
        stage_row[static_cast<std::size_t>(t)] =
            names.rows[static_cast<std::size_t>(layout.row_offset[static_cast<std::size_t>(t)])];
    }
  } else {
    if (!names.cols.empty()) stage_col[0] = names.cols[0];
    if (!names.rows.empty()) stage_row[0] = names.rows[0];
  }
  bool implicit = true;
  for (std::int32_t t = 0; t < n_stages; ++t)
    implicit = implicit && !stage_col[static_cast<std::size_t>(t)].empty() &&
               !stage_row[static_cast<std::size_t>(t)].empty();
  if (implicit) {
    time += "PERIODS       IMPLICIT\n";
    for (std::int32_t t = 0; t < n_stages; ++t)
      time += line({stage_col[static_cast<std::size_t>(t)], stage_row[static_cast<std::size_t>(t)], period(t)});
  } else {
    time += "PERIODS       EXPLICIT\n";
    for (std::int32_t t = 0; t < n_stages; ++t) time += "    " + period(t) + "\n";
    time += "COLUMNS\n";
    for (std::int32_t j = 0; j < pm.n_dec; ++j)
      time += line({fn.col(j), period(tree.single_stage ? 0 : in.var_stage_final[static_cast<std::size_t>(j)])});
    time += "ROWS\n";
    for (std::size_t i = 0; i < pm.rows.size(); ++i)
      time += line({fn.row(static_cast<std::int32_t>(i)), period(tree.single_stage ? 0 : in.row_stage_final[i])});
  }
  return time + "ENDATA\n";
}

// The stochastic file: each stage's outcomes as one block (the entries'
// values at each outcome, the other stages at the first scenario's), then
// the chance-constrained sets.
std::string stoc_text(const Model& m, const Input& in, const ParamModel& pm, const Tree& tree,
                      const std::vector<Entry>& entries, const FileNames& fn) {
  std::string stoc = "STOCH         " + file_title(m) + "\n";
  const std::size_t n_rand = static_cast<std::size_t>(std::max(in.n_params, 0));
  std::vector<double> w(n_rand, 0.0);
  bool blocks = false;
  for (std::int32_t t = 0; t < in.n_stages; ++t) {
    bool any = false;
    for (const Entry& e : entries) any = any || e.stage == t;
    if (!any) continue;
    if (!blocks) stoc += "BLOCKS        DISCRETE\n";
    blocks = true;
    const StageOutcomes& so = tree.stages[static_cast<std::size_t>(t)];
    path_values(in, tree, 0, w.data());  // the other stages at the first scenario's outcomes
    for (std::int64_t o = 0; o < so.count; ++o) {
      for (std::size_t e = 0; e < so.vars.size(); ++e)
        w[static_cast<std::size_t>(so.vars[e])] = so.values[static_cast<std::size_t>(o) * so.vars.size() + e];
      stoc += " BL BLOCK" + std::to_string(t + 1) + "    " + period(t) + "    " +
              number_text(so.prob[static_cast<std::size_t>(o)]) + "\n";
      for (const Entry& e : entries) {
        if (e.stage != t) continue;
        const ParamRow& r = e.row < 0 ? pm.objective : pm.rows[static_cast<std::size_t>(e.row)];
        if (e.col < 0) {
          // MPS right-hand sides: minus the row's constant (the objective's too).
          stoc += line({"RHS", fn.row(e.row), number_text(-r.constant(w.data()) + 0.0)});
        } else {
          for (const ParamRow::Term& x : r.x)
            if (x.var == e.col)
              stoc += line({fn.col(e.col), fn.row(e.row), number_text(r.coefficient(x, w.data()) + 0.0)});
        }
      }
    }
  }
  if (!in.chance.empty()) {
    stoc += "CHANCE\n";
    for (std::size_t c = 0; c < in.chance.size(); ++c) {
      const ChanceSet& set = in.chance[c];
      stoc += std::string(" ") + set.sense + "  CC" + std::to_string(c + 1) + "    " + number_text(set.probability) +
              (set.weight != 0.0 ? "    " + number_text(set.weight) : std::string()) + "\n";
      for (const std::int32_t i : set.rows) stoc += "    " + fn.row(i) + "\n";
    }
  }
  return stoc + "ENDATA\n";
}

int write_set(pxModel handle, const char* core_file, const char* time_file, const char* stoc_file, bool mpi, int format) {
  Model* m;
  StocData* d;
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  if (core_file == nullptr || time_file == nullptr || stoc_file == nullptr) return PXERR_INVALID_NULL;
  if (format != PX_MPS_FORMAT_FREE && format != PX_MPS_FORMAT_FIXED) return PXERR_FORMAT_NOT_SUPPORTED;
  if (d->input.n_params < 0) return PXERR_STOC_NO_DATA;
  const ParamModel* pmp = nullptr;
  if (int rc = prepare(*m, *d, false, &pmp); rc != 0) return rc;
  const ParamModel& pm = *pmp;
  const Input& in = d->input;
  const Tree& tree = d->result->tree;
  if (!m->side.set_type.empty() || !m->side.semicont_var.empty()) return PXERR_NOT_SUPPORTED;
  std::vector<Entry> entries;
  if (int rc = add_entries(pm.objective, -1, in, mpi, entries); rc != 0) return rc;
  for (std::size_t i = 0; i < pm.rows.size(); ++i)
    if (int rc = add_entries(pm.rows[i], static_cast<std::int32_t>(i), in, mpi, entries); rc != 0) return rc;
  FileNames names{in, {}, {}};
  if (int rc = write_core(*m, in, pm, tree, core_file, mpi, format, names); rc != 0) return rc;
  if (int rc = write_text(time_file, time_text(*m, in, pm, tree, names)); rc != 0) return rc;
  return write_text(stoc_file, stoc_text(*m, in, pm, tree, entries, names));
}

}  // namespace
}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXwriteSMPSFile(pxModel h, const char* core, const char* time, const char* stoc, int format) {
  return guarded([&] { return api::write_set(h, core, time, stoc, false, format); });
}
extern "C" int PXwriteSMPIFile(pxModel h, const char* core, const char* time, const char* stoc) {
  return guarded([&] { return api::write_set(h, core, time, stoc, true, PX_MPS_FORMAT_FREE); });
}
