#include "app/playback.h"

#include <QHBoxLayout>
#include <algorithm>

#include "platform/named.h"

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
  Vitesse->setCurrentIndex(1);
  for (QPushButton* button : {PasPrecedent, PasSuivant}) button->setFixedWidth(32);
  // The slider keeps the keyboard: a click on a button leaves the focus where it was.
  for (QWidget* control : std::initializer_list<QWidget*>{PasPrecedent, Lecture, PasSuivant})
    control->setFocusPolicy(Qt::NoFocus);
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
  connect(PasPrecedent, &QPushButton::clicked, this,
          [this] { slider_->setValue(slider_->value() - 1); });
  connect(PasSuivant, &QPushButton::clicked, this,
          [this] { slider_->setValue(slider_->value() + 1); });
  // A slider that stops being usable (another mode being set up) stops the film.
  connect(slider_, &QScrollBar::rangeChanged, this, &TPlayback::Pause);
}

int TPlayback::StepsPerTick() const {
  const int run = kRunSeconds[std::clamp(Vitesse->currentIndex(), 0, 2)];
  const int ticks = run * 1000 / kTickMs;
  return std::max(1, (slider_->maximum() - slider_->minimum() + ticks - 1) / ticks);
}

void TPlayback::Play() {
  if (!slider_->isEnabled() || !slider_->isVisible()) return;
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
  slider_->setValue(std::min(slider_->maximum(), slider_->value() + StepsPerTick()));
  if (slider_->value() >= slider_->maximum()) Pause();
}

}  // namespace halvora
