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

namespace halvora {

struct TExerciseSettings {
  int StudyType = 0;          // 0 rubidium-strontium, 1 lead isotopes, 2 uranium-lead of zircons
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
  std::vector<TGeneratedSample> Samples;
};

// The code in its written form ("RB-7K3Q": the method, a dash, four signs of 0–9 and A–Z less
// I, L, O, U), or nothing when `text` is not one. Case, blanks and the dash are forgiven, and the
// signs that look alike (O for 0, I and L for 1) are read as the digit.
std::optional<QString> NormalizeCode(const QString& text);
// The study a code is for: 0 "RB", 1 "PB", 2 "UP".
int StudyOfCode(const QString& code);
// A code for `studyType` drawn from `entropy`.
QString MakeCode(int studyType, std::uint64_t entropy);
// The codes of a class: one per student, derived from the class's code.
QStringList ClassCodes(const QString& classCode, int count);

// The 87Sr/86Sr a magma of `ageMa` can start with on the Earth of the magma-origin model: from
// the mantle's at that date up to that of a crust extracted from the mantle when the Earth formed,
// with 87Rb/86Sr `kCrustRbSr`. A Rb-Sr exercise draws its initial ratio between the two.
constexpr double kCrustRbSr = 0.5;
struct TInitialSrRange {
  double Mantle = 0, Crust = 0;
};
TInitialSrRange InitialSrRange(double ageMa);

// The exercise of `code` (its method comes from the code) with `settings`.
TExercise GenerateExercise(const QString& code, TExerciseSettings settings);

// The rows of the results table: X and Y written with the digits the precision deserves, then,
// when `withErrors`, σ X and σ Y (and ρ for zircons).
QList<QStringList> ExerciseRows(const TExercise& exercise, bool withErrors);

}  // namespace halvora
