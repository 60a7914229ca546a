#pragma once

// The pixel walk shared by everything that writes lines straight into images: the main window's
// surfaces and the graph's raster lines.

#include <QPoint>
#include <cstdlib>

namespace halvora {

// Calls plot(x, y, index) for every pixel of the Bresenham line from a to b, b left out; index
// counts the pixels from 0 (for dash patterns).
template <typename Plot>
void WalkLine(QPoint a, QPoint b, Plot plot) {
  int x = a.x(), y = a.y();
  const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
  const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
  int error = dx + dy;
  for (int index = 0; x != b.x() || y != b.y(); ++index) {
    plot(x, y, index);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

}  // namespace halvora
