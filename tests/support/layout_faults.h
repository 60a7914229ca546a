#pragma once

// What a layout must never do to a window as it is laid out now: a control outside it (but in a
// scrolled area), a text cut, a graph under half its height (the main window, whose pictures are
// its own, aside).

#include <QAbstractScrollArea>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include "plot/graph/plot_graph.h"

namespace halvora::testing {

// Whether `widget` lies inside a scrolled area of `window`, where being out of sight is meant.
inline bool Scrolled(const QWidget* widget, const QWidget* window) {
  for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(w)) return true;
  return false;
}

// What is wrong with `window` as laid out now, one line a fault.
inline QStringList LayoutFaults(QWidget* window) {
  QStringList faults;
  const QRect frame = window->rect();
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->isWindow()) continue;
    // Out of sight in a scrolled area is meant; a text cut there is not.
    const bool scrolled = Scrolled(w, window);
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                    : w->objectName();
    const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
    if (!scrolled && !frame.contains(at))
      faults << QStringLiteral("%1 outside the window (%2,%3 %4×%5)")
                    .arg(name)
                    .arg(at.x())
                    .arg(at.y())
                    .arg(at.width())
                    .arg(at.height());
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
      const bool cut = label->wordWrap()
                           ? label->heightForWidth(label->width()) > label->height() + 1
                           : label->sizeHint().width() > label->width() + 1;
      if (cut) faults << QStringLiteral("%1 cut: «%2»").arg(name, label->text().left(40));
    }
    if (auto* graph = qobject_cast<TPlotGraph*>(w); graph && window->objectName() != "Form1" &&
                                                    graph->height() < window->height() / 2)
      faults << QStringLiteral("%1 only %2 of %3 pixels high")
                    .arg(name)
                    .arg(graph->height())
                    .arg(window->height());
  }
  return faults;
}

}  // namespace halvora::testing
