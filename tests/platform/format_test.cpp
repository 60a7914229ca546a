/*
 * Tests number formatting and parsing against a decimal separator chosen at run time, then French
 * date formatting. Each number case is written with a comma; the parameterized fixture sets the
 * separator to a comma or a point before each test, and Expect rewrites the commas to match. Every
 * case therefore runs once per separator. Pattern formatting, the general, fixed and exponent
 * notations, and parsing with its error message are covered, followed by FormatDateTime on day
 * serials.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/format.h"

namespace halvora {
namespace {

// Every case is written with a decimal comma and run with both separators.
struct TFormatCase {
  const char* Pattern;
  // Held as long double so that values such as 50.00243377685546875 reach FormatFloat at their
  // full written precision.
  long double Value;
  const char* Expected;
};

class FormatWithSeparator : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override { SetDecimalSeparator(QLatin1Char(GetParam())); }
  void TearDown() override { SetDecimalSeparator(QChar()); }
  QString Expect(const char* withComma) const {
    // Every comma is replaced, so an expected text must hold no comma other than the decimal one.
    return QString::fromUtf8(withComma).replace(QLatin1Char(','), QLatin1Char(GetParam()));
  }
};

TEST_P(FormatWithSeparator, PatternsOfTheSimulations) {
  // A '#' digit is optional and a '0' digit required. For example, 8.56296 to four places is
  // 8,5630, and a '#' drops the trailing zero; 1.25 under 000.0 rounds up to 001,3.
  const TFormatCase cases[] = {
      {"######0.### ", 4.468f, "4,468 "},  // a single-precision time
      {"######0.### ", 0, "0 "},
      {"######0.### ", 100000, "100000 "},
      {"######0.### ", 0.0005, "0,001 "},  // halves round away from zero
      {"##0.#### %", 50.00243377685546875L, "50,0024 %"},
      {"##0.#### %", 100, "100 %"},
      {"#0.#### cpm/g", 8.56295967864990359L, "8,563 cpm/g"},
      {"#0.######", 0.0335123456, "0,033512"},
      {"##0.## ", 137.8049, "137,8 "},
      {"0.#####", 0.0584432, "0,05844"},
      {"0.####", 0.61764, "0,6176"},
      {"####0.## Ma", 1234.567, "1234,57 Ma"},
      {"##0.####", -1.23456, "-1,2346"},
      {"0.##", -0.001, "0"},  // rounds to zero: no sign
      {"0.##", 0.125, "0,13"},
      {"0.##", 2.675, "2,67"},  // the double lies below 2.675
      {"0.00", 1.5, "1,50"},
      {"000.0", 1.25, "001,3"},
      {"0", 99.5, "100"},
      {"##0.####", 0, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.Pattern), c.Value), Expect(c.Expected))
        << c.Pattern << " " << double(c.Value);
}

TEST_P(FormatWithSeparator, GeneralFixedAndExponentNotations) {
  EXPECT_EQ(FloatToStr(0.006), Expect("0,006"));
  // 300 × 2e-5 is not exactly 0.006 as a double, yet it prints the same. The general form shows at
  // most 15 significant digits, as 123456789012345678 rounding to 1,23456789012346E17 also shows.
  EXPECT_EQ(FloatToStr(300 * 2e-5), Expect("0,006"));
  EXPECT_EQ(FloatToStr(0.1 + 0.2), Expect("0,3"));
  EXPECT_EQ(FloatToStr(-2.5), Expect("-2,5"));
  EXPECT_EQ(FloatToStr(0), Expect("0"));
  EXPECT_EQ(FloatToStr(0.00001), Expect("0,00001"));
  EXPECT_EQ(FloatToStr(1.5e-7), Expect("1,5E-7"));
  EXPECT_EQ(FloatToStr(1e20), Expect("1E20"));
  EXPECT_EQ(FloatToStr(999999999999999.0), Expect("999999999999999"));
  EXPECT_EQ(FloatToStr(123456789012345678.0), Expect("1,23456789012346E17"));

  EXPECT_EQ(FloatToStrGeneral(3.14159, 3, 4), Expect("3,14"));
  // Precision 3 cannot hold the five integer digits of 12345, so the output switches to an
  // exponent padded to the 4 digits asked for. At 3 digits, 999.6 rounds to 1000 and drops its
  // zeros to give 1E3.
  EXPECT_EQ(FloatToStrGeneral(12345, 3, 4), Expect("1,23E0004"));
  EXPECT_EQ(FloatToStrGeneral(0.000001234, 4, 4), Expect("1,234E-0006"));
  EXPECT_EQ(FloatToStrGeneral(999.6, 3, 0), Expect("1E3"));

  EXPECT_EQ(FloatToStrFixed(1.5, 15, 2), Expect("1,50"));
  EXPECT_EQ(FloatToStrFixed(0, 15, 3), Expect("0,000"));
  EXPECT_EQ(FloatToStrFixed(-2.345, 15, 2), Expect("-2,35"));
  EXPECT_EQ(FloatToStrFixed(7, 15, 0), Expect("7"));
  // Fixed notation falls back to an exponent when the integer part, 5 digits here, exceeds the
  // precision of 2.
  EXPECT_EQ(FloatToStrFixed(12345.678, 2, 2), Expect("1,2E+4"));

  // The exponent always carries its sign and is padded to the digit count given, as 02 shows for a
  // count of 2.
  EXPECT_EQ(FloatToStrExponent(12000, 2, 0), Expect("1,2E+4"));
  EXPECT_EQ(FloatToStrExponent(0.0005, 2, 0), Expect("5,0E-4"));
  EXPECT_EQ(FloatToStrExponent(0, 2, 0), Expect("0,0E+0"));
  EXPECT_EQ(FloatToStrExponent(-123.456, 3, 2), Expect("-1,23E+02"));
}

TEST_P(FormatWithSeparator, ParsesTheSeparatorInUseAndRejectsTheOther) {
  EXPECT_DOUBLE_EQ(StrToFloat(Expect("1,5")), 1.5);
  EXPECT_DOUBLE_EQ(StrToFloat(Expect(" -2,5e3 ")), -2500);
  EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("+7")), 7);
  const QString other = GetParam() == ',' ? QStringLiteral("1.5") : QStringLiteral("1,5");
  // Each bad text must fail both ways: TryStrToFloat gives no value, and StrToFloat throws an
  // EConvertError that quotes the text.
  for (const QString& bad : {other, QStringLiteral("abc"), QString(), Expect("1,5,"),
                             QStringLiteral("1e"), QStringLiteral("--1"), QStringLiteral("inf")}) {
    EXPECT_FALSE(TryStrToFloat(bad).has_value()) << bad.toStdString();
    try {
      StrToFloat(bad);
      ADD_FAILURE() << "no error for " << bad.toStdString();
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(),
                QStringLiteral("'%1' n'est pas une valeur numérique correcte").arg(bad));
    }
  }
}

TEST(FormatDateTime, PatternsWithFrenchNames) {
  // 45000.75 is Wednesday 15 March 2023, 18:00.
  const std::pair<const char*, const char*> cases[] = {
      {"dd-mmm", "15-mars"},
      {"d/m/yy", "15/3/23"},
      {"dddd d mmmm yyyy", "mercredi 15 mars 2023"},
      {"hh:nn", "18:00"},
      {"h:mm", "18:00"},  // m after an hour is the minute
      {"'le' dd", "le 15"},
  };
  for (const auto& [pattern, expected] : cases)
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(pattern), 45000.75), QString::fromUtf8(expected))
        << pattern;
  // 3661 seconds past midnight is 1 h, 1 min and 1 s, written as 01:01:01.
  EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), 45000 + 1.0 / 86400 * 3661),
            QStringLiteral("15/03/2023 01:01:01"));
}

INSTANTIATE_TEST_SUITE_P(Separators, FormatWithSeparator, ::testing::Values(',', '.'),
                         [](const auto& info) {
                           return std::string(info.param == ',' ? "Comma" : "Point");
                         });

}  // namespace
}  // namespace halvora
