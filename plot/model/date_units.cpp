#include "plot/model/date_units.h"

#include <cmath>

namespace halvora {

namespace {

constexpr double kMinutesPerDay = 1440;

// Each unit once: its tick interval, and its length in minutes, days or months (one of them).
struct TUnit {
  double Interval;
  int Minutes, Days, Months;
};
constexpr TUnit kUnits[] = {
    {1 / kMinutesPerDay, 1, 0, 0},    // dt_minute
    {5 / kMinutesPerDay, 5, 0, 0},    // dt_5minute
    {30 / kMinutesPerDay, 30, 0, 0},  // dt_halfhourly
    {60 / kMinutesPerDay, 60, 0, 0},  // dt_hourly
    {1, 0, 1, 0},                     // dt_daily
    {7, 0, 7, 0},                     // dt_weekly
    {30, 0, 0, 1},                    // dt_monthly
    {61, 0, 0, 2},                    // dt_2monthly
    {91, 0, 0, 3},                    // dt_quarterly
    {365, 0, 0, 12},                  // dt_annually
    {3654, 0, 0, 120},                // dt_decade
    {36540, 0, 0, 1200},              // dt_century
    {0, 0, 0, 0},                     // dt_custom
};

const TUnit& UnitOf(TDateticks unit) {
  return kUnits[unit <= dt_custom ? unit : dt_custom];
}

// Whole units of `minutes` since day zero, robust to the rounding of a fraction of a day.
double MinuteUnits(double value, double minutes, bool up) {
  const double units = value * kMinutesPerDay / minutes;
  const double nearest = std::round(units);
  if (std::fabs(units - nearest) < 1e-6) return nearest * minutes / kMinutesPerDay;
  return (up ? std::ceil(units) : std::floor(units)) * minutes / kMinutesPerDay;
}

// The first day of the calendar unit that holds `date`: weeks start on Sunday, two-month units
// on the 1st of an odd month, quarters in January, April, July and October.
QDate UnitStart(const QDate& date, TDateticks unit) {
  const int months = UnitOf(unit).Months;
  if (unit == dt_weekly) return date.addDays(-(DayOfWeek(date) - 1));
  if (months == 0) return date;
  if (months < 12) return QDate(date.year(), (date.month() - 1) / months * months + 1, 1);
  const int years = months / 12;
  return QDate(date.year() / years * years, 1, 1);
}

}  // namespace

double UnitInterval(TDateticks unit) {
  return UnitOf(unit).Interval;
}

double FloorToUnit(double value, TDateticks unit) {
  if (const int minutes = UnitOf(unit).Minutes) return MinuteUnits(value, minutes, false);
  return DateValue(UnitStart(DateOf(value), unit));
}

double CeilToUnit(double value, TDateticks unit) {
  if (const int minutes = UnitOf(unit).Minutes) return MinuteUnits(value, minutes, true);
  const double start = FloorToUnit(value, unit);
  return std::fabs(start - value) < 1e-9 ? start : NextUnit(start, unit);
}

double NextUnit(double value, TDateticks unit) {
  const TUnit& u = UnitOf(unit);
  if (u.Minutes) return value + u.Minutes / kMinutesPerDay;
  if (u.Days) return value + u.Days;
  if (u.Months == 0) return value;
  return DateValue(UnitStart(DateOf(value), unit).addMonths(u.Months));
}

}  // namespace halvora
