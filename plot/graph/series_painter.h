#pragma once

// The drawing of one series: its bound lines, its fitted curve, its joining line and its points.
// Long series are reduced to what can change the picture: within one pixel column a solid line
// keeps only its first, lowest, highest and last points (TPointMapper finds them), and a symbol
// is not stamped again on a pixel that already holds one of its series. The series, its bounds,
// statistics and fit are read, never computed here: the caller brings them up to date first.

#include <cstdint>
#include <vector>

#include "plot/graph/drawing.h"
#include "plot/graph/point_mapper.h"
#include "plot/graph/symbol_marks.h"
#include "plot/model/axis.h"
#include "plot/model/scale_map.h"
#include "plot/model/series.h"

namespace halvora {

class TSeriesPainter {
 public:
  // A bit per pixel of the target image: those holding a symbol of the series being drawn. Only
  // the words a series set are cleared after it, so many small series cost what they draw.
  // The marks of symbols drawn as a union (X ascending, one colour) are kept alike.
  struct TCells {
    std::vector<std::uint64_t> Bits;
    std::vector<std::size_t> Touched;
    TSymbolMarks Marks;
  };
  // `cells` is scratch space kept between paints; `reductions` off draws every point (to check
  // that the reductions change nothing visible); `shortcuts` off walks the points from the first
  // instead of finding the first in view by halves, takes a line's columns point by point rather
  // than by runs, and stamps symbols point by point rather than by marked rows;
  // `controlColor` fills unfilled symbols.
  TSeriesPainter(const TAppearance& appearance, TCells& cells, bool reductions, bool shortcuts,
                 TColor controlColor)
      : a_(appearance),
        cells_(cells),
        reductions_(reductions),
        shortcuts_(shortcuts),
        controlColor_(controlColor) {}

  // `y` is the axis the series is plotted against, `yStatistics` the statistics of its Y values
  // (for the bound lines at the mean ± standard deviations).
  void Draw(TDrawTarget& target, const TSeries& s, const TAxis& x, const TAxis& y,
            const TScaleMap& mapX, const TScaleMap& mapY,
            const TSeriesStatistics& yStatistics) const;

 private:
  // Where the points of `s` land, seen through the axes' ranges.
  TPointMapper Mapper(const TSeries& s, const TAxis& x, const TAxis& y, const TScaleMap& mapX,
                      const TScaleMap& mapY) const;
  // Whether a line of this style passes through every point (dashes, or no reductions).
  bool EveryPoint(TPenStyle style) const;
  void DrawPoints(TDrawTarget& target, const TSeries& s, const TAxis& x, const TScaleMap& mapX,
                  const TScaleMap& mapY, const TPointMapper& mapper) const;
  // Each symbol's stamp, but on a pixel that already holds one of the series (`filled`) or on
  // the previous symbol's.
  void StampEach(const drawing::TStamp& stamp, const double* xs, const double* ys, std::size_t n,
                 std::size_t first, bool columns, bool filled, const TPointMapper& mapper,
                 TDrawTarget& target) const;
  void DrawSteps(TDrawTarget& target, const TSeries& s, const TAxis& x, const TScaleMap& mapX,
                 const TScaleMap& mapY) const;

  const TAppearance& a_;
  TCells& cells_;
  bool reductions_;
  bool shortcuts_;
  TColor controlColor_;
};

}  // namespace halvora
