#include "plot/graph/series_painter.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace halvora {

using namespace drawing;

void TSeriesPainter::Draw(TDrawTarget& target, const TSeries& s, const TAxis& x, const TAxis& y,
                          const TScaleMap& mapX, const TScaleMap& mapY,
                          const TSeriesStatistics& yStatistics) const {
  const bool clip = !a_.PlotOffGraph();
  if (clip) target.Clip(target.PlotArea.adjusted(0, 0, 1, 1));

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
    QPainter& p = target.Painter();
    p.setPen(MakePen(s.BoundColor(), s.BoundLineMode()));
    for (double level : levels)
      p.drawLine(mapX(s.XMin()), mapY(level), mapX(s.XMax()), mapY(level));
  }

  const TPointMapper mapper = Mapper(s, x, y, mapX, mapY);
  // Solid lines on an image are written pixel by pixel; the painter draws the others.
  const QRect lineClip = clip ? target.PlotArea : QRect(0, 0, target.W, target.H);
  auto drawLine = [&](const std::vector<QPoint>& points, TColor colour, TPenStyle style) {
    if (target.Image && style == psSolid) {
      target.Polyline(points, ToQColor(colour).rgb(), lineClip);
    } else {
      QPainter& p = target.Painter();
      p.setPen(MakePen(colour, style));
      DrawPolyline(p, points);
    }
  };
  if (s.RegressionType() != rtNone && s.Count() >= 2) {
    const bool sampled = s.RegressionType() == rtSpline || s.RegressionType() == rtLocalWeighted;
    std::vector<double> xs, fitted;
    for (const TDataPoint* q = sampled ? s.CurvePoints() : s.FirstPoint(); q; q = q->Next) {
      xs.push_back(q->X);
      fitted.push_back(q->Fitted);
    }
    // Walked as the points come, whatever their order.
    drawLine(mapper.LinePixels(xs.data(), fitted.data(), xs.size(), false,
                               EveryPoint(s.RegressionLineStyle())),
             s.RegressionLineColor(), s.RegressionLineStyle());
  }
  if (s.ShowLine()) {
    const TPointArrays& points = s.Arrays();
    drawLine(mapper.LinePixels(points.X.data(), points.Y.data(), points.X.size(), points.XAscending,
                               EveryPoint(s.LineStyle())),
             s.LineColor(), s.LineStyle());
  }
  if (clip) target.Unclip();
  if (s.ShowPoints()) DrawPoints(target, s, x, mapX, mapY, mapper);
}

TPointMapper TSeriesPainter::Mapper(const TSeries& s, const TAxis& x, const TAxis& y,
                                    const TScaleMap& mapX, const TScaleMap& mapY) const {
  return TPointMapper(mapX, mapY, s.ZeroValue(), {x.Min(), x.Max(), y.Min(), y.Max()},
                      a_.PlotOffGraph(), shortcuts_);
}

bool TSeriesPainter::EveryPoint(TPenStyle style) const {
  return style != psSolid || !reductions_;  // dashes run along every point
}

void TSeriesPainter::DrawSteps(TDrawTarget& target, const TSeries& s, const TAxis& x,
                               const TScaleMap& mapX, const TScaleMap& mapY) const {
  QPainter& p = target.Painter();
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
                                const TScaleMap& mapX, const TScaleMap& mapY,
                                const TPointMapper& mapper) const {
  if (s.PointShape() == pt_Steps) {
    DrawSteps(target, s, x, mapX, mapY);
    return;
  }
  // A symbol larger than the surface shows nothing more: its stamp is bounded by it.
  const int r =
      std::min(static_cast<int>(std::lrint((s.PointSize() / 2) * 1.0)), target.W + target.H);
  const QColor pen = ToQColor(s.PointColor());
  const QColor brush = s.FillPoints() ? pen : ToQColor(controlColor_);
  const TPointArrays& points = s.Arrays();
  const double* xs = points.X.data();
  const double* ys = points.Y.data();
  const std::size_t n = points.X.size();
  const std::size_t first = mapper.FirstInView(xs, n, points.XAscending);

  if (!target.Image) {  // a printer: the painter draws each symbol
    QPainter& p = target.Painter();
    p.setPen(QPen(pen, 1));
    p.setBrush(brush);
    mapper.ForEachSymbol(xs, ys, n, first, false,
                         [&](int px, int py) { DrawSymbol(p, s.PointShape(), px, py, r); });
    p.setBrush(Qt::NoBrush);
    return;
  }

  // On an image each symbol is drawn once and copied: the same pixels the painter would set.
  QImage& image = *target.Image;
  const TStamp stamp = MakeStamp(s.PointShape(), r, pen, brush);
  const int w = image.width(), h = image.height();
  const bool oneColour = std::all_of(
      stamp.Pixels.begin(), stamp.Pixels.end(),
      [&](const TStamp::TPixel& px) { return px.Colour == stamp.Pixels.front().Colour; });
  // The marks need a plot area that lies on the image (a degenerate graph may have none).
  const QRect& area = target.PlotArea;
  const bool areaOnImage = area.top() >= 0 && area.height() >= 0 && area.bottom() < h;
  if (points.XAscending && shortcuts_ && !a_.PlotOffGraph() && reductions_ && oneColour &&
      areaOnImage && stamp.Reach <= TSymbolMarks::kMaxReach) {
    // Column by column the pixels of the points are marked, then the union of their stamps is
    // written at once. A column off the image by more than a stamp's reach is passed over.
    const int left = std::max(mapX(x.Min()), -stamp.Reach);
    const int right = std::max(left, std::min(mapX(x.Max()), w - 1 + stamp.Reach));
    const int top = area.top(), rowCount = area.height() + 2;
    TSymbolMarks& marks = cells_.Marks;
    marks.Reset(left, right, top, rowCount);
    mapper.MarkSymbols(xs, ys, n, first, marks, left, right, top, top + rowCount - 1);
    marks.Stamp(target, stamp);
    return;
  }
  StampEach(stamp, xs, ys, n, first, points.XAscending,
            s.FillPoints() || s.PointShape() == pt_Cross, mapper, target);
}

void TSeriesPainter::StampEach(const TStamp& stamp, const double* xs, const double* ys,
                               std::size_t n, std::size_t first, bool columns, bool filled,
                               const TPointMapper& mapper, TDrawTarget& target) const {
  const int w = target.Image->width(), h = target.Image->height();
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
  // Where X ascends its pixel is mapped again only where X reaches the next pixel column; where
  // it does not, a point may go back to an earlier column: every X is mapped.
  mapper.ForEachSymbol(xs, ys, n, first, columns, [&](int px, int py) {
    if (reductions_ && filled) {
      // A symbol of this series already stands on this very pixel: nothing would change.
      if (px >= 0 && py >= 0 && px < w && py < h) {
        const std::size_t cell = static_cast<std::size_t>(py) * w + px;
        std::uint64_t& word = cells_.Bits[cell / 64];
        const std::uint64_t bit = std::uint64_t{1} << (cell % 64);
        if (word & bit) return;
        if (word == 0) cells_.Touched.push_back(cell / 64);
        word |= bit;
      }
    } else if (reductions_ && px == previousX && py == previousY) {
      return;  // the previous symbol, drawn again on itself
    }
    previousX = px;
    previousY = py;
    target.Stamp(stamp, px, py);
  });
}

}  // namespace halvora
