/*
 * Turns long double values into text and back, and writes dates through a letter pattern. Every
 * number writer passes its value through ToDecimal, which gives rounded decimal digits and the
 * position of the point; the writers then place those digits themselves, reading positions beyond
 * the stored digits as zeros through DigitAt. Each decimal point written or expected comes from
 * DecimalSeparator, so SetDecimalSeparator changes all of them at once; that override is the only
 * state kept between calls.
 */
#include "platform/format.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/dates.h"
#include "platform/errors.h"

namespace halvora {

namespace {

// Null while no override is set, in which case DecimalSeparator falls back to the locale.
QChar g_separatorOverride;

// A finite number as decimal digits: value = 0.Digits × 10^Exponent. Empty digits mean zero.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  // Position of the point before the digits: with Digits "13", Exponent 2 is 13, 0 is 0.13 and -1
  // is 0.013.
  int Exponent = 0;
  bool IsZero() const { return Digits.empty(); }
};

// Rounds |value| half away from zero to at most `precision` significant digits and at most
// `decimals` digits after the point, starting from its 18 leading significant digits.
TDecimal ToDecimal(long double value, int precision, int decimals) {
  TDecimal d;
  if (value == 0) return d;
  d.Negative = value < 0;
  char buffer[64];
  // "%.17Le" writes one digit, the point, 17 more digits and the exponent, such as
  // "1.25000000000000000e-01" for 0.125; the loop below gathers the 18 digits.
  std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
  std::string all(1, buffer[0]);
  const char* p = buffer + 2;  // skip "d."
  while (*p && *p != 'e') all += *p++;
  // The written exponent is for the d.ddd form; one more gives the 0.ddd form, so 0.125 gets
  // Exponent 0.
  d.Exponent = std::atoi(p + 1) + 1;

  // The digits to keep are the point position plus the allowed decimals, capped by the precision.
  // For 0.125 with two decimals this is min(18, 0 + 2) = 2; all[2] is '5', so "12" rounds up to
  // "13", which is 0.13.
  const long keep = std::min<long>(precision, static_cast<long>(d.Exponent) + decimals);
  // A value too small to reach the last allowed decimal rounds to zero without a sign: 0.0004 with
  // two decimals has Exponent -3, so keep is -1.
  if (keep < 0) return TDecimal{};
  if (keep < static_cast<long>(all.size())) {
    const bool roundUp = all[keep] >= '5';
    all.resize(keep);
    if (roundUp) {
      // When keep is 0 this loop does not run and the else branch turns the value into a single 1
      // one place higher: 0.006 with two decimals becomes 0.01.
      long i = keep - 1;
      while (i >= 0 && all[i] == '9') all[i--] = '0';
      if (i >= 0) {
        ++all[i];
      } else {
        all.assign(1, '1');  // 99.9 rounded up to 100: the zeros that follow are dropped below
        ++d.Exponent;
      }
    }
  }
  while (!all.empty() && all.back() == '0') all.pop_back();
  if (all.empty()) return TDecimal{};
  d.Digits = all;
  return d;
}

// Digit at position `index` of the decimal (0 is the first significant digit), '0' outside.
char DigitAt(const TDecimal& d, long index) {
  // Lets callers read integer places past the stored digits and fraction places before them:
  // Digits "13" with Exponent 4, read at 0 to 3, gives "1300".
  return index >= 0 && index < static_cast<long>(d.Digits.size()) ? d.Digits[index] : '0';
}

QString IntegerPart(const TDecimal& d) {
  QString text;
  // Writes Exponent digits, so nothing for values below 1 (Exponent 0 or less); callers write the
  // "0" themselves.
  for (long i = 0; i < d.Exponent; ++i) text += QChar(DigitAt(d, i));
  return text;
}

QString NonFinite(long double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The sign appears when the exponent is negative, or as '+' when plusSign is set; digits are
// padded to minDigits, so (-5, false, 2) gives "E-05".
QString ExponentText(int exponent, bool plusSign, int minDigits) {
  QString digits = QString::number(std::abs(exponent));
  while (digits.size() < minDigits) digits.prepend(QLatin1Char('0'));
  QString sign = exponent < 0 ? QStringLiteral("-") : (plusSign ? QStringLiteral("+") : QString());
  return QStringLiteral("E") + sign + digits;
}

bool IsPlaceholder(QChar c) {
  return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.');
}

}  // namespace

QChar DecimalSeparator() {
  if (!g_separatorOverride.isNull()) return g_separatorOverride;
  const QString point = QLocale().decimalPoint();
  // The locale gives the point as a string; its first character is used, '.' when it is empty.
  return point.isEmpty() ? QLatin1Char('.') : point.front();
}

void SetDecimalSeparator(QChar separator) {
  g_separatorOverride = separator;
}

QString FormatFloat(const QString& pattern, long double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  const auto first = std::find_if(pattern.begin(), pattern.end(), IsPlaceholder);
  // A non-empty pattern without any placeholder is returned as it stands, with no number in it; an
  // empty pattern gives the general format.
  if (first == pattern.end()) return pattern.isEmpty() ? FloatToStr(value) : pattern;
  // base() of the reverse iterator points one past the last placeholder, so the suffix starts
  // right after it.
  const auto last = std::find_if(pattern.rbegin(), pattern.rend(), IsPlaceholder).base();
  const QString prefix(pattern.begin(), first - pattern.begin());
  const QString suffix(last, pattern.end() - last);

  QString integerMask, fractionMask;
  bool afterPoint = false;
  // Characters between the first and last placeholder that are neither '0', '#' nor '.' are not
  // copied to the output; only the two masks are built from this span.
  for (auto it = first; it != last; ++it) {
    if (*it == QLatin1Char('.')) {
      afterPoint = true;
    } else if (*it == QLatin1Char('0') || *it == QLatin1Char('#')) {
      (afterPoint ? fractionMask : integerMask) += *it;
    }
  }
  const qsizetype firstZero = integerMask.indexOf(QLatin1Char('0'));
  // The integer part is padded to the count of mask digits from the first '0' on: "##0" requires 1
  // digit and "0##" requires 3.
  const int minInteger = firstZero < 0 ? 0 : int(integerMask.size() - firstZero);
  const int maxDecimals = int(fractionMask.size());
  // Decimals up to the last '0' of the fraction mask are kept even when zero: "0#" keeps 1, "#0"
  // keeps 2 and "##" keeps none.
  const int minDecimals = int(fractionMask.lastIndexOf(QLatin1Char('0')) + 1);

  // Only the mask's decimals limit the rounding here; 18 significant digits is the most ToDecimal
  // holds.
  const TDecimal d = ToDecimal(value, 18, maxDecimals);
  QString integer = IntegerPart(d);
  while (integer.size() < minInteger) integer.prepend(QLatin1Char('0'));
  QString fraction;
  // Fraction digits start at index Exponent. For 2.5 with "0.0#" they are "50"; the loop below
  // trims them to "5", written "2,5" when ',' is the separator.
  for (int i = 0; i < maxDecimals; ++i) fraction += QChar(DigitAt(d, d.Exponent + i));
  while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);

  QString text;
  // The minus sign goes before the prefix; a value rounded to zero, such as -0.001 with "0.00",
  // gets none.
  if (d.Negative && !d.IsZero()) text += QLatin1Char('-');
  text += prefix + integer;
  if (!fraction.isEmpty()) text += DecimalSeparator() + fraction;
  return text + suffix;
}

QString FloatToStr(long double value) {
  return FloatToStrGeneral(value, 15, 0);
}

QString FloatToStrGeneral(long double value, int precision, int exponentDigits) {
  if (!std::isfinite(value)) return NonFinite(value);
  // Precision is held to 1..18, the digits ToDecimal can give; 9999 decimals below leaves
  // precision as the only limit.
  precision = std::clamp(precision, 1, 18);
  const TDecimal d = ToDecimal(value, precision, 9999);
  if (d.IsZero()) return QStringLiteral("0");
  QString text = d.Negative ? QStringLiteral("-") : QString();
  const auto digits = QString::fromStdString(d.Digits);
  // Fixed notation applies when the point lies within the first `precision` places and at most
  // four zeros follow it. 0.00001 has Exponent -4 and gives "0,00001", while 0.000001 (Exponent
  // -5) gives "1E-6".
  if (d.Exponent <= precision && d.Exponent >= -4) {
    const QString integer = IntegerPart(d);
    text += integer.isEmpty() ? QStringLiteral("0") : integer;
    QString fraction;
    if (d.Exponent < 0)
      fraction = QString(-d.Exponent, QLatin1Char('0')) + digits;
    else
      fraction = digits.mid(d.Exponent);
    if (!fraction.isEmpty()) text += DecimalSeparator() + fraction;
    return text;
  }
  text += digits.front();
  if (digits.size() > 1) text += DecimalSeparator() + digits.mid(1);
  // In exponent form, 1.5e20 with precision 15 has Exponent 21 > 15, so its digits "15" give
  // "1,5E20".
  return text + ExponentText(d.Exponent - 1, false, exponentDigits);
}

QString FloatToStrExponent(long double value, int precision, int exponentDigits) {
  if (!std::isfinite(value)) return NonFinite(value);
  precision = std::clamp(precision, 1, 18);
  const TDecimal d = ToDecimal(value, precision, 9999);
  QString text = d.Negative && !d.IsZero() ? QStringLiteral("-") : QString();
  // Exactly `precision` digits are written, missing ones as zeros. 1234.5 with precision 4 rounds
  // to "1235" and gives "1,235E+3"; zero gives "0,000E+0", its exponent being forced to 0.
  text += QChar(DigitAt(d, 0));
  if (precision > 1) {
    text += DecimalSeparator();
    for (int i = 1; i < precision; ++i) text += QChar(DigitAt(d, i));
  }
  return text + ExponentText(d.IsZero() ? 0 : d.Exponent - 1, true, exponentDigits);
}

QString FloatToStrFixed(long double value, int precision, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  precision = std::clamp(precision, 1, 18);
  decimals = std::clamp(decimals, 0, 18);
  const TDecimal d = ToDecimal(value, precision, decimals);
  // The check comes after rounding, which may add an integer digit: 9999.7 with precision 4 rounds
  // to 10000, which has Exponent 5, so it takes the exponent form.
  if (d.Exponent > precision) return FloatToStrExponent(value, precision, 0);
  QString text = d.Negative && !d.IsZero() ? QStringLiteral("-") : QString();
  const QString integer = IntegerPart(d);
  text += integer.isEmpty() ? QStringLiteral("0") : integer;
  if (decimals > 0) {
    text += DecimalSeparator();
    // Exactly `decimals` digits are written from index Exponent on, with zeros past the rounded
    // digits.
    for (int i = 0; i < decimals; ++i) text += QChar(DigitAt(d, d.Exponent + i));
  }
  return text;
}

QString FormatDateTime(const QString& pattern, double value) {
  const QLocale french(QLocale::French);
  // Dates beyond the years 1 to 9999 are written as the nearest of them.
  const double days = std::isnan(value) ? 0 : std::clamp(std::floor(value), kFirstDay, kLastDay);
  const QDate date = DateOfDay(static_cast<qint64>(days));
  // Because days are floored, a negative value's fraction counts forward from the earlier day:
  // -1.25 gives day -2 at 18:00.
  const double fraction = value - days;
  // When the day was clamped, the fraction falls outside 0..1 and the time is midnight. Just below
  // the next day, llround can reach 86400000, which the clamp holds to the last millisecond.
  const qint64 ms = fraction > 0 && fraction < 1 ? std::llround(fraction * 86400000.0) : 0;
  const QTime time =
      QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::clamp<qint64>(ms, 0, 86399999)));
  QString out;
  bool afterHour = false;
  const qsizetype n = pattern.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = pattern[i];
    const QChar lower = c.toLower();
    qsizetype run = 1;
    while (i + run < n && pattern[i + run].toLower() == lower) ++run;
    auto padded = [](int v, int width) {
      return QString::number(v).rightJustified(width, QLatin1Char('0'));
    };
    // Quoted text is copied without its quotes up to the matching quote; an unclosed quote copies
    // the rest of the pattern.
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      const qsizetype close = pattern.indexOf(c, i + 1);
      const qsizetype end = close < 0 ? n : close;
      out += pattern.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    // This is tested before the letter runs, so the 'm' inside "am/pm" is never read as a month.
    if (pattern.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
      out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
      i += 5;
      continue;
    }
    if (lower == QLatin1Char('d')) {
      if (run == 1)
        out += QString::number(date.day());
      else if (run == 2)
        out += padded(date.day(), 2);
      else if (run == 3)
        out += french.dayName(date.dayOfWeek(), QLocale::ShortFormat);
      else
        out += french.dayName(date.dayOfWeek(), QLocale::LongFormat);
      afterHour = false;
    } else if (lower == QLatin1Char('m')) {
      // "m" or "mm" right after an hour field means minutes. ':' and the n, s and z fields leave
      // afterHour set, so "h:mm" gives minutes, while d, m and y clear it.
      if (afterHour && run <= 2)
        out += run == 1 ? QString::number(time.minute()) : padded(time.minute(), 2);
      else if (run == 1)
        out += QString::number(date.month());
      else if (run == 2)
        out += padded(date.month(), 2);
      else if (run == 3)
        out += french.monthName(date.month(), QLocale::ShortFormat);
      else
        out += french.monthName(date.month(), QLocale::LongFormat);
      afterHour = false;
    } else if (lower == QLatin1Char('y')) {
      // A run of three or more y's writes four digits.
      out += run <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
      afterHour = false;
    } else if (lower == QLatin1Char('h')) {
      out += run == 1 ? QString::number(time.hour()) : padded(time.hour(), 2);
      afterHour = true;
    } else if (lower == QLatin1Char('n')) {
      out += run == 1 ? QString::number(time.minute()) : padded(time.minute(), 2);
    } else if (lower == QLatin1Char('s')) {
      out += run == 1 ? QString::number(time.second()) : padded(time.second(), 2);
    } else if (lower == QLatin1Char('z')) {
      // "z" and "zz" write the milliseconds unpadded; three or more letters pad them to three
      // digits.
      out += run < 3 ? QString::number(time.msec()) : padded(time.msec(), 3);
    } else if (c == QLatin1Char('/')) {
      out += QLatin1Char('/');
    } else if (c == QLatin1Char(':')) {
      out += QLatin1Char(':');
    } else {
      // Any other character is copied as many times as it repeats.
      out += QString(run, c);
    }
    i += run;
  }
  return out;
}

std::optional<double> TryStrToFloat(QStringView text) {
  return TryStrToFloat(text, DecimalSeparator());
}

std::optional<double> TryStrToFloat(QStringView text, QChar separator) {
  const QStringView trimmed = text.trimmed();
  std::string plain;
  plain.reserve(trimmed.size());
  for (QChar c : trimmed) {
    // The separator in use becomes '.' for from_chars. A literal '.' that is not the separator, or
    // any character beyond ASCII, rejects the text, so "1.5" fails while ',' is the separator.
    if (c == separator) {
      plain += '.';
    } else if (c == QLatin1Char('.') || c.unicode() > 127) {
      return std::nullopt;  // a point that is not the separator in use, or a foreign character
    } else {
      plain += char(c.unicode());
    }
  }
  // from_chars accepts neither a leading '+' nor "inf"/"nan" spelled as words here.
  std::string_view view(plain);
  // After an optional '+', the first character must be a digit, a point or '-', and a '-' must be
  // followed by a digit or a point; this keeps "inf", "nan" and their negatives out.
  if (!view.empty() && view.front() == '+') view.remove_prefix(1);
  if (view.empty() || !(std::isdigit(static_cast<unsigned char>(view.front())) ||
                        view.front() == '.' || view.front() == '-'))
    return std::nullopt;
  if (view.front() == '-' && view.size() > 1 &&
      !(std::isdigit(static_cast<unsigned char>(view[1])) || view[1] == '.'))
    return std::nullopt;
  double result = 0;
  const auto [end, error] =
      std::from_chars(view.data(), view.data() + view.size(), result, std::chars_format::general);
  // The whole text must be consumed, so "12abc" stops at 'a' and fails; a value outside double's
  // range also fails through the error code.
  if (error != std::errc() || end != view.data() + view.size()) return std::nullopt;
  return result;
}

QString GroupThousands(const QString& number) {
  qsizetype start = 0;
  while (start < number.size() && !number[start].isDigit()) ++start;
  qsizetype end = start;
  while (end < number.size() && number[end].isDigit()) ++end;
  QString grouped = number;
  // Only the first run of digits is grouped, counted from its right end. Inserting from the right
  // leaves the positions still to visit unchanged: "-4103,44" gets one no-break space at index 2,
  // giving "-4 103,44".
  for (qsizetype at = end - 3; at > start; at -= 3) grouped.insert(at, QChar(0x00A0));
  return grouped;
}

double StrToFloat(const QString& text) {
  if (auto value = TryStrToFloat(text)) return *value;
  throw EConvertError(NotANumberMessage(text));
}

}  // namespace halvora
