/*
 * Computes ⁴⁰Ar/³⁹Ar ages and their 2σ from R and J, the age spectrum with its plateau search and
 * total-fusion age, the inverse isochron from York's fit, and the French texts of the results.
 * AnalyseSteps and FitInverseIsochron work independently on the same steps. DescribeSpectrum joins
 * their results and reads the spectrum's shape from its first, middle and last bars.
 */
#include "studies/core/argon.h"

#include <cmath>

#include "platform/format.h"
#include "studies/core/constants.h"
#include "studies/core/worked_calculation.h"

namespace halvora {

namespace {

// At least this many contiguous steps, holding at least this share of the ³⁹Ar, make a plateau.
constexpr int kPlateauSteps = 3;
constexpr double kPlateauShare = 0.5;

QString Percent(double share) {
  return FormatFloat(QStringLiteral("0"), 100 * share) + QStringLiteral("\u00a0%");
}

}  // namespace

// The inverse of ArgonAge's formula: the standard's e^(λt) − 1 divided by its measured R.
double JFromStandard(double standardR, double standardAgeMa) {
  return std::expm1(argon::kLambda * standardAgeMa * constants::kYearsPerMa) / standardR;
}

// From t = ln(1 + J·R)/λ, dt/dR = J/(λ(1 + JR)) and dt/dJ = R/(λ(1 + JR)). The two error terms are
// added in quadrature, so 2σ errors in give a 2σ age out.
TAgeWithError ArgonAge(double r, double rTwoSigma, double j, double jTwoSigma) {
  const double grown = 1 + j * r;
  const double years = std::log(grown) / argon::kLambda;
  const double spread = std::hypot(j * rTwoSigma, r * jTwoSigma) / (argon::kLambda * grown);
  return {years / constants::kYearsPerMa, spread / constants::kYearsPerMa};
}

// Air's ⁴⁰Ar is taken to be 298.56 times the ³⁶Ar: a gas with 0.01 of ³⁶Ar loses 2.9856 of its
// ⁴⁰Ar.
double RadiogenicArgon(double ar40, double ar36) {
  return ar40 - argon::kAir40To36 * ar36;
}

TArgonAnalysis AnalyseSteps(const std::vector<TArgonStep>& steps, double j, double jTwoSigma) {
  TArgonAnalysis a;
  const int n = static_cast<int>(steps.size());
  double total = 0, weighted = 0, spread = 0;
  for (const TArgonStep& s : steps) total += s.Ar39;
  // The negated test also rejects a NaN total.
  if (n == 0 || !(total > 0)) {
    a.NoPlateau = QStringLiteral("Aucun palier mesuré.");
    return a;
  }
  // Prefix sums: ³⁹Ar, and the weights 1/σ², wR and wR² of the steps' R.
  std::vector<double> gas(n + 1, 0), w(n + 1, 0), wr(n + 1, 0), wrr(n + 1, 0);
  for (int i = 0; i < n; ++i) {
    const TArgonStep& s = steps[i];
    const double weight = 1 / (s.SigmaR * s.SigmaR);
    gas[i + 1] = gas[i] + s.Ar39;
    w[i + 1] = w[i] + weight;
    wr[i + 1] = wr[i] + weight * s.R;
    wrr[i + 1] = wrr[i] + weight * s.R * s.R;
    // The bars' 2σ are the steps' own: J's error moves them all together.
    a.Spectrum.push_back({100 * gas[i] / total, 100 * gas[i + 1] / total,
                          ArgonAge(s.R, 2 * s.SigmaR, j, 0)});
    weighted += s.Ar39 * s.R;
    spread += s.Ar39 * s.Ar39 * s.SigmaR * s.SigmaR;
  }
  // The total-fusion R is the ³⁹Ar-weighted mean of the steps' R. Its σ is √(Σ Ar39²·σ²) / total.
  a.TotalFusion = ArgonAge(weighted / total, 2 * std::sqrt(spread) / total, j, jTwoSigma);

  // Every run of contiguous steps, long enough: the agreeing one holding the most gas.
  double bestAgreeing = 0;
  for (int first = 0; first < n; ++first) {
    // Once a plateau is found, runs holding less gas cannot beat it: they are not tested.
    if (a.Plateau && (gas[n] - gas[first]) / total < a.Plateau->Share) break;
    // `last` starts two steps after `first`, so every run tested holds at least kPlateauSteps
    // steps.
    for (int last = first + kPlateauSteps - 1; last < n; ++last) {
      const double share = (gas[last + 1] - gas[first]) / total;
      if (a.Plateau && share < a.Plateau->Share) continue;
      const double sw = w[last + 1] - w[first], swr = wr[last + 1] - wr[first];
      // Σw·R² − (Σw·R)²/Σw is Σw·(R − mean)², the χ² of the run about its weighted mean, with one
      // degree of freedom fewer than its steps. It is clamped at 0 against rounding below zero.
      const double chi2 = std::max(0.0, (wrr[last + 1] - wrr[first]) - swr * swr / sw);
      const int dof = last - first;
      const double probability = ChiSquareProbability(chi2, dof);
      if (probability < kOverdispersedBelow) continue;
      // Agreeing runs under 50 % are still recorded, so the no-plateau message can say how much
      // gas the best of them held.
      bestAgreeing = std::max(bestAgreeing, share);
      if (share < kPlateauShare) continue;
      // Between runs of equal gas, the one with more steps wins.
      if (a.Plateau && (share < a.Plateau->Share ||
                        (share == a.Plateau->Share && last - first <= a.Plateau->Last - a.Plateau->First)))
        continue;
      TPlateau p;
      p.First = first;
      p.Last = last;
      p.Share = share;
      p.Mswd = chi2 / dof;
      p.Probability = probability;
      p.R = swr / sw;
      // The 2σ of a weighted mean is 2/√Σw.
      p.RTwoSigma = 2 / std::sqrt(sw);
      p.Age = ArgonAge(swr / sw, 2 / std::sqrt(sw), j, jTwoSigma);
      a.Plateau = p;
    }
  }
  if (a.Plateau) return a;
  if (n < kPlateauSteps)
    a.NoPlateau = QStringLiteral("Moins de trois paliers\u00a0: pas de plateau.");
  else if (bestAgreeing > 0)
    a.NoPlateau = QStringLiteral("Les paliers dont les âges s'accordent ne libèrent que %1 de "
                                 "l'³⁹Ar (il en faut au moins 50\u00a0%)\u00a0: pas de plateau.")
                      .arg(Percent(bestAgreeing));
  else
    a.NoPlateau = QStringLiteral("Aucune suite d'au moins trois paliers n'a des âges qui "
                                 "s'accordent\u00a0: pas de plateau.");
  return a;
}

std::optional<TInverseIsochron> FitInverseIsochron(const std::vector<TMeasuredPoint>& points,
                                                   double j, double jTwoSigma) {
  const std::optional<TYorkFit> fit = FitYork(points);
  if (!fit) return std::nullopt;
  const double a = fit->Intercept, b = fit->Slope;
  // The line must meet the Y axis above 0 (trapped argon) and the X axis on its right.
  if (!(a > 0) || !(b < 0)) return std::nullopt;
  TInverseIsochron iso;
  iso.Fit = *fit;
  // The X intercept −a/b is the ³⁹Ar/⁴⁰Ar of a gas with no trapped argon, and R is its inverse.
  // The Y intercept a is the trapped ³⁶Ar/⁴⁰Ar.
  iso.R = -b / a;
  iso.Trapped = 1 / a;
  // R = −b/a: its variance from a's, b's and their covariance.
  const double dA = b / (a * a), dB = -1 / a;
  const double variance = dA * dA * fit->InterceptSigma * fit->InterceptSigma +
                          dB * dB * fit->SlopeSigma * fit->SlopeSigma +
                          2 * dA * dB * fit->Covariance;
  // A variance that rounds below 0 is clamped before the square root, then scaled by the fit's
  // DispersionFactor.
  const double twoSigma = 2 * std::sqrt(std::max(0.0, variance)) * DispersionFactor(*fit);
  iso.RTwoSigma = twoSigma;
  iso.Age = ArgonAge(iso.R, twoSigma, j, jTwoSigma);
  return iso;
}

QString ArgonAgeText(const TAgeWithError& age) {
  return GroupThousands(BesideTwoSigma(age.AgeMa, age.TwoSigma)) + QStringLiteral("\u00a0±\u00a0") +
         GroupThousands(TwoSigmaText(age.TwoSigma)) + QStringLiteral("\u00a0Ma (2σ)");
}

QString DescribeSpectrum(const TArgonAnalysis& a, const std::optional<TInverseIsochron>& isochron,
                         bool excess) {
  QString text;
  if (a.Plateau)
    text = QStringLiteral("Plateau des paliers %1 à %2 (%3 de l'³⁹Ar, MSWD %4)\u00a0: %5.")
               .arg(a.Plateau->First + 1)
               .arg(a.Plateau->Last + 1)
               .arg(Percent(a.Plateau->Share), FormatFloat(QStringLiteral("0.00"), a.Plateau->Mswd),
                    ArgonAgeText(a.Plateau->Age));
  else
    text = a.NoPlateau;
  const std::vector<TSpectrumBar>& bars = a.Spectrum;
  if (bars.empty()) return text;
  // The shape: the first steps' ages against the middle's and the last ones'.
  const double first = bars.front().Age.AgeMa, last = bars.back().Age.AgeMa;
  const double middle = bars[bars.size() / 2].Age.AgeMa;
  if (bars.size() < 3)
    ;  // too few steps for a shape
  else if (excess || (first > 1.1 * middle && last > 1.05 * middle))
    text += QStringLiteral("\nSpectre en selle\u00a0: les premiers et les derniers paliers sont "
                           "trop vieux, de l'argon en excès a été piégé\u00a0; le creux de la selle "
                           "ne fait qu'approcher l'âge, l'isochrone inverse le corrige.");
  else if (last > 1.05 * first)
    text += QStringLiteral("\nSpectre en escalier montant\u00a0: les bords des grains ont perdu de "
                           "l'argon lors d'un réchauffement. Les premiers paliers approchent son "
                           "âge (%1), les derniers celui de la cristallisation (%2).")
                .arg(WholeMa(first), WholeMa(last));
  else if (a.Plateau)
    text += QStringLiteral("\nSpectre plat\u00a0: le minéral n'a pas été perturbé depuis sa "
                           "cristallisation.");
  text += QStringLiteral("\nÂge de fusion totale\u00a0: %1.").arg(ArgonAgeText(a.TotalFusion));
  if (isochron)
    text += QStringLiteral("\nIsochrone inverse\u00a0: %1, ⁴⁰Ar/³⁶Ar piégé = %2 (l'air\u00a0: %3).")
                .arg(ArgonAgeText(isochron->Age), FormatFloat(QStringLiteral("0.0"), isochron->Trapped),
                     FormatFloat(QStringLiteral("0.00"), argon::kAir40To36));
  return text;
}

}  // namespace halvora
