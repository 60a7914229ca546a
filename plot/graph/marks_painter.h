#pragma once

// The marks of a graph drawn before or after its series: lines across the plot, squares and
// segments, each with its caption.

#include <vector>

#include "plot/graph/drawing.h"
#include "plot/model/graph_model.h"
#include "plot/model/scale_map.h"

namespace halvora {

class TMarksPainter {
 public:
  TMarksPainter(const TGraphModel& graph, const TScaleMap& mapX, const TScaleMap& mapY)
      : graph_(graph), mapX_(mapX), mapY_(mapY) {}

  // The marks whose WhenDrawn is `whenDrawn`, clipped to the plot area unless points may be
  // drawn off it.
  void Draw(TDrawTarget& target, std::uint8_t whenDrawn) const;

 private:
  // A caption rotated by `angle` (radians, counter-clockwise), from (x, y) moved by the size of
  // the caption font so that it stands beside its line.
  void RotatedCaption(QPainter& p, const QString& text, double angle, int x, int y,
                      const QColor& colour) const;
  // A square mark of half-size X2 pixels, its caption under it.
  void Square(QPainter& p, const TGraphMark& m, const QString& caption, const QColor& colour) const;

  const TGraphModel& graph_;
  const TScaleMap& mapX_;
  const TScaleMap& mapY_;
};

}  // namespace halvora
