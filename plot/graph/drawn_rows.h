#pragma once

// The part of each row of a picture that a paint wrote above its frame: from the leftmost to the
// rightmost pixel written in the row. A later paint on the same picture puts those parts of the
// frame back rather than drawing the whole frame again.

#include <QImage>
#include <vector>

namespace halvora {

class TDrawnRows {
 public:
  // Nothing written yet, on a picture of width × height.
  void Reset(int width, int height);
  // The rectangle from (left, top) to (right, bottom), both included, was written (what lies
  // off the picture is left out).
  void Add(int left, int top, int right, int bottom);
  // Anything may have been written (a drawing whose pixels are not followed).
  void AddAll() { all_ = true; }
  bool All() const { return all_; }

  // Copies the written part of each row from `frame` (the picture's size) into `image`.
  void Restore(QImage& image, const QImage& frame) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<int> from_, to_;  // a row's written columns; from_ > to_ when none
  int firstRow_ = 0, lastRow_ = -1;
  bool all_ = false;
};

}  // namespace halvora
