#pragma once

// What the main window keeps of a simulation: the simulation itself (units, no pixels), the layout
// of its surfaces in pixels, and what the surfaces show now, which the next step redraws from.

#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

#include "app/simulation.h"

namespace halvora {

using TAtomPositions = std::array<std::array<std::int32_t, kMaxAtoms>, kMaxBoxes>;

// Where things stand on the surfaces, in unzoomed pixels: the boxes and their atoms on the atoms
// surface, the axes and texts on the graph surface.
struct TSurfaceLayout {
  std::int32_t BoxesDrawn = 0;  // may exceed the counted boxes: a box without atoms that decay
  TBoxInts BoxLeft{}, BoxTop{}, BoxWidth{}, BoxHeight{};
  TAtomPositions AtomX{}, AtomY{}, Atom2X{}, Atom2Y{};

  std::int32_t AxisLeft = 38, AxisTop = 25, AxisWidth = 0, AxisHeight = 0;
  std::int32_t XTitleX = 0, XTitleY = 0, YTitleX = 0, YTitleY = 0, ValueTextX = 0, ValueTextY = 0;
  // The axis titles and labels a vertical time marker could cross: it passes behind them.
  std::vector<QRect> MarkerGaps;
};

// What the surfaces show since the last step: the atoms coloured as parents (or, with two
// daughters, up to which atom argon and from which calcium), the time marker or isochron line
// kept for erasing, and whether a step is being drawn.
struct TSurfaceMemory {
  std::array<std::int32_t, 3> ShownParent{}, ShownParent2{};
  std::int32_t ArgonLevel = 0, CalciumLevel = 0;
  std::int32_t CursorDrawn = 0;
  std::int32_t PrevX = 0, PrevY = 0, LineStartX = 0, LineStartY = 0;
  std::int32_t Busy = 0;
};

struct TSimulationState {
  TSimulation Model;
  TSurfaceLayout Layout;
  TSurfaceMemory Drawn;
  // Decays drawn at random (a decay law with "Désintégrations au hasard"), else empty.
  TDecayDraw Random;
};

// A time step and where it lands on the graph surface.
struct TPlacedStep : TTimeStep {
  int CurveX = 0, CurveY = 0;  // curve modes 0 to 3
  std::optional<int> CountedY;  // decays drawn at random: the counted N/No's height
  // Isochron modes 4 and 5: the three samples and the starting point.
  std::array<QPoint, 3> SamplePixel{};
  QPoint StartPixel;
};

// Pixel of a data point on the graph surface, through the mode's plot ranges.
QPoint PlotPixel(const TSimulationState& s, double x, double y);

// The step of a slider position, placed on the graph surface.
TPlacedStep PlaceTimeStep(const TSimulationState& s, int position);

}  // namespace halvora
