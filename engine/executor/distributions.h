// The 24 distribution families of the @P...PDF, @P...INV and @P...CDF
// functions: density (or probability mass), inverse and distribution function
// by their standard definitions. The parameters come in the order the
// functions take them, the point (or probability) last.
#pragma once

#include <cstdint>

#include "executor/kernels.h"

namespace tv {

// In the order of the function names (BETA first, SMST last).
enum class Family : std::int32_t {
  Beta, Cauchy, ChiSquare, Exponential, F, Gamma, Gumbel, Laplace, Logistic, Lognormal,
  Normal, Pareto, StudentT, Triangular, Uniform, Weibull, Binomial, Geometric,
  Hypergeometric, Logarithmic, NegativeBinomial, Poisson, BetaBinomial, SymmetricStable,
};
inline constexpr int FAMILY_COUNT = 24;

enum class DistFunction : std::int32_t { Density = 1, Distribution = 2, Inverse = 3 };

// Outcome of a distribution function.
enum class DistStatus : std::int32_t {
  Ok = 0,
  BadParameter = 1,  // a parameter outside its domain
  BadArgument = 2,   // a probability outside [0, 1], or an inverse at an infinite end
};

struct FamilyInfo {
  const char* code;     // BETA, CACY, ...
  std::int32_t params;  // parameters before the point
  bool discrete;
};

inline constexpr FamilyInfo FAMILIES[FAMILY_COUNT] = {
    {"BETA", 2, false}, {"CACY", 2, false}, {"CHIS", 1, false}, {"EXPO", 1, false},
    {"FDST", 2, false}, {"GAMM", 2, false}, {"GMBL", 2, false}, {"LAPL", 2, false},
    {"LGST", 2, false}, {"LOGN", 2, false}, {"NORM", 2, false}, {"PRTO", 2, false},
    {"STUT", 1, false}, {"TRIA", 3, false}, {"UNIF", 2, false}, {"WEIB", 2, false},
    {"BINO", 2, true},  {"GEOM", 1, true},  {"HYPG", 3, true},  {"LOGR", 1, true},
    {"NEGB", 2, true},  {"POIS", 1, true},  {"BTBN", 3, true},  {"SMST", 1, false},
};

constexpr const FamilyInfo& family_info(Family f) { return FAMILIES[static_cast<int>(f)]; }

// Evaluates one function of one family; params holds family_info(f).params
// values. The distribution functions and inverses of the families without a
// closed form sum their probabilities and ask `stop` as they go; when it
// answers stop, the result is to be discarded.
DistStatus EVAL_DISTRIBUTION(Family f, DistFunction fn, const double* params, double x,
                             double& result, KernelStop* stop = nullptr);

}  // namespace tv
