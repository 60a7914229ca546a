/*
 * Keeps one axis's settings and derives its scale from them; each setter stores a value and asks
 * the owning graph to rescale or repaint. UpdateScale chooses min, max and step from DataMin and
 * DataMax: linear through GetStep and SetMinMax, logarithmic through the decade division tables,
 * dates through the unit helpers. CheckValid checks the result, CalcMetrics turns it into pixels
 * per unit for ToPixel and FromPixel, and FirstTick and NextTick walk the tick values and set the
 * label decimals. Without a graph, fixed margins of 40, 15, 30 and 40 and step counts of 5 and 50
 * are used.
 */
#include "plot/axis.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "platform/format.h"
#include "plot/date_units.h"
#include "plot/plot_graph.h"

namespace halvora {

namespace {

// Division tables by normalised count n: T[0] = 1 … T[n+1] = 10.
struct TDivisionRow {
  // N is the row's division count; T holds the multipliers of one decade from 1 up to 10 at index
  // N+1, and the unused tail stays zero.
  int N;
  std::array<double, 11> T;
};
constexpr TDivisionRow kRows[] = {
    {0, {1, 10}},
    {1, {1, 5, 10}},
    {2, {1, 2, 5, 10}},
    {5, {1, 1.5, 2, 3, 5, 7, 10}},
    {7, {1, 1.5, 2, 3, 4, 5, 6, 8, 10}},
    {9, {1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10}},
};

// Rounds a requested division count to a table row: 0 or less gives 0, 1 gives 1, 2–3 give 2, 4–6
// give 5, 7–8 give 7, and 9 or more give 9.
const TDivisionRow& RowFor(int requested) {
  if (requested <= 0) return kRows[0];
  if (requested == 1) return kRows[1];
  if (requested <= 3) return kRows[2];
  if (requested <= 6) return kRows[3];
  if (requested <= 8) return kRows[4];
  return kRows[5];
}

double Trunc(double v) {
  return std::trunc(v);
}

}  // namespace

TAxis::TAxis(TPlotGraph* graph, TKind kind)
    : graph_(graph),
      kind_(kind),
      title_(kind == TKind::X   ? QStringLiteral("X axis")
             : kind == TKind::Y ? QStringLiteral("Y axis")
                                : QStringLiteral("Second Y axis")),
      autoLabelDecimals_(kind != TKind::Y2),
      showAxis_(kind != TKind::Y2),
      reversed_(kind == TKind::Y2),
      offsetType_(kind == TKind::Y2 ? ao_Maximum : ao_Minimum),
      gridlines_(kind != TKind::Y2) {
  // Starts with the two-division row, which ticks at 1, 2 and 5 in each decade.
  BuildTable(2);
}

void TAxis::Repaint() {
  if (graph_) graph_->PaintIfPlotting();
}

void TAxis::Rescale() {
  if (graph_) graph_->RescaleNotification();
}

// Without a graph there is never data, so UpdateScale takes the no-data path.
bool TAxis::HasData() const {
  return graph_ && graph_->HasData(this);
}

void TAxis::SetTitle(const QString& value) {
  title_ = value;
  Repaint();
}

void TAxis::SetLabelDecimals(int value) {
  labelDecimals_ = value;
  Repaint();
}

void TAxis::SetLogCycleDivisions(std::uint16_t value) {
  BuildTable(value);
  Repaint();
}

void TAxis::SetLogScale(bool value) {
  logScale_ = value;
  Repaint();
}

// Any explicit bound turns auto-sizing off, even when the value is unchanged. On a time axis
// without data, the data range follows the bound.
void TAxis::SetMin(double value) {
  autoSizing_ = false;
  if (value == min_) return;
  min_ = value;
  if (showAsTime_ && !HasData()) DataMin = value;
  Rescale();
  Repaint();
}

void TAxis::SetMax(double value) {
  autoSizing_ = false;
  if (value == max_) return;
  max_ = value;
  if (showAsTime_ && !HasData()) DataMax = value;
  Rescale();
  Repaint();
}

void TAxis::SetStepSize(double value) {
  autoStepping_ = false;
  if (value == stepSize_) return;
  stepSize_ = value;
  Rescale();
  Repaint();
}

void TAxis::SetMinScaleLength(double value) {
  const double old = minScaleLength_;
  minScaleLength_ = value;
  // Repaints only when the new minimum length exceeds the current range, or when the range equals
  // the old minimum length.
  if (value > max_ - min_ || max_ - min_ == old) Repaint();
}

void TAxis::SetShowAsTime(bool value) {
  if (value == showAsTime_) return;
  showAsTime_ = value;
  if (value && !HasData()) {
    DataMin = min_;
    DataMax = max_;
  }
  Repaint();
}

void TAxis::SetDateTimeFormat(const QString& value) {
  if (value == dateTimeFormat_) return;
  dateTimeFormat_ = value;
  Repaint();
}

void TAxis::SetDateTickType(TDateticks value) {
  if (value == dateTickType_) return;
  dateTickType_ = value;
  Repaint();
}

void TAxis::SetShowAxis(bool value) {
  if (value == showAxis_) return;
  showAxis_ = value;
  Repaint();
}

void TAxis::SetReversed(bool value) {
  if (value == reversed_) return;
  reversed_ = value;
  Repaint();
}

void TAxis::SetOffsetType(TAxisOffsetType value) {
  if (value == offsetType_) return;
  offsetType_ = value;
  Repaint();
}

void TAxis::SetOffset(double value) {
  if (value == offset_) return;
  offset_ = value;
  Repaint();
}

void TAxis::SetGridlines(bool value) {
  gridlines_ = value;
  Repaint();
}

void TAxis::SetAutoSizing(bool value) {
  autoSizing_ = value;
  Repaint();
}

void TAxis::SetAutoStepping(bool value) {
  autoStepping_ = value;
  Repaint();
}

void TAxis::BuildTable(int requested) {
  // requestedDivisions_ keeps the request, capped at 9, for RebuildDivisionTable, while divisions_
  // holds the row actually used. table_ starts as a copy of the row and is rescaled later by
  // FirstTick.
  requestedDivisions_ = std::min(requested, 9);
  const TDivisionRow& row = RowFor(requested);
  divisions_ = row.N;
  divisionRow_ = row.T;
  table_ = row.T;
  labelAllDivisions_ = true;
}

double TAxis::GetStep() const {
  const double d = max_ - min_;
  if (!(d > 0)) throw EPlotError("GetStep entered with bad range");
  // 0.4342944818 is 1/ln 10, so l is log10 of the range. A negative log is lowered by one so that
  // truncation rounds it down, and the 1.001 factor keeps exact powers of ten from truncating
  // below themselves.
  double l = std::log(d) * 0.4342944818;
  if (l < 0) l -= 1;
  const double b = std::pow(10.0, Trunc(1.001 * l));
  const double m = graph_ ? graph_->Appearance().MinSteps() : 5;
  for (double divisor : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0})
    if (d * divisor / b >= m) return b / divisor;
  return b / 100;
}

void TAxis::SetMinMax() {
  const double a = DataMin, b = DataMax;
  if (a > b) throw EPlotError("Impossible: oMin > oMax in SetMinMax!");
  // For a single data value, zero gets −1..1. Otherwise the range runs from zero to 1.2 times the
  // value, on the value's side, and the upper end is truncated to a whole step.
  if (a == b) {
    if (a == 0) {
      min_ = -1;
      max_ = 1;
      stepSize_ = GetStep();
      return;
    }
    if (a >= 0) {
      min_ = 0;
      max_ = 1.2 * b;
    } else {
      min_ = 1.2 * a;
      max_ = 0;
    }
    stepSize_ = GetStep();
    max_ = Trunc(max_ / stepSize_) * stepSize_;
    return;
  }
  min_ = a;
  max_ = b;
  const double maxSteps = graph_ ? graph_->Appearance().MaxSteps() : 50;
  // A user-set step is kept unless auto-stepping is on, the step is not positive, or it would give
  // more than MaxSteps steps.
  if (autoStepping_ || stepSize_ <= 0 || (max_ - min_) / stepSize_ > maxSteps)
    stepSize_ = GetStep();
  const double s = stepSize_;
  // Both bounds snap outward to whole steps with more than 1% of a step of room beyond the data.
  // The extra subtraction for a negative min is there because trunc rounds negatives toward zero.
  // With a step of 1, data from 3.2 to 7.5 give 3..8.
  min_ = Trunc(min_ / s) * s;
  if (a < 0) min_ -= s;
  if (a - 0.01 * s < min_) min_ -= s;
  max_ = Trunc(max_ / s) * s + s;
  if (b < 0) max_ -= s;
  if (b + 0.01 * s > max_) max_ += s;
  // When positive data would start less than a quarter of the range above zero, the axis is
  // extended down to zero; negative data close to zero are treated the same way at the top.
  if (a > 0 && a / (max_ - min_) < 0.25) {
    min_ = 0;
  } else if (b < 0 && -b / (max_ - min_) < 0.25) {
    max_ = 0;
  }
  if (min_ >= max_) throw EPlotError("SetMinMax failed");
}

void TAxis::ChooseLogDivisions() {
  const double minSteps = graph_ ? graph_->Appearance().MinSteps() : 5;
  // r is MinSteps per decade spanned. With 5 steps over two decades, r is 2.5, which picks the
  // one-division row (1, 5, 10).
  const double r = minSteps / std::log10(max_ / min_);
  BuildTable(r > 10 ? 9 : r > 8 ? 7 : r > 6 ? 5 : r > 3 ? 2 : r > 2 ? 1 : 0);
}

void TAxis::ComputeLabelAllDivisions() {
  // Every log division is labelled when ticks are linear, when the range is not a valid positive
  // one, or when fewer than 10 divisions fall in it (decades times divisions).
  labelAllDivisions_ =
      linearTicks_ || !(min_ > 0 && max_ > min_) || std::log10(max_ / min_) * divisions_ < 10;
}

void TAxis::LogAutoScale() {
  // A single value is widened downward to half of itself. g, l and m give min's decade and
  // mantissa, and f, r and u do the same for max. A max of exactly 1 is placed in the decade
  // below, so its mantissa is 10.
  min_ = DataMin != DataMax ? DataMin : 0.5 * DataMax;
  max_ = DataMax;
  const double g = std::floor(std::log10(min_));
  const double l = std::pow(10.0, g);
  const double m = min_ / l;
  const double f = max_ == 1 ? -1 : std::floor(std::log10(max_));
  const double r = std::pow(10.0, f);
  const double u = max_ / r;
  if (autoStepping_) ChooseLogDivisions();
  // A range of less than a factor of 4 is drawn with linear ticks through SetMinMax.
  if (max_ / min_ < 4) {
    linearTicks_ = true;
    SetMinMax();
  } else {
    linearTicks_ = false;
    // From a factor of 30, the axis shows whole decades. Below that, min snaps down to the last
    // row entry not above its mantissa, and max snaps up to the first entry not below its
    // mantissa. For example, 2 to 40 with the row (1, 2, 5, 10) gives 2 to 50.
    if (max_ / min_ >= 30) {
      min_ = l;
      max_ = 10 * r;
    } else {
      int i = divisions_;
      while (i > 0 && divisionRow_[i] > m) --i;
      min_ = l * divisionRow_[i];
      double top = 10;
      for (int k = 1; k <= divisions_; ++k) {
        if (u <= divisionRow_[k]) {
          top = divisionRow_[k];
          break;
        }
      }
      max_ = r * top;
    }
  }
  ComputeLabelAllDivisions();
}

double TAxis::TickInterval() const {
  // Gives the interval of each date unit in days: a month counts 30, a year 365, a decade 3654 and
  // a century 36540. The custom unit uses GetStep instead.
  switch (dateTickType_) {
    case dt_minute:
      return 1.0 / 1440;
    case dt_5minute:
      return 5.0 / 1440;
    case dt_halfhourly:
      return 1.0 / 48;
    case dt_hourly:
      return 1.0 / 24;
    case dt_daily:
      return 1;
    case dt_weekly:
      return 7;
    case dt_monthly:
      return 30;
    case dt_2monthly:
      return 61;
    case dt_quarterly:
      return 91;
    case dt_annually:
      return 365;
    case dt_decade:
      return 3654;
    case dt_century:
      return 36540;
    case dt_custom:
    default:
      return GetStep();
  }
}

void TAxis::DateAutoScale() {
  // Nothing changes unless the data span a positive range starting at date value 1 or later.
  if (!(DataMax - DataMin > 0 && DataMin >= 1)) return;
  if (dateTickType_ == dt_custom) {
    SetMinMax();
    return;
  }
  min_ = FloorToUnit(DataMin, dateTickType_);
  max_ = CeilToUnit(DataMax, dateTickType_);
}

bool TAxis::ScaleWithoutData() {
  bool changed = false;
  if (logScale_) {
    // A log axis needs positive bounds. Reversed bounds are swapped, a non-positive max gives
    // 1..10, and a non-positive min becomes a tenth of max.
    if (min_ > max_) {
      std::swap(min_, max_);
      changed = true;
    }
    if (max_ <= 0) {
      max_ = 10;
      min_ = 1;
    } else if (min_ <= 0) {
      min_ = max_ / 10;
    }
    ComputeLabelAllDivisions();
  } else if (showAsTime_) {
    const QDateTime now = QDateTime::currentDateTime();
    // A time axis without data shows five tick intervals ending at the present moment, with the
    // time of day counted as a fraction of a day.
    max_ = DateValue(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
    min_ = max_ - 5 * TickInterval();
    changed = true;
  } else {
    // A linear axis of zero length is extended to start at zero, or spans −1..1 when it sits at
    // zero; reversed bounds are swapped.
    if (min_ == max_) {
      if (min_ != 0) {
        min_ = 0;
      } else {
        min_ = -1;
        max_ = 1;
      }
      changed = true;
    } else if (min_ > max_) {
      std::swap(min_, max_);
      changed = true;
    }
  }
  // The step is recomputed only for a positive range, because GetStep throws on any other.
  if (max_ > min_) stepSize_ = GetStep();
  return changed;
}

bool TAxis::UpdateScale() {
  // The data range is stretched upward to at least MinScaleLength before any scaling.
  if (DataMax - DataMin < minScaleLength_) DataMax = DataMin + minScaleLength_;
  if (!HasData()) return ScaleWithoutData();
  if (!autoSizing_) return false;
  if (logScale_) {
    // A log scale cannot reach zero or below, so such data leave the scale as it is.
    if (DataMin <= 0) return false;
    LogAutoScale();
    // A second pass scales again with the division row chosen from the range of the first pass.
    if (autoStepping_ && DataMin < DataMax && !linearTicks_) {
      ChooseLogDivisions();
      LogAutoScale();
    }
  } else if (showAsTime_) {
    DateAutoScale();
  } else {
    SetMinMax();
    if (autoStepping_ && DataMin < DataMax) {
      stepSize_ = GetStep();
      SetMinMax();
    }
  }
  // Reports whether the chosen bounds differ from the data range.
  return min_ != DataMin || max_ != DataMax;
}

bool TAxis::CheckValid() {
  // A scale is valid only when min is below max, min is positive on a log scale, and min is at
  // least 1 on a time axis. Only a valid auto-stepped scale gets a new division row or step.
  scaleValid_ = min_ < max_ && (!logScale_ || min_ > 0) && (!showAsTime_ || min_ >= 1);
  if (scaleValid_ && autoStepping_) {
    if (logScale_) {
      ChooseLogDivisions();
      ComputeLabelAllDivisions();
    } else {
      stepSize_ = GetStep();
    }
  }
  return scaleValid_;
}

void TAxis::CalcMetrics(int width, int height) {
  if (min_ >= max_) throw EPlotError(title_.toStdString() + "CalcMetrics: XMin>=XMax");
  const TDimensions* d = graph_ ? &graph_->Dimensions() : nullptr;
  const int left = d ? d->LeftMargin() : 40, right = d ? d->RightMargin() : 15;
  const int top = d ? d->TopMargin() : 30, bottom = d ? d->BottomMargin() : 40;
  // The extent is the plot width for X and the plot height for Y and Y2, divided by the range (the
  // range of logs on a log scale). For example, a width of 500 on an X axis from 0 to 10 gives
  // (500−40−15)/10 = 44.5 pixels per unit.
  const double extent = kind_ == TKind::X ? width - left - right : height - top - bottom;
  const double range = logScale_ ? std::log(max_) - std::log(min_) : max_ - min_;
  scale_ = extent / range;
}

int TAxis::ToPixel(double value) const {
  double o;
  if (kind_ == TKind::X)
    o = logScale_ ? (std::log(value) - std::log(min_)) * scale_ : (value - min_) * scale_;
  else
    o = logScale_ ? (std::log(max_) - std::log(value)) * scale_ : (max_ - value) * scale_;
  // Far outside the drawing: a coordinate the drawing layer still handles, on the right side.
  if (!(std::fabs(o) <= 20000)) return o < 0 ? -20000 : 20000;
  const TDimensions* d = graph_ ? &graph_->Dimensions() : nullptr;
  const int margin = kind_ == TKind::X ? (d ? d->LeftMargin() : 40) : (d ? d->TopMargin() : 30);
  return static_cast<int>(std::lrint(o)) + margin;
}

double TAxis::FromPixel(double p) const {
  const TDimensions* d = graph_ ? &graph_->Dimensions() : nullptr;
  if (kind_ == TKind::X) {
    const double o = p - (d ? d->LeftMargin() : 40);
    // This inverts ToPixel, but without its rounding or its clamp.
    return logScale_ ? min_ * std::exp(o / scale_) : o / scale_ + min_;
  }
  const double o = p - (d ? d->TopMargin() : 30);
  return logScale_ ? max_ * std::exp(-o / scale_) : max_ - o / scale_;
}

// Works out decimals from a value's magnitude: 0.05 gives log10 of about −1.3, so 1 − (−1) = 2; 50
// gives −1, which callers raise to 0.
int TAxis::DecimalsFor(double x) const {
  const double a = std::log10(1.01 * x);
  return a < 0 ? 1 - static_cast<int>(Trunc(a)) : -static_cast<int>(Trunc(a));
}

double TAxis::FirstTick(bool& labelled) {
  labelled = true;
  if (showAsTime_) {
    return dateTickType_ == dt_custom ? min_ : CeilToUnit(min_, dateTickType_);
  }
  if (UsesLinearTicks()) {
    const double s = stepSize_;
    // The first linear tick is the first whole step at or above min, allowing 1% of a step for
    // rounding. For example, min −2.3 with step 1 goes to −2, then −3, then back to −2.
    double first = Trunc((min_ + 0.01 * s) / s) * s;
    if (min_ < 0) first -= s;
    if (first + 0.01 * s < min_) first += s;
    if (autoLabelDecimals_) labelDecimals_ = std::max(0, DecimalsFor(1.01 * s));
    return first;
  }
  double l = std::log10(min_);
  if (l < 0) l -= 1;
  // base is the power of ten at or below min (1 for a min of 3), and table_ becomes that decade's
  // division values.
  double base = std::pow(10.0, Trunc(1.001 * l));
  if (base > min_) base /= 10;
  for (std::size_t k = 0; k < table_.size(); ++k) table_[k] = divisionRow_[k] * base;
  int i = 0;
  while (i <= divisions_ + 1 && table_[i] < 0.999 * min_) ++i;
  if (i > divisions_) {  // past the decade: the next one starts at its own base
    for (double& t : table_) t *= 10;
    i = 0;
  }
  tickIndex_ = i;
  // Rows of 5 or more divisions hold fractional entries such as 1.5, so their labels get one more
  // decimal.
  labelDecimals_ = std::max(0, DecimalsFor(1.01 * table_[i]) + (divisions_ >= 5 ? 1 : 0));
  return table_[i];
}

double TAxis::NextTick(double current, bool& labelled) {
  labelled = true;
  if (showAsTime_)
    return dateTickType_ == dt_custom ? current + stepSize_ : NextUnit(current, dateTickType_);
  if (UsesLinearTicks()) return current + stepSize_;
  ++tickIndex_;
  // Entry 10 is skipped; the table moves to the next decade and the same value comes back as its
  // entry 0, so no tick is drawn twice.
  if (tickIndex_ >= divisions_ + 1) {
    for (double& t : table_) t *= 10;
    tickIndex_ = 0;
  }
  const double value = table_[tickIndex_];
  if (tickIndex_ == 0)
    labelDecimals_ = std::max(0, DecimalsFor(1.01 * value) + (divisions_ >= 5 ? 1 : 0));
  // A division is labelled when all divisions are labelled, when it starts a decade, or when it
  // lies within one step of the tick limit.
  labelled = labelAllDivisions_ || tickIndex_ == 0 || TickLimit() - value < stepSize_;
  return value;
}

QString TAxis::LabelText(double v) const {
  if (showAsTime_) return FormatDateTime(dateTimeFormat_, v);
  const double a = std::fabs(v);
  // Values within 0.1% of the range from zero print as 0. Magnitudes between about 0.001 and 9999
  // use fixed notation with labelDecimals_, and all others use exponent notation.
  if (a < 0.001 * (max_ - min_) || (a > 0.000999 && a < 9999))
    return FloatToStrFixed(a < 0.001 * (max_ - min_) ? 0.0 : v, 5, labelDecimals_);
  return FloatToStrExponent(v, 2, 0);
}

}  // namespace halvora
