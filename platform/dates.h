#pragma once

// Date/time values as the program keeps them: days since 30 December 1899, the fraction being the
// time of day. Day zero is defined here and nowhere else.

#include <QDate>

namespace halvora {

// The first and the last day a date/time value may hold: 1 January 1 and 31 December 9999.
constexpr double kFirstDay = -693593, kLastDay = 2958465;

// The date of a whole day number, held within kFirstDay..kLastDay.
QDate DateOfDay(qint64 day);
// The date of a date/time value; a value a hair below midnight (a sum of fractions of a day)
// counts as the next day.
QDate DateOf(double value);
double DateValue(const QDate& date);
// Day of the week, Sunday = 1 … Saturday = 7.
int DayOfWeek(const QDate& date);

}  // namespace halvora
