#pragma once

// Choosing the ticks of an axis: a scale engine reads an axis and the step to use and returns
// the tick values, which of them carry a label and with how many decimals. Engines change
// nothing: the graph stores what a paint decides (see TGraphModel::DivideScale).

#include <optional>
#include <vector>

#include "plot/model/plot_types.h"
#include "plot/model/scale_range.h"

namespace halvora {

class TAxis;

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

}  // namespace halvora
