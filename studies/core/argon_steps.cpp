/*
 * Turns a step-heating table into argon ages and French text, and draws class exercises of it.
 * StepsOfRows checks every row and converts its ratios through StepOfRatios into a step's R and
 * 1σ, collecting J and its 1σ on the way. SpectrumOfRows and FitArgonSteps both start from that
 * table; the latter also fits the inverse isochron and picks which age to report. WorkedSteps then
 * writes the first step's correction and the chosen age out by hand. GenerateArgonSteps builds a
 * sample whose steps all share one true R, so they should make a single plateau.
 */
#include "studies/core/argon_steps.h"

#include <cmath>

#include "platform/format.h"
#include "studies/core/constants.h"
#include "studies/core/exercise.h"
#include "studies/core/generator.h"
#include "studies/core/worked_calculation.h"

namespace halvora {

namespace {

// The value is written beside its 2σ by BesideTwoSigma, both with grouped thousands, joined by a ±
// between non-breaking spaces.
QString PlusMinus(double value, double twoSigma) {
  return GroupThousands(BesideTwoSigma(value, twoSigma)) + QStringLiteral("\u00a0±\u00a0") +
         GroupThousands(TwoSigmaText(twoSigma));
}

// t = ln(1 + J R) / λ worked out by hand for `r` (the plateau's or the isochron's), and its 2σ.
QString WorkedArgonAge(const QString& whence, double r, double rTwoSigma, double j,
                       double jTwoSigma) {
  // The printed age and 2σ are ArgonAge's own; the text shows the formula with the inputs filled
  // in and does not recompute the result here.
  const TAgeWithError age = ArgonAge(r, rTwoSigma, j, jTwoSigma);
  const QString lambda = ConstantText(argon::kLambda, 1e-10, 4);
  QString text = whence;
  text += QStringLiteral("\nt = ln(1 + J × R) / λ, λ = %1 × 10⁻¹⁰ an⁻¹ (⁴⁰K), J = %2")
              .arg(lambda, Significant(j, 6));
  text += QStringLiteral("\nt = ln(1 + %1 × %2) / (%3 × 10⁻¹⁰) = %4")
              .arg(Significant(j, 6), Significant(r, 6), lambda,
                   GroupThousands(BesideTwoSigma(age.AgeMa, age.TwoSigma)) +
                       QStringLiteral("\u00a0Ma"));
  // dt/dR = J / (λ(1 + JR)) and dt/dJ = R / (λ(1 + JR)); combining them with independent errors
  // gives the 2σ shown.
  text += QStringLiteral("\n2σ(t) = √((J × 2σ(R))² + (R × 2σ(J))²) / (λ × (1 + J × R)) = %1\u00a0Ma")
              .arg(GroupThousands(TwoSigmaText(age.TwoSigma)));
  return text;
}

// Works the first step's air correction, then the plateau's age if there is one, otherwise the
// isochron's if one is passed. FitArgonSteps passes the isochron only when it dates the mineral,
// so with neither only the first step is worked. table.Steps is non-empty because StepsOfRows
// refuses an empty table.
QString WorkedSteps(const TStepTable& table, const TMeasuredPoint& first,
                    const TArgonAnalysis& analysis,
                    const std::optional<TInverseIsochron>& isochron) {
  const TArgonStep& step = table.Steps.front();
  const QString air = FormatFloat(QStringLiteral("0.00"), argon::kAir40To36);
  QString text = QStringLiteral(
                     "R = ⁴⁰Ar*/³⁹Ar = (1 − %1 × ³⁶Ar/⁴⁰Ar) / (³⁹Ar/⁴⁰Ar)\u00a0: l'argon de "
                     "l'air (⁴⁰Ar/³⁶Ar = %1) est retiré")
                     .arg(air);
  // first.Y is ³⁶Ar/⁴⁰Ar and first.X is ³⁹Ar/⁴⁰Ar, the same terms StepOfRatios used to get step.R.
  text += QStringLiteral("\nPalier 1\u00a0: R = (1 − %1 × %2) / %3 = %4")
              .arg(air, Significant(first.Y, 5), Significant(first.X, 5), Significant(step.R, 6));
  // table.JSigma is 1σ, while every age text below is in 2σ.
  const double jTwoSigma = 2 * table.JSigma;
  if (analysis.Plateau) {
    const TPlateau& p = *analysis.Plateau;
    // The plateau's First and Last are zero-based step indices, so they are printed from 1.
    const QString whence =
        QStringLiteral("\nPlateau\u00a0: la moyenne des R des paliers %1 à %2, pondérée par 1/σ²\u00a0: "
                       "R = %3 (2σ)")
            .arg(p.First + 1)
            .arg(p.Last + 1)
            .arg(PlusMinus(p.R, p.RTwoSigma));
    return text + WorkedArgonAge(whence, p.R, p.RTwoSigma, table.J, jTwoSigma);
  }
  if (isochron) {
    const QString whence =
        QStringLiteral("\nIsochrone inverse y = a + b x\u00a0: elle coupe l'axe des X (³⁶Ar/⁴⁰Ar = 0, "
                       "l'argon sans air) en x = −a/b = ³⁹Ar/⁴⁰Ar*, d'où R = −b/a = %1")
            .arg(PlusMinus(isochron->R, isochron->RTwoSigma));
    return text + WorkedArgonAge(whence, isochron->R, isochron->RTwoSigma, table.J, jTwoSigma);
  }
  return text;
}

}  // namespace

// ∂R/∂x = −(1 − a y)/x² = −R/x and ∂R/∂y = −a/x. Both are stored negated: the sign cancels in each
// square and in their product. Example: x = 0.01, y = 0, σx = 0.0001 gives R = 100, dx = 10000, σR
// = 1. Clamping the variance at 0 keeps rounding under a strong negative ρ from producing a NaN.
TArgonStep StepOfRatios(const TMeasuredPoint& p, double ar39) {
  const double a = argon::kAir40To36;
  const double r = (1 - a * p.Y) / p.X;
  const double dx = r / p.X, dy = a / p.X;  // −∂R/∂x, −∂R/∂y
  const double variance = dx * dx * p.SigmaX * p.SigmaX + dy * dy * p.SigmaY * p.SigmaY +
                          2 * dx * dy * p.Rho * p.SigmaX * p.SigmaY;
  return {ar39, r, std::sqrt(std::max(0.0, variance))};
}

// Rows are checked in order and the first refusal stops everything: it empties Steps and fills
// Problem, which is all that callers test. In more, column 0 is the ³⁹Ar, 1 is J and 2 is σJ, with
// NaN meaning not typed. Step 1 must give J. A later row may leave J out or repeat exactly the
// same value.
TStepTable StepsOfRows(const std::vector<TMeasuredPoint>& points,
                       std::span<const TMoreValues> more) {
  TStepTable table;
  const auto refuse = [&table](const QString& why) {
    table.Steps.clear();
    table.Problem = why;
    return table;
  };
  if (points.empty()) return refuse(QStringLiteral("Aucun palier mesuré."));
  if (points.size() > kMostSteps)
    return refuse(QStringLiteral("Plus de %1 paliers\u00a0: une chauffe en compte rarement plus de "
                                 "cinquante. Le spectre n'est pas calculé.")
                      .arg(GroupThousands(QString::number(kMostSteps))));
  if (more.size() != points.size())
    return refuse(QStringLiteral("Chaque palier demande son ³⁹Ar et, au premier, J."));
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TMeasuredPoint& p = points[i];
    const TMoreValues& m = more[i];
    const int step = int(i) + 1;
    // A gas already corrected for air has no ³⁶Ar left: its σ Y is none.
    if (!(p.SigmaX > 0 && (p.SigmaY > 0 || p.Y == 0)))
      return refuse(QStringLiteral("Le palier %1 n'a pas ses σ X et σ Y\u00a0: chaque palier demande "
                                   "les siens pour son âge et pour le plateau.")
                        .arg(step));
    if (!(p.X > 0) || p.Y < 0)
      return refuse(QStringLiteral("Palier %1\u00a0: ³⁹Ar/⁴⁰Ar doit être positif et ³⁶Ar/⁴⁰Ar ne pas "
                                   "être négatif.")
                        .arg(step));
    if (!(m[0] > 0))
      return refuse(QStringLiteral("Le palier %1 n'a pas la quantité d'³⁹Ar qu'il a libérée (colonne "
                                   "«\u00a0³⁹Ar\u00a0», en % ou en toute unité).")
                        .arg(step));
    if (!std::isnan(m[1])) {
      if (!(m[1] > 0 && m[1] < 1))
        return refuse(QStringLiteral("Palier %1\u00a0: J est compris entre 0 et 1.").arg(step));
      if (i > 0 && m[1] != table.J)
        return refuse(QStringLiteral("Palier %1\u00a0: un autre J que celui du palier 1. Les paliers "
                                     "d'un échantillon ont été irradiés ensemble\u00a0: ils ont le "
                                     "même J.")
                          .arg(step));
      table.J = m[1];
    } else if (i == 0) {
      return refuse(QStringLiteral("J manque\u00a0: tapez-le au premier palier (colonne «\u00a0J\u00a0»), "
                                   "avec son σ."));
    }
    if (!std::isnan(m[2])) {
      if (m[2] < 0) return refuse(QStringLiteral("Palier %1\u00a0: σ J est positif.").arg(step));
      // Step 1's σJ is kept. A later row's σJ fills it only while it is still 0, as when step 1
      // gave none or gave 0.
      if (i == 0 || table.JSigma == 0) table.JSigma = m[2];
    }
    const TArgonStep s = StepOfRatios(p, m[0]);
    // ln(1 + JR) needs 1 + JR > 0. With J = 0.005, any R ≤ −200 is refused, which means more ³⁶Ar
    // than air's ratio accounts for.
    if (!(1 + table.J * s.R > 0))
      return refuse(QStringLiteral("Palier %1\u00a0: plus d'³⁶Ar que l'air n'en apporte à son ⁴⁰Ar\u00a0; "
                                   "aucun âge ne donne ce gaz.")
                        .arg(step));
    table.Steps.push_back(s);
  }
  return table;
}

// Any problem gives nothing rather than a partial spectrum. σJ is doubled to the 2σ that
// AnalyseSteps takes.
std::optional<TArgonAnalysis> SpectrumOfRows(const TMeasuredRows& read) {
  const TStepTable table = StepsOfRows(read.Points, read.More);
  if (!table.Problem.isEmpty()) return std::nullopt;
  return AnalyseSteps(table.Steps, table.J, 2 * table.JSigma);
}

// A spectrum the caller already has in input.Spectrum is reused rather than analysed again. The
// reported age is the plateau's, else the isochron's when its fit probability reaches
// kOverdispersedBelow, else none.
TFitResults FitArgonSteps(const TFitInput& input) {
  const TStepTable table = StepsOfRows(input.Points, input.More);
  if (!table.Problem.isEmpty()) return NoLine(table.Problem);
  const double jTwoSigma = 2 * table.JSigma;
  const TArgonAnalysis analysis =
      input.Spectrum ? *input.Spectrum : AnalyseSteps(table.Steps, table.J, jTwoSigma);
  // The inverse isochron needs the gas as measured, air included, each step with both errors.
  const std::optional<TInverseIsochron> isochron =
      input.Points.size() >= 3 && input.EveryErrorGiven
          ? FitInverseIsochron(input.Points, table.J, jTwoSigma)
          : std::nullopt;
  // Without a plateau, an inverse isochron whose steps agree with its line dates the mineral
  // (excess argon, say); one that scatters dates nothing.
  const bool isochronDates = isochron && isochron->Fit.Probability &&
                             *isochron->Fit.Probability >= kOverdispersedBelow;
  // With neither a plateau nor a dating isochron, only Age, Quality and Calculation are set; Slope
  // and the numeric age keep TFitResults' own values.
  TFitResults r;
  if (analysis.Plateau) {
    const TPlateau& p = *analysis.Plateau;
    r.Slope = PlusMinus(p.R, p.RTwoSigma) + QStringLiteral(" (2σ, plateau)");
    r.Age = ArgonAgeText(p.Age) + QStringLiteral(", plateau");
    r.AgeMa = p.Age.AgeMa;
    r.AgeTwoSigma = p.Age.TwoSigma;
  } else if (isochronDates) {
    r.Slope = PlusMinus(isochron->R, isochron->RTwoSigma) + QStringLiteral(" (2σ, isochrone inverse)");
    r.Age = ArgonAgeText(isochron->Age) + QStringLiteral(", isochrone inverse");
    r.AgeMa = isochron->Age.AgeMa;
    r.AgeTwoSigma = isochron->Age.TwoSigma;
  } else {
    r.Age = QStringLiteral("Pas de plateau");
  }
  r.Quality = DescribeSpectrum(analysis, isochron);
  // The note is added whenever some error is missing, even with fewer than three steps, where no
  // isochron is tried anyway.
  if (!input.EveryErrorGiven)
    r.Quality += QStringLiteral("\nPas d'isochrone inverse\u00a0: elle demande le gaz tel qu'il a été "
                                "mesuré, air compris (³⁶Ar/⁴⁰Ar et son σ à chaque palier).");
  r.Calculation = WorkedSteps(table, input.Points.front(), analysis,
                              isochronDates ? isochron : std::nullopt);
  return r;
}

// For example, the radiogenic share of ⁴⁰Ar in each step runs linearly from 0.55 in the first step
// to 0.98 in the last. With a single step, max(1, n − 1) avoids a division by zero and that step
// gets 0.55.
void GenerateArgonSteps(TExercise& e, TGenerator& g) {
  // The draws, in this order for good: J, then each step's share of the ³⁹Ar, then the scatter.
  e.J = 0.004 + 0.016 * g.Uniform();
  e.JSigma = 0.0025 * e.J;
  // The sample's true R comes from t = ln(1 + JR)/λ solved for R; expm1 keeps it accurate for
  // young ages.
  const double r = std::expm1(argon::kLambda * e.AgeMa * constants::kYearsPerMa) / e.J;
  const int n = e.Settings.Samples;
  std::vector<double> gas(n);
  double total = 0;
  for (double& w : gas) total += w = 0.3 + g.Uniform();
  for (int i = 0; i < n; ++i) {
    // The first steps' gas holds more air, released from the grains' surfaces.
    const double radiogenic = 0.55 + 0.43 * i / std::max(1, n - 1);
    // For any air share, (1 − a y)/x = radiogenic / (radiogenic / r) = r, so every step's true R
    // is the same and the spectrum is flat.
    const double x = radiogenic / r, y = (1 - radiogenic) / argon::kAir40To36;
    TGeneratedSample s{x, 0, x, y, 0, 0};
    // The weights, each from 0.3 to 1.3, are normalised so the steps' ³⁹Ar shares add up to 100.
    s.Ar39 = 100 * gas[i] / total;
    e.Samples.push_back(s);
  }
  // Each step has its errors, even measured exactly (a plateau is found by them): 0,1 % then.
  const double precision = e.Settings.Precision, written = std::max(precision, 0.001);
  for (TGeneratedSample& s : e.Samples) {
    s.X = s.TrueX * (1 + precision * g.Normal());
    s.Y = s.TrueY * (1 + precision * g.Normal());
    s.SigmaX = written * std::abs(s.X);
    s.SigmaY = written * std::abs(s.Y);
  }
}

// Recomputes R from the exercise's age and J exactly as GenerateArgonSteps did, so the answer
// matches the generated steps' true R.
QString ArgonStepsAnswer(const TExercise& e) {
  return QStringLiteral("Un minéral non perturbé\u00a0: un plateau sur tous les paliers.\n"
                        "J\u00a0: %1 ± %2 (1σ)\nR = ⁴⁰Ar*/³⁹Ar\u00a0: %3")
      .arg(Significant(e.J, 6), Significant(e.JSigma, 2),
           Significant(std::expm1(argon::kLambda * e.AgeMa * constants::kYearsPerMa) / e.J, 6));
}

QStringList ArgonStepsSheetCells(const TExercise& e) {
  return {Significant(e.J, 6)};
}

}  // namespace halvora
