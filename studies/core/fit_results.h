#pragma once

// What the results table shows of a fit, as French texts: the slope, the intercept (the initial
// 87Sr/86Sr, Rb-Sr only), the age, the fit's kind and quality and the age worked out by hand, or
// why the points give no line or the line no age. Every number shown is finite.

#include <QString>
#include <optional>
#include <vector>

#include "studies/core/concordia.h"
#include "studies/core/isochron_fit.h"
#include "studies/core/results_table.h"
#include "studies/core/study.h"

namespace halvora {

struct TLineFit {
  double Slope = 0, Intercept = 0;
  std::optional<TYorkFit> York;  // the fit, when it was York's
  // What York's analytical 2σ are multiplied by: √MSWD for overdispersed points, else 1.
  double Widening = 1;
};

// The slope's 2σ when the fit was York's, widened by √MSWD for overdispersed points.
inline std::optional<double> SlopeTwoSigma(const TLineFit& line) {
  return line.York ? std::optional<double>(2 * line.York->SlopeSigma * line.Widening)
                   : std::nullopt;
}

// What the results say of a York fit: its kind and MSWD, and the 2σ widened when they are.
QString YorkQuality(const TYorkFit& york);

// The first lines of a York fit worked out by hand: whether the errors' correlations ρ were
// used, and the slope's 2σ widened by √MSWD from `analyticalTwoSigma` when the points are
// overdispersed.
QString WorkedYork(double analyticalTwoSigma, const TYorkFit& york);

struct TFitResults {
  bool HasLine = false;  // the line is drawn
  QString Slope, Intercept, Age, Quality, Calculation;
  std::optional<double> AgeMa, AgeTwoSigma;  // what the exercise check compares
  std::optional<TLineFit> Line;              // the line drawn, when there is one
  // Zircons: the ages, in Ma, where the line meets the concordia, the upper first.
  std::vector<double> InterceptAges;
};

// The age a study reads from a slope, as shown: its text, its value and 2σ, or why there is
// none (a problem beside an age is a warning).
struct TSlopeAge {
  QString Text, Problem;
  std::optional<double> Ma, TwoSigma;
};

// An age of `ageMa` with its 2σ when York's fit gave one, written with `pattern` without it; off
// scale and older than the Earth said as problems.
TSlopeAge SlopeAge(double ageMa, std::optional<double> twoSigma, const QString& pattern);

// Why `points` give no line: fewer than two, all at one X, or values beyond what the arithmetic
// carries; nothing when they give one.
std::optional<QString> WhyNoLine(const std::vector<TMeasuredPoint>& points);

// The results when there is no line: no number, the reason in the quality line.
TFitResults NoLine(const QString& reason);

// The line of `input`'s points: York's when every point has both its errors and they give one,
// else least squares; nothing when neither gives a line.
std::optional<TLineFit> FitLine(const TFitInput& input);

// What the results table says when the least-squares line cannot be computed.
QString NoLeastSquaresLine();

// The results of an isochron `fit` whose slope gives `age`, worked out by hand in `worked`;
// `showsIntercept`: the intercept is an initial ratio, shown. `errorsShown`: the σ columns are
// shown, so a least-squares fit says why it is not York's.
TFitResults DescribeIsochron(const TLineFit& fit, bool errorsShown, bool showsIntercept,
                             const TSlopeAge& age, const QString& worked);

// The results of zircons of the U-Pb study: with every error given, `analysis` (a discordia and its
// intercepts, or a concordia age); else the least-squares `fit` and the ages where it meets the
// concordia, without their 2σ. The age shown (and checked) is the upper intercept's, or the
// concordia age; the lower intercept is said with the fit's quality.
TFitResults DescribeZircons(const TLineFit& fit, const std::optional<TUPbAnalysis>& analysis);

// The intercept equation worked with `a` and `b` at each age of `ages`, in French.
QString WorkedIntercepts(double a, double b, const std::vector<TAgeWithError>& ages,
                         const TYorkFit* york = nullptr);

}  // namespace halvora
