/*
 * Paints the information pages' pictures and the program icon into images held in memory. Each
 * function makes a fresh opaque RGB32 image, white or dark blue for the icon, and paints it with a
 * QPainter that lives only for that call. Coordinates and font sizes are fixed pixels, so text and
 * shapes land where the hard-coded layouts expect them. No state is shared: every call draws a new
 * image.
 */
#include "app/information_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace halvora {

namespace {

// Pixel sizes rather than point sizes keep text the same size at any screen resolution, matching
// the pixel layouts below.
QFont Font(const char* family, int pixelSize, bool bold = false, bool italic = false) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// The RGB32 format has no alpha, so the white fill is fully opaque.
QImage WhitePicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

}  // namespace

// Text runs along one baseline at 34. After each piece, x moves on by that piece's width, so the
// next one follows it.
QImage DrawFormulaPicture() {
  QImage image = WhitePicture(190, 44);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Qt::black);
  const QFont main = Font("Times New Roman", 26, false, true);
  const QFont small = Font("Times New Roman", 15, false, true);
  painter.setFont(main);
  int x = 8;
  const int baseline = 34;
  // x is captured by reference, so each call continues where the previous one ended. dy lowers a
  // subscript by 6 or raises an exponent by 14, to y 20.
  auto write = [&](const QString& text, const QFont& font, int dy = 0) {
    painter.setFont(font);
    painter.drawText(x, baseline + dy, text);
    x += QFontMetrics(font).horizontalAdvance(text);
  };
  write(QStringLiteral("N = N"), main);
  write(QStringLiteral("0"), small, 6);
  write(QStringLiteral(" · e"), main);
  write(QStringLiteral("−λ · t"), small, -14);
  return image;
}

QImage DrawGeochronPicture() {
  QImage image = WhitePicture(460, 290);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // at() maps data to pixels: (150, 100) gives x = 70 + 150/300 × 360 = 250 and y = 235 − 100/200
  // × 200 = 135, since the rect's bottom() is 36 + 200 − 1.
  const QRect plot(70, 36, 360, 200);  // 206Pb/204Pb 0..300 across, 207Pb/204Pb 0..200 up
  auto at = [&](double x, double y) {
    return QPointF(plot.left() + x / 300 * plot.width(), plot.bottom() - y / 200 * plot.height());
  };

  painter.setFont(Font("Times New Roman", 15, true));
  painter.drawText(QRect(0, 6, image.width(), 24), Qt::AlignCenter,
                   QStringLiteral("Détermination de l'âge du système solaire"));

  painter.setFont(Font("Arial", 11));
  painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
  // The dotted grid is drawn first, so the solid axes and ticks cover it where they cross.
  for (int x = 50; x <= 300; x += 50) painter.drawLine(at(x, 0), at(x, 200));
  for (int y = 50; y <= 200; y += 50) painter.drawLine(at(0, y), at(300, y));
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(at(0, 0), at(300, 0));
  painter.drawLine(at(0, 0), at(0, 200));
  for (int x = 0; x <= 300; x += 50) {
    const QPointF p = at(x, 0);
    painter.drawLine(p, p + QPointF(0, 4));
    // Each value is centred in a 40-pixel box just under its tick.
    painter.drawText(QRectF(p.x() - 20, p.y() + 6, 40, 14), Qt::AlignHCenter, QString::number(x));
  }
  for (int y = 0; y <= 200; y += 50) {
    const QPointF p = at(0, y);
    painter.drawLine(p, p - QPointF(4, 0));
    // Values are right-aligned in a box ending 6 pixels left of the axis.
    painter.drawText(QRectF(p.x() - 36, p.y() - 7, 30, 14), Qt::AlignRight, QString::number(y));
  }
  painter.drawText(QRect(plot.right() - 120, plot.bottom() + 24, 130, 16), Qt::AlignRight,
                   QStringLiteral("206 Pb / 204 Pb"));
  // The vertical title is drawn after rotating −90° about a point 18 pixels from the left edge,
  // level with the plot's centre, so it reads bottom to top. Restore undoes the rotation for the
  // rest of the picture.
  painter.save();
  painter.translate(18, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRect(-70, -8, 140, 16), Qt::AlignCenter, QStringLiteral("207 Pb / 204 Pb"));
  painter.restore();

  // The geochron: the line from the primordial lead with the slope of 4.55 Ga.
  const double x0 = 9.307, y0 = 10.294, slope = 0.618;
  painter.setPen(QPen(QColor(0, 0, 160), 2));
  // At x = 300 the line reaches y0 + 0.618 × 290.693 ≈ 189.9, just under the top of the 0..200
  // range.
  painter.drawLine(at(x0, y0), at(300, y0 + slope * (300 - x0)));

  // Each name clear of the axes and of the line; the troilite's, with no room beside its point,
  // stands above the line with a leader down to it.
  struct TRock {
    double X, Y;
    const char* Name;
    QPointF Offset;
    bool Leader;
  };
  // Offsets are pixels from the point to the text's baseline origin.
  const TRock rocks[] = {
      {9.3, 10.3, "Sulfure de Canyon Diablo", {-4, -100}, true},
      {18.9, 16.2, "Basalte d'Hawaï", {8, 2}, false},
      {54.5, 38.2, "Météorite de Nuevo Laredo", {10, 6}, false},
      {286, 181, "Roche lunaire", {-120, -6}, false},
  };
  painter.setFont(Font("Arial", 12));
  for (const TRock& rock : rocks) {
    const QPointF p = at(rock.X, rock.Y);
    if (rock.Leader) {
      painter.setPen(QPen(QColor(120, 120, 120), 1));
      // The leader ends 4 pixels right of and below the name's origin, under the start of the text
      // drawn 100 pixels above the point.
      painter.drawLine(p, p + rock.Offset + QPointF(4, 4));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(220, 30, 30));
    painter.drawEllipse(p, 4, 4);
    painter.drawText(p + rock.Offset, QString::fromUtf8(rock.Name));
  }
  return image;
}

// Paints the table with its header band, grid and footnote.
QImage DrawConstantsPicture() {
  const char* const headings[] = {"Principaux couples\nd'isotopes utilisés",
                                  "Constante\nradioactive (an⁻¹)", "Période\n(années)",
                                  "Domaine de\ndatation"};
  const char* const rows[][4] = {
      {"²³⁸U → ²⁰⁶Pb", "1,55125 × 10⁻¹⁰", "4,47 × 10⁹", "plus de 25 Ma"},
      {"²³⁵U → ²⁰⁷Pb", "9,8485 × 10⁻¹⁰", "0,704 × 10⁹", "plus de 25 Ma"},
      {"²³²Th → ²⁰⁸Pb", "4,9475 × 10⁻¹¹", "14,0 × 10⁹", "plus de 25 Ma"},
      {"⁴⁰K → ⁴⁰Ar", "5,81 × 10⁻¹¹ *", "1,25 × 10⁹ *", "plus de 0,1 Ma"},
      {"⁸⁷Rb → ⁸⁷Sr", "1,42 × 10⁻¹¹", "48,8 × 10⁹", "plus de 100 Ma"},
      {"¹⁴C → ¹⁴N", "1,21 × 10⁻⁴", "5\u00a0730", "100 à 50\u00a0000 ans"},
  };
  // The potassium row mixes a branch and the whole decay: said under the table.
  const char* const note =
      "* 5,81 × 10⁻¹¹ an⁻¹\u00a0: constante de la seule voie ⁴⁰K → ⁴⁰Ar. Le ⁴⁰K se désintègre aussi "
      "en ⁴⁰Ca\u00a0;\n   avec ses deux voies (λ = 5,543 × 10⁻¹⁰ an⁻¹), sa période est 1,25 × 10⁹ ans.";
  // The widths add up to 500, which must equal tableWidth, or the grid and the outer rectangle
  // part ways.
  const int widths[] = {140, 140, 100, 120};
  const int headHeight = 44, rowHeight = 26, margin = 10;
  // The table is 44 + 6 × 26 = 200 high, so the image is 520 × 258.
  const int tableWidth = 500, tableHeight = headHeight + 6 * rowHeight, noteHeight = 38;
  QImage image = WhitePicture(tableWidth + 2 * margin, tableHeight + noteHeight + 2 * margin);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(QRect(margin, margin, tableWidth, headHeight), QColor(225, 232, 245));
  painter.setPen(Qt::black);
  int x = margin;
  // Each column draws its heading and then its six cells before x moves on; the row count 6 is
  // written out here and below, so it must match `rows`.
  for (int c = 0; c < 4; ++c) {
    painter.setFont(Font("Times New Roman", 13, true));
    painter.drawText(QRect(x, margin, widths[c], headHeight), Qt::AlignCenter,
                     QString::fromUtf8(headings[c]));
    painter.setFont(Font("Times New Roman", 13));
    for (int r = 0; r < 6; ++r)
      painter.drawText(QRect(x, margin + headHeight + r * rowHeight, widths[c], rowHeight),
                       Qt::AlignCenter, QString::fromUtf8(rows[r][c]));
    x += widths[c];
  }
  painter.drawRect(margin, margin, tableWidth, tableHeight);
  x = margin;
  // Only the three inner column lines are drawn; the outer edges come from drawRect.
  for (int c = 0; c < 3; ++c) {
    x += widths[c];
    painter.drawLine(x, margin, x, margin + tableHeight);
  }
  // The first line, r = 0, separates the header from the body; each later one tops its body row.
  for (int r = 0; r < 6; ++r) {
    const int y = margin + headHeight + r * rowHeight;
    painter.drawLine(margin, y, margin + tableWidth, y);
  }
  painter.setFont(Font("Times New Roman", 11));
  // The note's line break splits it into two lines, set 4 pixels under the table.
  painter.drawText(QRect(margin, margin + tableHeight + 4, tableWidth, noteHeight),
                   Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(note));
  return image;
}

QImage DrawProgramIcon(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(24, 44, 88));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // A decay curve over a few atoms, some turned into their daughter.
  QPainterPath curve;
  for (int x = 0; x <= width - 8; ++x) {
    // Screen y grows downward, so y rising from 6 makes the curve fall from the top-left like a
    // decay. For 65 × 57 it runs from y 6 at x 0 to about 46.7 at x 57.
    const double y = 6 + (height - 14) * (1 - std::exp(-x / (width * 0.3)));
    const QPointF p(4 + x, y);
    if (x == 0)
      curve.moveTo(p);
    else
      curve.lineTo(p);
  }
  painter.setPen(QPen(QColor(255, 214, 102), 2));
  painter.drawPath(curve);
  // Positions are fractions of the icon's size, so the atoms keep their places at any size.
  const QPointF atoms[] = {{0.25, 0.75}, {0.45, 0.6},  {0.65, 0.78},
                           {0.8, 0.55},  {0.35, 0.88}, {0.75, 0.35}};
  for (int i = 0; i < 6; ++i) {
    painter.setPen(Qt::NoPen);
    // Atoms 0 and 3 are red and the other four blue.
    painter.setBrush(i % 3 == 0 ? QColor(230, 40, 40) : QColor(70, 140, 255));
    painter.drawEllipse(QPointF(atoms[i].x() * width, atoms[i].y() * height), 3.5, 3.5);
  }
  return image;
}

}  // namespace halvora
