// The MPS reader: sections NAME, OBJSENSE, ROWS, COLUMNS (with integer
// markers), RHS, RANGES, BOUNDS and ENDATA. Every complaint names its line.
#include "mps_reader.h"

#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace pelka {
namespace {

// Reads an MPS model, plain or gzip-compressed, into a LinearModel. Reader takes the file line by
// line: a header in the first column switches the current section, and an indented line goes to
// that section's handler as words. Handlers return false through fail, which records the error and
// ends the loop. Rows and columns get their indices in file order, and later sections find them by
// name. Right-hand sides and ranges wait in maps until finish, which runs only after ENDATA and
// completes the arrays.
enum class Section { none, name, objsense, rows, columns, rhs, ranges, bounds, quadobj, qmatrix, end };

// Serves one file: section, name maps and first-set names carry over from line to line and are not
// reset, so each read needs a new Reader. The model is held by reference and must outlive it.
class Reader {
 public:
  Reader(bool fixed, LinearModel& lp) : fixed_(fixed), lp_(lp) {}

  // The loop ends on a bad line, on ENDATA or at the end of the file; lines after ENDATA are not
  // read. On an error finish is skipped, so the model is left partly filled.
  MpsError run(const std::string& file) {
    gzFile in = gzopen(file.c_str(), "rb");
    if (in == nullptr) return {PXERR_UNABLE_TO_OPEN_FILE, 0, "    Unable to open the file."};
    std::vector<char> buffer(1 << 16);
    std::string line;
    bool ok = true;
    while (ok && section_ != Section::end) {
      if (!read_line(in, buffer, line)) break;
      ++line_no_;
      ok = handle(line);
    }
    gzclose(in);
    if (!ok) return error_;
    if (section_ != Section::end) {
      fail(line_no_, "The file ends before ENDATA", "");
      return error_;
    }
    finish();
    return {};
  }

 private:
  // gzgets returns at most one buffer of text, so longer lines are joined from several calls. A
  // last line without a newline still counts; false means that nothing was left to read.
  static bool read_line(gzFile in, std::vector<char>& buffer, std::string& line) {
    line.clear();
    while (true) {
      if (gzgets(in, buffer.data(), static_cast<int>(buffer.size())) == nullptr) return !line.empty();
      line += buffer.data();
      if (!line.empty() && line.back() == '\n') break;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return true;
  }

  // Returns false so that a handler can record the error and stop in one statement. At most 150
  // characters of the offending text are quoted.
  bool fail(int line, const std::string& what, const std::string& text) {
    error_.code = PXERR_BAD_FILE;
    error_.line = line;
    error_.text = "    " + what + (text.empty() ? "" : ": " + text.substr(0, 150));
    return false;
  }
  bool fail(const std::string& what) { return fail(line_no_, what + " at line " + std::to_string(line_no_), current_); }

  static std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
      std::size_t j = i;
      while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
      if (j > i) out.push_back(s.substr(i, j - i));
      i = j;
    }
    return out;
  }

  // The fields of a fixed-form line: columns 2-3, 5-12, 15-22, 25-36,
  // 40-47, 50-61; empty fields are left out.
  static std::vector<std::string> fixed_fields(const std::string& s) {
    // Offsets count from 0 and TO is exclusive: columns 5-12 are offsets 4 to 11, hence 4 and 12.
    static constexpr int FROM[] = {1, 4, 14, 24, 39, 49}, TO[] = {3, 12, 22, 36, 47, 61};
    std::vector<std::string> out;
    for (int f = 0; f < 6; ++f) {
      if (static_cast<int>(s.size()) <= FROM[f]) break;
      std::string v = s.substr(static_cast<std::size_t>(FROM[f]), static_cast<std::size_t>(TO[f] - FROM[f]));
      const auto a = v.find_first_not_of(' '), b = v.find_last_not_of(' ');
      if (a != std::string::npos) out.push_back(v.substr(a, b - a + 1));
    }
    return out;
  }

  // The whole word must be a number: "1x" fails, and so do "nan" and the overflowing "1e400".
  // strtod accepts "inf", so an infinite value passes.
  bool number(const std::string& s, double& v) {
    char* end = nullptr;
    errno = 0;
    v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || errno == ERANGE || std::isnan(v))
      return fail("Bad number \"" + s + "\"");
    return true;
  }

  // Blank lines and lines starting with an asterisk are skipped but still counted, so line numbers
  // in errors match the file.
  bool handle(const std::string& line) {
    current_ = line;
    if (line.empty() || line[0] == '*') return true;
    if (line.find_first_not_of(" \t") == std::string::npos) return true;
    if (line[0] != ' ' && line[0] != '\t') return header(line);
    std::vector<std::string> w = words(line);
    // Even in fixed form the words are tried first, so loosely aligned files still read. Only a
    // wrong count falls back to cutting by position: a column named "MY COL" with one entry splits
    // into 4 words, which does not fit, while the cut keeps the name whole.
    if (fixed_ && !fits(w) && section_ != Section::objsense) w = fixed_fields(line);
    if (w.empty()) return fail("Nothing in the fields of the line");
    switch (section_) {
      case Section::objsense: return objsense(w);
      case Section::rows: return row(w);
      case Section::columns: return column(w);
      case Section::rhs:
      case Section::ranges: return rhs_or_range(w);
      case Section::bounds: return bound(w);
      case Section::quadobj:
      case Section::qmatrix: return quadratic(w);
      default: return fail("Data outside a section");
    }
  }

  // Whether the words of a line are as many as its section allows.
  bool fits(const std::vector<std::string>& w) const {
    const std::size_t n = w.size();
    switch (section_) {
      case Section::rows: return n == 2;
      case Section::columns: return n == 3 || n == 5;
      case Section::rhs:
      case Section::ranges: return n >= 2 && n <= 5;
      case Section::bounds: return n >= 2 && n <= 4;
      case Section::quadobj:
      case Section::qmatrix: return n == 3;
      default: return true;
    }
  }

  bool header(const std::string& line) {
    const std::vector<std::string> w = words(line);
    const std::string& key = w[0];
    if (key == "NAME") {
      lp_.names.title = w.size() > 1 ? w[1] : "";
      section_ = Section::name;
    } else if (key == "OBJSENSE") {
      section_ = Section::objsense;
      // The sense may stand on the header line itself or on a data line below it.
      if (w.size() > 1) return objsense({w[1]});
    } else if (key == "ROWS") {
      section_ = Section::rows;
    } else if (key == "COLUMNS") {
      // column must tell objective entries from row entries by name, so the objective has to be
      // known before the first column.
      if (!have_objective_) return fail("COLUMNS before an objective row");
      section_ = Section::columns;
    } else if (key == "RHS") {
      if (section_ != Section::columns) return fail("RHS out of place");
      section_ = Section::rhs;
    } else if (key == "RANGES") {
      section_ = Section::ranges;
    } else if (key == "BOUNDS") {
      section_ = Section::bounds;
    } else if (key == "QUADOBJ" || key == "QMATRIX") {
      // The quadratic objective 1/2 x'Qx: QUADOBJ lists each entry of one
      // triangle, QMATRIX every entry of the matrix.
      section_ = key == "QUADOBJ" ? Section::quadobj : Section::qmatrix;
    } else if (key == "ENDATA") {
      // Needed for files without a COLUMNS section, where the check above never ran.
      if (!have_objective_) return fail("No objective row");
      section_ = Section::end;
    } else {
      return fail("Unknown section " + key);
    }
    return true;
  }

  bool objsense(const std::vector<std::string>& w) {
    if (w.size() != 1) return fail("Bad OBJSENSE line");
    if (w[0] == "MAX" || w[0] == "MAXIMIZE") lp_.sense = PX_MAX;
    else if (w[0] == "MIN" || w[0] == "MINIMIZE") lp_.sense = PX_MIN;
    else return fail("Unknown objective sense " + w[0]);
    return true;
  }

  bool row(const std::vector<std::string>& w) {
    if (w.size() != 2 || w[0].size() != 1) return fail("Bad row line");
    const char t = w[0][0];
    if (t != 'N' && t != 'L' && t != 'G' && t != 'E') return fail("Unknown row type " + w[0]);
    if (rows_.count(w[1]) != 0 || (have_objective_ && w[1] == lp_.names.obj_name))
      return fail("Row " + w[1] + " given twice");
    // The first N row becomes the objective and gets no row index. Later N rows are stored as
    // ordinary rows of type N.
    if (t == 'N' && !have_objective_) {
      have_objective_ = true;
      lp_.names.obj_name = w[1];
      return true;
    }
    rows_[w[1]] = lp_.n_rows++;
    lp_.row_type.push_back(t);
    lp_.names.rows.push_back(w[1]);
    return true;
  }

  // The row of a name: -1 the objective; -2 unknown.
  int row_of(const std::string& name) const {
    if (name == lp_.names.obj_name) return -1;
    const auto it = rows_.find(name);
    return it == rows_.end() ? -2 : it->second;
  }

  // A line holds a column name and one or two pairs of row and value, or a marker that switches
  // the type given to the columns that follow.
  bool column(const std::vector<std::string>& w) {
    if (w.size() == 3 && w[1] == "'MARKER'") {
      if (w[2] == "'INTORG'") integer_ = true;
      else if (w[2] == "'INTEND'") integer_ = false;
      else return fail("Unknown marker " + w[2]);
      return true;
    }
    if (w.size() != 3 && w.size() != 5) return fail("Bad column line");
    // The count is tested first because back() on an empty list is undefined. A new name opens a
    // column whose entries start at the current end of values; the entries must therefore be
    // contiguous, or later ones would fall into another column's span.
    if (lp_.n_cols == 0 || w[0] != lp_.names.vars.back()) {
      if (cols_.count(w[0]) != 0) return fail("Column " + w[0] + " is not contiguous");
      cols_[w[0]] = lp_.n_cols++;
      lp_.names.vars.push_back(w[0]);
      lp_.obj.push_back(0.0);
      lp_.var_type.push_back(integer_ ? 'I' : 'C');
      lp_.col_start.push_back(static_cast<std::int64_t>(lp_.values.size()));
    }
    for (std::size_t k = 1; k + 1 < w.size(); k += 2) {
      double v;
      if (!number(w[k + 1], v)) return false;
      const int r = row_of(w[k]);
      if (r == -2) return fail("Unknown row " + w[k]);
      // Objective entries add up when repeated, while entries of a row are appended one by one
      // without merging.
      if (r == -1) lp_.obj.back() += v;
      else {
        lp_.row_index.push_back(r);
        lp_.values.push_back(v);
      }
    }
    return true;
  }

  bool rhs_or_range(const std::vector<std::string>& w) {
    // An odd count of words starts with the set name.
    const std::size_t first = w.size() % 2 == 1 ? 1 : 0;
    if (w.size() < 2 + first) return fail("Bad line");
    const std::string set = first ? w[0] : "";
    std::string& kept = section_ == Section::rhs ? lp_.names.rhs_name : lp_.names.range_name;
    // Lines of other sets are skipped before their names and numbers are checked, so errors in
    // them are not reported.
    if (!set_seen(section_ == Section::rhs ? rhs_set_ : range_set_, set, kept)) return true;
    for (std::size_t k = first; k + 1 < w.size(); k += 2) {
      double v;
      if (!number(w[k + 1], v)) return false;
      const int r = row_of(w[k]);
      if (r == -2) return fail("Unknown row " + w[k]);
      if (section_ == Section::rhs) {
        // The objective's right-hand side is its constant with the sign turned: 5 gives a constant
        // of -5. A range on the objective is ignored, and a repeated entry for a row replaces the
        // earlier one.
        if (r == -1) lp_.obj_const = -v;
        else rhs_[static_cast<std::size_t>(r)] = v;
      } else if (r >= 0) {
        range_[static_cast<std::size_t>(r)] = v;
      }
    }
    return true;
  }

  // Only the first set of a section counts; true when `set` is that one.
  static bool set_seen(std::string& first, const std::string& set, std::string& kept) {
    // An unnamed set is stored as a single blank, because an empty string means that no set has
    // been seen yet.
    if (first.empty()) {
      first = set.empty() ? " " : set;
      kept = set;
    }
    return first == (set.empty() ? " " : set);
  }

  bool quadratic(const std::vector<std::string>& w) {
    if (w.size() != 3) return fail("Bad quadratic line");
    const auto i = cols_.find(w[0]), j = cols_.find(w[1]);
    if (i == cols_.end()) return fail("Unknown column " + w[0]);
    if (j == cols_.end()) return fail("Unknown column " + w[1]);
    double v;
    if (!number(w[2], v)) return false;
    // Stores each pair with the smaller index first, so both triangles of QMATRIX name the same
    // product.
    const std::int32_t a = std::min(i->second, j->second), b = std::max(i->second, j->second);
    // The coefficient of x_a x_b in the objective.
    const double coef = a == b || section_ == Section::qmatrix ? 0.5 * v : v;
    lp_.quad_obj.push_back({a, b, coef});
    return true;
  }

  // Bounds apply in file order, each changing only its own side or sides, so a later line
  // overrides an earlier one.
  bool bound(const std::vector<std::string>& w) {
    static const char* const WITH_VALUE[] = {"UP", "LO", "FX", "LI", "UI"};
    static const char* const WITHOUT[] = {"FR", "MI", "PL", "BV"};
    const std::string& type = w[0];
    bool needs_value = false, known = false;
    for (const char* t : WITH_VALUE) if (type == t) known = needs_value = true;
    for (const char* t : WITHOUT) if (type == t) known = true;
    if (!known) return fail("Unknown bound type " + type);
    // type [set] column [value]
    std::size_t col_at;
    if (needs_value) {
      if (w.size() != 3 && w.size() != 4) return fail("Bad bound line");
      // The word count tells whether a set name is there: "UP X 4" puts the column at word 1, "UP
      // BND X 4" at word 2.
      col_at = w.size() == 4 ? 2 : 1;
    } else {
      // Types without a value accept a trailing one and ignore it: "BV BND X 1" still takes X.
      col_at = w.size() >= 3 ? 2 : 1;
      if (w.size() < 2) return fail("Bad bound line");
    }
    const std::string set = col_at == 2 ? w[1] : "";
    if (!set_seen(bound_set_, set, lp_.names.bound_name)) return true;
    const auto it = cols_.find(w[col_at]);
    if (it == cols_.end()) return fail("Unknown column " + w[col_at]);
    const auto j = static_cast<std::size_t>(it->second);
    double v = 0.0;
    if (needs_value && !number(w[col_at + 1], v)) return false;
    ensure_bounds();
    double& lo = lp_.lower[j];
    double& up = lp_.upper[j];
    if (type == "UP" || type == "UI") {
      up = v;
      // UP -5 on a column whose lower bound is 0 gives [-infinity, -5] instead of an empty range.
      // A lower bound other than 0 stays.
      if (v < 0 && lo == 0.0) lo = -PX_INFINITY;
    } else if (type == "LO" || type == "LI") {
      lo = v;
    } else if (type == "FX") {
      lo = up = v;
    } else if (type == "FR") {
      lo = -PX_INFINITY;
      up = PX_INFINITY;
    } else if (type == "MI") {
      lo = -PX_INFINITY;
    } else if (type == "PL") {
      up = PX_INFINITY;
    } else if (type == "BV") {
      lo = 0.0;
      up = 1.0;
      lp_.var_type[j] = 'B';
    }
    if (type == "LI" || type == "UI") lp_.var_type[j] = 'I';
    return true;
  }

  // Gives every column, integer ones included, the default range from 0 to infinity. The arrays
  // are sized once from the current column count, so the columns must have been read by then.
  void ensure_bounds() {
    if (lp_.lower.empty()) {
      lp_.lower.assign(static_cast<std::size_t>(lp_.n_cols), 0.0);
      lp_.upper.assign(static_cast<std::size_t>(lp_.n_cols), PX_INFINITY);
    }
  }

  // Bounds come first because files without a BOUNDS section have none yet and the last loop reads
  // them.
  void finish() {
    ensure_bounds();
    // Closes the last column: two columns with 2 and 3 entries have starts 0 and 2, and this adds
    // 5.
    lp_.col_start.push_back(static_cast<std::int64_t>(lp_.values.size()));
    lp_.rhs.resize(static_cast<std::size_t>(lp_.n_rows), 0.0);
    lp_.range.resize(static_cast<std::size_t>(lp_.n_rows), 0.0);
    for (const auto& [r, v] : rhs_) lp_.rhs[r] = v;
    for (const auto& [r, v] : range_) lp_.range[r] = v;
    // Integer columns whose final range is exactly [0, 1] become binary; this has to wait until
    // all bounds are in.
    for (std::size_t j = 0; j < lp_.var_type.size(); ++j)
      if (lp_.var_type[j] == 'I' && lp_.lower[j] == 0.0 && lp_.upper[j] == 1.0) lp_.var_type[j] = 'B';
  }

  bool fixed_;
  LinearModel& lp_;
  Section section_ = Section::none;
  int line_no_ = 0;
  std::string current_;
  bool have_objective_ = false;
  bool integer_ = false;
  std::unordered_map<std::string, int> rows_, cols_;
  // Keyed by row index; rows not mentioned in the file get 0 in finish.
  std::unordered_map<std::size_t, double> rhs_, range_;
  std::string rhs_set_, range_set_, bound_set_;
  MpsError error_;
};

}  // namespace

// Whatever the model held before is discarded, even when the file cannot be opened.
MpsError read_mps(const std::string& file, bool fixed, LinearModel& lp) {
  lp = LinearModel{};
  return Reader(fixed, lp).run(file);
}

}  // namespace pelka
