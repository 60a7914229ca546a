#pragma once

// The plotting control: three axes, the appearance, dimensions and legend settings, numbered
// series and their drawing. Painting is synchronous: a change with Plotting on draws the graph
// into its backing image at once (errors reach the caller) and schedules the widget update that
// copies it to the screen.

#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "plot/axis.h"
#include "plot/series.h"
#include "plot/settings.h"

class QPainter;

namespace halvora {

// A numbered annotation of a graph: 0 a vertical line at X1, 1 a horizontal line at Y1, 2 a
// square of half-size X2 pixels around (X1, Y1), 3 a segment from (X1, Y1) to (X2, Y2); each
// with its caption, drawn before (WhenDrawn 0) or after (1) the series.
struct TGraphMark {
  int Number = 0;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  TColor Color = colors::Black;
  QString Caption;
  std::uint8_t MarkType = 0;
  std::uint8_t WhenDrawn = 0;
};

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

  // Adds the mark, or replaces the one of that number.
  void SetMark(int number, TColor color, double x1, double y1, double x2, double y2,
               const QString& caption, std::uint8_t markType, std::uint8_t whenDrawn);
  void ClearMarks();
  int MarkCount() const { return static_cast<int>(marks_.size()); }
  const TGraphMark& MarkAt(int index) const { return marks_[static_cast<std::size_t>(index)]; }

  // The whole graph as a keyed byte stream, points included when `withData`, and back.
  void SaveToStream(QByteArray& stream, bool withData);
  // Reads a graph written by SaveToStream; raises the stream's errors for anything else and
  // then keeps what it had read. Plotting ends as it was.
  void LoadFromStream(const QByteArray& stream);
  // A copy of `source`, made through the stream (series numbered from 1).
  void Assign(const TPlotGraph& source);
  // Whether the last SaveToStream wrote the points (the stored series follow it).
  bool LastWithData() const { return lastWithData_; }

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

  // The mouse events fired after the graph's own handling (point in control pixels).
  std::function<void(TPlotGraph*, QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp;
  // Interaction state, readable by tests and windows.
  bool Zooming() const { return zooming_; }
  bool LegendDragging() const { return legendDragging_; }
  bool ScaleSaved() const { return scaleSaved_; }
  QRect FeedbackRect() const { return feedback_; }

  // Called by a series being destroyed.
  void SeriesDestroyed(TSeries* series);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct TTarget;
  void DrawAxis(TTarget& target, TAxis& axis);
  void DrawSeries(TTarget& target, TSeries& series);
  void DrawPoints(TTarget& target, TSeries& series, TAxis& axis);
  void DrawLegend(TTarget& target);
  void DrawCross(TTarget& target);
  // Frees every series; each is out of the list before it is destroyed.
  void FreeAllSeries();
  void DrawMarks(TTarget& target, std::uint8_t whenDrawn);
  // Draws or erases (the same call again) the dotted XOR feedback rectangle on the backing image.
  void ToggleFeedback();
  void FinishZoom(QPoint at);
  void ResetSettings();
  std::vector<std::uint64_t> symbolCells_;  // pixels holding a symbol of the series drawn

  std::unique_ptr<TAppearance> appearance_;
  std::unique_ptr<TDimensions> dimensions_;
  std::unique_ptr<TLegend> legend_;
  std::unique_ptr<TAxis> xAxis_, yAxis_, yAxis2_;
  std::vector<std::unique_ptr<TSeries>> series_;
  std::vector<TGraphMark> marks_;  // in ascending number
  bool dragAllowed_ = true;
  bool plotting_ = true;
  bool scalesValid_ = true;
  bool drawingOnPrinter_ = false;
  bool destroying_ = false;
  bool reductions_ = true;
  bool loading_ = false;

  // Mouse: zoom and legend drags, and the control moved or resized from its margin corners.
  struct TSavedScale {
    bool AutoSizing;
    double Min, Max;
  };
  bool zooming_ = false, legendDragging_ = false, scaleSaved_ = false;
  QPoint zoomStart_;
  QSize legendSize_;
  QRect feedback_;
  TSavedScale saved_[3]{};
  enum class TFrameDrag { None, Move, Resize } frameDrag_ = TFrameDrag::None;
  QPoint frameDragStart_;
  QRect frameStartGeometry_;
  bool lastWithData_ = true;
  int drawWidth_ = 200, drawHeight_ = 200;
  QImage backing_;
};

}  // namespace halvora
