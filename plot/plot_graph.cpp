/*
 * A widget that draws a graph of numbered data series into an off-screen image and copies that
 * image to the screen on paint events. Series are owned in series_, kept sorted by number, and are
 * found or created by number; marks are kept sorted the same way. Changes end in Paint, which
 * reruns DrawGraph in order: data ranges, axis scales, metrics, background, axes and title. Only
 * when the scales are valid does it go on to the zero cross, and then, while plotting, to marks,
 * series, legend and the OnPaintEnd handler. DrawToBitmap runs the same drawing at another size
 * and then restores the widget-size axis metrics.
 */
#include "plot/plot_graph.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/drawing.h"

namespace halvora {

namespace {

QFont ControlFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(9);
  return font;
}

}  // namespace

using namespace drawing;

// The widget sets every pixel of the event rectangle itself, from the backing image or with white
// before the first Paint, so Qt need not erase first.
TPlotGraph::TPlotGraph(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(200, 200);
  setFont(ControlFont());
  ResetSettings();
}

TPlotGraph::~TPlotGraph() {
  // destroying_ makes Paint return at once, and plotting_ false keeps RescaleNotification silent
  // while the series are freed.
  destroying_ = true;
  plotting_ = false;
  FreeAllSeries();
}

void TPlotGraph::SetPlotting(bool value) {
  plotting_ = value;
  // Paint runs first so that scalesValid_ is current when the rescale notification checks it.
  Paint();
  if (value) RescaleNotification();
}

// A linear scan of the sorted list. A number not yet present creates the series through AddSeries,
// which also fires OnNewSeries.
TSeries& TPlotGraph::Series(int number) {
  for (const auto& s : series_)
    if (s->Number() == number) return *s;
  return AddSeries(number);
}

TSeries& TPlotGraph::AddSeries(int number) {
  auto series = std::make_unique<TSeries>(this, number);
  TSeries& added = *series;
  // Inserting before the first greater number keeps series_ ascending. For example, with numbers
  // 1, 3 and 5, number 4 goes before 5. An equal number is not rejected here.
  const auto place = std::find_if(series_.begin(), series_.end(),
                                  [number](const auto& s) { return s->Number() > number; });
  series_.insert(place, std::move(series));
  if (OnNewSeries) OnNewSeries(this, number);
  return added;
}

void TPlotGraph::DeleteSeries(int number) {
  const auto found = std::find_if(series_.begin(), series_.end(),
                                  [number](const auto& s) { return s->Number() == number; });
  if (found == series_.end()) return;
  // The series is taken out of series_ before it is destroyed. If its destruction reaches
  // SeriesDestroyed, the search there finds nothing and releases nothing.
  std::unique_ptr<TSeries> series = std::move(*found);
  series_.erase(found);
  series.reset();
  PaintIfPlotting();
}

void TPlotGraph::SeriesDestroyed(TSeries* series) {
  const auto found = std::find_if(series_.begin(), series_.end(),
                                  [series](const auto& s) { return s.get() == series; });
  // release gives up ownership without deleting, so the unique_ptr does not destroy the series a
  // second time.
  if (found != series_.end()) found->release(), series_.erase(found);
  if (OnDeleteSeries) OnDeleteSeries(series, series->Number());
}

void TPlotGraph::ClearAllSeries() {
  const bool plotting = plotting_;
  // With plotting off, nothing repaints or notifies while the series are freed; the graph is
  // painted once at the end.
  plotting_ = false;
  FreeAllSeries();
  plotting_ = plotting;
  PaintIfPlotting();
}

void TPlotGraph::FreeAllSeries() {
  std::vector<std::unique_ptr<TSeries>> doomed;
  // series_ is already empty while each series is destroyed, so code that reads it during that
  // time sees no half-freed entries.
  doomed.swap(series_);
  doomed.clear();
}

void TPlotGraph::ForEachSeries(const std::function<void(TSeries&)>& visit) {
  for (const auto& s : series_) visit(*s);
}

bool TPlotGraph::HasData(const TAxis* axis) const {
  for (const auto& s : series_) {
    if (s->Count() == 0) continue;
    // A null axis or the X axis counts any series with points, since every series uses the X axis.
    // A Y axis counts only the series on it.
    if (!axis || axis == xAxis_.get() || s->Axis() == axis) return true;
  }
  return false;
}

void TPlotGraph::RescaleNotification() {
  if (plotting_ && scalesValid_ && OnRescale) OnRescale(this);
}

void TPlotGraph::Paint() {
  if (destroying_ || loading_) return;
  // The image is at least 1×1 and is reallocated only when the widget size changes. The painter's
  // scope closes before update(), so the drawing is finished when paintEvent copies it.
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
  // The copy is made after the painter's scope ends, once the painter has released the image.
  bitmap = drawing;
  // The mappings serve the control again, at its own size.
  for (TAxis* axis : {xAxis_.get(), yAxis_.get(), yAxis2_.get()})
    if (axis->ScaleValid() && axis->Min() < axis->Max()) axis->CalcMetrics(width(), height());
  // DrawGraph left the bitmap's size here, so the widget's size is restored.
  drawWidth_ = width();
  drawHeight_ = height();
}

void TPlotGraph::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (backing_.isNull()) {
    painter.fillRect(event->rect(), Qt::white);
    return;
  }
  // Only the exposed rectangle is copied, at the same position.
  painter.drawImage(event->rect().topLeft(), backing_, event->rect());
}

void TPlotGraph::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Paint();
}

void TPlotGraph::DrawGraph(QPainter& painter, QImage* image, int width, int height, bool printer) {
  drawWidth_ = width;
  drawHeight_ = height;
  drawingOnPrinter_ = printer;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } resetPrinter{drawingOnPrinter_};
  painter.setRenderHint(QPainter::Antialiasing, false);
  TTarget target{painter, image, width, height, printer, dimensions_.get()};
  TAxis* axes[] = {xAxis_.get(), yAxis_.get(), yAxis2_.get()};

  // 1. Data ranges of the active series.
  if (plotting_ && HasData(nullptr)) {
    // The first active series on an axis sets its range and later ones widen it. For example, X
    // ranges [0, 5] and [2, 9] give DataMin 0 and DataMax 9.
    bool xSeen = false, ySeen = false, y2Seen = false;
    for (const auto& s : series_) {
      // Bounds are refreshed for every series, inactive ones included, before the skip test.
      if (s->BoundsDirty()) s->RecalcBounds();
      if (!s->Active() || s->Count() == 0) continue;
      auto widen = [&](TAxis& axis, bool& seen, double low, double high) {
        axis.DataMin = seen ? std::min(axis.DataMin, low) : low;
        axis.DataMax = seen ? std::max(axis.DataMax, high) : high;
        seen = true;
      };
      widen(*xAxis_, xSeen, s->XMin(), s->XMax());
      // Series on any axis other than yAxis2_ widen the main Y axis.
      if (s->Axis() == yAxis2_.get())
        widen(*yAxis2_, y2Seen, s->YMin(), s->YMax());
      else
        widen(*yAxis_, ySeen, s->YMin(), s->YMax());
    }
  }
  // 2. Scales.
  bool changed = false, valid = true;
  for (TAxis* axis : axes) {
    // Only auto-sizing axes rescale. Any axis that fails CheckValid makes scalesValid_ false, and
    // drawing then stops after the title.
    if (axis->AutoSizing() && axis->UpdateScale()) changed = true;
    if (!axis->CheckValid()) valid = false;
  }
  if (valid && changed) RescaleNotification();
  scalesValid_ = valid;
  // 3. Metrics.
  for (TAxis* axis : axes)
    if (axis->ScaleValid()) axis->CalcMetrics(width, height);

  // 4. Frame, axes, title.
  const TAppearance& a = *appearance_;
  if (!printer || a.PrintBkgndColor()) {
    // The margins around the plot area, then the plot area: every pixel written once.
    const QRect plot = target.PlotArea() & QRect(0, 0, width, height);
    const QColor margin = ToQColor(a.MarginColor());
    if (plot.isEmpty()) {
      painter.fillRect(QRect(0, 0, width, height), margin);
    } else {
      // QRect::bottom() is top + height − 1. With a 200×200 image and a plot from (40, 20) to
      // (189, 169), the bands are rows 0–19, rows 170–199, columns 0–39 and columns 190–199 (rows
      // 20–169).
      painter.fillRect(QRect(0, 0, width, plot.top()), margin);
      painter.fillRect(QRect(0, plot.bottom() + 1, width, height - plot.bottom() - 1), margin);
      painter.fillRect(QRect(0, plot.top(), plot.left(), plot.height()), margin);
      painter.fillRect(QRect(plot.right() + 1, plot.top(), width - plot.right() - 1, plot.height()),
                       margin);
      painter.fillRect(plot, ToQColor(a.BackgroundColor()));
    }
  }
  for (TAxis* axis : axes) DrawAxis(target, *axis);
  if (a.ShowGraphLabels() && !a.GraphTitle().isEmpty()) {
    const QFontMetrics metrics(a.CaptionFont());
    const QRect plot = target.PlotArea();
    const int textWidth = metrics.horizontalAdvance(a.GraphTitle());
    const QColor margin = ToQColor(a.MarginColor());
    // The title is centred over the plot area, one text line plus GraphTitleOffset above its top
    // edge.
    WriteText(painter, plot.left() + (plot.width() - textWidth) / 2,
              plot.top() - dimensions_->GraphTitleOffset() - metrics.height(), a.GraphTitle(),
              a.CaptionFont(), &margin);
  }
  // 5.
  if (!scalesValid_) return;
  // 6.
  DrawCross(target);
  // 7.
  if (!plotting_) return;
  // Marks with WhenDrawn 0 go under the series and those with 1 go over them.
  if (a.ShowMarks()) DrawMarks(target, 0);
  for (const auto& s : series_) DrawSeries(target, *s);
  if (a.ShowMarks()) DrawMarks(target, 1);
  if (legend_->visible()) DrawLegend(target);
  // 13.
  if (OnPaintEnd) OnPaintEnd(this, painter);
}

void TPlotGraph::SetMark(int number, TColor color, double x1, double y1, double x2, double y2,
                         const QString& caption, std::uint8_t markType, std::uint8_t whenDrawn) {
  const TGraphMark mark{number, x1, y1, x2, y2, color, caption, markType, whenDrawn};
  // marks_ stays sorted by Number. An existing number is replaced in place; otherwise the mark is
  // inserted at its place. With 2 and 5 present, 5 is replaced and 3 goes between them.
  const auto place = std::find_if(marks_.begin(), marks_.end(),
                                  [number](const TGraphMark& m) { return m.Number >= number; });
  if (place != marks_.end() && place->Number == number)
    *place = mark;
  else
    marks_.insert(place, mark);
  PaintIfPlotting();
}

void TPlotGraph::ClearMarks() {
  marks_.clear();
  PaintIfPlotting();
}

void TPlotGraph::DrawMarks(TTarget& target, std::uint8_t whenDrawn) {
  QPainter& p = target.P;
  const TAppearance& a = *appearance_;
  const bool clip = !a.PlotOffGraph();
  // Widening by one pixel keeps lines lying on the plot area's right and bottom edges visible.
  if (clip) p.setClipRect(target.PlotArea().adjusted(0, 0, 1, 1));
  // A caption rotated by `angle` (radians, counter-clockwise), from (x, y) moved by the size of
  // the font so that it stands beside its line.
  auto rotatedCaption = [&](const QString& text, double angle, int x, int y, const QColor& colour) {
    const QFont& font = a.CaptionFont();
    // The font's point size is used when set, else its pixel size, plus 5. With 9 and angle π/2,
    // tx is x − 14 and ty is y, so the vertical caption stands left of its line.
    const double size = (font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize()) + 5;
    const int tx = x - static_cast<int>(std::lrint(std::sin(angle) * size));
    const int ty = y - static_cast<int>(std::lrint(std::cos(angle) * size));
    p.save();
    p.translate(tx, ty);
    p.rotate(-angle * 180 / M_PI);
    p.setFont(font);
    p.setPen(colour);
    // Drawing at the ascent puts the text's top at the rotated origin.
    p.drawText(0, QFontMetrics(font).ascent(), text);
    p.restore();
  };
  for (const TGraphMark& m : marks_) {
    if (m.WhenDrawn != whenDrawn) continue;
    const QColor colour = ToQColor(m.Color);
    p.setPen(MakePen(m.Color, psSolid));
    p.setBrush(Qt::NoBrush);
    switch (m.MarkType) {
      case 0: {
        // Type 0 is a vertical line at X1 across the Y range, with its caption reading upward from
        // 3 pixels above the bottom.
        const int x = XToPixel(m.X1), bottom = YToPixel(yAxis_->Min());
        p.drawLine(x, bottom, x, YToPixel(yAxis_->Max()));
        rotatedCaption(m.Caption, M_PI / 2, x, bottom - 3, colour);
        break;
      }
      case 1: {
        // Type 1 is a horizontal line at Y1 across the X range, with its caption 10 pixels right
        // of the left margin and its descent plus 2 pixels above the line.
        const int y = YToPixel(m.Y1);
        p.drawLine(XToPixel(xAxis_->Min()), y, XToPixel(xAxis_->Max()), y);
        const QFontMetrics metrics(a.CaptionFont());
        p.setFont(a.CaptionFont());
        p.setPen(colour);
        p.drawText(dimensions_->LeftMargin() + 10, y - 2 - metrics.descent(), m.Caption);
        break;
      }
      case 2: {
        // Type 2 is a square centred on (X1, Y1) whose half-side is X2 in pixels, truncated: 4.7
        // gives an 8×8 square. The caption sits below it.
        const int r = static_cast<int>(std::trunc(m.X2));
        const int x = XToPixel(m.X1), y = YToPixel(m.Y1);
        p.drawRect(QRect(x - r, y - r, 2 * r, 2 * r));
        p.setPen(colour);
        p.drawText(x - r, y + r + QFontMetrics(p.font()).ascent(), m.Caption);
        break;
      }
      case 3: {
        QPoint first(XToPixel(m.X1), YToPixel(m.Y1)), second(XToPixel(m.X2), YToPixel(m.Y2));
        // Type 3 is a line between the two points. Ordering them left to right starts the caption
        // at the left end. Screen Y grows downward, so the atan is negated: a rising line (dy < 0)
        // gets a positive, counter-clockwise angle, and a vertical one gets π/2.
        if (second.x() < first.x()) std::swap(first, second);
        p.drawLine(first, second);
        const int dx = second.x() - first.x(), dy = second.y() - first.y();
        const double angle = dx == 0 ? M_PI / 2 : -std::atan(static_cast<double>(dy) / dx);
        rotatedCaption(m.Caption, angle, first.x(), first.y(), colour);
        break;
      }
      default:
        break;
    }
  }
  if (clip) p.setClipping(false);
}

void TPlotGraph::DrawCross(TTarget& target) {
  const TAppearance& a = *appearance_;
  if (!a.CrossAtZero() || xAxis_->LogScale() || yAxis_->LogScale()) return;
  const bool zeroShown =
      xAxis_->Min() <= 0 && xAxis_->Max() >= 0 && yAxis_->Min() <= 0 && yAxis_->Max() >= 0;
  // When drawing off the graph is allowed, the cross is drawn even if zero lies outside the axis
  // ranges.
  if (!a.PlotOffGraph() && !zeroShown) return;
  const int c = static_cast<int>(std::lrint(a.Crosslength() * 1.0));
  const int x0 = XToPixel(0), y0 = YToPixel(0);
  QPainter& p = target.P;
  p.setPen(MakePen(a.CrossColor(), psSolid));
  // Flat-capped lines leave out their end point: each arm runs c pixels either side.
  p.drawLine(x0, y0 + c, x0, y0 - c - 1);
  p.drawLine(x0 - c, y0, x0 + c + 1, y0);
}

void TPlotGraph::DrawSeries(TTarget& target, TSeries& s) {
  if (!s.Active() || s.Count() == 0) return;
  TAxis& axis = s.Axis() == yAxis2_.get() ? *yAxis2_ : *yAxis_;
  if (xAxis_->LogScale() || axis.LogScale()) {
    if (s.BoundsDirty()) s.RecalcBounds();
    // A log axis cannot show values ≤ 0, so such a series is reported through OnLogError and
    // skipped.
    if ((xAxis_->LogScale() && s.XMin() <= 0) || (axis.LogScale() && s.YMin() <= 0)) {
      if (OnLogError) OnLogError(&s, s.Number());
      return;
    }
  }
  QPainter& p = target.P;
  const TAppearance& a = *appearance_;
  const bool clip = !a.PlotOffGraph();
  if (clip) p.setClipRect(target.PlotArea().adjusted(0, 0, 1, 1));
  const TMapper mapX(*xAxis_, dimensions_->LeftMargin());
  const TMapper mapY(axis, dimensions_->TopMargin());
  const double zero = s.ZeroValue();

  if (s.BoundsMode() != 0) {
    std::vector<double> levels;
    if (s.BoundsMode() == 1) {
      // BoundsMode 1 uses the fixed bounds; 2, 3 and 4 use the mean ± 1, 2 and 3 standard
      // deviations; 5 uses all three pairs. For example, mode 3 gives only k = 2, that is mean ±
      // 2σ.
      levels = {s.UpperBound(), s.LowerBound()};
    } else {
      const TSeriesStatistics y = s.GetYStatistics();
      for (int k = 1; k <= 3; ++k)
        if (s.BoundsMode() == k + 1 || s.BoundsMode() == 5)
          levels.insert(levels.end(), {y.Mean + k * y.StdDev, y.Mean - k * y.StdDev});
    }
    // The bound lines span the series' X range, so its bounds must be current.
    if (s.BoundsDirty()) s.RecalcBounds();
    p.setPen(MakePen(s.BoundColor(), s.BoundLineMode()));
    for (double level : levels)
      p.drawLine(mapX(s.XMin()), mapY(level), mapX(s.XMax()), mapY(level));
  }

  // The points that matter for lines: without drawing outside the plot, those before the X
  // range but the last one, and those after it but the first one, add nothing visible.
  const double xLow = xAxis_->Min(), xHigh = xAxis_->Max();
  auto lineThrough = [&](auto&& valueOf, const TDataPoint* first, TPenStyle style) {
    const TDataPoint* start = first;
    if (clip)
      while (start && start->Next && start->Next->X < xLow) start = start->Next;
    std::vector<QPoint> points;
    if (!start) return points;
    if (style != psSolid || !reductions_) {  // dashes run along every point
      for (const TDataPoint* q = start; q; q = q->Next) {
        points.emplace_back(mapX(q->X), mapY(valueOf(q) - zero));
        // The first point past xHigh is kept so the line runs on to the plot's edge.
        if (clip && q->X > xHigh) break;
      }
      return points;
    }
    // A solid 1-pixel line: within one pixel column only the first, lowest, highest and last
    // points matter. The column changes only where X crosses the next column's start, and the
    // extremes are found on the values themselves (the mapping is monotonic): only the kept
    // points are mapped.
    auto push = [&](QPoint p) {
      if (points.empty() || points.back() != p) points.push_back(p);
    };
    int column = 0;
    double end = 0, firstV = 0, lowV = 0, highV = 0, lastV = 0;
    bool lowBeforeHigh = true;
    auto open = [&](const TDataPoint* q) {
      column = mapX(q->X);
      end = mapX.ColumnEnd(column);
      firstV = lowV = highV = lastV = valueOf(q) - zero;
      lowBeforeHigh = true;
    };
    auto flush = [&]() {
      push(QPoint(column, mapY(firstV)));
      const QPoint low(column, mapY(lowV)), high(column, mapY(highV));
      // lowBeforeHigh records which extreme came last. Values 5, 2, 7, 4 in one column give 5, 2,
      // 7, 4; values 5, 7, 2 give 5, 7, 2, and push drops the repeated 2.
      push(lowBeforeHigh ? low : high);
      push(lowBeforeHigh ? high : low);
      push(QPoint(column, mapY(lastV)));
    };
    open(start);
    for (const TDataPoint* q = start->Next; q; q = q->Next) {
      // The column is remapped only once X reaches the cached end, and a new column is opened only
      // if the mapping really changed.
      if (q->X >= end) {
        const int c = mapX(q->X);
        if (c != column) {
          flush();
          open(q);
          // The column of the first point past xHigh is opened and then flushed after the loop,
          // which ends the line there.
          if (clip && q->X > xHigh) break;
          continue;
        }
      }
      const double v = valueOf(q) - zero;
      if (v < lowV) {
        lowV = v;
        lowBeforeHigh = false;
      } else if (v > highV) {
        highV = v;
        lowBeforeHigh = true;
      }
      lastV = v;
      if (clip && q->X > xHigh) break;
    }
    flush();
    return points;
  };

  // Solid lines on an image are written pixel by pixel; the painter draws the others.
  const QRect lineClip = clip ? target.PlotArea() : QRect(0, 0, target.W, target.H);
  auto drawLine = [&](const std::vector<QPoint>& points, TColor colour, TPenStyle style) {
    // On a printer there is no image, so the painter draws every line there, as it also does for
    // dashed lines.
    if (target.Image && style == psSolid) {
      RasterPolyline(*target.Image, points, ToQColor(colour).rgb(), lineClip);
    } else {
      p.setPen(MakePen(colour, style));
      DrawPolyline(p, points);
    }
  };
  if (s.RegressionType() != 0 && s.Count() >= 2) {
    if (s.RegressionDirty()) s.ComputeRegression();
    // Types 4 and 5 are drawn through the CurvePoints list; the others are drawn through the data
    // points. Both use each point's Fitted value, recomputed first when dirty.
    const bool sampled = s.RegressionType() == 4 || s.RegressionType() == 5;
    const auto fitted = [](const TDataPoint* q) { return q->Fitted; };
    drawLine(
        lineThrough(fitted, sampled ? s.CurvePoints() : s.FirstPoint(), s.RegressionLineStyle()),
        s.RegressionLineColor(), s.RegressionLineStyle());
  }
  if (s.ShowLine()) {
    const auto y = [](const TDataPoint* q) { return q->Y; };
    drawLine(lineThrough(y, s.FirstPoint(), s.LineStyle()), s.LineColor(), s.LineStyle());
  }
  // Clipping ends before the points, which do their own range tests.
  if (clip) p.setClipping(false);
  if (s.ShowPoints()) DrawPoints(target, s, axis);
}

void TPlotGraph::DrawPoints(TTarget& target, TSeries& s, TAxis& axis) {
  QPainter& p = target.P;
  const TAppearance& a = *appearance_;
  const int r = static_cast<int>(std::lrint((s.PointSize() / 2) * 1.0));
  const QColor pen = ToQColor(s.PointColor());
  // Unfilled symbols are painted inside with the control colour.
  const QColor brush = s.FillPoints() ? pen : ToQColor(ControlColor());
  const TMapper mapX(*xAxis_, dimensions_->LeftMargin());
  const TMapper mapY(axis, dimensions_->TopMargin());
  const double zero = s.ZeroValue();
  const bool offGraph = a.PlotOffGraph();
  const double xLow = xAxis_->Min(), xHigh = xAxis_->Max();
  const double yLow = axis.Min(), yHigh = axis.Max();

  if (s.PointShape() == pt_Steps) {
    p.setPen(QPen(pen, std::max(r, 1), Qt::SolidLine, Qt::FlatCap));
    const TDataPoint* q = s.FirstPoint();
    for (; q && q->Next; q = q->Next) {
      // Each Y runs as a horizontal step to the next X. With X values 1, 3 and 6 and xHigh 5, the
      // steps drawn are 1–3 and then 3–5 by the tail below.
      if (!offGraph && q->Next->X >= xHigh) break;
      const int y = mapY(q->Y - zero);
      p.drawLine(mapX(q->X), y, mapX(q->Next->X), y);
    }
    if (q && q->X < xHigh) {
      const int y = mapY(q->Y - zero);
      p.drawLine(mapX(q->X), y, mapX(xHigh), y);
    }
    return;
  }

  const TDataPoint* q = s.FirstPoint();
  // Points left of the X range are passed over unless drawing off the graph is allowed.
  if (!offGraph)
    while (q && q->X < xLow) q = q->Next;
  auto visible = [&](const TDataPoint* point) {
    if (offGraph) return true;
    const double y = point->Y - zero;
    return y >= yLow && y <= yHigh;
  };

  if (!target.Image) {  // a printer: the painter draws each symbol
    p.setPen(QPen(pen, 1));
    p.setBrush(brush);
    for (; q; q = q->Next) {
      if (!offGraph && q->X > xHigh) break;
      if (visible(q)) DrawSymbol(p, s.PointShape(), mapX(q->X), mapY(q->Y - zero), r);
    }
    p.setBrush(Qt::NoBrush);
    return;
  }

  // On an image each symbol is drawn once and copied: the same pixels the painter would set.
  QImage& image = *target.Image;
  const TStamp stamp = MakeStamp(s.PointShape(), r, pen, brush);
  const int w = image.width(), h = image.height();
  const bool filled = s.FillPoints() || s.PointShape() == pt_Cross;
  // One bit per image pixel, rounded up to whole 64-bit words: 200×200 gives 40000 bits, which is
  // 625 words.
  if (filled) symbolCells_.assign((static_cast<std::size_t>(w) * h + 63) / 64, 0);
  // INT32_MIN never equals a mapped pixel, so the first symbol is always drawn.
  int previousX = INT32_MIN, previousY = INT32_MIN;
  // X ascends: its pixel is mapped again only where X reaches the next pixel column.
  int x = 0;
  double columnEnd = -std::numeric_limits<double>::infinity();
  for (; q; q = q->Next) {
    if (!offGraph && q->X > xHigh) break;
    if (!visible(q)) continue;
    if (q->X >= columnEnd) {
      const int column = mapX(q->X);
      // Every X is at least −infinity, so the first visible point always maps its column.
      if (column != x || columnEnd == -std::numeric_limits<double>::infinity())
        columnEnd = mapX.ColumnEnd(column);
      x = column;
    }
    const int y = mapY(q->Y - zero);
    // An identical filled stamp at an already used centre covers the same pixels. An unfilled one
    // paints its inside over whatever lies beneath, so it is skipped only when it repeats the
    // symbol drawn just before. Centres outside the image are not recorded and are always stamped.
    if (reductions_ && filled) {
      // A symbol of this series already stands on this very pixel: nothing would change.
      if (x >= 0 && y >= 0 && x < w && y < h) {
        const std::size_t cell = static_cast<std::size_t>(y) * w + x;
        std::uint64_t& word = symbolCells_[cell / 64];
        const std::uint64_t bit = std::uint64_t{1} << (cell % 64);
        if (word & bit) continue;
        word |= bit;
      }
    } else if (reductions_ && x == previousX && y == previousY) {
      continue;  // the previous symbol, drawn again on itself
    }
    previousX = x;
    previousY = y;
    PutStamp(image, stamp, x, y);
  }
}

void TPlotGraph::DrawLegend(TTarget& target) {
  std::vector<TSeries*> listed;
  for (const auto& s : series_)
    if (s->ShowInLegend() != 0) listed.push_back(s.get());
  if (listed.empty()) return;
  QPainter& p = target.P;
  const TLegend& l = *legend_;
  const QColor fill = ToQColor(l.color());
  // Without a single border, the border takes the fill colour and vanishes into it.
  p.setPen(l.borderStyle() == bsSingle ? QColor(Qt::black) : fill);
  p.setBrush(fill);
  // With a 1-pixel pen, drawRect covers width + 1 pixels, so subtracting 1 fills exactly the
  // legend's size.
  p.drawRect(QRect(l.left(), l.top(), l.width() - 1, l.height() - 1));
  p.setBrush(Qt::NoBrush);
  const int n = static_cast<int>(listed.size());
  const int space = l.SymbolSpace();
  const QFontMetrics metrics(l.font());
  const int th = metrics.height();
  // Entries are spaced evenly across or down the legend; n is at least 1 after the early return.
  // For example, width 300, XMargin 10 and 4 series give a step of 70.
  const int stepX = l.Layout() == lsAcross ? (l.width() - 2 * l.XMargin()) / n : 0;
  const int stepY = l.Layout() == lsDown ? (l.height() - 2 * l.YMargin()) / n : 0;
  for (int k = 0; k < n; ++k) {
    const TSeries& s = *listed[k];
    const int x = l.left() + l.XMargin() + k * stepX;
    const int y = l.top() + l.YMargin() + k * stepY;
    WriteText(p, x + space + 2, y, s.SeriesName(), l.font());
    const int yc = y + th / 2;
    if ((s.ShowInLegend() == 3 || s.ShowInLegend() == 4) && s.ShowLine()) {
      p.setPen(MakePen(s.LineColor(), s.LineStyle()));
      p.drawLine(x, yc, x + space, yc);
    }
    if ((s.ShowInLegend() == 2 || s.ShowInLegend() == 4) && s.ShowPoints() &&
        s.PointShape() != pt_Steps) {
      const QColor colour = ToQColor(s.PointColor());
      p.setPen(QPen(colour, 1));
      p.setBrush(colour);
      // Step series show no symbol here, since their points are drawn as steps.
      DrawSymbol(p, s.PointShape(), x + space / 2, yc, s.PointSize() / 2);
      p.setBrush(Qt::NoBrush);
    }
  }
}

}  // namespace halvora
