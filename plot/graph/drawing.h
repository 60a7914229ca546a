#pragma once

// Drawing pieces shared by the graph's painters: the drawing target, pens in the stored styles,
// symbol stamps, text from its top-left corner, and lines written straight into RGB32 images.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <vector>

#include "platform/color.h"
#include "plot/graph/drawn_rows.h"
#include "plot/model/plot_types.h"
#include "plot/model/settings.h"

namespace halvora {

namespace drawing {
struct TStamp;
}

// One paint's target: the painter, and the image it draws on (symbols and solid lines are then
// written pixel by pixel), or no image for a printer. Above a frame kept aside the target notes
// where the paint writes (see TFrameCache): its pixel writers note the rows they touch, and what
// the painter draws counts as written anywhere.
class TDrawTarget {
 public:
  TDrawTarget(QPainter& painter, QImage* image, int width, int height, bool printer,
              const TDimensions& d)
      : Image(image),
        W(width),
        H(height),
        Printer(printer),
        PlotArea(QPoint(d.LeftMargin(), d.TopMargin()),
                 QPoint(width - d.RightMargin(), height - d.BottomMargin())),
        p_(painter) {}
  QImage* const Image;
  const int W, H;
  const bool Printer;
  const QRect PlotArea;  // from the margins, its right and bottom edges those of the axes

  // The painter, to draw with.
  QPainter& Painter() const {
    if (written_) written_->AddAll();
    return p_;
  }
  // Drawing limited to `area`, or anywhere again; neither writes a pixel.
  void Clip(const QRect& area) const { p_.setClipRect(area); }
  void Unclip() const { p_.setClipping(false); }
  // Pixel writers on the image: a solid 1-pixel polyline clipped to `clip`, a symbol's stamp
  // (and, by TSymbolMarks, the union of the stamps of marked symbols).
  void Polyline(const std::vector<QPoint>& points, QRgb colour, const QRect& clip) const;
  void Stamp(const drawing::TStamp& stamp, int x, int y) const;

  // From now on the paint notes where it writes in `rows`.
  void NoteWritesIn(TDrawnRows* rows) { written_ = rows; }

  // A text cut to what the surface could show (a character is at least a pixel wide) before it
  // is measured or laid out.
  QString Fitting(const QString& text) const { return text.left(W + H); }

 private:
  friend class TSymbolMarks;
  QPainter& p_;
  TDrawnRows* written_ = nullptr;
};

namespace drawing {

// Dash patterns of the pen styles, in pixels (on, off, …), as a 1-pixel cosmetic pen draws them.
QVector<qreal> DashPattern(TPenStyle style);

// Flat caps: like the drawing layer the stored layouts were made for, a line leaves out its end
// point.
QPen MakePen(TColor color, TPenStyle style, int width = 1);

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
void PutStamp(QImage& image, const TStamp& stamp, int x, int y, TDrawnRows* drawn = nullptr);

// Writes text with its top-left corner at (x, y); an opaque background when one is given.
void WriteText(QPainter& p, const QFontMetrics& metrics, int x, int y, const QString& text,
               const QFont& font, const QColor* background = nullptr);
void WriteText(QPainter& p, int x, int y, const QString& text, const QFont& font,
               const QColor* background = nullptr);

// A solid 1-pixel polyline written straight into an RGB32 image, clipped to `clip`; each
// segment's box is added to `drawn` when given.
void RasterPolyline(QImage& image, const std::vector<QPoint>& points, QRgb colour, QRect clip,
                    TDrawnRows* drawn = nullptr);
// A horizontal or vertical 1-pixel line from `a` to `b` (both included) in a pen style, its gaps
// filled with `gap`.
void RasterGridLine(QImage& image, QPoint a, QPoint b, QRgb colour, QRgb gap, TPenStyle style);
// Issues a polyline in pieces of at most 15000 points that share their boundary points.
void DrawPolyline(QPainter& p, const std::vector<QPoint>& points);
// Inverts every other run of three pixels along the closed outline of `r`, its corners once each.
void XorDottedRectangle(QImage& image, const QRect& r);

}  // namespace drawing
}  // namespace halvora
