// The dating modes of the main window: carbon 14, potassium-argon, uranium nucleosynthesis and
// the two isochrons. Each is its description (app/decay_modes.h) shown as the decay laws are.

#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>

#include "app/decay_modes.h"
#include "app/main_window.h"
#include "app/surface.h"
#include "platform/format.h"

namespace halvora {

void TForm1::Avecle14C1Click() {
  StartMode(modes::Carbon14);
  ShowMode();
}

void TForm1::mthodeKAr1Click() {
  // The range is the field's: slider, axis labels and field always agree.
  StartMode(modes::PotassiumArgon, TempsMaxi->value());
  PanChMax->move(width() - 50 - PanChMax->width(), PanChMax->y());
  PanChMax->show();
  PanChMax->raise();
  ShowMode();
}

void TForm1::TempsMaxiChange() {
  TSimulationState& s = Simulation;
  if (s.Model.SimulationMode != smPotassiumArgon) return;  // the field is shown in this mode only
  if (TempsMaxi->value() == s.Model.TimeMax) return;       // the same range: the run goes on
  // The mode again over the new range, the field kept where the user types.
  LoadMode(modes::PotassiumArgon, TempsMaxi->value());
  s.Model.ValueText = QStringLiteral("40 Ar/40 K = 0      ");
  ShowMode();
}

void TForm1::Uranium() {
  StartMode(modes::UraniumNucleosynthesis);
  ShowMode();
}

void TForm1::mthodeRbSr1Click() {
  StartMode(modes::RubidiumStrontium);
  ShowMode();
}

void TForm1::UretPb() {
  StartMode(modes::LeadIsotopes);
  ShowMode();
}

}  // namespace halvora
