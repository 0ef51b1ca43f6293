// The mathematical, probability, date and rounding functions of fixed
// arity, as one table of kernels by opcode over the stack machine's arguments.
#include "executor/math_functions.h"

#include <array>
#include <cmath>

#include "compiler/function_table.h"
#include "compiler/instruction_list.h"
#include "executor/kernels.h"
#include "executor/run_stops.h"
#include "kernel/dates.h"
#include "kernel/random.h"
#include "kernel/run_time.h"

namespace tv::math {

namespace {

// Also the smallest divisor that MOD and WRAP accept.
constexpr double LOG_ARG_MIN = 1e-30;
// Just under 2^31, so a field within the limit still fits a 32-bit integer after truncation.
constexpr double DATE_FIELD_LIMIT = 2147483640.0;
constexpr double PI_VALUE = 3.14159265358979323846;

// The exponent at which exp reaches the engine's infinity. Both exp and power compare against it
// before computing, and treat its negative as the point where a result becomes 0.
double log_limit(const TVKTYPE& env) { return std::log(infinity_of(env)); }

}  // namespace

double remainder_of(double x, double y) {
  constexpr double EXACT = 9007199254740992.0;  // 2^53: every whole number below is a double
  // A zero divisor, a NaN or a large operand fails this test and is left to fmod. The bound also
  // keeps the casts to 64 bits in range.
  if (std::fabs(x) < EXACT && std::fabs(y) < EXACT && y != 0.0) {
    const auto a = static_cast<std::int64_t>(x), b = static_cast<std::int64_t>(y);
    // Casting back and comparing shows that both operands are whole; 2.5 would come back as 2 and
    // go to fmod.
    if (static_cast<double>(a) == x && static_cast<double>(b) == y) {
      // (Numbers that fit 32 bits divide as such: the same remainder, sooner.)
      constexpr std::int64_t NARROW = std::int64_t{1} << 31;
      // NARROW leaves out -2^31 itself, so the 32-bit division cannot meet -2^31 % -1, which
      // overflows. The integer remainder takes the sign of a, as fmod does: -7 and 3 give -1.
      const std::int64_t q = a > -NARROW && a < NARROW && b > -NARROW && b < NARROW
                                 ? static_cast<std::int32_t>(a) % static_cast<std::int32_t>(b)
                                 : a % b;
      // An integer zero has no sign, so it is put back from x: -6 and 3 give -0.0, as fmod would.
      return q != 0 ? static_cast<double>(q) : std::copysign(0.0, x);
    }
  }
  return std::fmod(x, y);
}

double infinity_of(const TVKTYPE& env) {
  // A setting that is zero or negative counts as not given, which keeps the logarithm in log_limit
  // defined.
  return env.constants.infinity > 0.0 ? env.constants.infinity : ENGINE_INFINITY;
}

std::int32_t domain_error(Machine& m, double arg) {
  m.record.value[0] = arg;
  m.record.code[2] = m.position;
  return run_status::DOMAIN;
}

// Replaces the n argument slots by one result slot.
std::int32_t power(Machine& m, double x, double y, double& r) {
  // Zero is settled first because the logarithm below needs x > 0. 0 ^ 0 is a domain error here,
  // unlike std::pow, which gives 1.
  if (x == 0.0) {
    if (y <= 0.0) return domain_error(m, x);
    r = 0.0;
    return run_status::OK;
  }
  double sign = 1.0;
  if (x < 0.0) {
    // A negative base is defined only for whole exponents. The sign is kept apart and the power
    // taken of the magnitude: -2 ^ 3 has an odd exponent, so sign is -1, x becomes 2 and the
    // result is -8.
    if (y != std::floor(y)) return domain_error(m, x);
    if (std::fmod(std::fabs(y), 2.0) == 1.0) sign = -1.0;
    x = -x;
  }
  if (std::fabs(y) > 1.0) {
    // e is the logarithm of the result's magnitude, so overflow and underflow are seen before pow
    // is called. Too large is a domain error, too small is plainly 0. Exponents from -1 to 1 skip
    // this and rely on the finite test at the end.
    const double e = y * std::log(x);
    if (e >= log_limit(m.env)) return domain_error(m, x);
    if (e <= -log_limit(m.env)) {
      r = 0.0;
      return run_status::OK;
    }
  }
  r = sign * std::pow(x, y);
  return std::isfinite(r) ? run_status::OK : domain_error(m, x);
}
namespace {


// Gives a kernel the signature that the table needs: x points at the arguments in the order they
// were pushed, r takes the result, and the return is 0 or a run status.
#define TV_FN(name) std::int32_t name(Machine& m, const double* x, double& r)

TV_FN(fn_abs) { (void)m; r = std::fabs(x[0]); return 0; }
TV_FN(fn_sin) { (void)m; r = std::sin(x[0]); return 0; }
TV_FN(fn_cos) { (void)m; r = std::cos(x[0]); return 0; }
TV_FN(fn_tan) { (void)m; r = std::tan(x[0]); return 0; }
TV_FN(fn_log) {
  if (x[0] < LOG_ARG_MIN) return domain_error(m, x[0]);
  r = std::log(x[0]);
  return 0;
}
TV_FN(fn_log10) {
  if (x[0] < LOG_ARG_MIN) return domain_error(m, x[0]);
  r = std::log10(x[0]);
  return 0;
}
TV_FN(fn_exp) {
  // The overflow end is an error, but the underflow end quietly becomes 0.
  if (x[0] >= log_limit(m.env)) return domain_error(m, x[0]);
  r = x[0] <= -log_limit(m.env) ? 0.0 : std::exp(x[0]);
  return 0;
}
TV_FN(fn_sqrt) {
  if (x[0] < 0.0) return domain_error(m, x[0]);
  r = std::sqrt(x[0]);
  return 0;
}
TV_FN(fn_sqr) { (void)m; r = x[0] * x[0]; return 0; }
TV_FN(fn_sign) { (void)m; r = x[0] > 0.0 ? 1.0 : (x[0] < 0.0 ? -1.0 : 0.0); return 0; }
// @FLOOR and @INT: the same integer part, for every magnitude.
TV_FN(fn_int_part) { (void)m; r = INT_PART(x[0]); return 0; }
TV_FN(fn_pow) { return power(m, x[0], x[1], r); }
TV_FN(fn_mod) {
  if (std::fabs(x[1]) < LOG_ARG_MIN) return domain_error(m, x[0]);
  r = remainder_of(x[0], x[1]);
  return 0;
}
TV_FN(fn_wrap) {
  if (std::fabs(x[1]) < LOG_ARG_MIN) return domain_error(m, x[0]);
  // Shifts to a zero base, takes the remainder and shifts back, so that results run from 1 to
  // x[1]. For a divisor of 4, 8 gives 7 mod 4 + 1 = 4 and 5 gives 1. For 0 the remainder is -1,
  // the sum 0, and the next line lifts it to 4.
  r = remainder_of(x[0] - 1.0, x[1]) + 1.0;
  if (r < 1.0) r += x[1];
  return 0;
}
TV_FN(fn_fpa) {
  if (x[0] < 0.0 || x[1] < 0.0) return domain_error(m, x[0]);
  // The present value of x[1] payments of 1 at rate x[0]; a rate of 0.1 over 2 periods gives about
  // 1.736. At rate 0 the formula would be 0 / 0, so its limit, the number of periods, is used.
  r = x[0] == 0.0 ? x[1] : (1.0 - std::pow(1.0 + x[0], -x[1])) / x[0];
  return 0;
}
TV_FN(fn_fpl) {
  if (x[0] < 0.0 || x[1] < 0.0) return domain_error(m, x[0]);
  // The present value of a single payment of 1 after x[1] periods: 0.1 and 2 give about 0.826.
  r = std::pow(1.0 + x[0], -x[1]);
  return 0;
}
TV_FN(fn_psn) { (void)m; r = NORMAL_CDF(x[0]); return 0; }
TV_FN(fn_psl) {
  (void)m;
  // The expected excess of a standard normal variable over x[0]: the density less x[0] times the
  // upper tail. At 0 the second term vanishes and INV_SQRT_2PI is left.
  r = INV_SQRT_2PI * std::exp(-x[0] * x[0] / 2.0) - x[0] * NORMAL_TAIL(x[0]);
  return 0;
}
// A forward kernel's negative main result is its argument error; a stop of
// its long loops ends the run.
std::int32_t kernel_result(Machine& m, const KernelStop& stop, double v, double arg, double& r) {
  // The stop is tested before the sign of v, so an interrupted loop is reported as a stop and not
  // as a bad argument. r is written only on success.
  if (stop.stopped()) return STOP_RUN_STATUS(m.env.host.stop_code);
  if (v < 0.0) return domain_error(m, arg);
  r = v;
  return 0;
}
TV_FN(fn_pbn) {  // @PBN( P, N, X)
  double v, s;
  KernelStop stop = kernel_stop(m.env);
  // The kernel takes N before P, so the first two arguments change places, while an error still
  // reports x[0], which is P. The second output s is not used.
  BINOMIAL_DIST(x[1], x[0], x[2], v, s, &stop);
  return kernel_result(m, stop, v, x[0], r);
}
TV_FN(fn_pel) {
  double v, s;
  KernelStop stop = kernel_stop(m.env);
  ERLANG_LOSS(x[0], x[1], v, s, &stop);
  return kernel_result(m, stop, v, x[0], r);
}
TV_FN(fn_peb) {
  double v, s;
  KernelStop stop = kernel_stop(m.env);
  ERLANG_BUSY(x[0], x[1], v, s, &stop);
  return kernel_result(m, stop, v, x[0], r);
}
TV_FN(fn_pps) {
  KernelStop stop = kernel_stop(m.env);
  return kernel_result(m, stop, POISSON_DIST(x[0], x[1], &stop).p, x[0], r);
}
TV_FN(fn_ppl) {
  KernelStop stop = kernel_stop(m.env);
  const PoissonResult p = POISSON_DIST(x[0], x[1], &stop);
  // The main result p.p decides about errors; only after it passes is r replaced by the loss.
  const std::int32_t st = kernel_result(m, stop, p.p, x[0], r);
  if (st == 0) r = p.loss;
  return st;
}
TV_FN(fn_pfs) {
  double v, s;
  KernelStop stop = kernel_stop(m.env);
  FINITE_SOURCE(x[0], x[1], x[2], v, s, &stop);
  return kernel_result(m, stop, v, x[0], r);
}
TV_FN(fn_ptd) {  // @PTD( N, X)
  double v, s;
  STUDENT_T_DIST(x[1], x[0], v, s);  // at most 50,000 steps
  // This kernel takes no stop record, so an empty one lets kernel_result apply the same sign test
  // as for the others.
  const KernelStop none;
  return kernel_result(m, none, v, x[0], r);
}
TV_FN(fn_pcx) {  // @PCX( N, X)
  double v, s;
  KernelStop stop = kernel_stop(m.env);
  CHISQ_DIST(x[0], x[1], v, s, &stop);
  return kernel_result(m, stop, v, x[0], r);
}
TV_FN(fn_pfd) {  // @PFD( N, D, X)
  double v, s;
  KernelStop stop = kernel_stop(m.env);
  F_DIST(x[0], x[1], x[2], v, s, &stop);
  return kernel_result(m, stop, v, x[0], r);
}
TV_FN(fn_phg) {  // @PHG( POP, G, N, X)
  double v, s;
  KernelStop stop = kernel_stop(m.env);
  HYPERGEOM_DIST(x[0], x[1], x[2], x[3], v, s, &stop);
  return kernel_result(m, stop, v, x[0], r);
}
TV_FN(fn_lgm) {
  double e;
  LOG_GAMMA(x[0], r, e);
  // LOG_GAMMA reports trouble through e, and r has been passed to it by then, so r counts only
  // when the status is 0.
  return e > 0.0 ? domain_error(m, x[0]) : 0;
}
TV_FN(fn_rand) {
  (void)m;
  double seed = x[0];
  RAND_FROM_SEED(seed, r);
  return 0;
}
TV_FN(fn_normsinv) {
  if (x[0] < 0.0 || x[0] > 1.0) return domain_error(m, x[0]);
  r = NORMS_INV(x[0]);
  return 0;
}
// The inverse kernels are handed r directly, so only their status is left to translate here.
// Whichever argument was at fault, the callers report x[0].
std::int32_t inverse_result(Machine& m, std::int32_t st, double arg) {
  return st == KERNEL_OK ? 0 : domain_error(m, arg);
}
TV_FN(fn_norminv) { return inverse_result(m, NORM_INV(x[0], x[1], x[2], r), x[0]); }
TV_FN(fn_triainv) { return inverse_result(m, TRIA_INV(x[0], x[1], x[2], x[3], r), x[0]); }
TV_FN(fn_expoinv) { return inverse_result(m, EXPO_INV(x[0], x[1], r), x[0]); }
TV_FN(fn_unifinv) { return inverse_result(m, UNIFINV(x[0], x[1], x[2], r), x[0]); }
TV_FN(fn_normsdens) { (void)m; r = NORMS_DENS(x[0], nullptr, nullptr, nullptr); return 0; }
TV_FN(fn_pi) { (void)m; (void)x; r = PI_VALUE; return 0; }
TV_FN(fn_atan2) {  // @ATAN2( Y, X)
  // std::atan2 would return 0 for the origin, but the angle is undefined there, so it is refused.
  // Elsewhere both signs count: Y = 1 and X = -1 give 3 pi / 4.
  if (x[0] == 0.0 && x[1] == 0.0) return domain_error(m, x[0]);
  r = std::atan2(x[0], x[1]);
  return 0;
}
TV_FN(fn_atan) { (void)m; r = std::atan(x[0]); return 0; }
TV_FN(fn_asin) {
  if (std::fabs(x[0]) > 1.0) return domain_error(m, x[0]);
  r = std::asin(x[0]);
  return 0;
}
TV_FN(fn_acos) {
  if (std::fabs(x[0]) > 1.0) return domain_error(m, x[0]);
  r = std::acos(x[0]);
  return 0;
}
TV_FN(fn_sinh) { (void)m; r = std::sinh(x[0]); return 0; }
TV_FN(fn_cosh) { (void)m; r = std::cosh(x[0]); return 0; }
TV_FN(fn_tanh) { (void)m; r = std::tanh(x[0]); return 0; }
TV_FN(fn_asinh) { (void)m; r = std::asinh(x[0]); return 0; }
TV_FN(fn_acosh) {
  if (x[0] < 1.0) return domain_error(m, x[0]);
  r = std::acosh(x[0]);
  return 0;
}
TV_FN(fn_atanh) {
  // The ends -1 and 1 are refused as well, because atanh is infinite there.
  if (std::fabs(x[0]) >= 1.0) return domain_error(m, x[0]);
  r = std::atanh(x[0]);
  return 0;
}
TV_FN(fn_logb) {  // @LOGB( X, B)
  // Written as a negated condition so that a NaN is refused too. Base 1 has logarithm 0 and would
  // divide by zero. X = 8 with B = 2 gives 3.
  if (!(x[0] > 0.0 && x[1] > 0.0 && x[1] != 1.0)) return domain_error(m, x[0]);
  r = std::log(x[0]) / std::log(x[1]);
  return 0;
}
TV_FN(fn_round) { (void)m; r = ROUND_NEAR(x[0], x[1]); return 0; }
TV_FN(fn_roundup) { (void)m; r = ROUND_UP(x[0], x[1]); return 0; }
TV_FN(fn_rounddown) { (void)m; r = ROUND_DOWN(x[0], x[1]); return 0; }
TV_FN(fn_time) { (void)x; r = CLOCKGETRUNTIME(m.env); return 0; }
TV_FN(fn_stmnow) { (void)x; r = STM_NOW(m.env); return 0; }
TV_FN(fn_ymd2stm) {
  auto whole = [](double v) { return static_cast<std::int32_t>(std::trunc(v)); };
  // Only the first five fields become integers, so only they need the range test, and it must come
  // before the casts. The seconds in x[5] stay a double and keep their fraction. An oversized
  // field is itself the reported argument.
  for (int i = 0; i < 5; ++i)
    if (std::fabs(x[i]) > DATE_FIELD_LIMIT) return domain_error(m, x[i]);
  if (!YMDHMS_TO_STM(m.env, whole(x[0]), whole(x[1]), whole(x[2]), whole(x[3]), whole(x[4]), x[5], r))
    return domain_error(m, x[0]);
  return 0;
}
// Shared by the seven STM2 kernels: the whole time is converted on each call and field picks one
// part, 0 to 5 from year to second and anything else the weekday.
std::int32_t stm_field(Machine& m, double stm, int field, double& r) {
  DateFields f;
  if (!STM_TO_YMDHMS(m.env, stm, f)) return domain_error(m, stm);
  switch (field) {
    case 0: r = f.year; break;
    case 1: r = f.month; break;
    case 2: r = f.day; break;
    case 3: r = f.hour; break;
    case 4: r = f.minute; break;
    case 5: r = f.second; break;
    default: r = f.weekday; break;
  }
  return 0;
}
TV_FN(fn_stm2yr) { return stm_field(m, x[0], 0, r); }
TV_FN(fn_stm2mon) { return stm_field(m, x[0], 1, r); }
TV_FN(fn_stm2day) { return stm_field(m, x[0], 2, r); }
TV_FN(fn_stm2hr) { return stm_field(m, x[0], 3, r); }
TV_FN(fn_stm2min) { return stm_field(m, x[0], 4, r); }
TV_FN(fn_stm2sec) { return stm_field(m, x[0], 5, r); }
TV_FN(fn_stm2dwk) { return stm_field(m, x[0], 6, r); }

#undef TV_FN

// The order of entries is free, since lookups go through FIXED_BY_OPCODE. A new entry also needs
// its Kernel function in AT_FUNCTIONS, or the static_assert fails.
constexpr FixedFunction FIXED[] = {
    {op::ABS, fn_abs}, {op::SIN, fn_sin}, {op::COS, fn_cos}, {op::TAN, fn_tan}, {op::LOG, fn_log},
    {op::EXP, fn_exp}, {op::FPA, fn_fpa}, {op::FPL, fn_fpl}, {op::PSN, fn_psn}, {op::PSL, fn_psl},
    {op::PBN, fn_pbn}, {op::PEL, fn_pel}, {op::PEB, fn_peb}, {op::PPS, fn_pps}, {op::PPL, fn_ppl},
    {op::PFS, fn_pfs}, {op::PTD, fn_ptd}, {op::PCX, fn_pcx}, {op::PFD, fn_pfd}, {op::LGM, fn_lgm},
    {op::SIGN, fn_sign}, {op::FLOOR, fn_int_part}, {op::PHG, fn_phg}, {op::WRAP, fn_wrap},
    {op::RAND, fn_rand}, {op::SQRT, fn_sqrt}, {op::POW_FN, fn_pow}, {op::SQR, fn_sqr},
    {op::MOD, fn_mod}, {op::NORMSINV, fn_normsinv}, {op::LOG10, fn_log10}, {op::PI, fn_pi},
    {op::ATAN2, fn_atan2}, {op::ATAN, fn_atan}, {op::ASIN, fn_asin}, {op::ACOS, fn_acos},
    {op::NORMSDENS, fn_normsdens}, {op::NORMINV, fn_norminv}, {op::TRIAINV, fn_triainv},
    {op::EXPOINV, fn_expoinv}, {op::UNIFINV, fn_unifinv}, {op::SINH, fn_sinh}, {op::COSH, fn_cosh},
    {op::TANH, fn_tanh}, {op::ASINH, fn_asinh}, {op::ACOSH, fn_acosh}, {op::ATANH, fn_atanh},
    {op::LOGB, fn_logb}, {op::TIME, fn_time}, {op::YMD2STM, fn_ymd2stm}, {op::STM2YR, fn_stm2yr},
    {op::STM2MON, fn_stm2mon}, {op::STM2DAY, fn_stm2day}, {op::STM2HR, fn_stm2hr},
    {op::STM2MIN, fn_stm2min}, {op::STM2SEC, fn_stm2sec}, {op::STM2DWK, fn_stm2dwk},
    {op::STMNOW, fn_stmnow}, {op::INT, fn_int_part}, {op::ROUND, fn_round},
    {op::ROUNDUP, fn_roundup}, {op::ROUNDDOWN, fn_rounddown},
};

// The entry of each opcode FIRST_OPCODE.. (-1: none, -2: two entries).
constexpr std::array<std::int16_t, OPCODE_COUNT> fixed_by_opcode() {
  std::array<std::int16_t, OPCODE_COUNT> r{};
  r.fill(-1);
  for (std::size_t i = 0; i < std::size(FIXED); ++i) {
    std::int16_t& slot = r[static_cast<std::size_t>(FIXED[i].op - FIRST_OPCODE)];
    // The first entry of an opcode stores its index; a second finds the place taken and marks it
    // -2, which a third leaves so.
    slot = slot == -1 ? static_cast<std::int16_t>(i) : -2;
  }
  return r;
}
constexpr std::array<std::int16_t, OPCODE_COUNT> FIXED_BY_OPCODE = fixed_by_opcode();

// One kernel for each function that the @ function table evaluates as a
// kernel, and for no other opcode.
constexpr bool kernels_match_the_function_table() {
  int kernels = 0;
  for (const AtFunction& f : AT_FUNCTIONS) {
    if (f.eval != Eval::Kernel) continue;
    ++kernels;
    // A negative place means either no kernel or two. The count compared at the end then catches a
    // kernel whose opcode the function table does not evaluate as one.
    if (FIXED_BY_OPCODE[static_cast<std::size_t>(f.opcode - FIRST_OPCODE)] < 0) return false;
  }
  return kernels == static_cast<int>(std::size(FIXED));
}
static_assert(kernels_match_the_function_table(), "a kernel for every kernel function, once");

}  // namespace

const FixedFunction* find_fixed(std::int32_t code) {
  if (!is_opcode(code)) return nullptr;
  const int i = FIXED_BY_OPCODE[static_cast<std::size_t>(code - FIRST_OPCODE)];
  // Both negative marks give nullptr, and the is_opcode test above keeps the array index in range.
  return i < 0 ? nullptr : &FIXED[i];
}


}  // namespace tv::math
