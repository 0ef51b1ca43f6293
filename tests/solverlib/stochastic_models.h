// The rows of the stochastic programs the library's stochastic tests share,
// as instruction code with their random variables; each test loads its own
// stages and distributions.
#pragma once

#include "library_fixture.h"

namespace pxtest {

// The farmer: 500 acres of wheat, corn and beets (XW, XC, XB) planted
// first; wheat and corn bought (YW, YC) or sold (WW, WC) and beets sold
// (WB1 within the quota, WB2 beyond it) once the yields, random variables
// 0, 1 and 2, are known.
namespace farmer {
enum { XW, XC, XB, YW, YC, WW, WC, WB1, WB2, N };
inline CodeModel rows() {
  CodeModel cm;
  cm.variables(N);
  cm.objective(PX_MIN, [](CodeBuilder& b) {
    b.linear({{XW, 150}, {XC, 230}, {XB, 260}, {YW, 238}, {WW, -170}, {YC, 210}, {WC, -150}, {WB1, -36}, {WB2, -10}},
             0.0);
  });
  cm.row('L', [](CodeBuilder& b) { b.linear({{XW, 1}, {XC, 1}, {XB, 1}}, -500); });
  // yield x acres + bought - sold >= requirement: the yield is random.
  auto crop = [&](int t, int x, int y, int w, double need) {
    cm.row('G', [&](CodeBuilder& b) {
      b.rv(t).var(x).op(PX_INS_MULTIPLY).var(y).op(PX_INS_PLUS).var(w).op(PX_INS_MINUS).num(need).op(PX_INS_MINUS);
    });
  };
  crop(0, XW, YW, WW, 200);
  crop(1, XC, YC, WC, 240);
  cm.row('L',
         [](CodeBuilder& b) { b.var(WB1).var(WB2).op(PX_INS_PLUS).rv(2).var(XB).op(PX_INS_MULTIPLY).op(PX_INS_MINUS); });
  cm.row('L', [](CodeBuilder& b) { b.linear({{WB1, 1}}, -6000); });
  return cm;
}
}  // namespace farmer

// Three stages: buy x0 at 1; in stage 1 sell s1 <= d1 out of x0 and buy x1
// at 2; in stage 2 sell s2 <= d2 out of what is left. Columns x0, s1, x1,
// s2; random variables d1, d2.
inline CodeModel three_stage_rows() {
  CodeModel cm;
  cm.variables(4);
  cm.objective(PX_MAX, [](CodeBuilder& b) { b.linear({{1, 4}, {3, 4}, {0, -1}, {2, -2}}, 0.0); });
  cm.row('L', [](CodeBuilder& b) { b.var(1).rv(0).op(PX_INS_MINUS); });
  cm.row('L', [](CodeBuilder& b) { b.linear({{1, 1}, {0, -1}}, 0.0); });
  cm.row('L', [](CodeBuilder& b) { b.var(3).rv(1).op(PX_INS_MINUS); });
  cm.row('L', [](CodeBuilder& b) { b.linear({{3, 1}, {0, -1}, {1, 1}, {2, -1}}, 0.0); });
  return cm;
}

}  // namespace pxtest
