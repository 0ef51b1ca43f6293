// The MPS reader: sections NAME, OBJSENSE, ROWS, COLUMNS (with integer
// markers), RHS, RANGES, BOUNDS, QUADOBJ, QMATRIX and ENDATA. Every
// complaint names its line.
//
// The fixed form reads a data line by its columns (fields at 2-3, 5-12,
// 15-22, 25-36, 40-47 and 50-61), so that names may hold blanks; a number
// may run past its field when nothing follows it, and what stands after
// column 62 is not read. A line that is not laid
// out in those columns is read by its words, as the free form reads every
// line. Lines are taken from the file's buffer as they stand: nothing is
// allocated per line and names are looked up without copying them.
#include "files/mps_reader.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "files/line_source.h"
#include "files/name_index.h"
#include "store/number_text.h"

namespace pelka {
namespace {

enum class Section { none, name, objsense, rows, columns, rhs, ranges, bounds, quadobj, qmatrix, end };

using Field = std::string_view;

// The six fields of a data line (index 0 is field 1).
struct Fields {
  Field f[6];
};

Field trim(Field s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool blank_from(Field line, std::size_t from) {
  for (std::size_t k = from; k < line.size(); ++k)
    if (line[k] != ' ') return false;
  return true;
}

// Columns first..last (1-based) of the line, blanks around taken off.
Field columns(Field line, std::size_t first, std::size_t last) {
  if (line.size() < first) return {};
  return trim(line.substr(first - 1, last - first + 1));
}

bool blank_columns(Field line, std::size_t first, std::size_t last) {
  for (std::size_t c = first; c <= last && c <= line.size(); ++c)
    if (line[c - 1] != ' ') return false;
  return true;
}

// A number field that starts in column `first` and ends by column `last`,
// or runs further when the rest of the line is blank. Sets `to` to the
// column after the field's text (0 when the field ran past `last`).
bool number_field(Field line, std::size_t first, std::size_t last, Field& out, std::size_t& to) {
  out = {};
  to = last + 1;
  std::size_t s = first;
  while (s <= last && s <= line.size() && line[s - 1] == ' ') ++s;
  if (s > last || s > line.size()) return true;
  std::size_t e = s;
  while (e <= line.size() && line[e - 1] != ' ') ++e;
  out = line.substr(s - 1, e - s);
  if (e - 1 > last) {
    to = 0;
    return blank_from(line, e - 1);
  }
  return blank_columns(line, e, last);
}

// The fields of a line laid out in the fixed columns; false when it is not.
bool column_fields(Field line, Fields& out) {
  if (line.find('\t') != Field::npos) return false;
  if (!blank_columns(line, 1, 1) || !blank_columns(line, 4, 4) || !blank_columns(line, 13, 14) ||
      !blank_columns(line, 23, 24))
    return false;
  out = Fields{};
  out.f[0] = columns(line, 2, 3);
  out.f[1] = columns(line, 5, 12);
  out.f[2] = columns(line, 15, 22);
  std::size_t to = 0;
  if (!number_field(line, 25, 36, out.f[3], to)) return false;
  if (to == 0) return true;  // a long number ends the line
  if (!blank_columns(line, 37, 39)) return false;
  out.f[4] = columns(line, 40, 47);
  if (!blank_columns(line, 48, 49)) return false;
  if (!number_field(line, 50, 61, out.f[5], to)) return false;
  // Past column 61 a card holds nothing of the model (sequence numbers).
  return to == 0 || blank_columns(line, 62, 62);
}

class Reader {
 public:
  Reader(bool fixed, LinearModel& lp) : fixed_(fixed), lp_(lp), rows_(lp.names.rows), cols_(lp.names.vars) {}

  MpsError run(const std::string& file) {
    if (source_.open(file) != 0) return {source_.error(), 0, source_.error_text()};
    Field line;
    bool ok = true;
    while (ok && section_ != Section::end && source_.next(line)) ok = handle(line);
    if (!ok) return error_;
    if (source_.error() != 0) return {source_.error(), source_.line_number(), source_.error_text()};
    if (section_ != Section::end) {
      fail_at(source_.line_number(), "The file ends before ENDATA");
      return error_;
    }
    finish();
    return {};
  }

 private:
  bool fail_at(int line, const std::string& what) {
    error_.code = PXERR_BAD_FILE;
    error_.line = line;
    error_.text = "    " + what;
    return false;
  }
  bool fail(const std::string& what) {
    std::string text = what + " at line " + std::to_string(source_.line_number());
    if (!current_.empty()) text += ": " + std::string(current_.substr(0, 150));
    return fail_at(source_.line_number(), text);
  }

  // The words of a line, at most 8 (a ninth makes the line too long).
  static int words(Field s, Field (&w)[9]) {
    int n = 0;
    std::size_t i = 0;
    while (i < s.size() && n < 9) {
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
      std::size_t j = i;
      while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
      if (j > i) w[n++] = s.substr(i, j - i);
      i = j;
    }
    return n;
  }

  // The fields of a line read by its words, by what its section holds.
  bool word_fields(Field line, Fields& out) {
    Field w[9];
    const int n = words(line, w);
    out = Fields{};
    auto from = [&](int field, int first, int count) {
      for (int k = 0; k < count; ++k) out.f[field + k] = w[first + k];
    };
    switch (section_) {
      case Section::rows:
        if (n != 2) return fail("Bad row line");
        from(0, 0, 2);
        return true;
      case Section::columns:
        if (n != 3 && n != 5) return fail("Bad column line");
        from(1, 0, n);
        return true;
      case Section::rhs:
      case Section::ranges:
        // An odd count of words starts with the set name.
        if (n < 2 || n > 5) return fail("Bad line");
        if (n % 2 == 1) from(1, 0, n);
        else from(2, 0, n);
        return true;
      case Section::quadobj:
      case Section::qmatrix:
        if (n != 3) return fail("Bad quadratic line");
        from(1, 0, 3);
        return true;
      case Section::bounds: {
        if (n < 2 || n > 4) return fail("Bad bound line");
        out.f[0] = w[0];
        const bool valued = needs_value(w[0]);
        if (n == 4 || (n == 3 && !valued)) from(1, 1, n - 1);
        else from(2, 1, n - 1);
        return true;
      }
      default: return fail("Data outside a section");
    }
  }

  // Whether fields read by columns make a line of the section.
  bool fits(const Fields& l) const {
    const auto& f = l.f;
    switch (section_) {
      case Section::rows:
        return !f[0].empty() && !f[1].empty() && f[2].empty() && f[3].empty() && f[4].empty() && f[5].empty();
      case Section::columns:
        if (!f[0].empty() || f[1].empty() || f[2].empty()) return false;
        if (f[2] == "'MARKER'") return true;
        return !f[3].empty() && f[4].empty() == f[5].empty();
      case Section::rhs:
      case Section::ranges: return f[0].empty() && !f[2].empty() && !f[3].empty() && f[4].empty() == f[5].empty();
      case Section::bounds: return !f[0].empty() && !f[2].empty() && f[4].empty() && f[5].empty();
      case Section::quadobj:
      case Section::qmatrix:
        return f[0].empty() && !f[1].empty() && !f[2].empty() && !f[3].empty() && f[4].empty() && f[5].empty();
      default: return false;
    }
  }

  bool number(Field s, double& v) {
    if (!parse_number(s, v)) return fail("Bad number \"" + std::string(s.substr(0, 40)) + "\"");
    return true;
  }
  bool finite_number(Field s, double& v) {
    if (!number(s, v)) return false;
    if (!std::isfinite(v)) return fail("A coefficient that is not finite");
    return true;
  }

  bool handle(Field line) {
    current_ = line;
    if (line.empty() || line[0] == '*') return true;
    if (line.find_first_not_of(" \t") == Field::npos) return true;
    if (line[0] != ' ' && line[0] != '\t') return header(line);
    if (section_ == Section::objsense) return objsense(trim(line));
    // In the fixed form the first field of an RHS or RANGES line (columns
    // 2 and 3) is empty: text there is not a set name read by its words.
    // (A line indented by a tab is not laid out in columns.)
    if (fixed_ && (section_ == Section::rhs || section_ == Section::ranges) && line[0] == ' ' &&
        line.substr(1, 2).find_first_not_of(" \t") != Field::npos)
      return fail(std::string("Text in the first field of an ") + (section_ == Section::rhs ? "RHS" : "RANGES") +
                  " line");
    Fields l;
    if (!(fixed_ && column_fields(line, l) && fits(l)) && !word_fields(line, l)) return false;
    switch (section_) {
      case Section::rows: return row(l);
      case Section::columns: return column(l);
      case Section::rhs:
      case Section::ranges: return rhs_or_range(l);
      case Section::bounds: return bound(l);
      case Section::quadobj:
      case Section::qmatrix: return quadratic(l);
      default: return fail("Data outside a section");
    }
  }

  bool header(Field line) {
    Field w[9];
    const int n = words(line, w);
    const Field key = w[0];
    if (key == "NAME") {
      const Field rest = trim(line.substr(4));
      lp_.names.title = std::string(rest);
      section_ = Section::name;
    } else if (key == "OBJSENSE") {
      section_ = Section::objsense;
      if (n > 1) return objsense(w[1]);
    } else if (key == "ROWS") {
      section_ = Section::rows;
    } else if (key == "COLUMNS") {
      if (!have_objective_) return fail("COLUMNS before an objective row");
      section_ = Section::columns;
      mark_.assign(static_cast<std::size_t>(lp_.n_rows), -1);
    } else if (key == "RHS") {
      if (section_ != Section::columns) return fail("RHS out of place");
      start_values();
      section_ = Section::rhs;
    } else if (key == "RANGES") {
      start_values();
      section_ = Section::ranges;
    } else if (key == "BOUNDS") {
      start_values();
      ensure_bounds();
      section_ = Section::bounds;
    } else if (key == "QUADOBJ" || key == "QMATRIX") {
      // The quadratic objective 1/2 x'Qx: QUADOBJ lists each entry of one
      // triangle, QMATRIX every entry of the matrix.
      section_ = key == "QUADOBJ" ? Section::quadobj : Section::qmatrix;
    } else if (key == "ENDATA") {
      if (!have_objective_) return fail("No objective row");
      section_ = Section::end;
    } else {
      return fail("Unknown section " + std::string(key.substr(0, 40)));
    }
    return true;
  }

  bool objsense(Field w) {
    if (w == "MAX" || w == "MAXIMIZE") lp_.sense = PX_MAX;
    else if (w == "MIN" || w == "MINIMIZE") lp_.sense = PX_MIN;
    else return fail("Unknown objective sense");
    return true;
  }

  bool row(const Fields& l) {
    const Field type = l.f[0], name = l.f[1];
    if (type.size() != 1) return fail("Bad row line");
    const char t = type[0];
    if (t != 'N' && t != 'L' && t != 'G' && t != 'E') return fail("Unknown row type");
    if (rows_.find(name) >= 0 || (have_objective_ && name == lp_.names.obj_name))
      return fail("Row " + std::string(name) + " given twice");
    if (t == 'N' && !have_objective_) {
      have_objective_ = true;
      lp_.names.obj_name = std::string(name);
      return true;
    }
    lp_.names.rows.emplace_back(name);
    rows_.add(lp_.n_rows++);
    lp_.row_type.push_back(t);
    return true;
  }

  // The row of a name: -1 the objective; -2 unknown.
  int row_of(Field name) const {
    if (name == lp_.names.obj_name) return -1;
    const int r = rows_.find(name);
    return r >= 0 ? r : -2;
  }

  bool column(const Fields& l) {
    const Field name = l.f[1];
    if (l.f[2] == "'MARKER'") {
      const Field kind = l.f[4].empty() ? l.f[3] : l.f[4];
      if (kind == "'INTORG'") integer_ = true;
      else if (kind == "'INTEND'") integer_ = false;
      else return fail("Unknown marker");
      return true;
    }
    if (lp_.n_cols == 0 || name != lp_.names.vars.back()) {
      if (cols_.find(name) >= 0) return fail("Column " + std::string(name) + " is not contiguous");
      lp_.names.vars.emplace_back(name);
      cols_.add(lp_.n_cols++);
      lp_.obj.push_back(0.0);
      lp_.var_type.push_back(integer_ ? 'I' : 'C');
      lp_.col_start.push_back(static_cast<std::int64_t>(lp_.values.size()));
      objective_seen_ = false;
    }
    for (int k = 2; k < 6 && !l.f[k].empty(); k += 2) {
      double v;
      if (!finite_number(l.f[k + 1], v)) return false;
      const int r = row_of(l.f[k]);
      if (r == -2) return fail("Unknown row " + std::string(l.f[k]));
      if (r == -1) {
        if (objective_seen_) return fail("The objective is given twice in column " + lp_.names.vars.back());
        objective_seen_ = true;
        lp_.obj.back() = v;
        continue;
      }
      if (mark_[static_cast<std::size_t>(r)] == lp_.n_cols - 1)
        return fail("Row " + std::string(l.f[k]) + " is given twice in column " + lp_.names.vars.back());
      mark_[static_cast<std::size_t>(r)] = lp_.n_cols - 1;
      lp_.row_index.push_back(r);
      lp_.values.push_back(v);
    }
    return true;
  }

  void start_values() {
    lp_.rhs.resize(static_cast<std::size_t>(lp_.n_rows), 0.0);
    lp_.range.resize(static_cast<std::size_t>(lp_.n_rows), 0.0);
  }

  bool rhs_or_range(const Fields& l) {
    const bool rhs = section_ == Section::rhs;
    std::string& kept = rhs ? lp_.names.rhs_name : lp_.names.range_name;
    if (!set_seen(rhs ? rhs_set_ : range_set_, l.f[1], kept)) return true;
    for (int k = 2; k < 6 && !l.f[k].empty(); k += 2) {
      double v;
      if (!number(l.f[k + 1], v)) return false;
      const int r = row_of(l.f[k]);
      if (r == -2) return fail("Unknown row " + std::string(l.f[k]));
      if (rhs) {
        if (r == -1) lp_.obj_const = -v;
        else lp_.rhs[static_cast<std::size_t>(r)] = v;
      } else if (r >= 0) {
        lp_.range[static_cast<std::size_t>(r)] = v;
      }
    }
    return true;
  }

  // Only the first set of a section counts; true when `set` is that one.
  static bool set_seen(int& state, Field set, std::string& kept) {
    if (state == 0) {
      state = 1;
      kept = std::string(set);
    }
    return kept == set;
  }

  // A line of QUADOBJ or QMATRIX: column, column, value.
  bool quadratic(const Fields& l) {
    const int i = cols_.find(l.f[1]), j = cols_.find(l.f[2]);
    if (i < 0) return fail("Unknown column " + std::string(l.f[1]));
    if (j < 0) return fail("Unknown column " + std::string(l.f[2]));
    double v;
    if (!finite_number(l.f[3], v)) return false;
    const std::int32_t a = std::min(i, j), b = std::max(i, j);
    // The coefficient of x_a x_b in the objective.
    const double coef = a == b || section_ == Section::qmatrix ? 0.5 * v : v;
    lp_.quad_obj.push_back({a, b, coef});
    return true;
  }

  static bool needs_value(Field type) {
    return type == "UP" || type == "LO" || type == "FX" || type == "LI" || type == "UI";
  }

  bool bound(const Fields& l) {
    const Field type = l.f[0];
    const bool valued = needs_value(type);
    if (!valued && type != "FR" && type != "MI" && type != "PL" && type != "BV")
      return fail("Unknown bound type " + std::string(type.substr(0, 8)));
    if (!set_seen(bound_set_, l.f[1], lp_.names.bound_name)) return true;
    const int c = cols_.find(l.f[2]);
    if (c < 0) return fail("Unknown column " + std::string(l.f[2]));
    const auto j = static_cast<std::size_t>(c);
    double v = 0.0;
    if (valued && (l.f[3].empty() || !number(l.f[3], v))) return l.f[3].empty() ? fail("Bad bound line") : false;
    double& lo = lp_.lower[j];
    double& up = lp_.upper[j];
    if (type == "UP" || type == "UI") {
      up = v;
      // A negative upper bound alone makes the column unbounded below.
      if (v < 0 && lo == 0.0 && !lower_given_[j]) lo = -PX_INFINITY;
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
    if (type != "UP" && type != "UI" && type != "PL") lower_given_[j] = 1;
    if (type == "LI" || type == "UI") lp_.var_type[j] = 'I';
    return true;
  }

  void ensure_bounds() {
    if (lp_.lower.empty()) {
      lp_.lower.assign(static_cast<std::size_t>(lp_.n_cols), 0.0);
      lp_.upper.assign(static_cast<std::size_t>(lp_.n_cols), PX_INFINITY);
      lower_given_.assign(static_cast<std::size_t>(lp_.n_cols), 0);
    }
  }

  void finish() {
    ensure_bounds();
    start_values();
    lp_.col_start.push_back(static_cast<std::int64_t>(lp_.values.size()));
    for (std::size_t j = 0; j < lp_.var_type.size(); ++j)
      if (lp_.var_type[j] == 'I' && lp_.lower[j] == 0.0 && lp_.upper[j] == 1.0) lp_.var_type[j] = 'B';
  }

  bool fixed_;
  LinearModel& lp_;
  LineSource source_;
  Section section_ = Section::none;
  Field current_;
  bool have_objective_ = false;
  bool integer_ = false;
  bool objective_seen_ = false;
  NameIndex rows_, cols_;
  std::vector<std::int32_t> mark_;          // per row: the last column that holds it
  std::vector<unsigned char> lower_given_;  // per column: a lower bound was given
  int rhs_set_ = 0, range_set_ = 0, bound_set_ = 0;
  MpsError error_;
};

}  // namespace

MpsError read_mps(const std::string& file, bool fixed, LinearModel& lp) {
  lp = LinearModel{};
  return Reader(fixed, lp).run(file);
}

}  // namespace pelka
