/*
 * Writes out worked age calculations as French text: the formula, the numbers put into it and the
 * age in Ma, with a 2σ line when an error is given. Log ages come from ln(1 + m / λβ-share) / λ,
 * and lead ages come from a slope table, either between two whole ages or past the table's end.
 * Each number shown gets the fewest significant digits, from a floor up to 17, for which redoing
 * the step from the printed numbers gives the printed result (`DigitsThatRecompute` with
 * `AsShown`). `Significant`, `TwoSigmaText` and `BesideTwoSigma` set the rounding that the other
 * functions share.
 */
#include "studies/core/worked_calculation.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/format.h"
#include "studies/core/isochron_fit.h"

namespace halvora {

namespace {

const QString kMinus = QStringLiteral("\u2212");
const QString kNoBreak = QStringLiteral("\u00a0");

constexpr int kLeastDigits = 6;  // significant digits of a slope or a table entry, at the least
constexpr int kMostDigits = 17;  // enough to give a double back

// The power of ten of a value's first significant digit.
int Magnitude(double value) {
  // Example: 0.0996 gives log10 ≈ −1.002, which floors to −2.
  return static_cast<int>(std::floor(std::log10(std::abs(value))));
}

// The value a reader takes from `value` written with `digits` significant digits.
double AsShown(double value, int digits) {
  // When the text does not parse back, the value itself is used.
  return TryStrToFloat(Significant(value, digits)).value_or(value);
}

// The fewest significant digits, from `least`, with which the step recomputed from what it
// shows gives the result it shows.
int DigitsThatRecompute(int least, const std::function<bool(int digits)>& recomputes) {
  // Tries `least` up to 16 digits in turn; if none recomputes, 17 digits are used, since they give
  // the double back exactly.
  for (int digits = least; digits < kMostDigits; ++digits)
    if (recomputes(digits)) return digits;
  return kMostDigits;
}

QString Shown(double value, int digits) {
  return GroupThousands(Significant(value, digits));
}

// An age with a fixed pattern of decimals, or rounded beside its 2σ.
struct TAgeRounding {
  // With a 2σ, the age's decimals follow the rounded 2σ; without one, `Pattern` is used.
  std::optional<double> TwoSigma;
  const char* Pattern;  // without a 2σ

  QString operator()(double age) const {
    return TwoSigma ? BesideTwoSigma(age, *TwoSigma)
                    : FormatFloat(QString::fromLatin1(Pattern), age);
  }
};

QString Ma(const QString& number) {
  return GroupThousands(number) + kNoBreak + QStringLiteral("Ma");
}

QString Ma(double t, const char* pattern) {
  return Ma(FormatFloat(QString::fromLatin1(pattern), t));
}

QString Ratio(double r, int digits) {
  return Significant(r, digits);
}


// A power of ten written as the exponent of "10⁻¹¹".
QString Superscript(int power) {
  static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
  QString text = power < 0 ? QStringLiteral("⁻") : QString();
  // Each decimal digit indexes the superscript string, after a leading superscript minus. Example:
  // −11 gives "⁻¹¹".
  for (QChar c : QString::number(std::abs(power))) text += digits[c.digitValue()];
  return text;
}

// λ with its unit: "(1,42 × 10⁻¹¹ an⁻¹)", without the brackets when `bare`.
QString LambdaText(const TLogDecay& decay, bool bare = false) {
  // The mantissa is `PerYear` divided by 10^`Power`, and the exponent is written in superscript
  // after it.
  const QString text = QStringLiteral("%1 × 10%2 an⁻¹")
                           .arg(ConstantText(decay.PerYear, std::pow(10.0, decay.Power)),
                                Superscript(decay.Power));
  return bare ? text : QLatin1Char('(') + text + QLatin1Char(')');
}

// 2σ(t) = 2σ(m) / (λ (λβ/λ + m)), its 2σ(m) and λβ/λ + m shown with the digits that give it
// back.
QString LogAgeTwoSigma(double m, double slopeTwoSigma, const TLogDecay& decay) {
  const double twoSigma = LogAgeSigma(m, slopeTwoSigma, decay);
  const QString result = TwoSigmaText(twoSigma);
  const double sum = decay.Branch + m;
  // The search starts at two digits. The sum is shown with four more digits than 2σ(m), and the
  // test removes the branch from the shown sum again before recomputing.
  const int digits = DigitsThatRecompute(2, [&](int d) {
    return TwoSigmaText(LogAgeSigma(AsShown(sum, d + 4) - decay.Branch, AsShown(slopeTwoSigma, d),
                                    decay)) == result;
  });
  // With a branch of 1, λβ / λ reads as 1.
  const QString formula = decay.Branch == 1 ? QStringLiteral("2σ(m) / (λ × (1 + m))")
                                            : QStringLiteral("2σ(m) / (λ × (λβ / λ + m))");
  return QStringLiteral("\n2σ(t) = %5 = %1 / (%2 × %3) = %4")
      .arg(Shown(slopeTwoSigma, digits), LambdaText(decay, true), Shown(sum, digits + 4),
           Ma(result), formula);
}

}  // namespace

double LogAge(double m, const TLogDecay& decay) {
  // log1p keeps precision when m / Branch is small. Dividing by `PerYear` gives years, and
  // dividing by years per Ma gives Ma.
  return std::log1p(m / decay.Branch) / decay.PerYear / constants::kYearsPerMa;
}

double LogAgeSigma(double m, double slopeSigma, const TLogDecay& decay) {
  // dt/dm of `LogAge` is 1 / (λ (Branch + m)), so σ(t) is σ(m) times that.
  return slopeSigma / (decay.Branch + m) / decay.PerYear / constants::kYearsPerMa;
}

QString WorkedLogAge(double m, std::optional<double> error, const TLogDecay& decay) {
  const bool branched = decay.Branch != 1;
  const QString formula = branched ? QStringLiteral("t = ln(1 + m × λ / λβ) / λ")
                                   : QStringLiteral("t = ln(1 + m) / λ");
  // Written as !(m > 0) so that NaN also takes this branch.
  if (!(m > 0))
    return QStringLiteral("%2\nm = %1 est négative ou nulle\u00a0: ln(1 + m) n'est pas positif "
                          "et aucun âge ne donne cette pente.")
        .arg(Shown(m, kLeastDigits), formula);
  const std::optional<double> twoSigma =
      error ? std::optional<double>(LogAgeSigma(m, *error, decay)) : std::nullopt;
  // Without a 2σ, at most two decimals are shown.
  const TAgeRounding rounding{twoSigma, "0.##"};
  const QString age = rounding(LogAge(m, decay));
  const double share = 1 / decay.Branch;  // λ / λβ
  const int digits = DigitsThatRecompute(kLeastDigits, [&](int d) {
    TLogDecay read = decay;
    // The recompute uses the share as printed, so Branch becomes 1 / shown share, not the exact
    // value.
    if (branched) read.Branch = 1 / AsShown(share, d);
    return rounding(LogAge(AsShown(m, d), read)) == age;
  });
  QString text;
  if (branched)
    text = QStringLiteral("%1, λ / λβ = %2\nt = ln(1 + %3 × %2) / %4 = %5 × 10⁶ ans = %6")
               .arg(formula, Shown(share, digits), Shown(m, digits), LambdaText(decay),
                    GroupThousands(age), Ma(age));
  else
    text = QStringLiteral("%1 = ln(1 + %2) / %3 = %4 × 10⁶ ans = %5")
               .arg(formula, Shown(m, digits), LambdaText(decay), GroupThousands(age), Ma(age));
  // The 2σ working goes on its own line after the age.
  if (error) text += LogAgeTwoSigma(m, *error, decay);
  return text;
}

QString WorkedRbSr(double m, std::optional<double> error) {
  return WorkedLogAge(m, error, kRbSrDecay);
}

// The age between two whole ages of the table, its numbers shown with the digits that give it
// back.
namespace {

QString Interpolated(double m, double t, int i, const TPbSlopeTable& table,
                     const TAgeRounding& rounding) {
  const QString age = rounding(t);
  const int digits = DigitsThatRecompute(kLeastDigits, [&](int d) {
    const double low = AsShown(table[i], d), high = AsShown(table[i + 1], d);
    // The index is the whole age below in Ma, and t = i + (m − low) / (high − low). Example: m
    // halfway between the two entries gives i + 0.5. The `high != low` guard covers two entries
    // that round to the same shown value.
    return high != low && rounding(i + (AsShown(m, d) - low) / (high - low)) == age;
  });
  QString text = QStringLiteral("\nm = %1 est entre les valeurs de t = %2 (m = %3) et t = %4 (m = %5)")
                     .arg(Shown(m, digits), Ma(i, "0"), Ratio(table[i], digits), Ma(i + 1, "0"),
                          Ratio(table[i + 1], digits));
  return text + QStringLiteral("\nt = %1 + (%2 %3 %4) / (%5 %3 %4) = %6")
                    .arg(GroupThousands(QString::number(i)), Shown(m, digits), kMinus,
                         Ratio(table[i], digits), Ratio(table[i + 1], digits), Ma(age));
}

// 2σ(t) = 2σ(m) / (dm/dt), both shown with the digits that give it back.
QString LeadTwoSigma(double t, double slopeTwoSigma) {
  const double twoSigma = PbAgeSigma(t, slopeTwoSigma);
  // dm/dt is recovered as 2σ(m) / 2σ(t), so 2σ(m) / rise gives 2σ(t) back.
  const double rise = slopeTwoSigma / twoSigma;
  const QString result = TwoSigmaText(twoSigma);
  const int digits = DigitsThatRecompute(3, [&](int d) {
    return TwoSigmaText(AsShown(slopeTwoSigma, d) / AsShown(rise, d)) == result;
  });
  return QStringLiteral("\n2σ(t) = 2σ(m) / (dm/dt) = %1 / %2 Ma⁻¹ = %3")
      .arg(Shown(slopeTwoSigma, digits), Shown(rise, digits), Ma(result));
}

}  // namespace

QString WorkedLead(double m, std::optional<double> error, const TPbSlopeTable& table) {
  QString text = QStringLiteral(
                     "m = (e^(λ235 t) %1 1) / (%2 × (e^(λ238 t) %1 1)), "
                     "λ235 = %3 × 10⁻¹⁰ an⁻¹, λ238 = %4 × 10⁻¹⁰ an⁻¹")
                     .arg(kMinus, ConstantText(constants::kU238PerU235), ConstantText(constants::kU235PerYear, 1e-10), ConstantText(constants::kU238PerYear, 1e-10));
  const TPbSlopeTable::TSolution solution = table.Solve(m);
  // There is no age: below the table's first entry the message names that limit, and otherwise it
  // is a general one.
  if (!solution.Age) {
    if (m < table[0])
      return text + QStringLiteral(
                        "\nm = %1 est inférieur à %2, la valeur de m quand t tend vers "
                        "0\u00a0: aucun âge ne donne cette pente (Erreur).")
                        .arg(Shown(m, kLeastDigits), Ratio(table[0], kLeastDigits));
    return text + QStringLiteral("\nm = %1\u00a0: aucun âge ne donne cette pente (Erreur).")
                      .arg(Shown(m, kLeastDigits));
  }
  const double t = *solution.Age;
  const TAgeRounding rounding{
      error ? std::optional<double>(PbAgeSigma(t, *error)) : std::nullopt, "0.#"};
  // A nonnegative `Below` means m lies between two table entries. Otherwise m is beyond the last
  // age and the solved t is shown as found.
  if (solution.Below >= 0) {
    text += Interpolated(m, t, solution.Below, table, rounding);
  } else {
    text += QStringLiteral(
                "\nm = %1 dépasse la dernière valeur de la table (%2 à %3)\u00a0: "
                "l'équation n'a pas de solution algébrique\u00a0; on la résout par approximations "
                "successives, t = %4")
                .arg(Shown(m, kLeastDigits), Ratio(table[TPbSlopeTable::kLastAge], kLeastDigits),
                     Ma(TPbSlopeTable::kLastAge, "0"), Ma(rounding(t)));
  }
  if (error) text += LeadTwoSigma(t, *error);
  return text;
}

QString ConstantText(double value, double unit, int digits) {
  return Significant(value / unit, digits);
}

QString Significant(double value, int digits) {
  // Zero is handled before `Magnitude`, which takes log10. Values that are not finite, below 1e-12
  // or from 1e15 up use general notation.
  if (value == 0) return QStringLiteral("0");
  if (!std::isfinite(value) || std::abs(value) < 1e-12 || std::abs(value) >= 1e15)
    return FloatToStrGeneral(value, digits, 0);
  // Decimals are digits − 1 − magnitude. Example: 0.0123 with 6 digits has magnitude −2, so the
  // pattern has 7 '#' places.
  const int decimals = std::max(0, digits - 1 - Magnitude(value));
  QString pattern = QStringLiteral("0");
  if (decimals > 0) pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('#'));
  return FormatFloat(pattern, value);
}

namespace {

// The decimals of a 2σ rounded to two significant digits (0,0996 is 0,10: two), at most ten.
int TwoSigmaDecimals(double rounded) {
  // Example: 0.34 has magnitude −1 and gets 2 decimals, while 12 has magnitude 1 and is clamped to
  // 0.
  return rounded > 0 ? std::clamp(1 - Magnitude(rounded), 0, 10) : 0;
}

double RoundedToTwoDigits(double value) {
  // Rounding happens at the second significant digit. Example: 0.0996 uses scale 0.001 and rounds
  // to 0.1, so callers take decimals from the rounded value.
  const double scale = std::pow(10.0, Magnitude(value) - 1);
  return std::round(value / scale) * scale;
}

QString WithDecimals(double value, int decimals) {
  QString pattern = QStringLiteral("0");
  // '0' places keep trailing zeros, unlike the '#' places in `Significant`, so 0.10 keeps both
  // decimals.
  if (decimals > 0) pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
  return FormatFloat(pattern, value);
}

}  // namespace

QString WholeMa(double ageMa) {
  return Ma(ageMa, "0");
}

QString SignedText(const QString& number) {
  // A leading '-' becomes the typographic minus; any other text, including "0", gets '+'.
  return number.startsWith(QLatin1Char('-')) ? QStringLiteral("−") + number.mid(1)
                                              : QLatin1Char('+') + number;
}

QString TwoSigmaText(double twoSigma) {
  // A 2σ outside 1e-10 to 1e15, or not finite, falls back to two significant digits.
  if (!std::isfinite(twoSigma) || twoSigma <= 0 || twoSigma < 1e-10 || twoSigma >= 1e15)
    return Significant(twoSigma, 2);
  const double rounded = RoundedToTwoDigits(twoSigma);
  return WithDecimals(rounded, TwoSigmaDecimals(rounded));
}

QString BesideTwoSigma(double value, double twoSigma) {
  // A 2σ outside that range rounds the value to a whole number.
  const bool usable = std::isfinite(twoSigma) && twoSigma >= 1e-10 && twoSigma < 1e15;
  return WithDecimals(value, usable ? TwoSigmaDecimals(RoundedToTwoDigits(twoSigma)) : 0);
}

}  // namespace halvora
