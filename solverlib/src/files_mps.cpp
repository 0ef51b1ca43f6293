// MPS files: the reader (mps_reader.cpp) and the writer, both the
// library's own, so that objective sense, ranges, integer markers and the
// lines of errors come out as the model has them.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "guard.h"
#include "linear_model.h"
#include "mps_reader.h"
#include "names.h"
#include "store.h"

using namespace pelka;

namespace pelka {
namespace {

// Reads an MPS file into a model and writes a model out as one. Reading parses into a local
// LinearModel and hands it to set_linear_model only when the whole file was accepted. Writing gets
// a LinearModel from linear_model_of and lets MpsWriter print it section by section. Names come
// from the Model and numbers from the LinearModel, so both must describe the same rows and
// columns.
double finite_or_infinite(double v) {
  if (v >= PX_INFINITY) return PX_INFINITY;
  if (v <= -PX_INFINITY) return -PX_INFINITY;
  return v;
}

// Lines read by their words are split at blanks and tabs, so a name holding one would fall apart:
// "unit cost" is written as unit_cost. The length stays the same.
std::string mps_name(std::string s) {
  for (char& c : s)
    if (c == ' ' || c == '\t') c = '_';
  return s;
}

// The writer: fixed columns when every name fits in 8 characters, else the
// names become generic (fixed form) or stay whole (free form).
class MpsWriter {
 public:
  // In the fixed form a single 9-character name is enough to turn all columns into C1, C2 and so
  // on, all rows into R1, R2 and the objective into OBJ. generic_ is cleared first because col,
  // row and objective read it: the lengths measured must be those of the real names.
  MpsWriter(std::FILE* out, const Model& m, const LinearModel& lp, bool fixed)
      : out_(out), m_(m), lp_(lp), fixed_(fixed) {
    generic_ = false;
    if (fixed_) {
      auto too_long = [](const std::string& s) { return s.size() > 8; };
      for (std::int32_t j = 0; j < lp.n_cols && !generic_; ++j) generic_ = too_long(col(j));
      for (std::int32_t i = 0; i < lp.n_rows && !generic_; ++i) generic_ = too_long(row(i));
      generic_ = generic_ || too_long(objective());
    }
  }

  void write() {
    const std::string title = m_.names.title.empty() ? "MODEL" : mps_name(m_.names.title);
    std::fprintf(out_, "NAME          %s\n", title.c_str());
    if (lp_.sense == PX_MAX) std::fprintf(out_, "OBJSENSE\n    MAX\n");
    std::fprintf(out_, "ROWS\n");
    // The reader takes the first N row as the objective, so this card must come before any other
    // row of type N.
    card("N", objective());
    for (std::int32_t i = 0; i < lp_.n_rows; ++i)
      card(std::string(1, lp_.row_type[static_cast<std::size_t>(i)]), row(i));
    std::fprintf(out_, "COLUMNS\n");
    bool integer_block = false;
    int marker = 0;
    for (std::int32_t j = 0; j < lp_.n_cols; ++j) {
      const bool integer = lp_.var_type[static_cast<std::size_t>(j)] != 'C';
      // Markers stand only where integrality changes: types C, I, B, C give INTORG before the
      // second column and INTEND before the fourth.
      if (integer != integer_block) {
        const std::string name = "MARKER" + std::to_string(marker++);
        std::fprintf(out_, fixed_ ? "    %-8s  'MARKER'                 %s\n" : " %s 'MARKER' %s\n",
                     name.c_str(), integer ? "'INTORG'" : "'INTEND'");
        integer_block = integer;
      }
      const double c = lp_.obj[static_cast<std::size_t>(j)];
      bool any = false;
      if (c != 0.0) { entry(col(j), objective(), c); any = true; }
      for (std::int64_t k = lp_.col_start[static_cast<std::size_t>(j)]; k < lp_.col_start[static_cast<std::size_t>(j) + 1]; ++k) {
        entry(col(j), row(lp_.row_index[static_cast<std::size_t>(k)]), lp_.values[static_cast<std::size_t>(k)]);
        any = true;
      }
      // The reader learns of a column only from its lines in this section, so an empty column gets
      // an explicit zero.
      if (!any) entry(col(j), objective(), 0.0);
    }
    if (integer_block)
      std::fprintf(out_, fixed_ ? "    %-8s  'MARKER'                 'INTEND'\n" : " %s 'MARKER' 'INTEND'\n",
                   ("MARKER" + std::to_string(marker)).c_str());
    std::fprintf(out_, "RHS\n");
    // The constant goes out with its sign turned: 5 is written as -5, and the reader negates it
    // back.
    if (lp_.obj_const != 0.0) entry("RHS", objective(), -lp_.obj_const);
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
  std::string col(std::int32_t j) const { return generic_ ? "C" + std::to_string(j + 1) : mps_name(var_name(m_, j)); }
  std::string row(std::int32_t i) const { return generic_ ? "R" + std::to_string(i + 1) : mps_name(row_name(m_, i)); }
  std::string objective() const { return generic_ ? "OBJ" : mps_name(objective_name(m_)); }

  // Twelve digits keep a number short where they reproduce the value, as for 0.1; 1/3 fails the
  // comparison and gets 17 digits, enough to restore any finite double.
  static std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.12g", v);
    if (std::strtod(buf, nullptr) != v) std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
  }

  void card(const std::string& type, const std::string& name) {
    std::fprintf(out_, " %-2s %s\n", type.c_str(), name.c_str());
  }

  // The padded form ends at column 36. A longer number goes out with single blanks, which cannot
  // leave both columns 13 and 14 empty, so the reader takes that line by its words.
  void entry(const std::string& a, const std::string& b, double v) {
    const std::string n = number(v);
    if (fixed_ && n.size() <= 12) std::fprintf(out_, "    %-8s  %-8s  %12s\n", a.c_str(), b.c_str(), n.c_str());
    else std::fprintf(out_, "    %s %s %s\n", a.c_str(), b.c_str(), n.c_str());
  }

  // In the fixed form a number over 12 characters runs past column 36, which the reader accepts
  // because nothing follows it.
  void bound(const char* type, std::int32_t j, const double* v) {
    if (v == nullptr) std::fprintf(out_, " %-2s BND       %s\n", type, col(j).c_str());
    else if (fixed_) std::fprintf(out_, " %-2s BND       %-8s  %12s\n", type, col(j).c_str(), number(*v).c_str());
    else std::fprintf(out_, " %s BND %s %s\n", type, col(j).c_str(), number(*v).c_str());
  }

  // A continuous column from 0 to infinity has the default bounds and prints nothing; 2 to 8 gives
  // LO 2 and UP 8, and no lower limit with 8 above gives MI and UP 8.
  void bounds(std::int32_t j) {
    const double lo = finite_or_infinite(lp_.lower[static_cast<std::size_t>(j)]);
    const double up = finite_or_infinite(lp_.upper[static_cast<std::size_t>(j)]);
    const char t = lp_.var_type[static_cast<std::size_t>(j)];
    if (t == 'B' && lo == 0.0 && up == 1.0) { bound("BV", j, nullptr); return; }
    if (lo == up) { bound("FX", j, &lo); return; }
    if (lo <= -PX_INFINITY && up >= PX_INFINITY) { bound("FR", j, nullptr); return; }
    if (lo <= -PX_INFINITY) bound("MI", j, nullptr);
    else if (lo != 0.0) bound("LO", j, &lo);
    // An integer column without an upper bound gets an explicit PL, since some MPS readers
    // otherwise assume an upper bound of 1.
    if (up < PX_INFINITY) bound("UP", j, &up);
    else if (t != 'C') bound("PL", j, nullptr);
  }

  std::FILE* out_;
  const Model& m_;
  const LinearModel& lp_;
  bool fixed_;
  bool generic_;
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
  // Opening for writing empties an existing file, so it waits until the conversion has succeeded.
  std::FILE* out = std::fopen(file, "w");
  if (out == nullptr) return PXERR_UNABLE_TO_OPEN_FILE;
  MpsWriter(out, *m, lp, format == PX_MPS_FORMAT_FIXED).write();
  return std::fclose(out) == 0 ? PXERR_NO_ERROR : PXERR_UNABLE_TO_OPEN_FILE;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXreadMPSFile(pxModel handle, const char* file, int format) {
  return guarded([&] { return api::PXreadMPSFile(handle, file, format); });
}
extern "C" int PXwriteMPSFile(pxModel handle, const char* file, int format) {
  return guarded([&] { return api::PXwriteMPSFile(handle, file, format); });
}
