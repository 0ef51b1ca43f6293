// Fortran-style number edits used by reports and messages everywhere: Iw,
// Fw.d, Ew.d[Ee], Dw.d, Gw.d[Ee] and the list-directed (free-form) items. A
// value that does not fit its field prints as w asterisks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// The text of a value that is no finite number ("NaN", "Inf", "-Inf"), the
// form every number writer gives such a value; empty for a finite one.
std::string_view nonfinite_text(double v);
// Iw (and Iw.m: at least m digits).
std::string fmt_i(std::int64_t v, int w, int m = 0);
// Fw.d
std::string fmt_f(double v, int w, int d);
// Ew.d and Ew.dEe (e = 0: the default exponent form); Dw.d uses the letter D.
std::string fmt_e(double v, int w, int d, int e = 0, char letter = 'E');
std::string fmt_d(double v, int w, int d);
// Gw.d and Gw.dEe.
std::string fmt_g(double v, int w, int d, int e = 0);
// List-directed items: an integer right-aligned in 12 columns; a double in 24
// columns with 15 significant digits (fixed for 0.1 <= |x| < 1e15, otherwise a
// mantissa and a three-digit exponent).
std::string free_int(std::int64_t v);
std::string free_real(double v);
// The shortest text that reads back exactly ("%.16g"), minus zero written as 0.
std::string shortest_real(double v);

}  // namespace tv
