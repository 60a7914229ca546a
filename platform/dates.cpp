#include "platform/dates.h"

#include <algorithm>
#include <cmath>

namespace halvora {

namespace {

constexpr qint64 kJulianDayOfZero = 2415019;  // 30 December 1899

}  // namespace

QDate DateOfDay(qint64 day) {
  return QDate::fromJulianDay(kJulianDayOfZero +
                              std::clamp(day, qint64(kFirstDay), qint64(kLastDay)));
}

QDate DateOf(double value) {
  // Clamped (NaN to day zero) before any conversion to an integer.
  const double day =
      std::isnan(value) ? 0 : std::clamp(std::floor(value + 1e-9), kFirstDay, kLastDay);
  return DateOfDay(static_cast<qint64>(day));
}

double DateValue(const QDate& date) {
  if (!date.isValid()) return 0;
  return static_cast<double>(date.toJulianDay() - kJulianDayOfZero);
}

int DayOfWeek(const QDate& date) {
  return date.dayOfWeek() % 7 + 1;
}

}  // namespace halvora
