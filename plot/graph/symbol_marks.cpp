#include "plot/graph/symbol_marks.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace halvora {

void TSymbolMarks::Reset(int left, int right, int top, int rows) {
  // A row holds the columns [left − kMaxReach, right + kMaxReach], where stamps may spread, from
  // bit 0 of its second word; its first and last words stay zero, so that spreading a word reads
  // its neighbours without a test.
  base_ = left - kMaxReach - 64;
  const int lastBit = right + kMaxReach - base_;
  stride_ = static_cast<std::size_t>(lastBit / 64) + 2;
  top_ = top;
  rows_ = rows;
  // Stamping clears what it marked: the words are all zero between uses.
  const std::size_t size = stride_ * static_cast<std::size_t>(rows + 1);
  if (words_.size() != size) words_.assign(size, 0);
  lowRow_ = rows + 1;
  highRow_ = -1;
}

void TSymbolMarks::Stamp(QImage& image, const drawing::TStamp& stamp, TDrawnRows* drawn) {
  if (lowRow_ > highRow_) return;
  if (!stamp.Pixels.empty()) StampRows(image, stamp, drawn);
  // Clear the marked rows, the discard row among them when it was marked.
  std::memset(words_.data() + static_cast<std::size_t>(lowRow_) * stride_, 0,
              static_cast<std::size_t>(highRow_ - lowRow_ + 1) * stride_ * sizeof(std::uint64_t));
  lowRow_ = rows_ + 1;
  highRow_ = -1;
}

void TSymbolMarks::StampRows(QImage& image, const drawing::TStamp& stamp, TDrawnRows* drawn) const {
  const int reach = stamp.Reach;
  const QRgb colour = stamp.Pixels.front().Colour;
  // The stamp's pixels of each row as shifts of a marked row: a row of the picture is the union
  // of the marked rows within reach above and below it, each spread by its stamp row's shifts.
  std::vector<std::vector<int>> shifts(static_cast<std::size_t>(2 * reach + 1));
  for (const drawing::TStamp::TPixel& px : stamp.Pixels)
    shifts[static_cast<std::size_t>(px.Dy + reach)].push_back(px.Dx);
  for (auto& row : shifts) std::sort(row.begin(), row.end());

  const int firstMarked = lowRow_, lastMarked = std::min(highRow_, rows_ - 1);
  const int w = image.width(), h = image.height();
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype lineStride = image.bytesPerLine() / 4;
  std::vector<std::uint64_t> out(stride_);
  for (int r = std::max(firstMarked - reach, -top_);
       r <= std::min(lastMarked + reach, h - 1 - top_); ++r) {
    std::fill(out.begin(), out.end(), 0);
    bool any = false;
    for (int dy = -reach; dy <= reach; ++dy) {
      const int source = r - dy;
      const std::vector<int>& dxs = shifts[static_cast<std::size_t>(dy + reach)];
      if (source < firstMarked || source > lastMarked || dxs.empty()) continue;
      const std::uint64_t* m = words_.data() + static_cast<std::size_t>(source) * stride_;
      for (std::size_t k = 1; k + 1 < stride_; ++k) {
        const std::uint64_t before = m[k - 1], here = m[k], after = m[k + 1];
        if ((before | here | after) == 0) continue;
        std::uint64_t spread = 0;
        for (int dx : dxs) {
          // A mark at bit b sets bit b + dx.
          if (dx > 0)
            spread |= (here << dx) | (before >> (64 - dx));
          else if (dx < 0)
            spread |= (here >> -dx) | (after << (64 + dx));
          else
            spread |= here;
        }
        out[k] |= spread;
        any = true;
      }
    }
    if (!any) continue;
    // The runs of set bits, clipped to the image.
    QRgb* line = bits + static_cast<qsizetype>(top_ + r) * lineStride;
    int first = w, last = -1;
    for (std::size_t k = 1; k + 1 < stride_; ++k) {
      std::uint64_t word = out[k];
      const int wordColumn = base_ + static_cast<int>(k) * 64;
      while (word != 0) {
        const int start = std::countr_zero(word);
        const int length = std::countr_one(word >> start);
        if (start + length == 64)
          word = 0;
        else
          word &= ~std::uint64_t{0} << (start + length);
        const int from = std::max(wordColumn + start, 0);
        const int to = std::min(wordColumn + start + length, w);
        if (from < to) {
          std::fill(line + from, line + to, colour);
          first = std::min(first, from);
          last = std::max(last, to - 1);
        }
      }
    }
    if (drawn) drawn->Add(first, top_ + r, last, top_ + r);
  }
}

}  // namespace halvora
