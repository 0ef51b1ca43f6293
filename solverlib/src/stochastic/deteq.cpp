// The deterministic equivalent of a stochastic model, built straight into
// the rows of a library model (each row in normal form).
#include "stochastic/deteq.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "analysis/analysis.h"
#include "code/code_walk.h"
#include "analysis/row_code.h"

namespace pelka::stoc {

double ParamRow::constant(const double* w) const {
  double v = c0;
  for (const auto& [k, c] : cw) v += c * w[k];
  for (std::size_t e = 0; e < cww.size(); ++e) v += cww[e] * w[cww_vars[e].first] * w[cww_vars[e].second];
  return v;
}

double ParamRow::coefficient(const Term& t, const double* w) const {
  double v = t.a;
  for (std::int32_t e = t.b_begin; e < t.b_begin + t.b_count; ++e) v += b[static_cast<std::size_t>(e)].second * w[b[static_cast<std::size_t>(e)].first];
  return v;
}

namespace {

void form_row(const Analysis& a, const RowForm& f, std::int32_t n_dec, bool objective, ParamRow& r) {
  r.c0 = f.constant;
  // Decision terms with their random coefficients, gathered and sorted.
  struct Piece {
    std::int32_t var, rv;  // rv -1: the fixed part
    double c;
  };
  std::vector<Piece> pieces;
  for (std::int64_t k = 0; k < f.lin.count; ++k) {
    const LinearTerm& t = a.lin[static_cast<std::size_t>(f.lin.begin + k)];
    if (t.var < n_dec) pieces.push_back({t.var, -1, t.coef});
    else r.cw.emplace_back(t.var - n_dec, double{t.coef});  // packed: copied, never bound by reference
  }
  for (std::int64_t k = 0; k < a.quad_of(f).count; ++k) {
    const QuadTerm& q = a.quad[static_cast<std::size_t>(a.quad_of(f).begin + k)];
    const bool d1 = q.var1 < n_dec, d2 = q.var2 < n_dec;
    if (d1 && d2) r.q.push_back(q);
    else if (d1) pieces.push_back({q.var1, q.var2 - n_dec, q.coef});
    else if (d2) pieces.push_back({q.var2, q.var1 - n_dec, q.coef});
    else {
      r.cww_vars.emplace_back(q.var1 - n_dec, q.var2 - n_dec);
      r.cww.push_back(q.coef);
    }
  }
  std::sort(pieces.begin(), pieces.end(), [](const Piece& x, const Piece& y) {
    return x.var < y.var || (x.var == y.var && x.rv < y.rv);
  });
  for (const Piece& pc : pieces) {
    if (r.x.empty() || r.x.back().var != pc.var)
      r.x.push_back({pc.var, 0.0, static_cast<std::int32_t>(r.b.size()), 0});
    if (pc.rv < 0) {
      r.x.back().a += pc.c;
    } else {
      r.b.emplace_back(pc.rv, pc.c);
      ++r.x.back().b_count;
    }
  }
  r.random = !r.cw.empty() || !r.cww.empty() || !r.b.empty();
  for (std::int64_t k = 0; k < a.nl_of(f).count; ++k)
    if (a.nl[static_cast<std::size_t>(a.nl_of(f).begin + k)] >= n_dec) r.random = true;
  r.affine = f.kind != RowKind::nonlinear && (objective || r.q.empty());
}

// Appends the rows of a DE to a model. A DE of linear rows (and a
// quadratic objective) goes straight into the model's analysis, each row's
// terms in normal form; one with rows the forms do not hold is written as
// instruction code (the core's code of such a row with its columns mapped
// and its random variables replaced by their outcomes) and loaded through
// PXloadNLPCode, which recognises it.
class RowSink {
 public:
  RowSink(Model& de, std::int64_t n_cols, const ParamModel& pm)
      : de_(de), p_(de.program), a_(de.analysis), core_(pm.has_code ? &pm.code : nullptr), n_dec_(pm.n_dec) {
    p_.n_vars = static_cast<std::int32_t>(n_cols);
    if (core_ != nullptr) numbers_ = core_->numbers;
  }
  bool code() const { return core_ != nullptr; }

  // Names of the rows (label before each row) and columns, when asked for.
  void want_names(const Names& core, std::int64_t n_cols) {
    named_ = true;
    col_names_.assign(static_cast<std::size_t>(n_cols), std::string());
    title_ = core.title;
    obj_name_ = core.obj_name;
  }
  bool named() const { return named_; }
  void label(std::string name) { row_names_.push_back(std::move(name)); }
  void name_column(std::int64_t c, std::string name) { col_names_[static_cast<std::size_t>(c)] = std::move(name); }

  void add(char type, double constant, double range, std::vector<LinearTerm>& terms) {
    std::sort(terms.begin(), terms.end(), [](const LinearTerm& x, const LinearTerm& y) { return x.var < y.var; });
    std::size_t kept = 0;
    for (std::size_t k = 0; k < terms.size();) {
      double c = terms[k].coef;
      std::size_t e = k + 1;
      while (e < terms.size() && terms[e].var == terms[k].var) c += terms[e++].coef;
      if (c != 0.0) terms[kept++] = {terms[k].var, c};
      k = e;
    }
    terms.resize(kept);
    if (code()) {
      const auto start = code_.size();
      emit_linear(code_, numbers_, terms.data(), static_cast<std::int64_t>(terms.size()), constant);
      end_row(type, range, start);
      return;
    }
    RowForm f;
    f.constant = constant;
    f.lin.begin = static_cast<std::uint32_t>(a_.lin.size());
    a_.lin.insert(a_.lin.end(), terms.begin(), terms.end());
    if (!a_.fits()) throw std::bad_alloc();
    f.lin.count = static_cast<std::int32_t>(terms.size());
    a_.con.push_back(f);
    p_.rows.push_back({});
    p_.row_type.push_back(type);
    ranges_.push_back(range);
    any_range_ = any_range_ || range != 0.0;
  }

  // Core row (or objective) r's code with column j at col(j) and random
  // variable k at w[k], plus the extra terms and constant.
  template <class Col>
  int add_code(char type, const RowCode& r, Col col, const double* w, const std::vector<LinearTerm>& extra,
               double extra_constant) {
    const auto start = code_.size();
    if (int rc = substitute(r, col, w); rc != 0) return rc;
    append(extra, extra_constant);
    end_row(type, 0.0, start);
    return 0;
  }

  // The objective from its dense coefficients and quadratic terms.
  void objective(int sense, double constant, const std::vector<double>& obj, std::vector<QuadTerm>& quad) {
    sense_ = sense;
    std::vector<QuadTerm> merged = merge(quad);
    if (!code()) {
      set_objective(constant, obj, merged);
      return;
    }
    obj_start_ = static_cast<std::int64_t>(code_.size());
    std::vector<LinearTerm> terms;
    for (std::size_t j = 0; j < obj.size(); ++j)
      if (obj[j] != 0.0) terms.push_back({static_cast<std::int32_t>(j), obj[j]});
    emit_linear(code_, numbers_, terms.data(), static_cast<std::int64_t>(terms.size()), constant);
    for (const QuadTerm& q : merged) quadratic_term(q);
  }
  // The objective as the sum of pi f over the scenarios, term by term.
  template <class Col>
  int objective_term(int sense, double pi, const RowCode& r, Col col, const double* w) {
    sense_ = sense;
    const bool first = obj_start_ < 0;
    if (first) obj_start_ = static_cast<std::int64_t>(code_.size());
    if (int rc = substitute(r, col, w); rc != 0) return rc;
    push_number(pi);
    code_.push_back(PX_INS_MULTIPLY);
    if (!first) code_.push_back(PX_INS_PLUS);
    return 0;
  }

  // Linear terms added to an objective of terms.
  void objective_extra(const std::vector<LinearTerm>& extra) { append(extra, 0.0); }

  int finish(int threads) {
    const int rc = load(threads);
    if (rc == 0 && named_) {
      de_.names = Names{};
      de_.names.title = title_;
      de_.names.obj_name = obj_name_;
      de_.names.rows = std::move(row_names_);
      de_.names.vars = std::move(col_names_);
    }
    return rc;
  }

 private:
  int load(int threads) {
    if (!code()) {
      p_.row_property.assign(p_.rows.size(), 0);
      if (any_range_) p_.row_range = std::move(ranges_);
      finish_analysis(a_, p_.rows.size() >= 50000 ? threads : 1);  // a team costs more than a small DE
      de_.loaded = true;
      return 0;
    }
    if (code_.size() > 2147483647 || numbers_.size() > 2147483647) return PXERR_STOC_TOO_MANY_SCENARIOS;
    const LoadTable<char> var_type = p_.var_type;
    const LoadTable<double> lower = p_.lower, upper = p_.upper;
    const auto obj_start = static_cast<std::int32_t>(obj_start_);
    const auto obj_length = static_cast<std::int32_t>(static_cast<std::int64_t>(code_.size()) - obj_start_);
    const int rc = PXloadNLPCode(handle_of(de_), static_cast<int>(row_type_.size()), 1, p_.n_vars,
                                 static_cast<int>(numbers_.size()), &sense_, numbers_.data(), code_.data(),
                                 row_start_.data(), static_cast<int>(code_.size()), nullptr, row_length_.data(),
                                 nullptr, &obj_start, &obj_length, row_type_.data(), var_type.data(), lower.data(),
                                 upper.data());
    if (rc == 0 && any_range_) de_.program.row_range = ranges_;
    return rc;
  }

  static std::vector<QuadTerm> merge(std::vector<QuadTerm>& quad) {
    std::sort(quad.begin(), quad.end(), [](const QuadTerm& x, const QuadTerm& y) {
      return x.var1 < y.var1 || (x.var1 == y.var1 && x.var2 < y.var2);
    });
    std::vector<QuadTerm> merged;
    for (const QuadTerm& q : quad) {
      if (!merged.empty() && merged.back().var1 == q.var1 && merged.back().var2 == q.var2) merged.back().coef += q.coef;
      else merged.push_back(q);
    }
    std::erase_if(merged, [](const QuadTerm& q) { return q.coef == 0.0; });
    return merged;
  }
  void push_number(double v) {
    code_.push_back(PX_INS_PUSHNUM);
    code_.push_back(static_cast<std::int32_t>(numbers_.size()));
    numbers_.push_back(v);
  }
  void quadratic_term(const QuadTerm& q) {
    push_number(q.coef);
    code_.insert(code_.end(), {PX_INS_PUSHVAR, q.var1, PX_INS_PUSHVAR, q.var2, PX_INS_MULTIPLY, PX_INS_MULTIPLY, PX_INS_PLUS});
  }
  void append(const std::vector<LinearTerm>& extra, double constant) {
    for (const LinearTerm& t : extra) {
      push_number(t.coef);
      code_.insert(code_.end(), {PX_INS_PUSHVAR, t.var, PX_INS_MULTIPLY, PX_INS_PLUS});
    }
    if (constant != 0.0) {
      push_number(constant);
      code_.push_back(PX_INS_PLUS);
    }
  }
  void end_row(char type, double range, std::size_t start) {
    row_start_.push_back(static_cast<std::int32_t>(start));
    row_length_.push_back(static_cast<std::int32_t>(code_.size() - start));
    row_type_.push_back(type);
    ranges_.push_back(range);
    any_range_ = any_range_ || range != 0.0;
  }
  // Copies a core row's code: decision columns mapped, random variables
  // (the variables from n_dec on) replaced by their outcomes.
  template <class Col>
  int substitute(const RowCode& r, Col col, const double* w) {
    const std::int32_t* c = core_->code.data() + r.start;
    for (std::int64_t pos = 0; pos < r.length; ++pos) {
      const int words = operand_words(c, pos, r.length);
      if (words < 0) return PXERR_INVALID_INSTRUCTION;
      if (c[pos] == PX_INS_PUSHVAR) {
        const std::int32_t j = c[pos + 1];
        if (j >= n_dec_) {
          push_number(w[j - n_dec_]);
        } else {
          code_.push_back(PX_INS_PUSHVAR);
          code_.push_back(col(j));
        }
      } else if (c[pos] == PX_INS_EP_POSD) {
        code_.insert(code_.end(), c + pos, c + pos + 3);
        for (std::int64_t k = pos + 3; k <= pos + words; k += 3) {
          if (c[k] >= n_dec_) return PXERR_NOT_SUPPORTED;  // a random variable in a semidefinite block
          code_.insert(code_.end(), {col(c[k]), c[k + 1], c[k + 2]});
        }
      } else {
        code_.insert(code_.end(), c + pos, c + pos + 1 + words);
      }
      pos += words;
    }
    return 0;
  }
  void set_objective(double constant, const std::vector<double>& obj, const std::vector<QuadTerm>& merged) {
    p_.objectives.assign(1, RowCode{});
    p_.obj_sense.assign(1, sense_);
    a_.obj.assign(1, RowForm{});
    RowForm& f = a_.obj[0];
    f.constant = constant;
    f.lin.begin = static_cast<std::uint32_t>(a_.lin.size());
    for (std::size_t j = 0; j < obj.size(); ++j)
      if (obj[j] != 0.0) a_.lin.push_back({static_cast<std::int32_t>(j), obj[j]});
    if (!a_.fits()) throw std::bad_alloc();
    f.lin.count = static_cast<std::int32_t>(static_cast<std::int64_t>(a_.lin.size()) - f.lin.begin);
    if (merged.empty()) return;
    // The quadratic objective keeps its code: the linear part, then the terms.
    emit_linear(p_.code, p_.numbers, a_.lin.data() + f.lin.begin, f.lin.count, f.constant);
    std::swap(code_, p_.code);
    std::swap(numbers_, p_.numbers);
    for (const QuadTerm& q : merged) quadratic_term(q);
    std::swap(code_, p_.code);
    std::swap(numbers_, p_.numbers);
    p_.objectives[0] = {0, static_cast<std::int32_t>(p_.code.size())};
    f.kind = RowKind::quadratic;
    a_.set_spans(f, {static_cast<std::int64_t>(a_.quad.size()), static_cast<std::int64_t>(merged.size())}, {});
    a_.quad.insert(a_.quad.end(), merged.begin(), merged.end());
    if (!a_.fits()) throw std::bad_alloc();
  }

  Model& de_;
  Program& p_;
  Analysis& a_;
  const Program* core_;
  std::int32_t n_dec_;
  int sense_ = PX_MIN;
  std::vector<double> ranges_;
  bool any_range_ = false;
  // The code form.
  std::vector<std::int32_t> code_;
  std::vector<double> numbers_;
  std::vector<std::int32_t> row_start_, row_length_;
  std::vector<char> row_type_;
  std::int64_t obj_start_ = -1;
  // Names.
  bool named_ = false;
  std::vector<std::string> row_names_, col_names_;
  std::string title_, obj_name_;
};

std::string name_of(const std::vector<std::string>& names, std::size_t k, const char* prefix) {
  return k < names.size() && !names[k].empty() ? names[k] : prefix + std::to_string(k + 1);
}

// A copy's name: the core's name, with the node's number when the level
// has several.
std::string numbered(std::string base, std::int64_t nodes, std::int64_t n) {
  if (nodes > 1) base += "_" + std::to_string(n + 1);
  return base;
}

double range_of(const Program& p, std::size_t i) { return p.row_range.empty() ? 0.0 : p.row_range[i]; }

// Fills w with the outcomes of the random variables of the levels 1 .. t
// (single stage: level 0) on the path to node n of level t.
void fill_path(const Input& in, const Tree& tree, std::int32_t t, std::int64_t n, std::vector<double>& w) {
  (void)in;
  for (std::int32_t u = t; u >= (tree.single_stage ? 0 : 1); --u) {
    const StageOutcomes& so = tree.stages[static_cast<std::size_t>(u)];
    const std::int64_t o = tree.single_stage ? n : n % so.count;
    const double* v = so.values.data() + static_cast<std::size_t>(o) * so.vars.size();
    for (std::size_t e = 0; e < so.vars.size(); ++e) w[static_cast<std::size_t>(so.vars[e])] = v[e];
    if (!tree.single_stage) n /= so.count;
  }
}

// The multistage DE's layout (Layout): the core's columns and rows grouped
// by stage and their copies' offsets. cols and rows are the DE's own sizes
// (split: a copy of every column per scenario and the rows tying them).
int lay_out_stages(const Input& in, const ParamModel& pm, const Tree& tree, bool split, Layout& l,
                   std::int64_t& cols) {
  const auto levels = static_cast<std::size_t>(in.n_stages);
  l.kind = 1;
  l.cols_of.assign(levels, {});
  l.rows_of.assign(levels, {});
  l.col_place.assign(static_cast<std::size_t>(pm.n_dec), 0);
  l.row_place.assign(pm.rows.size(), 0);
  for (std::int32_t j = 0; j < pm.n_dec; ++j) {
    auto& list = l.cols_of[static_cast<std::size_t>(in.var_stage_final[static_cast<std::size_t>(j)])];
    l.col_place[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(list.size());
    list.push_back(j);
  }
  for (std::size_t i = 0; i < pm.rows.size(); ++i) {
    auto& list = l.rows_of[static_cast<std::size_t>(in.row_stage_final[i])];
    l.row_place[i] = static_cast<std::int32_t>(list.size());
    list.push_back(static_cast<std::int32_t>(i));
  }
  l.col_offset.assign(levels, 0);
  l.row_offset.assign(levels, 0);
  std::int64_t rows = 0;
  cols = 0;
  for (std::size_t t = 0; t < levels; ++t) {
    l.col_offset[t] = cols;
    l.row_offset[t] = rows;
    cols += tree.nodes[t] * static_cast<std::int64_t>(l.cols_of[t].size());
    rows += tree.nodes[t] * static_cast<std::int64_t>(l.rows_of[t].size());
  }
  l.n_cols = cols;
  l.n_rows = rows;
  l.split = split;
  if (split) {
    cols = tree.scenarios * pm.n_dec;
    for (std::size_t t = 0; t + 1 < levels; ++t)
      rows += (tree.scenarios - tree.nodes[t]) * static_cast<std::int64_t>(l.cols_of[t].size());
  }
  return cols > 2147483647 || rows > 2147483647 ? PXERR_STOC_TOO_MANY_SCENARIOS : 0;
}

// The DE column of core column j for node n of level t: its copy at the
// ancestor of its own stage, or (split) the copy of n's first scenario.
struct NodeColumn {
  const Input& in;
  const Tree& tree;
  const Layout& l;
  std::int64_t n_dec;

  std::int32_t operator()(std::int32_t j, std::size_t t, std::int64_t n) const {
    if (l.split) return static_cast<std::int32_t>(n * tree.stride[t] * n_dec + j);
    const auto s = static_cast<std::size_t>(in.var_stage_final[static_cast<std::size_t>(j)]);
    const std::int64_t anc = n / (tree.nodes[t] / tree.nodes[s]);
    return static_cast<std::int32_t>(l.col_offset[s] + anc * static_cast<std::int64_t>(l.cols_of[s].size()) +
                                     l.col_place[static_cast<std::size_t>(j)]);
  }
  // Column j at scenario s (a leaf).
  std::int32_t at_leaf(std::int32_t j, std::int64_t s) const {
    return l.split ? static_cast<std::int32_t>(s * n_dec + j) : (*this)(j, l.cols_of.size() - 1, s);
  }
};

// The types and bounds of the DE's cols columns: each copy those of its
// core column.
void copy_stage_columns(const Program& cp, const Tree& tree, const Layout& l, std::int64_t n_dec, std::int64_t cols,
                        Program& p) {
  p.var_type.resize(static_cast<std::size_t>(cols));
  p.lower.resize(static_cast<std::size_t>(cols));
  p.upper.resize(static_cast<std::size_t>(cols));
  auto copy = [&](std::size_t c, std::size_t j) {
    p.var_type[c] = cp.var_type[j];
    p.lower[c] = cp.lower[j];
    p.upper[c] = cp.upper[j];
  };
  if (l.split) {
    for (std::int64_t c = 0; c < cols; ++c) copy(static_cast<std::size_t>(c), static_cast<std::size_t>(c % n_dec));
    return;
  }
  for (std::size_t t = 0; t < l.cols_of.size(); ++t)
    for (std::int64_t n = 0; n < tree.nodes[t]; ++n)
      for (const std::int32_t j : l.cols_of[t])
        copy(static_cast<std::size_t>(l.col_offset[t] + n * static_cast<std::int64_t>(l.cols_of[t].size()) +
                                      l.col_place[static_cast<std::size_t>(j)]),
             static_cast<std::size_t>(j));
}

// The names of the copies: the core column's, numbered by node (split: by
// scenario).
void name_stage_columns(const Names& cn, const Tree& tree, const Layout& l, const NodeColumn& column,
                        std::int32_t n_dec, RowSink& sink) {
  if (l.split) {
    for (std::int64_t sc = 0; sc < tree.scenarios; ++sc)
      for (std::int32_t j = 0; j < n_dec; ++j)
        sink.name_column(sc * n_dec + j, numbered(name_of(cn.vars, static_cast<std::size_t>(j), "C"), tree.scenarios, sc));
    return;
  }
  for (std::size_t t = 0; t < l.cols_of.size(); ++t)
    for (std::int64_t n = 0; n < tree.nodes[t]; ++n)
      for (const std::int32_t j : l.cols_of[t])
        sink.name_column(column(j, t, n), numbered(name_of(cn.vars, static_cast<std::size_t>(j), "C"), tree.nodes[t], n));
}

// The copies of stage t's rows for every node of level t, the random
// variables at the outcomes on the node's path (w: their values).
int add_node_rows(const Model& core, const Input& in, const ParamModel& pm, const Tree& tree, const Layout& l,
                  const NodeColumn& column, bool names, std::vector<double>& w, RowSink& sink) {
  const Names& cn = core.names;
  std::vector<LinearTerm> terms;
  const std::vector<LinearTerm> none;
  for (std::size_t t = 0; t < l.rows_of.size(); ++t)
    for (std::int64_t n = 0; n < tree.nodes[t]; ++n) {
      if (t > 0) fill_path(in, tree, static_cast<std::int32_t>(t), n, w);
      auto at_node = [&](std::int32_t j) { return column(j, t, n); };
      for (const std::int32_t i : l.rows_of[t]) {
        const ParamRow& r = pm.rows[static_cast<std::size_t>(i)];
        const char type = core.program.row_type[static_cast<std::size_t>(i)];
        if (names) sink.label(numbered(name_of(cn.rows, static_cast<std::size_t>(i), "R"), tree.nodes[t], n));
        if (!r.affine) {
          if (int rc = sink.add_code(type, pm.code.rows[static_cast<std::size_t>(i)], at_node, w.data(), none, 0.0); rc != 0)
            return rc;
          continue;
        }
        terms.clear();
        for (const ParamRow::Term& x : r.x) terms.push_back({column(x.var, t, n), r.coefficient(x, w.data())});
        sink.add(type, r.constant(w.data()), range_of(core.program, static_cast<std::size_t>(i)), terms);
      }
    }
  return 0;
}

// Split: the copies of a column of stage t are equal across the scenarios
// of one node of level t.
void tie_split_copies(const Names& cn, const Tree& tree, const Layout& l, std::int64_t n_dec, bool names,
                      RowSink& sink) {
  std::vector<LinearTerm> terms;
  for (std::size_t t = 0; t + 1 < l.cols_of.size(); ++t)
    for (std::int64_t sc = 1; sc < tree.scenarios; ++sc) {
      if (sc % tree.stride[t] == 0) continue;
      for (const std::int32_t j : l.cols_of[t]) {
        terms.assign({{static_cast<std::int32_t>((sc - 1) * n_dec + j), 1.0}, {static_cast<std::int32_t>(sc * n_dec + j), -1.0}});
        if (names) sink.label("NA_" + name_of(cn.vars, static_cast<std::size_t>(j), "C") + "_" + std::to_string(sc + 1));
        sink.add('E', 0.0, 0.0, terms);
      }
    }
}

// The objective: its expectation over the scenarios (split: each
// scenario's share on its own copies).
int add_expected_objective(const Program& cp, const Input& in, const ParamModel& pm, const Tree& tree,
                           const NodeColumn& column, std::int64_t cols, std::vector<double>& w, RowSink& sink) {
  const auto last = static_cast<std::int32_t>(column.l.cols_of.size() - 1);
  const std::vector<double>& leaf_prob = tree.node_prob[static_cast<std::size_t>(last)];
  const int sense = cp.obj_sense.empty() ? PX_MIN : cp.obj_sense[0];
  const ParamRow& o = pm.objective;
  if (!o.affine) {
    for (std::int64_t s = 0; s < tree.scenarios; ++s) {
      fill_path(in, tree, last, s, w);
      auto at_leaf = [&](std::int32_t j) { return column.at_leaf(j, s); };
      if (int rc = sink.objective_term(sense, leaf_prob[static_cast<std::size_t>(s)], pm.code.objectives[0], at_leaf, w.data());
          rc != 0)
        return rc;
    }
    return 0;
  }
  std::vector<double> obj(static_cast<std::size_t>(cols), 0.0);
  std::vector<QuadTerm> quad;
  double constant = 0.0;
  for (std::int64_t s = 0; s < tree.scenarios; ++s) {
    const double pi = leaf_prob[static_cast<std::size_t>(s)];
    if (o.random) fill_path(in, tree, last, s, w);
    constant += pi * o.constant(w.data());
    for (const ParamRow::Term& x : o.x) obj[static_cast<std::size_t>(column.at_leaf(x.var, s))] += pi * o.coefficient(x, w.data());
    for (const QuadTerm& q : o.q) {
      std::int32_t c1 = column.at_leaf(q.var1, s), c2 = column.at_leaf(q.var2, s);
      if (c1 > c2) std::swap(c1, c2);
      quad.push_back({c1, c2, pi * q.coef});
    }
  }
  sink.objective(sense, constant, obj, quad);
  return 0;
}

// The multistage DE: a copy of stage t's columns and rows for every node
// of level t, the objective's expectation over the leaves.
int build_multistage(const Model& core, const Input& in, const ParamModel& pm, const Tree& tree, Model& de,
                     Layout& l, bool split, bool names) {
  std::int64_t cols = 0;
  if (int rc = lay_out_stages(in, pm, tree, split, l, cols); rc != 0) return rc;
  reset_model_data(de);
  copy_stage_columns(core.program, tree, l, pm.n_dec, cols, de.program);
  const NodeColumn column{in, tree, l, pm.n_dec};
  RowSink sink(de, cols, pm);
  if (names) {
    sink.want_names(core.names, cols);
    name_stage_columns(core.names, tree, l, column, pm.n_dec, sink);
  }
  std::vector<double> w(static_cast<std::size_t>(pm.n_rand), 0.0);
  if (int rc = add_node_rows(core, in, pm, tree, l, column, names, w, sink); rc != 0) return rc;
  if (split) tie_split_copies(core.names, tree, l, pm.n_dec, names, sink);
  if (int rc = add_expected_objective(core.program, in, pm, tree, column, cols, w, sink); rc != 0) return rc;
  return sink.finish(threads_of(de));
}

// The range of f(x) = constant + sum coef x over the bounds of x; an end
// that is not finite is +-infinity.
void activity_range(const Program& p, double constant, const std::vector<LinearTerm>& terms, double& lo,
                    double& hi) {
  lo = hi = constant;
  for (const LinearTerm& t : terms) {
    const double l = p.lower[static_cast<std::size_t>(t.var)], u = p.upper[static_cast<std::size_t>(t.var)];
    const double a = t.coef * (t.coef > 0 ? l : u), b = t.coef * (t.coef > 0 ? u : l);
    lo = std::fabs(a) >= PX_INFINITY || lo == -HUGE_VAL ? -HUGE_VAL : lo + a;
    hi = std::fabs(b) >= PX_INFINITY || hi == HUGE_VAL ? HUGE_VAL : hi + b;
  }
}

// Where the single-stage DE's own columns lie, and the chance sets of the
// core's rows.
struct ChancePlan {
  std::vector<std::int32_t> set_of;        // per core row: its chance set, or -1
  std::vector<std::int32_t> binary_place;  // per core row of a forcing set: its first violation binary, or -1
  std::vector<char> forcing;               // per set: bounded from above ('L', 'E'), so it forces violations
  std::int64_t per_col = 0;                // columns per scenario: z per set, then the violation binaries
  std::int64_t z_offset = 0, u_offset = 0;  // the first z column; the first shortfall column

  bool forced(std::int32_t c) const { return c >= 0 && forcing[static_cast<std::size_t>(c)] != 0; }
};

// The single-stage DE's layout. Per scenario: the slots of each random row
// (1, or 2 for an equality relaxed by a set; then 1 or 2 rows forcing a
// violation), then one row per forcing set; columns: z per set, then the
// violation binaries; after the scenarios the shortfall columns (per
// weighted set 1 ('G', 'L') or 2 ('E')).
int lay_out_single_stage(const Input& in, const ParamModel& pm, const Program& cp, const Tree& tree, Layout& l,
                         ChancePlan& plan) {
  const auto n_sets = static_cast<std::int32_t>(in.chance.size());
  plan.set_of.assign(pm.rows.size(), -1);
  plan.forcing.assign(static_cast<std::size_t>(n_sets), 0);
  for (std::int32_t c = 0; c < n_sets; ++c) {
    const ChanceSet& set = in.chance[static_cast<std::size_t>(c)];
    for (const std::int32_t i : set.rows) plan.set_of[static_cast<std::size_t>(i)] = c;
    plan.forcing[static_cast<std::size_t>(c)] = set.sense != 'G' ? 1 : 0;
  }
  l = Layout{};
  l.kind = 2;
  l.rows_of.assign(1, {});
  l.cols_of.assign(1, {});
  l.row_place.assign(pm.rows.size(), -1);
  l.random_place.assign(pm.rows.size(), -1);
  l.col_place.resize(static_cast<std::size_t>(pm.n_dec));
  for (std::int32_t j = 0; j < pm.n_dec; ++j) {
    l.col_place[static_cast<std::size_t>(j)] = j;
    l.cols_of[0].push_back(j);
  }
  std::int32_t slots = 0, binaries = 0;
  plan.binary_place.assign(pm.rows.size(), -1);
  for (std::size_t i = 0; i < pm.rows.size(); ++i) {
    if (!pm.rows[i].random) {
      l.row_place[i] = static_cast<std::int32_t>(l.rows_of[0].size());
      l.rows_of[0].push_back(static_cast<std::int32_t>(i));
      continue;
    }
    const std::int32_t c = plan.set_of[i];
    const std::int32_t sides = cp.row_type[i] == 'E' ? 2 : 1;
    l.random_place[i] = slots;
    l.random_rows.push_back(static_cast<std::int32_t>(i));
    slots += c >= 0 ? sides : 1;
    if (plan.forced(c)) {
      plan.binary_place[i] = binaries;
      binaries += sides;
      slots += sides;
    }
  }
  std::int32_t forcing_sets = 0;
  for (std::int32_t c = 0; c < n_sets; ++c) forcing_sets += plan.forced(c) ? 1 : 0;
  const std::int64_t per_row = slots + forcing_sets;
  plan.per_col = n_sets + binaries;
  l.per_scenario_rows = per_row;
  const auto n_det = static_cast<std::int64_t>(l.rows_of[0].size());
  l.row_offset = {n_det};
  l.col_offset = {0};
  std::int64_t shortfalls = 0;
  for (const ChanceSet& s : in.chance)
    if (s.weight != 0.0) shortfalls += s.sense == 'E' ? 2 : 1;
  plan.z_offset = pm.n_dec;
  plan.u_offset = plan.z_offset + tree.scenarios * plan.per_col;
  l.n_cols = plan.u_offset + shortfalls;
  l.n_rows = n_det + tree.scenarios * per_row + n_sets;
  return l.n_cols > 2147483647 || l.n_rows > 2147483647 ? PXERR_STOC_TOO_MANY_SCENARIOS : 0;
}

// The types and bounds of the DE's n_cols columns: the decision columns
// the core's, every other column a binary until made otherwise.
void copy_decision_columns(const Program& cp, std::int32_t n_dec, std::int64_t n_cols, Program& p) {
  const auto cols = static_cast<std::size_t>(n_cols);
  p.var_type.assign(cols, 'B');
  p.lower.assign(cols, 0.0);
  p.upper.assign(cols, 1.0);
  for (std::int32_t j = 0; j < n_dec; ++j) {
    p.var_type[static_cast<std::size_t>(j)] = cp.var_type[static_cast<std::size_t>(j)];
    p.lower[static_cast<std::size_t>(j)] = cp.lower[static_cast<std::size_t>(j)];
    p.upper[static_cast<std::size_t>(j)] = cp.upper[static_cast<std::size_t>(j)];
  }
}

// The column map of a DE that keeps the core's columns as they are.
struct SameColumn {
  std::int32_t operator()(std::int32_t j) const { return j; }
};

// The rows of the single-stage DE, in their order: the rows without random
// variables, each scenario's rows, the probability rows, the objective.
class SingleStageRows {
 public:
  SingleStageRows(const Model& core, const Input& in, const ParamModel& pm, const Tree& tree, const Layout& l,
                  const ChancePlan& plan, double big_m, bool names, RowSink& sink)
      : cp_(core.program), cn_(core.names), in_(in), pm_(pm), tree_(tree), l_(l), plan_(plan), big_m_(big_m),
        names_(names), sink_(sink), n_sets_(static_cast<std::int32_t>(in.chance.size())),
        w_(static_cast<std::size_t>(pm.n_rand), 0.0) {}

  // The names of the decision columns and of the sets' indicators z.
  void name_columns() {
    for (std::int32_t j = 0; j < pm_.n_dec; ++j) sink_.name_column(j, name_of(cn_.vars, static_cast<std::size_t>(j), "C"));
    for (std::int64_t s = 0; s < tree_.scenarios; ++s)
      for (std::int32_t c = 0; c < n_sets_; ++c)
        sink_.name_column(plan_.z_offset + s * plan_.per_col + c, numbered("Z" + set_label(c), tree_.scenarios, s));
  }

  int add_deterministic_rows() {
    for (const std::int32_t i : l_.rows_of[0]) {
      const ParamRow& r = pm_.rows[static_cast<std::size_t>(i)];
      linear_terms(r);
      if (names_) sink_.label(name_of(cn_.rows, static_cast<std::size_t>(i), "R"));
      if (int rc = emit(cp_.row_type[static_cast<std::size_t>(i)], i, r.constant(w_.data()), {}, 0.0,
                        range_of(cp_, static_cast<std::size_t>(i)));
          rc != 0)
        return rc;
    }
    return 0;
  }

  // Scenario s's rows with random variables (those of a chance set relaxed
  // by its z, and forced out where the set requires), then a row per
  // forcing set: z + its violations >= 1.
  int add_scenario_rows(std::int64_t s) {
    fill_path(in_, tree_, 0, s, w_);
    const auto z0 = static_cast<std::int32_t>(plan_.z_offset + s * plan_.per_col);
    const std::int32_t v0 = z0 + n_sets_;
    std::vector<std::vector<std::int32_t>> violations(static_cast<std::size_t>(n_sets_));
    for (const std::int32_t i : l_.random_rows) {
      const ParamRow& r = pm_.rows[static_cast<std::size_t>(i)];
      const std::int32_t c = plan_.set_of[static_cast<std::size_t>(i)];
      linear_terms(r);
      const double f0 = r.constant(w_.data());
      if (c < 0) {
        row_label(i, s, "");
        if (int rc = emit(cp_.row_type[static_cast<std::size_t>(i)], i, f0, {}, 0.0, range_of(cp_, static_cast<std::size_t>(i)));
            rc != 0)
          return rc;
        continue;
      }
      double lo = -HUGE_VAL, hi = HUGE_VAL;  // a row not of the linear form: no bounds known
      if (r.affine) activity_range(cp_, f0, terms_, lo, hi);
      if (int rc = relax_row(i, s, z0 + c, f0, lo, hi); rc != 0) return rc;
      if (!plan_.forced(c)) continue;
      if (int rc = force_violation(i, s, v0 + plan_.binary_place[static_cast<std::size_t>(i)], f0, lo, hi,
                                   violations[static_cast<std::size_t>(c)]);
          rc != 0)
        return rc;
    }
    for (std::int32_t c = 0; c < n_sets_; ++c) {
      if (!plan_.forced(c)) continue;
      terms_.clear();
      terms_.push_back({z0 + c, 1.0});
      for (const std::int32_t v : violations[static_cast<std::size_t>(c)]) terms_.push_back({v, 1.0});
      if (names_) sink_.label(numbered(set_label(c), tree_.scenarios, s));
      sink_.add('G', -1.0, 0.0, terms_);
    }
    return 0;
  }

  // The probability of each set: sum of p_s z_s against its target; a
  // weighted set's shortfall columns (priced in obj) take up what it lacks.
  void add_probability_rows(int sense, Program& p, std::vector<double>& obj) {
    auto u = static_cast<std::int32_t>(plan_.u_offset);
    for (std::int32_t c = 0; c < n_sets_; ++c) {
      const ChanceSet& set = in_.chance[static_cast<std::size_t>(c)];
      terms_.clear();
      for (std::int64_t s = 0; s < tree_.scenarios; ++s)
        terms_.push_back({static_cast<std::int32_t>(plan_.z_offset + s * plan_.per_col + c), tree_.node_prob[0][static_cast<std::size_t>(s)]});
      const double price = sense == PX_MAX ? -set.weight : set.weight;
      auto shortfall = [&](double coef, double room) {
        if (names_) sink_.name_column(u, "U" + set_label(c) + (coef > 0 ? "" : "_OVER"));
        terms_.push_back({u, coef});
        p.var_type[static_cast<std::size_t>(u)] = 'C';
        p.upper[static_cast<std::size_t>(u)] = room;
        obj[static_cast<std::size_t>(u)] = price;
        ++u;
      };
      if (set.weight != 0.0) {
        if (set.sense != 'L') shortfall(1.0, set.probability);
        if (set.sense != 'G') shortfall(-1.0, 1.0 - set.probability);
      }
      if (names_) sink_.label("P" + set_label(c));
      sink_.add(set.sense, -set.probability, 0.0, terms_);
    }
  }

  // The objective: its expectation over the scenarios, plus the prices
  // already in obj.
  int add_objective(int sense, std::vector<double>& obj) {
    const ParamRow& o = pm_.objective;
    const std::int64_t terms_of_objective = o.random ? tree_.scenarios : 1;
    if (!o.affine) {
      // The shortfall prices enter as a scenario-free part of the sum.
      std::vector<LinearTerm> priced;
      for (std::size_t j = 0; j < obj.size(); ++j)
        if (obj[j] != 0.0) priced.push_back({static_cast<std::int32_t>(j), obj[j]});
      for (std::int64_t s = 0; s < terms_of_objective; ++s) {
        if (o.random) fill_path(in_, tree_, 0, s, w_);
        const double pi = o.random ? tree_.node_prob[0][static_cast<std::size_t>(s)] : 1.0;
        if (int rc = sink_.objective_term(sense, pi, pm_.code.objectives[0], SameColumn{}, w_.data()); rc != 0) return rc;
      }
      sink_.objective_extra(priced);
      return 0;
    }
    std::vector<QuadTerm> quad;
    double constant = 0.0;
    for (std::int64_t s = 0; s < terms_of_objective; ++s) {
      const double pi = o.random ? tree_.node_prob[0][static_cast<std::size_t>(s)] : 1.0;
      if (o.random) fill_path(in_, tree_, 0, s, w_);
      constant += pi * o.constant(w_.data());
      for (const ParamRow::Term& x : o.x) obj[static_cast<std::size_t>(x.var)] += pi * o.coefficient(x, w_.data());
      for (const QuadTerm& q : o.q) quad.push_back({q.var1, q.var2, pi * q.coef});
    }
    sink_.objective(sense, constant, obj, quad);
    return 0;
  }

 private:
  static constexpr double VIOLATION = 1e-5;  // relative size of a forced violation
  static std::string set_label(std::int32_t c) { return "CC" + std::to_string(c + 1); }

  void row_label(std::int32_t i, std::int64_t s, const char* suffix) {
    if (names_) sink_.label(numbered(name_of(cn_.rows, static_cast<std::size_t>(i), "R"), tree_.scenarios, s) + suffix);
  }
  double big(double v) const { return std::isfinite(v) ? std::max(v, 0.0) : big_m_; }
  void linear_terms(const ParamRow& r) {
    terms_.clear();
    for (const ParamRow::Term& x : r.x) terms_.push_back({x.var, r.coefficient(x, w_.data())});
  }
  // Row i of the core with the extra terms and constant: its terms (in
  // terms_) when it is of the linear form, else its code.
  int emit(char type, std::int32_t i, double f0, std::vector<LinearTerm> extra, double extra_constant, double range) {
    if (!pm_.rows[static_cast<std::size_t>(i)].affine)
      return sink_.add_code(type, pm_.code.rows[static_cast<std::size_t>(i)], SameColumn{}, w_.data(), extra, extra_constant);
    extra.insert(extra.end(), terms_.begin(), terms_.end());
    sink_.add(type, f0 + extra_constant, range, extra);
    return 0;
  }
  // Row i of a chance set, held unless its set's indicator z is 0:
  // f <= 0 becomes f + M z <= M; f >= 0 becomes f - M z >= -M (an equality
  // both). lo, hi: the range of f over the bounds.
  int relax_row(std::int32_t i, std::int64_t s, std::int32_t z, double f0, double lo, double hi) {
    const char type = cp_.row_type[static_cast<std::size_t>(i)];
    auto relax = [&](char side) {
      const double m = side == 'L' ? big(hi) : big(-lo);
      std::vector<LinearTerm> extra;
      if (m > 0) extra.push_back({z, side == 'L' ? m : -m});
      row_label(i, s, type != 'E' ? "" : side == 'L' ? "_L" : "_G");
      return emit(side, i, f0, extra, side == 'L' ? -m : m, 0.0);
    };
    if (type == 'E') return relax('L') != 0 ? PXERR_INVALID_INSTRUCTION : relax('G');
    if (type == 'L' || type == 'G') return relax(type);
    row_label(i, s, "");
    return emit(type, i, f0, {}, 0.0, 0.0);
  }
  // The rows by which binaries from v on force row i out by eps: f >= eps
  // (an 'L' side) or f <= -eps; each binary is added to its set's list.
  int force_violation(std::int32_t i, std::int64_t s, std::int32_t v, double f0, double lo, double hi,
                      std::vector<std::int32_t>& violations) {
    const char type = cp_.row_type[static_cast<std::size_t>(i)];
    const double eps = VIOLATION * std::max(1.0, std::fabs(f0));
    auto force = [&](char side) {
      const double m = side == 'L' ? big(eps - lo) : big(hi + eps);
      violations.push_back(v);
      row_label(i, s, side == 'L' ? "_VL" : "_VG");
      if (names_)
        sink_.name_column(v, numbered("V" + name_of(cn_.rows, static_cast<std::size_t>(i), "R") + (side == 'L' ? "_L" : "_G"),
                                      tree_.scenarios, s));
      const int status = emit(side == 'L' ? 'G' : 'L', i, f0, {{v, side == 'L' ? -m : m}}, side == 'L' ? m - eps : eps - m, 0.0);
      ++v;
      return status;
    };
    if (type == 'E') return force('L') != 0 ? PXERR_INVALID_INSTRUCTION : force('G');
    return force(type == 'G' ? 'G' : 'L');
  }

  const Program& cp_;
  const Names& cn_;
  const Input& in_;
  const ParamModel& pm_;
  const Tree& tree_;
  const Layout& l_;
  const ChancePlan& plan_;
  double big_m_;
  bool names_;
  RowSink& sink_;
  std::int32_t n_sets_;
  std::vector<double> w_;  // the random variables' values in the scenario at hand
  std::vector<LinearTerm> terms_;
};

// The single-stage DE: the decision columns once; the rows without random
// variables once; per scenario the rows with random variables, those of a
// chance-constrained set relaxed by big M unless the set's indicator z
// (1: the set holds in the scenario) is 1. A set whose probability is
// bounded from above ('L', 'E') also forces a violation of at least
// `tolerance` in a row of the set where z is 0 (a binary per row and side).
// Per set one row bounds the probability of z; a weighted set prices its
// shortfall in the objective instead of refusing it.
int build_single_stage(const Model& core, const Input& in, const ParamModel& pm, const Tree& tree, Model& de,
                       Layout& l, double big_m, bool names) {
  ChancePlan plan;
  if (int rc = lay_out_single_stage(in, pm, core.program, tree, l, plan); rc != 0) return rc;
  reset_model_data(de);
  copy_decision_columns(core.program, pm.n_dec, l.n_cols, de.program);
  RowSink sink(de, l.n_cols, pm);
  SingleStageRows rows(core, in, pm, tree, l, plan, big_m, names, sink);
  if (names) {
    sink.want_names(core.names, l.n_cols);
    rows.name_columns();
  }
  if (int rc = rows.add_deterministic_rows(); rc != 0) return rc;
  for (std::int64_t s = 0; s < tree.scenarios; ++s)
    if (int rc = rows.add_scenario_rows(s); rc != 0) return rc;
  const int sense = core.program.obj_sense.empty() ? PX_MIN : core.program.obj_sense[0];
  std::vector<double> obj(static_cast<std::size_t>(l.n_cols), 0.0);
  rows.add_probability_rows(sense, de.program, obj);
  if (int rc = rows.add_objective(sense, obj); rc != 0) return rc;
  return sink.finish(threads_of(de));
}

}  // namespace

int param_model(const Model& m, const Input& in, ParamModel& out) {
  CoreForms core;
  if (int rc = core_forms(m, in, core); rc != 0) return rc;
  const Analysis& a = *core.a;
  out = ParamModel{};
  out.n_dec = core.n_dec;
  out.n_rand = core.n_rand;
  if (!a.obj.empty()) form_row(a, a.obj[0], core.n_dec, true, out.objective);
  out.rows.resize(a.con.size());
  out.all_affine = out.objective.affine;
  for (std::size_t i = 0; i < a.con.size(); ++i) {
    form_row(a, a.con[i], core.n_dec, false, out.rows[i]);
    out.all_affine = out.all_affine && out.rows[i].affine;
  }
  // Rows not of the form are copied as code: the core's code of every row
  // (random variables pushed as the variables from n_dec on).
  if (!out.all_affine) {
    Program whole;
    out.code = core.p == &m.program ? program_with_code(m, whole) : *core.p;
    out.has_code = true;
  }
  return 0;
}

int build_deteq(const Model& core, const Input& in, const ParamModel& pm, const Tree& tree, Model& de,
                Layout& layout, bool split, bool names) {
  // Ordered sets and semicontinuous variables are not copied per node.
  if (!core.side.set_type.empty() || !core.side.semicont_var.empty()) return PXERR_NOT_SUPPORTED;
  if (!tree.single_stage) return build_multistage(core, in, pm, tree, de, layout, split && pm.all_affine, names);
  // Chance constraints: big M per scenario.
  const int method = int_param_of(core, PX_PARAM_SP_CHANCE_METHOD);
  if (method != 0 && method != -5) return PXERR_INVALID_PARAMETER;
  return build_single_stage(core, in, pm, tree, de, layout, double_param_of(core, PX_PARAM_SP_BIG_M), names);
}

std::vector<double> compact_values(const Layout& l, const Tree& tree, std::int32_t n_dec,
                                   const std::vector<double>& split, bool sum) {
  std::vector<double> out(static_cast<std::size_t>(l.n_cols), 0.0);
  for (std::size_t t = 0; t < l.cols_of.size(); ++t) {
    const auto k = static_cast<std::int64_t>(l.cols_of[t].size());
    for (std::int64_t n = 0; n < tree.nodes[t]; ++n)
      for (std::int64_t c = 0; c < k; ++c) {
        const std::int32_t j = l.cols_of[t][static_cast<std::size_t>(c)];
        const std::int64_t first = n * tree.stride[t];
        double v = split[static_cast<std::size_t>(first * n_dec + j)];
        if (sum)
          for (std::int64_t sc = first + 1; sc < first + tree.stride[t]; ++sc) v += split[static_cast<std::size_t>(sc * n_dec + j)];
        out[static_cast<std::size_t>(l.col_offset[t] + n * k + c)] = v;
      }
  }
  return out;
}

void path_values(const Input& in, const Tree& tree, std::int64_t s, double* values) {
  std::vector<double> w(static_cast<std::size_t>(std::max(in.n_params, 0)), 0.0);
  fill_path(in, tree, static_cast<std::int32_t>(tree.stages.size() - 1), s, w);
  std::copy(w.begin(), w.end(), values);
}

std::int64_t deteq_column(const Layout& l, const Tree& tree, const Input& in, std::int32_t j, std::int64_t s) {
  if (l.kind == 2) return j;
  const auto t = static_cast<std::size_t>(in.var_stage_final[static_cast<std::size_t>(j)]);
  return l.col_offset[t] + tree.node_of(s, static_cast<std::int32_t>(t)) * static_cast<std::int64_t>(l.cols_of[t].size()) +
         l.col_place[static_cast<std::size_t>(j)];
}

std::int64_t deteq_row(const Layout& l, const Tree& tree, const Input& in, std::int32_t i, std::int64_t s) {
  if (l.kind == 2) {
    const std::int32_t place = l.random_place[static_cast<std::size_t>(i)];
    if (place < 0) return l.row_place[static_cast<std::size_t>(i)];
    return l.row_offset[0] + s * l.per_scenario_rows + place;
  }
  const auto t = static_cast<std::size_t>(in.row_stage_final[static_cast<std::size_t>(i)]);
  return l.row_offset[t] + tree.node_of(s, static_cast<std::int32_t>(t)) * static_cast<std::int64_t>(l.rows_of[t].size()) +
         l.row_place[static_cast<std::size_t>(i)];
}

}  // namespace pelka::stoc
