// The parametric distributions by distribution code.
#include "stochastic/families.h"

#include <algorithm>
#include <cmath>

#include "code/functions.h"
#include "pelka.h"

namespace pelka::stoc {
namespace {

// A row with three zero instructions has no generic route: the functions below must catch codes
// 813 and 709 before they reach apply. A new family computed here needs the same branch in the
// validity check, density, distribution function and inverse.
constexpr FamilyInfo FAMILIES[] = {
    {801, 2, 2, false, PX_INS_EP_BTDENS, PX_INS_EP_PBT, PX_INS_EP_PBTINV},
    {802, 2, 2, false, PX_INS_EP_CCDENS, PX_INS_EP_PCC, PX_INS_EP_PCCINV},
    {803, 1, 1, false, PX_INS_EP_CXDENS, PX_INS_PCX, PX_INS_EP_PCXINV},
    {804, 1, 1, false, PX_INS_EP_EXPDENS, PX_INS_EP_EXPN, PX_INS_EP_EXPNINV},
    {805, 2, 2, false, PX_INS_EP_FDENS, PX_INS_PFD, PX_INS_EP_PFDINV},
    {806, 2, 2, false, PX_INS_EP_GADENS, PX_INS_EP_PGA, PX_INS_EP_PGAINV},
    {807, 2, 2, false, PX_INS_EP_GUDENS, PX_INS_EP_PGU, PX_INS_EP_PGUINV},
    {808, 2, 2, false, PX_INS_EP_LADENS, PX_INS_EP_PLA, PX_INS_EP_PLAINV},
    {809, 2, 2, false, PX_INS_EP_LGNMDENS, PX_INS_EP_LGNM, PX_INS_EP_LGNMINV},
    {810, 2, 2, false, PX_INS_EP_LGTDENS, PX_INS_EP_LGT, PX_INS_EP_LGTINV},
    {811, 2, 2, false, PX_INS_EP_NRMDENS, PX_INS_EP_NRM, PX_INS_EP_NRMINV},
    {812, 2, 2, false, PX_INS_EP_PTDENS, PX_INS_EP_PPT, PX_INS_EP_PPTINV},
    {813, 4, 1, false, 0, 0, 0},  // stable Paretian (alpha, beta, scale, location): computed here
    {814, 1, 1, false, PX_INS_EP_TDENS, PX_INS_PTD, PX_INS_EP_PTDINV},
    {815, 3, 3, false, PX_INS_EP_TRIADENS, PX_INS_EP_TRIAN, PX_INS_EP_TRIANINV},
    {816, 2, 2, false, PX_INS_EP_UNIFDENS, PX_INS_EP_UNIFM, PX_INS_EP_UNIFMINV},
    {817, 2, 2, false, PX_INS_EP_WBDENS, PX_INS_EP_PWB, PX_INS_EP_PWBINV},
    {820, 1, 1, false, PX_INS_EP_PSSDENS, PX_INS_EP_PSS, PX_INS_EP_SSINV},
    {701, 2, 2, true, PX_INS_EP_BNDENS, PX_INS_EP_PBN, PX_INS_EP_PBNINV},
    {704, 2, 2, true, PX_INS_EP_NGBNDENS, PX_INS_EP_NGBN, PX_INS_EP_NGBNINV},
    {705, 1, 1, true, PX_INS_EP_GEDENS, PX_INS_EP_PGE, PX_INS_EP_PGEINV},
    {706, 1, 1, true, PX_INS_EP_PSDENS, PX_INS_PPS, PX_INS_EP_PPSINV},
    {707, 1, 1, true, PX_INS_EP_LGDENS, PX_INS_EP_PLG, PX_INS_EP_PLGINV},
    {708, 3, 3, true, PX_INS_EP_HGDENS, PX_INS_PHG, PX_INS_EP_PHGINV},
    {709, 2, 1, true, 0, 0, 0},  // Wilcoxon: signed rank of n, or rank sum of (m, n); computed here
    {719, 3, 3, true, PX_INS_EP_BBDENS, PX_INS_EP_PBB, PX_INS_EP_PBBINV},
};

constexpr double PI = 3.141592653589793;
// Caps the largest index of the probability table built in wilcoxon. A signed rank of n = 1413
// still fits, with 998991, while 1414 gives 1000405 and is refused.
constexpr double WILCOXON_MAX_TERMS = 1e6;

// The instruction's value at (params..., x).
int apply(int ins, int n_params, const double* params, double x, double& out) {
  // Room for seven parameters plus the point x, which goes last; a family with more parameters
  // needs a larger array.
  double args[8];
  std::copy(params, params + n_params, args);
  args[n_params] = x;
  return apply_distribution(ins, args, n_params + 1, out);
}

// The Wilcoxon statistics: the signed rank of n pairs, W = sum of i B_i over
// i = 1 .. n with fair coins B_i, on 0 .. n(n+1)/2 (second parameter 0);
// the rank sum of the first of two samples of m and n, on m(m+1)/2 ..
// m(m+1)/2 + mn.
struct Wilcoxon {
  // pmf[k] is the probability of the value offset + k, so a reader shifts by offset before
  // indexing.
  double offset = 0.0;
  std::vector<double> pmf;
};

bool wilcoxon_valid(const double* p) {
  const double a = p[0], b = p[1];
  // Written as a negated conjunction so that a NaN fails too. Infinity equals its own floor and
  // passes here, but the size limit below rejects it.
  if (!(a >= 1 && a == std::floor(a) && b >= 0 && b == std::floor(b))) return false;
  return b == 0 ? a * (a + 1) / 2 <= WILCOXON_MAX_TERMS : a * b <= WILCOXON_MAX_TERMS;
}

Wilcoxon wilcoxon(const double* p) {
  Wilcoxon w;
  const auto a = static_cast<std::size_t>(p[0]), b = static_cast<std::size_t>(p[1]);
  if (b == 0) {
    std::vector<double>& q = w.pmf;
    q.assign(a * (a + 1) / 2 + 1, 0.0);
    q[0] = 1.0;
    std::size_t reach = 0;
    for (std::size_t i = 1; i <= a; ++i) {
      reach += i;
      // Tossing coin i either keeps the sum or adds i, half the weight each. k runs downward so
      // that q[k - i] still holds the value from before this coin. For n = 2 the table goes from
      // {1, 0, 0, 0} to {0.5, 0.5, 0, 0} to {0.25, 0.25, 0.25, 0.25}.
      for (std::size_t k = reach + 1; k-- > 0;) q[k] = 0.5 * q[k] + (k >= i ? 0.5 * q[k - i] : 0.0);
    }
    return w;
  }
  // The Mann-Whitney count: the coefficients of prod_{i=1..a} (1 - x^(b+i)) / (1 - x^i),
  // scaled at each factor to sum to 1.
  std::vector<double>& q = w.pmf;
  q.assign(a * b + 1, 0.0);
  q[0] = 1.0;
  for (std::size_t i = 1; i <= a; ++i) {
    // Dividing by 1 - x^i is a running sum over entries already updated, hence upward; multiplying
    // by 1 - x^(b+i) needs the old entries, hence downward. Swapping either direction changes the
    // result. For a = b = 2 the counts are 1, 1, 1 after the first factor and 1, 1, 2, 1, 1 after
    // the second, six in total.
    for (std::size_t k = i; k < q.size(); ++k) q[k] += q[k - i];
    for (std::size_t k = q.size(); k-- > b + i;) q[k] -= q[k - b - i];
    const double scale = static_cast<double>(i) / static_cast<double>(b + i);
    // The subtraction above can leave a tiny negative through rounding, which the clamp turns into
    // zero.
    for (double& v : q) v = std::max(v * scale, 0.0);
  }
  w.offset = static_cast<double>(a * (a + 1) / 2);
  return w;
}

// The symmetric stable Paretian law with location and scale.
bool paretian_valid(const double* p) { return stable_valid(p) && p[1] == 0.0 && p[2] > 0 && std::isfinite(p[3]); }

}  // namespace

// Returns nullptr for an unknown code; otherwise the pointer refers to the static table and stays
// valid, which Inverter relies on when it keeps it.
const FamilyInfo* family_of(int code) {
  for (const FamilyInfo& f : FAMILIES)
    if (f.code == code) return &f;
  return nullptr;
}

std::vector<double> full_params(const FamilyInfo& f, const double* given, int n) {
  std::vector<double> p(static_cast<std::size_t>(f.n_params), 0.0);
  // An omitted scale must be 1, as zero would fail paretian_valid: a lone 1.5 becomes {1.5, 0, 1,
  // 0}. For 709 the zero padding has a meaning of its own, since a lone n selects the signed rank.
  if (f.code == 813) p = {0.0, 0.0, 1.0, 0.0};
  std::copy(given, given + std::min(n, f.n_params), p.begin());
  return p;
}

bool family_valid(const FamilyInfo& f, const double* params) {
  for (int i = 0; i < f.n_params; ++i)
    if (!std::isfinite(params[i])) return false;
  if (f.code == 709) return wilcoxon_valid(params);
  if (f.code == 813) return paretian_valid(params);
  double out = 0.0;  // the family's own check runs with its distribution function
  return apply(f.cdf_ins, f.n_params, params, f.discrete ? 0.0 : 0.5, out) == 0;
}

int family_density(const FamilyInfo& f, const double* params, double x, double& out) {
  if (f.code == 813) {
    if (!paretian_valid(params) || !std::isfinite(x)) return PXERR_NUMERIC_ERROR;
    // The division by the scale keeps the total probability at 1 after the change of variable.
    out = stable_pdf(params, (x - params[3]) / params[2]) / params[2];
    return 0;
  }
  if (f.code != 709) return apply(f.pdf_ins, f.n_params, params, x, out);
  if (!wilcoxon_valid(params) || !std::isfinite(x)) return PXERR_NUMERIC_ERROR;
  const Wilcoxon w = wilcoxon(params);
  const double k = x - w.offset;
  // A point between or outside the attainable values has density zero and is not an error.
  out = k == std::floor(k) && k >= 0 && k < static_cast<double>(w.pmf.size()) ? w.pmf[static_cast<std::size_t>(k)] : 0.0;
  return 0;
}

int family_cdf(const FamilyInfo& f, const double* params, double x, double& out) {
  if (f.code == 813) {
    if (!paretian_valid(params) || std::isnan(x)) return PXERR_NUMERIC_ERROR;
    out = stable_cdf(params, (x - params[3]) / params[2]);
    return 0;
  }
  if (f.code != 709) return apply(f.cdf_ins, f.n_params, params, x, out);
  // Infinite x is accepted here, unlike in the density: the sum below then takes no terms or all
  // of them.
  if (!wilcoxon_valid(params) || std::isnan(x)) return PXERR_NUMERIC_ERROR;
  const Wilcoxon w = wilcoxon(params);
  double sum = 0.0;
  for (std::size_t k = 0; k < w.pmf.size() && w.offset + static_cast<double>(k) <= x; ++k) sum += w.pmf[k];
  out = std::min(sum, 1.0);
  return 0;
}

int family_inverse(const FamilyInfo& f, const double* params, double prob, double& out) {
  if (f.code == 813) {
    if (!paretian_valid(params)) return PXERR_NUMERIC_ERROR;
    // With beta zero, alpha is the one shape parameter passed on, and the standard quantile is
    // then scaled and shifted. out is meaningful only when the returned code is 0.
    const int rc = apply(PX_INS_EP_SSINV, 1, params, prob, out);
    out = params[3] + params[2] * out;
    return rc;
  }
  if (f.code != 709) return apply(f.inv_ins, f.n_params, params, prob, out);
  if (!wilcoxon_valid(params) || !(prob >= 0 && prob <= 1)) return PXERR_NUMERIC_ERROR;
  const Wilcoxon w = wilcoxon(params);
  double sum = 0.0;
  for (std::size_t k = 0; k < w.pmf.size(); ++k) {
    sum += w.pmf[k];
    // Picks the smallest value whose cumulative probability reaches prob; the tolerance stops
    // rounding in the sum from pushing an exact hit to the next value. For samples of 2 and 2,
    // prob 0.5 passes 1/6 and 2/6, stops at 4/6 and returns 3 + 2 = 5.
    if (sum >= prob - 1e-12) {
      out = w.offset + static_cast<double>(k);
      return 0;
    }
  }
  out = w.offset + static_cast<double>(w.pmf.size() - 1);
  return 0;
}

// Tabulates discrete families once, so that a draw is a binary search and not a new Wilcoxon table
// or instruction call. The parameters should have passed family_valid, since wilcoxon casts them
// straight to sizes.
Inverter::Inverter(const FamilyInfo& f, const std::vector<double>& params) : f_(&f), p_(params) {
  if (!f.discrete) return;
  // The distribution function on the whole numbers from the lowest one of
  // positive probability, up to 1 - 1e-15 (or a million terms).
  std::vector<double> pmf;
  if (f.code == 709) {
    Wilcoxon w = wilcoxon(p_.data());
    pmf = std::move(w.pmf);
    low_ = w.offset;
  } else {
    double lo = 0.0;
    if (family_inverse(f, p_.data(), 0.0, lo) != 0) lo = 0.0;
    low_ = lo;
    double sum = 0.0;
    for (int k = 0; k < 1000000 && sum < 1.0 - 1e-15; ++k) {
      double v = 0.0;
      if (family_density(f, p_.data(), low_ + k, v) != 0) break;
      pmf.push_back(v);
      sum += v;
    }
  }
  cdf_.resize(pmf.size());
  double sum = 0.0;
  for (std::size_t k = 0; k < pmf.size(); ++k) cdf_[k] = sum += pmf[k];
}

double Inverter::operator()(double u) const {
  const double* p = p_.data();
  if (f_->discrete) {
    // Same tolerance as family_inverse. A u beyond the end of the table gives its last value.
    const auto it = std::lower_bound(cdf_.begin(), cdf_.end(), u - 1e-12);
    const auto k = it == cdf_.end() ? cdf_.size() - 1 : static_cast<std::size_t>(it - cdf_.begin());
    return low_ + static_cast<double>(k);
  }
  switch (f_->code) {
    case 811: return p[0] + p[1] * normal_inverse(u);
    case 809: return std::exp(p[0] + p[1] * normal_inverse(u));
    case 816: return p[0] + u * (p[1] - p[0]);
    case 815: {  // (low, high, mode)
      const double a = p[0], b = p[1], c = p[2];
      // The distribution function at the mode, where the rising side hands over to the falling
      // one. With low 0, high 10 and mode 4 the split is 0.4: u = 0.1 gives sqrt(4) = 2 and u =
      // 0.85 gives 10 - sqrt(9) = 7.
      const double split = (c - a) / (b - a);
      return u <= split ? a + std::sqrt(u * (b - a) * (c - a)) : b - std::sqrt((1 - u) * (b - a) * (b - c));
    }
    // log1p keeps precision for small u, where 1 - u would round; u = 1 gives infinity.
    case 804: return -std::log1p(-u) / p[0];
    case 802: return p[0] + p[1] * std::tan(PI * (u - 0.5));
    case 807: return p[0] - p[1] * std::log(-std::log(u));
    case 808: return u < 0.5 ? p[0] + p[1] * std::log(2 * u) : p[0] - p[1] * std::log(2 * (1 - u));
    case 810: return p[0] + p[1] * std::log(u / (1 - u));
    case 812: return p[0] * std::pow(1 - u, -1 / p[1]);
    case 817: return p[0] * std::pow(-std::log1p(-u), 1 / p[1]);
    default: {
      double out = 0.0;
      // There is no error code to return here, so a failed inverse shows up as NaN.
      return family_inverse(*f_, p, u, out) == 0 ? out : std::nan("");
    }
  }
}

}  // namespace pelka::stoc
