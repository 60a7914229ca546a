#include "plot/model/axis.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "plot/model/date_units.h"
#include "plot/model/settings.h"

namespace halvora {

namespace {

// Division tables by normalised count n: T[0] = 1 … T[n+1] = 10.
struct TDivisionRow {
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
  autoSizing_ = false;
  if (value == min_) return;
  min_ = value;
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
  requestedDivisions_ = std::min(requested, 9);
  const TDivisionRow& row = RowFor(requested);
  divisions_ = row.N;
  divisionRow_ = row.T;
  labelAllDivisions_ = true;
}

double TAxis::GetStep() const {
  const double d = max_ - min_;
  if (!(d > 0)) throw EPlotError("GetStep entered with bad range");
  double l = std::log(d) * 0.4342944818;
  if (l < 0) l -= 1;
  const double b = std::pow(10.0, Trunc(1.001 * l));
  const double m = MinSteps();
  for (double divisor : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0})
    if (d * divisor / b >= m) return b / divisor;
  return b / 100;
}

void TAxis::SetMinMax() {
  const double a = DataMin, b = DataMax;
  if (a > b) throw EPlotError("Impossible: oMin > oMax in SetMinMax!");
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
  if (autoStepping_ || stepSize_ <= 0 || (max_ - min_) / stepSize_ > MaxSteps())
    stepSize_ = GetStep();
  const double s = stepSize_;
  min_ = Trunc(min_ / s) * s;
  if (a < 0) min_ -= s;
  if (a - 0.01 * s < min_) min_ -= s;
  max_ = Trunc(max_ / s) * s + s;
  if (b < 0) max_ -= s;
  if (b + 0.01 * s > max_) max_ += s;
  if (a > 0 && a / (max_ - min_) < 0.25) {
    min_ = 0;
  } else if (b < 0 && -b / (max_ - min_) < 0.25) {
    max_ = 0;
  }
  if (min_ >= max_) throw EPlotError("SetMinMax failed");
}

void TAxis::ChooseLogDivisions() {
  const double r = MinSteps() / std::log10(max_ / min_);
  BuildTable(r > 10 ? 9 : r > 8 ? 7 : r > 6 ? 5 : r > 3 ? 2 : r > 2 ? 1 : 0);
}

void TAxis::ComputeLabelAllDivisions() {
  labelAllDivisions_ =
      linearTicks_ || !(min_ > 0 && max_ > min_) || std::log10(max_ / min_) * divisions_ < 10;
}

void TAxis::LogAutoScale() {
  min_ = DataMin != DataMax ? DataMin : 0.5 * DataMax;
  max_ = DataMax;
  const double g = std::floor(std::log10(min_));
  const double l = std::pow(10.0, g);
  const double m = min_ / l;
  const double f = max_ == 1 ? -1 : std::floor(std::log10(max_));
  const double r = std::pow(10.0, f);
  const double u = max_ / r;
  if (autoStepping_) ChooseLogDivisions();
  if (max_ / min_ < 4) {
    linearTicks_ = true;
    SetMinMax();
  } else {
    linearTicks_ = false;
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
  return dateTickType_ == dt_custom ? GetStep() : UnitInterval(dateTickType_);
}

void TAxis::DateAutoScale() {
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
    max_ = DateValue(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
    min_ = max_ - 5 * TickInterval();
    changed = true;
  } else {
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
  if (max_ > min_) stepSize_ = GetStep();
  return changed;
}

bool TAxis::UpdateScale() {
  if (DataMax - DataMin < minScaleLength_) DataMax = DataMin + minScaleLength_;
  if (!HasData()) return ScaleWithoutData();
  if (!autoSizing_) return false;
  if (logScale_) {
    if (DataMin <= 0) return false;
    LogAutoScale();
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
  return min_ != DataMin || max_ != DataMax;
}

bool TAxis::CheckValid() {
  // Dates run from day 1 to the end of the year 9999.
  scaleValid_ = min_ < max_ && (!logScale_ || min_ > 0) &&
                (!showAsTime_ || (min_ >= 1 && max_ < kLastDay + 1));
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
  decimals = std::clamp(decimals, 0, 30);
  const double a = std::fabs(v);
  // A value a thousandth of the range from zero is zero on a linear scale; on a log scale it is a
  // decade of its own.
  const bool zero = a < 0.001 * (max_ - min_) && (!logScale_ || linearTicks_);
  if (zero || (a > 0.000999 && a < 9999)) return FloatToStrFixed(zero ? 0.0 : v, 5, decimals);
  return FloatToStrExponent(v, 2, 0);
}

}  // namespace halvora
