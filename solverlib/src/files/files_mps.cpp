// MPS files: the reader (mps_reader.cpp) and the writer, both the
// library's own, so that objective sense, ranges, integer markers and the
// lines of errors come out as the model has them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "analysis/linear_model.h"
#include "files/mps_reader.h"
#include "store/guard.h"
#include "store/names.h"
#include "store/number_text.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {
namespace {

double finite_or_infinite(double v) {
  if (v >= PX_INFINITY) return PX_INFINITY;
  if (v <= -PX_INFINITY) return -PX_INFINITY;
  return v;
}

// Whether a name can stand in a field of the form: the free form splits
// lines at blanks, the fixed form reads 8 columns and drops the blanks
// around a field.
bool writable_name(const std::string& s, bool fixed) {
  if (s.empty() || s == "'MARKER'") return false;
  if (fixed && (s.size() > 8 || s.front() == ' ' || s.back() == ' ')) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f || (c == ' ' && !fixed)) return false;
  return true;
}

// The names of the file: the model's own where it has them and a
// generated one (R1, C1, OBJ, with a suffix where a name of the model
// takes it) where it has none. The fixed form writes generated names for
// all rows and columns when the model's do not fit its columns; the free
// form refuses names it cannot write.
struct FileNames {
  std::vector<std::string> rows, cols;
  std::string obj;
};

// The model's names in the file (see FileNames); PXERR_NAMES_NOT_WRITABLE
// with the reason when one cannot be written in the form.
int own_names(const Model& m, bool fixed, FileNames& out, std::string& why) {
  for (int pass = 0; pass < 2; ++pass) {
    // Rows (the objective among them) and columns are two sets of names.
    const bool rows = pass == 0;
    std::unordered_set<std::string> taken;
    std::vector<std::string>& list = rows ? out.rows : out.cols;
    const std::vector<std::string>& names = rows ? m.names.rows : m.names.vars;
    list.assign(rows ? m.program.rows.size() : static_cast<std::size_t>(m.program.n_vars), std::string());
    auto take = [&](const std::string& name, const char* what) {
      const char* fault = !writable_name(name, fixed) ? "cannot be written in the" : nullptr;
      if (fault == nullptr && !taken.insert(name).second) fault = "is given twice for the";
      if (fault == nullptr) return true;
      why = std::string("    The ") + what + " name \"" + name.substr(0, 80) + "\" " + fault +
            (fixed ? " fixed" : " free") + " form of MPS";
      return false;
    };
    if (rows && !m.names.obj_name.empty() && !take(m.names.obj_name, "objective")) return PXERR_NAMES_NOT_WRITABLE;
    for (std::size_t k = 0; k < list.size() && k < names.size(); ++k)
      if (!names[k].empty()) {
        if (!take(names[k], rows ? "row" : "column")) return PXERR_NAMES_NOT_WRITABLE;
        list[k] = names[k];
      }
    auto generate = [&](const std::string& base) {
      std::string name = base;
      for (int suffix = 1; taken.count(name) != 0; ++suffix) name = base + "_" + std::to_string(suffix);
      taken.insert(name);
      return name;
    };
    if (rows) out.obj = m.names.obj_name.empty() ? generate("OBJ") : m.names.obj_name;
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (list[k].empty()) list[k] = generate((rows ? "R" : "C") + std::to_string(k + 1));
      if (fixed && list[k].size() > 8) {
        why = "    A generated name does not fit the fixed form";
        return PXERR_NAMES_NOT_WRITABLE;
      }
    }
    if (fixed && out.obj.size() > 8) return PXERR_NAMES_NOT_WRITABLE;
  }
  return PXERR_NO_ERROR;
}

// The fixed form writes generated names for every row and column when the
// model's cannot all be written; the free form refuses.
int choose_names(const Model& m, bool fixed, FileNames& out, std::string& why) {
  const int rc = own_names(m, fixed, out, why);
  if (rc == 0 || !fixed) return rc;
  why.clear();
  out.rows.clear();
  out.cols.clear();
  for (std::size_t i = 0; i < m.program.rows.size(); ++i) out.rows.push_back("R" + std::to_string(i + 1));
  for (std::int32_t j = 0; j < m.program.n_vars; ++j) out.cols.push_back("C" + std::to_string(j + 1));
  out.obj = "OBJ";
  return PXERR_NO_ERROR;
}

// A number the reader takes back as the same double; the matrix holds only
// finite ones.
bool writable_numbers(const LinearModel& lp) {
  auto finite = [](const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
  };
  auto numbers = [](const std::vector<double>& v) {
    return std::none_of(v.begin(), v.end(), [](double x) { return std::isnan(x); });
  };
  return finite(lp.obj) && finite(lp.values) && std::isfinite(lp.obj_const) && numbers(lp.rhs) && numbers(lp.range) &&
         numbers(lp.lower) && numbers(lp.upper);
}

class MpsWriter {
 public:
  MpsWriter(std::FILE* out, const Model& m, const LinearModel& lp, const FileNames& names, bool fixed)
      : out_(out), m_(m), lp_(lp), names_(names), fixed_(fixed) {}

  void write() {
    std::string title = m_.names.title.empty() ? "MODEL" : m_.names.title;
    for (char& c : title)
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    std::fprintf(out_, "NAME          %s\n", title.c_str());
    if (lp_.sense == PX_MAX) std::fprintf(out_, "OBJSENSE\n    MAX\n");
    std::fprintf(out_, "ROWS\n");
    card("N", names_.obj);
    for (std::int32_t i = 0; i < lp_.n_rows; ++i)
      card(std::string(1, lp_.row_type[static_cast<std::size_t>(i)]), row(i));
    std::fprintf(out_, "COLUMNS\n");
    bool integer_block = false;
    int marker = 0;
    for (std::int32_t j = 0; j < lp_.n_cols; ++j) {
      const bool integer = lp_.var_type[static_cast<std::size_t>(j)] != 'C';
      if (integer != integer_block) {
        const std::string name = "MARKER" + std::to_string(marker++);
        std::fprintf(out_, fixed_ ? "    %-8s  'MARKER'                 %s\n" : " %s 'MARKER' %s\n", name.c_str(),
                     integer ? "'INTORG'" : "'INTEND'");
        integer_block = integer;
      }
      const double c = lp_.obj[static_cast<std::size_t>(j)];
      bool any = false;
      if (c != 0.0) {
        entry(col(j), names_.obj, c);
        any = true;
      }
      for (std::int64_t k = lp_.col_start[static_cast<std::size_t>(j)];
           k < lp_.col_start[static_cast<std::size_t>(j) + 1]; ++k) {
        entry(col(j), row(lp_.row_index[static_cast<std::size_t>(k)]), lp_.values[static_cast<std::size_t>(k)]);
        any = true;
      }
      if (!any) entry(col(j), names_.obj, 0.0);
    }
    if (integer_block)
      std::fprintf(out_, fixed_ ? "    %-8s  'MARKER'                 'INTEND'\n" : " %s 'MARKER' 'INTEND'\n",
                   ("MARKER" + std::to_string(marker)).c_str());
    std::fprintf(out_, "RHS\n");
    if (lp_.obj_const != 0.0) entry("RHS", names_.obj, -lp_.obj_const);
    for (std::int32_t i = 0; i < lp_.n_rows; ++i)
      if (lp_.rhs[static_cast<std::size_t>(i)] != 0.0) entry("RHS", row(i), lp_.rhs[static_cast<std::size_t>(i)]);
    bool ranges = false;
    for (std::int32_t i = 0; i < lp_.n_rows; ++i) {
      const double r = lp_.range[static_cast<std::size_t>(i)];
      if (r == 0.0) continue;
      if (!ranges) std::fprintf(out_, "RANGES\n");
      ranges = true;
      entry("RNG", row(i), r);
    }
    std::fprintf(out_, "BOUNDS\n");
    for (std::int32_t j = 0; j < lp_.n_cols; ++j) bounds(j);
    std::fprintf(out_, "ENDATA\n");
  }

 private:
  const std::string& col(std::int32_t j) const { return names_.cols[static_cast<std::size_t>(j)]; }
  const std::string& row(std::int32_t i) const { return names_.rows[static_cast<std::size_t>(i)]; }

  void card(const std::string& type, const std::string& name) {
    std::fprintf(out_, " %-2s %s\n", type.c_str(), name.c_str());
  }

  // One pair a line: in the fixed form a number longer than its field runs
  // on past it, with nothing after it.
  void entry(const std::string& a, const std::string& b, double v) {
    const std::string n = number_text(v);
    if (fixed_)
      std::fprintf(out_, n.size() <= 12 ? "    %-8s  %-8s  %12s\n" : "    %-8s  %-8s  %s\n", a.c_str(), b.c_str(),
                   n.c_str());
    else std::fprintf(out_, "    %s %s %s\n", a.c_str(), b.c_str(), n.c_str());
  }

  void bound(const char* type, std::int32_t j, const double* v) {
    if (v == nullptr) std::fprintf(out_, " %-2s BND       %s\n", type, col(j).c_str());
    else if (fixed_) {
      const std::string n = number_text(*v);
      std::fprintf(out_, n.size() <= 12 ? " %-2s BND       %-8s  %12s\n" : " %-2s BND       %-8s  %s\n", type,
                   col(j).c_str(), n.c_str());
    } else {
      std::fprintf(out_, " %s BND %s %s\n", type, col(j).c_str(), number_text(*v).c_str());
    }
  }

  void bounds(std::int32_t j) {
    const double lo = finite_or_infinite(lp_.lower[static_cast<std::size_t>(j)]);
    const double up = finite_or_infinite(lp_.upper[static_cast<std::size_t>(j)]);
    const char t = lp_.var_type[static_cast<std::size_t>(j)];
    if (t == 'B' && lo == 0.0 && up == 1.0) {
      bound("BV", j, nullptr);
      return;
    }
    if (lo == up) {
      bound("FX", j, &lo);
      return;
    }
    if (lo <= -PX_INFINITY && up >= PX_INFINITY) {
      bound("FR", j, nullptr);
      return;
    }
    if (lo == 0.0 && up < 0.0) {
      // A negative upper bound alone would lower the lower bound to minus
      // infinity: the zero lower bound is given after it.
      const double zero = 0.0;
      bound("UP", j, &up);
      bound("LO", j, &zero);
      return;
    }
    if (lo <= -PX_INFINITY) bound("MI", j, nullptr);
    else if (lo != 0.0) bound("LO", j, &lo);
    if (up < PX_INFINITY) bound("UP", j, &up);
    else if (t != 'C') bound("PL", j, nullptr);
  }

  std::FILE* out_;
  const Model& m_;
  const LinearModel& lp_;
  const FileNames& names_;
  bool fixed_;
};

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXreadMPSFile(pxModel handle, const char* file, int format) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (file == nullptr) return PXERR_INVALID_NULL;
  if (format != PX_MPS_FORMAT_FREE && format != PX_MPS_FORMAT_FIXED) return PXERR_INVALID_INPUT;
  m->file_error_line = 0;
  m->file_error_text.clear();
  LinearModel lp;
  const MpsError e = read_mps(file, format == PX_MPS_FORMAT_FIXED, lp);
  if (e.code != 0) {
    reset_model_data(*m);
    m->file_error_line = e.line;
    m->file_error_text = e.text;
    return e.code;
  }
  set_linear_model(*m, lp);
  return PXERR_NO_ERROR;
}

int PXwriteMPSFile(pxModel handle, const char* file, int format) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (file == nullptr) return PXERR_INVALID_NULL;
  if (!m->loaded) return PXERR_NO_MODEL_LOADED;
  if (format != PX_MPS_FORMAT_FREE && format != PX_MPS_FORMAT_FIXED) return PXERR_FORMAT_NOT_SUPPORTED;
  LinearModel lp;
  if (int rc = linear_model_of(*m, lp); rc != 0) return rc;
  if (!writable_numbers(lp)) return PXERR_NUMERIC_ERROR;
  // Everything is checked before the file is opened: a refusal leaves an
  // existing file as it was.
  const bool fixed = format == PX_MPS_FORMAT_FIXED;
  FileNames names;
  m->file_error_line = 0;
  if (int rc = choose_names(*m, fixed, names, m->file_error_text); rc != 0) return rc;
  std::FILE* out = std::fopen(file, "w");
  if (out == nullptr) return PXERR_UNABLE_TO_OPEN_FILE;
  MpsWriter(out, *m, lp, names, fixed).write();
  // A write that failed on the way (a full disk) leaves its mark on the stream.
  const bool written = std::ferror(out) == 0;
  return std::fclose(out) == 0 && written ? PXERR_NO_ERROR : PXERR_UNABLE_TO_OPEN_FILE;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXreadMPSFile(pxModel handle, const char* file, int format) {
  return guarded([&] { return api::PXreadMPSFile(handle, file, format); });
}
extern "C" int PXwriteMPSFile(pxModel handle, const char* file, int format) {
  return guarded([&] { return api::PXwriteMPSFile(handle, file, format); });
}
