#include "plot/model/scale_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "plot/model/axis.h"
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

std::optional<TScaleRange> TLinearScaleEngine::AutoScale(const TScaleRequest& r) const {
  return AutoScaleRange(TScaleKind::Linear, r);
}

std::optional<TScaleRange> TLogScaleEngine::AutoScale(const TScaleRequest& r) const {
  return AutoScaleRange(TScaleKind::Log, r);
}

std::optional<TScaleRange> TDateScaleEngine::AutoScale(const TScaleRequest& r) const {
  return AutoScaleRange(TScaleKind::Dates, r);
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
