#pragma once

// A horizontal scroll bar that repaints only when its handle moves: over a range of thousands of
// positions most steps leave the handle on the same pixel, and a scroll bar repainted at every
// step costs more than the step itself.

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>

namespace halvora {

class TTimeSlider : public QScrollBar {
 public:
  explicit TTimeSlider(QWidget* parent = nullptr) : QScrollBar(Qt::Horizontal, parent) {}

 protected:
  // A scroll bar shows no focus of its own: the keyboard's slider is framed.
  void paintEvent(QPaintEvent* event) override {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void focusInEvent(QFocusEvent* event) override {
    QScrollBar::focusInEvent(event);
    update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QScrollBar::focusOutEvent(event);
    update();
  }
  void sliderChange(SliderChange change) override {
    if (change == SliderValueChange) {
      const int pixel = HandlePixel();
      if (pixel == handlePixel_) return;  // nothing to show: no repaint
      handlePixel_ = pixel;
    } else {
      handlePixel_ = -1;
    }
    QScrollBar::sliderChange(change);
  }

 private:
  // Where the handle stands, in pixels along the groove.
  int HandlePixel() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    return handle.x() - groove.x();
  }

  int handlePixel_ = -1;
};

}  // namespace halvora
