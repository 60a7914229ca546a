#pragma once

// The isochrons of a parent and its daughter normalised to a stable isotope of the daughter's
// element (Sm-Nd, Lu-Hf, Re-Os, K-Ca): the slope gives the age, the intercept the initial ratio,
// and where a chondritic reservoir (CHUR) is known, ε of that initial ratio at the age.

#include <QString>
#include <QStringList>
#include <optional>

#include "studies/core/constants.h"
#include "studies/core/fit_results.h"
#include "studies/core/worked_calculation.h"

namespace halvora {

struct TExercise;
class TGenerator;

// A reservoir's daughter and parent ratios today.
struct TReservoirToday {
  double Daughter = 0, Parent = 0;
};

struct TParentDaughter {
  TLogDecay Decay;
  const char* InitialName;  // the initial ratio's name: "143Nd/144Nd"
  // ε against CHUR, named "εNd", when the system has a chondritic reservoir.
  const char* EpsilonName;
  std::optional<TReservoirToday> Chur;
  // The depleted mantle today, for the model age T_DM.
  std::optional<TReservoirToday> Depleted;
  // Exercises: the parent ratio drawn in [XLow, XHigh]; the initial ratio CHUR's at the age with
  // an ε drawn in [InitialLow, InitialHigh], or, without CHUR, drawn in that range itself.
  double XLow, XHigh, InitialLow, InitialHigh;
};

inline constexpr TParentDaughter kSmNd{
    {constants::kSm147PerYear, -12, 1}, "143Nd/144Nd", "εNd",
    TReservoirToday{constants::kChurNd143, constants::kChurSm147},
    TReservoirToday{constants::kDepletedNd143, constants::kDepletedSm147}, 0.08, 0.30, -4, 6};
inline constexpr TParentDaughter kLuHf{
    {constants::kLu176PerYear, -11, 1}, "176Hf/177Hf", "εHf",
    TReservoirToday{constants::kChurHf176, constants::kChurLu176}, std::nullopt, 0.005, 0.5, -5,
    10};
inline constexpr TParentDaughter kReOs{
    {constants::kRe187PerYear, -11, 1}, "187Os/188Os", nullptr, std::nullopt, std::nullopt, 5, 600, 0.11, 0.20};
inline constexpr TParentDaughter kKCa{
    {constants::kK40PerYear, -10, constants::kK40ToCaPerYear / constants::kK40PerYear},
    "40Ca/44Ca", nullptr, std::nullopt, std::nullopt, 0.5, 60, 47.10, 47.20};

// The reservoir's daughter ratio `ageMa` ago: what it holds today less what its parent made since.
double ReservoirAt(const TReservoirToday& reservoir, double ageMa, double perYear);

// ε of `initial` at `ageMa` against CHUR: (initial / CHUR(t) − 1) × 10⁴.
double Epsilon(double initial, double ageMa, const TParentDaughter& system);

// A sample's model ages, in Ma: when its source left CHUR (T_CHUR) or the depleted mantle
// (T_DM), ln(1 + (R − R_res) / (P − P_res)) / λ with R and P its daughter and parent ratios
// today; nothing where the reservoir's line never meets the sample's.
std::optional<double> ModelAge(double parent, double daughter, const TReservoirToday& reservoir,
                               double perYear);
// Those ages said in French with their meaning and their limits, for the sample of grid row `row`;
// nothing for a system without CHUR.
QString ModelAgesText(int row, double parent, double daughter, const TParentDaughter& system);

// The fit of an isochron of `system`: its slope, the initial ratio, the age and, with CHUR, ε of
// the initial ratio with their 2σ, worked out by hand.
TFitResults FitParentDaughter(const TFitInput& input, const TParentDaughter& system);

// Class exercises: samples on the isochron of the hidden age, their initial ratio drawn as the
// system says; the answer revealed and the teacher's sheet's cell.
void GenerateParentDaughter(TExercise& exercise, TGenerator& generator,
                            const TParentDaughter& system);
QString ParentDaughterAnswer(const TExercise& exercise, const TParentDaughter& system);
QStringList ParentDaughterSheetCells(const TExercise& exercise);

}  // namespace halvora
