/*
 * Handles left-button gestures on a graph control. Ctrl asks for the designer. Shift near the
 * legend's corner drags the legend, and Shift elsewhere draws a zoom rectangle. When dragging is
 * allowed, a press in the bottom-right or top-left margin corner resizes or moves the control.
 * Press picks the mode, Move updates the feedback or the geometry, and Release applies the result.
 * The rubber band is XORed onto the host's backing image, so a second toggle erases it, and each
 * change of feedback_ sits between two ToggleFeedback calls.
 */
#include "plot/graph/graph_mouse.h"

#include <algorithm>
#include <cstdlib>

#include "plot/graph/drawing.h"

namespace halvora {

// This gives the normalised rectangle with both corners included, whichever way the drag went.
QRect SpannedRect(QPoint a, QPoint b) {
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

void TGraphMouse::ToggleFeedback() {
  QImage& backing = host_.Backing();
  if (feedback_.isNull() || backing.isNull()) return;
  // The backing image may hold more pixels than the control has units (a scale factor).
  const qreal ratio = backing.devicePixelRatio();
  // For example, at ratio 2 a feedback rectangle at (10,5) of size 30×20 becomes (20,10) of size
  // 60×40 in image pixels.
  drawing::XorDottedRectangle(backing, ratio == 1
                                           ? feedback_
                                           : QRect((QPointF(feedback_.topLeft()) * ratio).toPoint(),
                                                   (QSizeF(feedback_.size()) * ratio).toSize()));
  // The XOR changes only the backing image, so the control must repaint to show it.
  host_.Control().update();
}

void TGraphMouse::Press(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return;
  const QPoint at = event.position().toPoint();
  TGraphModel& graph = host_.Model();
  QWidget& control = host_.Control();
  const Qt::KeyboardModifiers keys = event.modifiers();
  if (keys & Qt::ControlModifier) {
    host_.WantDesigner();
  } else if (keys & Qt::ShiftModifier) {
    const TLegend& legend = graph.Legend();
    // The legend's grip is 3 pixels inside its top-left corner, and a press counts when it is
    // within 2 pixels of it along each axis.
    if (legend.visible() && std::abs(at.x() - (Pixels(legend.left()) + 3)) < 3 &&
        std::abs(at.y() - (Pixels(legend.top()) + 3)) < 3) {
      legendDragging_ = true;
      legendSize_ = QSize(Pixels(legend.width()), Pixels(legend.height()));
    } else {
      zooming_ = true;
      zoomStart_ = at;
      control.setCursor(Qt::CrossCursor);
      // The scales are saved only on the first zoom. Later zooms keep them, so a short Shift-click
      // returns to the ranges from before any zoom.
      if (!scaleSaved_) {
        const TAxis* axes[] = {&graph.XAxis(), &graph.YAxis(), &graph.YAxis_Second()};
        for (int i = 0; i < 3; ++i)
          saved_[i] = {axes[i]->AutoSizing(), axes[i]->Min(), axes[i]->Max()};
        scaleSaved_ = true;
      }
    }
    // A null feedback_ makes the first ToggleFeedback in Move return at once, so only the new
    // rectangle is drawn.
    feedback_ = QRect();
  } else if (host_.DragAllowed()) {
    const TDimensions& d = graph.Dimensions();
    const QSize units = host_.Units();
    // A press in neither corner leaves frameDrag_ as it was. The start is still recorded.
    if (units.width() - at.x() < d.RightMargin() && units.height() - at.y() < d.BottomMargin()) {
      control.setCursor(Qt::SizeFDiagCursor);
      frameDrag_ = TFrameDrag::Resize;
    } else if (at.x() < d.LeftMargin() && at.y() < d.TopMargin()) {
      control.setCursor(Qt::SizeAllCursor);
      frameDrag_ = TFrameDrag::Move;
    }
    // Global positions are used because the control moves under the mouse, which would shift its
    // local coordinates.
    frameDragStart_ = event.globalPosition().toPoint();
    frameStartGeometry_ = control.geometry();
  }
}

void TGraphMouse::Move(const QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  if (legendDragging_ || zooming_) {
    ToggleFeedback();
    feedback_ = legendDragging_ ? QRect(at, legendSize_) : SpannedRect(zoomStart_, at);
    ToggleFeedback();
  } else if (frameDrag_ != TFrameDrag::None) {
    // The control follows the mouse, as a window moved or resized by its frame would.
    QWidget& control = host_.Control();
    const QPoint moved = event.globalPosition().toPoint() - frameDragStart_;
    if (frameDrag_ == TFrameDrag::Move) {
      control.move(frameStartGeometry_.topLeft() + moved);
    } else {
      // The control is never resized below 20 units on either side.
      control.resize(std::max(frameStartGeometry_.width() + moved.x(), 20),
                     std::max(frameStartGeometry_.height() + moved.y(), 20));
    }
  }
}

void TGraphMouse::Release(const QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  if (legendDragging_ || zooming_) {
    // This erases the last rectangle drawn before the feedback is cleared.
    ToggleFeedback();
    feedback_ = QRect();
  }
  if (legendDragging_) {
    legendDragging_ = false;
    TLegend& legend = host_.Model().Legend();
    // The legend's top-left corner goes to the release point, which is where the dragged feedback
    // rectangle started.
    legend.Setleft(at.x());
    legend.Settop(at.y());
  } else if (zooming_) {
    zooming_ = false;
    host_.Control().unsetCursor();
    FinishZoom(at);
  }
  if (frameDrag_ != TFrameDrag::None) {
    frameDrag_ = TFrameDrag::None;
    host_.Control().unsetCursor();
  }
}

void TGraphMouse::FinishZoom(QPoint at) {
  TGraphModel& graph = host_.Model();
  TAxis* axes[] = {&graph.XAxis(), &graph.YAxis(), &graph.YAxis_Second()};
  // A drag shorter than 5 units in either direction counts as a click.
  if (std::abs(at.x() - zoomStart_.x()) < 5 || std::abs(at.y() - zoomStart_.y()) < 5) {
    // A short Shift-click: the scales from before the first zoom come back.
    scaleSaved_ = false;
    host_.SuspendPlotting();
    for (int i = 0; i < 3; ++i) {
      // Axes that had a fixed range get their saved limits back. Automatic ones only get their
      // automatic sizing back.
      if (!saved_[i].AutoSizing) {
        axes[i]->SetMin(saved_[i].Min);
        axes[i]->SetMax(saved_[i].Max);
      }
      axes[i]->SetAutoSizing(saved_[i].AutoSizing);
    }
  } else {
    const QRect r = SpannedRect(zoomStart_, at);
    double ranges[3][2];
    for (int i = 0; i < 3; ++i) {
      // Values are read from the current maps before any axis changes. The Y axes take r.bottom()
      // as their low end because pixel rows grow downward.
      const TScaleMap map = host_.Map(*axes[i]);
      ranges[i][0] = map.FromPixel(i == 0 ? r.left() : r.bottom());
      ranges[i][1] = map.FromPixel(i == 0 ? r.right() : r.top());
    }
    host_.SuspendPlotting();
    for (int i = 0; i < 3; ++i) {
      double low = ranges[i][0], high = ranges[i][1];
      // Never narrower than a thousandth of the range from before the first zoom.
      const double least = (saved_[i].Max - saved_[i].Min) / 1000;
      // For example, a saved range of 0 to 100 gives a least width of 0.1, so a zoom from 5 to
      // 5.05 becomes 5 to 5.1.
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
  host_.ResumePlotting();
}

}  // namespace halvora
