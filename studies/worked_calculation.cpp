/*
 * Writes out, in French, the age worked from an isochron's slope. For Rb-Sr it uses the closed
 * form ln(1 + m) / λ. For U-Pb it looks the slope up in a table indexed by age and interpolates
 * between neighbouring rows. Either way it can add a 2σ line when the slope's error is known.
 * Numbers use the decimal separator in use, with thousands grouped by no-break spaces.
 */
#include "studies/worked_calculation.h"

#include <cmath>

#include "platform/format.h"
#include "studies/isochron_fit.h"

namespace halvora {

namespace {

const QString kMinus = QStringLiteral("\u2212");

QString Slope(double m) {
  // A nonzero slope smaller than 0.001 in magnitude uses 4 significant digits, because four fixed
  // decimals would show it as zero.
  if (m != 0 && std::abs(m) < 0.001) return FloatToStrGeneral(m, 4, 0);
  return FormatFloat(QStringLiteral("0.0000"), m);
}

QString Ma(double t, const char* pattern) {
  return GroupThousands(FormatFloat(QString::fromLatin1(pattern), t)) + QStringLiteral(" Ma");
}

QString Ratio(double r) {
  return FormatFloat(QStringLiteral("0.00000"), r);
}

// A constant of the equations, with the decimal separator in use.
QString Constant(const char* written) {
  // Constants are written with '.' in the source and converted, so "1.42" becomes "1,42" when the
  // separator is a comma.
  return QString::fromLatin1(written).replace(QLatin1Char('.'), DecimalSeparator());
}

QString RbSr(double m, std::optional<double> error) {
  QString text = QStringLiteral("t = ln(1 + m) / λ = ln(1 + %1) / %2 × 10⁻¹¹ an⁻¹ = %3")
                     .arg(Slope(m), Constant("1.42"), Ma(RbSrAge(m), "0.##"));
  if (error)
    text += QStringLiteral("\n2σ(t) = 2σ(m) / (λ × (1 + m)) = %1 / (%2 × 10⁻¹¹ an⁻¹ × %3) = %4")
                .arg(FloatToStrGeneral(*error, 2, 0), Constant("1.42"), Slope(1 + m),
                     Ma(RbSrAgeSigma(m, *error), "0.##"));
  return text;
}

QString Lead(double m, std::optional<double> error, const TPbSlopeTable& table) {
  QString text = QStringLiteral(
                     "m = (e^(λ235 t) %1 1) / (%2 × (e^(λ238 t) %1 1)), "
                     "λ235 = %3 × 10⁻¹⁰ an⁻¹, λ238 = %4 × 10⁻¹⁰ an⁻¹")
                     .arg(kMinus, Constant("137.88"), Constant("9.8485"), Constant("1.55125"));
  const TPbSlopeTable::TSolution solution = table.Solve(m);
  if (!solution.Age) {
    // When m is below table[0], the slope's limit as t tends to 0, the message names that limit;
    // any other failure gets the generic message.
    if (m < table[0])
      return text + QStringLiteral(
                        "\nm = %1 est inférieur à %2, la valeur de m quand t tend vers "
                        "0 : aucun âge ne donne cette pente (Erreur).")
                        .arg(Slope(m), FormatFloat(QStringLiteral("0.000000"), table[0]));
    return text +
           QStringLiteral("\nm = %1 : aucun âge ne donne cette pente (Erreur).").arg(Slope(m));
  }
  const double t = *solution.Age;
  // A non-negative Below means m lies between rows i and i + 1, and the row index is the age in
  // Ma. The printed formula is therefore a linear interpolation over one Ma; with i = 4550 it
  // reads "t = 4 550 + …".
  if (solution.Below >= 0) {
    const int i = solution.Below;
    text += QStringLiteral("\nm = %1 est entre les valeurs de t = %2 (m = %3) et t = %4 (m = %5)")
                .arg(Slope(m), Ma(i, "0"), Ratio(table[i]), Ma(i + 1, "0"), Ratio(table[i + 1]));
    text += QStringLiteral("\nt = %1 + (%2 %3 %4) / (%5 %3 %4) = %6")
                .arg(GroupThousands(QString::number(i)), Slope(m), kMinus, Ratio(table[i]),
                     Ratio(table[i + 1]), Ma(t, "0.#"));
  } else {
    // Otherwise m is beyond the last row, and the age comes from solving the equation step by
    // step.
    text += QStringLiteral(
                "\nm = %1 dépasse la dernière valeur de la table (%2 à %3) : "
                "l'équation est résolue pas à pas, t = %4")
                .arg(Slope(m), Ratio(table[TPbSlopeTable::kLastAge]),
                     Ma(TPbSlopeTable::kLastAge, "0"), Ma(t, "0.#"));
  }
  if (error) {
    // PbAgeSigma gives σ(t); dividing the slope's error by it shows the dm/dt that the formula
    // divides by.
    const double sigma = PbAgeSigma(t, *error);
    text += QStringLiteral("\n2σ(t) = 2σ(m) / (dm/dt) = %1 / %2 Ma⁻¹ = %3")
                .arg(FloatToStrGeneral(*error, 2, 0), FloatToStrGeneral(*error / sigma, 3, 0),
                     Ma(sigma, "0.#"));
  }
  return text;
}

}  // namespace

QString GroupThousands(const QString& number) {
  // Skips any non-digit prefix such as a minus sign, then finds the first run of digits. Spaces
  // are inserted from right to left, so earlier positions stay valid, and decimals after the
  // separator are untouched. For example, "−4103,44" has its digits at 1..5, so one space goes in
  // at 2, giving "−4 103,44".
  qsizetype start = 0;
  while (start < number.size() && !number[start].isDigit()) ++start;
  qsizetype end = start;
  while (end < number.size() && number[end].isDigit()) ++end;
  QString grouped = number;
  for (qsizetype at = end - 3; at > start; at -= 3) grouped.insert(at, QChar(0x00A0));
  return grouped;
}

QString WorkedCalculation(int studyType, double slope, std::optional<double> slopeError,
                          const TPbSlopeTable& table) {
  // Study type 1 is the lead study; any other value gives Rb-Sr.
  return studyType == 1 ? Lead(slope, slopeError, table) : RbSr(slope, slopeError);
}

}  // namespace halvora
