#pragma once

// ⁴⁰Ar/³⁹Ar dating without a window. The irradiation turns part of the sample's ³⁹K into ³⁹Ar,
// in proportion to its potassium: an age is t = ln(1 + J·R)/λ with R = ⁴⁰Ar*/³⁹Ar_K and J found
// from a standard of known age irradiated beside it. Heated step by step, the sample releases its
// gas from the grains' rims to their cores: each step's apparent age, drawn against the share of
// ³⁹Ar released, is the age spectrum, whose flat part (the plateau) dates an undisturbed mineral.
// The inverse isochron (³⁶Ar/⁴⁰Ar against ³⁹Ar/⁴⁰Ar) gives the age without assuming the trapped
// argon is air's.

#include <QString>
#include <optional>
#include <vector>

#include "studies/core/concordia.h"
#include "studies/core/isochron_fit.h"

namespace halvora {

namespace argon {
// ⁴⁰K's total decay constant (Steiger and Jäger 1977), per year.
inline constexpr double kLambda = 5.543e-10;
// Air's ⁴⁰Ar/³⁶Ar (Lee et al. 2006).
inline constexpr double kAir40To36 = 298.56;
// The Fish Canyon sanidine standard (Kuiper et al. 2008), in Ma.
inline constexpr double kStandardAgeMa = 28.201;
}  // namespace argon

// J from the standard's measured R and its age.
double JFromStandard(double standardR, double standardAgeMa = argon::kStandardAgeMa);
// The age of R, with its 2σ from those of R and J (first-order propagation).
TAgeWithError ArgonAge(double r, double rTwoSigma, double j, double jTwoSigma);
// The radiogenic ⁴⁰Ar of a gas: what air's ³⁶Ar does not account for.
double RadiogenicArgon(double ar40, double ar36);

// One heating step as measured: the ³⁹Ar it released (any unit) and its R with its 1σ.
struct TArgonStep {
  double Ar39 = 0;
  double R = 0, SigmaR = 0;
};

struct TSpectrumBar {
  double From = 0, To = 0;  // the cumulative % of ³⁹Ar released, before and after the step
  TAgeWithError Age;
};

struct TPlateau {
  int First = 0, Last = 0;  // the steps, inclusive
  double Share = 0;         // of the ³⁹Ar released, 0 to 1
  double Mswd = 0, Probability = 0;
  double R = 0, RTwoSigma = 0;  // the steps' weighted mean R
  TAgeWithError Age;            // of that R, J's error included
};

struct TArgonAnalysis {
  std::vector<TSpectrumBar> Spectrum;
  std::optional<TPlateau> Plateau;
  // Why there is no plateau, in French; empty when there is one.
  QString NoPlateau;
  TAgeWithError TotalFusion;
};

// The age spectrum, the plateau (at least three contiguous steps holding at least half the ³⁹Ar
// whose R agree: their weighted mean's χ² passes at 95 %; the most ³⁹Ar wins) and the total-fusion
// age, for steps measured with `j` and its 2σ.
TArgonAnalysis AnalyseSteps(const std::vector<TArgonStep>& steps, double j, double jTwoSigma);

struct TInverseIsochron {
  TYorkFit Fit;
  double R = 0, RTwoSigma = 0;  // ⁴⁰Ar*/³⁹Ar, from the X intercept
  double Trapped = 0;  // the trapped ⁴⁰Ar/³⁶Ar, from the Y intercept
  TAgeWithError Age;
};
// York's fit of ³⁶Ar/⁴⁰Ar (Y) against ³⁹Ar/⁴⁰Ar (X) with their errors and correlation; nothing
// where no line is fitted or it meets neither axis on the positive side.
std::optional<TInverseIsochron> FitInverseIsochron(const std::vector<TMeasuredPoint>& points,
                                                   double j, double jTwoSigma);

// An age with its 2σ as the results say it: "1 234,5 ± 2,3 Ma (2σ)".
QString ArgonAgeText(const TAgeWithError& age);

// What a spectrum says, in French: the plateau or why there is none, its shape and what it tells
// of the mineral's history (`excess`: the mineral is known to hold excess argon), the total-fusion
// age and, when there is one, the inverse isochron's.
QString DescribeSpectrum(const TArgonAnalysis& analysis,
                         const std::optional<TInverseIsochron>& isochron, bool excess = false);

}  // namespace halvora
