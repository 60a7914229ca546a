#pragma once

// Many symbols of one colour: their pixels are marked in a bitmap first, then the union of their
// stamps is written once, row by row. The pixels set are those of stamping every marked pixel
// in turn, whatever the number or the order of the marks, at a cost that follows the rows and
// words the marks occupy rather than the symbols.

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "plot/graph/drawing.h"

namespace halvora {

class TSymbolMarks {
 public:
  // The largest reach of a stamp (its pixels' largest offset from the centre) this can spread.
  static constexpr int kMaxReach = 31;

  // Room for marks in the columns [left, right] and the rows [top, top + rows), none marked,
  // and a discard row below them: marks there are never stamped (for callers that mark without
  // a branch). The memory is kept from one use to the next, and only what a use marked is
  // cleared after it.
  void Reset(int left, int right, int top, int rows);

  int DiscardRow() const { return top_ + rows_; }

  // The marks of one column (of [left, right]), for loops that mark many pixels: a row of
  // [top, top + rows] (the last being the discard row) is marked through it, nothing checked,
  // and the rows marked are told afterwards with NoteRows, once for all columns.
  struct TColumn {
    std::uint64_t* Words;  // the column's word in its first row
    std::size_t Stride;
    std::uint64_t Bit;
    int Top;
    void Mark(int row) const { Words[static_cast<std::size_t>(row - Top) * Stride] |= Bit; }
  };
  TColumn Column(int column) {
    const int bit = column - base_;
    return {words_.data() + (bit >> 6), stride_, std::uint64_t{1} << (bit & 63), top_};
  }
  void NoteRows(int low, int high) {
    if (low > high) return;  // none
    lowRow_ = std::min(lowRow_, low - top_);
    highRow_ = std::max(highRow_, high - top_);
  }

  // Writes `stamp` (its pixels of one colour, its reach at most kMaxReach) at every marked pixel
  // of `image` (RGB32), clipped to the image, then clears the marks. What each row got is added
  // to `drawn` when given.
  void Stamp(QImage& image, const drawing::TStamp& stamp, TDrawnRows* drawn = nullptr);
  // On the target's image, noting the rows written where the target notes them.
  void Stamp(const TDrawTarget& target, const drawing::TStamp& stamp) {
    Stamp(*target.Image, stamp, target.written_);
  }

 private:
  void StampRows(QImage& image, const drawing::TStamp& stamp, TDrawnRows* drawn) const;

  std::vector<std::uint64_t> words_;  // rows of `stride_` words, a zero word at each end
  std::size_t stride_ = 0;
  int base_ = 0;  // the column of bit 0 of a row's first word after the leading zero word, less 64
  int top_ = 0, rows_ = 0;
  int lowRow_ = 0, highRow_ = -1;  // the rows marked since the reset, as offsets from top_
};

}  // namespace halvora
