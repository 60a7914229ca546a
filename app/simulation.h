#pragma once

// The simulation shared by every mode of the main window, and the arithmetic of one time step, in
// the units of the mode. Nothing here draws or knows pixels: the main window places a computed
// step on its surfaces.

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

// The simulation of a mode: its species, laws and counts, and the graph's titles, labels and data
// ranges. Nothing here knows pixels; the main window keeps the layout of its surfaces and what
// they show beside it (app/simulation_state.h).
struct TSimulation {
  std::int32_t SimulationMode = smDecayLaw;
  std::int32_t TimeMax = 0;
  QString TimeUnit;
  std::int32_t StepsPerUnit = 1000;

  QString ParentName, DaughterName, Parent2Name, Daughter2Name, ReferenceName;
  TColor ParentColor = 0, DaughterColor = 0, Parent2Color = 0, Daughter2Color = 0,
         ReferenceColor = 0;
  float Lambda1 = 0, Lambda2 = 0;  // per TimeUnit
  bool TwoDaughters = false;

  // The boxes whose atoms are counted: the samples of an isochron, the one box of the others.
  std::int32_t BoxCount = 0;
  TBoxInts InitialParent{}, InitialParent2{}, InitialDaughter{}, InitialDaughter2{},
      InitialReference{};

  QString XTitle, YTitle, ValueText;
  std::array<QString, 5> YLabels, XLabels;  // at most 6 characters each
  double PlotXMin = 0, PlotXMax = 0, PlotYMin = 0, PlotYMax = 0;
};

// Rounds to the nearest integer, halves to even.
int RoundHalfEven(long double value);

// Slider positions: the slider's maximum for the mode's TimeMax and TimeUnit, and the time of a
// position, in TimeUnit.
int SliderMax(const TSimulation& s);
float SliderTime(const TSimulation& s, int position);

// Percent of parent atoms left after t with decay constant lambda.
float PercentLeft(float lambda, float t);

// Everything one time step computes before it draws.
struct TTimeStep {
  float T = 0;
  float P1 = 0, P2 = 0;  // percent of first and second parent left (P1: both branches if two)
  TBoxInts Left1{}, Left2{};
  int Argon = 0, CalciumLevel = 0;  // two daughters: argon atoms 0..Argon-1, calcium from level
  QString AgeText, ValueText;
  // Curve modes 0 to 3: the curve's height at T, as a share of the vertical axis from its foot.
  long double CurveHeight = 0;
  // Isochron modes 4 and 5: the three samples and the starting (primordial) point.
  std::array<double, 3> SampleX{}, SampleY{};
  double StartX = 0, StartY = 0;
  double Slope = 0;
  // Decays drawn at random: the parent atoms counted, and their share as a height like the law's.
  std::optional<int> CountedLeft;
  std::optional<long double> CountedHeight;
};

// Random decays in a decay law: each atom's decay time drawn once (exponential with the law's
// constant, so that in a step Δt an atom left decays with probability 1 − e^(−λΔt)), and with two
// daughters its branch. The atoms left at a time depend on the draw and the time only, not on the
// path the slider took.
class TDecayDraw {
 public:
  TDecayDraw() = default;
  TDecayDraw(const TSimulation& s, std::uint64_t seed);
  bool Empty() const { return total_ == 0; }
  // The parent atoms of box `box` left at t (TimeUnit).
  int Left(int box, float t) const;
  // Two daughters: the atoms decayed by t into the first (argon) and the second branch.
  int DecayedFirst(float t) const;
  int DecayedSecond(float t) const;
  // The time at which half the atoms of the draw remain: the half-life a class would measure.
  double MeasuredHalfLife() const { return halfLife_; }

 private:
  std::array<std::vector<float>, kMaxBoxes> times_;  // each box's decay times, ascending
  std::vector<float> first_, second_;                // two daughters: by branch, ascending
  int total_ = 0;
  double halfLife_ = 0;
};

// `draw`, when there is one, counts the atoms of a decay law instead of the law's rounding.
TTimeStep ComputeTimeStep(const TSimulation& s, int position, const TDecayDraw* draw = nullptr);

// The half-life of a draw against the law's, in the mode's unit: "T½ mesurée sur ce tirage :
// 4,43 Ga (loi : 4,468 Ga)"; empty before half the atoms have decayed at `t`.
QString MeasuredHalfLifeText(const TSimulation& s, const TDecayDraw& draw, float t);

// 238U/235U of the uranium made in a star, at its making.
constexpr long double kUraniumRatioAtFormation = 1.505L;
// The nucleosynthesis value line for a ratio at time t (Ga): at t = 0 the starting ratio whole,
// "238 U / 235 U = 1,505", afterwards two decimals.
QString UraniumRatioText(long double ratio, float t);

// In a decay law, the slider positions nearest to 1, 2 and 3 half-lives, beyond the slider's
// range when the simulated time is shorter; nothing in the other simulations.
std::optional<std::array<int, 3>> HalfLifePositions(const TSimulation& s);

// In a decay law, the atoms counted at a step: "Atomes comptés : N = 125, No = 250 (50 %) ;
// atomes fils : 125"; empty in
// the other simulations.
QString AtomCounts(const TSimulation& s, const TTimeStep& step);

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

}  // namespace halvora
