#pragma once

// What the results table shows of a fit, as French texts: the slope, the intercept (the initial
// 87Sr/86Sr, Rb-Sr only), the age, the fit's kind and quality and the age worked out by hand, or
// why the points give no line or the line no age. Every number shown is finite.

#include <QString>
#include <optional>
#include <vector>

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

}  // namespace halvora
