#include "plot/graph/point_mapper.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace halvora {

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

// Takes the `count` values v[k] − zero, in order, into a pixel column's extremes, as taking them
// one by one would (TakeValue); four values at a time, each lane keeping its extremes and where
// it first met them.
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

// A point joins the current column.
inline void TakeLast(double v, double& low, double& high, double& last, bool& lowBeforeHigh) {
  TakeValue(v, low, high, lowBeforeHigh);
  last = v;
}

// A column's first, lowest and highest (in the order met) and last points, each unless it
// repeats the pixel before it.
void PushColumn(std::vector<QPoint>& points, const TScaleMap& mapY, int column, double first,
                double low, double high, double last, bool lowBeforeHigh) {
  auto push = [&points](QPoint p) {
    if (points.empty() || points.back() != p) points.push_back(p);
  };
  push(QPoint(column, mapY(first)));
  const QPoint lowPixel(column, mapY(low)), highPixel(column, mapY(high));
  push(lowBeforeHigh ? lowPixel : highPixel);
  push(lowBeforeHigh ? highPixel : lowPixel);
  push(QPoint(column, mapY(last)));
}

}  // namespace

std::size_t TPointMapper::FirstInView(const double* xs, std::size_t n, bool xAscending) const {
  return offGraph_ ? 0 : FirstNotBelow(xs, n, xAscending && shortcuts_, window_.XLow);
}

std::size_t TPointMapper::LineStart(const double* xs, std::size_t n, bool xAscending) const {
  // Without drawing outside the plot, the points before the X range but the last one add
  // nothing visible. (Along points whose X does not ascend, the line starts at the point before
  // the first that reaches the range.)
  std::size_t start = 0;
  if (offGraph_) return start;
  if (xAscending) {
    const std::size_t first = FirstNotBelow(xs, n, true, window_.XLow);
    return first > 0 ? first - 1 : 0;
  }
  while (start + 1 < n && xs[start + 1] < window_.XLow) ++start;
  return start;
}

std::vector<QPoint> TPointMapper::LinePixels(const double* xs, const double* values, std::size_t n,
                                             bool ascending, bool everyPoint) const {
  const bool xAscending = ascending && shortcuts_;
  std::vector<QPoint> points;
  if (n == 0) return points;
  const std::size_t start = LineStart(xs, n, xAscending);
  if (!everyPoint) return ReducedLinePixels(xs, values, n, start, xAscending);
  // The points after the X range but the first one add nothing visible either.
  for (std::size_t i = start; i < n; ++i) {
    points.emplace_back(mapX_(xs[i]), mapY_(values[i] - zero_));
    if (!offGraph_ && xs[i] > window_.XHigh) break;
  }
  return points;
}

std::vector<QPoint> TPointMapper::ReducedLinePixels(const double* xs, const double* values,
                                                    std::size_t n, std::size_t start,
                                                    bool xAscending) const {
  const bool clip = !offGraph_;
  const double xHigh = window_.XHigh, zero = zero_;
  const TScaleMap &mapX = mapX_, &mapY = mapY_;
  std::vector<QPoint> points;
  // A solid 1-pixel line: within one pixel column only the first, lowest, highest and last
  // points matter. The column changes only where X crosses the next column's start, and the
  // extremes are found on the values themselves (the mapping is monotonic): only the kept
  // points are mapped. The loop keeps its state in locals (no lambda holds them), so that it
  // stays in registers and the extremes are taken without branches.
  int column = mapX(xs[start]);
  double end = mapX.ColumnEnd(column);
  double firstV = values[start] - zero;
  double lowV = firstV, highV = firstV, lastV = firstV;
  bool lowBeforeHigh = true;
  const double stop = clip ? xHigh : std::numeric_limits<double>::infinity();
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
          TakeLast(values[i] - zero, low, high, last, order);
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
      PushColumn(points, mapY, column, firstV, lowV, highV, lastV, lowBeforeHigh);
      column = c;
      end = mapX.ColumnEnd(column);
      firstV = lowV = highV = lastV = v;
      lowBeforeHigh = true;
    } else {
      TakeLast(v, lowV, highV, lastV, lowBeforeHigh);
    }
    if (x > stop) break;
    ++i;
  }
  PushColumn(points, mapY, column, firstV, lowV, highV, lastV, lowBeforeHigh);
  return points;
}

void TPointMapper::MarkSymbols(const double* xs, const double* ys, std::size_t n, std::size_t first,
                               TSymbolMarks& marks, int left, int right, int top,
                               int bottom) const {
  // Column by column the pixels of the points are marked (a bit set each, no branch). A column
  // off the marks is passed over; the values out of the window go to the discard row.
  const double stop = window_.XHigh;
  // The loop's state in locals (the map copied), so that it stays in registers.
  const TScaleMap columns = mapX_;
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
    return TRowPlacing<std::decay_t<decltype(map)>>{zero_, window_.YLow, window_.YHigh,     map,
                                                    top,   bottom,       marks.DiscardRow()};
  };
  if (mapY_.IsDownward()) {
    // A linear axis: the rows of a run placed many at a time.
    const auto place = placing(mapY_.Downward());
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
    const auto place = placing(mapY_);
    runs([&](const TSymbolMarks::TColumn& marked, std::size_t from, std::size_t to) {
      for (std::size_t k = from; k < to; ++k) {
        const int row = place(ys[k]);
        mark(marked, &row, 1);
      }
    });
  }
  marks.NoteRows(lowRow, highRow);
}

}  // namespace halvora
