#pragma once

// One axis of a graph: its range and step, its kind of scale (linear, logarithmic, date/time),
// the look of its ticks, labels and title, and the autoscaling that turns the range of the data
// plotted against it into a rounded range and a round step. Choosing the ticks is the scale
// engines' work (scale_engine.h), mapping values to pixels the scale map's (scale_map.h).

#include <QString>
#include <array>
#include <cstdint>

#include "plot/model/listeners.h"
#include "plot/model/plot_types.h"
#include "plot/model/scale_range.h"

namespace halvora {

class TAppearance;
class TAxis;

// What an axis asks of the graph that holds it.
class TAxisOwner {
 public:
  // Some series with points is plotted against `axis` (for the X axis: some series at all).
  virtual bool HasData(const TAxis& axis) const = 0;

 protected:
  ~TAxisOwner() = default;
};

class TAxis : public TGraphPart {
 public:
  enum class TKind { X, Y, Y2 };
  // `appearance` gives the step limits (5 and 50 without it), `owner` says whether data are
  // plotted against the axis (never, without it).
  explicit TAxis(TKind kind, const TAppearance* appearance = nullptr,
                 const TAxisOwner* owner = nullptr);
  // Equal settings, range and data range.
  bool operator==(const TAxis&) const = default;

  TKind Kind() const { return kind_; }

  const QString& Title() const { return title_; }
  void SetTitle(const QString& value);
  int LabelDecimals() const { return labelDecimals_; }
  void SetLabelDecimals(int value);
  bool AutoLabelDecimals() const { return autoLabelDecimals_; }
  void SetAutoLabelDecimals(bool value) { autoLabelDecimals_ = value; }
  // The normalised division count of the log table (requests are rounded to a table row).
  std::uint16_t LogCycleDivisions() const { return static_cast<std::uint16_t>(divisions_); }
  void SetLogCycleDivisions(std::uint16_t value);
  bool LogScale() const { return logScale_; }
  void SetLogScale(bool value);
  double Min() const { return min_; }
  void SetMin(double value);
  double Max() const { return max_; }
  void SetMax(double value);
  double StepSize() const { return stepSize_; }
  void SetStepSize(double value);
  double MinScaleLength() const { return minScaleLength_; }
  void SetMinScaleLength(double value);
  bool ShowAsTime() const { return showAsTime_; }
  void SetShowAsTime(bool value);
  const QString& DateTimeFormat() const { return dateTimeFormat_; }
  void SetDateTimeFormat(const QString& value);
  TDateticks DateTickType() const { return dateTickType_; }
  void SetDateTickType(TDateticks value);
  bool ShowAxis() const { return showAxis_; }
  void SetShowAxis(bool value);
  bool Reversed() const { return reversed_; }
  void SetReversed(bool value);
  TAxisOffsetType OffsetType() const { return offsetType_; }
  void SetOffsetType(TAxisOffsetType value);
  double Offset() const { return offset_; }
  void SetOffset(double value);
  bool Gridlines() const { return gridlines_; }
  void SetGridlines(bool value);
  bool AutoSizing() const { return autoSizing_; }
  void SetAutoSizing(bool value);
  bool AutoStepping() const { return autoStepping_; }
  void SetAutoStepping(bool value);

  // Range of the data plotted against the axis, written by the graph before each paint.
  double DataMin = 0, DataMax = 1;
  bool ScaleValid() const { return scaleValid_; }
  bool LinearTicks() const { return linearTicks_; }
  bool LabelAllDivisions() const { return labelAllDivisions_; }
  // Entries T[0..n+1] of the log division table.
  double LogDivision(int index) const { return divisionRow_[index]; }

  double GetStep() const;
  // The data range rounded out to the step, as a linear axis is sized.
  void SetMinMax();
  void ChooseLogDivisions();
  // Sized by its engine from its data range and settings (see the scale engines).
  void DateAutoScale();
  bool ScaleWithoutData();
  bool UpdateScale();
  bool CheckValid();
  // The tick interval of the date unit, in days.
  double TickInterval() const;
  // Ticks run while their value is below this limit.
  double TickLimit() const { return max_ + 0.001 * (max_ - min_); }
  // The label of a tick, with the axis' own decimals or with `decimals`.
  QString LabelText(double value) const { return LabelText(value, labelDecimals_); }
  QString LabelText(double value, int decimals) const;

  // Stored changes a paint makes before its axes are drawn, without a repaint of their own: the
  // date unit promoted until the range holds at most MaxSteps ticks (the range rounded to each
  // new unit), the log division table rebuilt, and the label decimals the ticks were given.
  void PromoteDateTicks();
  void RebuildDivisionTable() { BuildTable(requestedDivisions_); }
  void ApplyTickDecimals(int decimals) { labelDecimals_ = decimals; }
  // Recomputes whether every log division is labelled, from the current range.
  void ComputeLabelAllDivisions();

 private:
  // What the engines read to size the axis, and what they give applied.
  TScaleRequest Request() const;
  void ApplyRange(const TScaleRange& range);
  void Repaint() const { Notify(TGraphChange::Look); }
  void Rescale() const { Notify(TGraphChange::Range); }
  void BuildTable(int requested);
  bool HasData() const { return owner_ && owner_->HasData(*this); }
  double MinSteps() const;
  double MaxSteps() const;

  const TAppearance* appearance_;
  const TAxisOwner* owner_;
  TKind kind_;
  QString title_;
  int labelDecimals_ = 1;
  bool autoLabelDecimals_;
  int requestedDivisions_ = 2;
  bool logScale_ = false;
  double min_ = 0, max_ = 1, stepSize_ = 0.2, minScaleLength_ = 0;
  bool showAsTime_ = false;
  QString dateTimeFormat_ = QStringLiteral("dd-mmm");
  TDateticks dateTickType_ = dt_minute;
  bool showAxis_, reversed_;
  TAxisOffsetType offsetType_;
  double offset_ = 0;
  bool gridlines_;
  bool autoSizing_ = false, autoStepping_ = false;

  bool scaleValid_ = true;
  bool linearTicks_ = false;
  std::array<double, 11> divisionRow_{};  // the table of one decade, from 1 to 10
  int divisions_ = 2;
  bool labelAllDivisions_ = true;
};

}  // namespace halvora
