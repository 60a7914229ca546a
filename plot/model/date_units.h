#pragma once

// The calendar units of date axes: their tick intervals, the rounding of a date/time value to a
// unit and the step to the next unit. Date/time values are those of platform/dates.h.

#include "platform/dates.h"
#include "plot/model/plot_types.h"

namespace halvora {

// The tick interval of a unit in days (30 for a month, 365 for a year …); 0 for dt_custom.
double UnitInterval(TDateticks unit);
// The start of the unit that holds `value`, and the next unit boundary at or after it.
double FloorToUnit(double value, TDateticks unit);
double CeilToUnit(double value, TDateticks unit);
// The boundary one unit after the boundary `value`.
double NextUnit(double value, TDateticks unit);

}  // namespace halvora
