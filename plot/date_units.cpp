/*
 * Converts between date values (a count of days whose fraction is the time of day) and QDate, and
 * rounds such values to the boundaries of date-axis tick units. Units of minutes and hours are
 * handled arithmetically on the fraction of a day. Days and weeks are fixed day counts.
 * Month-based units from one month to a century go through QDate, so month lengths and years come
 * from the calendar. FloorToUnit, CeilToUnit and NextUnit together let a caller find the first
 * tick at or after a value and step from tick to tick.
 */
#include "plot/date_units.h"

#include <cmath>

namespace halvora {

namespace {

// Adding a value's whole days to this Julian day number gives the Julian day of its QDate.
// DateValue subtracts it back.
constexpr qint64 kJulianDayOfZero = 2415019;  // 30 December 1899
constexpr double kMinutesPerDay = 1440;

// Whole minutes since day zero, robust to the rounding of a fraction of a day.
double MinuteUnits(double value, double minutes, bool up) {
  // For example, 0.5 (noon) in hourly units is 0.5 × 1440 / 60 = 12 units.
  const double units = value * kMinutesPerDay / minutes;
  const double nearest = std::round(units);
  // A value within 1e-6 of a whole unit is taken as that unit, so that 11.9999999 hours, left by
  // rounding a fraction of a day, floors to 12 and not 11. Otherwise, 12.3 floors to 12 or ceils
  // to 13 units.
  if (std::fabs(units - nearest) < 1e-6) return nearest * minutes / kMinutesPerDay;
  return (up ? std::ceil(units) : std::floor(units)) * minutes / kMinutesPerDay;
}

// The number of months in a month-based unit. It is 0 for units of minutes, hours, days and weeks,
// which NextUnit steps by fixed amounts instead.
int MonthsOf(TDateticks unit) {
  switch (unit) {
    case dt_monthly:
      return 1;
    case dt_2monthly:
      return 2;
    case dt_quarterly:
      return 3;
    case dt_annually:
      return 12;
    case dt_decade:
      return 120;
    case dt_century:
      return 1200;
    default:
      return 0;
  }
}

// The first day of the calendar unit that holds `date`.
QDate UnitStart(const QDate& date, TDateticks unit) {
  switch (unit) {
    case dt_weekly:
      // The week starts on Sunday. A Wednesday has DayOfWeek 4, so this goes back 3 days.
      return date.addDays(-(DayOfWeek(date) - 1));
    case dt_monthly:
      return QDate(date.year(), date.month(), 1);
    case dt_2monthly:
      // Months pair as January–February, March–April and so on. For April (4): (4 − 1) / 2 × 2 + 1
      // = 3, which is March.
      return QDate(date.year(), (date.month() - 1) / 2 * 2 + 1, 1);
    case dt_quarterly:
      // For August (8): (8 − 1) / 3 × 3 + 1 = 7, which is July.
      return QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1);
    case dt_annually:
      return QDate(date.year(), 1, 1);
    case dt_decade:
      // Integer division drops the last digit: 1987 gives 1980. The century case likewise gives
      // 1900.
      return QDate(date.year() / 10 * 10, 1, 1);
    case dt_century:
      return QDate(date.year() / 100 * 100, 1, 1);
    default:
      return date;
  }
}

}  // namespace

QDate DateOf(double value) {
  // The 1e-9 lets a value a hair below a whole day, such as 45000.9999999999, count as the next
  // day. Negative values floor toward the earlier day: −0.5 gives day −1.
  return QDate::fromJulianDay(kJulianDayOfZero + static_cast<qint64>(std::floor(value + 1e-9)));
}

double DateValue(const QDate& date) {
  return static_cast<double>(date.toJulianDay() - kJulianDayOfZero);
}

int DayOfWeek(const QDate& date) {
  // QDate counts Monday as 1 and Sunday as 7. Taking it modulo 7 and adding 1 maps Sunday to 1 and
  // Monday to 2.
  return date.dayOfWeek() % 7 + 1;
}

double FloorToUnit(double value, TDateticks unit) {
  switch (unit) {
    case dt_minute:
      return MinuteUnits(value, 1, false);
    case dt_5minute:
      return MinuteUnits(value, 5, false);
    case dt_halfhourly:
      return MinuteUnits(value, 30, false);
    case dt_hourly:
      return MinuteUnits(value, 60, false);
    case dt_daily:
      // Drops the time of day, using the same whole-day rounding as DateOf.
      return DateValue(DateOf(value));
    default:
      return DateValue(UnitStart(DateOf(value), unit));
  }
}

double CeilToUnit(double value, TDateticks unit) {
  switch (unit) {
    case dt_minute:
      return MinuteUnits(value, 1, true);
    case dt_5minute:
      return MinuteUnits(value, 5, true);
    case dt_halfhourly:
      return MinuteUnits(value, 30, true);
    case dt_hourly:
      return MinuteUnits(value, 60, true);
    default: {
      const double start = FloorToUnit(value, unit);
      // A value already on a boundary is its own ceiling. Otherwise the next boundary is returned:
      // 45000.25 in days floors to 45000 and ceils to 45001.
      return std::fabs(start - value) < 1e-9 ? start : NextUnit(start, unit);
    }
  }
}

double NextUnit(double value, TDateticks unit) {
  switch (unit) {
    case dt_minute:
      return value + 1 / kMinutesPerDay;
    case dt_5minute:
      return value + 5 / kMinutesPerDay;
    case dt_halfhourly:
      return value + 30 / kMinutesPerDay;
    case dt_hourly:
      return value + 60 / kMinutesPerDay;
    case dt_daily:
      return value + 1;
    case dt_weekly:
      return value + 7;
    default: {
      const int months = MonthsOf(unit);
      // A unit without months that reached here has no step, and the value comes back unchanged.
      if (months == 0) return value;
      // Starts from the unit that holds the value, so a value inside a quarter steps to the start
      // of the next quarter. Decades and centuries step by 120 and 1200 months.
      return DateValue(UnitStart(DateOf(value), unit).addMonths(months));
    }
  }
}

}  // namespace halvora
