/*
 * Rubidium bookkeeping for the two fractionations: Frac 4 receives the rubidium that Frac 1 to 3
 * leave, and Mix weights the chosen fractions by their shares.
 */
#include "studies/core/reopened_rbsr.h"

namespace halvora {

double Frac4Ratio(double r, const std::array<double, 3>& p, const std::array<double, 3>& R,
                  double p4) {
  // Shares are percent, so the whole holds 100·r; e.g. r = 0.1 with shares 5, 5, 5 at 0.3, 0.2,
  // 0.1 and p4 = 85 gives (10 − 3) / 85 ≈ 0.0824.
  return (100 * r - p[0] * R[0] - p[1] * R[1] - p[2] * R[2]) / p4;
}

TMixture Mix(int k, const std::array<double, 4>& s, const std::array<double, 4>& r,
             const std::array<double, 4>& p) {
  TMixture mix;
  if (k == 3) {
    mix.Empty = !(p[3] > 0);
    mix.S = s[3];
    mix.R = r[3];
    return mix;
  }
  double shares = 0, sumS = 0, sumR = 0;
  for (int i = k; i < 4; ++i) {
    if (!(p[i] > 0)) continue;  // an absent fraction takes no part
    shares += p[i];
    sumS += s[i] * p[i];
    sumR += r[i] * p[i];
  }
  mix.Empty = !(shares > 0);
  if (mix.Empty) return mix;
  // Every fraction: the whole system, whose shares make 100.
  const double divisor = k == 0 ? 100 : shares;
  mix.S = sumS / divisor;
  mix.R = sumR / divisor;
  return mix;
}

QString MixStage(int k) {
  switch (k) {
    case 0:
      return QStringLiteral("Mélange des fractions et nouveau fractionnement");
    case 1:
      return QStringLiteral("Mélange de 3 fractions et nouveau fractionnement");
    case 2:
      return QStringLiteral("Mélange de 2 fractions et nouveau fractionnement");
    default:
      return QStringLiteral("Nouveau fractionnement de la Frac 4");
  }
}

}  // namespace halvora
