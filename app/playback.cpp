/*
 * Plays the simulation's time like a film by moving the scroll bar it is given, and does nothing
 * else to the simulation. A 50 ms timer advances the slider by a step computed from the speed
 * chosen and the slider's range, and pauses at its end. The step buttons and the half-life jumps
 * also go through the slider's value. The half-life buttons sit on their own frame, a child of the
 * parent, which follows this row's visibility. Any change of the slider's range stops playback.
 */
#include "app/playback.h"

#include <QHBoxLayout>
#include <algorithm>

#include "platform/named.h"
#include "platform/preferences.h"

namespace halvora {

namespace {

constexpr int kTickMs = 50;
// Seconds a whole run lasts at each speed.
constexpr int kRunSeconds[] = {60, 30, 10};

}  // namespace

TPlayback::TPlayback(QScrollBar* slider, QWidget* parent) : QFrame(parent), slider_(slider) {
  setObjectName(QStringLiteral("PanLecture"));
  setAutoFillBackground(true);
  PasPrecedent = Named(new QPushButton(QStringLiteral("◀")), "PasPrecedent");
  PasPrecedent->setToolTip(QStringLiteral("Un pas en arrière"));
  Lecture = Named(new QPushButton(QStringLiteral("Lecture")), "Lecture");
  Lecture->setToolTip(QStringLiteral("Faire avancer le temps (barre d'espace)"));
  PasSuivant = Named(new QPushButton(QStringLiteral("▶")), "PasSuivant");
  PasSuivant->setToolTip(QStringLiteral("Un pas en avant"));
  Vitesse = Named(new QComboBox, "Vitesse");
  Vitesse->addItems({QStringLiteral("lent"), QStringLiteral("normal"), QStringLiteral("rapide")});
  // The speed saved last time, "normal" (1) by default.
  Vitesse->setCurrentIndex(prefs::Choice(QStringLiteral("lecture/vitesse"), 1, 0, 2));
  // Each change is saved at once, including one made by the defaults being restored.
  connect(Vitesse, &QComboBox::currentIndexChanged, this,
          [](int index) { prefs::SetChoice(QStringLiteral("lecture/vitesse"), index); });
  Vitesse->setToolTip(QStringLiteral("La vitesse à laquelle le temps avance pendant la lecture"));
  for (QPushButton* button : {PasPrecedent, PasSuivant}) button->setFixedWidth(32);
  // A child of the parent, not of this row, so it is placed apart from it; hidden until
  // SetHalfLives gives positions.
  PanDemiVie = Named(new QFrame(parent), "PanDemiVie");
  auto* halfLifeRow = new QHBoxLayout(PanDemiVie);
  halfLifeRow->setContentsMargins(0, 0, 0, 0);
  halfLifeRow->setSpacing(2);
  PanDemiVie->hide();
  const char* const halfLifeNames[] = {"DemiVie1", "DemiVie2", "DemiVie3"};
  const char* const halfLifeTexts[] = {"T½", "2 T½", "3 T½"};
  for (int k = 0; k < 3; ++k) {
    DemiVie[k] = Named(new QPushButton(QString::fromUtf8(halfLifeTexts[k])), halfLifeNames[k]);
    DemiVie[k]->setFocusPolicy(Qt::TabFocus);
    DemiVie[k]->setToolTip(k == 0 ? QStringLiteral("Aller à une demi-vie")
                                  : QStringLiteral("Aller à %1 demi-vies").arg(k + 1));
    DemiVie[k]->setFixedWidth(46);
    halfLifeRow->addWidget(DemiVie[k]);
    // Pauses first so that the timer does not move the slider on from the position jumped to;
    // JumpTo, when set, takes the place of a plain setValue.
    connect(DemiVie[k], &QPushButton::clicked, this, [this, k] {
      Pause();
      if (JumpTo)
        JumpTo(halfLives_[k]);
      else
        slider_->setValue(halfLives_[k]);
    });
  }
  // The slider keeps the keyboard: a click on a button leaves the focus where it was, Tab
  // reaches every button.
  for (QWidget* control : std::initializer_list<QWidget*>{PasPrecedent, Lecture, PasSuivant})
    control->setFocusPolicy(Qt::TabFocus);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  row->addWidget(PasPrecedent);
  row->addWidget(Lecture);
  row->addWidget(PasSuivant);
  row->addWidget(Vitesse);

  timer_.setInterval(kTickMs);
  connect(&timer_, &QTimer::timeout, this, &TPlayback::Tick);
  connect(Lecture, &QPushButton::clicked, this, &TPlayback::TogglePlay);
  // QScrollBar keeps the value within its range, so a step at either end does nothing.
  connect(PasPrecedent, &QPushButton::clicked, this,
          [this] { slider_->setValue(slider_->value() - 1); });
  connect(PasSuivant, &QPushButton::clicked, this,
          [this] { slider_->setValue(slider_->value() + 1); });
  // A slider that stops being usable (another mode being set up) stops the film.
  connect(slider_, &QScrollBar::rangeChanged, this, &TPlayback::Pause);
}

// Without positions the panel hides but keeps the old ones. A jump beyond the slider's maximum is
// disabled: with maximum 100 and positions {40, 80, 120}, only the third button is, and when
// TimeOf is set its tooltip gives both times.
void TPlayback::SetHalfLives(std::optional<std::array<int, 3>> positions) {
  if (positions) halfLives_ = *positions;
  hasHalfLives_ = positions.has_value();
  for (int k = 0; k < 3; ++k) {
    const bool within = halfLives_[k] <= slider_->maximum();
    DemiVie[k]->setEnabled(within);
    const QString periods =
        QStringLiteral("%1 période%2").arg(k + 1).arg(k == 0 ? QString() : QStringLiteral("s"));
    DemiVie[k]->setToolTip(within || !TimeOf
                               ? QStringLiteral("Aller à ") + periods
                               : QStringLiteral("%1 (%2) dépasse%3 la durée simulée (%4)")
                                     .arg(periods, TimeOf(halfLives_[k]),
                                          k == 0 ? QString() : QStringLiteral("nt"),
                                          TimeOf(slider_->maximum())));
  }
  // Shown only with positions and only while the row itself is shown.
  PanDemiVie->setVisible(hasHalfLives_ && !isHidden());
  PanDemiVie->adjustSize();
  PanDemiVie->raise();
}

// The half-life frame is not a child of this row, so it is shown and hidden here along with it.
void TPlayback::setVisible(bool visible) {
  QFrame::setVisible(visible);
  PanDemiVie->setVisible(visible && hasHalfLives_);
}

// The right edge stays at `right`: the row is sized to its contents first, then grows to the left.
void TPlayback::AnchorRight(int right, int top) {
  right_ = right;
  top_ = top;
  adjustSize();
  move(right_ - width(), top_);
}

// Rounds up so that a run ends within its duration: at "normal", 30 s gives 600 ticks, and a range
// of 0–1500 moves 3 steps a tick. At least 1, so a short range moves a step a tick and ends
// sooner.
int TPlayback::StepsPerTick() const {
  const int run = kRunSeconds[std::clamp(Vitesse->currentIndex(), 0, 2)];
  const int ticks = run * 1000 / kTickMs;
  return std::max(1, (slider_->maximum() - slider_->minimum() + ticks - 1) / ticks);
}

void TPlayback::Play() {
  if (!slider_->isEnabled() || !slider_->isVisible()) return;
  // Played from the end, the film starts again from the beginning.
  if (slider_->value() >= slider_->maximum()) slider_->setValue(slider_->minimum());  // again
  timer_.start();
  Lecture->setText(QStringLiteral("Pause"));
}

void TPlayback::Pause() {
  timer_.stop();
  Lecture->setText(QStringLiteral("Lecture"));
}

void TPlayback::TogglePlay() {
  Playing() ? Pause() : Play();
}

void TPlayback::Tick() {
  // Capped at the maximum, and paused there, which gives the button back its "Lecture" text.
  slider_->setValue(std::min(slider_->maximum(), slider_->value() + StepsPerTick()));
  if (slider_->value() >= slider_->maximum()) Pause();
}

}  // namespace halvora
