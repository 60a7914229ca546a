#pragma once

// One paint of a graph model onto any target (an image or a printer page), without a widget:
// data ranges, scales, frame, axes, title, cross, marks, series, legend, in that order. The
// graph control paints through it; so can anything that only has a model.

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "plot/graph/drawn_rows.h"
#include "plot/graph/series_painter.h"
#include "plot/model/graph_model.h"

namespace halvora {

class TGraphRenderer {
 public:
  // Everything a graph's frame (background, axes, grid, labels, titles, cross) is drawn from.
  struct TFrameKey {
    TFrameKey(const TGraphModel& m, int width, int height, bool scalesValid);
    bool operator==(const TFrameKey&) const = default;

    int Width, Height;
    bool ScalesValid;
    TAppearance Appearance;
    TDimensions Dimensions;
    TAxis X, Y, Y2;  // as the paint divides them, their data ranges left out
    QString Locale;
    QChar Separator;  // of the labels' decimals
  };
  // What a picture this renderer drew holds, for the next paint on the same picture: the frame
  // it was drawn on, and where the paint wrote above the frame. Its owner keeps it only while
  // the picture stays as the paint left it.
  struct TPictureState {
    std::optional<TFrameKey> Frame;
    TDrawnRows Drawn;
  };

  explicit TGraphRenderer(TGraphModel& model) : model_(model) {}

  // Series, marks and legend are drawn only while plotting.
  bool Plotting = true;
  // See TSeriesPainter.
  bool Reductions = true;
  bool Shortcuts = true;
  // The colour of the control (the fill of unfilled symbols).
  TColor ControlColor = colors::White;
  // Called when the scales were valid and some automatic range changed (before ScalesValid
  // takes the result of this paint); a series a log axis cannot show; the end of a paint.
  std::function<void()> OnRescale;
  std::function<void(TSeries*, int)> OnLogError;
  std::function<void(QPainter&)> OnPaintEnd;

  // `image` is the painter's device when it is an image (symbols and solid lines are then
  // written pixel by pixel), null for a printer. With `picture`, the state of `image` as this
  // renderer left it: when its frame is the one to draw and the frame has been kept aside,
  // only the parts written above it are put back instead of drawing it again.
  void Draw(QPainter& painter, QImage* image, int width, int height, bool printer,
            TPictureState* picture = nullptr);
  // The result of the last paint's scale check.
  bool ScalesValid() const { return scalesValid_; }
  bool DrawingOnPrinter() const { return drawingOnPrinter_; }
  // How many paints drew their frame rather than putting it back.
  int FramesDrawn() const { return framesDrawn_; }

 private:
  // Brings the series' caches up to date (bounds, statistics, fit), then hands it to the
  // painter; a series that a log axis cannot show is reported instead.
  void DrawSeries(TDrawTarget& target, TSeries& series, const TScaleMap& mapX,
                  const TScaleMap& mapY, const TScaleMap& mapY2);

  // The frame of a graph drawn twice running on the same settings is kept aside (a copy of
  // the picture before its series), with the painter's state as the frame left it.
  struct TKeptFrame {
    std::optional<TFrameKey> Key;
    QImage Picture;
    QFont Font;
    QPen Pen;
    QBrush Brush, Background;
    Qt::BGMode BackgroundMode = Qt::TransparentMode;
  };
  void DrawFrame(TDrawTarget& target, TAxis* const (&axes)[3], const TScaleMap (&maps)[3],
                 const TScaleDiv (&divs)[3]);
  void KeepFrame(const TFrameKey& key, const QImage& image, const QPainter& painter);

  TGraphModel& model_;
  TKeptFrame kept_;
  std::optional<TFrameKey> lastFrame_;  // the frame the last full drawing drew
  int framesDrawn_ = 0;
  bool scalesValid_ = true;
  bool drawingOnPrinter_ = false;
  TSeriesPainter::TCells cells_;  // scratch kept between paints
};

}  // namespace halvora
