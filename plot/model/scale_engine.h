#pragma once

// Choosing the ticks of an axis: a scale engine reads an axis and the step to use and returns
// the tick values, which of them carry a label and with how many decimals. Engines change
// nothing: the graph stores what a paint decides (see TGraphModel::DivideScale).

#include <array>
#include <optional>
#include <vector>

#include "plot/model/axis.h"

namespace halvora {

struct TScaleTick {
  double Value;
  bool Labelled;
  // The decimals of its label in fixed notation: the step's on a linear axis (with
  // AutoLabelDecimals, else the axis' own), its decade's on a log axis, so that 0,02 and 20 on
  // one axis each keep their digits.
  int Decimals = 0;
};

struct TScaleDiv {
  double Step = 0;  // the step the ticks were taken with
  std::vector<TScaleTick> Ticks;
  // The decimals the axis keeps for its labels: the ticks' on a linear axis, those of the decade
  // after the last tick on a log axis.
  int LabelDecimals = 0;
};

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

class TScaleEngine {
 public:
  virtual ~TScaleEngine() = default;
  // Ticks from the first one at or above Min while below the axis' TickLimit.
  virtual TScaleDiv Divide(const TAxis& axis, double step) const = 0;
  // The range the data ask for; nothing when the axis keeps its own (dates before day 1).
  // Throws EPlotError as the range rounding does ("Impossible: oMin > oMax in SetMinMax!").
  virtual std::optional<TScaleRange> AutoScale(const TScaleRequest& request) const = 0;
};

// Multiples of the step, every one labelled. Its range: the data rounded out to the step, down
// to zero (or up to it) when the data keep within a quarter of the range from it.
class TLinearScaleEngine final : public TScaleEngine {
 public:
  TScaleDiv Divide(const TAxis& axis, double step) const override;
  std::optional<TScaleRange> AutoScale(const TScaleRequest& request) const override;
};

// The divisions of the axis' log table, decade after decade. Its range: whole decades when the
// data span a factor of 30 or more, the table's divisions around them from a factor of 4, a
// linear range (ticked linearly) below.
class TLogScaleEngine final : public TScaleEngine {
 public:
  TScaleDiv Divide(const TAxis& axis, double step) const override;
  std::optional<TScaleRange> AutoScale(const TScaleRequest& request) const override;
};

// Calendar unit boundaries (or multiples of the step for dt_custom), every one labelled. Its
// range: the data out to whole units (linear with dt_custom).
class TDateScaleEngine final : public TScaleEngine {
 public:
  TScaleDiv Divide(const TAxis& axis, double step) const override;
  std::optional<TScaleRange> AutoScale(const TScaleRequest& request) const override;
};

// The engine of an axis: dates, then linear ticks (a linear axis, or a log axis scaled
// linearly), then log divisions.
const TScaleEngine& ScaleEngineFor(const TAxis& axis);
// The engine that sizes an axis: dates, log, linear (a log axis is sized by its own engine even
// when ticked linearly).
const TScaleEngine& AutoScaleEngineFor(const TAxis& axis);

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
