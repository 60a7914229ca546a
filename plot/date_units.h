#pragma once

// Date/time values as days since 30 December 1899, the fraction being the time of day, and the
// calendar units of date axes.

#include <QDate>

#include "plot/plot_types.h"

namespace halvora {

QDate DateOf(double value);
double DateValue(const QDate& date);
// Day of the week, Sunday = 1 … Saturday = 7.
int DayOfWeek(const QDate& date);
// The start of the unit that holds `value`, and the next unit boundary at or after it.
double FloorToUnit(double value, TDateticks unit);
double CeilToUnit(double value, TDateticks unit);
// The boundary one unit after the boundary `value`.
double NextUnit(double value, TDateticks unit);

}  // namespace halvora
