#pragma once

// Choosing the ticks of an axis: a scale engine reads an axis and the step to use and returns
// the tick values, which of them carry a label and with how many decimals. Engines change
// nothing: the graph stores what a paint decides (see TGraphModel::DivideScale).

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

class TScaleEngine {
 public:
  virtual ~TScaleEngine() = default;
  // Ticks from the first one at or above Min while below the axis' TickLimit.
  virtual TScaleDiv Divide(const TAxis& axis, double step) const = 0;
};

// Multiples of the step, every one labelled.
class TLinearScaleEngine final : public TScaleEngine {
 public:
  TScaleDiv Divide(const TAxis& axis, double step) const override;
};

// The divisions of the axis' log table, decade after decade.
class TLogScaleEngine final : public TScaleEngine {
 public:
  TScaleDiv Divide(const TAxis& axis, double step) const override;
};

// Calendar unit boundaries (or multiples of the step for dt_custom), every one labelled.
class TDateScaleEngine final : public TScaleEngine {
 public:
  TScaleDiv Divide(const TAxis& axis, double step) const override;
};

// The engine of an axis: dates, then linear ticks (a linear axis, or a log axis scaled
// linearly), then log divisions.
const TScaleEngine& ScaleEngineFor(const TAxis& axis);

// The label decimals for a step or a decade value x.
int DecimalsFor(double x);

}  // namespace halvora
