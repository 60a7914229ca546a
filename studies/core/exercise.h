#pragma once

// Class exercises: the measurements of a rock of hidden age, generated from a short code that a
// teacher writes on the board ("RB-7K3Q"). The same code and settings give the same samples on
// every machine and in every version: the generator is the program's own, and the order in which
// it draws its numbers is fixed for good.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "studies/core/isochron_fit.h"
#include "studies/core/study.h"

namespace halvora {

struct TExerciseSettings {
  TStudy Study = TStudy::RbSr;
  int Samples = 8;            // 3 to 30
  double Precision = 0.0005;  // the relative 1σ of each ratio, 0 to 0.02
  double AgeMinGa = 0.5, AgeMaxGa = 4.5;
  double ToleranceMa = 50;  // for a check without errors
};

struct TGeneratedSample {
  double X = 0, Y = 0;          // as measured
  double TrueX = 0, TrueY = 0;  // on the isochron
  double SigmaX = 0, SigmaY = 0;
  double Rho = 0;  // the correlation of the two errors (zircons)
  double Ar39 = 0;  // ⁴⁰Ar/³⁹Ar steps: the share of the ³⁹Ar the step released, in %
};

struct TExercise {
  QString Code;
  TExerciseSettings Settings;
  double AgeMa = 0;
  // Rb-Sr: the initial 87Sr/86Sr. Lead: the initial 206Pb/204Pb and 207Pb/204Pb, and the μ of
  // the single-stage source since 4.55 Ga.
  double Initial = 0, Initial206 = 0, SourceMu = 0;
  // Zircons: the age of their lead loss, in Ma (the age above is their crystallisation).
  double LossAgeMa = 0;
  // ⁴⁰Ar/³⁹Ar: the irradiation's J and its 1σ.
  double J = 0, JSigma = 0;
  std::vector<TGeneratedSample> Samples;
};

// The 87Sr/86Sr a magma of `ageMa` can start with on the Earth of the magma-origin model: from
// the mantle's at that date up to that of a crust extracted from the mantle when the Earth formed,
// with 87Rb/86Sr `kCrustRbSr`. A Rb-Sr exercise draws its initial ratio between the two.
constexpr double kCrustRbSr = 0.5;
struct TInitialSrRange {
  double Mantle = 0, Crust = 0;
};
TInitialSrRange InitialSrRange(double ageMa);

class TGenerator;

// Each sample's scatter in X and in Y with the relative 1σ of the settings, and the σ written.
void ScatterSamples(TExercise& exercise, TGenerator& generator);

// Each study's samples, drawn after the hidden age: their true ratios, then each one's scatter
// with its errors, in this order for good.
void GenerateRbSrSamples(TExercise& exercise, TGenerator& generator);
void GenerateLeadSamples(TExercise& exercise, TGenerator& generator);
// Zircons of the exercise's age that lost lead later: the loss's age, each zircon's loss, then
// each one's scatter.
void GenerateZircons(TExercise& exercise, TGenerator& generator);

// The answer revealed, and the cells of the teacher's sheet beside the code and the age.
QString RbSrAnswer(const TExercise& exercise);
QString LeadAnswer(const TExercise& exercise);
QString ZirconAnswer(const TExercise& exercise);
QStringList RbSrSheetCells(const TExercise& exercise);
QStringList LeadSheetCells(const TExercise& exercise);
QStringList ZirconSheetCells(const TExercise& exercise);

// The table's points carry the errors `exercise` wrote beside them: each point is one of its
// samples (its ratios as written) with that sample's σ X and σ Y, to the two digits written.
// What the check of an age compares a fit's 2σ with.
bool ErrorsAsWritten(const TExercise& exercise, const std::vector<TMeasuredPoint>& points);

// A measured value written with the digits the precision deserves: two beyond it, five at least,
// ten for exact values.
QString MeasuredText(double value, double precision);

// An age in Ma as the exercises write it ("1 234,56 Ma").
QString ExerciseAgeText(double ageMa);

}  // namespace halvora
