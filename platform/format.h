#pragma once

// Number formatting and parsing for every user-visible number of the program.
//
// Numbers are first turned into decimal digits (at most 18 significant, as the extended-precision
// values of the simulations carry) and then rounded half away from zero on those digits, so that
// a value such as 0.125 written with two decimals gives "0,13". Every function writes the system
// decimal separator, which tests can replace with SetDecimalSeparator.

#include <QChar>
#include <QString>
#include <optional>

namespace halvora {

// The decimal separator in use: the override when one is set, else the system locale's.
QChar DecimalSeparator();
// Overrides the decimal separator (tests use "," and "."); a null QChar restores the system's.
void SetDecimalSeparator(QChar separator);

// A number written with a pattern of one section: "0" a digit always written, "#" a digit written
// when significant, "." the decimal separator's place; other characters are copied unchanged.
// The number is rounded to the pattern's number of decimal places.
QString FormatFloat(const QString& pattern, long double value);

// The shortest general format: up to 15 significant digits, no trailing zeros.
QString FloatToStr(long double value);

// General format: `precision` significant digits, fixed notation when the value has at most
// `precision` integer digits and is at least 0.00001 in magnitude, otherwise exponent notation
// ("1,5E20", "4E-5") with at least `exponentDigits` exponent digits (0 to 4).
QString FloatToStrGeneral(long double value, int precision, int exponentDigits);

// Fixed notation: rounded to `precision` significant digits and `decimals` decimals, always
// written with exactly `decimals` decimals; exponent notation when the value has more integer
// digits than `precision`.
QString FloatToStrFixed(long double value, int precision, int decimals);

// Exponent notation "-d,ddd E+xx": `precision` significant digits, zeros kept, exponent with its
// sign and at least `exponentDigits` digits.
QString FloatToStrExponent(long double value, int precision, int exponentDigits);

// A date/time (days since 30 December 1899, the fraction being the time of day) written with a
// pattern: d dd ddd dddd (day, French day names), m mm mmm mmmm (month, French month names;
// minutes after an hour), yy yyyy, h hh, n nn (minutes), s ss, z zzz, am/pm, "/" and ":" as
// the date and time separators, and text between quotes copied as is.
QString FormatDateTime(const QString& pattern, double value);

// Parses a number written with the decimal separator in use, with optional sign, exponent and
// surrounding blanks. Throws EConvertError quoting the text when it is not a number.
double StrToFloat(const QString& text);
// The same without the exception.
std::optional<double> TryStrToFloat(QStringView text);

// A number's digits with its thousands set apart by a no-break space ("4 103,44").
QString GroupThousands(const QString& number);
// The same with `separator` as the decimal separator (what DecimalSeparator() gives, read once
// for many numbers).
std::optional<double> TryStrToFloat(QStringView text, QChar separator);

}  // namespace halvora
