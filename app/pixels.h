#pragma once

// Pixel-exact drawing on RGB32 images, the way the simulations draw: lines that leave out their
// end point, dotted lines, XOR lines that undo themselves, atoms and dots of fixed shape, and
// text written on an opaque background from its top-left corner.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include "platform/color.h"

namespace halvora {

enum class TLineStyle { Solid, Dotted };

// A 1-pixel line from `from` up to, but not including, `to`.
void DrawLine(QImage& image, QPoint from, QPoint to, TColor color,
              TLineStyle style = TLineStyle::Solid);

// Inverts the pixels of a 1-pixel line between the two points (the later point of the pair left
// out). The pixels do not depend on the order of the points, so drawing the same line again, in
// either direction, restores the image exactly.
void XorLine(QImage& image, QPoint a, QPoint b);

// A filled circle in the square (x, y)-(x+5, y+5): 5 × 5 pixels without their corners.
void DrawAtom(QImage& image, int x, int y, TColor color);

// A filled 3 × 3 dot centred on (x, y): the points of the curves and isochrons.
void DrawBlob(QImage& image, int x, int y, TColor color);

// The font of the three drawing surfaces.
QFont SurfaceFont();

// Covers with `background` the area `text` took when written at (x, y).
void EraseText(QImage& image, int x, int y, const QString& text, QColor background,
               const QFont& font = SurfaceFont());

// Writes `text` with its top-left corner at (x, y), black on `background`.
void TextOut(QImage& image, int x, int y, const QString& text, QColor background,
             const QFont& font = SurfaceFont());

}  // namespace halvora
