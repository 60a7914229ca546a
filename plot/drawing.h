#pragma once

// Drawing pieces of the graph control: pens in the stored styles, the value-to-pixel mapping of
// the loops over every point, symbol stamps, text from its top-left corner, and lines written
// straight into RGB32 images. Internal to the plot library.

#include <emmintrin.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <limits>
#include <vector>

#include "plot/plot_graph.h"

namespace halvora {

struct TPlotGraph::TTarget {
  QPainter& P;
  QImage* Image;  // the painter's device when it is an image, else null (a printer)
  int W, H;
  bool Printer;
  const TDimensions* D;
  QRect PlotArea() const {
    return QRect(QPoint(D->LeftMargin(), D->TopMargin()),
                 QPoint(W - D->RightMargin(), H - D->BottomMargin()));
  }
};

namespace drawing {

// Dash patterns of the pen styles, in pixels (on, off, …), as a 1-pixel cosmetic pen draws them.
QVector<qreal> DashPattern(TPenStyle style);

// Flat caps: like the drawing layer the stored layouts were made for, a line leaves out its end
// point.
QPen MakePen(TColor color, TPenStyle style, int width = 1);

// Rounds to the nearest integer, halves to even, in one instruction (lrint is a library call).
inline int RoundToPixel(double v) {
  return _mm_cvtsd_si32(_mm_set_sd(v));
}

// Value-to-pixel mapping of one axis, without the calls, for the loops over every point.
struct TMapper {
  bool Log;
  bool Horizontal;
  double Min, Max, Scale;
  int Margin;
  explicit TMapper(const TAxis& axis, int margin)
      : Log(axis.LogScale()),
        Horizontal(axis.Kind() == TAxis::TKind::X),
        Min(axis.Min()),
        Max(axis.Max()),
        Scale(axis.Scale()),
        Margin(margin) {}
  // A value a little below the first one that maps to the pixel after `pixel` (horizontal
  // axes, which grow with the value); +infinity past the drawable range.
  double ColumnEnd(int pixel) const {
    if (pixel >= 20000) return std::numeric_limits<double>::infinity();
    const double o = pixel + 0.5 - Margin;
    const double v = Log ? Min * std::exp(o / Scale) : Min + o / Scale;
    return v - std::fabs(v) * 1e-9 - 1e-300;
  }
  int operator()(double v) const {
    double o;
    if (Horizontal)
      o = Log ? (std::log(v) - std::log(Min)) * Scale : (v - Min) * Scale;
    else
      o = Log ? (std::log(Max) - std::log(v)) * Scale : (Max - v) * Scale;
    if (!(std::fabs(o) <= 20000)) return o < 0 ? -20000 : 20000;
    return RoundToPixel(o) + Margin;
  }
};

// A symbol drawn once: its opaque pixels relative to the centre.
struct TStamp {
  struct TPixel {
    int Dx, Dy;
    QRgb Colour;
  };
  std::vector<TPixel> Pixels;
  int Reach = 0;  // largest |offset|
};

void DrawSymbol(QPainter& p, TPointShape shape, int x, int y, int r);
TStamp MakeStamp(TPointShape shape, int r, QColor pen, QColor brush);
void PutStamp(QImage& image, const TStamp& stamp, int x, int y);

// Writes text with its top-left corner at (x, y); an opaque background when one is given.
void WriteText(QPainter& p, const QFontMetrics& metrics, int x, int y, const QString& text,
               const QFont& font, const QColor* background = nullptr);
void WriteText(QPainter& p, int x, int y, const QString& text, const QFont& font,
               const QColor* background = nullptr);

// A solid 1-pixel polyline written straight into an RGB32 image, clipped to `clip`.
void RasterPolyline(QImage& image, const std::vector<QPoint>& points, QRgb colour, QRect clip);
// A horizontal or vertical 1-pixel line from `a` to `b` (both included) in a pen style, its gaps
// filled with `gap`.
void RasterGridLine(QImage& image, QPoint a, QPoint b, QRgb colour, QRgb gap, TPenStyle style);
// Issues a polyline in pieces of at most 15000 points that share their boundary points.
void DrawPolyline(QPainter& p, const std::vector<QPoint>& points);
// Inverts every other run of three pixels along the closed outline of `r`, its corners once each.
void XorDottedRectangle(QImage& image, const QRect& r);

}  // namespace drawing
}  // namespace halvora
