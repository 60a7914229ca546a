/*
 * Parent–daughter isochron dating for any decay system described by TParentDaughter. Fitting the
 * samples gives an age from the line's slope. When the system has a CHUR reservoir, the fit also
 * gives an ε from the intercept, with a propagated 2σ. A single sample's model ages are worked out
 * against CHUR and the depleted mantle, and exercises are generated from a drawn age and initial
 * ratio. ReservoirAt, which carries a reservoir's present ratios back to an age, is shared by ε,
 * the model ages and the generation.
 */
#include "studies/core/parent_daughter.h"

#include <cmath>

#include "platform/format.h"
#include "studies/core/exercise.h"
#include "studies/core/generator.h"

namespace halvora {

namespace {

// ε and its 2σ from the fit's intercept (the initial ratio), slope and their covariance, through
// the age: first-order propagation.
struct TEpsilon {
  double Value = 0, TwoSigma = 0;
  std::optional<double> Chur;  // CHUR's ratio at the age
};

// Requires system.Chur; AddEpsilon is called only when it is set.
TEpsilon EpsilonOf(const TLineFit& line, double ageMa, const TParentDaughter& system) {
  const TReservoirToday& chur = *system.Chur;
  const double lambda = system.Decay.PerYear, t = ageMa * constants::kYearsPerMa;
  const double c = ReservoirAt(chur, ageMa, lambda);
  TEpsilon e;
  e.Chur = c;
  // E.g. an intercept of 0.5104 against a CHUR of 0.5100 gives (0.5104 / 0.5100 − 1) × 10⁴ ≈ 7.8.
  e.Value = (line.Intercept / c - 1) * 1e4;
  // Without a York fit there are no sigmas, and TwoSigma stays 0.
  if (!line.York) return e;
  // dε/db = 10⁴ / C(t); dε/dm = dε/dt × dt/dm, C′(t) = −P λ e^(λt), dt/dm = 1 / (λ (λβ/λ + m)).
  const double dB = 1e4 / c;
  const double dT = 1e4 * line.Intercept * chur.Parent * lambda * std::exp(lambda * t) / (c * c);
  // The slope is Branch × (e^(λt) − 1), as GenerateParentDaughter builds it, so t = ln(1 + m /
  // Branch) / λ and dt/dm = 1 / (λ (Branch + m)).
  const double dM = dT / (lambda * (system.Decay.Branch + line.Slope));
  const TYorkFit& y = *line.York;
  // The covariance term can make a small variance dip below zero by round-off, hence the clamp to
  // 0 before the square root.
  const double variance = dB * dB * y.InterceptSigma * y.InterceptSigma +
                          dM * dM * y.SlopeSigma * y.SlopeSigma + 2 * dB * dM * y.Covariance;
  e.TwoSigma = 2 * std::sqrt(std::max(0.0, variance)) * line.Widening;
  return e;
}

// ε said in the results and worked out by hand.
void AddEpsilon(TFitResults& r, const TLineFit& line, double ageMa, const TParentDaughter& system) {
  const TEpsilon e = EpsilonOf(line, ageMa, system);
  // A non-finite ε or 2σ adds nothing to the results.
  if (!std::isfinite(e.Value) || !std::isfinite(e.TwoSigma)) return;
  const QString name = QString::fromUtf8(system.EpsilonName);
  // With York's fit the value is given as ± its 2σ; otherwise it is given alone to one decimal.
  const QString value =
      line.York ? SignedText(BesideTwoSigma(e.Value, e.TwoSigma)) + QStringLiteral("\u00a0±\u00a0") +
                      TwoSigmaText(e.TwoSigma)
                : SignedText(FormatFloat(QStringLiteral("0.0"), e.Value));
  r.Quality += QStringLiteral("\u00a0; %1(t) = %2 (contre CHUR)").arg(name, value);
  r.Calculation +=
      QStringLiteral("\n%1(t) = (R₀ / CHUR(t) − 1) × 10⁴, CHUR(t) = %2 − %3 × (e^(λt) − 1) = %4"
                     "\n%1(t) = (%5 / %4 − 1) × 10⁴ = %6")
          .arg(name, Significant(system.Chur->Daughter, 6), Significant(system.Chur->Parent, 4),
               Significant(*e.Chur, 7), Significant(line.Intercept, 7), value);
}

}  // namespace

double ReservoirAt(const TReservoirToday& reservoir, double ageMa, double perYear) {
  // Removes the daughter grown since the age, D − P (e^(λt) − 1); at age 0 it returns today's
  // daughter ratio.
  return reservoir.Daughter - reservoir.Parent * std::expm1(perYear * ageMa * constants::kYearsPerMa);
}

double Epsilon(double initial, double ageMa, const TParentDaughter& system) {
  return (initial / ReservoirAt(*system.Chur, ageMa, system.Decay.PerYear) - 1) * 1e4;
}

std::optional<double> ModelAge(double parent, double daughter, const TReservoirToday& reservoir,
                               double perYear) {
  const double spread = parent - reservoir.Parent;
  // Equal parent ratios give parallel lines that never meet.
  if (std::abs(spread) < 1e-9) return std::nullopt;  // its ratio is the reservoir's: no meeting
  const double growth = (daughter - reservoir.Daughter) / spread;
  // log1p needs growth above −1; the negated test also rejects NaN.
  if (!(growth > -1)) return std::nullopt;
  // Solves D + P g = d + p g for g = e^(λt) − 1, e.g. a daughter 0.001 above the reservoir with a
  // parent 0.1 below gives g = −0.01, which makes the age negative.
  const double age = std::log1p(growth) / perYear / constants::kYearsPerMa;
  return std::isfinite(age) ? std::optional<double>(age) : std::nullopt;
}

QString ModelAgesText(int row, double parent, double daughter, const TParentDaughter& system) {
  if (!system.Chur) return QString();
  const double lambda = system.Decay.PerYear;
  // Drops the first character of the ε name, e.g. "εNd" gives "Nd", which selects the Sm/Nd or
  // Lu/Hf wording below.
  const QString element = QString::fromUtf8(system.EpsilonName).mid(1);  // "Nd"
  const auto said = [&](const char* name, const TReservoirToday& reservoir) {
    const std::optional<double> age = ModelAge(parent, daughter, reservoir, lambda);
    const QString formula = QStringLiteral("%1 = ln(1 + (%2 − %3) / (%4 − %5)) / λ")
                                .arg(QString::fromUtf8(name), Significant(daughter, 7),
                                     Significant(reservoir.Daughter, 6), Significant(parent, 5),
                                     Significant(reservoir.Parent, 4));
    // An age of zero or less means the lines meet now or in the future, so no age is given.
    return age && *age > 0
               ? formula + QStringLiteral(" = ") + WholeMa(*age)
               : formula + QStringLiteral("\u00a0: pas d'âge (la droite de l'échantillon ne rejoint "
                                          "pas celle du réservoir dans le passé)");
  };
  QString text = QStringLiteral("\nÂges modèles de la ligne %1\u00a0:\n").arg(row) +
                 said("T_CHUR", *system.Chur);
  // T_DM is worked out only when the system has a depleted mantle.
  if (system.Depleted) text += QLatin1Char('\n') + said("T_DM", *system.Depleted);
  return text + QStringLiteral(
                    "\nL\'âge modèle est celui où la source de l'échantillon s'est séparée du "
                    "manteau (chondritique pour T_CHUR, appauvri pour T_DM)\u00a0; il n'a de sens "
                    "que pour une source unique dont le rapport père/fils (%1) n'a pas changé "
                    "depuis\u00a0: un mélange de sources donne un âge modèle sans signification.")
                    .arg(element == QStringLiteral("Nd") ? QStringLiteral("Sm/Nd")
                                                        : QStringLiteral("Lu/Hf"));
}

TFitResults FitParentDaughter(const TFitInput& input, const TParentDaughter& system) {
  // The reasons for having no line are checked before any fit is tried.
  if (const std::optional<QString> why = WhyNoLine(input.Points)) return NoLine(*why);
  const std::optional<TLineFit> line = FitLine(input);
  if (!line) return NoLine(NoLeastSquaresLine());
  const double m = line->Slope;
  const std::optional<double> slopeTwoSigma = SlopeTwoSigma(*line);
  TSlopeAge age;
  // Only a positive slope gives an age; the 2σ of the age needs the slope's 2σ.
  if (m > 0)
    age = SlopeAge(LogAge(m, system.Decay),
                   slopeTwoSigma ? std::optional<double>(LogAgeSigma(m, *slopeTwoSigma, system.Decay))
                                 : std::nullopt,
                   QStringLiteral("####0.## Ma"));
  else
    age.Problem = QStringLiteral(
        "Pente négative ou nulle\u00a0: aucun âge ne donne cette droite (sur une isochrone, le "
        "rapport de l'isotope fils croît avec celui du père)");
  TFitResults r = DescribeIsochron(*line, input.ErrorsShown, true, age,
                                   WorkedLogAge(m, slopeTwoSigma, system.Decay));
  // ε needs CHUR, an age and a drawn line.
  if (system.Chur && age.Ma && r.HasLine) AddEpsilon(r, *line, *age.Ma, system);
  return r;
}

void GenerateParentDaughter(TExercise& e, TGenerator& g, const TParentDaughter& system) {
  const double drawn = system.InitialLow + (system.InitialHigh - system.InitialLow) * g.Uniform();
  // With CHUR the draw is ε: the initial ratio of a source a little above or below CHUR.
  e.Initial = system.Chur
                  ? ReservoirAt(*system.Chur, e.AgeMa, system.Decay.PerYear) * (1 + drawn * 1e-4)
                  : drawn;
  std::vector<double> parent(e.Settings.Samples);
  for (double& x : parent) x = system.XLow + (system.XHigh - system.XLow) * g.Uniform();
  // The daughter grown per unit of parent over the age, so every sample starts exactly on the
  // isochron Initial + x × growth before ScatterSamples moves it.
  const double growth =
      system.Decay.Branch * std::expm1(system.Decay.PerYear * e.AgeMa * constants::kYearsPerMa);
  for (double x : parent) e.Samples.push_back({x, 0, x, e.Initial + x * growth, 0, 0});
  ScatterSamples(e, g);
}

QString ParentDaughterAnswer(const TExercise& e, const TParentDaughter& system) {
  QString answer = QStringLiteral("%1 initial\u00a0: %2")
                       .arg(QString::fromUtf8(system.InitialName), Significant(e.Initial, 7));
  if (system.Chur)
    answer += QStringLiteral("\n%1(t)\u00a0: %2")
                  .arg(QString::fromUtf8(system.EpsilonName),
                       SignedText(FormatFloat(QStringLiteral("0.0"), Epsilon(e.Initial, e.AgeMa, system))));
  return answer;
}

QStringList ParentDaughterSheetCells(const TExercise& e) {
  return {Significant(e.Initial, 7)};
}

}  // namespace halvora
