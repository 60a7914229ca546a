#pragma once

// The constants of the main window's modes, each in one place: the decay constants, named once,
// and per mode its atom species, decay constants, time range and atoms at time 0.

#include "app/simulation.h"

namespace halvora {

// Decay constants per unit of the time of the modes that use them.
namespace lambda {
constexpr float U238PerGa = 0.155125f;
constexpr float U235PerGa = 0.98485f;
constexpr float Rb87PerGa = 0.0142f;
constexpr float K40ToArgonPerGa = 0.0581f;
constexpr float K40ToCalciumPerGa = 0.4962f;
constexpr float K40ToArgonPerMa = 5.81e-5f;
constexpr float K40ToCalciumPerMa = 4.962e-4f;
constexpr float C14PerYear = 1.20968e-4f;
}  // namespace lambda

struct TSpecies {
  const char* Name;  // UTF-8
  TColor Color;
};

// How a mode's vertical axis is scaled: the decay laws' N/No (0 to 100, labelled 1 to 1/8), even
// labels from Low to High with XTicks horizontal labels every XStep, or the potassium-argon
// ratio over the time range.
enum class TModeScaleKind { DecayLaw, Even, PotassiumArgon };
struct TModeScale {
  TModeScaleKind Kind = TModeScaleKind::DecayLaw;
  double Low = 0, High = 100, XStep = 0;
  int XTicks = 0;
  int YDivisions = 4, XDivisions = 4;  // the gridded axes' divisions
};

// How the boxes of atoms share the atoms surface: one box over all of it, one box over part of it
// (leaving room for the legend's header), three stacked, or four in a square.
enum class TBoxArrangement { Whole, Part, Stacked, Square };

struct TModeConstants {
  TSimulationModes Mode;
  TSpecies Parent, Daughter;
  TSpecies Parent2 = {}, Daughter2 = {};  // the second decay, when there is one
  TSpecies Reference = {};                // the stable isotope of the isochrons
  float Lambda1 = 0, Lambda2 = 0;
  int TimeMax = 0;  // 0: the time range comes from elsewhere
  const char* TimeUnit = "Ga";
  // The atoms at time 0 of each box; the isochrons give every box its own.
  TBoxInts Parents{}, Parents2{}, Daughters{}, Daughters2{}, References{};
  int BoxesCounted = 1;  // the boxes whose atoms decay and are counted
  int BoxesDrawn = 1;    // one more for the lead: a mineral without uranium
  TBoxArrangement Boxes = TBoxArrangement::Whole;
  bool TwoDaughters = false;  // 40K: the second decay is a branch of the first
  // The value line at time 0: this text, or the step's value at time 0 when empty.
  const char* ValueText = "";
  const char* XTitle = "temps";
  const char* YTitle = "N/No";
  // Pixels before the time axis's end where its title starts.
  int XTitleInset = 10;
  double XMax = 0;  // the horizontal range's end; 0: the time range
  TModeScale Scale = {};
};

namespace modes {
constexpr TSpecies U238{"238 U", colors::Red}, Pb206{"206 Pb", colors::Blue};
constexpr TSpecies U235{"235 U", colors::Fuchsia}, Pb207{"207 Pb", colors::Aqua};
constexpr TSpecies C14{"14 C", colors::Maroon}, N14{"14 N", colors::Lime};
constexpr TSpecies Rb87{"87 Rb", colors::Red}, Sr87{"87 Sr", colors::Yellow};
constexpr TSpecies Sr86{"86 Sr", colors::Green}, Pb204{"204 Pb", colors::Green};
constexpr TSpecies K40{"40 K", colors::Blue}, Ar40{"40 Ar", colors::Orange},
    Ca40{"40 Ca", colors::Yellow};

constexpr const char* kDecayLawText = "N/No = 100 %";
// A decay law of 250 atoms over 12 Ga, or another range.
constexpr TModeConstants DecayLaw(TSpecies parent, TSpecies daughter, float lambda,
                                  int timeMax = 12, const char* unit = "Ga") {
  return {.Mode = smDecayLaw,
          .Parent = parent,
          .Daughter = daughter,
          .Lambda1 = lambda,
          .TimeMax = timeMax,
          .TimeUnit = unit,
          .Parents = {250},
          .ValueText = kDecayLawText};
}
constexpr TModeConstants LawU238 = DecayLaw(U238, Pb206, lambda::U238PerGa);
constexpr TModeConstants LawU235 = DecayLaw(U235, Pb207, lambda::U235PerGa);
constexpr TModeConstants LawC14 = DecayLaw(C14, N14, lambda::C14PerYear, 100000, "années");
constexpr TModeConstants LawRb87 = DecayLaw(Rb87, Sr87, lambda::Rb87PerGa);
constexpr TModeConstants LawK40 = DecayLaw(K40, Ar40, lambda::K40ToArgonPerGa);
constexpr TModeConstants LawK40TwoDaughters{.Mode = smDecayLaw,
                                            .Parent = K40,
                                            .Daughter = Ar40,
                                            .Parent2 = K40,
                                            .Daughter2 = Ca40,
                                            .Lambda1 = lambda::K40ToArgonPerGa,
                                            .Lambda2 = lambda::K40ToCalciumPerGa,
                                            .TimeMax = 12,
                                            .Parents = {600},
                                            .TwoDaughters = true,
                                            .ValueText = kDecayLawText};
constexpr TModeConstants Carbon14{.Mode = smCarbon14,
                                  .Parent = C14,
                                  .Daughter = N14,
                                  .Lambda1 = lambda::C14PerYear,
                                  .TimeMax = 50000,
                                  .TimeUnit = "années",
                                  .Parents = {250},
                                  .XTitle = "temps (années)",
                                  .YTitle = "Rad. en cpm/g",
                                  .XTitleInset = 20,
                                  .Scale = {TModeScaleKind::Even, 0, 14, 12500, 5}};
// The time range is the field's.
constexpr TModeConstants PotassiumArgon{.Mode = smPotassiumArgon,
                                        .Parent = K40,
                                        .Daughter = Ar40,
                                        .Parent2 = K40,
                                        .Daughter2 = Ca40,
                                        .Lambda1 = lambda::K40ToArgonPerMa,
                                        .Lambda2 = lambda::K40ToCalciumPerMa,
                                        .TimeUnit = "Ma",
                                        .Parents = {600},
                                        .TwoDaughters = true,
                                        .ValueText = "40 Ar/40 K = 0",
                                        .XTitle = "temps (Ma)",
                                        .YTitle = "40 Ar/ 40 K",
                                        .XTitleInset = 15,
                                        .Scale = {TModeScaleKind::PotassiumArgon}};
constexpr TModeConstants UraniumNucleosynthesis{
    .Mode = smUraniumNucleosynthesis,
    .Parent = U238,
    .Daughter = Pb206,
    .Parent2 = U235,
    .Daughter2 = Pb207,
    .Lambda1 = lambda::U238PerGa,
    .Lambda2 = lambda::U235PerGa,
    .TimeMax = 6,
    .Parents = {150},
    .Parents2 = {100},
    .Boxes = TBoxArrangement::Part,
    .XTitle = "temps (Ga)",
    .YTitle = "238 U / 235 U",
    .Scale = {TModeScaleKind::Even, 0, 200, 2, 4, 4, 3}};
constexpr TModeConstants RubidiumStrontium{.Mode = smRubidiumStrontium,
                                           .Parent = Rb87,
                                           .Daughter = Sr87,
                                           .Reference = Sr86,
                                           .Lambda1 = lambda::Rb87PerGa,
                                           .TimeMax = 4,
                                           .Parents = {700, 500, 200},
                                           .Daughters = {171, 694, 692},
                                           .References = {242, 991, 988},
                                           .BoxesCounted = 3,
                                           .BoxesDrawn = 3,
                                           .Boxes = TBoxArrangement::Stacked,
                                           .XTitle = "87 Rb / 86 Sr",
                                           .YTitle = "87 Sr / 86 Sr",
                                           .XTitleInset = 88,
                                           .XMax = 3,
                                           .Scale = {TModeScaleKind::Even, 0.7, 0.9, 1, 4, 4, 3}};
constexpr TModeConstants LeadIsotopes{.Mode = smLeadIsotopes,
                                      .Parent = U238,
                                      .Daughter = Pb206,
                                      .Parent2 = U235,
                                      .Daughter2 = Pb207,
                                      .Reference = Pb204,
                                      .Lambda1 = lambda::U238PerGa,
                                      .Lambda2 = lambda::U235PerGa,
                                      .TimeMax = 6,
                                      // Box 4 is a uranium-free mineral: its lead never changes.
                                      .Parents = {150, 150, 150, 0},
                                      .Parents2 = {100, 100, 100, 0},
                                      .Daughters = {140, 19, 93, 140},
                                      .Daughters2 = {160, 20, 102, 160},
                                      .References = {15, 2, 10, 13},
                                      .BoxesCounted = 3,
                                      .BoxesDrawn = 4,
                                      .Boxes = TBoxArrangement::Square,
                                      .XTitle = "206 Pb / 204 Pb",
                                      .YTitle = "207 Pb / 204 Pb",
                                      .XTitleInset = 30,
                                      .XMax = 500,
                                      .Scale = {TModeScaleKind::Even, 0, 800, 125, 5}};
}  // namespace modes

// The simulation of a mode at time 0: its constants, boxes, titles, ranges and scale. A mode
// without a time range of its own takes `timeMax`. With `contrasted`, the species' colours are
// those of ContrastedColor.
TSimulation SimulationOf(const TModeConstants& m, bool contrasted = false, int timeMax = 0);

// The vertical range and the labels of the mode's scale over the simulation's time range.
void ApplyModeScale(TSimulation& s, const TModeScale& scale);

// What a species is in its simulation.
enum class TRole { Parent, Daughter, Reference };

// The colour a species takes in contrasted colours: a dark shade of its colour for a parent, a
// light one for a daughter (CIE lightness at most 45 and at least 65), black for the
// non-radiogenic reference; colours without shades are kept.
TColor ContrastedColor(TColor color, TRole role);

}  // namespace halvora
