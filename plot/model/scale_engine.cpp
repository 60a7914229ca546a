#include "plot/model/scale_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/errors.h"
#include "plot/model/date_units.h"

namespace halvora {

namespace {

// The ticks from `first` on, each following one given by next(tick), while below the axis'
// limit; a step too small for the magnitude of the range would never advance, and the guard
// ends it. next() is also asked for the value after the last tick.
template <typename Next>
std::vector<TScaleTick> Collect(const TAxis& axis, TScaleTick first, Next next) {
  std::vector<TScaleTick> ticks;
  const double limit = axis.TickLimit();
  TScaleTick at = first;
  for (int guard = 0; at.Value < limit && guard < 10000; ++guard) {
    ticks.push_back(at);
    const TScaleTick following = next(at);
    if (!(following.Value > at.Value)) break;
    at = following;
  }
  return ticks;
}

}  // namespace

int DecimalsFor(double x) {
  // Clamped before the conversion: a step of 0, infinity or NaN has a logarithm no int holds.
  const double a = std::clamp(std::log10(1.01 * x), -400.0, 400.0);
  if (std::isnan(a)) return 0;
  return a < 0 ? 1 - static_cast<int>(std::trunc(a)) : -static_cast<int>(std::trunc(a));
}

TScaleDiv TLinearScaleEngine::Divide(const TAxis& axis, double s) const {
  const double min = axis.Min();
  double first = std::trunc((min + 0.01 * s) / s) * s;
  if (min < 0) first -= s;
  if (first + 0.01 * s < min) first += s;
  TScaleDiv div;
  div.Step = s;
  div.LabelDecimals =
      axis.AutoLabelDecimals() ? std::max(0, DecimalsFor(1.01 * s)) : axis.LabelDecimals();
  const int decimals = div.LabelDecimals;
  div.Ticks = Collect(axis, {first, true, decimals}, [s, decimals](const TScaleTick& t) {
    return TScaleTick{t.Value + s, true, decimals};
  });
  return div;
}

TScaleDiv TLogScaleEngine::Divide(const TAxis& axis, double step) const {
  const int n = axis.LogCycleDivisions();
  // The decade of the first tick: 10^Trunc(1.001 × log10 Min), one lower when above Min.
  double l = std::log10(axis.Min());
  if (l < 0) l -= 1;
  double base = std::pow(10.0, std::trunc(1.001 * l));
  if (base > axis.Min()) base /= 10;
  // The table scaled to the decade, then multiplied by 10 at each new decade.
  std::array<double, 11> table{};
  for (std::size_t k = 0; k < table.size(); ++k) table[k] = axis.LogDivision(int(k)) * base;
  int index = 0;
  while (index <= n + 1 && table[index] < 0.999 * axis.Min()) ++index;
  if (index > n) {  // past the decade: the next one starts at its own base
    for (double& t : table) t *= 10;
    index = 0;
  }
  // The decimals are taken again at each decade start, the one after the last tick included.
  auto decadeDecimals = [n](double value) {
    return std::max(0, DecimalsFor(1.01 * value) + (n >= 5 ? 1 : 0));
  };
  TScaleDiv div;
  div.Step = step;
  div.LabelDecimals = decadeDecimals(table[index]);
  div.Ticks = Collect(axis, {table[index], true, div.LabelDecimals}, [&](const TScaleTick&) {
    if (++index >= n + 1) {
      for (double& v : table) v *= 10;
      index = 0;
    }
    const double value = table[index];
    if (index == 0) div.LabelDecimals = decadeDecimals(value);
    const bool labelled = axis.LabelAllDivisions() || index == 0 || axis.TickLimit() - value < step;
    return TScaleTick{value, labelled, div.LabelDecimals};
  });
  return div;
}

TScaleDiv TDateScaleEngine::Divide(const TAxis& axis, double step) const {
  const TDateticks unit = axis.DateTickType();
  const double first = unit == dt_custom ? axis.Min() : CeilToUnit(axis.Min(), unit);
  TScaleDiv div;
  div.Step = step;
  div.LabelDecimals = axis.LabelDecimals();
  div.Ticks = Collect(axis, {first, true, div.LabelDecimals}, [&](const TScaleTick& t) {
    return TScaleTick{unit == dt_custom ? t.Value + step : NextUnit(t.Value, unit), true,
                      div.LabelDecimals};
  });
  return div;
}

namespace {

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
  range.Min = std::trunc(range.Min / s) * s;
  if (a < 0) range.Min -= s;
  if (a - 0.01 * s < range.Min) range.Min -= s;
  range.Max = std::trunc(range.Max / s) * s + s;
  if (b < 0) range.Max -= s;
  if (b + 0.01 * s > range.Max) range.Max += s;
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
  double min = r.DataMin != r.DataMax ? r.DataMin : 0.5 * r.DataMax;
  double max = r.DataMax;
  const double l = std::pow(10.0, std::floor(std::log10(min)));
  const double m = min / l;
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
  if (max / min >= 30) {
    min = l;
    max = 10 * p;
  } else {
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
  const double r = minSteps / std::log10(max / min);
  return r > 10 ? 9 : r > 8 ? 7 : r > 6 ? 5 : r > 3 ? 2 : r > 2 ? 1 : 0;
}

std::optional<TScaleRange> TLinearScaleEngine::AutoScale(const TScaleRequest& r) const {
  TScaleRange range = RoundedRange(r, r.Step);
  // Automatic steps: the step of the rounded range, and the data rounded out to it again.
  if (r.AutoStepping && r.DataMin < r.DataMax)
    range = RoundedRange(r, RoundStep(range.Min, range.Max, r.MinSteps));
  return range;
}

std::optional<TScaleRange> TLogScaleEngine::AutoScale(const TScaleRequest& r) const {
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

std::optional<TScaleRange> TDateScaleEngine::AutoScale(const TScaleRequest& r) const {
  if (!(r.DataMax - r.DataMin > 0 && r.DataMin >= 1)) return std::nullopt;
  if (r.DateTick == dt_custom) return RoundedRange(r, r.Step);
  TScaleRange range;
  range.Min = FloorToUnit(r.DataMin, r.DateTick);
  range.Max = CeilToUnit(r.DataMax, r.DateTick);
  range.Step = r.Step;
  return range;
}

const TScaleEngine& AutoScaleEngineFor(const TAxis& axis) {
  static const TLinearScaleEngine linear;
  static const TLogScaleEngine log;
  static const TDateScaleEngine date;
  if (axis.LogScale()) return log;
  if (axis.ShowAsTime()) return date;
  return linear;
}

const TScaleEngine& ScaleEngineFor(const TAxis& axis) {
  static const TLinearScaleEngine linear;
  static const TLogScaleEngine log;
  static const TDateScaleEngine date;
  if (axis.ShowAsTime()) return date;
  if (!axis.LogScale() || axis.LinearTicks()) return linear;
  return log;
}

}  // namespace halvora
