#pragma once

// Value ↔ pixel along one axis of one drawing target: a small value built for each target from
// the axis range, the graph's margins and the target's size, and handed to the painters.

#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "plot/model/axis.h"
#include "plot/model/settings.h"

namespace halvora {

// Rounds to the nearest integer, halves to even (in one instruction where SSE2 has it: lrint is
// a library call, and this runs for every point drawn).
inline int RoundToPixel(double v) {
#if defined(__SSE2__)
  return _mm_cvtsd_si32(_mm_set_sd(v));
#else
  return static_cast<int>(std::lrint(v));
#endif
}

class TScaleMap {
 public:
  // Pixels farther than this from the axis start are drawn at this distance: a coordinate the
  // drawing layer still handles, on the right side.
  static constexpr int kFar = 20000;

  TScaleMap() = default;
  // The axis across a target of width × height with the margins of `d`.
  TScaleMap(const TAxis& axis, const TDimensions& d, int width, int height)
      : log_(axis.LogScale()),
        horizontal_(axis.Kind() == TAxis::TKind::X),
        min_(axis.Min()),
        max_(axis.Max()),
        margin_(horizontal_ ? d.LeftMargin() : d.TopMargin()) {
    const double extent = horizontal_ ? width - d.LeftMargin() - d.RightMargin()
                                      : height - d.TopMargin() - d.BottomMargin();
    scale_ = extent / (log_ ? std::log(max_) - std::log(min_) : max_ - min_);
  }

  // Pixels per unit (per unit of natural logarithm on a log axis).
  double Scale() const { return scale_; }

  int ToPixel(double v) const {
    double o;
    if (horizontal_)
      o = log_ ? (std::log(v) - std::log(min_)) * scale_ : (v - min_) * scale_;
    else
      o = log_ ? (std::log(max_) - std::log(v)) * scale_ : (max_ - v) * scale_;
    return Place(o, margin_);
  }
  int operator()(double v) const { return ToPixel(v); }

  // The mapping of a linear vertical axis with its factors apart, for loops over many values
  // (kept in registers, no test of the kind of axis): the pixels ToPixel gives.
  struct TDownward {
    double Max, Scale;
    int Margin;
    int operator()(double v) const { return Place((Max - v) * Scale, Margin); }
  };
  bool IsDownward() const { return !log_ && !horizontal_; }
  TDownward Downward() const { return {max_, scale_, margin_}; }

  double FromPixel(double p) const {
    const double o = p - margin_;
    if (horizontal_) return log_ ? min_ * std::exp(o / scale_) : o / scale_ + min_;
    return log_ ? max_ * std::exp(-o / scale_) : max_ - o / scale_;
  }

  // A value a little below the first one that maps to the pixel after `pixel` (horizontal
  // axes, which grow with the value); +infinity past the drawable range. Loops over X-ordered
  // points map X again only where it reaches this value.
  double ColumnEnd(int pixel) const {
    if (pixel >= kFar) return std::numeric_limits<double>::infinity();
    const double o = pixel + 0.5 - margin_;
    const double v = log_ ? min_ * std::exp(o / scale_) : min_ + o / scale_;
    return v - std::fabs(v) * 1e-9 - 1e-300;
  }

 private:
  // An offset from the axis start in pixels, placed: rounded, or clamped far away.
  static int Place(double o, int margin) {
    if (!(std::fabs(o) <= kFar)) return o < 0 ? -kFar : kFar;
    return RoundToPixel(o) + margin;
  }

  bool log_ = false;
  bool horizontal_ = true;
  double min_ = 0, max_ = 1, scale_ = 1;
  int margin_ = 0;
};

}  // namespace halvora
