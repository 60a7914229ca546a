#include "plot/graph/graph_renderer.h"

#include <QLocale>
#include <cstring>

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

// The data ranges feed only the scale update, which the key is taken after.
TAxis WithoutDataRange(TAxis axis) {
  axis.DataMin = axis.DataMax = 0;
  return axis;
}

}  // namespace

TGraphRenderer::TFrameKey::TFrameKey(const TGraphModel& m, int width, int height, bool scalesValid)
    : Width(width),
      Height(height),
      ScalesValid(scalesValid),
      Appearance(m.Appearance()),
      Dimensions(m.Dimensions()),
      X(WithoutDataRange(m.XAxis())),
      Y(WithoutDataRange(m.YAxis())),
      Y2(WithoutDataRange(m.YAxis_Second())),
      Locale(QLocale().name()),
      Separator(DecimalSeparator()) {}

void TGraphRenderer::Draw(QPainter& painter, QImage* image, int width, int height, bool printer,
                          TPictureState* picture) {
  drawingOnPrinter_ = printer;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } resetPrinter{drawingOnPrinter_};
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Nothing beyond the graph's own width and height, whatever the device's size.
  if (!printer) painter.setClipRect(0, 0, width, height);
  TGraphModel& m = model_;
  const TAppearance& a = m.Appearance();
  const TDimensions& d = m.Dimensions();

  // 1–2. Data ranges and scales; the notification tests the validity of the previous paint.
  const TGraphModel::TScaleCheck check = m.UpdateScales(Plotting);
  if (check.Valid && check.Changed && OnRescale) OnRescale();
  scalesValid_ = check.Valid;
  // The frame follows from the settings as they stand now (the division below is a function of
  // them); a picture is followed only on an image.
  if (!image || printer) picture = nullptr;
  std::optional<TFrameKey> key;
  if (picture) key.emplace(m, width, height, scalesValid_);
  // 3. The ticks of each valid axis (with what the paint stores), then its mapping.
  TAxis* axes[] = {&m.XAxis(), &m.YAxis(), &m.YAxis_Second()};
  TScaleDiv divs[3];
  TScaleMap maps[3];
  for (int i = 0; i < 3; ++i)
    if (axes[i]->ScaleValid()) divs[i] = m.DivideScale(*axes[i]);
  for (int i = 0; i < 3; ++i)
    if (axes[i]->ScaleValid()) maps[i] = DrawingMap(*axes[i], d, width, height);

  // 4–6. The frame: drawn, or put back where the picture's last paint wrote above it.
  TDrawTarget target(painter, image, width, height, printer, d);
  if (picture) {
    if (picture->Frame == key && kept_.Key == key && !picture->Drawn.All() &&
        kept_.Picture.size() == image->size() && kept_.Picture.format() == image->format()) {
      picture->Drawn.Restore(*image, kept_.Picture);
      painter.setFont(kept_.Font);
      painter.setPen(kept_.Pen);
      painter.setBrush(kept_.Brush);
      painter.setBackground(kept_.Background);
      painter.setBackgroundMode(kept_.BackgroundMode);
    } else {
      DrawFrame(target, axes, maps, divs);
      KeepFrame(*key, *image, painter);
    }
    picture->Frame = std::move(key);
    picture->Drawn.Reset(width, height);
    target.Drawn = &picture->Drawn;
  } else {
    DrawFrame(target, axes, maps, divs);
  }
  // 5, 7.
  if (!scalesValid_ || !Plotting) return;
  const TMarksPainter marks(m, maps[0], maps[1]);
  // Marks, legend and the paint-end handler draw with the painter alone.
  if (a.ShowMarks() || m.Legend().visible() || OnPaintEnd) target.DrewAnywhere();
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

void TGraphRenderer::KeepFrame(const TFrameKey& key, const QImage& image, const QPainter& painter) {
  // Kept the second time running a frame is drawn: a graph whose frame changes at every
  // paint (a range dragged) pays no copy.
  const bool again = lastFrame_ == key;
  lastFrame_ = key;
  if (!again || kept_.Key == key) return;
  if (kept_.Picture.size() != image.size() || kept_.Picture.format() != image.format())
    kept_.Picture = QImage(image.size(), image.format());
  std::memcpy(kept_.Picture.bits(), image.constBits(),
              static_cast<std::size_t>(image.sizeInBytes()));
  kept_.Key = key;
  kept_.Font = painter.font();
  kept_.Pen = painter.pen();
  kept_.Brush = painter.brush();
  kept_.Background = painter.background();
  kept_.BackgroundMode = painter.backgroundMode();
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
