#pragma once

// One paint of a graph model onto any target (an image or a printer page), without a widget:
// data ranges, scales, frame, axes, title, cross, marks, series, legend, in that order. The
// graph control paints through it; so can anything that only has a model.

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>
#include <vector>

#include "plot/graph/frame_cache.h"
#include "plot/graph/series_painter.h"
#include "plot/model/graph_model.h"

namespace halvora {

class TGraphRenderer {
 public:
  explicit TGraphRenderer(TGraphModel& model) : model_(model), frames_(model) {}

  // Series, marks and legend are drawn only while plotting.
  bool Plotting = true;
  // See TSeriesPainter.
  bool Reductions = true;
  bool Shortcuts = true;
  // Lines and symbols smoothed (on a painter that scales units by a fraction of a pixel).
  bool Smooth = false;
  // The colour of the control (the fill of unfilled symbols).
  TColor ControlColor = colors::White;
  // Called when the scales were valid and some automatic range changed (before ScalesValid
  // takes the result of this paint); a series a log axis cannot show; the end of a paint.
  std::function<void()> OnRescale;
  std::function<void(TSeries*, int)> OnLogError;
  std::function<void(QPainter&)> OnPaintEnd;

  // `image` is the painter's device when it is an image (symbols and solid lines are then
  // written pixel by pixel), null for a printer. The whole picture is drawn.
  void Draw(QPainter& painter, QImage* image, int width, int height, bool printer);
  // A paint of the whole of `image`, with a painter of its own; `after` may draw on it last.
  // When this renderer drew the picture last and its frame is the one kept aside, only the
  // parts the last paint wrote above the frame are put back instead of drawing it again.
  void DrawImage(QImage& image, const std::function<void(QPainter&)>& after = {});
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

  // With `follow`, the frame put back when the cache holds it, and the writes above it noted.
  void Paint(QPainter& painter, QImage* image, int width, int height, bool printer, bool follow);
  void DrawFrame(TDrawTarget& target, TAxis* const (&axes)[3], const TScaleMap (&maps)[3],
                 const TScaleDiv (&divs)[3]);

  TGraphModel& model_;
  TFrameCache frames_;
  int framesDrawn_ = 0;
  bool scalesValid_ = true;
  bool drawingOnPrinter_ = false;
  TSeriesPainter::TCells cells_;  // scratch kept between paints
};

}  // namespace halvora
