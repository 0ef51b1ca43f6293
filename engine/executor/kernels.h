// Numeric kernels of the @ function library: the normal, Poisson, binomial,
// hypergeometric, chi-square, F and Student t distributions, the Erlang loss
// and busy probabilities, the finite-source queue, the logarithm of the gamma
// function, the inverse distributions, the standard normal density and decimal
// rounding.
//
// The kernels keep no state and run from parallel regions. The forward kernels
// never raise errors: an argument outside its domain makes the main result
// negative (more negative the farther the argument lies outside), and the
// calling instruction turns that into its run-time error. The inverse kernels
// return INVALID_ARGUMENT instead. Counts that are not whole numbers are
// handled by computing at the whole numbers on both sides and interpolating,
// so that every function is continuous in all its arguments.
//
// A kernel whose loop length grows with its arguments takes an optional
// KernelStop and asks it every few ten thousand steps whether the run must
// stop; when it must, the kernel gives up at once and its caller, seeing
// stopped(), discards the result and reports the stop.
#pragma once

#include <cstdint>

namespace tv {

class KernelStop {
 public:
  using Ask = bool (*)(void* context);
  KernelStop() = default;
  KernelStop(Ask ask, void* context) : ask_(ask), context_(context) {}
  // One step of a long loop: true when the loop must end now.
  bool step() {
    if (stopped_) return true;
    if (--countdown_ > 0) return false;
    countdown_ = STEPS_PER_ASK;
    if (ask_ != nullptr) stopped_ = ask_(context_);
    return stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  static constexpr std::int32_t STEPS_PER_ASK = 1 << 16;
  Ask ask_ = nullptr;
  void* context_ = nullptr;
  std::int32_t countdown_ = STEPS_PER_ASK;
  bool stopped_ = false;
};

// One step of a loop that may have no stop to ask.
inline bool stop_now(KernelStop* stop) { return stop != nullptr && stop->step(); }

// Status of the inverse-distribution kernels.
inline constexpr std::int32_t KERNEL_OK = 0;
inline constexpr std::int32_t INVALID_ARGUMENT = 11;

// The constant 1/sqrt(2 pi) as the kernels use it.
inline constexpr double INV_SQRT_2PI = 0.3989422803;

// Standard normal distribution (Abramowitz and Stegun 26.2.17), |x| clamped to
// 8; the far lower tail (below -7, blended in from -6) is the complementary
// error function, where 1 - (1 - q) would lose its digits.
double NORMAL_CDF(double x);
void NORMAL_CDF(double x, double& p, double& x_copy);
// The upper tail 1 - NORMAL_CDF(x), taken from the lower tail for x > 0.
double NORMAL_TAIL(double x);

// ln Gamma(x); error > 0 marks an argument at or below 8e-8.
void LOG_GAMMA(double x, double& result, double& error);

struct PoissonResult {
  double p;  // P(X <= x), interpolated between whole x
  double ratio1;
  double ratio2;
  double loss;  // expected excess E[max(X - x, 0)]
  double shortfall;
};
PoissonResult POISSON_DIST(double lambda, double x, KernelStop* stop = nullptr);

// Erlang B (blocking) and Erlang C (all servers busy) probabilities.
void ERLANG_LOSS(double a, double c, double& result, double& shortfall, KernelStop* stop = nullptr);
void ERLANG_BUSY(double a, double c, double& result, double& shortfall, KernelStop* stop = nullptr);

void HYPERGEOM_DIST(double N, double G, double n, double x, double& result, double& shortfall,
                    KernelStop* stop = nullptr);
// Expected number of customers waiting or in service in a queue of c servers
// fed by K sources of total load a, for every load a >= 0; whole numbers of
// servers on both sides of c are interpolated.
void FINITE_SOURCE(double a, double c, double K, double& result, double& shortfall, KernelStop* stop = nullptr);
void BINOMIAL_DIST(double n, double p, double x, double& result, double& shortfall, KernelStop* stop = nullptr);
void F_DIST(double d1, double d2, double x, double& result, double& aux, KernelStop* stop = nullptr);
void CHISQ_DIST(double d, double x, double& result, double& shortfall, KernelStop* stop = nullptr);
void STUDENT_T_DIST(double t, double d, double& result, double& tail_marker);

// The inverse kernels. Mode 1 computes the value only; mode 2 also takes the
// derivative of each argument (dargs, same order) and writes the derivative of
// the result by the chain rule. Each returns KERNEL_OK or INVALID_ARGUMENT; on
// INVALID_ARGUMENT the result holds the measure of how far the arguments lie
// outside their domain.
double NORMS_INV(double p);
std::int32_t NORM_INV(int mode, const double* args, const double* dargs, double& result,
                      double& dresult);  // args: p, mu, sigma
std::int32_t TRIA_INV(int mode, const double* args, const double* dargs, double& result,
                      double& dresult);  // args: p, low, mode, high
std::int32_t EXPO_INV(int mode, const double* args, const double* dargs, double& result,
                      double& dresult);  // args: p, mean
std::int32_t UNIFINV(int mode, const double* args, const double* dargs, double& result,
                     double& dresult);  // args: p, low, high

// By-value forms (mode 1).
std::int32_t NORM_INV(double p, double mu, double sigma, double& result);
std::int32_t TRIA_INV(double p, double low, double mode, double high, double& result);
std::int32_t EXPO_INV(double p, double mean, double& result);
std::int32_t UNIFINV(double p, double low, double high, double& result);

// The standard normal density phi(x), |x| clamped to 8; each output is optional.
double NORMS_DENS(double x, double* cdf, double* density, double* loss);

// Integer part toward zero, snapped to the next whole number within a relative
// tolerance of about 1e-14; derivative (optional) 1.
double INT_PART(double x, double* derivative = nullptr);

// x rounded to n decimal digits (n from -14 to 14).
double ROUND_NEAR(double x, double n);
double ROUND_UP(double x, double n);
double ROUND_DOWN(double x, double n);

}  // namespace tv
