/*
 * Each new series gets its look from its number, and its changes reach the listeners of
 * TDataSeries. Setters go through Store, which notifies only when the value actually changes.
 * Between SetUpdating(true) and SetUpdating(false), notices are held back, and a single deferred
 * notice follows at the end.
 */
#include "plot/model/series.h"

namespace halvora {

namespace {

// Numbers 2 to 5 each get their own color; 1 and every other number get green.
TColor ColorFor(int number) {
  switch (number) {
    case 2:
      return colors::Blue;
    case 3:
      return colors::Red;
    case 4:
      return colors::Gray;
    case 5:
      return colors::Maroon;
    default:
      return colors::Green;
  }
}

// Numbers 1 and 5 share squares; 2 and any number outside 1 to 5 get circles.
TPointShape ShapeFor(int number) {
  switch (number) {
    case 1:
    case 5:
      return pt_Square;
    case 3:
      return pt_Diamond;
    case 4:
      return pt_Cross;
    default:
      return pt_Circle;
  }
}

// Numbers 2 to 5 get dashed or dotted lines; every other number gets a solid line.
TPenStyle StyleFor(int number) {
  switch (number) {
    case 2:
      return psDash;
    case 3:
      return psDot;
    case 4:
      return psDashDot;
    case 5:
      return psDashDotDot;
    default:
      return psSolid;
  }
}

}  // namespace

// Series 5 and later start with hollow points, because fillPoints_ is true only below 5; line and
// point colors start the same.
TSeries::TSeries(int number, TAxis* yAxis, TAxis* secondYAxis, bool duplicatesAllowed)
    : number_(number),
      firstYAxis_(yAxis),
      secondYAxis_(secondYAxis),
      fillPoints_(number < 5),
      lineColor_(ColorFor(number)),
      pointColor_(ColorFor(number)),
      pointShape_(ShapeFor(number)),
      lineStyle_(StyleFor(number)),
      axis_(yAxis) {
  SetSeriesName(QStringLiteral("Series %1").arg(number));
  // A new series has no points to sift.
  SetDuplicatesAllowed(duplicatesAllowed);
}

TSeries::~TSeries() {
  NotifyDestroyed();  // while the series is whole: its graph reads its number
}

void TSeries::SetPointShape(TPointShape value) {
  if (value == pointShape_) return;
  pointShape_ = value;
  // The size is adjusted directly rather than through Store, so one notice covers both the shape
  // and the size change.
  if (value != pt_Steps) {
    if (pointSize_ < 2) pointSize_ = 2;
    if (pointSize_ % 2) ++pointSize_;
  }
  DoChange(ckAttributes);
}

void TSeries::SetPointSize(std::uint16_t value) {
  if (pointShape_ != pt_Steps) {
    if (value < 2) value = 2;
    if (value % 2) ++value;
  }
  // Store compares the adjusted size, so asking for 5 when the size is already 6 sends no notice.
  Store(pointSize_, value);
}

void TSeries::StoreBound(double& field, double value) {
  if (field == value) return;
  field = value;
  // A new bound sends a notice only in fixed bounds mode; in any other mode it is stored silently.
  if (boundsMode_ == bmFixed) DoChange(ckAttributes);
}

void TSeries::SetUpdating(bool value) {
  // Starting an update drops any notice still pending, so only changes made inside this bracket
  // count.
  if (value) {
    updating_ = true;
    pending_ = false;
    return;
  }
  updating_ = false;
  // The flag is a plain bool, not a count, so the first false ends the whole bracket; the deferred
  // notice goes out only if some change arrived meanwhile.
  if (pending_) {
    pending_ = false;
    DoChange(ckDeferred);
  }
}

void TSeries::DoChange(std::uint8_t kind) {
  if (updating_) {
    pending_ = true;
    return;
  }
  TDataSeries::DoChange(kind);
}

void TSeries::DoTooManyPoints() {
  // Listeners hear of the overflow before the base class handles it.
  NotifyListeners(ckTooManyPoints);
  TDataSeries::DoTooManyPoints();
}

}  // namespace halvora
