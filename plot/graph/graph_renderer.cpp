#include "plot/graph/graph_renderer.h"

#include "platform/errors.h"
#include "platform/format.h"
#include "plot/graph/axis_painter.h"
#include "plot/graph/frame_painter.h"
#include "plot/graph/legend_painter.h"
#include "plot/graph/marks_painter.h"

namespace halvora {

namespace {

// The mapping of a valid axis for one paint; an axis whose range is empty cannot be drawn.
TScaleMap DrawingMap(const TAxis& axis, const TDimensions& d, int width, int height) {
  if (axis.Min() >= axis.Max())
    throw EPlotError(axis.Title().toStdString() + "CalcMetrics: XMin>=XMax");
  return TScaleMap(axis, d, width, height);
}

}  // namespace

void TGraphRenderer::Draw(QPainter& painter, QImage* image, int width, int height, bool printer) {
  Paint(painter, image, width, height, printer, false);
}

void TGraphRenderer::DrawImage(QImage& image, const std::function<void(QPainter&)>& after) {
  frames_.Open(image);
  {
    QPainter painter(&image);
    Paint(painter, &image, image.width(), image.height(), false, true);
    if (after) {
      frames_.WrittenAnywhere();
      after(painter);
    }
  }
  frames_.Close(image);
}

void TGraphRenderer::Paint(QPainter& painter, QImage* image, int width, int height, bool printer,
                           bool follow) {
  drawingOnPrinter_ = printer;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } resetPrinter{drawingOnPrinter_};
  painter.setRenderHint(QPainter::Antialiasing, Smooth);
  // Nothing beyond the graph's own width and height, whatever the device's size.
  if (!printer) painter.setClipRect(0, 0, width, height);
  TGraphModel& m = model_;
  const TAppearance& a = m.Appearance();
  const TDimensions& d = m.Dimensions();

  // 1–2. Data ranges and scales; the notification tests the validity of the previous paint.
  const TGraphModel::TScaleCheck check = m.UpdateScales(Plotting);
  if (check.Valid && check.Changed && OnRescale) OnRescale();
  scalesValid_ = check.Valid;
  // 3. The ticks of each valid axis (with what the paint stores), then its mapping.
  TAxis* axes[] = {&m.XAxis(), &m.YAxis(), &m.YAxis_Second()};
  TScaleDiv divs[3];
  TScaleMap maps[3];
  for (int i = 0; i < 3; ++i)
    if (axes[i]->ScaleValid()) divs[i] = m.DivideScale(*axes[i]);
  for (int i = 0; i < 3; ++i)
    if (axes[i]->ScaleValid()) maps[i] = DrawingMap(*axes[i], d, width, height);

  // 4–6. The frame: drawn, or put back where the picture's last paint wrote above it (a
  // picture followed only on an image as large as the graph).
  TDrawTarget target(painter, image, width, height, printer, d);
  follow = follow && image && !printer && image->width() == width && image->height() == height;
  if (follow) {
    const TFrameCache::TFrameId id = frames_.Id(*image, scalesValid_);
    if (!frames_.PutBack(*image, painter, id)) {
      DrawFrame(target, axes, maps, divs);
      frames_.Drawn(*image, painter, id);
    }
    target.NoteWritesIn(&frames_.Written());
  } else {
    DrawFrame(target, axes, maps, divs);
  }
  // The paint-end handler draws with the painter, even on a paint that ends before the series.
  if (OnPaintEnd) target.Painter();
  // 5, 7.
  if (!scalesValid_ || !Plotting) return;
  const TMarksPainter marks(m, maps[0], maps[1]);
  if (a.ShowMarks()) marks.Draw(target, 0);
  for (int i = 0; i < m.SeriesCount(); ++i)
    DrawSeries(target, m.SeriesAt(i), maps[0], maps[1], maps[2]);
  if (a.ShowMarks()) marks.Draw(target, 1);
  if (m.Legend().visible()) TLegendPainter(m).Draw(target);
  // 13.
  if (OnPaintEnd) OnPaintEnd(painter);
}

void TGraphRenderer::DrawFrame(TDrawTarget& target, TAxis* const (&axes)[3],
                               const TScaleMap (&maps)[3], const TScaleDiv (&divs)[3]) {
  ++framesDrawn_;
  const TAppearance& a = model_.Appearance();
  const TDimensions& d = model_.Dimensions();
  // 4. Frame, axes, title.
  const TFramePainter frame(a, d);
  if (!target.Printer || a.PrintBkgndColor()) frame.DrawBackground(target);
  const TAxisPainter axisPainter(a, d);
  axisPainter.Draw(target, *axes[0], maps[0], divs[0], *axes[1], maps[1]);
  for (int i = 1; i < 3; ++i)
    axisPainter.Draw(target, *axes[i], maps[i], divs[i], *axes[0], maps[0]);
  frame.DrawTitle(target);
  // 5.
  if (!scalesValid_) return;
  // 6.
  frame.DrawCross(target, *axes[0], *axes[1], maps[0], maps[1]);
}

void TGraphRenderer::DrawSeries(TDrawTarget& target, TSeries& s, const TScaleMap& mapX,
                                const TScaleMap& mapY, const TScaleMap& mapY2) {
  if (!s.Active() || s.Count() == 0) return;
  TGraphModel& m = model_;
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
  const TSeriesPainter painter(m.Appearance(), cells_, Reductions, Shortcuts, ControlColor);
  painter.Draw(target, s, x, axis, mapX, second ? mapY2 : mapY, yStatistics);
}

}  // namespace halvora
