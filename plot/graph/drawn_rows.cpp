/*
 * Keeps, for each row of a picture, the span of columns a paint wrote above its frame, and copies
 * those spans back from a kept frame. Reset sizes or clears the spans, Add widens them by a
 * rectangle cut to the picture, and Restore copies each row's span that is not empty. firstRow_
 * and lastRow_ bound the rows that Add touched, so that Reset and Restore skip the rest.
 */
#include "plot/graph/drawn_rows.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace halvora {

void TDrawnRows::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Only the rows written since the last reset can hold anything.
  const auto rows = static_cast<std::size_t>(height_);
  // A new height reallocates both arrays. Otherwise only the rows from firstRow_ to lastRow_ need
  // clearing, because Add never changes any other row.
  if (from_.size() != rows) {
    from_.assign(rows, INT_MAX);
    to_.assign(rows, INT_MIN);
  } else {
    for (int y = firstRow_; y <= lastRow_; ++y) {
      from_[static_cast<std::size_t>(y)] = INT_MAX;
      to_[static_cast<std::size_t>(y)] = INT_MIN;
    }
  }
  // With firstRow_ at the height and lastRow_ at -1, the row loops here and in Restore run zero
  // times until Add widens them.
  firstRow_ = height_;
  lastRow_ = -1;
  all_ = false;
}

void TDrawnRows::Add(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  right = std::min(right, width_ - 1);
  top = std::max(top, 0);
  bottom = std::min(bottom, height_ - 1);
  // For example, a stamp at x = -10 with reach 3 gives left 0 and right -7, so the call returns
  // and marks nothing.
  if (left > right || top > bottom) return;
  firstRow_ = std::min(firstRow_, top);
  lastRow_ = std::max(lastRow_, bottom);
  for (int y = top; y <= bottom; ++y) {
    int& from = from_[static_cast<std::size_t>(y)];
    int& to = to_[static_cast<std::size_t>(y)];
    from = std::min(from, left);
    to = std::max(to, right);
  }
}

void TDrawnRows::Restore(QImage& image, const QImage& frame) const {
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const auto* source = reinterpret_cast<const QRgb*>(frame.constBits());
  const qsizetype stride = image.bytesPerLine() / 4, sourceStride = frame.bytesPerLine() / 4;
  for (int y = firstRow_; y <= lastRow_; ++y) {
    const int from = from_[static_cast<std::size_t>(y)], to = to_[static_cast<std::size_t>(y)];
    if (from > to) continue;
    std::memcpy(bits + y * stride + from, source + y * sourceStride + from,
                static_cast<std::size_t>(to - from + 1) * sizeof(QRgb));
  }
}

}  // namespace halvora
