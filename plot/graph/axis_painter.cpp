/*
 * Draws one axis of the graph: gridlines, ticks, labels, the axis line and its title, placed where
 * the axis meets the axis it crosses. Draw first asks Position for that place, then draws
 * gridlines, ticks, labels and the line in that order, and finally the title, pushed out past the
 * labels by the extent DrawLabels returns. An axis whose scale is not valid gets only the error
 * caption as its title. Gridlines are written straight into the image when the target has one,
 * else drawn through the painter.
 */
#include "plot/graph/axis_painter.h"

#include <algorithm>
#include <optional>

namespace halvora {

using namespace drawing;

// Without a valid crossing scale the axis sits on the plot area's edge for its kind; otherwise the
// offset type picks a value on the crossing axis, mapped to pixels. For example ao_percentage with
// offset 25 on a crossing axis from 0 to 200 gives the value 50.
int TAxisPainter::Position(const TDrawTarget& target, const TAxis& axis, const TAxis& cross,
                           const TScaleMap& crossMap) const {
  if (!cross.ScaleValid()) {
    switch (axis.Kind()) {
      case TAxis::TKind::X:
        return target.H - d_.BottomMargin();
      case TAxis::TKind::Y:
        return d_.LeftMargin();
      case TAxis::TKind::Y2:
        return target.W - d_.RightMargin();
    }
  }
  // Start value for any offset type not listed in the switch.
  double at = cross.Min();
  switch (axis.OffsetType()) {
    case ao_Minimum:
      at = cross.Min();
      break;
    case ao_Maximum:
      at = cross.Max();
      break;
    case ao_percentage:
      at = cross.Min() + (cross.Max() - cross.Min()) * axis.Offset() / 100;
      break;
    case ao_absolute:
      at = axis.Offset();
      break;
  }
  return crossMap(at);
}

void TAxisPainter::Draw(TDrawTarget& target, const TAxis& axis, const TScaleMap& map,
                        const TScaleDiv& div, const TAxis& cross, const TScaleMap& crossMap) const {
  const int position = Position(target, axis, cross, crossMap);
  // Nothing but the error caption is drawn, at the axis position with no label extent.
  if (!axis.ScaleValid()) {
    DrawTitle(target, axis, a_.ErrorCaption(), position, 0);
    return;
  }
  QPainter& p = target.Painter();
  const bool horizontal = axis.Kind() == TAxis::TKind::X;
  // Gridlines come first so ticks and the axis line paint over them; they span the crossing axis
  // from Min to Max, so they need its scale to be valid.
  if (axis.Gridlines() && cross.ScaleValid())
    DrawGridlines(target, axis, map, div, cross, crossMap);
  if (!axis.ShowAxis()) return;

  const int tick = d_.TickLength();
  if (a_.ShowTicks()) {
    p.setPen(MakePen(a_.AxesColor(), psSolid));
    // Unreversed, X ticks point down (growing y) and Y ticks point left; reversed, both point the
    // other way.
    const int direction = axis.Reversed() ? -1 : 1;
    for (const TScaleTick& t : div.Ticks) {
      const int at = map(t.Value);
      if (horizontal)
        p.drawLine(at, position, at, position + direction * tick);
      else
        p.drawLine(position, at, position - direction * tick, at);
    }
  }
  // For X this is the label height; for Y it is the width of the last label written, not of the
  // widest one.
  const int labelExtent = a_.ShowGraphLabels() ? DrawLabels(target, axis, map, div, position) : 0;

  p.setPen(MakePen(a_.AxesColor(), psSolid));
  if (horizontal)
    p.drawLine(map(axis.Min()), position, map(axis.Max()), position);
  else
    p.drawLine(position, map(axis.Min()), position, map(axis.Max()));
  DrawTitle(target, axis, axis.Title(), position, labelExtent);
}

void TAxisPainter::DrawGridlines(TDrawTarget& target, const TAxis& axis, const TScaleMap& map,
                                 const TScaleDiv& div, const TAxis& cross,
                                 const TScaleMap& crossMap) const {
  QPainter& p = target.Painter();
  const bool horizontal = axis.Kind() == TAxis::TKind::X;
  // Dotted pens fill their gaps with the background colour.
  const QRgb colour = ToQColor(a_.GridColor()).rgb();
  const QRgb gap = ToQColor(a_.BackgroundColor()).rgb();
  p.setPen(MakePen(a_.GridColor(), a_.GridStyle()));
  // In opaque mode a dashed pen drawn by the painter fills its gaps with the background, as
  // RasterGridLine does with `gap`; the mode is reset after the loop.
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(ToQColor(a_.BackgroundColor()));
  const int from = crossMap(cross.Min()), to = crossMap(cross.Max());
  for (const TScaleTick& t : div.Ticks) {
    // The 1% tolerance skips near-misses too: with Step 10 and Min 0, a tick at 0.05 is left out.
    if (t.Value < axis.Min() + 0.01 * div.Step) continue;  // none on the axis itself
    const int at = map(t.Value);
    const QPoint start = horizontal ? QPoint(at, from) : QPoint(from, at);
    const QPoint end = horizontal ? QPoint(at, to) : QPoint(to, at);
    if (target.Image)
      RasterGridLine(*target.Image, start, end, colour, gap, a_.GridStyle());
    else
      p.drawLine(start, end);
  }
  p.setBackgroundMode(Qt::TransparentMode);
}

int TAxisPainter::DrawLabels(TDrawTarget& target, const TAxis& axis, const TScaleMap& map,
                             const TScaleDiv& div, int position) const {
  const bool horizontal = axis.Kind() == TAxis::TKind::X;
  const int tick = d_.TickLength();
  const QFontMetrics metrics(a_.LabelFont());
  int extent = 0;
  // Along the axis, where the last label written ends: a label that would cross it is left out.
  std::optional<int> lastEnd;
  constexpr int kGap = 2;
  for (const TScaleTick& t : div.Ticks) {
    if (!t.Labelled) continue;
    const QString text = target.Fitting(axis.LabelText(t.Value, t.Decimals));
    const int at = map(t.Value);
    const int textWidth = metrics.horizontalAdvance(text), textHeight = metrics.height();
    // Ticks run up the values: along X to the right, along Y upwards (or the other way when
    // reversed); the label's start and end along the axis, in that direction.
    const int start = horizontal ? at - textWidth / 2 : at - textHeight / 2;
    const int end = start + (horizontal ? textWidth : textHeight);
    const bool forward = horizontal != axis.Reversed();
    // Forward example: the last label ended at 100 and this one starts at 101; 101 < 102, so it is
    // skipped. Running backward, its end is compared with the previous label's start.
    if (lastEnd && (forward ? start < *lastEnd + kGap : end > *lastEnd - kGap)) continue;
    lastEnd = forward ? end : start;
    int x, y;
    if (horizontal) {
      x = at - textWidth / 2;
      // Above the axis when reversed, so the text height is subtracted to get the top-left corner.
      y = axis.Reversed() ? position - tick - Pixels(d_.XAxisLabelOffset()) - textHeight
                          : position + tick + Pixels(d_.XAxisLabelOffset());
      extent = textHeight;
    } else {
      y = at - textHeight / 2;
      x = axis.Reversed() ? position + tick + Pixels(d_.YAxisLabelOffset())
                          : position - tick - Pixels(d_.YAxisLabelOffset()) - textWidth;
      extent = textWidth;
    }
    WriteText(target.Painter(), metrics, x, y, text, a_.LabelFont());
  }
  return extent;
}

void TAxisPainter::DrawTitle(TDrawTarget& target, const TAxis& axis, const QString& whole,
                             int position, int labelExtent) const {
  const QString title = target.Fitting(whole);
  QPainter& p = target.Painter();
  const QRect plot = target.PlotArea;
  const QColor margin = ToQColor(a_.MarginColor());
  const int tick = d_.TickLength();
  const QFontMetrics metrics(a_.TitleFont());
  const int textWidth = metrics.horizontalAdvance(title);
  const int textHeight = metrics.height();
  if (axis.Kind() == TAxis::TKind::X) {
    // Centred on the plot area's width, beyond the ticks and labels.
    const int x = plot.left() + (plot.width() - textWidth) / 2;
    const int y = axis.Reversed()
                      ? position - (tick + Pixels(d_.XAxisTitleOffset()) + textHeight + labelExtent)
                      : position + tick + Pixels(d_.XAxisTitleOffset()) + labelExtent;
    WriteText(p, x, y, title, a_.TitleFont(), &margin);
    return;
  }
  int left = axis.Reversed()
                 ? position + tick + Pixels(d_.YAxisTitleOffset()) + labelExtent
                 : position - tick - Pixels(d_.YAxisTitleOffset()) - labelExtent - textHeight;
  // Keeps the title from starting left of the drawable area.
  left = std::max(left, 0);
  // Rotated to read upward, centred on the plot area's height.
  const int bottom = plot.top() + (plot.height() + textWidth) / 2;
  p.save();
  p.translate(left, bottom);
  p.rotate(-90);
  WriteText(p, 0, 0, title, a_.TitleFont(), &margin);
  p.restore();
}

}  // namespace halvora
