#pragma once

// The simulation state shared by every mode of the main window, and the arithmetic of one time
// step. Nothing here draws: the main window applies a computed step to its surfaces.

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/color.h"

namespace halvora {

enum TSimulationModes : std::int32_t {
  smDecayLaw = 0,
  smCarbon14 = 1,
  smPotassiumArgon = 2,
  smUraniumNucleosynthesis = 3,
  smRubidiumStrontium = 4,
  smLeadIsotopes = 5,
};

constexpr int kMaxBoxes = 4;
constexpr int kMaxAtoms = 1001;

using TBoxInts = std::array<std::int32_t, kMaxBoxes>;
using TAtomPositions = std::array<std::array<std::int32_t, kMaxAtoms>, kMaxBoxes>;

struct TSimulationState {
  std::int32_t SimulationMode = smDecayLaw;
  std::int32_t TimeMax = 0;
  QString TimeUnit;
  std::int32_t StepsPerUnit = 1000;

  QString ParentName, DaughterName, Parent2Name, Daughter2Name, ReferenceName;
  TColor ParentColor = 0, DaughterColor = 0, Parent2Color = 0, Daughter2Color = 0,
         ReferenceColor = 0;
  float Lambda1 = 0, Lambda2 = 0;  // per TimeUnit
  bool TwoDaughters = false;

  std::int32_t BoxCount = 0;
  TBoxInts BoxLeft{}, BoxTop{}, BoxWidth{}, BoxHeight{};
  TBoxInts InitialParent{}, InitialParent2{}, InitialDaughter{}, InitialDaughter2{},
      InitialReference{};
  std::array<std::int32_t, 3> ShownParent{}, ShownParent2{};
  std::int32_t ArgonLevel = 0, CalciumLevel = 0;
  TAtomPositions AtomX{}, AtomY{}, Atom2X{}, Atom2Y{};

  std::int32_t AxisLeft = 38, AxisTop = 25, AxisWidth = 0, AxisHeight = 0;
  QString XTitle, YTitle, ValueText;
  std::int32_t XTitleX = 0, XTitleY = 0, YTitleX = 0, YTitleY = 0, ValueTextX = 0, ValueTextY = 0;
  std::array<QString, 5> YLabels, XLabels;  // at most 6 characters each
  double PlotXMin = 0, PlotXMax = 0, PlotYMin = 0, PlotYMax = 0;
  // The axis titles and labels a vertical time marker could cross: it passes behind them.
  std::vector<QRect> MarkerGaps;

  std::int32_t CursorDrawn = 0;
  std::int32_t PrevX = 0, PrevY = 0, LineStartX = 0, LineStartY = 0;
  std::int32_t Busy = 0;
};

// Rounds to the nearest integer, halves to even.
int RoundHalfEven(long double value);

// Slider positions: the slider's maximum for the mode's TimeMax and TimeUnit, and the time of a
// position, in TimeUnit.
int SliderMax(const TSimulationState& s);
float SliderTime(const TSimulationState& s, int position);

// Percent of parent atoms left after t with decay constant lambda.
float PercentLeft(float lambda, float t);

// Everything one time step computes before it draws.
struct TTimeStep {
  float T = 0;
  float P1 = 0, P2 = 0;  // percent of first and second parent left (P1: both branches if two)
  TBoxInts Left1{}, Left2{};
  int Argon = 0, CalciumLevel = 0;  // two daughters: argon atoms 0..Argon-1, calcium from level
  QString AgeText, ValueText;
  int CurveX = 0, CurveY = 0;  // curve modes 0 to 3
  // Isochron modes 4 and 5: the three samples and the starting (primordial) point, in data
  // units and in pixels of the graph surface.
  std::array<double, 3> SampleX{}, SampleY{};
  std::array<QPoint, 3> SamplePixel{};
  double StartX = 0, StartY = 0;
  QPoint StartPixel;
  double Slope = 0;
};

TTimeStep ComputeTimeStep(const TSimulationState& s, int position);

// 238U/235U of the uranium made in a star, at its making.
constexpr long double kUraniumRatioAtFormation = 1.505L;
// The nucleosynthesis value line for a ratio at time t (Ga): at t = 0 the starting ratio whole,
// "238 U / 235 U = 1,505", afterwards two decimals.
QString UraniumRatioText(long double ratio, float t);

// In a decay law, the slider positions nearest to 1, 2 and 3 half-lives, beyond the slider's
// range when the simulated time is shorter; nothing in the other simulations.
std::optional<std::array<int, 3>> HalfLifePositions(const TSimulationState& s);

// In a decay law, the atoms counted at a step: "Atomes comptés : N = 125, No = 250 (50 %) ;
// atomes fils : 125"; empty in
// the other simulations.
QString AtomCounts(const TSimulationState& s, const TTimeStep& step);

// Vertical range and tick labels of an axis set: labels index 0 (origin) to 4.
struct TAxisScale {
  double PlotYMin = 0, PlotYMax = 0;
  std::array<QString, 5> YLabels, XLabels;
};

// A number as a tick label: shortest general format, cut to 6 characters.
QString TickLabel(double value);

// Evenly labelled axes: the vertical range low..high with its five tick labels, and `xTicks`
// horizontal labels from 0 by `xStep` (the others left empty).
TAxisScale EvenScale(double low, double high, double xStep, int xTicks);

// Potassium-argon axes for a time range of maxMa (100 to 1500 Ma).
TAxisScale PotassiumArgonScale(int maxMa);

// Pixel of a data point on the graph surface, through the mode's plot ranges.
QPoint PlotPixel(const TSimulationState& s, double x, double y);

}  // namespace halvora
