#pragma once

// The plotting control: a view of a graph model (plot/model/graph_model.h) that draws it with
// the graph painters and hands the mouse to the zoom and drag handling. Painting is synchronous:
// a change of the model with Plotting on draws the graph into the backing image at once (errors
// reach the code that made the change) and schedules the widget update that copies it to the
// screen.

#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "plot/graph/graph_mouse.h"
#include "plot/graph/graph_renderer.h"
#include "plot/model/graph_model.h"
#include "plot/model/graph_stream.h"

class QPainter;

namespace halvora {

class TPlotGraph : public QWidget, private TGraphMouse::THost {
  Q_OBJECT
 public:
  explicit TPlotGraph(QWidget* parent = nullptr);
  // A view of `model`, which it owns from now on.
  TPlotGraph(std::unique_ptr<TGraphModel> model, QWidget* parent = nullptr);
  ~TPlotGraph() override;

  TGraphModel& Model() override { return *model_; }
  const TGraphModel& Model() const { return *model_; }
  TAxis& XAxis() { return model_->XAxis(); }
  TAxis& YAxis() { return model_->YAxis(); }
  TAxis& YAxis_Second() { return model_->YAxis_Second(); }
  TAppearance& Appearance() { return model_->Appearance(); }
  TDimensions& Dimensions() { return model_->Dimensions(); }
  TLegend& Legend() { return model_->Legend(); }

  // Everything drawn `zoom` times larger (texts, symbols, lines, margins): the control shows its
  // size / zoom in the graph's units, in which its mapping, its mouse handling and the mouse
  // positions handed to the handlers are. 1 draws pixel for unit, the fastest.
  double Zoom() const { return zoom_; }
  void SetZoom(double zoom);
  // When set, the zoom for the control's size, asked again at each resize and by UpdateZoom.
  std::function<double(QSize)> ZoomFor;
  void UpdateZoom();
  // The control's size in the graph's units.
  QSize UnitsSize() const;

  bool DragAllowed() const override { return dragAllowed_; }
  void SetDragAllowed(bool value) { dragAllowed_ = value; }
  bool Plotting() const { return plotting_; }
  // Stores, paints at once, and when switched on sends the rescale notification.
  void SetPlotting(bool value);

  // The series of that number, created on first use.
  TSeries& Series(int number) { return model_->Series(number); }
  TSeries& AddSeries(int number) { return model_->AddSeries(number); }
  void DeleteSeries(int number) { model_->DeleteSeries(number); }
  void ClearAllSeries() { model_->ClearAllSeries(); }
  int SeriesCount() const { return model_->SeriesCount(); }
  // Series in ascending number.
  TSeries& SeriesAt(int index) { return model_->SeriesAt(index); }
  bool HasData(const TAxis* axis) const { return model_->HasData(axis); }

  void SetMark(int number, TColor color, double x1, double y1, double x2, double y2,
               const QString& caption, std::uint8_t markType, std::uint8_t whenDrawn) {
    model_->SetMark(number, color, x1, y1, x2, y2, caption, markType, whenDrawn);
  }
  void ClearMarks() { model_->ClearMarks(); }
  int MarkCount() const { return model_->MarkCount(); }
  const TGraphMark& MarkAt(int index) const { return model_->MarkAt(index); }

  // The whole graph as a keyed byte stream, points included when `withData`, and back.
  void SaveToStream(QByteArray& stream, bool withData);
  // Reads a graph written by SaveToStream; raises the stream's errors for anything else and
  // then keeps what it had read. Plotting ends as it was.
  void LoadFromStream(const QByteArray& stream);
  // A copy of `source`, made through the stream (series numbered from 1).
  void Assign(const TPlotGraph& source);
  // Whether the last SaveToStream wrote the points (the stored series follow it).
  bool LastWithData() const { return model_->LastWithData(); }

  // Draws the graph into its backing image, then schedules the copy to the screen.
  void Paint();
  void PaintIfPlotting() {
    if (plotting_) Paint();
  }
  // The whole graph drawn at the bitmap's size.
  void DrawToBitmap(QImage& bitmap);
  // The whole graph drawn through `painter` at width × height, every line, symbol and text a
  // painter call: on a vector device (SVG, PDF) they stay lines and text.
  void DrawToDevice(QPainter& painter, int width, int height);
  // One paint onto any target; `image` is the painter's device when it is an image (symbols are
  // then copied pixel by pixel), null for a printer.
  void DrawGraph(QPainter& painter, QImage* image, int width, int height, bool printer);
  const QImage& BackingImage() const { return backing_; }

  // Value ↔ pixel on the control, at its own size.
  int XToPixel(double x) const { return Map(model_->XAxis()).ToPixel(x); }
  int YToPixel(double y) const { return Map(model_->YAxis()).ToPixel(y); }
  int Y2ToPixel(double y) const { return Map(model_->YAxis_Second()).ToPixel(y); }
  double PixelToX(int p) const { return Map(model_->XAxis()).FromPixel(p); }
  double PixelToY(int p) const { return Map(model_->YAxis()).FromPixel(p); }
  double PixelToY2(int p) const { return Map(model_->YAxis_Second()).FromPixel(p); }
  TScaleMap Map(const TAxis& axis) const override;

  // Fires OnRescale when Plotting is on and the last paint found valid scales.
  void RescaleNotification();
  bool ScalesValid() const { return renderer_.ScalesValid(); }
  bool DrawingOnPrinter() const { return renderer_.DrawingOnPrinter(); }
  int FramesDrawn() const { return renderer_.FramesDrawn(); }
  // Drawing many points skips what cannot change the picture (see TSeriesPainter). Off, every
  // point is drawn (to check that the reductions change nothing that matters).
  bool DrawingReductions() const { return renderer_.Reductions; }
  void SetDrawingReductions(bool value) { renderer_.Reductions = value; }
  // Along series whose X ascend, the first and last points in view are found by halves, a
  // line's pixel columns are taken a run of points at a time, and symbols are stamped once a
  // marked row of each column. Off, the points are walked one by one from the first (to check
  // that this changes no pixel).
  bool DrawingShortcuts() const { return renderer_.Shortcuts; }
  void SetDrawingShortcuts(bool value) { renderer_.Shortcuts = value; }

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
  // A double-click: the windows open the settings dialog on the graph.
  std::function<void(TPlotGraph*)> OnDblClick;
  // Interaction state, readable by tests and windows.
  bool Zooming() const { return mouse_.Zooming(); }
  bool LegendDragging() const { return mouse_.LegendDragging(); }
  bool ScaleSaved() const { return mouse_.ScaleSaved(); }
  QRect FeedbackRect() const { return mouse_.FeedbackRect(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void ModelChanged(const TGraphEvent& event);

  // TGraphMouse::THost
  QWidget& Control() override { return *this; }
  QSize Units() const override { return UnitsSize(); }
  QImage& Backing() override { return backing_; }
  void SuspendPlotting() override { plotting_ = false; }
  void ResumePlotting() override { SetPlotting(true); }
  void WantDesigner() override {
    if (OnWantDesigner) OnWantDesigner(this);
  }

  std::unique_ptr<TGraphModel> model_;
  TGraphRenderer renderer_;
  TGraphMouse mouse_{*this};
  bool dragAllowed_ = true;
  bool plotting_ = true;
  bool destroying_ = false;
  bool loading_ = false;
  // Draws on `image` at its size through the renderer, which puts its frame back when it can;
  // with `paintEnd` the paint-end handler draws last.
  void DrawOnPicture(QImage& image, bool paintEnd);
  // The renderer takes the control's plotting switch and paint-end handler.
  void PrepareRenderer();

  QImage backing_;
  // Backing pixels per control pixel (the screen's scale factor).
  qreal backingScale_ = 1;
  double zoom_ = 1;
  // A zoom from 1 to 8; 1 for what is no number.
  static double SaneZoom(double zoom);
  // A mouse event at its position in the graph's units.
  QMouseEvent InUnits(const QMouseEvent& event) const;
  // The picture DrawToBitmap draws on before handing it over (the one it handed over last comes
  // back to it next time).
  QImage scratch_;
};

}  // namespace halvora
