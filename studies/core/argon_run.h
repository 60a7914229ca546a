#pragma once

// A mineral's argon as a run of steps, without a window: it crystallises at t1 and keeps its
// radiogenic argon; reheated at t2, it loses part of it from its grains' rims by diffusion (or it
// trapped excess argon); today it is heated in the furnace step by step, from the rims to the
// cores, and each step's gas is measured. Each step says what to draw (the grain's argon profile,
// the bars measured so far) and where to wait; the window plays the steps.

#include <QString>
#include <optional>
#include <vector>

#include "studies/core/argon.h"

namespace halvora {

struct TArgonSettings {
  double T1Ga = 1.0;       // crystallisation
  double T2Ga = 0.3;       // reheating; 0: none
  double LossShare = 0.4;  // of the radiogenic argon, lost at t2 (0 to 1)
  bool Excess = false;     // excess argon trapped in the grains' rims and defects
  double J = 0.005;
  double JPercent = 0.1;   // J's 1σ, in %
  int Steps = 12;
  QString Code = QStringLiteral("1");
  double Precision = 0.005;  // each ratio's 1σ, relative
};

// Why `settings` make no run, in French; nothing when they make one.
std::optional<QString> RefuseArgonSettings(const TArgonSettings& settings);

// The grain and its furnace steps, computed once.
class TArgonHistory {
 public:
  explicit TArgonHistory(const TArgonSettings& settings);
  const TArgonSettings& Settings() const { return settings_; }
  // The apparent age (Ma) of the argon at depth `depth` (0 the rim, 1 the core) `agoMa` before
  // today: what that shell's ⁴⁰Ar*/⁴⁰K says.
  double ShellAge(double depth, double agoMa) const;
  // The steps as measured today (³⁹Ar, R and its σ), and the inverse isochron's points.
  const std::vector<TArgonStep>& Steps() const { return steps_; }
  const std::vector<TMeasuredPoint>& Isochron() const { return isochron_; }
  // Where each step's gas comes from: the middle of its share of the grain, rim first.
  const std::vector<double>& Depths() const { return depths_; }

 private:
  // The share of the radiogenic argon lost at t2 at `depth`: all of it at the rim, less inwards,
  // the grain losing LossShare in all.
  double Lost(double depth) const;
  double Excess(double depth) const;

  TArgonSettings settings_;
  std::vector<TArgonStep> steps_;
  std::vector<TMeasuredPoint> isochron_;
  std::vector<double> depths_;
};

struct TArgonRunStep {
  enum class TWait { Tick, Continue, Refused, Done };
  double AgoMa = 0;
  int Measured = 0;  // the furnace steps measured so far
  QString Stage;
  TWait Wait = TWait::Tick;
  QString Warning;
};

class TArgonRun {
 public:
  static constexpr int kTicks = 80;  // from crystallisation to today

  explicit TArgonRun(const TArgonSettings& settings);
  TArgonRunStep Next();
  const TArgonHistory& History() const { return history_; }
  // Once done: the spectrum, the plateau, the total-fusion age and the inverse isochron.
  const TArgonAnalysis& Analysis() const { return analysis_; }
  const std::optional<TInverseIsochron>& InverseIsochron() const { return isochron_; }

 private:
  enum class TPhase { Start, BeforeReheating, AfterReheating, Furnace, Over };
  TArgonRunStep At(TArgonRunStep::TWait wait, const QString& stage) const;
  bool Advance(double endMa);

  TArgonHistory history_;
  std::optional<QString> refusal_;
  TPhase phase_ = TPhase::Start;
  double ago_ = 0;
  int measured_ = 0;
  TArgonAnalysis analysis_;
  std::optional<TInverseIsochron> isochron_;
};

// What the spectrum says, in French: the plateau or why there is none, the shape and what it
// tells of the mineral's history, the total-fusion and inverse-isochron ages.
QString ArgonConclusion(const TArgonRun& run);

}  // namespace halvora
