#pragma once

// The plotting control: three axes, the appearance, dimensions and legend settings, numbered
// series and their drawing. Painting is synchronous: a change with Plotting on draws the graph
// into its backing image at once (errors reach the caller) and schedules the widget update that
// copies it to the screen.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "plot/axis.h"
#include "plot/series.h"
#include "plot/settings.h"

class QPainter;

namespace halvora {

class TPlotGraph : public QWidget {
  Q_OBJECT
 public:
  explicit TPlotGraph(QWidget* parent = nullptr);
  ~TPlotGraph() override;

  TAxis& XAxis() { return *xAxis_; }
  TAxis& YAxis() { return *yAxis_; }
  TAxis& YAxis_Second() { return *yAxis2_; }
  TAppearance& Appearance() { return *appearance_; }
  TDimensions& Dimensions() { return *dimensions_; }
  TLegend& Legend() { return *legend_; }

  bool DragAllowed() const { return dragAllowed_; }
  void SetDragAllowed(bool value) { dragAllowed_ = value; }
  bool Plotting() const { return plotting_; }
  // Stores, paints at once, and when switched on sends the rescale notification.
  void SetPlotting(bool value);

  // The series of that number, created on first use.
  TSeries& Series(int number);
  TSeries& AddSeries(int number);
  void DeleteSeries(int number);
  void ClearAllSeries();
  int SeriesCount() const { return static_cast<int>(series_.size()); }
  // Series in ascending number.
  TSeries& SeriesAt(int index) { return *series_[static_cast<std::size_t>(index)]; }
  void ForEachSeries(const std::function<void(TSeries&)>& visit);
  // Some series with points is plotted against `axis` (for XAxis or null: some series at all).
  bool HasData(const TAxis* axis) const;

  // Draws the graph into its backing image, then schedules the copy to the screen.
  void Paint();
  void PaintIfPlotting() {
    if (plotting_) Paint();
  }
  // The whole graph drawn at the bitmap's size.
  void DrawToBitmap(QImage& bitmap);
  // One paint onto any target; `image` is the painter's device when it is an image (symbols are
  // then copied pixel by pixel), null for a printer.
  void DrawGraph(QPainter& painter, QImage* image, int width, int height, bool printer);
  const QImage& BackingImage() const { return backing_; }

  int XToPixel(double x) const { return xAxis_->ToPixel(x); }
  int YToPixel(double y) const { return yAxis_->ToPixel(y); }
  int Y2ToPixel(double y) const { return yAxis2_->ToPixel(y); }
  double PixelToX(int p) const { return xAxis_->FromPixel(p); }
  double PixelToY(int p) const { return yAxis_->FromPixel(p); }
  double PixelToY2(int p) const { return yAxis2_->FromPixel(p); }

  // Fires OnRescale when Plotting is on and the last paint found valid scales.
  void RescaleNotification();
  bool ScalesValid() const { return scalesValid_; }
  bool DrawingOnPrinter() const { return drawingOnPrinter_; }
  // The drawing size of the last paint.
  int DrawWidth() const { return drawWidth_; }
  int DrawHeight() const { return drawHeight_; }
  // Drawing many points skips what cannot change the picture: a filled symbol on a pixel that
  // already holds one of its series, an unfilled one on the previous point's pixel, and within
  // a pixel column of a solid line all but the first, lowest, highest and last points. Off, every
  // point is drawn (to check that the reductions change nothing that matters).
  bool DrawingReductions() const { return reductions_; }
  void SetDrawingReductions(bool value) { reductions_ = value; }

  // The colour of the control itself (the fill of unfilled symbols).
  TColor ControlColor() const { return colors::White; }

  std::function<void(TPlotGraph*, int)> OnNewSeries;
  std::function<void(TSeries*, int)> OnDeleteSeries;
  std::function<void(TSeries*, int)> OnLogError;
  std::function<void(TPlotGraph*, int)> OnTooManyPoints;
  std::function<void(TPlotGraph*)> OnRescale;
  std::function<void(TPlotGraph*)> OnScaleError;
  std::function<void(TPlotGraph*)> OnWantDesigner;
  std::function<void(TPlotGraph*, QPainter&)> OnPaintEnd;

  // Called by a series being destroyed.
  void SeriesDestroyed(TSeries* series);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct TTarget;
  void DrawAxis(TTarget& target, TAxis& axis);
  void DrawSeries(TTarget& target, TSeries& series);
  void DrawPoints(TTarget& target, TSeries& series, TAxis& axis);
  void DrawLegend(TTarget& target);
  void DrawCross(TTarget& target);
  std::vector<std::uint64_t> symbolCells_;  // pixels holding a symbol of the series drawn

  std::unique_ptr<TAppearance> appearance_;
  std::unique_ptr<TDimensions> dimensions_;
  std::unique_ptr<TLegend> legend_;
  std::unique_ptr<TAxis> xAxis_, yAxis_, yAxis2_;
  std::vector<std::unique_ptr<TSeries>> series_;
  bool dragAllowed_ = true;
  bool plotting_ = true;
  bool scalesValid_ = true;
  bool drawingOnPrinter_ = false;
  bool destroying_ = false;
  bool reductions_ = true;
  int drawWidth_ = 200, drawHeight_ = 200;
  QImage backing_;
};

}  // namespace halvora
