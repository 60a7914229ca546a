#pragma once

// A data series as a graph plots it: the points of TDataSeries with drawing attributes and a
// link to the graph, which it repaints when it changes.

#include "platform/color.h"
#include "plot/model/data_series.h"
#include "plot/model/plot_types.h"

namespace halvora {

class TAxis;

class TSeries : public TDataSeries {
 public:
  // A series of that number plotted against `yAxis`, which can be moved to `secondYAxis`.
  TSeries(int number, TAxis* yAxis = nullptr, TAxis* secondYAxis = nullptr,
          bool duplicatesAllowed = false);
  ~TSeries() override;

  int Number() const { return number_; }

  bool Active() const { return active_; }
  void SetActive(bool value) { Store(active_, value); }
  bool ShowLine() const { return showLine_; }
  void SetShowLine(bool value) { Store(showLine_, value); }
  bool ShowPoints() const { return showPoints_; }
  void SetShowPoints(bool value) { Store(showPoints_, value); }
  bool FillPoints() const { return fillPoints_; }
  void SetFillPoints(bool value) { Store(fillPoints_, value); }
  TColor LineColor() const { return lineColor_; }
  void SetLineColor(TColor value) { Store(lineColor_, value); }
  TColor PointColor() const { return pointColor_; }
  void SetPointColor(TColor value) { Store(pointColor_, value); }
  TColor BoundColor() const { return boundColor_; }
  void SetBoundColor(TColor value) { Store(boundColor_, value); }
  TPointShape PointShape() const { return pointShape_; }
  // Except for steps, the point size becomes at least 2 and even.
  void SetPointShape(TPointShape value);
  TPenStyle LineStyle() const { return lineStyle_; }
  void SetLineStyle(TPenStyle value) { Store(lineStyle_, value); }
  TPenStyle BoundLineMode() const { return boundLineMode_; }
  void SetBoundLineMode(TPenStyle value) { Store(boundLineMode_, value); }
  std::uint16_t PointSize() const { return pointSize_; }
  // Except for steps: at least 2, odd sizes raised by one.
  void SetPointSize(std::uint16_t value);
  TAxis* Axis() const { return axis_; }
  void SetAxis(TAxis* value) { Store(axis_, value); }
  // Plotted against the first Y axis (not against the second), as the stream stores it.
  bool OnFirstAxis() const { return !secondYAxis_ || axis_ != secondYAxis_; }
  void SetOnFirstAxis(bool value) { SetAxis(value ? firstYAxis_ : secondYAxis_); }
  double UpperBound() const { return upperBound_; }
  void SetUpperBound(double value) { StoreBound(upperBound_, value); }
  double LowerBound() const { return lowerBound_; }
  void SetLowerBound(double value) { StoreBound(lowerBound_, value); }
  std::uint8_t BoundsMode() const { return boundsMode_; }
  void SetBoundsMode(std::uint8_t value) { Store(boundsMode_, value); }
  TColor RegressionLineColor() const { return regressionLineColor_; }
  void SetRegressionLineColor(TColor value) { StoreRegression(regressionLineColor_, value); }
  TPenStyle RegressionLineStyle() const { return regressionLineStyle_; }
  void SetRegressionLineStyle(TPenStyle value) { StoreRegression(regressionLineStyle_, value); }
  std::uint8_t ShowInLegend() const { return showInLegend_; }
  void SetShowInLegend(std::uint8_t value) { Store(showInLegend_, value); }
  bool Updating() const { return updating_; }
  // While updating, changes are only remembered; ending it sends one notice of kind 3.
  void SetUpdating(bool value);

  void DoChange(std::uint8_t kind) override;
  void DoTooManyPoints() override;

 private:
  template <typename T>
  void Store(T& field, T value) {
    if (field == value) return;
    field = value;
    DoChange(ckAttributes);
  }
  void StoreBound(double& field, double value);
  template <typename T>
  void StoreRegression(T& field, T value) {
    if (field == value) return;
    field = value;
    if (RegressionType() != rtNone) DoChange(ckAttributes);
  }

  int number_;
  TAxis* firstYAxis_;
  TAxis* secondYAxis_;
  bool active_ = true, showLine_ = true, showPoints_ = true, fillPoints_;
  TColor lineColor_, pointColor_, boundColor_ = colors::Black;
  TPointShape pointShape_;
  TPenStyle lineStyle_, boundLineMode_ = psDashDot;
  std::uint16_t pointSize_ = 4;
  TAxis* axis_;
  double upperBound_ = 0, lowerBound_ = 0;
  std::uint8_t boundsMode_ = 0;
  TColor regressionLineColor_ = colors::Gray;
  TPenStyle regressionLineStyle_ = psDot;
  std::uint8_t showInLegend_ = 0;
  bool updating_ = false, pending_ = false;
};

}  // namespace halvora
