#include "plot/graph/plot_graph.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace halvora {

TPlotGraph::TPlotGraph(QWidget* parent) : TPlotGraph(std::make_unique<TGraphModel>(), parent) {}

TPlotGraph::TPlotGraph(std::unique_ptr<TGraphModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), renderer_(*model_) {
  renderer_.ControlColor = ControlColor();
  renderer_.OnRescale = [this] { RescaleNotification(); };
  renderer_.OnLogError = [this](TSeries* s, int number) {
    if (OnLogError) OnLogError(s, number);
  };
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(200, 200);
  setFont(TGraphModel::ControlFont());
  model_->RegisterListener(this, [this](const TGraphEvent& event) { ModelChanged(event); });
}

TPlotGraph::~TPlotGraph() {
  destroying_ = true;
  plotting_ = false;
  model_->ClearAllSeries();  // OnDeleteSeries for each, while the control is whole
  model_->UnregisterListener(this);
}

void TPlotGraph::ModelChanged(const TGraphEvent& event) {
  switch (event.Change) {
    case TGraphChange::Look:
    case TGraphChange::Series:
      PaintIfPlotting();
      return;
    case TGraphChange::Range:
      RescaleNotification();
      PaintIfPlotting();
      return;
    case TGraphChange::Duplicates:
      Paint();  // at once, whatever Plotting says
      return;
    case TGraphChange::ErrorCaption:
      if (!renderer_.ScalesValid()) PaintIfPlotting();
      return;
    case TGraphChange::FontInPlace:
      if (!renderer_.DrawingOnPrinter()) PaintIfPlotting();
      return;
    case TGraphChange::SeriesAdded:
      if (OnNewSeries) OnNewSeries(this, event.Number);
      return;
    case TGraphChange::SeriesRemoved:
      if (OnDeleteSeries) OnDeleteSeries(event.Series, event.Number);
      return;
    case TGraphChange::TooManyPoints:
      if (OnTooManyPoints) OnTooManyPoints(this, event.Number);
      return;
    case TGraphChange::Reset:  // the settings read next repaint
      return;
  }
}

void TPlotGraph::SetPlotting(bool value) {
  plotting_ = value;
  Paint();
  if (value) RescaleNotification();
}

void TPlotGraph::RescaleNotification() {
  if (plotting_ && renderer_.ScalesValid() && OnRescale) OnRescale(this);
}

TScaleMap TPlotGraph::Map(const TAxis& axis) const {
  const QSize units = UnitsSize();
  return TScaleMap(axis, model_->Dimensions(), units.width(), units.height());
}

QSize TPlotGraph::UnitsSize() const {
  if (zoom_ == 1) return size();
  return QSize(std::max(1, int(width() / zoom_)), std::max(1, int(height() / zoom_)));
}

double TPlotGraph::SaneZoom(double zoom) {
  return std::isfinite(zoom) ? std::clamp(zoom, 1.0, 8.0) : 1.0;
}

void TPlotGraph::SetZoom(double zoom) {
  zoom = SaneZoom(zoom);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  Paint();
}

void TPlotGraph::UpdateZoom() {
  if (ZoomFor) SetZoom(ZoomFor(size()));
}

QMouseEvent TPlotGraph::InUnits(const QMouseEvent& event) const {
  return QMouseEvent(event.type(), event.position() / zoom_, event.scenePosition(),
                     event.globalPosition(), event.button(), event.buttons(), event.modifiers(),
                     event.pointingDevice());
}

void TPlotGraph::SaveToStream(QByteArray& stream, bool withData) {
  halvora::SaveToStream(*model_, stream, withData);
}

void TPlotGraph::LoadFromStream(const QByteArray& stream) {
  const bool plotting = plotting_;
  plotting_ = false;
  loading_ = true;
  struct TRestore {
    TPlotGraph& Graph;
    bool Plotting;
    ~TRestore() {
      Graph.plotting_ = Plotting;
      Graph.loading_ = false;
    }
  } restore{*this, plotting};
  halvora::LoadFromStream(*model_, stream);
  loading_ = false;
  if (plotting) {
    plotting_ = true;
    Paint();
  }
}

void TPlotGraph::Assign(const TPlotGraph& source) {
  QByteArray stream;
  WriteGraph(*source.model_, stream, true);
  LoadFromStream(stream);
}

void TPlotGraph::Paint() {
  if (destroying_ || loading_) return;
  const QSize size = this->size().expandedTo(QSize(1, 1));
  // On a screen of more pixels than units (a scale factor), or zoomed, the graph is drawn at the
  // screen's own resolution by the painter alone: the pixel-by-pixel shortcuts work in units.
  const qreal ratio = devicePixelRatioF();
  backingScale_ = ratio;
  if (ratio == 1 && zoom_ == 1) {
    if (backing_.size() != size || backing_.devicePixelRatio() != 1)
      backing_ = QImage(size, QImage::Format_RGB32);
    DrawOnPicture(backing_, false);
  } else {
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (backing_.size() != pixels) backing_ = QImage(pixels, QImage::Format_RGB32);
    backing_.setDevicePixelRatio(ratio * zoom_);
    QPainter painter(&backing_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Between whole pixels a line would fall on one or two: smoothed, each keeps its width.
    const double scale = ratio * zoom_;
    renderer_.Smooth = scale != std::floor(scale);
    const QSize units = UnitsSize();
    DrawGraph(painter, nullptr, units.width(), units.height(), false);
    renderer_.Smooth = false;
  }
  update();
}

namespace {

// Lets the graph's paint-end handler add to a finished picture; its errors are ignored.
void CallPaintEnd(TPlotGraph* graph, QPainter& painter) {
  if (!graph->OnPaintEnd) return;
  try {
    graph->OnPaintEnd(graph, painter);
  } catch (...) {
    // The picture is complete without the handler's extra drawing.
  }
}

}  // namespace

void TPlotGraph::DrawToBitmap(QImage& bitmap) {
  // Drawn apart, then exchanged: the bitmap changes only once the picture is whole, and the
  // previous picture's memory is drawn on next time (a new image of this size costs the system
  // as much as drawing an empty graph).
  const QSize size = bitmap.size().expandedTo(QSize(1, 1));
  if (scratch_.size() != size || scratch_.format() != QImage::Format_RGB32)
    scratch_ = QImage(size, QImage::Format_RGB32);
  DrawOnPicture(scratch_, true);
  std::swap(bitmap, scratch_);
}

void TPlotGraph::DrawOnPicture(QImage& image, bool paintEnd) {
  PrepareRenderer();
  if (paintEnd && OnPaintEnd)
    renderer_.DrawImage(image, [this](QPainter& p) { CallPaintEnd(this, p); });
  else
    renderer_.DrawImage(image);
}

void TPlotGraph::DrawToDevice(QPainter& painter, int width, int height) {
  DrawGraph(painter, nullptr, std::max(1, width), std::max(1, height), false);
  CallPaintEnd(this, painter);
}

void TPlotGraph::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (backing_.isNull()) {
    painter.fillRect(event->rect(), Qt::white);
    return;
  }
  const qreal ratio = backingScale_;
  const QRectF area(event->rect());
  painter.drawImage(area, backing_, QRectF(area.topLeft() * ratio, area.size() * ratio));
}

void TPlotGraph::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (ZoomFor) zoom_ = SaneZoom(ZoomFor(size()));  // the paint just below draws it
  Paint();
}

void TPlotGraph::mousePressEvent(QMouseEvent* event) {
  QMouseEvent units = InUnits(*event);
  mouse_.Press(units);
  if (OnMouseDown) OnMouseDown(this, &units);
  QWidget::mousePressEvent(event);
}

void TPlotGraph::mouseMoveEvent(QMouseEvent* event) {
  QMouseEvent units = InUnits(*event);
  mouse_.Move(units);
  if (OnMouseMove) OnMouseMove(this, &units);
  QWidget::mouseMoveEvent(event);
}

void TPlotGraph::mouseReleaseEvent(QMouseEvent* event) {
  QMouseEvent units = InUnits(*event);
  mouse_.Release(units);
  if (OnMouseUp) OnMouseUp(this, &units);
  QWidget::mouseReleaseEvent(event);
}

void TPlotGraph::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
  QWidget::mouseDoubleClickEvent(event);
}

void TPlotGraph::PrepareRenderer() {
  renderer_.Plotting = plotting_;
  // Only a handler that is there draws: without one the renderer knows the picture is its own.
  if (OnPaintEnd)
    renderer_.OnPaintEnd = [this](QPainter& p) { OnPaintEnd(this, p); };
  else
    renderer_.OnPaintEnd = nullptr;
}

void TPlotGraph::DrawGraph(QPainter& painter, QImage* image, int width, int height, bool printer) {
  PrepareRenderer();
  renderer_.Draw(painter, image, width, height, printer);
}

}  // namespace halvora
