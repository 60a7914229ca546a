/*
 * Builds the controls that model windows share and runs their step-by-step calculations.
 * BuildRunStrip ties "Calcul" to the window's `start` callback and creates a TRunPlayer on the
 * window's timer. The player keeps a running flag. Start hides Calcul and plays the first step.
 * Play calls `step` and, depending on the TRunWait it returns, keeps the timer ticking, pauses for
 * Continuer, or stops. Halt is what Arrêter and a window's close use.
 */
#include "studies/model_controls.h"

#include <QHBoxLayout>
#include <QRadioButton>

#include "platform/named.h"

namespace halvora {

TNumSpinEdit* ModelField(const QString& name, double value, double low, double high, double step,
                         int decimals, const QString& tip) {
  auto* field = Named(new TNumSpinEdit, name);
  // A `decimals` of 0 or less gives an integer field, and no decimal count is set.
  field->SetValueType(decimals > 0 ? TNumSpinEdit::vtFloat : TNumSpinEdit::vtInteger);
  if (decimals > 0) field->SetDecimal(decimals);
  field->SetMinValue(low);
  field->SetMaxValue(high);
  field->SetIncrement(step);
  field->SetValue(value);
  field->setToolTip(tip);
  return field;
}

QLabel* ConclusionLabel() {
  auto* label = Named(new QLabel, QStringLiteral("Resultats"));
  label->setWordWrap(true);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setMinimumHeight(120);
  label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  return label;
}

TRunButtons MakeRunButtons(const QString& calculText, const QString& calculTip) {
  TRunButtons b;
  b.Calcul = Named(new QPushButton(calculText), QStringLiteral("calcul"));
  b.Calcul->setToolTip(calculTip);
  b.Continuer = Named(new QPushButton(QStringLiteral("Continuer")), QStringLiteral("Continuer"));
  b.Continuer->setToolTip(QStringLiteral("Passer à l'étape suivante (Entrée)"));
  // Entrée presses it while it is shown, as Échap presses Arrêter.
  b.Continuer->setShortcut(Qt::Key_Return);
  b.Continuer->hide();
  b.Arreter = Named(new QPushButton(QStringLiteral("Arrêter")), QStringLiteral("Arreter"));
  b.Arreter->setShortcut(Qt::Key_Escape);
  b.Arreter->setToolTip(QStringLiteral("Arrêter le calcul à l'étape atteinte (Échap)"));
  b.Arreter->hide();
  return b;
}

QButtonGroup* BuildViewChoice(QBoxLayout& into, QWidget& owner,
                              const std::array<TViewChoice, 3>& views,
                              std::function<void(int number)> show) {
  auto* group = new QButtonGroup(&owner);
  for (int i = 0; i < 3; ++i) {
    auto* button = Named(new QRadioButton(QString::fromUtf8(views[i].Text)),
                         QString::fromLatin1(views[i].Name));
    button->setToolTip(QString::fromUtf8(views[i].Tip));
    group->addButton(button, i);
    into.addWidget(button);
  }
  // The button ids 0 to 2 are turned into view numbers 1 to 3 before `show` is called.
  QObject::connect(group, &QButtonGroup::idClicked, &owner,
                   [show = std::move(show)](int id) { show(id + 1); });
  return group;
}

TRunStrip BuildRunStrip(QObject& window, const QString& calculTip, QTimer& timer,
                        std::function<void()> start, std::function<TRunWait()> step) {
  TRunStrip s;
  s.Strip = Named(new QFrame, QStringLiteral("Panel1"));
  s.Position = Named(new QLabel, QStringLiteral("position"));
  s.Position->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  s.Position->setMinimumWidth(240);
  s.Position->setWordWrap(true);
  s.Buttons = MakeRunButtons(QStringLiteral("Calcul"), calculTip);
  // `start` is expected to prepare the run and call the player's Start, as
  // TNdEvolution::calculClick does.
  QObject::connect(s.Buttons.Calcul, &QPushButton::clicked, &window, std::move(start));
  s.Player = new TRunPlayer(&window, s.Buttons, timer, std::move(step));
  // The label pointer is captured by value, so the callback does not depend on the returned strip.
  s.Player->OnStopped = [position = s.Position] {
    position->setText(QStringLiteral("Calcul arrêté."));
  };
  auto* bottom = new QHBoxLayout(s.Strip);
  bottom->addWidget(s.Position, 1);
  bottom->addWidget(s.Buttons.Calcul);
  bottom->addWidget(s.Buttons.Continuer);
  bottom->addWidget(s.Buttons.Arreter);
  return s;
}

TRunPlayer::TRunPlayer(QObject* parent, const TRunButtons& buttons, QTimer& timer,
                       std::function<TRunWait()> step)
    : QObject(parent), buttons_(buttons), timer_(timer), step_(std::move(step)) {
  connect(&timer_, &QTimer::timeout, this, &TRunPlayer::Play);
  // Continuer hides itself before playing the next step, so it shows again only if that step asks
  // for it.
  connect(buttons_.Continuer, &QPushButton::clicked, this, [this] {
    buttons_.Continuer->hide();
    Play();
  });
  connect(buttons_.Arreter, &QPushButton::clicked, this, &TRunPlayer::Halt);
}

void TRunPlayer::Start() {
  running_ = true;
  buttons_.Calcul->hide();
  buttons_.Arreter->show();
  buttons_.Arreter->setFocus();
  Play();
}

void TRunPlayer::Play() {
  // A timeout that arrives after the run has ended only stops the timer.
  if (!running_) return timer_.stop();
  const TRunWait wait = step_();
  switch (wait) {
    case TRunWait::Tick:
      // The timer is started only if it is not already active, so each Tick does not restart the
      // interval.
      if (!timer_.isActive()) timer_.start();
      return;
    case TRunWait::Continue:
      // No tick plays while the run waits; only Continuer resumes it.
      timer_.stop();
      buttons_.Continuer->show();
      buttons_.Continuer->setFocus();
      return;
    case TRunWait::Over:
    case TRunWait::Held:
      // Over and Held both end the run. Held keeps Calcul hidden for the window to show later.
      Stop(wait == TRunWait::Held);
      return;
  }
}

void TRunPlayer::Halt() {
  // Does nothing when no run is in progress, so closing an idle window does not report a stop.
  if (!running_) return;
  Stop();
  if (OnStopped) OnStopped();
}

void TRunPlayer::Stop(bool held) {
  timer_.stop();
  running_ = false;
  buttons_.Continuer->hide();
  buttons_.Arreter->hide();
  buttons_.Calcul->setVisible(!held);
}

}  // namespace halvora
