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

void TImage::paintEvent(QPaintEvent* event) {
  // Each rectangle asked for, not their bounding box: a time step asks for a few thin ones.
  QPainter painter(this);
  const QRect picture = picture_.rect();
  for (const QRect& area : event->region()) {
    if (!picture.contains(area)) painter.fillRect(area, palette().color(QPalette::Window));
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
