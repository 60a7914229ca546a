/*
 * Turns line fits into the text of the results panel. WhyNoLine refuses point sets that cannot be
 * fitted, and FitLine uses York when every error is given, else least squares. DescribeIsochron or
 * DescribeZircons then checks that the fitted values are on scale and fills a TFitResults with the
 * slope, intercept, age, quality line and worked calculation. For zircons, a concordant analysis
 * replaces the line by its concordia age; otherwise the discordia's ages come from the analysis or
 * from ConcordiaIntersections. Parts of the quality line are joined by Joined, which drops empty
 * ones.
 */
#include "studies/core/fit_results.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "studies/core/worked_calculation.h"

namespace halvora {

namespace {

// Beyond these magnitudes the sums of a fit overflow or lose every digit.
constexpr double kLargest = 1e100, kSmallest = 1e-100;
// A slope or an intercept beyond this is no isochron's.
constexpr double kLargestResult = 1e12;

// Zero is accepted. A nonzero value must have a magnitude between 1e-100 and 1e100, so 1e-120 is
// refused.
bool Carried(double value) {
  const double size = std::abs(value);
  return std::isfinite(value) && size <= kLargest && (size == 0 || size >= kSmallest);
}

bool Shown(double value) {
  return std::isfinite(value) && std::abs(value) <= kLargestResult;
}

// A value and its 2σ, thousands set apart as the windows write them ("1 998 ± 11").
QString WithError(double value, double twoSigma) {
  return GroupThousands(BesideTwoSigma(value, twoSigma)) + QStringLiteral("\u00a0±\u00a0") +
         GroupThousands(TwoSigmaText(twoSigma));
}

// An empty side is dropped, so no stray dash appears.
QString Joined(const QString& first, const QString& second) {
  if (first.isEmpty()) return second;
  return second.isEmpty() ? first : first + QStringLiteral(" — ") + second;
}

}  // namespace

// When the fit has an MSWD, its probability is read as well, so the two must be set together.
QString YorkQuality(const TYorkFit& york) {
  QString quality = QStringLiteral("York, ± 2σ");
  if (!york.Mswd) return quality;
  // An MSWD too large to show, or a probability that is not finite, replaces the figures with a
  // sentence.
  if (!Shown(*york.Mswd) || !std::isfinite(*york.Probability))
    return quality + QStringLiteral(
                         "\u00a0; MSWD trop grand pour être calculé\u00a0: les points "
                         "s'écartent de la droite bien au-delà de leurs erreurs");
  quality += QStringLiteral("\u00a0; MSWD = %1\u00a0; probabilité = %2")
                 .arg(FloatToStrGeneral(*york.Mswd, 3, 0),
                      FloatToStrGeneral(*york.Probability, 2, 0));
  if (DispersionFactor(york) != 1)
    quality += QStringLiteral("\u00a0; 2σ × √MSWD\u00a0: les points s'écartent plus que leurs "
                              "erreurs");
  return quality;
}

// When the √MSWD factor is 1, only the sentence naming the fit is returned. Otherwise the widening
// is worked out: analytical 2σ 0.0020 with MSWD 4 gives 0.0020 × 2 = 0.0040.
QString WorkedYork(double analyticalTwoSigma, const TYorkFit& york) {
  const QString fit = york.Correlated
                          ? QStringLiteral("Droite de York, avec la corrélation ρ des erreurs "
                                           "de chaque point.\n")
                          : QStringLiteral("Droite de York, erreurs sur X et sur Y non corrélées "
                                           "(ρ = 0).\n");
  const double factor = DispersionFactor(york);
  if (factor == 1) return fit;
  return fit + QStringLiteral(
             "Les points s'écartent plus que leurs erreurs (probabilité %1 < 0,05)\u00a0: "
             "2σ(m) = 2σ analytique × √MSWD = %2 × √%3 = %2 × %4 = %5\n")
      .arg(FloatToStrGeneral(*york.Probability, 2, 0), Significant(analyticalTwoSigma, 4),
           FloatToStrGeneral(*york.Mswd, 3, 0), Significant(factor, 4),
           Significant(analyticalTwoSigma * factor, 4));
}

// Checks run in order: too few points, then any value out of range (errors included), then a
// single X. Only the first failing check is reported.
std::optional<QString> WhyNoLine(const std::vector<TMeasuredPoint>& points) {
  if (points.size() < 2)
    return QStringLiteral(
        "Il faut au moins deux points (deux lignes complètes) pour ajuster une "
        "droite.");
  for (const TMeasuredPoint& p : points)
    if (!Carried(p.X) || !Carried(p.Y) || !Carried(p.SigmaX) || !Carried(p.SigmaY))
      return QStringLiteral(
          "Des valeurs du tableau sont trop grandes ou trop petites pour être "
          "ajustées (au-delà de 1E100 ou en deçà de 1E-100).");
  const auto [low, high] = std::minmax_element(
      points.begin(), points.end(),
      [](const TMeasuredPoint& a, const TMeasuredPoint& b) { return a.X < b.X; });
  // If every X is equal, the slope would divide by a zero spread.
  if (low->X == high->X)
    return QStringLiteral(
        "Tous les points ont le même X\u00a0: la droite serait verticale, sa "
        "pente ne peut pas être calculée.");
  return std::nullopt;
}

// Only the reason is set, and it is shown in place of the quality line.
TFitResults NoLine(const QString& reason) {
  TFitResults results;
  results.Quality = reason;
  return results;
}

namespace {

// A fitted line whose values no scale could show.
TFitResults LineOffScale() {
  return NoLine(
      QStringLiteral("La droite ajustée sort de toute échelle\u00a0: ces points ne "
                     "donnent pas d'âge."));
}

}  // namespace

// An age or 2σ off scale gives an empty text with the problem, and no value.
TSlopeAge SlopeAge(double ageMa, std::optional<double> twoSigma, const QString& pattern) {
  if (!Shown(ageMa) || (twoSigma && !Shown(*twoSigma)))
    return {QString(), QStringLiteral("L'âge de cette pente est hors d'échelle"), std::nullopt,
            std::nullopt};
  TSlopeAge age;
  age.Ma = ageMa;
  age.TwoSigma = twoSigma;
  age.Text = twoSigma ? WithError(ageMa, *twoSigma) + QStringLiteral("\u00a0Ma")
                      : GroupThousands(FormatFloat(pattern, ageMa)).replace(
                            QStringLiteral(" Ma"), QStringLiteral("\u00a0Ma"));
  // Warns only when the age minus its 2σ is still above 4567.3 Ma. For example, 4600 ± 20 leaves
  // 4580 and warns; 4580 ± 20 leaves 4560 and does not.
  if (ageMa - twoSigma.value_or(0) > constants::kSolarSystemAgeMa)
    age.Problem = QStringLiteral(
                      "Attention\u00a0: cet âge dépasse celui du système solaire (%1\u00a0Ma, les "
                      "plus anciens solides des météorites)\u00a0; les points ne forment sans "
                      "doute pas une isochrone")
                      .arg(GroupThousands(FormatFloat(QStringLiteral("0"),
                                                      constants::kSolarSystemAgeMa)));
  return age;
}

QString NoLeastSquaresLine() {
  return QStringLiteral(
      "Les valeurs du tableau ne permettent pas de calculer la droite des moindres carrés.");
}

// Least squares is used both when errors are missing and when FitYork gives nothing. It carries no
// York fit, so no 2σ is shown.
std::optional<TLineFit> FitLine(const TFitInput& input) {
  if (input.EveryErrorGiven)
    if (const std::optional<TYorkFit> fit = FitYork(input.Points))
      return TLineFit{fit->Slope, fit->Intercept, fit, DispersionFactor(*fit)};
  if (const std::optional<TLeastSquaresLine> line = FitLeastSquares(input.Points))
    return TLineFit{line->Slope, line->Intercept, std::nullopt};
  return std::nullopt;
}

TFitResults DescribeIsochron(const TLineFit& fit, bool errorsShown, bool showsIntercept,
                             const TSlopeAge& age, const QString& worked) {
  const std::optional<TYorkFit>& york = fit.York;
  // The 2σ values are widened by √MSWD, and they are checked for scale along with the values
  // themselves.
  const double slopeTwoSigma = york ? 2 * york->SlopeSigma * fit.Widening : 0;
  const double interceptTwoSigma = york ? 2 * york->InterceptSigma * fit.Widening : 0;
  if (!Shown(fit.Slope) || !Shown(fit.Intercept) || !Shown(slopeTwoSigma) ||
      !Shown(interceptTwoSigma))
    return LineOffScale();
  TFitResults results;
  results.HasLine = true;
  results.Line = fit;
  results.Slope = york ? WithError(fit.Slope, slopeTwoSigma)
                       : FormatFloat(QStringLiteral("##0.####"), fit.Slope);
  // The intercept text is left empty when the study does not show it.
  if (showsIntercept)
    results.Intercept = york ? WithError(fit.Intercept, interceptTwoSigma)
                             : FormatFloat(QStringLiteral("##0.#####"), fit.Intercept);
  results.Age = age.Text;
  results.AgeMa = age.Ma;
  results.AgeTwoSigma = age.TwoSigma;
  const QString kind =
      york ? YorkQuality(*york)
           : (errorsShown ? QStringLiteral("Moindres carrés\u00a0: des σ X et σ Y sur chaque ligne "
                                           "donneraient un ajustement pondéré (York).")
                          : QString());
  results.Quality = Joined(kind, age.Problem);
  // WorkedYork gets the unwidened 2σ, so it can show the √MSWD step itself.
  results.Calculation = (york ? WorkedYork(2 * york->SlopeSigma, *york) : QString()) + worked;
  // An off-scale age leaves age.Ma empty, so its problem stays in the quality line only. The
  // solar-system warning, on a set age, is repeated here too.
  if (!age.Problem.isEmpty() && age.Ma)
    results.Calculation += QLatin1Char('\n') + age.Problem + '.';
  return results;
}

namespace {

QString AgeText(const TAgeWithError& age, bool withError) {
  // Without errors, the age is written with at most one decimal.
  return withError ? WithError(age.AgeMa, age.TwoSigma) + QStringLiteral("\u00a0Ma")
                   : FormatFloat(QStringLiteral("0.#"), age.AgeMa) + QStringLiteral("\u00a0Ma");
}

}  // namespace

// For each age, the text checks that both sides of the intercept equation agree, then shows the 2σ
// propagation. The 2σ step appears only when there is a York fit and a positive 2σ to explain.
QString WorkedIntercepts(double a, double b, const std::vector<TAgeWithError>& ages,
                         const TYorkFit* york) {
  QString text = QStringLiteral(
                     "Intercepts de la discordia et de la concordia\u00a0:\n"
                     "e^(λ238 t) − 1 = a + b (e^(λ235 t) − 1), λ238 = %3 × 10⁻¹⁰ an⁻¹, "
                     "λ235 = %4 × 10⁻¹⁰ an⁻¹\n"
                     "a = %1\u00a0; b = %2")
                     .arg(Significant(a, 8), Significant(b, 8),
                          ConstantText(constants::kU238PerYear, 1e-10),
                          ConstantText(constants::kU235PerYear, 1e-10));
  for (const TAgeWithError& age : ages) {
    const QPointF c = ConcordiaPoint(age.AgeMa);
    text += QStringLiteral(
                "\nt = %1 × 10⁶ ans\u00a0: e^(λ238 t) − 1 = %2\u00a0; a + b (e^(λ235 t) − 1) = "
                "%3 + %4 × %5 = %6")
                .arg(Significant(age.AgeMa, 8), Significant(c.y(), 7), Significant(a, 8),
                     Significant(b, 8), Significant(c.x(), 7), Significant(a + b * c.x(), 7));
    if (!york || age.TwoSigma <= 0) continue;
    // The age moves by 1/F′ with a and by X/F′ with b, F′ the equation's derivative in t.
    const double years = age.AgeMa * constants::kYearsPerMa;
    // F′(t) = λ238 e^(λ238 t) − b λ235 e^(λ235 t), per year, taken at the age in years.
    const double slope = constants::kU238PerYear * std::exp(constants::kU238PerYear * years) -
                         b * constants::kU235PerYear * std::exp(constants::kU235PerYear * years);
    const double variance = york->InterceptSigma * york->InterceptSigma +
                            c.x() * c.x() * york->SlopeSigma * york->SlopeSigma +
                            2 * c.x() * york->Covariance;
    // Negative variances from rounding are taken as 0. Dividing by 1e6 turns years into Ma.
    const double analytical =
        2 * std::sqrt(std::max(0.0, variance)) / std::abs(slope) / constants::kYearsPerMa;
    text += QStringLiteral("\n2σ(t) = 2 √(σa² + X² σb² + 2 X cov(a, b)) / |F′(t)|, X = %1, "
                           "F′(t) = λ238 e^(λ238 t) − b λ235 e^(λ235 t) = %2 an⁻¹\u00a0: %3\u00a0Ma")
                .arg(Significant(c.x(), 7), Significant(slope, 5), TwoSigmaText(analytical));
    // A 2σ that differs from the analytical one by more than one part in a million was widened, so
    // the √MSWD step is shown.
    if (std::abs(age.TwoSigma / analytical - 1) > 1e-6)
      text += QStringLiteral(", × √MSWD = %1\u00a0Ma").arg(TwoSigmaText(age.TwoSigma));
  }
  return text;
}

namespace {

// Said of every discordia with its two ages: what each intercept means, and when it means it.
const QString kInterceptsMeaning = QStringLiteral(
    "L'intercept inférieur date la perte de plomb seulement si elle fut un épisode unique (une "
    "perte continue, plusieurs épisodes ou un mélange donnent un intercept sans signification)\u00a0; "
    "l'intercept supérieur peut être un âge hérité.");

// The warning is empty while the upper age, less its 2σ, stays within 4567.3 Ma.
QString EarthAgeWarning(const TAgeWithError& upper) {
  if (upper.AgeMa - upper.TwoSigma <= constants::kSolarSystemAgeMa) return QString();
  return QStringLiteral("Attention\u00a0: l'intercept supérieur dépasse l'âge du système solaire "
                        "(%1\u00a0Ma)")
      .arg(GroupThousands(FormatFloat(QStringLiteral("0"), constants::kSolarSystemAgeMa)));
}

// The caller must have checked that Concordia is set, since it is dereferenced here. No line,
// slope or intercept is filled.
TFitResults ConcordantZircons(const TUPbAnalysis& analysis) {
  TFitResults r;
  r.Age = AgeText(*analysis.Concordia, true);
  r.AgeMa = analysis.Concordia->AgeMa;
  r.AgeTwoSigma = analysis.Concordia->TwoSigma;
  r.Quality = QStringLiteral(
                  "Zircons concordants (groupés et sur la concordia)\u00a0: âge concordia "
                  "(Ludwig), ± 2σ\u00a0; MSWD de concordance = %1\u00a0; probabilité = %2")
                  .arg(FloatToStrGeneral(analysis.MswdConcordance, 3, 0),
                       FloatToStrGeneral(analysis.ProbabilityConcordance, 2, 0));
  if (analysis.Widening != 1)
    r.Quality += QStringLiteral("\u00a0; 2σ × √MSWD\u00a0: les zircons s'écartent plus que "
                                "leurs erreurs");
  r.Calculation = QStringLiteral("Âge concordia, si les zircons sont restés clos depuis leur "
                                 "cristallisation\u00a0: %1")
                      .arg(r.Age);
  return r;
}

// The ages of a discordia and what they are: an upper age, and a lower one that is a lead-loss
// age only when it is above zero.
void DiscordiaAges(TFitResults& r, const std::vector<TAgeWithError>& ages, bool york,
                   const QString& kind) {
  // Without ages, or with an upper age below 0, only the quality line is set and no age is given.
  if (ages.empty() || ages[0].AgeMa < 0) {
    r.Quality = Joined(kind, QStringLiteral("La discordia ne coupe pas la concordia à un âge "
                                            "positif\u00a0: ces zircons ne donnent pas d'âge"));
    return;
  }
  r.Age = AgeText(ages[0], york);
  r.AgeMa = ages[0].AgeMa;
  // Least-squares ages carry no 2σ, so AgeTwoSigma is left unset.
  if (york) r.AgeTwoSigma = ages[0].TwoSigma;
  if (ages.size() == 1) {
    r.Quality = Joined(kind, QStringLiteral("La discordia ne coupe la concordia qu'une "
                                            "fois\u00a0: pas d'âge de perte de plomb"));
  } else if (ages[1].AgeMa < 0) {
    r.Quality = Joined(kind, QStringLiteral("intercept inférieur sous 0\u00a0Ma\u00a0: pas "
                                            "d'âge de perte de plomb (perte récente, ou non "
                                            "datée)"));
  } else {
    r.Quality = Joined(kind, QStringLiteral("intercept inférieur (perte de plomb)\u00a0: %1")
                                 .arg(AgeText(ages[1], york)));
  }
  // The solar-system warning is checked on the upper age only.
  r.Quality = Joined(r.Quality, EarthAgeWarning(ages[0]));
}

}  // namespace

TFitResults DescribeZircons(const TLineFit& fit, const std::optional<TUPbAnalysis>& analysis) {
  using TKind = TUPbAnalysis::TKind;
  // A concordant analysis returns before the line is checked for scale.
  if (analysis && analysis->Kind == TKind::Concordant && analysis->Concordia)
    return ConcordantZircons(*analysis);
  const std::optional<TYorkFit>& york = fit.York;
  // Only the slope and intercept are checked here, unlike DescribeIsochron, which also checks
  // their 2σ.
  if (!Shown(fit.Slope) || !Shown(fit.Intercept)) return LineOffScale();
  TFitResults r;
  r.HasLine = true;
  r.Line = fit;
  r.Slope = york ? WithError(fit.Slope, 2 * york->SlopeSigma * fit.Widening)
                 : FormatFloat(QStringLiteral("0.######"), fit.Slope);
  std::vector<TAgeWithError> ages;
  if (analysis && analysis->Kind == TKind::Discordia) {
    ages = analysis->Intercepts;
  } else {
    const std::vector<double> found = ConcordiaIntersections(fit.Intercept, fit.Slope);
    // ConcordiaIntersections returns ages in ascending order. They are reversed so the upper
    // (older) age comes first, as DiscordiaAges expects, each with a 2σ of 0.
    for (auto it = found.rbegin(); it != found.rend(); ++it) ages.push_back({*it, 0});
  }
  for (const TAgeWithError& age : ages) r.InterceptAges.push_back(age.AgeMa);
  QString kind = york ? YorkQuality(*york) : QStringLiteral("Moindres carrés");
  // Zircons that group but off the concordia: why they give no concordia age.
  if (analysis && analysis->ProbabilityEquivalence >= kEquivalentFrom &&
      analysis->ProbabilityConcordance < kOverdispersedBelow)
    kind = Joined(QStringLiteral("Zircons groupés mais hors de la concordia (MSWD de concordance "
                                 "= %1, probabilité = %2)\u00a0: discordants")
                      .arg(FloatToStrGeneral(analysis->MswdConcordance, 3, 0),
                           FloatToStrGeneral(analysis->ProbabilityConcordance, 2, 0)),
                  kind);
  DiscordiaAges(r, ages, bool(york), kind);
  r.Calculation = (york ? WorkedYork(2 * york->SlopeSigma, *york) : QString()) +
                  WorkedIntercepts(fit.Intercept, fit.Slope, ages, york ? &*york : nullptr);
  // The meaning of the intercepts is added only when there is a lower intercept of 0 Ma or more.
  if (ages.size() == 2 && ages[1].AgeMa >= 0) r.Calculation += QLatin1Char('\n') + kInterceptsMeaning;
  return r;
}

}  // namespace halvora
