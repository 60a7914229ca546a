#include "platform/dates.h"

#include <cmath>

namespace halvora {

namespace {

constexpr qint64 kJulianDayOfZero = 2415019;  // 30 December 1899

}  // namespace

QDate DateOfDay(qint64 day) {
  return QDate::fromJulianDay(kJulianDayOfZero + day);
}

QDate DateOf(double value) {
  return DateOfDay(static_cast<qint64>(std::floor(value + 1e-9)));
}

double DateValue(const QDate& date) {
  return static_cast<double>(date.toJulianDay() - kJulianDayOfZero);
}

int DayOfWeek(const QDate& date) {
  return date.dayOfWeek() % 7 + 1;
}

}  // namespace halvora
