#pragma once

// The frame of a graph: the margins and the plot area filled with their colours, the graph's
// title above the plot area, and the cross at zero.

#include "plot/graph/drawing.h"
#include "plot/model/axis.h"
#include "plot/model/scale_map.h"

namespace halvora {

class TFramePainter {
 public:
  TFramePainter(const TAppearance& appearance, const TDimensions& dimensions)
      : a_(appearance), d_(dimensions) {}

  // Every pixel written once: the margins, then the plot area.
  void DrawBackground(TDrawTarget& target) const;
  void DrawTitle(TDrawTarget& target) const;
  // At the pixel of (0, 0), when neither axis is logarithmic and zero is in both ranges (or
  // points may be drawn off the plot area).
  void DrawCross(TDrawTarget& target, const TAxis& x, const TAxis& y, const TScaleMap& mapX,
                 const TScaleMap& mapY) const;

 private:
  const TAppearance& a_;
  const TDimensions& d_;
};

}  // namespace halvora
