#pragma once

// The legend box: the name of every series listed in it, with a piece of its line and its
// symbol as its ShowInLegend asks.

#include "plot/graph/drawing.h"
#include "plot/model/graph_model.h"

namespace halvora {

class TLegendPainter {
 public:
  explicit TLegendPainter(const TGraphModel& graph) : graph_(graph) {}
  void Draw(TDrawTarget& target) const;

 private:
  const TGraphModel& graph_;
};

}  // namespace halvora
