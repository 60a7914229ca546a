#pragma once

// The program's own random numbers, the same on every machine and in every version: a draw made
// from a code gives the same numbers for good.

#include <QString>
#include <cmath>
#include <cstdint>

namespace halvora {

// xoshiro256** (Blackman and Vigna), seeded through splitmix64.
class TGenerator {
 public:
  explicit TGenerator(std::uint64_t seed) {
    for (std::uint64_t& word : s_) {
      seed += 0x9e3779b97f4a7c15ULL;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      word = z ^ (z >> 31);
    }
  }
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }
  // Uniform in [0, 1).
  double Uniform() { return double(Next() >> 11) * 0x1.0p-53; }
  // Standard normal, by Marsaglia's polar method (one of the pair).
  double Normal() {
    for (;;) {
      const double u = 2 * Uniform() - 1, v = 2 * Uniform() - 1;
      const double s = u * u + v * v;
      if (s > 0 && s < 1) return u * std::sqrt(-2 * std::log(s) / s);
    }
  }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
};

// FNV-1a over a code's letters: the seed of the draws made from it.
inline std::uint64_t SeedOfCode(const QString& code) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : code.toLatin1()) {
    hash ^= std::uint8_t(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace halvora
