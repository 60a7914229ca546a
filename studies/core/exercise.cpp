/*
 * Generates the samples of a class exercise from a TGenerator and writes their answers. Each
 * study's generator first fixes its hidden quantities (initial ratio, source μ or loss age), then
 * draws true ratios on the isochron or chord, then scatters them through ScatterSamples or
 * MeasureZircons, consuming draws in a fixed order. ErrorsAsWritten matches typed table points to
 * the generated samples, and the text functions format answers and the teacher's sheet cells.
 */
#include "studies/core/exercise.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "studies/core/concordia.h"
#include "studies/core/generator.h"
#include "studies/core/magma_origin.h"
#include "studies/core/reservoir.h"
#include "studies/core/results_table.h"
#include "studies/core/worked_calculation.h"

namespace halvora {

namespace {

using namespace constants;

}  // namespace

// Takes two normal draws per sample, X then Y, in sample order. σ is the relative precision times
// the scattered value, not the true one. A precision of 0 leaves the true values and σ = 0.
void ScatterSamples(TExercise& e, TGenerator& g) {
  const double precision = e.Settings.Precision;
  for (TGeneratedSample& s : e.Samples) {
    s.X = s.TrueX * (1 + precision * g.Normal());
    s.Y = s.TrueY * (1 + precision * g.Normal());
    s.SigmaX = precision * std::abs(s.X);
    s.SigmaY = precision * std::abs(s.Y);
  }
}


// A written σ of 0 is never close, so samples generated without errors never pass. For example,
// written σ 0.012 and typed 0.0127 differ by 0.0007, which is within 0.00072, so the point is
// accepted.
bool ErrorsAsWritten(const TExercise& exercise, const std::vector<TMeasuredPoint>& points) {
  // A σ is written with two significant digits: within 5 % of its value, and a little more.
  const auto close = [](double typed, double written) {
    return written > 0 && std::abs(typed - written) <= 0.06 * written;
  };
  // A ratio is written with five significant digits at least.
  const auto same = [](double typed, double written) {
    return std::abs(typed - written) <= 1e-4 * std::abs(written);
  };
  // An empty table is refused rather than passing trivially.
  if (points.empty()) return false;
  for (const TMeasuredPoint& p : points) {
    const auto sample = std::find_if(
        exercise.Samples.begin(), exercise.Samples.end(),
        [&](const TGeneratedSample& s) { return same(p.X, s.X) && same(p.Y, s.Y); });
    if (sample == exercise.Samples.end() || !close(p.SigmaX, sample->SigmaX) ||
        !close(p.SigmaY, sample->SigmaY))
      return false;
  }
  return true;
}

QString MeasuredText(double value, double precision) {
  // The digit count is 3 + ⌈−log10 precision⌉, clamped to 5–10. For 0.0005 that is 3 + 4 = 7
  // digits; for 0.02 it is 3 + 2 = 5 digits.
  const int digits =
      precision > 0 ? std::clamp(3 + int(std::ceil(-std::log10(precision))), 5, 10) : 10;
  return FloatToStrGeneral(value, digits, 0);
}

QString ExerciseAgeText(double ageMa) {
  return GroupThousands(FormatFloat(QStringLiteral("0.00"), ageMa)) + QStringLiteral("\u00a0Ma");
}

TInitialSrRange InitialSrRange(double ageMa) {
  const double elapsed = std::max(0.0, magma::kEarthAge - ageMa / 1000);  // Ga since the Earth formed
  const TReservoir mantle{magma::kInitialSrRatio, magma::kInitialRbSrRatio, 0};
  const TReservoir crust{magma::kInitialSrRatio, kCrustRbSr, 0};
  // Both reservoirs start at the same initial ratio and differ only in Rb/Sr, so the crust's ratio
  // is the higher one at any positive elapsed time.
  return {mantle.Sr(elapsed), crust.Sr(elapsed)};
}

void GenerateZircons(TExercise& e, TGenerator& g) {
  // The loss age falls between 10 % and 50 % of the crystallisation age: with 2000 Ma and u = 0.5
  // it is 600 Ma. Each zircon's loss lies between 0.05 and 0.95.
  e.LossAgeMa = e.AgeMa * (0.1 + 0.4 * g.Uniform());
  TZirconHistory history{e.AgeMa, e.LossAgeMa, {}};
  for (int i = 0; i < e.Settings.Samples; ++i) history.Losses.push_back(0.05 + 0.9 * g.Uniform());
  const std::vector<TMeasuredPoint> measured =
      MeasureZircons(history, std::max(e.Settings.Precision, 1e-6), g.Next());
  for (std::size_t i = 0; i < measured.size(); ++i) {
    const QPointF truth = ZirconAt(history, history.Losses[i], 0);
    const TMeasuredPoint& p = measured[i];
    TGeneratedSample s{p.X, p.Y, truth.x(), truth.y(), p.SigmaX, p.SigmaY, p.Rho};
    // With a precision of 0, the measured point is replaced by the true one with zero errors and
    // no correlation.
    if (e.Settings.Precision == 0) s = {truth.x(), truth.y(), truth.x(), truth.y(), 0, 0, 0};
    e.Samples.push_back(s);
  }
}

void GenerateRbSrSamples(TExercise& e, TGenerator& g) {
  const TInitialSrRange range = InitialSrRange(e.AgeMa);
  e.Initial = range.Mantle + (range.Crust - range.Mantle) * g.Uniform();
  std::vector<double> parent(e.Settings.Samples);
  for (double& x : parent) {
    const double u = g.Uniform();
    // Squaring u crowds the ratios towards 0.1 while still reaching 20.
    x = 0.1 + 19.9 * u * u;  // 87Rb/86Sr, most samples poor in rubidium
  }
  // For example, at 1000 Ma: λt = 1.42e-11 × 1e9 = 0.0142, so growth = e^0.0142 − 1 ≈ 0.0143.
  const double growth = std::expm1(kRb87PerYear * e.AgeMa * kYearsPerMa);
  for (double x : parent) e.Samples.push_back({x, 0, x, e.Initial + x * growth, 0, 0});
  ScatterSamples(e, g);
}

void GenerateLeadSamples(TExercise& e, TGenerator& g) {
  const double t = e.AgeMa * kYearsPerMa;
  e.SourceMu = 7.5 + 2 * g.Uniform();
  const double e238 = std::expm1(kU238PerYear * t), e235 = std::expm1(kU235PerYear * t);
  // Single-stage growth from the Earth's formation to the rock's age: μ (e^(λ T_E) − e^(λ t)),
  // written as a difference of expm1 terms. The 207 ratio uses μ / 137.88 for 235U.
  e.Initial206 = kPrimordial206 + e.SourceMu * (std::expm1(kU238PerYear * kEarthAgeYears) - e238);
  e.Initial = kPrimordial207 +
              e.SourceMu / kU238PerU235 * (std::expm1(kU235PerYear * kEarthAgeYears) - e235);
  std::vector<double> parent(e.Settings.Samples);
  for (double& mu : parent) {
    const double u = g.Uniform();
    // Squaring u crowds the μ of most samples towards 5, up to 200.
    mu = 5 + 195 * u * u;  // 238U/204Pb of each sample
  }
  for (double mu : parent) {
    const double x = e.Initial206 + mu * e238;
    e.Samples.push_back({x, 0, x, e.Initial + mu / kU238PerU235 * e235, 0, 0});
  }
  ScatterSamples(e, g);
}

QString RbSrAnswer(const TExercise& e) {
  return QStringLiteral("87Sr/86Sr initial\u00a0: %1")
      .arg(FormatFloat(QStringLiteral("0.000000"), e.Initial));
}

QString LeadAnswer(const TExercise& e) {
  return QStringLiteral(
             "206Pb/204Pb initial\u00a0: %1\n207Pb/204Pb initial\u00a0: %2\n"
             "μ (238U/204Pb) de la source depuis 4,55\u00a0Ga\u00a0: %3")
      .arg(FormatFloat(QStringLiteral("0.0000"), e.Initial206),
           FormatFloat(QStringLiteral("0.0000"), e.Initial),
           FormatFloat(QStringLiteral("0.00"), e.SourceMu));
}

QString ZirconAnswer(const TExercise& e) {
  return QStringLiteral(
             "C'est l'âge de cristallisation des zircons (intercept supérieur).\n"
             "Âge de la perte de plomb (intercept inférieur)\u00a0: %1")
      .arg(ExerciseAgeText(e.LossAgeMa));
}

QStringList RbSrSheetCells(const TExercise& e) {
  return {FormatFloat(QStringLiteral("0.000000"), e.Initial)};
}

QStringList LeadSheetCells(const TExercise& e) {
  return {FormatFloat(QStringLiteral("0.0000"), e.Initial206),
          FormatFloat(QStringLiteral("0.0000"), e.Initial)};
}

// Only the loss age is a cell here; the crystallisation age is the exercise's age, written beside
// the code.
QStringList ZirconSheetCells(const TExercise& e) {
  return {GroupThousands(FormatFloat(QStringLiteral("0.00"), e.LossAgeMa))};
}

}  // namespace halvora
