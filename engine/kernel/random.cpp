#include "kernel/random.h"

#include <cmath>
#include <vector>

namespace tv {

namespace {

constexpr std::int32_t MODULUS = 2147483647;  // 2^31 - 1
constexpr std::int32_t STATE_MAX = 2147483646;
constexpr double SEED_SCALE = 2147483648.0;  // 2^31
constexpr double RESULT_SCALE = 4.656612873077393e-10;
constexpr double STEP_SCALE = 4.656612875e-10;

// s <- a (s mod q) - r (s div q), plus the modulus when negative: a times s
// modulo 2^31 - 1 without overflow in 32 bits (q, r: quotient and remainder of
// the modulus by a).
template <std::int32_t A, std::int32_t Q, std::int32_t R>
std::int32_t lehmer(std::int32_t s) {
  static_assert(static_cast<std::int64_t>(A) * Q + R == MODULUS, "multiplier split");
  std::int32_t next = A * (s % Q) - R * (s / Q);
  if (next < 0) next += MODULUS;
  return next;
}

std::int32_t both_steps(std::int32_t s) {
  s = lehmer<21309, 100778, 5245>(s);
  return lehmer<34865, 61594, 8837>(s);
}

}  // namespace

void RAND_FROM_SEED(double& seed, double& result) {
  double x = std::fabs(seed);
  x -= std::floor(x);
  seed = x;
  const double scaled = std::trunc(x * SEED_SCALE);
  std::int32_t s = (scaled < 1.0 || scaled > STATE_MAX) ? 1 : static_cast<std::int32_t>(scaled);
  s = both_steps(s);
  result = static_cast<double>(s) * RESULT_SCALE;
}

double RANDOM_STEP(std::int32_t& state) {
  state = both_steps(state);
  return static_cast<double>(state) * STEP_SCALE;
}

std::int32_t STRATIFIED_SAMPLE(std::int32_t n, std::int32_t d, double* points, std::int32_t& state,
                               std::int32_t* counts, double* values) {
  if (n <= 0 || d <= 0) return 0;
  std::int32_t remaining = n;
  std::int32_t written = 0;
  std::vector<std::int32_t> order;
  while (remaining > 0) {
    // Stratum counts per dimension: raise each while the product stays <= r.
    std::int64_t m = 1;
    for (int j = 0; j < d; ++j) counts[j] = 1;
    if (d == 1) {
      counts[0] = remaining;
      m = remaining;
    } else {
      bool changed = true;
      while (changed) {
        changed = false;
        for (int j = 0; j < d; ++j) {
          if (m / counts[j] * (counts[j] + 1) <= remaining) {
            m = m / counts[j] * (counts[j] + 1);
            ++counts[j];
            changed = true;
          }
        }
      }
      if (counts[1] > 2) {
        const std::int64_t alt = m / (counts[0] * static_cast<std::int64_t>(counts[1])) * (counts[0] + 2) *
                                 (counts[1] - 1);
        if (alt > m && alt <= remaining) {
          counts[0] += 2;
          counts[1] -= 1;
          m = alt;
        }
      }
    }
    const auto mm = static_cast<std::int32_t>(m);
    // For each dimension: one value in each of m equal cells of (0, 1), handed
    // to the points so that every combination of strata of the dimensions
    // handled so far gets its share: cells are split into counts[j] groups of
    // consecutive cells, and the points of block b (b consecutive points share
    // the strata of the earlier dimensions) draw their group's cells without
    // replacement.
    std::int64_t block = 1;
    for (int j = 0; j < d; ++j) {
      for (std::int32_t c = 0; c < mm; ++c) {
        const double u = RANDOM_STEP(state);
        values[c] = (u + c) / mm;
      }
      const std::int32_t groups = counts[j];
      const std::int32_t per_group = mm / groups;
      // point p belongs to group (p / block) mod groups
      for (std::int32_t g = 0; g < groups; ++g) {
        order.clear();
        for (std::int32_t c = 0; c < per_group; ++c) order.push_back(g * per_group + c);
        std::int32_t left = per_group;
        for (std::int32_t p = 0; p < mm; ++p) {
          if ((p / block) % groups != g) continue;
          const double u = RANDOM_STEP(state);
          auto pick = static_cast<std::int32_t>(u * left);
          if (pick >= left) pick = left - 1;
          points[static_cast<std::int64_t>(written + p) * d + j] = values[order[pick]];
          order[pick] = order[left - 1];
          --left;
        }
      }
      block *= groups;
    }
    written += mm;
    remaining -= mm;
  }
  return 0;
}

}  // namespace tv
