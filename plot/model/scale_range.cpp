/*
 * Computes the range an axis takes from the minimum and maximum of its data. RoundStep picks a
 * step of 1, 2 or 5 times a power of ten, and RoundedRange rounds the data out to it; log ranges
 * snap to whole decades or to the entries of a division row, and date ranges to calendar units.
 * AutoScaleRange picks the rule by kind of scale; with automatic steps the linear and log rules
 * run twice, the second time with the step or divisions found for the first range.
 */
#include "plot/model/scale_range.h"

#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "plot/model/date_units.h"

namespace halvora {

namespace {

// Each row gives N, the count of divisions strictly between 1 and 10 in a decade, then the
// multipliers from 1 up to 10, so T[N + 1] is always 10.
constexpr TDivisionRow kRows[] = {
    {0, {1, 10}},
    {1, {1, 5, 10}},
    {2, {1, 2, 5, 10}},
    {5, {1, 1.5, 2, 3, 5, 7, 10}},
    {7, {1, 1.5, 2, 3, 4, 5, 6, 8, 10}},
    {9, {1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10}},
};

}  // namespace

TScaleRange RoundedRange(const TScaleRequest& r, double step) {
  const double a = r.DataMin, b = r.DataMax;
  if (a > b) throw EPlotError("Impossible: oMin > oMax in SetMinMax!");
  TScaleRange range;
  if (a == b) {
    if (a == 0) {
      range.Min = -1;
      range.Max = 1;
      range.Step = RoundStep(range.Min, range.Max, r.MinSteps);
      return range;
    }
    if (a >= 0) {
      range.Min = 0;
      // Equal positive data of 5 give 0 to 6; Max is then cut down to a multiple of the step.
      range.Max = 1.2 * b;
    } else {
      range.Min = 1.2 * a;
      range.Max = 0;
    }
    range.Step = RoundStep(range.Min, range.Max, r.MinSteps);
    range.Max = std::trunc(range.Max / range.Step) * range.Step;
    return range;
  }
  range.Min = a;
  range.Max = b;
  if (r.AutoStepping || step <= 0 || (b - a) / step > r.MaxSteps)
    step = RoundStep(range.Min, range.Max, r.MinSteps);
  const double s = step;
  range.Step = s;
  // trunc rounds toward zero, so negative ends move one more step outward; a data end within 1% of
  // a step from the rounded end gains one more step, so a = 3 with a step of 1 gives a Min of 2.
  range.Min = std::trunc(range.Min / s) * s;
  if (a < 0) range.Min -= s;
  if (a - 0.01 * s < range.Min) range.Min -= s;
  range.Max = std::trunc(range.Max / s) * s + s;
  if (b < 0) range.Max -= s;
  if (b + 0.01 * s > range.Max) range.Max += s;
  // Data from 1.2 to 9.7 with step 1 round to 1..10, and 1.2/9 ≈ 0.13 is below a quarter, so the
  // range starts at 0.
  if (a > 0 && a / (range.Max - range.Min) < 0.25) {
    range.Min = 0;
  } else if (b < 0 && -b / (range.Max - range.Min) < 0.25) {
    range.Max = 0;
  }
  if (range.Min >= range.Max) throw EPlotError("SetMinMax failed");
  return range;
}

namespace {

// One pass of the log range, with the divisions asked for so far (`requested`, changed when the
// steps are automatic).
TScaleRange LogPass(const TScaleRequest& r, double step, int& requested) {
  // Equal data take half their value as the lower end; l is the decade of min and m its multiplier
  // in [1, 10).
  double min = r.DataMin != r.DataMax ? r.DataMin : 0.5 * r.DataMax;
  double max = r.DataMax;
  const double l = std::pow(10.0, std::floor(std::log10(min)));
  const double m = min / l;
  // With max = 1, f = −1 makes p = 0.1 and u = 10, so 1 is the top of the decade below rather than
  // the bottom of its own.
  const double f = max == 1 ? -1 : std::floor(std::log10(max));
  const double p = std::pow(10.0, f);
  const double u = max / p;
  if (r.AutoStepping) requested = LogDivisionsFor(min, max, r.MinSteps);
  if (max / min < 4) {
    TScaleRange range = RoundedRange(r, step);
    range.LinearTicks = true;
    return range;
  }
  const TDivisionRow& row = DivisionRowFor(requested);
  // From 2 to 500 (a factor of 250) the range becomes whole decades, 1 to 1000.
  if (max / min >= 30) {
    min = l;
    max = 10 * p;
  } else {
    // Snaps min down to the largest row entry at most m, and max up to the first at least u: with
    // row 1, 1.5, 2, 3, 5, 7, 10 and data 2.5 to 40, the range is 2 to 50.
    int i = row.N;
    while (i > 0 && row.T[i] > m) --i;
    min = l * row.T[i];
    double top = 10;
    for (int k = 1; k <= row.N; ++k) {
      if (u <= row.T[k]) {
        top = row.T[k];
        break;
      }
    }
    max = p * top;
  }
  TScaleRange range;
  range.Min = min;
  range.Max = max;
  range.Step = step;
  return range;
}

}  // namespace

double RoundStep(double min, double max, double minSteps) {
  const double d = max - min;
  if (!(d > 0)) throw EPlotError("GetStep entered with bad range");
  // 0.4342944818 is log10(e), so l is log10 of the span; for a span of 7 and 5 minimum steps b is
  // 1 and the step is 1, for 10 minimum steps 0.5.
  double l = std::log(d) * 0.4342944818;
  if (l < 0) l -= 1;
  const double b = std::pow(10.0, std::trunc(1.001 * l));
  for (double divisor : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0})
    if (d * divisor / b >= minSteps) return b / divisor;
  return b / 100;
}

const TDivisionRow& DivisionRowFor(int requested) {
  if (requested <= 0) return kRows[0];
  if (requested == 1) return kRows[1];
  if (requested <= 3) return kRows[2];
  if (requested <= 6) return kRows[3];
  if (requested <= 8) return kRows[4];
  return kRows[5];
}

int LogDivisionsFor(double min, double max, double minSteps) {
  // r is the minimum steps per decade: 5 steps over two decades give 2.5, hence 1 division.
  const double r = minSteps / std::log10(max / min);
  return r > 10 ? 9 : r > 8 ? 7 : r > 6 ? 5 : r > 3 ? 2 : r > 2 ? 1 : 0;
}

namespace {

std::optional<TScaleRange> LinearRange(const TScaleRequest& r) {
  TScaleRange range = RoundedRange(r, r.Step);
  // Automatic steps: the step of the rounded range, and the data rounded out to it again.
  if (r.AutoStepping && r.DataMin < r.DataMax)
    range = RoundedRange(r, RoundStep(range.Min, range.Max, r.MinSteps));
  return range;
}

std::optional<TScaleRange> LogRange(const TScaleRequest& r) {
  // A non-positive minimum has no logarithm: no range, and the axis keeps its own.
  if (r.DataMin <= 0) return std::nullopt;
  int requested = r.RequestedDivisions;
  TScaleRange range = LogPass(r, r.Step, requested);
  // Automatic steps: the divisions of the range found, and the range again with them.
  if (r.AutoStepping && r.DataMin < r.DataMax && !range.LinearTicks) {
    requested = LogDivisionsFor(range.Min, range.Max, r.MinSteps);
    range = LogPass(r, range.Step, requested);
  }
  if (r.AutoStepping) range.RequestedDivisions = requested;
  return range;
}

std::optional<TScaleRange> DateRange(const TScaleRequest& r) {
  // Only a positive span starting at day 1 or later gets a range.
  if (!(r.DataMax - r.DataMin > 0 && r.DataMin >= 1)) return std::nullopt;
  if (r.DateTick == dt_custom) return RoundedRange(r, r.Step);
  TScaleRange range;
  range.Min = FloorToUnit(r.DataMin, r.DateTick);
  range.Max = CeilToUnit(r.DataMax, r.DateTick);
  range.Step = r.Step;
  return range;
}

}  // namespace

std::optional<TScaleRange> AutoScaleRange(TScaleKind kind, const TScaleRequest& request) {
  switch (kind) {
    case TScaleKind::Log:
      return LogRange(request);
    case TScaleKind::Dates:
      return DateRange(request);
    default:
      return LinearRange(request);
  }
}

}  // namespace halvora
