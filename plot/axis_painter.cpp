// The drawing of one axis: position, temporary step, gridlines, ticks, labels, title.

#include "plot/plot_graph.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/drawing.h"

namespace halvora {

using namespace drawing;

// Draws the parts in a fixed order: gridlines, then, when the axis is shown, its ticks, labels,
// axis line and title. An axis with an invalid scale gets only the error caption as its title.
void TPlotGraph::DrawAxis(TTarget& target, TAxis& axis) {
  QPainter& p = target.P;
  const TAppearance& a = *appearance_;
  const TDimensions& d = *dimensions_;
  const bool horizontal = axis.Kind() == TAxis::TKind::X;
  TAxis& cross = horizontal ? *yAxis_ : *xAxis_;
  const QRect plot = target.PlotArea();

  int position;
  // The axis crosses the other axis at that axis's min, its max, a percentage of its range, or an
  // absolute value. When the other axis has no valid scale, the axis sits on the plot margin
  // instead.
  if (cross.ScaleValid()) {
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
    position = cross.ToPixel(at);
  } else {
    position = horizontal                       ? target.H - d.BottomMargin()
               : axis.Kind() == TAxis::TKind::Y ? d.LeftMargin()
                                                : target.W - d.RightMargin();
  }
  const QColor marginColour = ToQColor(a.MarginColor());
  const int tick = d.TickLength();

  auto drawTitle = [&](const QString& title, int labelExtent) {
    const QFontMetrics metrics(a.TitleFont());
    const int textWidth = metrics.horizontalAdvance(title);
    const int textHeight = metrics.height();
    if (horizontal) {
      const int x = plot.left() + (plot.width() - textWidth) / 2;
      // A reversed axis puts its title on the other side, beyond the tick, the title offset and
      // the labels' extent.
      const int y = axis.Reversed()
                        ? position - (tick + d.XAxisTitleOffset() + textHeight + labelExtent)
                        : position + tick + d.XAxisTitleOffset() + labelExtent;
      WriteText(p, x, y, title, a.TitleFont(), &marginColour);
    } else {
      int left = axis.Reversed()
                     ? position + tick + d.YAxisTitleOffset() + labelExtent
                     : position - tick - d.YAxisTitleOffset() - labelExtent - textHeight;
      left = std::max(left, 0);
      // Rotated to read upward, centred on the plot area's height.
      const int bottom = plot.top() + (plot.height() + textWidth) / 2;
      p.save();
      p.translate(left, bottom);
      p.rotate(-90);
      WriteText(p, 0, 0, title, a.TitleFont(), &marginColour);
      p.restore();
    }
  };

  if (!axis.ScaleValid()) {
    drawTitle(a.ErrorCaption(), 0);
    return;
  }

  // Temporary step for this drawing.
  const double savedStep = axis.StepSize();
  // The destructor restores the saved step when the function returns, including the early return
  // for a hidden axis and any exception.
  struct TRestore {
    TAxis& Axis;
    double Step;
    ~TRestore() { Axis.SetDrawingStep(Step); }
  } restore{axis, savedStep};
  if (axis.ShowAsTime()) {
    double step = axis.TickInterval();
    // Date units are made coarser until no more than MaxSteps ticks fit or the custom unit is
    // reached. Each change rescales and remeasures the axis.
    while ((axis.Max() - axis.Min()) / step > a.MaxSteps() && axis.DateTickType() < dt_custom) {
      axis.AdvanceDateTickType();
      step = axis.TickInterval();
      axis.DateAutoScale();
      axis.CalcMetrics(target.W, target.H);
    }
    axis.SetDrawingStep(step);
  } else if (axis.LogScale()) {
    axis.RebuildDivisionTable();
  } else if (axis.StepSize() <= 0 || (axis.Max() - axis.Min()) / axis.StepSize() > a.MaxSteps()) {
    axis.SetDrawingStep(axis.GetStep());
  }

  struct TTick {
    double Value;
    bool Labelled;
  };
  std::vector<TTick> ticks;
  {
    bool labelled = true;
    double v = axis.FirstTick(labelled);
    const double limit = axis.TickLimit();
    // The guard stops after 10000 ticks, and a next value that fails to advance, such as one from
    // a zero step or NaN, ends the walk.
    for (int guard = 0; v < limit && guard < 10000; ++guard) {
      ticks.push_back({v, labelled});
      const double next = axis.NextTick(v, labelled);
      if (!(next > v)) break;
      v = next;
    }
  }
  auto pixelOf = [&](double v) { return axis.ToPixel(v); };

  // Gridlines.
  if (axis.Gridlines() && cross.ScaleValid()) {
    // Dotted pens fill their gaps with the background colour.
    const QRgb colour = ToQColor(a.GridColor()).rgb();
    const QRgb gap = ToQColor(a.BackgroundColor()).rgb();
    p.setPen(MakePen(a.GridColor(), a.GridStyle()));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(ToQColor(a.BackgroundColor()));
    const int from = cross.ToPixel(cross.Min()), to = cross.ToPixel(cross.Max());
    for (const TTick& t : ticks) {
      // Ticks at the minimum, or within 1% of a step above it, get no gridline.
      if (t.Value < axis.Min() + 0.01 * axis.StepSize()) continue;
      const int at = pixelOf(t.Value);
      const QPoint start = horizontal ? QPoint(at, from) : QPoint(from, at);
      const QPoint end = horizontal ? QPoint(at, to) : QPoint(to, at);
      // Image targets draw the dotted pattern pixel by pixel with the background colour in the
      // gaps; other devices use the pen with an opaque background.
      if (target.Image)
        RasterGridLine(*target.Image, start, end, colour, gap, a.GridStyle());
      else
        p.drawLine(start, end);
    }
    p.setBackgroundMode(Qt::TransparentMode);
  }
  if (!axis.ShowAxis()) return;

  if (a.ShowTicks()) {
    p.setPen(MakePen(a.AxesColor(), psSolid));
    const int direction = axis.Reversed() ? -1 : 1;
    for (const TTick& t : ticks) {
      const int at = pixelOf(t.Value);
      if (horizontal)
        p.drawLine(at, position, at, position + direction * tick);
      else
        p.drawLine(position, at, position - direction * tick, at);
    }
  }

  int labelExtent = 0;
  if (a.ShowGraphLabels()) {
    const QFontMetrics metrics(a.LabelFont());
    for (const TTick& t : ticks) {
      if (!t.Labelled) continue;
      const QString text = axis.LabelText(t.Value);
      const int at = pixelOf(t.Value);
      const int textWidth = metrics.horizontalAdvance(text), textHeight = metrics.height();
      int x, y;
      if (horizontal) {
        x = at - textWidth / 2;
        y = axis.Reversed() ? position - tick - d.XAxisLabelOffset() - textHeight
                            : position + tick + d.XAxisLabelOffset();
        // labelExtent ends as the size of the last label drawn, and the title is placed beyond
        // that extent.
        labelExtent = textHeight;
      } else {
        y = at - textHeight / 2;
        x = axis.Reversed() ? position + tick + d.YAxisLabelOffset()
                            : position - tick - d.YAxisLabelOffset() - textWidth;
        labelExtent = textWidth;
      }
      WriteText(p, metrics, x, y, text, a.LabelFont());
    }
  }

  p.setPen(MakePen(a.AxesColor(), psSolid));
  if (horizontal)
    p.drawLine(pixelOf(axis.Min()), position, pixelOf(axis.Max()), position);
  else
    p.drawLine(position, pixelOf(axis.Min()), position, pixelOf(axis.Max()));

  drawTitle(axis.Title(), labelExtent);
}

}  // namespace halvora
