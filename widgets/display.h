#pragma once

// How large the windows draw for a class: "Grand format" held in one place, one rule for how much
// a surface zooms, and the news of a change for every window that follows it.

#include <QObject>
#include <QSize>

namespace halvora {

class TDisplay : public QObject {
  Q_OBJECT
 public:
  // The program's display, made at start and passed to its windows.
  static TDisplay& Program();

  bool Large() const { return large_; }
  // Grand format on or off; the windows that follow the display are told.
  void SetLarge(bool large);

  // The one zoom rule: a surface of `size` pixels draws this many times its usual size — half as
  // large again on a large screen's surface (1 200 × 650 and more), so that its texts stay
  // readable there, and twice that in Grand format.
  double Zoom(QSize size) const;
  // The same for pictures made of whole pixels: that zoom rounded down, at least 1.
  int WholeZoom(QSize size) const;

 signals:
  void Changed(bool large);

 private:
  bool large_ = false;
};

}  // namespace halvora
