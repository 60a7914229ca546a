#pragma once

// An axis' automatic range, apart from the axis: its data range and settings in, the range and
// its step out, by the rules of its scale (linear, log, dates). The scale engines offer it, the
// axis applies it.

#include <array>
#include <optional>

#include "plot/model/plot_types.h"

namespace halvora {

// What an automatic range reads: the data range and the axis' settings.
struct TScaleRequest {
  double DataMin = 0, DataMax = 1;
  double Step = 0;  // the step the axis has now
  bool AutoStepping = false;
  double MinSteps = 5, MaxSteps = 50;
  int RequestedDivisions = 2;  // the log division table the axis has
  TDateticks DateTick = dt_minute;
};

// What it gives: the range, its step and, on a log axis, whether it is ticked linearly and the
// division table asked for (when the steps are automatic).
struct TScaleRange {
  double Min = 0, Max = 1, Step = 0;
  bool LinearTicks = false;
  std::optional<int> RequestedDivisions;
};

enum class TScaleKind { Linear, Log, Dates };

// The range the data ask for on a scale of that kind; nothing when the axis keeps its own (a log
// scale below zero, dates before day 1). Throws EPlotError as the rounding does.
std::optional<TScaleRange> AutoScaleRange(TScaleKind kind, const TScaleRequest& request);

// The data range rounded out to `step` (chosen again when the steps are automatic, when it is
// unset or gives more than MaxSteps steps): the range of a linear axis sized once.
TScaleRange RoundedRange(const TScaleRequest& request, double step);

// The round step for min..max (1, 2 or 5 times a power of ten) that gives at least `minSteps`
// steps; throws EPlotError "GetStep entered with bad range" when max ≤ min.
double RoundStep(double min, double max, double minSteps);

// A log division table: its count n (0, 1, 2, 5, 7 or 9) for a count asked for, and its row
// T[0] = 1 … T[n+1] = 10.
struct TDivisionRow {
  int N;
  std::array<double, 11> T;
};
const TDivisionRow& DivisionRowFor(int requested);
// The divisions a log axis asks for, min..max, to show about `minSteps` steps.
int LogDivisionsFor(double min, double max, double minSteps);

// The label decimals for a step or a decade value x.
int DecimalsFor(double x);

}  // namespace halvora
