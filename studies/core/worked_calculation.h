#pragma once

// The age worked out by hand from an isochron's slope, in French, a line a step: the formula, the
// numbers put into it and the result, as a student would write it. Every number is shown with
// the digits it takes for the step, recomputed from what is shown, to end on the result shown.

#include <QString>
#include <optional>

#include "platform/format.h"  // GroupThousands
#include "studies/core/constants.h"
#include "studies/core/results_table.h"

namespace halvora {

// `slopeError` is the slope's 2σ when the fit gave one; the age is then rounded to the last digit
// of its 2σ, as `BesideTwoSigma` writes it. The rubidium-strontium age ln(1 + m) / λ87, and the
// lead age read from the radiogenic ratio of `table`.
QString WorkedRbSr(double slope, std::optional<double> slopeError);

// A decay whose isochron's slope m is λβ/λ × (e^(λt) − 1): λ per year, written in units of
// 10^Power an⁻¹, and λβ/λ the share of decays that make the daughter (1 but for a branched decay).
struct TLogDecay {
  double PerYear = 0;
  int Power = 0;
  double Branch = 1;
};
inline constexpr TLogDecay kRbSrDecay{constants::kRb87PerYear, -11, 1};
// The age in Ma, ln(1 + m × λ / λβ) / λ, and its 1σ from the slope's.
double LogAge(double slope, const TLogDecay& decay);
double LogAgeSigma(double slope, double slopeSigma, const TLogDecay& decay);
// That age worked out by hand, as for rubidium-strontium.
QString WorkedLogAge(double slope, std::optional<double> slopeError, const TLogDecay& decay);
QString WorkedLead(double slope, std::optional<double> slopeError, const TPbSlopeTable& table);

// A constant written with `digits` significant digits after it is divided by `unit` ("1,42" for
// λ87 in units of 10⁻¹¹ an⁻¹).
QString ConstantText(double value, double unit = 1, int digits = 6);

// An age in whole Ma, its thousands set apart, its unit held to it: "2 500 Ma".
QString WholeMa(double ageMa);

// A number written with its sign, a true minus sign for the negative: "+3,2", "−4,1".
QString SignedText(const QString& number);

// `value` with `digits` significant digits, in fixed notation while it is between 1e-12 and
// 1e15 in magnitude, trailing zeros dropped ("0,0215", "1 500" is "1500" here, ungrouped).
QString Significant(double value, int digits);

// A 2σ as it is shown beside the value it bounds: two significant digits ("23", "1,6", "0,00034").
QString TwoSigmaText(double twoSigma);

// A value with as many decimals as the last digit of its 2σ written by `TwoSigmaText` (at most
// ten), zeros kept: 1500,318 beside 23 is "1500", beside 0,54 "1500,32".
QString BesideTwoSigma(double value, double twoSigma);

}  // namespace halvora
