// Random numbers of the stochastic solver that depend only on their key
// and index, never on the order they are drawn in: the same seed gives the
// same scenarios on any number of threads.
#pragma once

#include <cstdint>

namespace pelka::stoc {

// The finaliser of SplitMix64: a bijective mix of 64 bits.
inline std::uint64_t mix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// A key for one stream of numbers, from the seed and up to three labels.
inline std::uint64_t stream_key(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0) {
  std::uint64_t k = mix64(seed ^ 0x5851f42d4c957f2dULL);
  k = mix64(k ^ a);
  k = mix64(k ^ (b * 0xd1b54a32d192ed03ULL));
  return mix64(k ^ (c * 0x8cb92ba72f3d8dd7ULL));
}

// Number i of a stream as a uniform in (0, 1), never 0 or 1.
inline double uniform(std::uint64_t key, std::uint64_t i) {
  const std::uint64_t x = mix64(key ^ mix64(i));
  return (static_cast<double>(x >> 11) + 0.5) * 0x1.0p-53;
}

// A permutation of 0 .. n-1 given by its key: a balanced Feistel network on
// the smallest even number of bits that holds n, walked until the value
// falls below n.
class Permutation {
 public:
  Permutation(std::uint64_t key, std::uint64_t n) : key_(key), n_(n) {
    int bits = 2;
    while (bits < 62 && (std::uint64_t{1} << bits) < n) bits += 2;
    half_ = bits / 2;
    mask_ = (std::uint64_t{1} << half_) - 1;
  }
  std::uint64_t operator()(std::uint64_t i) const {
    std::uint64_t x = i;
    do x = once(x);
    while (x >= n_);
    return x;
  }

 private:
  std::uint64_t once(std::uint64_t x) const {
    std::uint64_t left = x >> half_, right = x & mask_;
    for (std::uint64_t round = 0; round < 4; ++round) {
      const std::uint64_t f = mix64(right ^ mix64(key_ + round)) & mask_;
      const std::uint64_t next = left ^ f;
      left = right;
      right = next;
    }
    return (left << half_) | right;
  }
  std::uint64_t key_, n_;
  int half_ = 1;
  std::uint64_t mask_ = 1;
};

}  // namespace pelka::stoc
