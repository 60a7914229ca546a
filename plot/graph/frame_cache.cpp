/*
 * Decides whether a paint can reuse a kept copy of the frame instead of drawing it again. A paint
 * calls Open, builds an Id and tries PutBack. If that fails, it draws the frame and calls Drawn.
 * It then notes its writes through Written, and Close stores the image's key so that the next Open
 * recognises the picture. Every change the model reports raises generation_, which is part of
 * every id, so any later comparison with an older id fails.
 */
#include "plot/graph/frame_cache.h"

#include <QLocale>
#include <algorithm>
#include <cstring>

#include "platform/format.h"

namespace halvora {

TFrameCache::TFrameCache(TGraphModel& model) : model_(model) {
  model_.RegisterListener(this, [this](const TGraphEvent& event) {
    switch (event.Change) {
      case TGraphChange::Look:
      case TGraphChange::Range:
      case TGraphChange::Duplicates:
      case TGraphChange::ErrorCaption:
      case TGraphChange::FontInPlace:
      case TGraphChange::Reset:
        Invalidate();
        break;
      // Series changes keep the same generation, so the kept frame stays usable through them.
      default:  // the series are drawn above the frame
        break;
    }
  });
}

TFrameCache::~TFrameCache() {
  model_.UnregisterListener(this);
}

TFrameCache::TFrameId TFrameCache::Id(const QImage& image, bool scalesValid) const {
  const TAppearance& a = model_.Appearance();
  // The locale and the separator are read at each paint because the model sends no notice when
  // they change.
  TFrameId id{generation_,      image.size(),       image.format(), scalesValid,
              QLocale().name(), DecimalSeparator(), a.TitleFont(),  a.LabelFont()};
  const TAxis* axes[] = {&model_.XAxis(), &model_.YAxis(), &model_.YAxis_Second()};
  for (int i = 0; i < 3; ++i) {
    const TAxis& axis = *axes[i];
    id.Scales[i] = {
        axis.Min(),       axis.Max(), axis.StepSize(), axis.LinearTicks(), axis.LabelAllDivisions(),
        axis.ScaleValid()};
  }
  return id;
}

void TFrameCache::Open(const QImage& image) {
  ++uses_;
  const qint64 key = image.cacheKey();
  auto known = std::find_if(pictures_.begin(), pictures_.end(),
                            [key](const TPicture& p) { return p.Key == key && p.Frame; });
  // A match also needs Frame to be set, so a picture whose last paint never reached Drawn is not
  // reused. The slot chosen is the one with the smallest Used value. A fresh TPicture has Used 0,
  // so empty slots are filled first.
  if (known == pictures_.end()) {
    // A picture not seen, or changed since: it takes the place of the one used longest ago.
    known = std::min_element(pictures_.begin(), pictures_.end(),
                             [](const TPicture& a, const TPicture& b) { return a.Used < b.Used; });
    *known = TPicture{};
  }
  known->Used = uses_;
  open_ = &*known;
}

bool TFrameCache::PutBack(QImage& image, QPainter& painter, const TFrameId& id) {
  // The id holds the picture's size and format: the kept copy has them too.
  if (!open_ || open_->Frame != id || kept_.Id != id || open_->Written.All()) return false;
  open_->Written.Restore(image, kept_.Picture);
  painter.setFont(kept_.Font);
  painter.setPen(kept_.Pen);
  painter.setBrush(kept_.Brush);
  painter.setBackground(kept_.Background);
  painter.setBackgroundMode(kept_.BackgroundMode);
  return true;
}

void TFrameCache::Drawn(const QImage& image, const QPainter& painter, const TFrameId& id) {
  if (open_) open_->Frame = id;
  // A copy is made only when the same id is drawn twice in a row. For ids A, B, B the third paint
  // copies. For A, B, A no paint copies.
  const bool again = last_ == id;
  last_ = id;
  if (!again || kept_.Id == id) return;
  if (kept_.Picture.size() != image.size() || kept_.Picture.format() != image.format())
    kept_.Picture = QImage(image.size(), image.format());
  std::memcpy(kept_.Picture.bits(), image.constBits(),
              static_cast<std::size_t>(image.sizeInBytes()));
  kept_.Id = id;
  kept_.Font = painter.font();
  kept_.Pen = painter.pen();
  kept_.Brush = painter.brush();
  kept_.Background = painter.background();
  kept_.BackgroundMode = painter.backgroundMode();
}

TDrawnRows& TFrameCache::Written() {
  // This needs an open picture whose Frame is set, either by Drawn or already matching when
  // PutBack succeeded. The spans are sized to that frame's picture.
  open_->Written.Reset(open_->Frame->Size.width(), open_->Frame->Size.height());
  return open_->Written;
}

void TFrameCache::WrittenAnywhere() {
  if (open_) open_->Written.AddAll();
}

void TFrameCache::Close(const QImage& image) {
  // The key is read after painting. A QImage's cacheKey changes whenever the image is modified, so
  // Open matches only if nothing altered the picture since this paint.
  if (open_) open_->Key = image.cacheKey();
  open_ = nullptr;
}

}  // namespace halvora
