#pragma once

// The drawing routines the simulations share: atom boxes, legend, axes, and what a time step
// draws on the graph and the atom surfaces. They draw on bitmaps only; the main window decides
// when to show them.

#include <QColor>
#include <QImage>
#include <QRegion>
#include <random>

#include "app/simulation_state.h"

namespace halvora {

// Uniform integers from a generator seeded from the clock.
class TRandom {
 public:
  void Randomize();
  // 0 to n - 1; 0 when n is not positive.
  int Next(int n);

 private:
  std::mt19937 engine_;
};

// Outlines the boxes drawn, then places (in the layout) and draws every atom of every box at
// time 0.
void DrawBoxes(QImage& atoms, const TSimulation& m, TSurfaceLayout& l, TRandom& random);

// Names and colour dots of the isotopes on the legend surface.
void DrawIsotopeLegend(QImage& legend, const TSimulationState& s, QColor background);

// The axes of the decay laws: N/No from 1 down to 1/8, the time axis without ticks. Both axis
// drawings record in MarkerGaps the texts written under the time axis and the X title.
void DrawDecayLawAxes(QImage& graph, TSimulationState& s, QColor background);

// Titled, ticked, labelled and gridded axes of the dating and isochron modes.
void DrawAxes(QImage& graph, TSimulationState& s, int yDivisions, int xDivisions,
              QColor background);

// What a time step draws on the graph surface: the value line, then the curve point and the
// moving time marker (modes 0 to 3, the marker running down to markerBottom, excluded, and
// behind the texts of MarkerGaps) or the
// sample points and the isochron line (modes 4 and 5). Updates ValueText and the marker or line
// kept in the state. Returns the area it changed, for the surface to show only that.
QRegion DrawStepOnGraph(QImage& graph, TSimulationState& s, const TPlacedStep& step,
                        int markerBottom, QColor background);

// The colour of the counted N/No when decays are drawn at random.
constexpr TColor kCountedColor = RGB(230, 120, 0);

// With decays drawn at random, the labels of the two curves in the graph's top right corner:
// the law's and the atoms counted. The time marker passes behind them.
void DrawRandomDecayLegend(QImage& graph, TSimulationState& s, QColor background);

// Recolours the atoms whose species changed since the last step, and records what is shown.
// Returns the area it changed.
QRegion RecolourAtoms(QImage& atoms, const TSimulation& m, const TSurfaceLayout& l,
                      TSurfaceMemory& d, const TTimeStep& step);

}  // namespace halvora
