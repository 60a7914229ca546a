#include "plot/graph/series_painter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace halvora {

using namespace drawing;

void TSeriesPainter::Draw(TDrawTarget& target, const TSeries& s, const TAxis& x, const TAxis& y,
                          const TScaleMap& mapX, const TScaleMap& mapY,
                          const TSeriesStatistics& yStatistics) const {
  QPainter& p = target.P;
  const bool clip = !a_.PlotOffGraph();
  if (clip) p.setClipRect(target.PlotArea.adjusted(0, 0, 1, 1));

  if (s.BoundsMode() != bmNone) {
    std::vector<double> levels;
    if (s.BoundsMode() == bmFixed) {
      levels = {s.UpperBound(), s.LowerBound()};
    } else {
      for (int k = 1; k <= 3; ++k)
        if (s.BoundsMode() == bmFixed + k || s.BoundsMode() == bmAllSigmas)
          levels.insert(levels.end(), {yStatistics.Mean + k * yStatistics.StdDev,
                                       yStatistics.Mean - k * yStatistics.StdDev});
    }
    p.setPen(MakePen(s.BoundColor(), s.BoundLineMode()));
    for (double level : levels)
      p.drawLine(mapX(s.XMin()), mapY(level), mapX(s.XMax()), mapY(level));
  }

  // Solid lines on an image are written pixel by pixel; the painter draws the others.
  const QRect lineClip = clip ? target.PlotArea : QRect(0, 0, target.W, target.H);
  auto drawLine = [&](const std::vector<QPoint>& points, TColor colour, TPenStyle style) {
    if (target.Image && style == psSolid) {
      RasterPolyline(*target.Image, points, ToQColor(colour).rgb(), lineClip);
    } else {
      p.setPen(MakePen(colour, style));
      DrawPolyline(p, points);
    }
  };
  if (s.RegressionType() != rtNone && s.Count() >= 2) {
    const bool sampled = s.RegressionType() == rtSpline || s.RegressionType() == rtLocalWeighted;
    const auto fitted = [](const TDataPoint* q) { return q->Fitted; };
    drawLine(LinePixels(s, sampled ? s.CurvePoints() : s.FirstPoint(), fitted,
                        s.RegressionLineStyle(), x, mapX, mapY),
             s.RegressionLineColor(), s.RegressionLineStyle());
  }
  if (s.ShowLine()) {
    const auto value = [](const TDataPoint* q) { return q->Y; };
    drawLine(LinePixels(s, s.FirstPoint(), value, s.LineStyle(), x, mapX, mapY), s.LineColor(),
             s.LineStyle());
  }
  if (clip) p.setClipping(false);
  if (s.ShowPoints()) DrawPoints(target, s, x, y, mapX, mapY);
}

template <typename Value>
std::vector<QPoint> TSeriesPainter::LinePixels(const TSeries& s, const TDataPoint* first,
                                               Value valueOf, TPenStyle style, const TAxis& x,
                                               const TScaleMap& mapX, const TScaleMap& mapY) const {
  const bool clip = !a_.PlotOffGraph();
  const double zero = s.ZeroValue();
  const double xLow = x.Min(), xHigh = x.Max();
  std::vector<QPoint> points;
  // Without drawing outside the plot, the points before the X range but the last one, and those
  // after it but the first one, add nothing visible.
  const TDataPoint* start = first;
  if (clip)
    while (start && start->Next && start->Next->X < xLow) start = start->Next;
  if (!start) return points;
  if (style != psSolid || !reductions_) {  // dashes run along every point
    for (const TDataPoint* q = start; q; q = q->Next) {
      points.emplace_back(mapX(q->X), mapY(valueOf(q) - zero));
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
    push(lowBeforeHigh ? low : high);
    push(lowBeforeHigh ? high : low);
    push(QPoint(column, mapY(lastV)));
  };
  open(start);
  for (const TDataPoint* q = start->Next; q; q = q->Next) {
    if (q->X >= end) {
      const int c = mapX(q->X);
      if (c != column) {
        flush();
        open(q);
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
}

void TSeriesPainter::DrawSteps(TDrawTarget& target, const TSeries& s, const TAxis& x,
                               const TScaleMap& mapX, const TScaleMap& mapY) const {
  QPainter& p = target.P;
  const int r =
      std::min(static_cast<int>(std::lrint((s.PointSize() / 2) * 1.0)), target.W + target.H);
  const double zero = s.ZeroValue();
  const double xHigh = x.Max();
  p.setPen(QPen(ToQColor(s.PointColor()), std::max(r, 1), Qt::SolidLine, Qt::FlatCap));
  const TDataPoint* q = s.FirstPoint();
  for (; q && q->Next; q = q->Next) {
    if (!a_.PlotOffGraph() && q->Next->X >= xHigh) break;
    const int y = mapY(q->Y - zero);
    p.drawLine(mapX(q->X), y, mapX(q->Next->X), y);
  }
  if (q && q->X < xHigh) {
    const int y = mapY(q->Y - zero);
    p.drawLine(mapX(q->X), y, mapX(xHigh), y);
  }
}

void TSeriesPainter::DrawPoints(TDrawTarget& target, const TSeries& s, const TAxis& x,
                                const TAxis& y, const TScaleMap& mapX,
                                const TScaleMap& mapY) const {
  if (s.PointShape() == pt_Steps) {
    DrawSteps(target, s, x, mapX, mapY);
    return;
  }
  QPainter& p = target.P;
  // A symbol larger than the surface shows nothing more: its stamp is bounded by it.
  const int r =
      std::min(static_cast<int>(std::lrint((s.PointSize() / 2) * 1.0)), target.W + target.H);
  const QColor pen = ToQColor(s.PointColor());
  const QColor brush = s.FillPoints() ? pen : ToQColor(controlColor_);
  const double zero = s.ZeroValue();
  const bool offGraph = a_.PlotOffGraph();
  const double xLow = x.Min(), xHigh = x.Max();
  const double yLow = y.Min(), yHigh = y.Max();

  const TDataPoint* q = s.FirstPoint();
  if (!offGraph)
    while (q && q->X < xLow) q = q->Next;
  auto visible = [&](const TDataPoint* point) {
    if (offGraph) return true;
    const double value = point->Y - zero;
    return value >= yLow && value <= yHigh;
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
  const std::size_t words = (static_cast<std::size_t>(w) * h + 63) / 64;
  if (cells_.Bits.size() != words) cells_.Bits.assign(words, 0);
  struct TClear {
    TCells& Cells;
    ~TClear() {
      for (std::size_t word : Cells.Touched) Cells.Bits[word] = 0;
      Cells.Touched.clear();
    }
  } clear{cells_};
  int previousX = INT_MIN, previousY = INT_MIN;
  // X ascends: its pixel is mapped again only where X reaches the next pixel column.
  int px = 0;
  double columnEnd = -std::numeric_limits<double>::infinity();
  for (; q; q = q->Next) {
    if (!offGraph && q->X > xHigh) break;
    if (!visible(q)) continue;
    if (q->X >= columnEnd) {
      const int column = mapX(q->X);
      if (column != px || columnEnd == -std::numeric_limits<double>::infinity())
        columnEnd = mapX.ColumnEnd(column);
      px = column;
    }
    const int py = mapY(q->Y - zero);
    if (reductions_ && filled) {
      // A symbol of this series already stands on this very pixel: nothing would change.
      if (px >= 0 && py >= 0 && px < w && py < h) {
        const std::size_t cell = static_cast<std::size_t>(py) * w + px;
        std::uint64_t& word = cells_.Bits[cell / 64];
        const std::uint64_t bit = std::uint64_t{1} << (cell % 64);
        if (word & bit) continue;
        if (word == 0) cells_.Touched.push_back(cell / 64);
        word |= bit;
      }
    } else if (reductions_ && px == previousX && py == previousY) {
      continue;  // the previous symbol, drawn again on itself
    }
    previousX = px;
    previousY = py;
    PutStamp(image, stamp, px, py);
  }
}

}  // namespace halvora
