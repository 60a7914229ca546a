/*
 * Simulates a sample and plays its history. TArgonHistory builds each heating step's measured gas
 * and isochron point from the settings, with argon lost at a reheating or trapped in excess, and
 * noise drawn from a generator seeded by the code. TArgonRun moves back through time in ticks,
 * pauses at the reheating and at today, counts the furnace steps, and analyses them at the last
 * one. Next is called once per step and keeps returning Done after the end. Settings refused by
 * RefuseArgonSettings end the run at the first call.
 */
#include "studies/core/argon_run.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "studies/core/constants.h"
#include "studies/core/generator.h"
#include "studies/core/worked_calculation.h"

namespace halvora {

namespace {

using TWait = TArgonRunStep::TWait;

// e^(λt) − 1 for t in Ma: the ⁴⁰Ar*/⁴⁰K (times λ/λe) a closed mineral holds after t.
double Grown(double ma) {
  // expm1 and log1p keep their precision for young ages, where e^(λt) − 1 is tiny. AgeOf undoes
  // Grown.
  return std::expm1(argon::kLambda * ma * constants::kYearsPerMa);
}
double AgeOf(double grown) {
  return std::log1p(grown) / argon::kLambda / constants::kYearsPerMa;
}

// The ³⁹Ar a step releases: little at first, most at middle temperatures, little at the end.
std::vector<double> Release(int steps) {
  // Each share is 0.15 + sin(π(k + ½)/n), then normalised. For 3 steps: 0.65, 1.15 and 0.65 over
  // 2.45 give 0.265, 0.469 and 0.265.
  std::vector<double> share(steps);
  double total = 0;
  for (int k = 0; k < steps; ++k) total += share[k] = 0.15 + std::sin(M_PI * (k + 0.5) / steps);
  for (double& s : share) s /= total;
  return share;
}

QString Ma(double ma) {
  return WholeMa(ma);
}

}  // namespace

std::optional<QString> RefuseArgonSettings(const TArgonSettings& s) {
  // Each test is written negated so that a NaN setting is refused too.
  if (!(s.T1Ga >= 0.01 && s.T1Ga <= 4.5))
    return QStringLiteral("L'âge de cristallisation t1 doit être compris entre 0,01 et 4,5\u00a0Ga.");
  if (!(s.T2Ga >= 0 && s.T2Ga < s.T1Ga))
    return QStringLiteral("L'âge du réchauffement t2 doit être positif et plus jeune que t1 "
                          "(0\u00a0: pas de réchauffement).");
  if (!(s.LossShare >= 0 && s.LossShare <= 1))
    return QStringLiteral("La part d'argon perdue doit être comprise entre 0 et 100\u00a0%.");
  if (!(s.J > 0 && s.J < 1) || !(s.JPercent > 0 && s.JPercent <= 5))
    return QStringLiteral("J doit être compris entre 0 et 1, son incertitude entre 0 et 5\u00a0%.");
  if (s.Steps < 3 || s.Steps > 40)
    return QStringLiteral("Le nombre de paliers doit être compris entre 3 et 40.");
  if (!(s.Precision > 0 && s.Precision <= 0.05))
    return QStringLiteral("La précision doit être comprise entre 0 et 5\u00a0%.");
  return std::nullopt;
}

TArgonHistory::TArgonHistory(const TArgonSettings& s) : settings_(s) {
  // The same code always gives the same noise, so the same measured steps.
  TGenerator random(SeedOfCode(s.Code) ^ 0xa40a);
  const std::vector<double> share = Release(s.Steps);
  double before = 0;
  for (int k = 0; k < s.Steps; ++k) {
    // A step's depth is the middle of the gas it releases, from 0 at the rims to 1 at the cores.
    // For 3 steps that is about 0.13, 0.5 and 0.87.
    const double depth = before + share[k] / 2;
    before += share[k];
    depths_.push_back(depth);
    // The step's true R: the shell's radiogenic argon grown up to today, plus any excess, over J.
    const double r = (Grown(ShellAge(depth, 0)) + Excess(depth)) / s.J;
    // Air in every step, the most in the first ones (adsorbed on the grains' surfaces).
    const double air = 0.05 + 0.6 * (1 - depth) * (1 - depth);
    const double ar39 = 100 * share[k], radiogenic = r * ar39;
    // The ⁴⁰Ar is sized so that `air` is the fraction from air, and the ³⁶Ar is that air argon
    // divided by air's ratio.
    const double ar40 = radiogenic / (1 - air), ar36 = air * ar40 / argon::kAir40To36;
    // Each isotope measured to the precision, ³⁶Ar, the smallest, three times less well.
    const double p = s.Precision;
    const double m39 = ar39 * (1 + p * random.Normal()), m40 = ar40 * (1 + p * random.Normal());
    const double m36 = ar36 * (1 + 3 * p * random.Normal());
    // The measured R subtracts air using the noisy ⁴⁰Ar and ³⁶Ar, so the noise, not the true gas,
    // sets it.
    const double measuredR = RadiogenicArgon(m40, m36) / m39;
    const double sigma40 = p * ar40, sigma36 = 3 * p * ar36;
    // The absolute errors of ⁴⁰Ar and of air's correction (298.56 × σ36) are added in quadrature
    // and divided by ³⁹Ar. The relative error p of ³⁹Ar adds r·p.
    const double sigmaR =
        std::hypot(std::hypot(sigma40, argon::kAir40To36 * sigma36) / ar39, r * p);
    steps_.push_back({m39, measuredR, sigmaR});
    // ³⁹Ar/⁴⁰Ar and ³⁶Ar/⁴⁰Ar share their ⁴⁰Ar: their errors are correlated.
    const double x = m39 / m40, y = m36 / m40;
    // x has relative error √(p² + p²) = √2·p and y has √(9p² + p²) = √10·p. Their shared ⁴⁰Ar
    // gives a covariance of p², so ρ = 1/√20 ≈ 0.22.
    const double rho = 1 / std::sqrt((1 + 1) * (9 + 1));
    isochron_.push_back({x, std::sqrt(2.0) * p * x, y, std::sqrt(10.0) * p * y, rho});
  }
}

double TArgonHistory::Lost(double depth) const {
  const double f = settings_.LossShare;
  if (f <= 0) return 0;
  if (f >= 1) return 1;
  // (1 − d)^q lost at depth d: its mean over the grain is 1 / (q + 1) = f.
  return std::pow(1 - depth, 1 / f - 1);
}

double TArgonHistory::Excess(double depth) const {
  if (!settings_.Excess) return 0;
  // Trapped in the rims and in the last, most retentive, sites: a saddle.
  const double base = Grown(settings_.T1Ga * 1000);
  // The rims (d = 0) hold 0.8 of t1's grown ratio in excess. Mid-grain holds only about 0.05 of
  // it, and the core's d⁸ term rises again near d = 1.
  return 0.8 * base * (std::pow(1 - depth, 4) + std::pow(depth, 8));
}

double TArgonHistory::ShellAge(double depth, double agoMa) const {
  const double t1 = settings_.T1Ga * 1000, t2 = settings_.T2Ga * 1000;
  // Before crystallisation a shell is given age 0. Without a reheating, or before one, its age is
  // simply the time since t1.
  if (agoMa >= t1) return 0;
  if (t2 <= 0 || agoMa >= t2) return t1 - agoMa;
  // Kept through the reheating, then grown on with the potassium left.
  const double kept = (1 - Lost(depth)) * Grown(t1 - t2);
  // The kept ratio grows by e^(λΔt) = 1 + Grown(Δt) as the potassium decays, and new argon adds
  // Grown(Δt). With everything lost, the age is just t2 − ago.
  return AgeOf(kept * (1 + Grown(t2 - agoMa)) + Grown(t2 - agoMa));
}

TArgonRun::TArgonRun(const TArgonSettings& settings)
    : history_(settings), refusal_(RefuseArgonSettings(settings)), ago_(settings.T1Ga * 1000) {}

TArgonRunStep TArgonRun::At(TWait wait, const QString& stage) const {
  TArgonRunStep step;
  step.AgoMa = ago_;
  step.Measured = measured_;
  step.Wait = wait;
  step.Stage = stage;
  return step;
}

bool TArgonRun::Advance(double endMa) {
  // A tick is t1/kTicks. The time is clamped at endMa, and a remainder under a tenth of a tick is
  // snapped to endMa, so no near-zero tick follows. Advance returns false once endMa is reached,
  // so each phase has exactly one last call that lands on its end.
  const double tick = history_.Settings().T1Ga * 1000 / kTicks;
  ago_ = std::max(endMa, ago_ - tick);
  if (ago_ - endMa < tick / 10) ago_ = endMa;
  return ago_ > endMa;
}

TArgonRunStep TArgonRun::Next() {
  // Calls after the end repeat Done with no stage and redo no analysis.
  if (phase_ == TPhase::Over) return At(TWait::Done, {});
  if (refusal_) {
    phase_ = TPhase::Over;
    TArgonRunStep step;
    step.Wait = TWait::Refused;
    step.Warning = *refusal_;
    return step;
  }
  const TArgonSettings& s = history_.Settings();
  const double t2 = s.T2Ga * 1000;
  switch (phase_) {
    case TPhase::Start:
      // With no reheating, the run goes straight to the phase that grows argon up to today, so it
      // pauses only once.
      phase_ = t2 > 0 ? TPhase::BeforeReheating : TPhase::AfterReheating;
      return At(TWait::Tick, QStringLiteral("Il y a %1\u00a0: le minéral cristallise%2\u00a0; "
                                            "son ⁴⁰K commence à donner de l'⁴⁰Ar, qu'il garde.")
                                 .arg(Ma(ago_), s.Excess ? QStringLiteral(" en piégeant de "
                                                                          "l'argon en excès")
                                                         : QString()));
    case TPhase::BeforeReheating:
      if (Advance(t2))
        return At(TWait::Tick, QStringLiteral("Il y a %1\u00a0: le minéral fermé accumule son "
                                              "argon.").arg(Ma(ago_)));
      phase_ = TPhase::AfterReheating;
      return At(TWait::Continue,
                QStringLiteral("Il y a %1\u00a0: le minéral est réchauffé\u00a0; l'argon diffuse "
                               "hors des grains et fuit par leurs bords (%2 de l'argon perdu). "
                               "Continuer pour la suite.")
                    .arg(Ma(t2), FormatFloat(QStringLiteral("0"), 100 * s.LossShare) +
                                     QStringLiteral("\u00a0%")));
    case TPhase::AfterReheating:
      if (Advance(0))
        return At(TWait::Tick, QStringLiteral("Il y a %1\u00a0: le minéral accumule de nouveau "
                                              "son argon.").arg(Ma(ago_)));
      phase_ = TPhase::Furnace;
      return At(TWait::Continue,
                QStringLiteral("Aujourd'hui, le minéral irradié est chauffé au four, palier par "
                               "palier, des bords des grains vers leur cœur. Continuer pour "
                               "mesurer les paliers."));
    case TPhase::Furnace:
      // measured_ counts the steps already shown. With 3 steps, calls 1 and 2 tick, and call 3
      // falls through to the analysis, so Done stands for the last step.
      if (++measured_ < s.Steps)
        return At(TWait::Tick, QStringLiteral("Palier %1 sur %2\u00a0: le gaz libéré est "
                                              "mesuré.").arg(measured_).arg(s.Steps));
      break;
    case TPhase::Over:
      break;
  }
  phase_ = TPhase::Over;
  // JPercent is taken as a 1σ relative error: J = 0.01 at 0.5 % gives a 2σ of 1e-4.
  const double jTwoSigma = 2 * s.J * s.JPercent / 100;
  analysis_ = AnalyseSteps(history_.Steps(), s.J, jTwoSigma);
  isochron_ = FitInverseIsochron(history_.Isochron(), s.J, jTwoSigma);
  return At(TWait::Done, QStringLiteral("Les %1 paliers sont mesurés.").arg(s.Steps));
}

QString ArgonConclusion(const TArgonRun& run) {
  return DescribeSpectrum(run.Analysis(), run.InverseIsochron(), run.History().Settings().Excess);
}

}  // namespace halvora
