#pragma once

// One axis of a graph: its range and step, its kind of scale (linear, logarithmic, date/time),
// the look of its ticks, labels and title, and the mapping between values and pixels.
// Choosing ticks (GetStep, SetMinMax, the log tables, the date units) is kept apart from the
// value-to-pixel mapping and from the drawing (TAxisPainter, in the graph).

#include <QString>
#include <array>
#include <cstdint>

#include "plot/plot_types.h"

namespace halvora {

class TAxis {
 public:
  enum class TKind { X, Y, Y2 };
  TAxis(TPlotGraph* graph, TKind kind);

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
  double Scale() const { return scale_; }
  bool ScaleValid() const { return scaleValid_; }
  bool LinearTicks() const { return linearTicks_; }
  bool LabelAllDivisions() const { return labelAllDivisions_; }
  // Entries T[0..n+1] of the log division table.
  double LogDivision(int index) const { return divisionRow_[index]; }

  double GetStep() const;
  void SetMinMax();
  void ChooseLogDivisions();
  void LogAutoScale();
  void DateAutoScale();
  bool ScaleWithoutData();
  bool UpdateScale();
  bool CheckValid();
  // Pixels per unit from a drawing area of width x height with the graph's margins.
  void CalcMetrics(int width, int height);
  double TickInterval() const;

  // Tick iteration: FirstTick then NextTick while the value is below TickLimit().
  double FirstTick(bool& labelled);
  double NextTick(double current, bool& labelled);
  double TickLimit() const { return max_ + 0.001 * (max_ - min_); }
  QString LabelText(double value) const;

  // Value ↔ pixel along this axis (the graph adds its drawing origin, 0 here).
  int ToPixel(double value) const;
  double FromPixel(double pixel) const;

  // The step used while the axis is drawn (see TAxisPainter); StepSize is restored after.
  void SetDrawingStep(double step) { stepSize_ = step; }
  void RebuildDivisionTable() { BuildTable(requestedDivisions_); }
  void AdvanceDateTickType() { dateTickType_ = static_cast<TDateticks>(dateTickType_ + 1); }
  // Recomputes whether every log division is labelled, from the current range.
  void ComputeLabelAllDivisions();

 private:
  void Repaint();
  void Rescale();
  void BuildTable(int requested);
  bool HasData() const;
  bool UsesLinearTicks() const { return !logScale_ || linearTicks_; }
  int DecimalsFor(double x) const;

  TPlotGraph* graph_;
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

  double scale_ = 1;
  bool scaleValid_ = true;
  bool linearTicks_ = false;
  std::array<double, 11> divisionRow_{};  // the table of one decade, from 1 to 10
  std::array<double, 11> table_{};        // the decade being ticked
  int divisions_ = 2;
  int tickIndex_ = 0;
  bool labelAllDivisions_ = true;
};

}  // namespace halvora
