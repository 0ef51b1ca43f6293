#include "executor/charts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "compiler/instruction_list.h"
#include "executor/helpers.h"
#include "executor/loops.h"
#include "kernel/host.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/object_names.h"

namespace tv {
namespace {

using Args = std::vector<Slot>;

// The longest text handed to the host: a label, or all legends together.
constexpr std::size_t TEXT_LIMIT = TEXT_LEN;

// A work block of the workspace, released when it goes out of scope. It is
// held by id: a procedure run between two uses may move it.
class WorkBlock {
 public:
  WorkBlock(std::int32_t* ws, TVKTYPE& env, BlockType type) : ws_(ws), env_(env), type_(type) {}
  ~WorkBlock() { RLSBLK(env_, id_); }
  WorkBlock(const WorkBlock&) = delete;
  WorkBlock& operator=(const WorkBlock&) = delete;

  // Room for n elements; a full block grows to twice n, at least 64.
  bool reserve(std::int64_t n) { return n <= capacity_ || allocate(std::max<std::int64_t>(2 * n, 64), n); }
  // A block of exactly n elements.
  bool allocate(std::int64_t n) { return allocate(n, n); }
  template <class T>
  T* at() {
    return reinterpret_cast<T*>(block_words(ws_, env_, id_));
  }

 private:
  bool allocate(std::int64_t size, std::int64_t n) {
    std::int32_t err = 0;
    SETBLK(type_, size, ws_, env_, id_, err);
    if (id_ == 0 || (err != MEM_OK && err != MEM_PARTIAL) || size < n) return false;
    capacity_ = size;
    return true;
  }

  std::int32_t* ws_;
  TVKTYPE& env_;
  BlockType type_;
  std::int32_t id_ = 0;
  std::int64_t capacity_ = 0;
};

// The values, their objects and the series bounds of one chart, in work
// blocks of the workspace, and the packed texts for the host.
struct ChartData {
  ChartData(std::int32_t* ws, TVKTYPE& env)
      : data(ws, env, BT_DOUBLE), objects(ws, env, BT_INT), groups(ws, env, BT_INT) {}
  WorkBlock data, objects, groups;
  std::int32_t values = 0, object_count = 0, group_count = 0;
  std::string legends, labels;

  bool add(double v, std::int32_t object) {
    if (!data.reserve(values + 1) || !objects.reserve(values + 1)) return false;
    data.at<double>()[values] = v;
    objects.at<std::int32_t>()[values] = object;
    ++values;
    return true;
  }
  // A new series: the number of objects before it.
  bool open_group() {
    if (!groups.reserve(group_count + 2)) return false;
    groups.at<std::int32_t>()[group_count] = object_count;
    ++group_count;
    groups.at<std::int32_t>()[group_count] = object_count;
    return true;
  }
  void close_group() { groups.at<std::int32_t>()[group_count] = object_count; }
  void add_legend(const std::string& text) {
    // The legends stop growing at the text limit: a later one is empty.
    if (legends.size() + text.size() + 1 <= TEXT_LIMIT) legends += text;
    legends += '\0';
  }
  void add_label(const std::string& text) {
    labels.append(text, 0, std::min(text.size(), TEXT_LIMIT));
    labels += '\0';
  }
};

// The host's chart document: the handle and the calls that fill it.
class HostChart {
 public:
  HostChart() : h_(host()) {}
  bool create() { return h_.CHART2CREATE(&handle_) != 0; }
  void remove() { h_.CHART2DELETE(&handle_); }
  using TextService = int (*)(const int64_t*, const char*, int);
  bool text(TextService service, const std::string& t) { return service(&handle_, t.c_str(), 1) != 0; }
  bool title(const std::string& t) { return text(h_.CHART2TITLE, t); }
  bool x_title(const std::string& t) { return text(h_.CHART2XAXISTITLE, t); }
  bool y_title(const std::string& t) { return text(h_.CHART2YAXISTITLE, t); }
  bool z_title(const std::string& t) { return text(h_.CHART2ZAXISTITLE, t); }
  // The keyword goes with its NUL and its length plus one.
  bool type(const std::string& keyword) {
    return h_.CHART2TYPE(&handle_, keyword.c_str(), static_cast<int>(keyword.size()) + 1) != 0;
  }
  bool bins(std::int32_t n) { return h_.CHART2HISTOBINS(&handle_, &n) != 0; }
  bool tornado_base(double b) { return h_.CHART2TORNADOBASE(&handle_, &b) != 0; }
  // Data, objects, series, legends and labels, in the order the host relies on.
  bool load(ChartData& d, bool with_labels) {
    const std::int32_t legend_count = d.group_count;
    const std::int32_t label_count = d.values;
    return h_.CHART2LOADDATA(&handle_, &d.values, d.data.at<double>()) != 0 &&
           h_.CHART2LOADOBJECTDATA(&handle_, &d.object_count, d.objects.at<std::int32_t>()) != 0 &&
           h_.CHART2LOADGROUPDATA(&handle_, &d.group_count, d.groups.at<std::int32_t>()) != 0 &&
           h_.CHART2LEGENDS(&handle_, &legend_count, d.legends.c_str()) != 0 &&
           (!with_labels || h_.CHART2LABELS(&handle_, &label_count, d.labels.c_str()) != 0);
  }
  bool show() { return h_.CHART2SHOW(&handle_) != 0; }

 private:
  const HostServices& h_;
  std::int64_t handle_ = 0;
};

bool is_text(const Slot& s) { return s.tag == tag::TEXT; }
bool is_omitted(const Slot& s) { return s.tag == tag::OMITTED; }
bool is_value(const Slot& s) { return s.tag == tag::NUMBER || s.tag == tag::SCALAR; }

// A text argument; one of blanks only is the empty text.
std::string text_argument(const Machine& m, const Slot& s) {
  std::string t = m.text_of(s);
  if (t.find_first_not_of(' ') == std::string::npos) t.clear();
  return t;
}

const char* data_chart_keyword(std::int32_t opcode) {
  static constexpr const char* KEYWORDS[] = {"BAR",    "BUBBLE",  "CONTOUR", "CURVE", "HISTO",   "LINE",
                                             "NETARC", "NETNODE", "PIE",     "RADAR", "SCATTER", "SURFACE"};
  if (opcode == op::CHARTTORNADO) return "TORNADO";
  return KEYWORDS[opcode - op::CHARTBAR];
}

// Attributes that make one series of the kind.
int attributes_per_series(std::int32_t opcode) {
  switch (opcode) {
    case op::CHARTCURVE:
    case op::CHARTSCATTER: return 2;
    case op::CHARTBUBBLE:
    case op::CHARTCONTOUR:
    case op::CHARTSURFACE: return 3;
    case op::CHARTNETARC:
    case op::CHARTNETNODE: return 4;
    default: return 1;
  }
}

// The values of one attribute as objects of the chart, with a label per value.
std::int32_t add_attribute(Machine& m, ModelAccess& model, std::int32_t attribute, ChartData& d) {
  const std::int32_t set = model.attribute_set(attribute);
  if (ensure_generated(m, model, set) != run_status::OK) return chart_status::BAD_ARGUMENT;
  const std::int32_t dimension = std::max(model.set_dimension(set), 1);
  if (dimension > 2) return chart_status::BAD_ARGUMENT;
  const std::int32_t n = model.set_size(set);
  std::int32_t columns = 1;
  if (dimension == 2) {
    const std::int32_t rows = model.set_size(model.primitive_parent(set, 1));
    columns = model.set_size(model.primitive_parent(set, 2));
    if (rows * columns != n) return chart_status::BAD_ARGUMENT;
  }
  const std::int32_t labels_set = model.primitive_parent(set, 1);
  std::int32_t member[2] = {};
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t v = model.attribute_element(attribute, k);
    const double value = v > 0 ? model.variable_value(v) : 0.0;
    if (!d.add(value, d.object_count + (k - 1) % columns + 1)) return chart_status::NO_MEMORY;
    model.set_member(set, k, member);
    d.add_label(model.member_name(labels_set, member[0]));
  }
  d.object_count += columns;
  return chart_status::SHOWN;
}

// The titles of a data chart; `first` is left at the first data argument.
std::int32_t data_chart_titles(Machine& m, std::int32_t opcode, const Args& a, HostChart& chart, std::size_t& first) {
  const bool untitled = a[0].tag == tag::ATTRIBUTE ||
                        (opcode == op::CHARTTORNADO && a.size() >= 2 && a[1].tag == tag::ATTRIBUTE);
  if (untitled) {
    first = 0;
    return chart.x_title("") && chart.y_title("") && chart.z_title("") ? chart_status::SHOWN : chart_status::REFUSED;
  }
  if (is_text(a[0])) {
    if (!chart.title(text_argument(m, a[0]))) return chart_status::REFUSED;
  } else if (!is_omitted(a[0])) {
    return chart_status::BAD_ARGUMENT;
  }
  first = 1;
  if (opcode == op::CHARTPIE || opcode == op::CHARTRADAR) return chart_status::SHOWN;
  const bool three_d = opcode == op::CHARTSURFACE || opcode == op::CHARTCONTOUR;
  HostChart::TextService services[] = {host().CHART2XAXISTITLE, host().CHART2YAXISTITLE, host().CHART2ZAXISTITLE};
  for (int k = 0; k < (three_d ? 3 : 2); ++k, ++first) {
    std::string t;
    if (first < a.size() && is_text(a[first])) t = text_argument(m, a[first]);
    else if (first < a.size() && !is_omitted(a[first])) return chart_status::BAD_ARGUMENT;
    if (!chart.text(services[k], t)) return chart_status::REFUSED;
  }
  return chart_status::SHOWN;
}

std::int32_t fill_data_chart(Machine& m, ModelAccess& model, std::int32_t opcode, const Args& a, HostChart& chart) {
  std::size_t p = 0;
  if (const std::int32_t st = data_chart_titles(m, opcode, a, chart, p); st != chart_status::SHOWN) return st;
  if (!chart.type(data_chart_keyword(opcode))) return chart_status::REFUSED;
  // The histogram's bin count and the tornado's base come first.
  if (opcode == op::CHARTHIST) {
    std::int32_t bins = icell(m.env, prm::NUMBIN);
    if (p < a.size() && is_value(a[p])) bins = static_cast<std::int32_t>(std::lround(a[p].value));
    if (p < a.size() && (is_value(a[p]) || is_omitted(a[p]))) ++p;
    if (!chart.bins(bins)) return chart_status::REFUSED;
  } else if (opcode == op::CHARTTORNADO) {
    double base = 0.0;
    if (p < a.size() && is_value(a[p])) base = a[p].value;
    if (p < a.size() && (is_value(a[p]) || is_omitted(a[p]))) ++p;
    if (!chart.tornado_base(base)) return chart_status::REFUSED;
  }
  ChartData d(m.ws, m.env);
  const int per_series = attributes_per_series(opcode);
  while (p < a.size()) {
    std::string legend;
    bool has_legend = false;
    if (is_text(a[p]) || is_omitted(a[p])) {
      has_legend = is_text(a[p]);
      if (has_legend) legend = text_argument(m, a[p]);
      ++p;
    }
    // A tornado chart's two series are the high and the low values.
    if (opcode == op::CHARTTORNADO && !has_legend && d.group_count < 2) legend = d.group_count == 0 ? "High" : "Low";
    if (!d.open_group()) return chart_status::NO_MEMORY;
    d.add_legend(legend);
    for (int k = 0; k < per_series; ++k, ++p) {
      if (p >= a.size() || a[p].tag != tag::ATTRIBUTE) return chart_status::BAD_ARGUMENT;
      if (const std::int32_t st = add_attribute(m, model, a[p].ref, d); st != chart_status::SHOWN) return st;
    }
    d.close_group();
  }
  if (d.group_count == 0) return chart_status::BAD_ARGUMENT;
  if (!chart.load(d, true) || !chart.show()) return chart_status::REFUSED;
  return chart_status::SHOWN;
}

// ---- function charts ----

struct Grid {
  bool two_d = false;
  std::int32_t procedure = 0, x = 0, y = 0;
  double x_low = 0, x_high = 0, y_low = 0, y_high = 0;
  std::vector<std::int32_t> results;  // the result scalar of each series
  std::int32_t nx = 0, ny = 0;
};

// A scalar's value, and whether it had one, to be put back.
struct SavedScalar {
  std::int32_t variable;
  double value;
  bool had_value;
};

// Runs the procedure at every point of the grid: x (and y) into their work
// blocks, the value of each result scalar into its own. 0, 1 when a block
// cannot be had, or the status of the procedure run that failed (the
// scalars then keep the values of that point).
std::int32_t FUNCTION_CHART_SAMPLER(RunFrame& f, Grid& g, WorkBlock& xs, WorkBlock& ys, std::vector<WorkBlock*>& zs) {
  g.nx = g.two_d ? GRID_SIDE : CURVE_POINTS;
  g.ny = g.two_d ? GRID_SIDE : 1;
  const std::int64_t points = static_cast<std::int64_t>(g.nx) * g.ny;
  if (!xs.allocate(points) || (g.two_d && !ys.allocate(points))) return 1;
  for (WorkBlock* z : zs)
    if (!z->allocate(points)) return 1;
  std::int32_t block = 0, first = 0, last = 0;
  if (!f.model.procedure_code(g.procedure, block, first, last)) return chart_run::BAD_ARGUMENT;
  if (block <= 0) block = f.code_block;
  std::vector<SavedScalar> saved;
  auto save = [&](std::int32_t v) { saved.push_back({v, f.model.variable_value(v), f.model.variable_has_value(v)}); };
  save(g.x);
  if (g.two_d) save(g.y);
  for (std::int32_t r : g.results) save(r);
  const double dx = (g.x_high - g.x_low) / (g.nx - 1);
  const double dy = g.two_d ? (g.y_high - g.y_low) / (g.ny - 1) : 0.0;
  std::int64_t n = 0;
  for (std::int32_t i = 1; i <= g.ny; ++i) {
    const double y = g.y_low + (i - 1) * dy;
    for (std::int32_t j = 1; j <= g.nx; ++j, ++n) {
      const double x = g.x_low + (j - 1) * dx;
      f.model.set_variable_value(g.x, x);
      xs.at<double>()[n] = x;
      if (g.two_d) {
        f.model.set_variable_value(g.y, y);
        ys.at<double>()[n] = y;
      }
      std::int32_t st = run_status::OK;
      run_range(f, block, first, last, st);
      if (st != run_status::OK) return st;
      for (std::size_t s = 0; s < g.results.size(); ++s) zs[s]->at<double>()[n] = f.model.variable_value(g.results[s]);
    }
  }
  for (const SavedScalar& s : saved) {
    if (s.had_value) f.model.set_variable_value(s.variable, s.value);
    else f.model.release_variable(s.variable);
  }
  return 0;
}

// The grid and the series of a function chart from the arguments after its
// titles; false for an argument of the wrong kind.
bool read_grid(const Machine& m, const Args& a, std::size_t p, Grid& g, ChartData& d, bool& memory) {
  auto scalar = [&](std::int32_t& v) {
    if (p >= a.size() || a[p].tag != tag::SCALAR) return false;
    v = a[p++].ref;
    return true;
  };
  auto bound = [&](double& v) {
    if (p >= a.size() || !is_value(a[p])) return false;
    v = a[p++].value;
    return true;
  };
  if (p >= a.size() || a[p].tag != tag::PROCEDURE) return false;
  g.procedure = a[p++].ref;
  if (!scalar(g.x) || !bound(g.x_low) || !bound(g.x_high)) return false;
  if (g.two_d && (!scalar(g.y) || !bound(g.y_low) || !bound(g.y_high))) return false;
  while (p + 2 <= a.size()) {
    if (!is_text(a[p]) && !is_omitted(a[p])) return false;
    if (a[p + 1].tag != tag::SCALAR) break;
    // An omitted legend is an empty one.
    d.add_legend(is_text(a[p]) ? text_argument(m, a[p]) : std::string());
    g.results.push_back(a[p + 1].ref);
    p += 2;
    memory = d.groups.reserve(d.group_count + 2);
    if (!memory) return false;
    ++d.group_count;
    d.groups.at<std::int32_t>()[0] = 0;
    d.groups.at<std::int32_t>()[d.group_count] = (g.two_d ? 3 : 2) * d.group_count;
  }
  return !g.results.empty() && (!g.two_d || g.results.size() == 1);
}

std::int32_t fill_function_chart(RunFrame& f, std::int32_t opcode, const Args& a, HostChart& chart) {
  Machine& m = f.m;
  Grid g;
  g.two_d = opcode != op::CHARTPCURVE;
  // Titles: the chart's, then the axes' ("X", "Y", "Z" when left out).
  if (is_text(a[0])) {
    if (!chart.title(text_argument(m, a[0]))) return chart_run::REFUSED;
  } else if (!is_omitted(a[0])) {
    return chart_run::BAD_ARGUMENT;
  }
  HostChart::TextService services[] = {host().CHART2XAXISTITLE, host().CHART2YAXISTITLE, host().CHART2ZAXISTITLE};
  const char* defaults[] = {"X", "Y", "Z"};
  std::size_t p = 1;
  for (int k = 0; k < (g.two_d ? 3 : 2); ++k, ++p) {
    std::string t = defaults[k];
    if (is_text(a[p])) t = text_argument(m, a[p]);
    else if (!is_omitted(a[p])) return chart_run::BAD_ARGUMENT;
    if (!chart.text(services[k], t)) return chart_run::REFUSED;
  }
  const char* keyword = opcode == op::CHARTPCURVE ? "CURVE" : opcode == op::CHARTPCONTOU ? "CONTOUR" : "SURFACE";
  if (!chart.type(keyword)) return chart_run::REFUSED;
  ChartData d(m.ws, m.env);
  bool memory = true;
  if (!read_grid(m, a, p, g, d, memory)) return memory ? chart_run::BAD_ARGUMENT : chart_run::NO_MEMORY;
  WorkBlock xs(m.ws, m.env, BT_DOUBLE), ys(m.ws, m.env, BT_DOUBLE);
  std::vector<std::unique_ptr<WorkBlock>> results;
  std::vector<WorkBlock*> zs;
  for (std::size_t s = 0; s < g.results.size(); ++s) {
    results.push_back(std::make_unique<WorkBlock>(m.ws, m.env, BT_DOUBLE));
    zs.push_back(results.back().get());
  }
  const std::int32_t st = FUNCTION_CHART_SAMPLER(f, g, xs, ys, zs);
  if (st == 1) return chart_run::NO_MEMORY;
  if (st != 0) return st;
  // The values: x and the result of each series of a curve (objects 2g-1
  // and 2g), or x, y and the result of a surface (objects 1, 2, 3).
  const std::int64_t points = static_cast<std::int64_t>(g.nx) * g.ny;
  auto append = [&](WorkBlock& b, std::int32_t object) {
    for (std::int64_t k = 0; k < points; ++k)
      if (!d.add(b.at<double>()[k], object)) return false;
    return true;
  };
  bool ok = true;
  if (g.two_d) {
    ok = append(xs, 1) && append(ys, 2) && append(*zs[0], 3);
    d.object_count = 3;
  } else {
    for (std::size_t s = 0; s < zs.size() && ok; ++s)
      ok = append(xs, 2 * static_cast<std::int32_t>(s) + 1) && append(*zs[s], 2 * static_cast<std::int32_t>(s) + 2);
    d.object_count = 2 * d.group_count;
  }
  if (!ok) return chart_run::NO_MEMORY;
  if (!chart.load(d, false) || !chart.show()) return chart_run::REFUSED;
  return run_status::OK;
}

// ---- the older chart statement ----

// The text of the names to chart: a set, attribute, scalar or row by its
// name, a text as it stands; false for anything else.
bool chart_names(Machine& m, ModelAccess& model, const Slot& s, std::string& names) {
  switch (s.tag) {
    case tag::OMITTED: names = "*"; return true;
    case tag::TEXT:
      names = text_argument(m, s);
      if (names.empty()) names = "*";
      return true;
    case tag::SET: names = object_name(m.ws, m.env, ObjectKind::Set, s.ref); return true;
    case tag::ATTRIBUTE: names = object_name(m.ws, m.env, ObjectKind::Attribute, s.ref); return true;
    case tag::SCALAR: names = model.variable_name(s.ref); return true;
    case tag::ROW: names = model.row_name(s.ref); return true;
    case tag::ROW_OBJECT: names = row_object_name(m.ws, m.env, s.ref); return true;
    default: return false;
  }
}

// A legend or axis labels: a set's name (mode 2), a text (3), an empty text
// (1); false for anything else; `given` false when left out.
bool label_mode(Machine& m, const Slot& s, std::int32_t& mode, std::string& text, bool& given) {
  given = true;
  switch (s.tag) {
    case tag::OMITTED: given = false; return true;
    case tag::SET:
      mode = 2;
      text = object_name(m.ws, m.env, ObjectKind::Set, s.ref);
      return true;
    case tag::TEXT:
      text = text_argument(m, s);
      mode = text.empty() ? 1 : 3;
      return true;
    default: return false;
  }
}

std::int32_t chart_request(Machine& m, ModelAccess& model, const Args& a) {
  std::string names = "*", type, header, legend, axis;
  std::int32_t legend_mode = 0, axis_mode = 0;
  bool has_legend = false, has_axis = false;
  std::int32_t bins = icell(m.env, prm::NUMBIN);
  if (a.size() > 6) return chart_run::BAD_ARGUMENT;
  if (!a.empty() && !chart_names(m, model, a[0], names)) return chart_run::BAD_ARGUMENT;
  for (std::size_t k = 1; k <= 2 && k < a.size(); ++k) {
    if (is_omitted(a[k])) continue;
    if (!is_text(a[k])) return chart_run::BAD_ARGUMENT;
    (k == 1 ? type : header) = text_argument(m, a[k]);
  }
  if (a.size() > 3 && !label_mode(m, a[3], legend_mode, legend, has_legend)) return chart_run::BAD_ARGUMENT;
  if (a.size() > 4 && !label_mode(m, a[4], axis_mode, axis, has_axis)) return chart_run::BAD_ARGUMENT;
  if (a.size() > 5 && is_value(a[5])) bins = static_cast<std::int32_t>(std::lround(a[5].value));
  else if (a.size() > 5 && !is_omitted(a[5])) return chart_run::BAD_ARGUMENT;

  const HostServices& h = host();
  std::int64_t handle = 0;
  if (h.CHARTCREATE(&m.env, &handle) == 0) return chart_run::REFUSED;
  std::int32_t st = run_status::OK;
  if (h.CHARTTEMPLATESTRING(&handle, names.c_str(), 1) == 0) st = chart_run::REFUSED;
  else if (!type.empty() && h.CHARTTYPE(&handle, type.c_str(), 1) == 0) st = chart_run::BAD_TYPE;
  else if (!header.empty() && h.CHARTHEADER(&handle, header.c_str(), 1) == 0) st = chart_run::REFUSED;
  else if (has_legend && h.CHARTLEGEND(&handle, &legend_mode, legend.c_str()) == 0) st = chart_run::REFUSED;
  else if (has_axis && h.CHARTAXISLABELS(&handle, &axis_mode, axis.c_str()) == 0) st = chart_run::REFUSED;
  else if (h.CHARTHISTOBINS(&handle, &bins) == 0) st = chart_run::REFUSED;
  else if (h.CHARTDISPLAY(&handle) == 0) st = chart_run::REFUSED;
  h.CHARTDELETE(&handle);
  return st;
}

}  // namespace

std::int32_t CHART_BUILDER(Machine& m, ModelAccess& model, std::int32_t opcode, const Slot* args, int count) {
  HostChart chart;
  if (!chart.create()) return chart_status::REFUSED;
  std::int32_t st = chart_status::BAD_ARGUMENT;
  if (count >= 1) st = fill_data_chart(m, model, opcode, Args(args, args + count), chart);
  if (st != chart_status::SHOWN) chart.remove();
  return st;
}

std::int32_t FUNCTION_CHART_BUILDER(RunFrame& f, std::int32_t opcode, const Slot* args, int count) {
  const bool two_d = opcode != op::CHARTPCURVE;
  if (two_d ? count != 13 : count < 9) return chart_run::BAD_ARGUMENT;
  HostChart chart;
  if (!chart.create()) return chart_run::REFUSED;
  const std::int32_t st = fill_function_chart(f, opcode, Args(args, args + count), chart);
  if (st != run_status::OK) chart.remove();
  return st;
}

std::int32_t chart_statement(RunFrame& f, std::int32_t opcode, std::int32_t count) {
  Machine& m = f.m;
  count = std::min(std::max(count, 0), m.sp);
  // The arguments are copied: the procedure runs of a function chart and the
  // texts they make leave the stack below them alone, but the slots are read
  // after those runs.
  const Args args(&m.stack[m.sp - count + 1], &m.stack[m.sp + 1]);
  m.sp -= count;
  if (!m.execute) return run_status::OK;
  if (opcode == op::CHART) return chart_request(m, f.model, args);
  if (opcode == op::CHARTPCURVE || opcode == op::CHARTPCONTOU || opcode == op::CHARTPSURFAC)
    return FUNCTION_CHART_BUILDER(f, opcode, args.data(), count);
  switch (CHART_BUILDER(m, f.model, opcode, args.data(), count)) {
    case chart_status::SHOWN: return run_status::OK;
    case chart_status::BAD_ARGUMENT: return chart_run::BAD_ARGUMENT;
    case chart_status::REFUSED: return chart_run::REFUSED;
    default: return chart_run::NO_MEMORY;
  }
}

}  // namespace tv
