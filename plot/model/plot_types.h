#pragma once

// Enumerations of the plot model. Their numbering is the one the graph stream stores.

#include <cstdint>

namespace halvora {

// Pen styles.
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

// The fits a series can draw (its RegressionType).
enum TRegressionType : std::uint8_t {
  rtNone = 0,
  rtLinear = 1,
  rtMedianLine = 2,
  rtQuadratic = 3,
  rtSpline = 4,
  rtLocalWeighted = 5,
  rtExponentialSmoothing = 6,
  rtRunningAverage = 7,
};

// What the legend shows of a series (its ShowInLegend).
enum TLegendEntry : std::uint8_t {
  leHidden = 0,
  leName = 1,
  leNameAndSymbol = 2,
  leNameAndLine = 3,
  leNameLineAndSymbol = 4,
};

// The horizontal lines a series draws at its bounds (its BoundsMode): the fixed Upper and Lower
// bounds, or the mean of the Y values ± 1, 2 or 3 standard deviations, or all three pairs.
enum TBoundsMode : std::uint8_t {
  bmNone = 0,
  bmFixed = 1,
  bmOneSigma = 2,
  bmTwoSigma = 3,
  bmThreeSigma = 4,
  bmAllSigmas = 5,
};

// The kinds of mark (a mark's MarkType).
enum TMarkType : std::uint8_t {
  mkVertical = 0,    // a vertical line at X1
  mkHorizontal = 1,  // a horizontal line at Y1
  mkSquare = 2,      // a square of half-size X2 pixels around (X1, Y1)
  mkSegment = 3,     // a segment from (X1, Y1) to (X2, Y2)
};

// The last value of each enumeration read from a stream; anything beyond reads as the first.
template <typename E>
constexpr int LastOf();
template <>
constexpr int LastOf<TPenStyle>() {
  return psDashDotDot;
}
template <>
constexpr int LastOf<TPointShape>() {
  return pt_Steps;
}
template <>
constexpr int LastOf<TLegendStyle>() {
  return lsDown;
}
template <>
constexpr int LastOf<TBorderStyle>() {
  return bsSingle;
}
template <>
constexpr int LastOf<TAxisOffsetType>() {
  return ao_absolute;
}
template <>
constexpr int LastOf<TDateticks>() {
  return dt_custom;
}

// What a change of a graph asks of the views that show it.
enum class TGraphChange : std::uint8_t {
  Look,          // a setting that shows: repaint while plotting
  Range,         // an axis range or step: the rescale notification, then a repaint
  Duplicates,    // every series took the new duplicate rule: repaint even while not plotting
  ErrorCaption,  // the caption shown in place of an invalid axis' title
  FontInPlace,   // a font changed in place: repaint unless the view is drawing on a printer
  Series,        // points or attributes of a series: repaint while plotting
  SeriesAdded,
  SeriesRemoved,
  TooManyPoints,
  Reset,  // every setting back to its default at once, before a stream is read
};

}  // namespace halvora
