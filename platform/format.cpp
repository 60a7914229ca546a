#include "platform/format.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/errors.h"

namespace halvora {

namespace {

QChar g_separatorOverride;

// A finite number as decimal digits: value = 0.Digits × 10^Exponent. Empty digits mean zero.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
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
  std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
  std::string all(1, buffer[0]);
  const char* p = buffer + 2;  // skip "d."
  while (*p && *p != 'e') all += *p++;
  d.Exponent = std::atoi(p + 1) + 1;

  const long keep = std::min<long>(precision, static_cast<long>(d.Exponent) + decimals);
  if (keep < 0) return TDecimal{};
  if (keep < static_cast<long>(all.size())) {
    const bool roundUp = all[keep] >= '5';
    all.resize(keep);
    if (roundUp) {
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
  return index >= 0 && index < static_cast<long>(d.Digits.size()) ? d.Digits[index] : '0';
}

QString IntegerPart(const TDecimal& d) {
  QString text;
  for (long i = 0; i < d.Exponent; ++i) text += QChar(DigitAt(d, i));
  return text;
}

QString NonFinite(long double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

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
  return point.isEmpty() ? QLatin1Char('.') : point.front();
}

void SetDecimalSeparator(QChar separator) {
  g_separatorOverride = separator;
}

QString FormatFloat(const QString& pattern, long double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  const auto first = std::find_if(pattern.begin(), pattern.end(), IsPlaceholder);
  if (first == pattern.end()) return pattern.isEmpty() ? FloatToStr(value) : pattern;
  const auto last = std::find_if(pattern.rbegin(), pattern.rend(), IsPlaceholder).base();
  const QString prefix(pattern.begin(), first - pattern.begin());
  const QString suffix(last, pattern.end() - last);

  QString integerMask, fractionMask;
  bool afterPoint = false;
  for (auto it = first; it != last; ++it) {
    if (*it == QLatin1Char('.')) {
      afterPoint = true;
    } else if (*it == QLatin1Char('0') || *it == QLatin1Char('#')) {
      (afterPoint ? fractionMask : integerMask) += *it;
    }
  }
  const qsizetype firstZero = integerMask.indexOf(QLatin1Char('0'));
  const int minInteger = firstZero < 0 ? 0 : int(integerMask.size() - firstZero);
  const int maxDecimals = int(fractionMask.size());
  const int minDecimals = int(fractionMask.lastIndexOf(QLatin1Char('0')) + 1);

  const TDecimal d = ToDecimal(value, 18, maxDecimals);
  QString integer = IntegerPart(d);
  while (integer.size() < minInteger) integer.prepend(QLatin1Char('0'));
  QString fraction;
  for (int i = 0; i < maxDecimals; ++i) fraction += QChar(DigitAt(d, d.Exponent + i));
  while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);

  QString text;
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
  precision = std::clamp(precision, 1, 18);
  const TDecimal d = ToDecimal(value, precision, 9999);
  if (d.IsZero()) return QStringLiteral("0");
  QString text = d.Negative ? QStringLiteral("-") : QString();
  const auto digits = QString::fromStdString(d.Digits);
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
  return text + ExponentText(d.Exponent - 1, false, exponentDigits);
}

QString FloatToStrExponent(long double value, int precision, int exponentDigits) {
  if (!std::isfinite(value)) return NonFinite(value);
  precision = std::clamp(precision, 1, 18);
  const TDecimal d = ToDecimal(value, precision, 9999);
  QString text = d.Negative && !d.IsZero() ? QStringLiteral("-") : QString();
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
  if (d.Exponent > precision) return FloatToStrExponent(value, precision, 0);
  QString text = d.Negative && !d.IsZero() ? QStringLiteral("-") : QString();
  const QString integer = IntegerPart(d);
  text += integer.isEmpty() ? QStringLiteral("0") : integer;
  if (decimals > 0) {
    text += DecimalSeparator();
    for (int i = 0; i < decimals; ++i) text += QChar(DigitAt(d, d.Exponent + i));
  }
  return text;
}

std::optional<double> TryStrToFloat(const QString& text) {
  const QString trimmed = text.trimmed();
  const QChar separator = DecimalSeparator();
  std::string plain;
  plain.reserve(trimmed.size());
  for (QChar c : trimmed) {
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
  if (error != std::errc() || end != view.data() + view.size()) return std::nullopt;
  return result;
}

double StrToFloat(const QString& text) {
  if (auto value = TryStrToFloat(text)) return *value;
  throw EConvertError(NotANumberMessage(text));
}

}  // namespace halvora
