#pragma once

// The drawing of one axis: its position across the other axis, gridlines, ticks, labels, line
// and title, from the ticks of a scale division and the scale maps of the target. It changes
// nothing of what it draws.

#include "plot/graph/drawing.h"
#include "plot/model/axis.h"
#include "plot/model/scale_engine.h"
#include "plot/model/scale_map.h"

namespace halvora {

class TAxisPainter {
 public:
  TAxisPainter(const TAppearance& appearance, const TDimensions& dimensions)
      : a_(appearance), d_(dimensions) {}

  // `cross` is the axis this one runs across (the Y axis for X, X for both Y axes); an invalid
  // axis shows the error caption in place of its title.
  void Draw(TDrawTarget& target, const TAxis& axis, const TScaleMap& map, const TScaleDiv& div,
            const TAxis& cross, const TScaleMap& crossMap) const;

 private:
  int Position(const TDrawTarget& target, const TAxis& axis, const TAxis& cross,
               const TScaleMap& crossMap) const;
  void DrawGridlines(TDrawTarget& target, const TAxis& axis, const TScaleMap& map,
                     const TScaleDiv& div, const TAxis& cross, const TScaleMap& crossMap) const;
  // Writes the labels and returns their extent across the axis (that of the last one).
  int DrawLabels(TDrawTarget& target, const TAxis& axis, const TScaleMap& map, const TScaleDiv& div,
                 int position) const;
  void DrawTitle(TDrawTarget& target, const TAxis& axis, const QString& title, int position,
                 int labelExtent) const;

  const TAppearance& a_;
  const TDimensions& d_;
};

}  // namespace halvora
