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

struct TModeConstants {
  TSimulationModes Mode;
  TSpecies Parent, Daughter;
  TSpecies Parent2 = {}, Daughter2 = {};  // the second decay, when there is one
  TSpecies Reference = {};                // the stable isotope of the isochrons
  float Lambda1 = 0, Lambda2 = 0;
  int TimeMax = 0;  // 0: the time range comes from elsewhere
  const char* TimeUnit = "Ga";
  int InitialParent = 0, InitialParent2 = 0;  // in the first box
  bool TwoDaughters = false;                  // 40K: the second decay is a branch of the first
  const char* ValueText = "";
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
constexpr TModeConstants LawU238{.Mode = smDecayLaw,
                                 .Parent = U238,
                                 .Daughter = Pb206,
                                 .Lambda1 = lambda::U238PerGa,
                                 .TimeMax = 12,
                                 .InitialParent = 250,
                                 .ValueText = kDecayLawText};
constexpr TModeConstants LawU235{.Mode = smDecayLaw,
                                 .Parent = U235,
                                 .Daughter = Pb207,
                                 .Lambda1 = lambda::U235PerGa,
                                 .TimeMax = 12,
                                 .InitialParent = 250,
                                 .ValueText = kDecayLawText};
constexpr TModeConstants LawC14{.Mode = smDecayLaw,
                                .Parent = C14,
                                .Daughter = N14,
                                .Lambda1 = lambda::C14PerYear,
                                .TimeMax = 100000,
                                .TimeUnit = "années",
                                .InitialParent = 250,
                                .ValueText = kDecayLawText};
constexpr TModeConstants LawRb87{.Mode = smDecayLaw,
                                 .Parent = Rb87,
                                 .Daughter = Sr87,
                                 .Lambda1 = lambda::Rb87PerGa,
                                 .TimeMax = 12,
                                 .InitialParent = 250,
                                 .ValueText = kDecayLawText};
constexpr TModeConstants LawK40{.Mode = smDecayLaw,
                                .Parent = K40,
                                .Daughter = Ar40,
                                .Lambda1 = lambda::K40ToArgonPerGa,
                                .TimeMax = 12,
                                .InitialParent = 250,
                                .ValueText = kDecayLawText};
constexpr TModeConstants LawK40TwoDaughters{.Mode = smDecayLaw,
                                            .Parent = K40,
                                            .Daughter = Ar40,
                                            .Parent2 = K40,
                                            .Daughter2 = Ca40,
                                            .Lambda1 = lambda::K40ToArgonPerGa,
                                            .Lambda2 = lambda::K40ToCalciumPerGa,
                                            .TimeMax = 12,
                                            .InitialParent = 600,
                                            .TwoDaughters = true,
                                            .ValueText = kDecayLawText};
constexpr TModeConstants Carbon14{.Mode = smCarbon14,
                                  .Parent = C14,
                                  .Daughter = N14,
                                  .Lambda1 = lambda::C14PerYear,
                                  .TimeMax = 50000,
                                  .TimeUnit = "années",
                                  .InitialParent = 250,
                                  .ValueText = "Radioact. = "};
// The time range is the field's.
constexpr TModeConstants PotassiumArgon{.Mode = smPotassiumArgon,
                                        .Parent = K40,
                                        .Daughter = Ar40,
                                        .Parent2 = K40,
                                        .Daughter2 = Ca40,
                                        .Lambda1 = lambda::K40ToArgonPerMa,
                                        .Lambda2 = lambda::K40ToCalciumPerMa,
                                        .TimeUnit = "Ma",
                                        .InitialParent = 600,
                                        .TwoDaughters = true,
                                        .ValueText = "40 Ar/40 K = 0"};
constexpr TModeConstants UraniumNucleosynthesis{.Mode = smUraniumNucleosynthesis,
                                                .Parent = U238,
                                                .Daughter = Pb206,
                                                .Parent2 = U235,
                                                .Daughter2 = Pb207,
                                                .Lambda1 = lambda::U238PerGa,
                                                .Lambda2 = lambda::U235PerGa,
                                                .TimeMax = 6,
                                                .InitialParent = 150,
                                                .InitialParent2 = 100};
// The isochrons give every box its own atoms.
constexpr TModeConstants RubidiumStrontium{.Mode = smRubidiumStrontium,
                                           .Parent = Rb87,
                                           .Daughter = Sr87,
                                           .Reference = Sr86,
                                           .Lambda1 = lambda::Rb87PerGa,
                                           .TimeMax = 4};
constexpr TModeConstants LeadIsotopes{.Mode = smLeadIsotopes,
                                      .Parent = U238,
                                      .Daughter = Pb206,
                                      .Parent2 = U235,
                                      .Daughter2 = Pb207,
                                      .Reference = Pb204,
                                      .Lambda1 = lambda::U238PerGa,
                                      .Lambda2 = lambda::U235PerGa,
                                      .TimeMax = 6};
}  // namespace modes

// Loads the constants of a mode into the state (which holds nothing of a previous mode). Two
// daughters start with no argon and every calcium level free. With `contrasted`, the species'
// colours are those of ContrastedColor.
void ApplyModeConstants(TSimulationState& s, const TModeConstants& m, bool contrasted = false);

// What a species is in its simulation.
enum class TRole { Parent, Daughter, Reference };

// The colour a species takes in contrasted colours: a dark shade of its colour for a parent, a
// light one for a daughter (CIE lightness at most 45 and at least 65), black for the
// non-radiogenic reference; colours without shades are kept.
TColor ContrastedColor(TColor color, TRole role);

}  // namespace halvora
