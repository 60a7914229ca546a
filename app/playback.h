#pragma once

// The time slider played like a film: "Lecture" (or the space bar) moves it on by itself at the
// speed chosen until the end, "Pause" stops it, and the step buttons move it one position back
// or forth. Every move goes through the slider, so it runs the time step a drag runs.

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

namespace halvora {

class TPlayback : public QFrame {
  Q_OBJECT
 public:
  TPlayback(QScrollBar* slider, QWidget* parent);

  bool Playing() const { return timer_.isActive(); }
  // The half-life bar comes and goes with the film's buttons.
  void setVisible(bool visible) override;
  // The positions one tick moves at the speed chosen: the whole range in 10, 30 or 60 s.
  int StepsPerTick() const;
  // Milliseconds between ticks (tests shorten it).
  void SetInterval(int milliseconds) { timer_.setInterval(milliseconds); }

  // Keeps the frame's right edge at `right` and its top at `top`, whatever buttons it shows.
  void AnchorRight(int right, int top);
  // The slider positions of 1, 2 and 3 half-lives, for the buttons that jump there; nothing
  // hides them (a simulation without one half-life). A button whose position lies beyond the
  // slider is disabled, its tooltip saying when that half-life falls (`TimeOf` a position).
  void SetHalfLives(std::optional<std::array<int, 3>> positions);
  std::function<QString(int position)> TimeOf;
  // How a half-life button moves the slider; by default straight to the position.
  std::function<void(int position)> JumpTo;

  // The half-life buttons stand apart, on a bar of their own placed by the window.
  QFrame* PanDemiVie;
  QPushButton *Lecture, *PasPrecedent, *PasSuivant;
  std::array<QPushButton*, 3> DemiVie;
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
  std::array<int, 3> halfLives_{};
  int right_ = 0, top_ = 0;
  bool hasHalfLives_ = false;
};

}  // namespace halvora
