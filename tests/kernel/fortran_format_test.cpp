/*
 * Compares the kernel's Fortran-style number formatting with exact expected texts. A single table
 * covers the I, F, E, D and G edits and the free formats for integers and reals, and one loop
 * compares each result with its text, blanks included. The rows concentrate on field overflow,
 * dropped zeros, wide exponents and rounding that changes the form.
 */
#include <gtest/gtest.h>

#include <string>

#include "kernel/fortran_format.h"

namespace {

// The edit text is only a label for failure messages. The formatting has already been done by the
// time a row is stored.
struct Case {
  const char* edit;
  std::string got;
  const char* want;
};

TEST(FortranFormat, Edits) {
  using namespace tv;
  // A value too wide for its field fills it with asterisks. F4.3 of 0.5 would need five
  // characters, so the leading zero goes. G16.8 keeps eight significant digits: 100000 has six
  // before the point, which leaves two decimals and four blanks in place of the exponent.
  // 99999999.5 rounds to nine digits, one too many, and so takes the exponent form.
  const Case cases[] = {
      {"I5", fmt_i(5, 5), "    5"},
      {"I5", fmt_i(-120, 5), " -120"},
      {"I5 overflow", fmt_i(123456, 5), "*****"},
      {"I3 zero", fmt_i(0, 3), "  0"},
      {"I1 negative", fmt_i(-5, 1), "*"},
      {"I5.3", fmt_i(7, 5, 3), "  007"},
      {"I12 min", fmt_i(-2147483648LL, 12), " -2147483648"},
      {"F8.3", fmt_f(3.14159, 8, 3), "   3.142"},
      {"F6.2", fmt_f(-0.5, 6, 2), " -0.50"},
      {"F4.3 drops the leading zero", fmt_f(0.5, 4, 3), ".500"},
      {"F6.1 overflow", fmt_f(123456.7, 6, 1), "******"},
      {"F5.2 zero", fmt_f(0.0, 5, 2), " 0.00"},
      {"F5.0", fmt_f(2.6, 5, 0), "   3."},
      {"F14.3", fmt_f(0.25, 14, 3), "         0.250"},
      {"E12.4", fmt_e(1234.56, 12, 4), "  0.1235E+04"},
      {"E12.3 negative", fmt_e(-0.00012345, 12, 3), "  -0.123E-03"},
      {"E10.3 zero", fmt_e(0.0, 10, 3), " 0.000E+00"},
      {"E12.4 three-digit exponent", fmt_e(1e150, 12, 4), "  0.1000+151"},
      {"E12.4E3", fmt_e(1234.56, 12, 4, 3), " 0.1235E+004"},
      {"E8.4 overflow", fmt_e(1234.5, 8, 4), "********"},
      {"D12.4", fmt_d(1234.56, 12, 4), "  0.1235D+04"},
      {"G16.8 fixed", fmt_g(100000.0, 16, 8), "   100000.00    "},
      {"G16.8 small", fmt_g(1e-5, 16, 8), "  0.10000000E-04"},
      {"G16.8 zero", fmt_g(0.0, 16, 8), "   0.0000000    "},
      {"G20.8 half", fmt_g(0.5, 20, 8), "      0.50000000    "},
      {"G16.8 large", fmt_g(123456789.0, 16, 8), "  0.12345679E+09"},
      {"G16.8 rounds up past the limit", fmt_g(99999999.5, 16, 8), "  0.10000000E+09"},
      {"G16.8 rounds up to 0.1", fmt_g(0.099999999999, 16, 8), "  0.10000000    "},
      {"free int", free_int(5), "           5"},
      {"free real", free_real(1.5), "   1.50000000000000     "},
      {"free real negative", free_real(-2.5), "  -2.50000000000000     "},
      {"free real", free_real(123.456), "   123.456000000000     "},
      {"free real zero", free_real(0.0), "   0.00000000000000E+000"},
      {"free real large", free_real(1e20), "   1.00000000000000E+020"},
      {"free real small", free_real(0.05), "   5.00000000000000E-002"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.edit;
}

}  // namespace
