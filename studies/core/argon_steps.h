#pragma once

// The ⁴⁰Ar/³⁹Ar step-heating table: each row a furnace step measured as ³⁹Ar/⁴⁰Ar and ³⁶Ar/⁴⁰Ar
// with their 1σ and correlation, then the ³⁹Ar it released (any unit: a share in %, or an
// amount) and the irradiation's J with its 1σ — typed on the first step; a row without J takes
// the one above, all the steps of a sample having been irradiated together. From them each step's
// R = ⁴⁰Ar*/³⁹Ar, the age spectrum, its plateau and total-fusion age, and the inverse isochron.

#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

#include "studies/core/argon.h"
#include "studies/core/fit_results.h"
#include "studies/core/measured_rows.h"

namespace halvora {

struct TExercise;
class TGenerator;

// A step's R and its 1σ from its ratios, air's argon taken out: R = (1 − 298,56·y) / x with x its
// ³⁹Ar/⁴⁰Ar and y its ³⁶Ar/⁴⁰Ar, the 1σ from theirs and their correlation.
TArgonStep StepOfRatios(const TMeasuredPoint& point, double ar39);

// The most steps a spectrum is computed for: its plateau is sought among every run of steps.
constexpr std::size_t kMostSteps = 1000;

// The steps of a table and its J, or why they make no spectrum, in French.
struct TStepTable {
  std::vector<TArgonStep> Steps;
  double J = 0, JSigma = 0;  // 1σ
  QString Problem;
};
TStepTable StepsOfRows(const std::vector<TMeasuredPoint>& points,
                       std::span<const TMoreValues> more);

// The spectrum of the rows read, its plateau and total-fusion age; nothing while they make none.
std::optional<TArgonAnalysis> SpectrumOfRows(const TMeasuredRows& read);

// The results: the plateau's R and age (the inverse isochron's age where there is no plateau),
// what the spectrum says, and the age worked out by hand.
TFitResults FitArgonSteps(const TFitInput& input);

// Class exercises: an undisturbed mineral of the hidden age, its steps' gas less radiogenic in
// the first steps (air's argon on the grains' surfaces), J drawn for the irradiation.
void GenerateArgonSteps(TExercise& exercise, TGenerator& generator);
QString ArgonStepsAnswer(const TExercise& exercise);
QStringList ArgonStepsSheetCells(const TExercise& exercise);

}  // namespace halvora
