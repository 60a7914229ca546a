#pragma once

// The frame of a graph (background, axes, grid, labels, titles, cross) kept aside for the next
// paints, as a backing store: a copy of a picture as its frame left it, with the painter's state
// then. A later paint of a picture this renderer drew puts back only the rows' parts that paint
// wrote above the frame, instead of drawing the frame again.
//
// The kept frame stays good until the model tells of a change that shows (a setting, a range, a
// font, the graph reset); what the model cannot tell is compared at each paint: the picture's
// size and format, the axes as the paint scaled them (an automatic range follows the data), the
// locale, the decimal separator, and the fonts a caller may change in place.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdint>
#include <optional>

#include "plot/graph/drawn_rows.h"
#include "plot/model/graph_model.h"

namespace halvora {

class TFrameCache {
 public:
  // Follows the model's notifications; the model outlives the cache.
  explicit TFrameCache(TGraphModel& model);
  ~TFrameCache();
  TFrameCache(const TFrameCache&) = delete;
  TFrameCache& operator=(const TFrameCache&) = delete;

  // The frame a paint of `image` draws.
  struct TFrameId {
    std::uint64_t Generation = 0;  // of the model's changes that show
    QSize Size;
    QImage::Format Format = QImage::Format_Invalid;
    bool ScalesValid = true;
    QString Locale;
    QChar Separator;
    QFont TitleFont, LabelFont;
    // Each axis as the paint scaled it (automatic ranges follow the data, untold).
    struct TScale {
      double Min = 0, Max = 0, Step = 0;
      bool LinearTicks = false, LabelAllDivisions = false, Valid = false;
      bool operator==(const TScale&) const = default;
    };
    std::array<TScale, 3> Scales{};
    bool operator==(const TFrameId&) const = default;
  };
  TFrameId Id(const QImage& image, bool scalesValid) const;

  // Something the frame shows changed.
  void Invalidate() { ++generation_; }

  // A paint of `image` begins (before its painter): the picture is known when this cache saw it
  // last as its paint left it.
  void Open(const QImage& image);
  // Puts the kept frame back on the open picture, if it is the frame `id` and the picture's last
  // paint wrote above it only where it noted; the painter takes the state the frame left.
  bool PutBack(QImage& image, QPainter& painter, const TFrameId& id);
  // The frame `id` was just drawn on the open picture: kept aside the second time running (a
  // graph whose frame changes at every paint, a range dragged, pays no copy).
  void Drawn(const QImage& image, const QPainter& painter, const TFrameId& id);
  // Where the open picture's paint writes above its frame, from now on.
  TDrawnRows& Written();
  // Something not followed drew on the open picture, anywhere.
  void WrittenAnywhere();
  // The paint of the open picture ended (its painter too).
  void Close(const QImage& image);

 private:
  // A picture this cache drew on: its image's key as the paint left it, its frame, and where
  // the paint wrote above the frame.
  struct TPicture {
    qint64 Key = 0;
    std::optional<TFrameId> Frame;
    TDrawnRows Written;
    std::uint64_t Used = 0;
  };
  struct TKept {
    std::optional<TFrameId> Id;
    QImage Picture;
    QFont Font;
    QPen Pen;
    QBrush Brush, Background;
    Qt::BGMode BackgroundMode = Qt::TransparentMode;
  };

  TGraphModel& model_;
  std::uint64_t generation_ = 0;
  // A control draws on its own picture and on two it hands out in turn.
  std::array<TPicture, 3> pictures_;
  TPicture* open_ = nullptr;
  std::uint64_t uses_ = 0;
  TKept kept_;
  std::optional<TFrameId> last_;  // the frame drawn last
};

}  // namespace halvora
