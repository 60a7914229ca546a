// The graph under the mouse: zoom and legend drags with their XOR feedback, the designer
// request, and the control moved or resized from its margin corners.

#include "plot/plot_graph.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/drawing.h"

namespace halvora {

using namespace drawing;

// Draws feedback_ by XOR onto the backing image, so a second call with the same rectangle erases
// it. A move erases the old rectangle, changes it and draws the new one. A null feedback_ draws
// nothing, which is why a press clears it before the first move.
void TPlotGraph::ToggleFeedback() {
  if (feedback_.isNull() || backing_.isNull()) return;
  XorDottedRectangle(backing_, feedback_);
  update();
}

void TPlotGraph::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (keys & Qt::ControlModifier) {
      if (OnWantDesigner) OnWantDesigner(this);
    } else if (keys & Qt::ShiftModifier) {
      // The legend drag starts only when the press lies within 2 pixels, on each axis, of the
      // point 3 pixels in from the legend's top-left corner; any other Shift-press starts a zoom.
      if (legend_->visible() && std::abs(at.x() - (legend_->left() + 3)) < 3 &&
          std::abs(at.y() - (legend_->top() + 3)) < 3) {
        legendDragging_ = true;
        legendSize_ = QSize(legend_->width(), legend_->height());
      } else {
        zooming_ = true;
        zoomStart_ = at;
        setCursor(Qt::CrossCursor);
        // Auto-sizing and ranges are saved at the first zoom only, so a chain of zooms can still
        // return to the scales from before it.
        if (!scaleSaved_) {
          TAxis* axes[] = {xAxis_.get(), yAxis_.get(), yAxis2_.get()};
          for (int i = 0; i < 3; ++i)
            saved_[i] = {axes[i]->AutoSizing(), axes[i]->Min(), axes[i]->Max()};
          scaleSaved_ = true;
        }
      }
      feedback_ = QRect();
    } else if (dragAllowed_) {
      const TDimensions& d = *dimensions_;
      // Inside both the right and bottom margins the control resizes; inside both the left and top
      // margins it moves; elsewhere frameDrag_ keeps its value.
      if (width() - at.x() < d.RightMargin() && height() - at.y() < d.BottomMargin()) {
        setCursor(Qt::SizeFDiagCursor);
        frameDrag_ = TFrameDrag::Resize;
      } else if (at.x() < d.LeftMargin() && at.y() < d.TopMargin()) {
        setCursor(Qt::SizeAllCursor);
        frameDrag_ = TFrameDrag::Move;
      }
      // Global coordinates, since the widget itself moves under the mouse.
      frameDragStart_ = event->globalPosition().toPoint();
      frameStartGeometry_ = geometry();
    }
  }
  if (OnMouseDown) OnMouseDown(this, event);
  QWidget::mousePressEvent(event);
}

void TPlotGraph::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (legendDragging_ || zooming_) {
    ToggleFeedback();
    // The zoom rectangle is normalized so that dragging up or left still gives a positive width
    // and height.
    feedback_ = legendDragging_ ? QRect(at, legendSize_) : QRect(zoomStart_, at).normalized();
    ToggleFeedback();
  } else if (frameDrag_ != TFrameDrag::None) {
    // The control follows the mouse, as a window moved or resized by its frame would.
    const QPoint moved = event->globalPosition().toPoint() - frameDragStart_;
    if (frameDrag_ == TFrameDrag::Move) {
      move(frameStartGeometry_.topLeft() + moved);
    } else {
      resize(std::max(frameStartGeometry_.width() + moved.x(), 20),
             std::max(frameStartGeometry_.height() + moved.y(), 20));
    }
  }
  if (OnMouseMove) OnMouseMove(this, event);
  QWidget::mouseMoveEvent(event);
}

void TPlotGraph::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (legendDragging_ || zooming_) {
    ToggleFeedback();
    feedback_ = QRect();
  }
  if (legendDragging_) {
    legendDragging_ = false;
    legend_->Setleft(at.x());
    legend_->Settop(at.y());
  } else if (zooming_) {
    zooming_ = false;
    unsetCursor();
    FinishZoom(at);
  }
  if (frameDrag_ != TFrameDrag::None) {
    frameDrag_ = TFrameDrag::None;
    unsetCursor();
  }
  if (OnMouseUp) OnMouseUp(this, event);
  QWidget::mouseReleaseEvent(event);
}

void TPlotGraph::FinishZoom(QPoint at) {
  TAxis* axes[] = {xAxis_.get(), yAxis_.get(), yAxis2_.get()};
  // A drag of under 5 pixels along either side counts as a click.
  if (std::abs(at.x() - zoomStart_.x()) < 5 || std::abs(at.y() - zoomStart_.y()) < 5) {
    // A short Shift-click: the scales from before the first zoom come back.
    scaleSaved_ = false;
    plotting_ = false;
    for (int i = 0; i < 3; ++i) {
      // Only axes that were not auto-sizing get their saved range back; the others regain
      // auto-sizing.
      if (!saved_[i].AutoSizing) {
        axes[i]->SetMin(saved_[i].Min);
        axes[i]->SetMax(saved_[i].Max);
      }
      axes[i]->SetAutoSizing(saved_[i].AutoSizing);
    }
  } else {
    const QRect r = QRect(zoomStart_, at).normalized();
    // Pixel rows count downwards, so each Y range takes the rectangle's bottom as its first end
    // and its top as its second.
    const double ranges[3][2] = {{PixelToX(r.left()), PixelToX(r.right())},
                                 {PixelToY(r.bottom()), PixelToY(r.top())},
                                 {PixelToY2(r.bottom()), PixelToY2(r.top())}};
    plotting_ = false;
    for (int i = 0; i < 3; ++i) {
      double low = ranges[i][0], high = ranges[i][1];
      // Never narrower than a thousandth of the range from before the first zoom.
      const double least = (saved_[i].Max - saved_[i].Min) / 1000;
      if (high - low < least) {
        if (low < high)
          high = low + least;
        else
          low = high + least;
      }
      axes[i]->SetMin(low);
      axes[i]->SetMax(high);
    }
  }
  SetPlotting(true);
}

}  // namespace halvora
