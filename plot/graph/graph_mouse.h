#pragma once

// The graph under the mouse: Shift-drag zooms (a short Shift-click restores the scales from
// before the first zoom), Shift-drag from the legend's corner moves the legend, both with a
// dotted XOR rectangle as feedback; Ctrl-click asks for the designer; a plain drag from the
// margin corners moves or resizes the control.

#include <QImage>
#include <QMouseEvent>
#include <QRect>
#include <QWidget>

#include "plot/model/graph_model.h"
#include "plot/model/scale_map.h"

namespace halvora {

class TGraphMouse {
 public:
  // What the mouse handling needs of the graph control it serves.
  class THost {
   public:
    virtual TGraphModel& Model() = 0;
    virtual QWidget& Control() = 0;
    // The control's size in the graph's units, those of the mouse events.
    virtual QSize Units() const = 0;
    // The drawing on screen, on which the feedback rectangle is drawn and erased.
    virtual QImage& Backing() = 0;
    // The control's value ↔ pixel mapping of an axis.
    virtual TScaleMap Map(const TAxis& axis) const = 0;
    // Plotting off without a paint, and back on with one.
    virtual void SuspendPlotting() = 0;
    virtual void ResumePlotting() = 0;
    virtual void WantDesigner() = 0;
    virtual bool DragAllowed() const = 0;

   protected:
    ~THost() = default;
  };

  explicit TGraphMouse(THost& host) : host_(host) {}

  void Press(const QMouseEvent& event);
  void Move(const QMouseEvent& event);
  void Release(const QMouseEvent& event);

  bool Zooming() const { return zooming_; }
  bool LegendDragging() const { return legendDragging_; }
  bool ScaleSaved() const { return scaleSaved_; }
  QRect FeedbackRect() const { return feedback_; }

 private:
  // Draws or erases (the same call again) the feedback rectangle.
  void ToggleFeedback();
  void FinishZoom(QPoint at);

  struct TSavedScale {
    bool AutoSizing;
    double Min, Max;
  };
  THost& host_;
  bool zooming_ = false, legendDragging_ = false, scaleSaved_ = false;
  QPoint zoomStart_;
  QSize legendSize_;
  QRect feedback_;
  TSavedScale saved_[3]{};
  enum class TFrameDrag { None, Move, Resize } frameDrag_ = TFrameDrag::None;
  QPoint frameDragStart_;
  QRect frameStartGeometry_;
};

// The rectangle spanned by two corners, the same whichever corner comes first.
QRect SpannedRect(QPoint a, QPoint b);

}  // namespace halvora
