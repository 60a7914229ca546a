// The dating modes of the main window: carbon 14, potassium-argon, uranium nucleosynthesis and
// the two isochrons. They share the time step and drawing routines of the decay laws.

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
  SetupCurveSimulation();
}

void TForm1::mthodeKAr1Click() {
  StartMode(modes::PotassiumArgon);
  // The range is the field's: slider, axis labels and field always agree.
  Simulation.TimeMax = TempsMaxi->value();
  PanChMax->move(width() - 50 - PanChMax->width(), PanChMax->y());
  PanChMax->show();
  PanChMax->raise();
  SetupCurveSimulation();
}

void TForm1::TempsMaxiChange() {
  TSimulationState& s = Simulation;
  if (s.SimulationMode != smPotassiumArgon) return;  // the field is shown in this mode only
  if (TempsMaxi->value() == s.TimeMax) return;       // the same range: the run goes on
  s.TimeMax = TempsMaxi->value();
  s.ValueText = QStringLiteral("40 Ar/40 K = 0      ");
  s.ArgonLevel = 0;
  s.CalciumLevel = s.InitialParent[0];
  SetupCurveSimulation();
}

void TForm1::Uranium() {
  StartMode(modes::UraniumNucleosynthesis);
  TSimulationState& s = Simulation;
  s.Busy = 1;
  Label1->move(Image3->x() + 20 * Zoom(), Label1->y());
  Label1->show();
  s.BoxLeft[0] = s.BoxTop[0] = 0;
  s.BoxWidth[0] = RoundHalfEven(ClientSize().width() * 0.475L / Zoom());
  s.BoxHeight[0] = RoundHalfEven(ClientSize().height() * 5 / 6.0L / Zoom());
  s.XTitleX = s.AxisLeft + s.AxisWidth - 10;
  s.YTitle = QStringLiteral("238 U / 235 U");
  // The starting ratio the computation uses, with the system's separator.
  s.ValueText = UraniumRatioText(kUraniumRatioAtFormation, 0);
  s.XTitle = QStringLiteral("temps (Ga)");
  s.ShownParent[0] = s.InitialParent[0];
  s.ShownParent2[0] = s.InitialParent2[0];
  StartSlider(s.TimeMax * s.StepsPerUnit);
  ClearSurfaces();
  s.BoxCount = 1;
  DrawBoxes();

  s.PlotXMin = 0;
  s.PlotXMax = 6;
  ApplyScale(EvenScale(0, 200, 2, 4));
  DrawModeAxes(4, 3);
  FinishSetup();
}

void TForm1::mthodeRbSr1Click() {
  StartMode(modes::RubidiumStrontium);
  TSimulationState& s = Simulation;
  s.Busy = 1;
  s.BoxCount = 3;
  const std::array<int, 3> rubidium = {700, 500, 200}, strontium87 = {171, 694, 692},
                           strontium86 = {242, 991, 988};
  const QSize picture = Image1->size() / Zoom();
  const int width = picture.width(), height = picture.height() / 3 - 20;
  for (int i = 0; i < 3; ++i) {
    s.InitialParent[i] = rubidium[i];
    s.InitialDaughter[i] = strontium87[i];
    s.InitialReference[i] = strontium86[i];
    s.BoxLeft[i] = 0;
    s.BoxTop[i] = i * (height + 10);
    s.BoxWidth[i] = width - 1;
    s.BoxHeight[i] = height;
  }
  s.XTitleX = s.AxisLeft + s.AxisWidth - 88;
  s.YTitle = QStringLiteral("87 Sr / 86 Sr");
  s.XTitle = QStringLiteral("87 Rb / 86 Sr");
  s.PlotXMin = 0;
  s.PlotXMax = 3;
  SetupIsochron();
  ApplyScale(EvenScale(0.7, 0.9, 1, 4));
  DrawModeAxes(4, 3);
  FinishSetup();
}

void TForm1::UretPb() {
  StartMode(modes::LeadIsotopes);
  TSimulationState& s = Simulation;
  s.Busy = 1;
  s.BoxCount = 4;
  // Box 3 is a uranium-free mineral: its lead never changes.
  const std::array<int, 4> u238 = {150, 150, 150, 0}, u235 = {100, 100, 100, 0},
                           pb206 = {140, 19, 93, 140}, pb207 = {160, 20, 102, 160},
                           pb204 = {15, 2, 10, 13};
  const QSize picture = Image1->size() / Zoom();
  const int halfWidth = picture.width() / 2, halfHeight = picture.height() / 2;
  for (int i = 0; i < 4; ++i) {
    s.InitialParent[i] = u238[i];
    s.InitialParent2[i] = u235[i];
    s.InitialDaughter[i] = pb206[i];
    s.InitialDaughter2[i] = pb207[i];
    s.InitialReference[i] = pb204[i];
    s.BoxLeft[i] = i % 2 == 0 ? 0 : halfWidth + 4;
    s.BoxTop[i] = i < 2 ? 0 : halfHeight + 4;
    s.BoxWidth[i] = halfWidth - 5;
    s.BoxHeight[i] = halfHeight - 5;
  }
  s.XTitleX = s.AxisLeft + s.AxisWidth - 30;
  s.YTitle = QStringLiteral("207 Pb / 204 Pb");
  s.XTitle = QStringLiteral("206 Pb / 204 Pb");
  SetupIsochron();
  s.BoxCount = 3;
  s.PlotXMin = 0;
  s.PlotXMax = 500;
  ApplyScale(EvenScale(0, 800, 125, 5));
  DrawModeAxes(4, 4);
  FinishSetup();
}

// Steps shared by the two isochrons once their boxes, counts and titles are set.
void TForm1::SetupIsochron() {
  TSimulationState& s = Simulation;
  Label1->move(Image3->x() + 20 * Zoom(), Label1->y());
  Label1->show();
  s.ValueText = QStringLiteral("pente de la droite =");
  for (int i = 0; i < 3; ++i) {
    s.ShownParent[i] = s.InitialParent[i];
    s.ShownParent2[i] = s.InitialParent2[i];
  }
  StartSlider(s.TimeMax * s.StepsPerUnit);
  ClearSurfaces();
  DrawBoxes();
}

}  // namespace halvora
