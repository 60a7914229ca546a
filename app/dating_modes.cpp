// The dating modes of the main window: carbon 14, potassium-argon, uranium nucleosynthesis and
// the two isochrons. They share the time step and drawing routines of the decay laws.

#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>

#include "app/main_window.h"
#include "app/surface.h"

namespace halvora {

void TForm1::Avecle14C1Click() {
  ResetSimulation();
  SimulationMode = smCarbon14;
  TimeMax = 50000;
  TimeUnit = QStringLiteral("années");
  SetSpecies(QStringLiteral("14 C"), colors::Maroon, QStringLiteral("14 N"), colors::Lime);
  Lambda1 = 1.20968e-4f;
  InitialParent[0] = 250;
  ValueText = QStringLiteral("Radioact. = ");
  SetupCurveSimulation();
}

void TForm1::mthodeKAr1Click() {
  ResetSimulation();
  SimulationMode = smPotassiumArgon;
  // The range is the field's: slider, axis labels and field always agree.
  TimeMax = TempsMaxi->value();
  TimeUnit = QStringLiteral("Ma");
  SetSpecies(QStringLiteral("40 K"), colors::Blue, QStringLiteral("40 Ar"), colors::Orange);
  SetSecondSpecies(QStringLiteral("40 K"), colors::Blue, QStringLiteral("40 Ca"), colors::Yellow);
  Lambda1 = 5.81e-5f;
  Lambda2 = 4.962e-4f;
  TwoDaughters = true;
  InitialParent[0] = 600;
  ArgonLevel = 0;
  CalciumLevel = 600;
  ValueText = QStringLiteral("40 Ar/40 K = 0");
  PanChMax->move(width() - 270, PanChMax->y());
  PanChMax->show();
  PanChMax->raise();
  SetupCurveSimulation();
}

void TForm1::TempsMaxiChange() {
  if (SimulationMode != smPotassiumArgon) return;  // the field is shown in this mode only
  TimeMax = TempsMaxi->value();
  ValueText = QStringLiteral("40 Ar/40 K = 0      ");
  ArgonLevel = 0;
  CalciumLevel = InitialParent[0];
  SetupCurveSimulation();
}

void TForm1::Uranium() {
  ResetSimulation();
  Busy = 1;
  SimulationMode = smUraniumNucleosynthesis;
  TimeMax = 6;
  TimeUnit = QStringLiteral("Ga");
  SetSpecies(QStringLiteral("238 U"), colors::Red, QStringLiteral("206 Pb"), colors::Blue);
  SetSecondSpecies(QStringLiteral("235 U"), colors::Fuchsia, QStringLiteral("207 Pb"),
                   colors::Aqua);
  Lambda1 = 0.155125f;
  Lambda2 = 0.98485f;
  Label1->move(Image3->x() + 20, Label1->y());
  Label1->show();
  InitialParent[0] = 150;
  InitialParent2[0] = 100;
  BoxLeft[0] = BoxTop[0] = 0;
  BoxWidth[0] = RoundHalfEven(ClientSize().width() * 0.475L);
  BoxHeight[0] = RoundHalfEven(ClientSize().height() * 5 / 6.0L);
  XTitleX = AxisLeft + AxisWidth - 10;
  YTitle = QStringLiteral("238 U / 235 U");
  ValueText = QStringLiteral("238 U / 235 U = 1.5");
  XTitle = QStringLiteral("temps (Ga)");
  ShownParent[0] = 150;
  ShownParent2[0] = 100;
  StartSlider(TimeMax * StepsPerUnit);
  ClearSurfaces();
  BoxCount = 1;
  DrawBoxes();

  PlotXMin = 0;
  PlotXMax = 6;
  ApplyScale(EvenScale(0, 200, 2, 4));
  DrawModeAxes(4, 3);
  FinishSetup();
}

void TForm1::mthodeRbSr1Click() {
  ResetSimulation();
  Busy = 1;
  SimulationMode = smRubidiumStrontium;
  TimeMax = 4;
  TimeUnit = QStringLiteral("Ga");
  SetSpecies(QStringLiteral("87 Rb"), colors::Red, QStringLiteral("87 Sr"), colors::Yellow);
  ReferenceName = QStringLiteral("86 Sr");
  ReferenceColor = colors::Green;
  Lambda1 = 0.0142f;

  BoxCount = 3;
  const std::array<int, 3> rubidium = {700, 500, 200}, strontium87 = {171, 694, 692},
                           strontium86 = {242, 991, 988};
  const int width = Image1->width(), height = Image1->height() / 3 - 20;
  for (int i = 0; i < 3; ++i) {
    InitialParent[i] = rubidium[i];
    InitialDaughter[i] = strontium87[i];
    InitialReference[i] = strontium86[i];
    BoxLeft[i] = 0;
    BoxTop[i] = i * (height + 10);
    BoxWidth[i] = width - 1;
    BoxHeight[i] = height;
  }
  XTitleX = AxisLeft + AxisWidth - 88;
  YTitle = QStringLiteral("87 Sr / 86 Sr");
  XTitle = QStringLiteral("87 Rb / 86 Sr");
  PlotXMin = 0;
  PlotXMax = 3;
  SetupIsochron();
  ApplyScale(EvenScale(0.7, 0.9, 1, 4));
  DrawModeAxes(4, 3);
  FinishSetup();
}

void TForm1::UretPb() {
  ResetSimulation();
  Busy = 1;
  SimulationMode = smLeadIsotopes;
  TimeMax = 6;
  TimeUnit = QStringLiteral("Ga");
  SetSpecies(QStringLiteral("238 U"), colors::Red, QStringLiteral("206 Pb"), colors::Blue);
  SetSecondSpecies(QStringLiteral("235 U"), colors::Fuchsia, QStringLiteral("207 Pb"),
                   colors::Aqua);
  ReferenceName = QStringLiteral("204 Pb");
  ReferenceColor = colors::Green;
  Lambda1 = 0.155125f;
  Lambda2 = 0.98485f;

  BoxCount = 4;
  // Box 3 is a uranium-free mineral: its lead never changes.
  const std::array<int, 4> u238 = {150, 150, 150, 0}, u235 = {100, 100, 100, 0},
                           pb206 = {140, 19, 93, 140}, pb207 = {160, 20, 102, 160},
                           pb204 = {15, 2, 10, 13};
  const int halfWidth = Image1->width() / 2, halfHeight = Image1->height() / 2;
  for (int i = 0; i < 4; ++i) {
    InitialParent[i] = u238[i];
    InitialParent2[i] = u235[i];
    InitialDaughter[i] = pb206[i];
    InitialDaughter2[i] = pb207[i];
    InitialReference[i] = pb204[i];
    BoxLeft[i] = i % 2 == 0 ? 0 : halfWidth + 4;
    BoxTop[i] = i < 2 ? 0 : halfHeight + 4;
    BoxWidth[i] = halfWidth - 5;
    BoxHeight[i] = halfHeight - 5;
  }
  XTitleX = AxisLeft + AxisWidth - 30;
  YTitle = QStringLiteral("207 Pb / 204 Pb");
  XTitle = QStringLiteral("206 Pb / 204 Pb");
  SetupIsochron();
  BoxCount = 3;
  PlotXMin = 0;
  PlotXMax = 500;
  ApplyScale(EvenScale(0, 800, 125, 5));
  DrawModeAxes(4, 4);
  FinishSetup();
}

// Steps shared by the two isochrons once their boxes, counts and titles are set.
void TForm1::SetupIsochron() {
  Label1->move(Image3->x() + 20, Label1->y());
  Label1->show();
  ValueText = QStringLiteral("pente de la droite =");
  for (int i = 0; i < 3; ++i) {
    ShownParent[i] = InitialParent[i];
    ShownParent2[i] = InitialParent2[i];
  }
  StartSlider(TimeMax * StepsPerUnit);
  ClearSurfaces();
  DrawBoxes();
}

}  // namespace halvora
