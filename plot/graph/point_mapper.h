#pragma once

// Where the points of a series land on a drawing target, for many points at once: the pixels of
// a line, reduced to what each pixel column shows; the pixel of each symbol shown; and the rows of
// the symbols marked column by column, for stamping their union. The painter chooses which and
// draws; the vector code and the column runs live here.
//
// One placing rule for symbols: a point is shown when its value (Y − zero) lies in the Y window
// (or the graph draws off its plot area), at (mapX(X), mapY(Y − zero)); a marked row is that
// pixel clamped to the marks' rows.

#include <QPoint>
#include <cstddef>
#include <limits>
#include <vector>

#include "plot/graph/symbol_marks.h"
#include "plot/model/scale_map.h"

namespace halvora {

class TPointMapper {
 public:
  // The window the points are seen through: X from xLow to xHigh, Y from yLow to yHigh. With
  // `offGraph` nothing is left out. Without `shortcuts` the first point in view is found by
  // walking from the first, and marked rows and line columns are taken point by point.
  struct TWindow {
    double XLow = 0, XHigh = 1, YLow = 0, YHigh = 1;
  };
  TPointMapper(const TScaleMap& mapX, const TScaleMap& mapY, double zero, const TWindow& window,
               bool offGraph, bool shortcuts)
      : mapX_(mapX),
        mapY_(mapY),
        zero_(zero),
        window_(window),
        offGraph_(offGraph),
        shortcuts_(shortcuts),
        stop_(offGraph ? std::numeric_limits<double>::infinity() : window.XHigh) {}

  // The first of the n points that can be in view: 0 off the plot area, else the first whose X
  // is not below the window (by halves where X ascends).
  std::size_t FirstInView(const double* xs, std::size_t n, bool xAscending) const;

  // The pixels of a line through the n points (x[i], value[i] − zero), in their order. Every
  // point with `everyPoint`; else within one pixel column only the first, lowest, highest and
  // last points (a solid line of one pixel shows no more).
  std::vector<QPoint> LinePixels(const double* xs, const double* values, std::size_t n,
                                 bool xAscending, bool everyPoint) const;

  // Each symbol shown from the point `first` on, in order: visit(column, row). With `columns`
  // (X ascending), X is mapped again only where it reaches the next pixel column.
  template <typename TVisit>
  void ForEachSymbol(const double* xs, const double* ys, std::size_t n, std::size_t first,
                     bool columns, TVisit&& visit) const {
    constexpr double kBefore = -std::numeric_limits<double>::infinity();
    int px = 0;
    double columnEnd = kBefore;
    for (std::size_t i = first; i < n; ++i) {
      const double x = xs[i];
      if (x > stop_) break;
      const double value = ys[i] - zero_;
      if (!Shown(value)) continue;
      if (!columns) {
        px = mapX_(x);
      } else if (x >= columnEnd) {
        const int column = mapX_(x);
        if (column != px || columnEnd == kBefore) columnEnd = mapX_.ColumnEnd(column);
        px = column;
      }
      visit(px, mapY_(value));
    }
  }

  // The rows of the symbols from the point `first` on (X ascending, on the plot area), marked in
  // the columns left to right of `marks`, whose rows run from top to bottom; the rows out of the
  // window go to the discard row.
  void MarkSymbols(const double* xs, const double* ys, std::size_t n, std::size_t first,
                   TSymbolMarks& marks, int left, int right, int top, int bottom) const;

  bool Shown(double value) const {
    return offGraph_ || (value >= window_.YLow && value <= window_.YHigh);
  }

 private:
  // The first point a line through the n points needs in view.
  std::size_t LineStart(const double* xs, std::size_t n, bool xAscending) const;
  // Within each pixel column the first, lowest, highest and last points, from `start`.
  std::vector<QPoint> ReducedLinePixels(const double* xs, const double* values, std::size_t n,
                                        std::size_t start, bool xAscending) const;

  TScaleMap mapX_, mapY_;
  double zero_;
  TWindow window_;
  bool offGraph_, shortcuts_;
  double stop_;  // the last X drawn
};

}  // namespace halvora
