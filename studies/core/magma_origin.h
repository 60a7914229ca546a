#pragma once

// The strontium of the Earth's mantle and of up to three rock fractions extracted from it, from
// the Earth's formation 4.55 Ga ago to the present: 87Rb decays into 87Sr, so a fraction richer
// in rubidium than its source ends with a higher 87Sr/86Sr ratio. Plain arithmetic: the window
// shows what this computes.

#include <QString>
#include <array>
#include <vector>

#include "studies/core/constants.h"

namespace halvora {

namespace magma {
constexpr double kInitialSrRatio = 0.699;    // 87Sr/86Sr of the mantle at the Earth's formation
constexpr double kInitialRbSrRatio = 0.085;  // 87Rb/86Sr of the mantle then
constexpr double kTimeStep = 0.025;          // Ga
constexpr double kEarthAge = constants::kEarthAgeMa / 1000;  // Ga
}  // namespace magma

// One fractionation: its date (Ga before present, negative), the percentage of its source's
// strontium it takes, its own 87Rb/86Sr, and the reservoir it is extracted from (0 the mantle,
// 1 the first fraction, 2 the second).
struct TFractionation {
  double Date = 0;
  double Percent = 0;
  double RbSr = 0;
  bool Active = true;
  int Source = 0;
};

// One computed state of a reservoir: the date (Ga, negative in the past) and its two ratios.
struct TReservoirState {
  double T, Sr, Rb;
};

struct TMagmaEvolution {
  // The mantle, then fractions 1 to 3: the series numbers 1 to 4 of the graphs.
  std::array<std::vector<TReservoirState>, 4> Reservoirs;
  // Why the computation stopped before the present; empty when it ran to the end.
  QString Warning;
};

// The 87Rb/86Sr ratio a source of ratio r keeps after losing p % of its strontium to a fraction
// of ratio R.
double Residual(double r, double p, double R);

// The evolution for three fractionations (the first is always active; the third counts only
// while the second is active).
TMagmaEvolution ComputeMagmaEvolution(const std::array<TFractionation, 3>& fractionations);

}  // namespace halvora
