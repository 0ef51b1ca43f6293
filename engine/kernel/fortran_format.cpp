#include "kernel/fortran_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tv {
namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

// Right-aligns body in w columns, or w asterisks when it does not fit.
std::string fit(const std::string& body, int w) {
  if (static_cast<int>(body.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - body.size(), ' ') + body;
}

// Decimal digits d1..dn and exponent x of |v| = 0.d1..dn x 10^x, rounded to n digits.
void mantissa(double a, int n, std::string& digits, int& x) {
  if (a == 0.0) {
    digits.assign(static_cast<std::size_t>(n), '0');
    x = 0;
    return;
  }
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*e", n - 1, a);
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  x = std::atoi(p + 1) + 1;
}

}  // namespace

std::string_view nonfinite_text(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  return {};
}

std::string fmt_i(std::int64_t v, int w, int m) {
  const unsigned long long mag = v < 0 ? static_cast<unsigned long long>(-(v + 1)) + 1ull
                                       : static_cast<unsigned long long>(v);
  std::string digits = std::to_string(mag);
  if (m > 0 && static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  return fit(v < 0 ? "-" + digits : digits, w);
}

std::string fmt_f(double v, int w, int d) {
  if (!std::isfinite(v)) return fit(std::string(nonfinite_text(v)), w);
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", d, std::fabs(v));
  std::string body = buf;
  if (d == 0) body += '.';  // Fw.0 still writes the decimal point
  const std::string sign = v < 0 ? "-" : "";
  if (static_cast<int>(sign.size() + body.size()) <= w) return fit(sign + body, w);
  // The zero before the decimal point is optional.
  if (body.size() > 1 && body[0] == '0' && body[1] == '.') return fit(sign + body.substr(1), w);
  return stars(w);
}

std::string fmt_e(double v, int w, int d, int e, char letter) {
  if (!std::isfinite(v)) return fit(std::string(nonfinite_text(v)), w);
  std::string digits;
  int x = 0;
  mantissa(std::fabs(v), d > 0 ? d : 1, digits, x);
  if (d == 0) digits.clear();
  const int ax = std::abs(x);
  const char sign = x < 0 ? '-' : '+';
  char exp[16];
  if (e > 0) {
    // (an exponent of more digits than an int has fills no field)
    if (e > 10 || ax >= std::pow(10.0, e)) return stars(w);
    std::snprintf(exp, sizeof exp, "%c%c%0*d", letter, sign, std::min(e, 10), ax);
  } else if (ax <= 99) {
    std::snprintf(exp, sizeof exp, "%c%c%02d", letter, sign, ax);
  } else if (ax <= 999) {
    std::snprintf(exp, sizeof exp, "%c%03d", sign, ax);
  } else {
    return stars(w);
  }
  const std::string s = v < 0 ? "-" : "";
  std::string full = s + "0." + digits + exp;
  if (static_cast<int>(full.size()) <= w) return fit(full, w);
  full = s + "." + digits + exp;
  return fit(full, w);
}

std::string fmt_d(double v, int w, int d) { return fmt_e(v, w, d, 0, 'D'); }

std::string fmt_g(double v, int w, int d, int e) {
  const int n = e > 0 ? e + 2 : 4;
  if (std::isnan(v) || std::isinf(v)) return fmt_f(v, w, d);
  const double a = std::fabs(v);
  if (a == 0.0) return fmt_f(v, w - n, d > 0 ? d - 1 : 0) + std::string(static_cast<std::size_t>(n), ' ');
  // Decide by the value rounded to d significant digits.
  std::string digits;
  int x = 0;
  mantissa(a, d, digits, x);
  if (x < 0 || x > d) return fmt_e(v, w, d, e);
  // 0.1 <= rounded value < 10^d: x digits before the point.
  return fmt_f(v, w - n, d - x) + std::string(static_cast<std::size_t>(n), ' ');
}

std::string free_int(std::int64_t v) { return fmt_i(v, 12); }

std::string free_real(double v) {
  const double a = std::fabs(v);
  if (a >= 0.1 && a < 1e15) {
    std::string digits;
    int x = 0;
    mantissa(a, 15, digits, x);
    if (x >= 0 && x <= 15) return fmt_f(v, 19, 15 - x) + "     ";
  }
  // Mantissa with one digit before the point and a three-digit exponent.
  if (std::isnan(v) || std::isinf(v)) return fmt_f(v, 24, 0);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14E", v);
  // buf: [-]d.ddddddddddddddE[+-]xx[x]
  std::string s = buf;
  std::size_t epos = s.find('E');
  int ex = std::atoi(s.c_str() + epos + 1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%03d", ex < 0 ? '-' : '+', std::abs(ex));
  return fit(s.substr(0, epos) + tail, 24);
}

std::string shortest_real(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.16g", v == 0.0 ? 0.0 : v);
  return buf;
}

}  // namespace tv
