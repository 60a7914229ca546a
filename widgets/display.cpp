/*
 * Keeps one program-wide Grand format flag, signals each change of it, and turns a surface's size
 * into the zoom its windows draw at.
 */
#include "widgets/display.h"

#include <algorithm>
#include <cmath>

namespace halvora {

TDisplay& TDisplay::Program() {
  static TDisplay display;
  return display;
}

void TDisplay::SetLarge(bool large) {
  if (large == large_) return;
  large_ = large;
  emit Changed(large);
}

double TDisplay::Zoom(QSize size) const {
  const double screen = size.width() >= 1200 && size.height() >= 650 ? 1.5 : 1;
  return large_ ? 2 * screen : screen;
}

int TDisplay::WholeZoom(QSize size) const {
  // A 1280×720 surface zooms 1.5, so its whole-pixel zoom is 1; in Grand format it zooms 3 and
  // draws at 3.
  return std::max(1, static_cast<int>(std::floor(Zoom(size))));
}

}  // namespace halvora
