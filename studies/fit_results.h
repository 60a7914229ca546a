#pragma once

// What the results table shows of a fit, as French texts: the slope, the intercept (the initial
// 87Sr/86Sr, Rb-Sr only), the age, the fit's kind and quality and the age worked out by hand, or
// why the points give no line or the line no age. Every number shown is finite.

#include <QString>
#include <optional>
#include <vector>

#include "studies/concordia.h"
#include "studies/isochron_fit.h"
#include "studies/results_table.h"

namespace halvora {

// Ages above this, in Ma, are shown with a warning: older than the Earth.
constexpr double kEarthAgeMa = 4600;

struct TLineFit {
  double Slope = 0, Intercept = 0;
  std::optional<TYorkFit> York;  // the fit, when it was York's
};

struct TFitResults {
  bool HasLine = false;  // the line is drawn
  QString Slope, Intercept, Age, Quality, Calculation;
  std::optional<double> AgeMa, AgeTwoSigma;  // what the exercise check compares
};

// Why `points` give no line: fewer than two, all at one X, or values beyond what the arithmetic
// carries; nothing when they give one.
std::optional<QString> WhyNoLine(const std::vector<TMeasuredPoint>& points);

// The results when there is no line: no number, the reason in the quality line.
TFitResults NoLine(const QString& reason);

// The results of `fit`, a line through the points of study 0 (Rb-Sr) or 1 (lead).
// `errorsShown`: the σ columns are shown, so a least-squares fit says why it is not York's.
TFitResults DescribeFit(int study, const TLineFit& fit, bool errorsShown,
                        const TPbSlopeTable& table);

// The results of zircons of the U-Pb study: with every error given, `analysis` (a discordia and its
// intercepts, or a concordia age); else the least-squares `fit` and the ages where it meets the
// concordia, without their 2σ. The age shown (and checked) is the upper intercept's, or the
// concordia age; the lower intercept is said with the fit's quality.
TFitResults DescribeZircons(const TLineFit& fit, const std::optional<TUPbAnalysis>& analysis);

// The intercept equation worked with `a` and `b` at each age of `ages`, in French.
QString WorkedIntercepts(double a, double b, const std::vector<TAgeWithError>& ages);

}  // namespace halvora
