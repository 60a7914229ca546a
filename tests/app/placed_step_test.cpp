#include <gtest/gtest.h>

#include "app/decay_modes.h"
#include "app/simulation_state.h"

namespace halvora {
namespace {

// A law on axes of 500 × 400 pixels from (38, 25).
TSimulationState Law(const TModeConstants& mode) {
  TSimulationState s;
  s.Model = SimulationOf(mode);
  s.Layout.AxisWidth = 500;
  s.Layout.AxisHeight = 400;
  return s;
}

TEST(PlacedStep, TheCurvePointStandsOnTheAxesAtItsTimeAndHeight) {
  struct TCase {
    const TModeConstants* Mode;
    int Position;
    int X, Y;  // from the axes' origin at the top left
  } const cases[] = {
      {&modes::LawU238, 4468, 186, 200},  // one half-life: 500 × 4.468 / 12, on 1/2
      {&modes::LawU238, 0, 0, 0},         // time 0: every parent, at the top
      {&modes::LawC14, 20000, 500, 400},  // 100000 years: the end of the axis, nothing left
      {&modes::LawRb87, 12000, 500, 63},  // 100 e^(−0.0142 × 12) = 84.3 %: 62.7
  };
  for (const TCase& c : cases) {
    const TSimulationState s = Law(*c.Mode);
    const TPlacedStep step = PlaceTimeStep(s, c.Position);
    EXPECT_EQ(step.CurveX, s.Layout.AxisLeft + c.X) << c.Mode->Parent.Name << " " << c.Position;
    EXPECT_EQ(step.CurveY, s.Layout.AxisTop + c.Y) << c.Mode->Parent.Name << " " << c.Position;
  }
}

}  // namespace
}  // namespace halvora
