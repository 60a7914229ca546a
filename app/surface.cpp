#include "app/surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace halvora {

TImage::TImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::SetPicture(const QImage& picture) {
  picture_ = picture.convertToFormat(QImage::Format_RGB32);
  update();
}

void TImage::SetScale(int scale) {
  scale_ = std::max(1, scale);
  update();
}

void TImage::ShowArea(const QRegion& area) {
  if (scale_ == 1) {
    update(area);
    return;
  }
  QRegion screen;
  for (const QRect& r : area)
    screen += QRect(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_);
  update(screen);
}

void TImage::paintEvent(QPaintEvent* event) {
  // Each rectangle asked for, not their bounding box: a time step asks for a few thin ones.
  QPainter painter(this);
  const QRect picture(QPoint(0, 0), picture_.size() * scale_);
  for (const QRect& area : event->region()) {
    if (!picture.contains(area)) painter.fillRect(area, palette().color(QPalette::Window));
    if (scale_ != 1) {
      // The picture pixels the area touches, each drawn as a square (no smoothing: the lines
      // and letters stay sharp).
      const QRect source(area.left() / scale_, area.top() / scale_,
                         area.right() / scale_ - area.left() / scale_ + 1,
                         area.bottom() / scale_ - area.top() / scale_ + 1);
      painter.save();
      painter.setClipRect(area);
      painter.drawImage(QRect(source.topLeft() * scale_, source.size() * scale_), picture_, source);
      painter.restore();
      continue;
    }
    // In bands of at most 64 rows: the raster engine hands an area of more rows to its threads,
    // and waking them costs more than copying a marker's thin column.
    for (int top = area.top(); top <= area.bottom(); top += 64) {
      const QRect band(area.left(), top, area.width(), std::min(64, area.bottom() - top + 1));
      painter.drawImage(band.topLeft(), picture_, band);
    }
  }
}

void TImage::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(event->button(), event->position().toPoint());
  QWidget::mousePressEvent(event);
}

}  // namespace halvora
