#include "plot/graph/series_painter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
    target.DrewAnywhere();
    for (double level : levels)
      p.drawLine(mapX(s.XMin()), mapY(level), mapX(s.XMax()), mapY(level));
  }

  // Solid lines on an image are written pixel by pixel; the painter draws the others.
  const QRect lineClip = clip ? target.PlotArea : QRect(0, 0, target.W, target.H);
  auto drawLine = [&](const std::vector<QPoint>& points, TColor colour, TPenStyle style) {
    if (target.Image && style == psSolid) {
      RasterPolyline(*target.Image, points, ToQColor(colour).rgb(), lineClip, target.Drawn);
    } else {
      target.DrewAnywhere();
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
    drawLine(LinePixels(xs.data(), fitted.data(), xs.size(), false, s.ZeroValue(),
                        s.RegressionLineStyle(), x, mapX, mapY),
             s.RegressionLineColor(), s.RegressionLineStyle());
  }
  if (s.ShowLine()) {
    const TPointArrays& points = s.Arrays();
    drawLine(
        LinePixels(points.X.data(), points.Y.data(), points.X.size(),
                   points.XAscending && shortcuts_, s.ZeroValue(), s.LineStyle(), x, mapX, mapY),
        s.LineColor(), s.LineStyle());
  }
  if (clip) p.setClipping(false);
  if (s.ShowPoints()) DrawPoints(target, s, x, y, mapX, mapY);
}

namespace {

// The first of the n points whose X is not below `low`: by halves when X ascends, else the first
// met in order (as a walk along the points finds it).
std::size_t FirstNotBelow(const double* x, std::size_t n, bool ascending, double low) {
  if (ascending) return static_cast<std::size_t>(std::lower_bound(x, x + n, low) - x);
  std::size_t i = 0;
  while (i < n && x[i] < low) ++i;
  return i;
}

// Takes one value into a pixel column's extremes: a new low and a new high exclude each other
// (NaN is neither), and the order says whether the last of them was a high.
inline void TakeValue(double v, double& low, double& high, bool& lowBeforeHigh) {
  const bool newLow = v<low, newHigh = v> high;
  low = newLow ? v : low;
  high = newHigh ? v : high;
  lowBeforeHigh = newLow ? false : (newHigh ? true : lowBeforeHigh);
}

using TVector = double __attribute__((vector_size(32)));
using TMask = std::int64_t __attribute__((vector_size(32)));
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The first of x[from..n) at or above `limit` (n when none; NaN is never), four at a time.
__attribute__((target_clones("avx2", "default"))) std::size_t FirstAtOrAbove(const double* x,
                                                                             std::size_t from,
                                                                             std::size_t n,
                                                                             double limit) {
  // Sixteen at a time (one test of the four vectors' masks together), then four at a time.
  std::size_t k = from;
  for (; k + 16 <= n; k += 16) {
    TVector a, b, c, d;
    std::memcpy(&a, x + k, sizeof a);
    std::memcpy(&b, x + k + 4, sizeof b);
    std::memcpy(&c, x + k + 8, sizeof c);
    std::memcpy(&d, x + k + 12, sizeof d);
    const TMask above = (a >= limit) | (b >= limit) | (c >= limit) | (d >= limit);
    if ((above[0] | above[1] | above[2] | above[3]) != 0) break;
  }
  for (; k + 4 <= n; k += 4) {
    TVector v;
    std::memcpy(&v, x + k, sizeof v);
    const TMask above = v >= limit;
    if ((above[0] | above[1] | above[2] | above[3]) != 0) break;
  }
  while (k < n && !(x[k] >= limit)) ++k;
  return k;
}

// The row of a symbol of the value v − zero: the pixel the map gives, clamped to [top, bottom],
// or `discard` for a value out of [low, high] (NaN included).
template <typename TMap>
struct TRowPlacing {
  double Zero, Low, High;
  TMap Map;
  int Top, Bottom, Discard;
  int operator()(double value) const {
    const double v = value - Zero;
    return v >= Low && v <= High ? std::clamp(Map(v), Top, Bottom) : Discard;
  }
};

using TDownwardRows = TRowPlacing<TScaleMap::TDownward>;

// The rows of the values v[0..count) on a linear vertical axis.
void PlaceRowsOneByOne(const double* v, std::size_t count, const TDownwardRows& place, int* rows) {
  for (std::size_t k = 0; k < count; ++k) rows[k] = place(v[k]);
}

#if defined(__x86_64__)
// Four at a time, with the same arithmetic: the offset rounded to the nearest pixel (halves to
// even, as one conversion rounds), a far offset clamped before the margin is added.
// Returns how many it placed (all but the last few).
__attribute__((target("avx2"))) std::size_t PlaceRowsFourByFour(const double* v, std::size_t count,
                                                                const TDownwardRows& place,
                                                                int* rows) {
  const __m256d zero = _mm256_set1_pd(place.Zero), low = _mm256_set1_pd(place.Low),
                high = _mm256_set1_pd(place.High), max = _mm256_set1_pd(place.Map.Max),
                scale = _mm256_set1_pd(place.Map.Scale);
  const double far = TScaleMap::kFar;
  const __m256d farOffset = _mm256_set1_pd(far), sign = _mm256_set1_pd(-0.0);
  const __m256d farBelow = _mm256_set1_pd(-far - place.Map.Margin),
                farAbove = _mm256_set1_pd(far - place.Map.Margin);
  const __m128i margin = _mm_set1_epi32(place.Map.Margin), top = _mm_set1_epi32(place.Top),
                bottom = _mm_set1_epi32(place.Bottom), discard = _mm_set1_epi32(place.Discard);
  const __m256i lanes = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  std::size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256d value = _mm256_sub_pd(_mm256_loadu_pd(v + k), zero);
    const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(value, low, _CMP_GE_OQ),
                                         _mm256_cmp_pd(value, high, _CMP_LE_OQ));
    __m256d offset = _mm256_mul_pd(_mm256_sub_pd(max, value), scale);
    // Beyond the far clamp (or NaN) the pixel is ±kFar itself: the margin is taken off first.
    const __m256d near = _mm256_cmp_pd(_mm256_andnot_pd(sign, offset), farOffset, _CMP_LE_OQ);
    const __m256d farValue = _mm256_blendv_pd(
        farAbove, farBelow, _mm256_cmp_pd(offset, _mm256_setzero_pd(), _CMP_LT_OQ));
    offset = _mm256_blendv_pd(farValue, offset, near);
    __m128i row = _mm_add_epi32(_mm256_cvtpd_epi32(offset), margin);
    row = _mm_min_epi32(_mm_max_epi32(row, top), bottom);
    const __m128i shown =
        _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(inside), lanes));
    row = _mm_blendv_epi8(discard, row, shown);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rows + k), row);
  }
  return k;
}
#endif

void PlaceRows(const double* v, std::size_t count, const TDownwardRows& place, int* rows) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    // The last few one by one, out of the AVX function (whose exit clears the upper halves of
    // the vector registers, which would slow the SSE code after it otherwise).
    const std::size_t placed = PlaceRowsFourByFour(v, count, place, rows);
    PlaceRowsOneByOne(v + placed, count - placed, place, rows + placed);
    return;
  }
#endif
  PlaceRowsOneByOne(v, count, place, rows);
}

}  // namespace

// Four values at a time, each lane keeping its extremes and where it first met them.
__attribute__((target_clones("avx2", "default"))) void TakeRun(const double* v, std::size_t count,
                                                               double zero, double& low,
                                                               double& high, bool& lowBeforeHigh) {
  TVector lows = low - TVector{}, highs = high - TVector{};
  TMask lowAt = -1 - TMask{}, highAt = -1 - TMask{}, at = {0, 1, 2, 3};
  std::size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    TVector x;
    std::memcpy(&x, v + k, sizeof x);
    x -= zero;
    const TMask newLow = x<lows, newHigh = x> highs;
    lows = newLow ? x : lows;
    highs = newHigh ? x : highs;
    lowAt = newLow ? at : lowAt;
    highAt = newHigh ? at : highAt;
    at += 4;
  }
  // The lanes' extremes, each at the first place a lane met it.
  std::int64_t lowPlace = -1, highPlace = -1;
  for (int lane = 0; lane < 4; ++lane) {
    if (lowAt[lane] >= 0 && (lows[lane] < low || (lows[lane] == low && lowAt[lane] < lowPlace))) {
      low = lows[lane];
      lowPlace = lowAt[lane];
    }
    if (highAt[lane] >= 0 &&
        (highs[lane] > high || (highs[lane] == high && highAt[lane] < highPlace))) {
      high = highs[lane];
      highPlace = highAt[lane];
    }
  }
  if (lowPlace >= 0 || highPlace >= 0) lowBeforeHigh = highPlace > lowPlace;
  for (; k < count; ++k) TakeValue(v[k] - zero, low, high, lowBeforeHigh);  // the last few
}

std::vector<QPoint> TSeriesPainter::LinePixels(const double* xs, const double* values,
                                               std::size_t n, bool xAscending, double zero,
                                               TPenStyle style, const TAxis& axis,
                                               const TScaleMap& mapX, const TScaleMap& mapY) const {
  const bool clip = !a_.PlotOffGraph();
  const double xLow = axis.Min(), xHigh = axis.Max();
  std::vector<QPoint> points;
  if (n == 0) return points;
  // Without drawing outside the plot, the points before the X range but the last one, and those
  // after it but the first one, add nothing visible. (Along points whose X does not ascend, the
  // line starts at the point before the first that reaches the range.)
  std::size_t start = 0;
  if (clip) {
    if (xAscending) {
      const std::size_t first = FirstNotBelow(xs, n, true, xLow);
      start = first > 0 ? first - 1 : 0;
    } else {
      while (start + 1 < n && xs[start + 1] < xLow) ++start;
    }
  }
  if (style != psSolid || !reductions_) {  // dashes run along every point
    for (std::size_t i = start; i < n; ++i) {
      points.emplace_back(mapX(xs[i]), mapY(values[i] - zero));
      if (clip && xs[i] > xHigh) break;
    }
    return points;
  }
  // A solid 1-pixel line: within one pixel column only the first, lowest, highest and last
  // points matter. The column changes only where X crosses the next column's start, and the
  // extremes are found on the values themselves (the mapping is monotonic): only the kept
  // points are mapped. The loop keeps its state in locals (no lambda holds them), so that it
  // stays in registers and the extremes are taken without branches.
  auto flush = [&points, &mapY](int column, double first, double low, double high, double last,
                                bool lowBeforeHigh) {
    auto push = [&points](QPoint p) {
      if (points.empty() || points.back() != p) points.push_back(p);
    };
    push(QPoint(column, mapY(first)));
    const QPoint lowPixel(column, mapY(low)), highPixel(column, mapY(high));
    push(lowBeforeHigh ? lowPixel : highPixel);
    push(lowBeforeHigh ? highPixel : lowPixel);
    push(QPoint(column, mapY(last)));
  };
  int column = mapX(xs[start]);
  double end = mapX.ColumnEnd(column);
  double firstV = values[start] - zero;
  double lowV = firstV, highV = firstV, lastV = firstV;
  bool lowBeforeHigh = true;
  const double stop = clip ? xHigh : std::numeric_limits<double>::infinity();
  // The point at i joins the current column.
  auto take = [](double v, double& low, double& high, double& last, bool& lowBeforeHigh) {
    TakeValue(v, low, high, lowBeforeHigh);
    last = v;
  };
  std::size_t i = start + 1;
  bool stopped = false;
  while (i < n && !stopped) {
    {
      // Within the column: no call, so that the state stays in registers.
      double low = lowV, high = highV, last = lastV;
      bool order = lowBeforeHigh;
      if (xAscending) {
        // The column's run of points, up to its end or to the first point past the window
        // (which the line still reaches), then their extremes at once.
        std::size_t j = FirstAtOrAbove(xs, i, n, std::min(end, std::nextafter(stop, kInfinity)));
        if (j < n && !(xs[j] >= end)) {
          stopped = true;
          ++j;
        }
        if (j > i) {
          TakeRun(values + i, j - i, zero, low, high, order);
          last = values[j - 1] - zero;
        }
        i = j;
      } else {
        // Point by point (X may go back; and so the walk without shortcuts checks the runs).
        for (; i < n; ++i) {
          const double x = xs[i];
          if (x >= end) break;
          take(values[i] - zero, low, high, last, order);
          if (x > stop) [[unlikely]] {
            stopped = true;
            break;
          }
        }
      }
      lowV = low;
      highV = high;
      lastV = last;
      lowBeforeHigh = order;
    }
    if (stopped || i >= n) break;
    // X reached the column's end: a new column, or still this one just below its edge.
    const double x = xs[i];
    const double v = values[i] - zero;
    const int c = mapX(x);
    if (c != column) {
      flush(column, firstV, lowV, highV, lastV, lowBeforeHigh);
      column = c;
      end = mapX.ColumnEnd(column);
      firstV = lowV = highV = lastV = v;
      lowBeforeHigh = true;
    } else {
      take(v, lowV, highV, lastV, lowBeforeHigh);
    }
    if (x > stop) break;
    ++i;
  }
  flush(column, firstV, lowV, highV, lastV, lowBeforeHigh);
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
  target.DrewAnywhere();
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

  const TPointArrays& points = s.Arrays();
  const double* xs = points.X.data();
  const double* ys = points.Y.data();
  const std::size_t n = points.X.size();
  std::size_t i = offGraph ? 0 : FirstNotBelow(xs, n, points.XAscending && shortcuts_, xLow);
  const double stop = offGraph ? std::numeric_limits<double>::infinity() : xHigh;
  const double yBottom = offGraph ? -std::numeric_limits<double>::infinity() : yLow;
  const double yTop = offGraph ? std::numeric_limits<double>::infinity() : yHigh;

  if (!target.Image) {  // a printer: the painter draws each symbol
    p.setPen(QPen(pen, 1));
    p.setBrush(brush);
    target.DrewAnywhere();
    for (; i < n && !(xs[i] > stop); ++i) {
      const double value = ys[i] - zero;
      if (offGraph || (value >= yBottom && value <= yTop))
        DrawSymbol(p, s.PointShape(), mapX(xs[i]), mapY(value), r);
    }
    p.setBrush(Qt::NoBrush);
    return;
  }

  // On an image each symbol is drawn once and copied: the same pixels the painter would set.
  QImage& image = *target.Image;
  const TStamp stamp = MakeStamp(s.PointShape(), r, pen, brush);
  const int w = image.width(), h = image.height();
  const bool filled = s.FillPoints() || s.PointShape() == pt_Cross;
  // Where X ascends its pixel is mapped again only where X reaches the next pixel column; where
  // it does not, a point may go back to an earlier column: every X is mapped.
  const bool columns = points.XAscending;
  const bool oneColour = std::all_of(
      stamp.Pixels.begin(), stamp.Pixels.end(),
      [&](const TStamp::TPixel& px) { return px.Colour == stamp.Pixels.front().Colour; });
  // The marks need a plot area that lies on the image (a degenerate graph may have none).
  const QRect& area = target.PlotArea;
  const bool areaOnImage = area.top() >= 0 && area.height() >= 0 && area.bottom() < h;
  if (columns && shortcuts_ && !offGraph && reductions_ && oneColour && areaOnImage &&
      stamp.Reach <= TSymbolMarks::kMaxReach) {
    DrawMarkedSymbols(target, s, stamp, i, x, y, mapX, mapY);
    return;
  }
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
  int px = 0;
  double columnEnd = -std::numeric_limits<double>::infinity();
  for (; i < n; ++i) {
    const double x = xs[i];
    if (x > stop) break;
    const double value = ys[i] - zero;
    if (!offGraph && !(value >= yBottom && value <= yTop)) continue;
    if (!columns) {
      px = mapX(x);
    } else if (x >= columnEnd) {
      const int column = mapX(x);
      if (column != px || columnEnd == -std::numeric_limits<double>::infinity())
        columnEnd = mapX.ColumnEnd(column);
      px = column;
    }
    const int py = mapY(value);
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
    PutStamp(image, stamp, px, py, target.Drawn);
  }
}

void TSeriesPainter::DrawMarkedSymbols(TDrawTarget& target, const TSeries& s, const TStamp& stamp,
                                       std::size_t first, const TAxis& x, const TAxis& y,
                                       const TScaleMap& mapX, const TScaleMap& mapY) const {
  // Column by column the pixels of the points are marked (a bit set each, no branch), then the
  // union of their stamps is written at once. A column off the image by more than a stamp's
  // reach is passed over; the values out of range go to the discard row.
  QImage& image = *target.Image;
  const TPointArrays& points = s.Arrays();
  const double* xs = points.X.data();
  const double* ys = points.Y.data();
  const std::size_t n = points.X.size();
  const double stop = x.Max();
  const QRect& area = target.PlotArea;
  const int top = area.top(), rowCount = area.height() + 2;
  const int left = std::max(mapX(x.Min()), -stamp.Reach);
  const int right = std::max(left, std::min(mapX(stop), image.width() - 1 + stamp.Reach));
  TSymbolMarks& marks = cells_.Marks;
  marks.Reset(left, right, top, rowCount);
  // The loop's state in locals (the map copied), so that it stays in registers.
  const TScaleMap columns = mapX;
  const double past = std::nextafter(stop, kInfinity);
  int lowRow = INT_MAX, highRow = INT_MIN;
  // Each column's run of points, its rows placed by `placeRun(column, from, to)`.
  auto runs = [&](const auto& placeRun) {
    for (std::size_t i = first; i < n && !(xs[i] > stop);) {
      const int column = columns(xs[i]);
      const double end = columns.ColumnEnd(column);
      // Up to the column's end or to the first point past the window, then the points at or
      // past its end that still fall in it (just below the next column's edge).
      std::size_t j = FirstAtOrAbove(xs, i, n, std::min(end, past));
      while (j < n && !(xs[j] > stop) && columns(xs[j]) == column) ++j;
      if (column >= left && column <= right) placeRun(marks.Column(column), i, j);
      i = j;
    }
  };
  auto mark = [&](const TSymbolMarks::TColumn& marked, const int* rows, std::size_t count) {
    int low = lowRow, high = highRow;
    for (std::size_t k = 0; k < count; ++k) {
      marked.Mark(rows[k]);
      low = std::min(low, rows[k]);
      high = std::max(high, rows[k]);
    }
    lowRow = low;
    highRow = high;
  };
  auto placing = [&](const auto& map) {
    return TRowPlacing<std::decay_t<decltype(map)>>{
        s.ZeroValue(), y.Min(), y.Max(), map, top, top + rowCount - 1, marks.DiscardRow()};
  };
  if (mapY.IsDownward()) {
    // A linear axis: the rows of a run placed many at a time.
    const auto place = placing(mapY.Downward());
    runs([&](const TSymbolMarks::TColumn& marked, std::size_t from, std::size_t to) {
      constexpr std::size_t kChunk = 256;
      int rows[kChunk];
      for (std::size_t k = from; k < to; k += kChunk) {
        const std::size_t count = std::min(kChunk, to - k);
        PlaceRows(ys + k, count, place, rows);
        mark(marked, rows, count);
      }
    });
  } else {
    const auto place = placing(mapY);
    runs([&](const TSymbolMarks::TColumn& marked, std::size_t from, std::size_t to) {
      for (std::size_t k = from; k < to; ++k) {
        const int row = place(ys[k]);
        mark(marked, &row, 1);
      }
    });
  }
  marks.NoteRows(lowRow, highRow);
  marks.Stamp(image, stamp, target.Drawn);
}

}  // namespace halvora
