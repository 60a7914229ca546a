#pragma once

// The controls the model windows share: their numeric fields, the label of their conclusion, and
// the buttons and the player of a run.
//
// How the model windows play a run of steps: "Calcul" starts it, each step is played at a tick
// of the window's timer or after "Continuer" (Entrée), and "Arrêter" (Échap) ends it at the step
// reached. No step waits inside another: the window stays usable between ticks, and closing it
// simply stops the run.

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>

#include "widgets/num_spin_edit.h"

namespace halvora {

// A field of a model's settings, named `name`, holding `value` within [low, high]; whole numbers
// when `decimals` is 0.
TNumSpinEdit* ModelField(const QString& name, double value, double low, double high, double step,
                         int decimals, const QString& tip);

// The label a model window writes its conclusion in: wrapped, selectable, framed, from the top.
QLabel* ConclusionLabel();

// The "Diagramme" choice: the three views of the Affichage menu, one radio button a line (their
// names never cut), each named and with its tooltip, laid in `into`; a click shows view 1 to 3.
struct TViewChoice {
  const char* Name;
  const char* Text;
  const char* Tip;
};
QButtonGroup* BuildViewChoice(QBoxLayout& into, QWidget& owner,
                              const std::array<TViewChoice, 3>& views,
                              std::function<void(int number)> show);

// What a played step waits for: a tick, "Continuer", or nothing more (the run ended, was refused
// or failed; the window has shown why). Held ends it too, Calcul left hidden for the window to
// show (once a warning is read).
enum class TRunWait { Tick, Continue, Over, Held };

struct TRunButtons {
  QPushButton *Calcul, *Continuer, *Arreter;
};
// The three buttons, named "calcul", "Continuer" and "Arreter", with their shortcuts and
// tooltips; "Calcul" with the window's own text and tooltip. Continuer and Arrêter start hidden.
TRunButtons MakeRunButtons(const QString& calculText, const QString& calculTip);

class TRunPlayer;

// The strip under a model's graphs: the readout "position", then Calcul, Continuer and Arrêter,
// and the player of the window's run (`step`) on `timer`, which says "Calcul arrêté." when
// Arrêter ends a run. `start` is what Calcul does.
struct TRunStrip {
  QFrame* Strip;
  QLabel* Position;
  TRunButtons Buttons;
  TRunPlayer* Player;
};
TRunStrip BuildRunStrip(QObject& window, const QString& calculTip, QTimer& timer,
                        std::function<void()> start, std::function<TRunWait()> step);

class TRunPlayer : public QObject {
  Q_OBJECT
 public:
  // `step` plays the run's next step (draws it) and says what it waits for.
  TRunPlayer(QObject* parent, const TRunButtons& buttons, QTimer& timer,
             std::function<TRunWait()> step);

  bool Running() const { return running_; }
  // The run the window has just set up begins: Calcul hidden, Arrêter shown and focused (Échap
  // reaches it from there), its first step played.
  void Start();
  // The next step, as a tick of the timer plays it.
  void Play();
  // Ends the run at the step reached: nothing more is played, Calcul is back unless `held`.
  void Stop(bool held = false);
  // As Arrêter does: a run in progress stopped, and OnStopped told.
  void Halt();
  // Called when a run was halted, for the window to say so.
  std::function<void()> OnStopped;

 private:
  TRunButtons buttons_;
  QTimer& timer_;
  std::function<TRunWait()> step_;
  bool running_ = false;
};

}  // namespace halvora
