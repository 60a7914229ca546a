#pragma once

// The time slider played like a film: "Lecture" (or the space bar) moves it on by itself at the
// speed chosen until the end, "Pause" stops it, and the step buttons move it one position back
// or forth. Every move goes through the slider, so it runs the time step a drag runs.

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace halvora {

class TPlayback : public QFrame {
  Q_OBJECT
 public:
  TPlayback(QScrollBar* slider, QWidget* parent);

  bool Playing() const { return timer_.isActive(); }
  // The positions one tick moves at the speed chosen: the whole range in 10, 30 or 60 s.
  int StepsPerTick() const;
  // Milliseconds between ticks (tests shorten it).
  void SetInterval(int milliseconds) { timer_.setInterval(milliseconds); }

  QPushButton *Lecture, *PasPrecedent, *PasSuivant;
  QComboBox* Vitesse;

 public slots:
  void Play();
  void Pause();
  void TogglePlay();
  // One tick of the film: the slider moves on, and stops at its end.
  void Tick();

 private:
  QScrollBar* slider_;
  QTimer timer_;
};

}  // namespace halvora
