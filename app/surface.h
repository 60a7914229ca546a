#pragma once

// A drawing surface of the main window: a widget that shows its own bitmap at its top-left
// corner, each pixel as a square of Scale() × Scale() screen pixels. Simulations draw into
// Picture() and then call ShowArea() with what they changed; the widget never redraws the
// picture itself.

#include <QImage>
#include <QWidget>
#include <functional>

namespace halvora {

class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent = nullptr);

  QImage& Picture() { return picture_; }
  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture);

  // Screen pixels a picture pixel spans, across and down (1 unless enlarged for a projector).
  int Scale() const { return scale_; }
  void SetScale(int scale);
  // The picture that fills the widget at its scale.
  QSize PictureSize() const { return size() / scale_; }
  // Shows again an area given in picture pixels.
  void ShowArea(const QRegion& area);

  // Called on every mouse press with the button and the point in the widget.
  std::function<void(Qt::MouseButton, QPoint)> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  int scale_ = 1;
};

}  // namespace halvora
