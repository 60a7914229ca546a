/*
 * Turns a simulation's values into pixels of the graph surface, from the model's plot ranges and
 * the layout's axis rectangle. PlaceTimeStep computes the step, passing the decay draw only when
 * it is not empty. It then fills either the curve pixels (modes up to smUraniumNucleosynthesis)
 * or, through PlotPixel, the sample and start pixels.
 */
#include "app/simulation_state.h"

namespace halvora {

QPoint PlotPixel(const TSimulationState& s, double x, double y) {
  const TSimulation& m = s.Model;
  const TSurfaceLayout& l = s.Layout;
  // Y is flipped: with PlotYMin 0 and PlotYMax 10, y = 10 lands on AxisTop and y = 0 lands
  // AxisHeight below it.
  const long double px =
      (x - m.PlotXMin) * static_cast<long double>(l.AxisWidth) / (m.PlotXMax - m.PlotXMin);
  const long double py =
      (1 - (y - m.PlotYMin) / static_cast<long double>(m.PlotYMax - m.PlotYMin)) * l.AxisHeight;
  return QPoint(RoundHalfEven(px) + l.AxisLeft, RoundHalfEven(py) + l.AxisTop);
}

TPlacedStep PlaceTimeStep(const TSimulationState& s, int position) {
  TPlacedStep placed;
  // Assigns only the TTimeStep base; the placed pixels keep their defaults until set below.
  static_cast<TTimeStep&>(placed) =
      ComputeTimeStep(s.Model, position, s.Random.Empty() ? nullptr : &s.Random);
  const TSimulation& m = s.Model;
  const TSurfaceLayout& l = s.Layout;
  if (m.SimulationMode <= smUraniumNucleosynthesis) {
    // A height of 1 lands on AxisTop; with AxisHeight 400, a height of 0.5 gives 200 + 25 = 225.
    placed.CurveY = RoundHalfEven((1 - placed.CurveHeight) * l.AxisHeight) + l.AxisTop;
    if (placed.CountedHeight)
      placed.CountedY = RoundHalfEven((1 - *placed.CountedHeight) * l.AxisHeight) + l.AxisTop;
    // With TimeMax 0, CurveX stays 0.
    if (m.TimeMax != 0)
      placed.CurveX =
          RoundHalfEven(l.AxisWidth * static_cast<long double>(placed.T) / m.TimeMax) + l.AxisLeft;
  } else {
    for (int k = 0; k < 3; ++k)
      placed.SamplePixel[k] = PlotPixel(s, placed.SampleX[k], placed.SampleY[k]);
    placed.StartPixel = PlotPixel(s, placed.StartX, placed.StartY);
  }
  return placed;
}

}  // namespace halvora
