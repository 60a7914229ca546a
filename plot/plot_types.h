#pragma once

// Enumerations shared by the drawing side of the plot library.

#include <cstdint>

namespace halvora {

class TPlotGraph;

// Pen styles keep their stored numbering.
enum TPenStyle : std::uint8_t {
  psSolid = 0,
  psDash = 1,
  psDot = 2,
  psDashDot = 3,
  psDashDotDot = 4
};

enum TPointShape : std::uint8_t { pt_Square, pt_Circle, pt_Diamond, pt_Cross, pt_Steps };

enum TLegendStyle : std::uint8_t { lsAcross, lsDown };

enum TBorderStyle : std::uint8_t { bsNone, bsSingle };

enum TAxisOffsetType : std::uint8_t { ao_Minimum, ao_Maximum, ao_percentage, ao_absolute };

enum TDateticks : std::uint8_t {
  dt_minute,
  dt_5minute,
  dt_halfhourly,
  dt_hourly,
  dt_daily,
  dt_weekly,
  dt_monthly,
  dt_2monthly,
  dt_quarterly,
  dt_annually,
  dt_decade,
  dt_century,
  dt_custom,
};

}  // namespace halvora
