// glpsol's sensitivity report (--ranges) read back for the tests that
// compare range analysis with it.
#pragma once

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tvtest {

// One item of the report: status, the activity range and the objective
// coefficient range.
struct GlpkRange {
  std::string status;
  double activity = 0, act_low = 0, act_high = 0, obj_low = 0, obj_high = 0, coef = 0;
};

inline double glpk_number(const std::string& t) {
  if (t == ".") return 0.0;
  if (t == "+Inf") return INFINITY;
  if (t == "-Inf") return -INFINITY;
  return std::stod(t);
}

inline std::vector<std::string> glpk_tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// The rows and the columns of a glpsol sensitivity report, by name.
inline void read_report(const std::string& file, std::map<std::string, GlpkRange>& rows,
                        std::map<std::string, GlpkRange>& cols) {
  std::ifstream in(file);
  std::string line;
  std::map<std::string, GlpkRange>* section = nullptr;
  while (std::getline(in, line)) {
    if (line.find("Row name") != std::string::npos) section = &rows;
    if (line.find("Column name") != std::string::npos) section = &cols;
    const auto t = glpk_tokens(line);
    if (section == nullptr || t.size() < 9 || t[0].find_first_not_of("0123456789") != std::string::npos) continue;
    if (t[2] != "BS" && t[2] != "NL" && t[2] != "NU" && t[2] != "NS" && t[2] != "NF") continue;
    std::string second;
    std::getline(in, second);
    const auto u = glpk_tokens(second);
    if (u.size() < 5) continue;
    GlpkRange r;
    r.status = t[2];
    r.activity = glpk_number(t[3]);
    r.coef = glpk_number(t[4]);  // the column's objective coefficient
    r.act_low = glpk_number(t[6]);
    r.obj_low = glpk_number(t[7]);
    r.act_high = glpk_number(u[2]);
    r.obj_high = glpk_number(u[3]);
    (*section)[t[1]] = r;
  }
}

}  // namespace tvtest
