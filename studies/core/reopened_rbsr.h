#pragma once

// The arithmetic of the reopened rubidium-strontium systems: a magma splits into four fractions,
// some of them are mixed again and the mixture splits once more. The window animates it.

#include <QString>
#include <array>

namespace halvora {

namespace reopened {
constexpr double kTimeStep = 0.05;  // Ga
}  // namespace reopened

// The 87Rb/86Sr of Frac 4, whose share is p4 (> 0): the rubidium of the whole, of ratio r, that
// Frac 1 to 3 (shares p, ratios R) do not take.
double Frac4Ratio(double r, const std::array<double, 3>& p, const std::array<double, 3>& R,
                  double p4);

// The mixture of the fractions mixed at the second date: with k the choice ("Tout" 0,
// "F2+F3+F4" 1, "F3+F4" 2, "F4" 3), fractions k+1 to 4 weighted by their shares p (percent).
struct TMixture {
  double S = 0, R = 0;
  bool Empty = false;  // the mixed fractions hold no strontium
};
TMixture Mix(int k, const std::array<double, 4>& s, const std::array<double, 4>& r,
             const std::array<double, 4>& p);
// The stage text of a choice.
QString MixStage(int k);

}  // namespace halvora
