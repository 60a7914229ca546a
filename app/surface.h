#pragma once

// A drawing surface of the main window: a widget that shows its own bitmap at its top-left
// corner. Simulations draw into Picture() and then call update(); the widget never redraws the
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

  // Called on every mouse press with the button and the point in the widget.
  std::function<void(Qt::MouseButton, QPoint)> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace halvora
