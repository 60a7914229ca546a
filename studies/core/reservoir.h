#pragma once

// A rock reservoir closed to rubidium and strontium: from its 87Sr/86Sr S and 87Rb/86Sr R at the
// elapsed time D0 (Ga), 87Rb decays and every atom that decays becomes 87Sr.

#include <cmath>

namespace halvora {

constexpr double kLambdaRb87 = 0.0142;  // per Ga

struct TReservoir {
  double S = 0, R = 0, D0 = 0;
  double Rb(double d) const { return R * std::exp(-kLambdaRb87 * (d - D0)); }
  double Sr(double d) const { return S + R - Rb(d); }
};

}  // namespace halvora
