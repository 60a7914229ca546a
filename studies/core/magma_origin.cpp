#include "studies/core/magma_origin.h"

#include "studies/core/reservoir.h"

#include <cmath>

namespace halvora {

namespace {

using namespace magma;

// A reservoir, once a fractionation has made it.
struct TPresentReservoir : TReservoir {
  bool Present = false;
};

const char* const kImpossible[] = {
    "Premier fractionnement - Valeurs impossibles : diminuer le % ou le rapport isotopique",
    "Deuxième fractionnement - Valeurs impossibles : diminuer le % ou le rapport isotopique",
    "Troisième fractionnement - Valeurs impossibles : diminuer le % ou le rapport isotopique",
};

}  // namespace

double Residual(double r, double p, double R) {
  return p < 100 ? (100 * r - p * R) / (100 - p) : r;
}

TMagmaEvolution ComputeMagmaEvolution(const std::array<TFractionation, 3>& f) {
  TMagmaEvolution result;
  // Phase limits in Ga since the Earth's formation; an inactive fractionation never comes.
  const bool second = f[1].Active, third = f[1].Active && f[2].Active;
  const double limits[] = {f[0].Date + kEarthAge, second ? f[1].Date + kEarthAge : kEarthAge,
                           third ? f[2].Date + kEarthAge : kEarthAge, kEarthAge};
  // Each active fractionation follows the previous one by a step at least, so that the fraction
  // made at the earlier date has states to be carried on from.
  const int active = third ? 3 : second ? 2 : 1;
  for (int k = 1; k < active; ++k) {
    if (limits[k] - limits[k - 1] < kTimeStep - 1e-9) {
      result.Warning = QStringLiteral(
          "Dates impossibles\u00a0: chaque fractionnement doit suivre le précédent d'au moins 0,025 Ga");
      return result;
    }
  }

  std::array<TPresentReservoir, 4> reservoirs;
  reservoirs[0] = {{kInitialSrRatio, kInitialRbSrRatio, 0}, true};
  double d = 0, last = 0;
  // D advances by repeated addition, compared with the limit in double precision.
  auto run = [&](double limit) {
    while (d <= limit) {
      for (int n = 0; n < 4; ++n) {
        if (!reservoirs[n].Present) continue;
        const TPresentReservoir& r = reservoirs[n];
        result.Reservoirs[n].push_back({d - kEarthAge, r.Sr(d), r.Rb(d)});
      }
      last = d;
      d += kTimeStep;
    }
  };
  for (int phase = 0; phase < 4; ++phase) {
    run(limits[phase]);
    if (phase == 3 || phase >= active) return result;
    // Fractionation `phase + 1` at limits[phase]: every reservoir starts again from its ratios
    // at the last state computed, then the fraction leaves its source.
    const double at = limits[phase];
    for (TPresentReservoir& r : reservoirs)
      if (r.Present) r = {{r.Sr(last), r.Rb(last), at}, true};
    const TFractionation& next = f[phase];
    TPresentReservoir& source = reservoirs[phase == 0 ? 0 : next.Source];
    reservoirs[phase + 1] = {{source.S, next.RbSr, at}, true};
    source.R = Residual(source.R, next.Percent, next.RbSr);
    if (source.R < 0) {
      result.Warning = QString::fromUtf8(kImpossible[phase]);
      return result;
    }
  }
  return result;
}

}  // namespace halvora
