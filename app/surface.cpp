#include "app/surface.h"

#include <QMouseEvent>
#include <QPainter>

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
    painter.drawImage(area.topLeft(), picture_, area);
  }
}

void TImage::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(event->button(), event->position().toPoint());
  QWidget::mousePressEvent(event);
}

}  // namespace halvora
