#include "plot/graph/plot_graph.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/errors.h"
#include "plot/graph/axis_painter.h"
#include "plot/graph/frame_painter.h"
#include "plot/graph/legend_painter.h"
#include "plot/graph/marks_painter.h"
#include "plot/graph/series_painter.h"

namespace halvora {

namespace {

// The mapping of a valid axis for one paint; an axis whose range is empty cannot be drawn.
TScaleMap DrawingMap(const TAxis& axis, const TDimensions& d, int width, int height) {
  if (axis.Min() >= axis.Max())
    throw EPlotError(axis.Title().toStdString() + "CalcMetrics: XMin>=XMax");
  return TScaleMap(axis, d, width, height);
}

}  // namespace

TPlotGraph::TPlotGraph(QWidget* parent) : TPlotGraph(std::make_unique<TGraphModel>(), parent) {}

TPlotGraph::TPlotGraph(std::unique_ptr<TGraphModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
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
      if (!scalesValid_) PaintIfPlotting();
      return;
    case TGraphChange::FontInPlace:
      if (!drawingOnPrinter_) PaintIfPlotting();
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
  }
}

void TPlotGraph::SetPlotting(bool value) {
  plotting_ = value;
  Paint();
  if (value) RescaleNotification();
}

void TPlotGraph::RescaleNotification() {
  if (plotting_ && scalesValid_ && OnRescale) OnRescale(this);
}

TScaleMap TPlotGraph::Map(const TAxis& axis) const {
  return TScaleMap(axis, model_->Dimensions(), width(), height());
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
  if (backing_.size() != size) backing_ = QImage(size, QImage::Format_RGB32);
  {
    QPainter painter(&backing_);
    DrawGraph(painter, &backing_, size.width(), size.height(), false);
  }
  update();
}

void TPlotGraph::DrawToBitmap(QImage& bitmap) {
  QImage drawing(bitmap.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  {
    QPainter painter(&drawing);
    DrawGraph(painter, &drawing, drawing.width(), drawing.height(), false);
    if (OnPaintEnd) {
      try {
        OnPaintEnd(this, painter);
      } catch (...) {
        // An error of the handler's extra call is ignored: the picture is complete.
      }
    }
  }
  bitmap = drawing;
}

void TPlotGraph::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (backing_.isNull()) {
    painter.fillRect(event->rect(), Qt::white);
    return;
  }
  painter.drawImage(event->rect().topLeft(), backing_, event->rect());
}

void TPlotGraph::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Paint();
}

void TPlotGraph::mousePressEvent(QMouseEvent* event) {
  mouse_.Press(*event);
  if (OnMouseDown) OnMouseDown(this, event);
  QWidget::mousePressEvent(event);
}

void TPlotGraph::mouseMoveEvent(QMouseEvent* event) {
  mouse_.Move(*event);
  if (OnMouseMove) OnMouseMove(this, event);
  QWidget::mouseMoveEvent(event);
}

void TPlotGraph::mouseReleaseEvent(QMouseEvent* event) {
  mouse_.Release(*event);
  if (OnMouseUp) OnMouseUp(this, event);
  QWidget::mouseReleaseEvent(event);
}

void TPlotGraph::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
  QWidget::mouseDoubleClickEvent(event);
}

void TPlotGraph::DrawGraph(QPainter& painter, QImage* image, int width, int height, bool printer) {
  drawingOnPrinter_ = printer;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } resetPrinter{drawingOnPrinter_};
  painter.setRenderHint(QPainter::Antialiasing, false);
  TGraphModel& m = *model_;
  const TAppearance& a = m.Appearance();
  const TDimensions& d = m.Dimensions();

  // 1–2. Data ranges and scales; the notification tests the validity of the previous paint.
  const TGraphModel::TScaleCheck check = m.UpdateScales(plotting_);
  if (check.Valid && check.Changed) RescaleNotification();
  scalesValid_ = check.Valid;
  // 3. The ticks of each valid axis (with what the paint stores), then its mapping.
  TAxis* axes[] = {&m.XAxis(), &m.YAxis(), &m.YAxis_Second()};
  TScaleDiv divs[3];
  TScaleMap maps[3];
  for (int i = 0; i < 3; ++i)
    if (axes[i]->ScaleValid()) divs[i] = m.DivideScale(*axes[i]);
  for (int i = 0; i < 3; ++i)
    if (axes[i]->ScaleValid()) maps[i] = DrawingMap(*axes[i], d, width, height);

  // 4. Frame, axes, title.
  TDrawTarget target(painter, image, width, height, printer, d);
  const TFramePainter frame(a, d);
  if (!printer || a.PrintBkgndColor()) frame.DrawBackground(target);
  const TAxisPainter axisPainter(a, d);
  axisPainter.Draw(target, *axes[0], maps[0], divs[0], *axes[1], maps[1]);
  for (int i = 1; i < 3; ++i)
    axisPainter.Draw(target, *axes[i], maps[i], divs[i], *axes[0], maps[0]);
  frame.DrawTitle(target);
  // 5.
  if (!scalesValid_) return;
  // 6.
  frame.DrawCross(target, *axes[0], *axes[1], maps[0], maps[1]);
  // 7.
  if (!plotting_) return;
  const TMarksPainter marks(m, maps[0], maps[1]);
  if (a.ShowMarks()) marks.Draw(target, 0);
  for (int i = 0; i < m.SeriesCount(); ++i)
    DrawSeries(target, m.SeriesAt(i), maps[0], maps[1], maps[2]);
  if (a.ShowMarks()) marks.Draw(target, 1);
  if (m.Legend().visible()) TLegendPainter(m).Draw(target);
  // 13.
  if (OnPaintEnd) OnPaintEnd(this, painter);
}

// Brings the series' caches up to date (bounds, statistics, fit), then hands it to the painter;
// a series that a log axis cannot show is reported instead.
void TPlotGraph::DrawSeries(TDrawTarget& target, TSeries& s, const TScaleMap& mapX,
                            const TScaleMap& mapY, const TScaleMap& mapY2) {
  if (!s.Active() || s.Count() == 0) return;
  TGraphModel& m = *model_;
  const bool second = s.Axis() == &m.YAxis_Second();
  const TAxis& axis = second ? m.YAxis_Second() : m.YAxis();
  const TAxis& x = m.XAxis();
  if (x.LogScale() || axis.LogScale()) {
    if (s.BoundsDirty()) s.RecalcBounds();
    if ((x.LogScale() && s.XMin() <= 0) || (axis.LogScale() && s.YMin() <= 0)) {
      if (OnLogError) OnLogError(&s, s.Number());
      return;
    }
  }
  TSeriesStatistics yStatistics;
  if (s.BoundsMode() != bmNone) {
    if (s.BoundsMode() != bmFixed) yStatistics = s.GetYStatistics();
    if (s.BoundsDirty()) s.RecalcBounds();
  }
  if (s.RegressionType() != rtNone && s.Count() >= 2 && s.RegressionDirty()) s.ComputeRegression();
  const TSeriesPainter painter(m.Appearance(), symbolCells_, reductions_, ControlColor());
  painter.Draw(target, s, x, axis, mapX, second ? mapY2 : mapY, yStatistics);
}

}  // namespace halvora
