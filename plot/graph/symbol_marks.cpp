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

namespace {

using TWord = std::uint64_t;

// out[from..to] = words[from..to] moved by `shift` bits (|shift| < 64) towards higher columns
// (lower ones when negative), the words outside taken as zero.
void Shift(const TWord* words, TWord* out, int shift, std::size_t from, std::size_t to) {
  if (shift == 0) {
    std::copy(words + from, words + to + 1, out + from);
  } else if (shift > 0) {
    out[from] = words[from] << shift;
    for (std::size_t k = from + 1; k <= to; ++k)
      out[k] = (words[k] << shift) | (words[k - 1] >> (64 - shift));
  } else {
    out[to] = words[to] >> -shift;
    for (std::size_t k = from; k < to; ++k)
      out[k] = (words[k] >> -shift) | (words[k + 1] << (64 + shift));
  }
}

// A run of a stamp row: the shifts [First, First + Width) of a marked row.
struct TRun {
  int First, Width;
};

// Stamp rows of the same runs spread alike: the union of their marked rows is spread once.
struct TGroup {
  std::vector<TRun> Runs;
  std::vector<int> Rows;  // the stamp rows (offsets from the centre) that have these runs
};

std::vector<TGroup> GroupRows(const drawing::TStamp& stamp) {
  const int reach = stamp.Reach;
  std::vector<std::vector<int>> shifts(static_cast<std::size_t>(2 * reach + 1));
  for (const drawing::TStamp::TPixel& px : stamp.Pixels)
    shifts[static_cast<std::size_t>(px.Dy + reach)].push_back(px.Dx);
  std::vector<TGroup> groups;
  for (int dy = -reach; dy <= reach; ++dy) {
    std::vector<int>& dxs = shifts[static_cast<std::size_t>(dy + reach)];
    if (dxs.empty()) continue;
    std::sort(dxs.begin(), dxs.end());
    dxs.erase(std::unique(dxs.begin(), dxs.end()), dxs.end());
    std::vector<TRun> runs;
    for (int dx : dxs) {
      if (!runs.empty() && runs.back().First + runs.back().Width == dx)
        ++runs.back().Width;
      else
        runs.push_back({dx, 1});
    }
    auto same = [&](const TGroup& g) {
      return std::equal(g.Runs.begin(), g.Runs.end(), runs.begin(), runs.end(),
                        [](TRun a, TRun b) { return a.First == b.First && a.Width == b.Width; });
    };
    auto found = std::find_if(groups.begin(), groups.end(), same);
    if (found == groups.end()) found = groups.insert(groups.end(), TGroup{runs, {}});
    found->Rows.push_back(dy);
  }
  return groups;
}

// The runs of set bits of `count` words, the first word's bit 0 at column `column`, painted in
// `colour` on `line` (`width` pixels, the rest clipped); the first and last columns painted
// (width and −1 when none).
std::pair<int, int> FillSetBits(QRgb* line, int width, QRgb colour, const TWord* words,
                                std::size_t count, int column) {
  int first = width, last = -1;
  for (std::size_t k = 0; k < count; ++k, column += 64) {
    TWord word = words[k];
    while (word != 0) {
      const int start = std::countr_zero(word);
      const int length = std::countr_one(word >> start);
      if (start + length == 64)
        word = 0;
      else
        word &= ~TWord{0} << (start + length);
      const int runStart = std::max(column + start, 0);
      const int runEnd = std::min(column + start + length, width);
      if (runStart < runEnd) {
        std::fill(line + runStart, line + runEnd, colour);
        first = std::min(first, runStart);
        last = std::max(last, runEnd - 1);
      }
    }
  }
  return {first, last};
}

}  // namespace

void TSymbolMarks::StampRows(QImage& image, const drawing::TStamp& stamp, TDrawnRows* drawn) const {
  // A row of the picture is the union, over the stamp's rows dy, of the marked row dy above it
  // spread by that stamp row's shifts. Stamp rows with the same shifts share one spreading of
  // the union of their marked rows; a run of w shifts spreads by doubling, in about log2 w moves.
  const int reach = stamp.Reach;
  const QRgb colour = stamp.Pixels.front().Colour;
  const std::vector<TGroup> groups = GroupRows(stamp);
  const int firstMarked = lowRow_, lastMarked = std::min(highRow_, rows_ - 1);
  // The words of each marked row that hold a mark: a row of the picture needs only those of its
  // marked rows, and one more on each side (a stamp spreads less than a word).
  std::vector<std::size_t> firstWord, lastWord;
  for (int r = firstMarked; r <= lastMarked; ++r) {
    const TWord* m = words_.data() + static_cast<std::size_t>(r) * stride_;
    std::size_t a = 0, b = stride_;
    while (a < stride_ && m[a] == 0) ++a;
    while (b > a && m[b - 1] == 0) --b;
    firstWord.push_back(a);
    lastWord.push_back(b == 0 ? 0 : b - 1);  // a > b - 1 for an empty row
  }
  const int w = image.width(), h = image.height();
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype lineStride = image.bytesPerLine() / 4;
  std::vector<TWord> out(stride_), united(stride_), spread(stride_), moved(stride_);
  for (int r = std::max(firstMarked - reach, -top_);
       r <= std::min(lastMarked + reach, h - 1 - top_); ++r) {
    std::size_t from = stride_, to = 0;  // the words of `out` this row may set
    for (std::size_t k = 0; k < stride_; ++k) out[k] = 0;
    for (const TGroup& group : groups) {
      std::size_t a = stride_, b = 0;
      for (int dy : group.Rows) {
        const int source = r - dy;
        if (source < firstMarked || source > lastMarked) continue;
        const std::size_t i = static_cast<std::size_t>(source - firstMarked);
        if (firstWord[i] > lastWord[i]) continue;
        if (a > b) {
          a = firstWord[i];
          b = lastWord[i];
          std::fill(united.begin() + a, united.begin() + b + 1, 0);
        } else if (firstWord[i] < a || lastWord[i] > b) {
          const std::size_t a2 = std::min(a, firstWord[i]), b2 = std::max(b, lastWord[i]);
          std::fill(united.begin() + a2, united.begin() + a, 0);
          std::fill(united.begin() + b + 1, united.begin() + b2 + 1, 0);
          a = a2;
          b = b2;
        }
        const TWord* m = words_.data() + static_cast<std::size_t>(source) * stride_;
        for (std::size_t k = firstWord[i]; k <= lastWord[i]; ++k) united[k] |= m[k];
      }
      if (a > b) continue;
      // Spreading reaches one word on either side (marks lie within the first and last words).
      united[--a] = 0;
      united[++b] = 0;
      for (const TRun& run : group.Runs) {
        // Towards higher columns over [0, Width), then moved to start at First.
        std::copy(united.begin() + a, united.begin() + b + 1, spread.begin() + a);
        for (int covered = 1; covered < run.Width;) {
          const int step = std::min(covered, run.Width - covered);
          Shift(spread.data(), moved.data(), step, a, b);
          for (std::size_t k = a; k <= b; ++k) spread[k] |= moved[k];
          covered += step;
        }
        Shift(spread.data(), moved.data(), run.First, a, b);
        for (std::size_t k = a; k <= b; ++k) out[k] |= moved[k];
      }
      from = std::min(from, a);
      to = std::max(to, b);
    }
    if (from > to) continue;
    QRgb* line = bits + static_cast<qsizetype>(top_ + r) * lineStride;
    const auto [first, last] = FillSetBits(line, w, colour, out.data() + from, to - from + 1,
                                           base_ + static_cast<int>(from) * 64);
    if (drawn) drawn->Add(first, top_ + r, last, top_ + r);
  }
}

}  // namespace halvora
