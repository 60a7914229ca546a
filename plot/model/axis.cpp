/*
 * Implements the axis' setters, which refuse infinite or NaN numbers and then notify either a look
 * change (Repaint) or a range change (Rescale), and the steps that size the axis. Autoscaling
 * packs the data range and settings with Request, hands them to AutoScaleRange or RoundedRange,
 * and stores the result with ApplyRange. UpdateScale is the entry point: it falls back to
 * ScaleWithoutData when nothing is plotted against the axis. CheckValid then decides whether the
 * range can be drawn, and LabelText formats each tick value.
 */
#include "plot/model/axis.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "plot/model/date_units.h"
#include "plot/model/scale_range.h"
#include "plot/model/settings.h"

namespace halvora {

// A second Y axis starts hidden, reversed, placed at the maximum offset, without gridlines and
// with fixed label decimals; the other two kinds take the opposite of each.
TAxis::TAxis(TKind kind, const TAppearance* appearance, const TAxisOwner* owner)
    : appearance_(appearance),
      owner_(owner),
      kind_(kind),
      title_(kind == TKind::X   ? QStringLiteral("X axis")
             : kind == TKind::Y ? QStringLiteral("Y axis")
                                : QStringLiteral("Second Y axis")),
      autoLabelDecimals_(kind != TKind::Y2),
      showAxis_(kind != TKind::Y2),
      reversed_(kind == TKind::Y2),
      offsetType_(kind == TKind::Y2 ? ao_Maximum : ao_Minimum),
      gridlines_(kind != TKind::Y2) {
  // The table starts at two divisions, matching the defaults of requestedDivisions_ and
  // divisions_.
  BuildTable(2);
}

double TAxis::MinSteps() const {
  return appearance_ ? appearance_->MinSteps() : 5;
}

double TAxis::MaxSteps() const {
  return appearance_ ? appearance_->MaxSteps() : 50;
}

void TAxis::SetTitle(const QString& value) {
  title_ = value;
  // Unlike the flag setters below, this repaints even when the title is unchanged.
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

namespace {

// Limits, steps and offsets are numbers: infinity and NaN are refused as they are set.
double Finite(double value) {
  if (!std::isfinite(value)) throw EPlotError("Invalid axis value");
  return value;
}

}  // namespace

void TAxis::SetMin(double value) {
  Finite(value);
  // Any typed limit turns autosizing off, even when it equals the current one.
  autoSizing_ = false;
  if (value == min_) return;
  min_ = value;
  // On a date axis with no data, the data range follows the typed limits.
  if (showAsTime_ && !HasData()) DataMin = value;
  Rescale();
}

void TAxis::SetMax(double value) {
  Finite(value);
  autoSizing_ = false;
  if (value == max_) return;
  max_ = value;
  if (showAsTime_ && !HasData()) DataMax = value;
  Rescale();
}

void TAxis::SetStepSize(double value) {
  Finite(value);
  autoStepping_ = false;
  if (value == stepSize_) return;
  stepSize_ = value;
  Rescale();
}

void TAxis::SetMinScaleLength(double value) {
  Finite(value);
  const double old = minScaleLength_;
  minScaleLength_ = value;
  // Repaints when the new length exceeds the range, or when the range equals the old length, as
  // UpdateScale leaves it after stretching the data; for example, a range of 0..1 with an old
  // length of 1.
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
  Finite(value);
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
  // The stored request is capped at 9, while DivisionRowFor gets the value as given, and its row
  // sets the division count.
  requestedDivisions_ = std::min(requested, 9);
  const TDivisionRow& row = DivisionRowFor(requested);
  divisions_ = row.N;
  divisionRow_ = row.T;
  labelAllDivisions_ = true;
}

double TAxis::GetStep() const {
  return RoundStep(min_, max_, MinSteps());
}

TScaleRequest TAxis::Request() const {
  TScaleRequest r;
  r.DataMin = DataMin;
  r.DataMax = DataMax;
  r.Step = stepSize_;
  r.AutoStepping = autoStepping_;
  r.MinSteps = MinSteps();
  r.MaxSteps = MaxSteps();
  r.RequestedDivisions = requestedDivisions_;
  r.DateTick = dateTickType_;
  return r;
}

void TAxis::SetMinMax() {
  // The current step goes in as well as inside the request, and the rounded range replaces limits
  // and step together.
  const TScaleRange range = RoundedRange(Request(), stepSize_);
  min_ = range.Min;
  max_ = range.Max;
  stepSize_ = range.Step;
}

void TAxis::ChooseLogDivisions() {
  BuildTable(LogDivisionsFor(min_, max_, MinSteps()));
}

void TAxis::ApplyRange(const TScaleRange& range) {
  min_ = range.Min;
  max_ = range.Max;
  stepSize_ = range.Step;
  // Only a log axis takes the linear-tick flag and a division request from the engine; other axes
  // keep just min, max and step.
  if (logScale_) {
    linearTicks_ = range.LinearTicks;
    if (range.RequestedDivisions) BuildTable(*range.RequestedDivisions);
    ComputeLabelAllDivisions();
  }
}

void TAxis::ComputeLabelAllDivisions() {
  // For example, 1..100 with 2 divisions gives log10(100)*2 = 4 < 10, so all are labelled; 1..1e6
  // gives 12, so not.
  labelAllDivisions_ =
      linearTicks_ || !(min_ > 0 && max_ > min_) || std::log10(max_ / min_) * divisions_ < 10;
}

double TAxis::TickInterval() const {
  // Custom ticks use the numeric step; other units use their fixed length in days.
  return dateTickType_ == dt_custom ? GetStep() : UnitInterval(dateTickType_);
}

void TAxis::DateAutoScale() {
  if (const std::optional<TScaleRange> range = AutoScaleRange(TScaleKind::Dates, Request()))
    ApplyRange(*range);
}

bool TAxis::ScaleWithoutData() {
  bool changed = false;
  if (logScale_) {
    if (min_ > max_) {
      std::swap(min_, max_);
      changed = true;
    }
    // With no positive maximum the axis becomes 1..10; with a maximum of 50 and no positive
    // minimum it becomes 5..50.
    if (max_ <= 0) {
      max_ = 10;
      min_ = 1;
    } else if (min_ <= 0) {
      min_ = max_ / 10;
    }
    ComputeLabelAllDivisions();
  } else if (showAsTime_) {
    const QDateTime now = QDateTime::currentDateTime();
    // The day number plus the fraction of the day elapsed, at 86400000 ms per day: noon adds 0.5.
    max_ = DateValue(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
    min_ = max_ - 5 * TickInterval();
    changed = true;
  } else {
    // Equal limits open to zero, so 5..5 becomes 0..5; 0..0 becomes -1..1.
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
  // The step is recomputed only for a nonempty range, where RoundStep has something to divide.
  if (max_ > min_) stepSize_ = GetStep();
  return changed;
}

bool TAxis::UpdateScale() {
  // For example, data 2..2.5 with a minimum length of 1 is stretched to 2..3.
  if (DataMax - DataMin < minScaleLength_) DataMax = DataMin + minScaleLength_;
  if (!HasData()) return ScaleWithoutData();
  if (!autoSizing_) return false;
  if (logScale_ && DataMin <= 0) return false;  // no decade holds the data
  // A log axis is sized by its decades even when ticked linearly.
  const TScaleKind kind = logScale_    ? TScaleKind::Log
                          : showAsTime_ ? TScaleKind::Dates
                                        : TScaleKind::Linear;
  if (const std::optional<TScaleRange> range = AutoScaleRange(kind, Request())) ApplyRange(*range);
  // True when the range differs from the data range, as after rounding outward.
  return min_ != DataMin || max_ != DataMax;
}

bool TAxis::CheckValid() {
  // Dates run from day 1 to the end of the year 9999.
  scaleValid_ = min_ < max_ && (!logScale_ || min_ > 0) &&
                (!showAsTime_ || (min_ >= 1 && max_ < kLastDay + 1));
  // A valid auto-stepped axis gets a fresh log table or linear step.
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

void TAxis::PromoteDateTicks() {
  // Moves to the next coarser unit, rounding the range again each time, until the tick count is
  // within MaxSteps or the custom unit is reached.
  while ((max_ - min_) / TickInterval() > MaxSteps() && dateTickType_ < dt_custom) {
    dateTickType_ = static_cast<TDateticks>(dateTickType_ + 1);
    DateAutoScale();
  }
}

QString TAxis::LabelText(double v, int decimals) const {
  // A label is a few characters: a longer date pattern, or more decimals than a double holds,
  // would only cost time.
  constexpr qsizetype kLongestPattern = 256;
  if (showAsTime_) return FormatDateTime(dateTimeFormat_.left(kLongestPattern), v);
  // Negative decimal counts become 0 and large ones 30.
  decimals = std::clamp(decimals, 0, 30);
  const double a = std::fabs(v);
  // A value a thousandth of the range from zero is zero on a linear scale; on a log scale it is a
  // decade of its own.
  const bool zero = a < 0.001 * (max_ - min_) && (!logScale_ || linearTicks_);
  // Fixed notation applies strictly between about 0.001 and 9999, otherwise exponent form; 0.0005
  // on a linear 0..1 axis prints as zero, and 12345 in exponent form.
  if (zero || (a > 0.000999 && a < 9999)) return FloatToStrFixed(zero ? 0.0 : v, 5, decimals);
  return FloatToStrExponent(v, 2, 0);
}

}  // namespace halvora
