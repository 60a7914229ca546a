/*
 * Checks the isochron fits and the text made from them. York's fit is tested on published and
 * reference data, on exact and degenerate input, and on χ² overflow. Lead ages are checked against
 * the slope table's rise, and worked calculations are recomputed from the digits they show. The
 * file also covers how a value is rounded beside its 2σ, and how table files and pasted rows are
 * read across encodings, separators, decimal marks and line endings. Where text is compared,
 * TDecimalSeparatorGuard fixes the decimal comma first.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringEncoder>
#include <cmath>
#include <limits>

#include "platform/format.h"
#include "studies/core/isochron_fit.h"
#include "studies/core/table_file.h"
#include "studies/core/worked_calculation.h"
#include "support/guards.h"
#include "support/qt_printers.h"

namespace halvora {
namespace {

// Turns York's weights into 1σ errors as σ = 1/√w; a weight of 1000 gives σ ≈ 0.0316.
std::vector<TMeasuredPoint> FromWeights(const std::vector<double>& x, const std::vector<double>& wx,
                                        const std::vector<double>& y,
                                        const std::vector<double>& wy) {
  std::vector<TMeasuredPoint> points;
  for (std::size_t i = 0; i < x.size(); ++i)
    points.push_back({x[i], 1 / std::sqrt(wx[i]), y[i], 1 / std::sqrt(wy[i])});
  return points;
}

TEST(YorkFit, PearsonsDataWithYorksWeights) {
  // Pearson (1901) with York's (1966) weights; York et al. (2004), table II: b = −0.480533,
  // a = 5.479910, S = 11.8663 over 8 degrees of freedom.
  const auto points = FromWeights({0.0, 0.9, 1.8, 2.6, 3.3, 4.4, 5.2, 6.1, 6.5, 7.4},
                                  {1000, 1000, 500, 800, 200, 80, 60, 20, 1.8, 1},
                                  {5.9, 5.4, 4.4, 4.6, 3.5, 3.7, 2.8, 2.8, 2.4, 1.5},
                                  {1, 1.8, 4, 8, 20, 20, 70, 70, 100, 500});
  const std::optional<TYorkFit> fit = FitYork(points);
  ASSERT_TRUE(fit);
  EXPECT_NEAR(fit->Slope, -0.480533, 5e-7);
  EXPECT_NEAR(fit->Intercept, 5.479910, 5e-7);
  ASSERT_TRUE(fit->Mswd);
  // MSWD = S / (n − 2) = 11.8663 / 8 ≈ 1.4833.
  EXPECT_NEAR(*fit->Mswd, 1.4833, 5e-5);
  // The errors, from a separate script of the paper's equations (python3, double precision):
  // σb = 0.057985009, σa = 0.2949707355.
  EXPECT_NEAR(fit->SlopeSigma, 0.057985009, 1e-8);
  EXPECT_NEAR(fit->InterceptSigma, 0.2949707355, 1e-8);
  // 8 degrees of freedom: Q = e^(−S/2) Σ_{k<4} (S/2)^k / k!.
  const double h = fit->S / 2;
  EXPECT_NEAR(*fit->Probability, std::exp(-h) * (1 + h + h * h / 2 + h * h * h / 6), 1e-12);
}

TEST(YorkFit, ARubidiumStrontiumIsochronAndItsAge) {
  // Five whole-rock samples with their 1σ; reference figures from the same separate script:
  // b = 0.01419898044, a = 0.7040124116, σb = 1.720534738e-05, MSWD = 0.1141942861,
  // t = 992.895711 Ma, σt = 1.19468093 Ma, Q(3/2, S/2) = 0.9518305454.
  const std::vector<TMeasuredPoint> points = {{0.52, 0.001, 0.71140, 0.00002},
                                              {2.1, 0.004, 0.73380, 0.00002},
                                              {4.9, 0.01, 0.77360, 0.00003},
                                              {9.8, 0.02, 0.84320, 0.00004},
                                              {14.6, 0.03, 0.91140, 0.00005}};
  const std::optional<TYorkFit> fit = FitYork(points);
  ASSERT_TRUE(fit);
  EXPECT_NEAR(fit->Slope, 0.01419898044, 1e-11);
  EXPECT_NEAR(fit->Intercept, 0.7040124116, 1e-10);
  EXPECT_NEAR(fit->SlopeSigma, 1.720534738e-05, 1e-13);
  EXPECT_NEAR(*fit->Mswd, 0.1141942861, 1e-9);
  EXPECT_NEAR(*fit->Probability, 0.9518305454, 1e-9);
  // t = ln(1 + m) / λ: ln(1.014199) ≈ 0.014099, divided by 1.42e-11, gives about 992.9 Ma.
  EXPECT_NEAR(RbSrAge(fit->Slope), 992.895711, 1e-5);
  EXPECT_NEAR(RbSrAgeSigma(fit->Slope, fit->SlopeSigma), 1.19468093, 1e-7);
}

TEST(YorkFit, APerfectLineAndWhatCannotBeFitted) {
  std::vector<TMeasuredPoint> line;
  for (int i = 0; i < 5; ++i) line.push_back({double(i), 0.1, 2 + 0.5 * i, 0.05});
  const std::optional<TYorkFit> fit = FitYork(line);
  ASSERT_TRUE(fit);
  EXPECT_NEAR(fit->Slope, 0.5, 1e-14);
  EXPECT_NEAR(fit->Intercept, 2, 1e-14);
  // An exact line leaves every residual zero, so MSWD is 0 and its probability 1, while the
  // slope's σ still comes from the errors.
  EXPECT_NEAR(*fit->Mswd, 0, 1e-20);
  EXPECT_TRUE(std::isfinite(fit->SlopeSigma) && fit->SlopeSigma > 0);
  EXPECT_NEAR(*fit->Probability, 1, 1e-12);
  // Two points: a line, no MSWD.
  line.resize(2);
  ASSERT_TRUE(FitYork(line));
  EXPECT_FALSE(FitYork(line)->Mswd);
  // One point, a zero error, every point at one place.
  EXPECT_FALSE(FitYork({{1, 0.1, 1, 0.1}}));
  EXPECT_FALSE(FitYork({{1, 0, 1, 0.1}, {2, 0.1, 2, 0.1}}));
  EXPECT_FALSE(FitYork({{1, 0.1, 1, 0.1}, {1, 0.1, 1, 0.1}}));
}

TEST(YorkFit, AResidualBeyondCountingHasNoChanceAndNoInfiniteNumberShown) {
  // Errors of 1e-9 and a point far off the line: χ² overflows.
  const std::vector<TMeasuredPoint> points = {
      {1, 1e-9, 0.7, 1e-9}, {2, 1e-9, 0.8, 1e-9}, {3, 1e-9, 1e300, 1e-9}};
  EXPECT_EQ(ChiSquareProbability(std::numeric_limits<double>::infinity(), 1), 0);
  EXPECT_EQ(ChiSquareProbability(std::nan(""), 1), 0);
  // The fit may refuse these points; if it returns, its probability must still be a real chance in
  // [0, 1].
  if (const std::optional<TYorkFit> fit = FitYork(points)) {
    ASSERT_TRUE(fit->Probability);
    EXPECT_GE(*fit->Probability, 0);
    EXPECT_LE(*fit->Probability, 1);
  }
}

TEST(LeadAge, ItsUncertaintyFollowsTheRatiosRise) {
  // Over one Ma the ratio rises by the difference of two table entries.
  const TPbSlopeTable table;
  // The table is indexed by whole Ma, so the difference of neighbours is dm/dt over one Ma, and
  // σ(t) = σ(m) / (dm/dt).
  const double rise = table[4551] - table[4550];
  EXPECT_NEAR(PbAgeSigma(4550.5, 0.001), 0.001 / rise, 1e-3 * 0.001 / rise);
}

// The numbers of a worked calculation's line, as a student reads them: grouped digits joined,
// the decimal comma read.
std::vector<double> NumbersOf(QString line) {
  // No-break spaces group thousands: "1 498,04" becomes "1498,04".
  line.remove(QChar(0x00a0));
  std::vector<double> numbers;
  // ASCII digits with an optional decimal comma; superscript exponents such as ⁻¹¹ are not
  // matched.
  static const QRegularExpression number(QStringLiteral("\\d+(,\\d+)?"));
  for (auto match = number.globalMatch(line); match.hasNext();)
    numbers.push_back(*TryStrToFloat(match.next().captured()));
  return numbers;
}

// A value written with as many decimals as `shown` has: the last digit the line shows.
QString AsLastDigitOf(double value, const QString& shown) {
  const qsizetype comma = shown.indexOf(QLatin1Char(','));
  // "1498,04" has two decimals, giving the pattern "0.00"; a value without a comma gives "0".
  const int decimals = comma < 0 ? 0 : int(shown.size() - comma - 1);
  return FormatFloat(decimals ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0'))
                              : QStringLiteral("0"),
                     value);
}

// The result a line ends on ("… = 1 498,04 Ma"), ungrouped.
QString ResultOf(const QString& line) {
  QString result = line.section(QStringLiteral(" = "), -1);
  // The last " = " section is the result; chopping 3 characters drops the no-break space and "Ma".
  result.chop(3);  // " Ma", its space a no-break one
  return result.remove(QChar(0x00a0));
}

TEST(WorkedCalculation, RecomputedFromTheDigitsItShowsItGivesTheAgeItShows) {
  testing::TDecimalSeparatorGuard comma(QLatin1Char(','));
  const TPbSlopeTable table;
  struct TCase {
    int Study;
    double Slope;
    std::optional<double> TwoSigma;
  };
  const TCase cases[] = {
      {0, 1.234567e-7, std::nullopt}, {0, 0.0215, std::nullopt},   {0, 0.021537123, 3.3e-4},
      {0, 0.0600004999, std::nullopt}, {0, 0.06, 0.0012},           {0, 9.87654321, 0.05},
      {0, 0.0142, std::nullopt},      {1, 0.6176, std::nullopt},   {1, 0.61763219, 0.0021},
      {1, 0.04605, std::nullopt},     {1, 0.0512345678, 1e-5},     {1, 3.3, 0.01},
  };
  for (const TCase& c : cases) {
    const QString text = c.Study == 0 ? WorkedRbSr(c.Slope, c.TwoSigma)
                                      : WorkedLead(c.Slope, c.TwoSigma, table);
    SCOPED_TRACE(text.toStdString());
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (c.Study == 0) {
      // t = ln(1 + m) / λ = ln(1 + M) / (1,42 × 10⁻¹¹ an⁻¹) = A × 10⁶ ans = A Ma
      const std::vector<double> n = NumbersOf(lines[0]);
      ASSERT_EQ(n.size(), 8u);
      const QString age = ResultOf(lines[0]);
      // The numbers read are 1, 1, M, 1,42, 10, A, 10, A, so n[2] is the shown slope: for 0,06,
      // ln(1,06) / 1,42e-11 / 1e6 ≈ 4103,44, the age shown.
      EXPECT_EQ(AsLastDigitOf(std::log(1 + n[2]) / 1.42e-11 / 1e6, age), age);
      // With a 2σ the age is rounded as BesideTwoSigma does; without one, to at most two decimals.
      EXPECT_EQ(age, c.TwoSigma ? BesideTwoSigma(RbSrAge(c.Slope), RbSrAgeSigma(c.Slope, *c.TwoSigma))
                                : FormatFloat(QStringLiteral("0.##"), RbSrAge(c.Slope)));
      if (c.TwoSigma) {
        // 2σ(t) = 2σ(m) / (λ × (1 + m)) = S / (1,42 × 10⁻¹¹ an⁻¹ × P) = E Ma
        ASSERT_EQ(lines.size(), 2);
        // From the third section on ("S / (1,42 × 10⁻¹¹ an⁻¹ × P) = E Ma"), the digits in "2σ(m)"
        // are skipped, leaving S, 1,42, 10, P and E.
        const std::vector<double> e = NumbersOf(lines[1].section(QStringLiteral(" = "), 2));
        ASSERT_EQ(e.size(), 5u);
        const QString twoSigma = ResultOf(lines[1]);
        EXPECT_EQ(TwoSigmaText(e[0] / (1.42e-11 * e[3]) / 1e6), twoSigma);
        EXPECT_EQ(twoSigma, TwoSigmaText(RbSrAgeSigma(c.Slope, *c.TwoSigma)));
      }
    } else {
      // t = I + (M − E1) / (E2 − E1) = A Ma
      ASSERT_GE(lines.size(), 3);
      // "I + (M − E1) / (E2 − E1) = A" reads as I, M, E1, E2, E1, A: a linear interpolation
      // between two table entries.
      const std::vector<double> n = NumbersOf(lines[2]);
      ASSERT_EQ(n.size(), 6u);
      const QString age = ResultOf(lines[2]);
      EXPECT_EQ(AsLastDigitOf(n[0] + (n[1] - n[2]) / (n[3] - n[4]), age), age);
      const double t = *table.Age(c.Slope);
      EXPECT_EQ(age, c.TwoSigma ? BesideTwoSigma(t, PbAgeSigma(t, *c.TwoSigma))
                                : FormatFloat(QStringLiteral("0.#"), t));
      if (c.TwoSigma) {
        // 2σ(t) = 2σ(m) / (dm/dt) = S / R Ma⁻¹ = E Ma
        ASSERT_EQ(lines.size(), 4);
        // From "S / R Ma⁻¹ = E Ma" the numbers are S, R and E.
        const std::vector<double> e = NumbersOf(lines[3].section(QStringLiteral(" = "), 2));
        ASSERT_EQ(e.size(), 3u);
        EXPECT_EQ(TwoSigmaText(e[0] / e[1]), ResultOf(lines[3]));
        EXPECT_EQ(ResultOf(lines[3]), TwoSigmaText(PbAgeSigma(t, *c.TwoSigma)));
      }
    }
  }
}

TEST(WorkedCalculation, SaysWhenNoAgeGivesTheSlope) {
  testing::TDecimalSeparatorGuard comma(QLatin1Char(','));
  const TPbSlopeTable table;
  EXPECT_EQ(WorkedRbSr(0.06, std::nullopt),
            QStringLiteral("t = ln(1 + m) / λ = ln(1 + 0,06) / (1,42 × 10⁻¹¹ an⁻¹) = "
                           "4\u00a0103,44 × 10⁶ ans = 4\u00a0103,44\u00a0Ma"));
  // For a slope of 0.04 the text ends on an error, and for 50 it names the successive
  // approximations.
  EXPECT_TRUE(
      WorkedLead(0.04, std::nullopt, table).endsWith(QStringLiteral("(Erreur).")));
  EXPECT_TRUE(WorkedLead(50, std::nullopt, table)
                  .contains(QStringLiteral("approximations successives")));
}

TEST(TwoSigma, TheValueIsRoundedToItsLastDigit) {
  testing::TDecimalSeparatorGuard comma(QLatin1Char(','));
  const struct {
    double Value, TwoSigma;
    const char* Shown;
  } cases[] = {
      {1500.318, 23.02, "1500 ± 23"},   {1500.318, 0.543, "1500,32 ± 0,54"},
      {1500.318, 0.0996, "1500,32 ± 0,10"}, {0.0215371, 0.000334, "0,02154 ± 0,00033"},
      {0.70412, 0.0000123, "0,704120 ± 0,000012"}, {4550.3, 16001, "4550 ± 16000"},
  };
  // The value keeps the decimals of its 2σ rounded to two significant digits: 0.0996 becomes 0,10,
  // so 1500.318 shows as 1500,32.
  for (const auto& c : cases)
    EXPECT_EQ(BesideTwoSigma(c.Value, c.TwoSigma) + " ± " + TwoSigmaText(c.TwoSigma),
              QString::fromUtf8(c.Shown));
}

// A spreadsheet's "Unicode text": a byte-order mark, then UTF-16.
QByteArray Utf16(const char* text, bool littleEndian) {
  // The byte-order mark FF FE marks little-endian UTF-16 and FE FF big-endian.
  auto encode = QStringEncoder(littleEndian ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
  return QByteArray(littleEndian ? "\xff\xfe" : "\xfe\xff") + QByteArray(encode(QString::fromUtf8(text)));
}

TEST(TableFile, ReadsTheSavedTableAndSpreadsheetFiles) {
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    int Rows;
    std::optional<TStudy> Study;
    bool Errors;
    const char* FirstX;
  };
  // Covers a saved table with its caption, CR LF or LF, and a trailing empty row dropped; CSV with
  // ";" or ","; a Latin-1 é; UTF-16 with its mark; and CR alone. The study is taken from the
  // headings, and each number is rewritten with the decimal comma passed in.
  const TCase cases[] = {
      {"saved, CR LF", "R\xc3\xa9sultats\r\n87Rb/86Sr\t87Sr/86Sr\r\n1,5\t0,71\r\n2\t0,72\r\n\t\r\n",
       2, TStudy::RbSr, false, "1,5"},
      {"saved with errors, LF",
       "Résultats\n206Pb/204Pb\t207Pb/204Pb\tσ X\tσ Y\n18.2\t15.6\t0.02\t0.02\n\t\t\t\n", 1, TStudy::PbPb,
       true, "18,2"},
      {"CSV ; decimal comma", "x;y\n0,52;0,7114\n2,1;0,7338\n4,9;0,7736\n", 3, std::nullopt, false,
       "0,52"},
      {"CSV , decimal point, no heading", "0.52,0.7114\n2.1,0.7338\n", 2, std::nullopt, false,
       "0,52"},
      {"Latin-1 caption", "R\xe9sultats\r\n1\t2\r\n", 1, std::nullopt, false, "1"},
      {"UTF-16 LE with its mark", Utf16("87Rb\t87Sr\r\n1,5\t0,71\r\n", true), 1, TStudy::RbSr, false,
       "1,5"},
      {"UTF-16 BE with its mark", Utf16("1\t2\n3\t4", false), 2, std::nullopt, false, "1"},
      {"lines ended by CR alone", "x\ty\r1\t2\r3\t4\r", 2, std::nullopt, false, "1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto read = ReadTable(c.Bytes, QLatin1Char(','));
    ASSERT_TRUE(std::holds_alternative<TTableData>(read)) << std::get<QString>(read).toStdString();
    const TTableData& table = std::get<TTableData>(read);
    EXPECT_EQ(table.Rows.size(), c.Rows);
    EXPECT_EQ(table.Study, c.Study);
    EXPECT_EQ(table.HasUncertainties, c.Errors);
    EXPECT_EQ(table.Rows[0][0], QString::fromUtf8(c.FirstX));
  }
  // Each of these is refused with a message: empty input, text only, a word in a number cell, a
  // single column, a NUL byte, a malformed number, and nan.
  const QByteArray refused[] = {"",          "Une lettre\nrien d'autre\n", "a\tb\n1\tdeux\n",
                                "1\n2\n3\n", QByteArray("1\t2\0\n", 5),    "1.2.3\t4\n",
                                "nan\t1\n2\t3\n"};
  for (const QByteArray& bytes : refused) {
    SCOPED_TRACE(bytes.toStdString());
    const auto read = ReadTable(bytes, QLatin1Char(','));
    ASSERT_TRUE(std::holds_alternative<QString>(read));
    EXPECT_FALSE(std::get<QString>(read).isEmpty());
  }
  // A bad number in the first row is said, not taken for headings.
  EXPECT_TRUE(std::get<QString>(ReadTable("nan\t1\n2\t3\n", QLatin1Char(',')))
                  .contains(QStringLiteral("«\u00a0nan\u00a0» (ligne 1)")));
}

TEST(TableFile, PastedRowsTakeTheSeparatorInUse) {
  const QList<QStringList> rows =
      ReadPastedRows(QStringLiteral("0.52\t0,7114\n2.1\t0.7338\r\nabc\t3\n"), QLatin1Char(','));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0], (QStringList{"0,52", "0,7114"}));
  EXPECT_EQ(rows[1], (QStringList{"2,1", "0,7338"}));
  EXPECT_EQ(rows[2], (QStringList{"abc", "3"}));
}

}  // namespace
}  // namespace halvora
