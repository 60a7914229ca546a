/*
 * Checks each dating mode of the main window after choosing it from its menu: slider ranges, axis
 * labels, the value line's text, where samples land on the isochrons and pixels of the drawings.
 * It then checks which page the information window opens on and that the about box is centred.
 * Everything goes through the fixture's form_, info_, about_, Trigger and MoveSlider.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>

#include "app/about_box.h"
#include "app/information_window.h"
#include "app/main_window.h"
#include "app/pixels.h"
#include "app/program.h"
#include "app/surface.h"
#include "forms_fixture.h"
#include "platform/format.h"
#include "support/guards.h"

namespace halvora {
namespace {

class DatingModes : public testing::TFormsTest {
 protected:
  // The number that follows `prefix` in the value line.
  double ValueAfter(const QString& prefix) const {
    // EXPECT rather than ASSERT, so a wrong prefix is reported and the parse still runs on the
    // text after it.
    EXPECT_TRUE(form_->Simulation.Model.ValueText.startsWith(prefix))
        << form_->Simulation.Model.ValueText.toStdString();
    QString number = form_->Simulation.Model.ValueText.mid(prefix.size()).trimmed();
    // Keeps the text up to the first space, dropping any unit or padding: "8,563 cpm/g" gives
    // "8,563", which StrToFloat reads with the separator in use.
    number = number.left(number.indexOf(QLatin1Char(' ')) < 0 ? number.size()
                                                              : number.indexOf(QLatin1Char(' ')));
    return StrToFloat(number);
  }
};

TEST_F(DatingModes, CarbonFourteenAtThreeThousandEightHundredYears) {
  Trigger("Avecle14C1");
  // With 10000 steps and 760 steps giving 3800 years, one step is 5 years.
  EXPECT_EQ(form_->ScrollBar1->maximum(), 10000);
  EXPECT_TRUE(form_->Lloi->isVisible());
  EXPECT_EQ(form_->Simulation.Model.YLabels[1], QStringLiteral("3,5"));
  EXPECT_EQ(form_->Simulation.Model.XLabels[4], QStringLiteral("50000"));
  MoveSlider(760);
  // The expected texts include their trailing spaces exactly.
  EXPECT_EQ(form_->Age->text(), QStringLiteral("3800 années    "));
  EXPECT_EQ(form_->Simulation.Model.ValueText, QStringLiteral("Radioact. = 8,563 cpm/g          "));
}

TEST(PotassiumArgonScale, LabelsForEachRangeBand) {
  // The guard sets the decimal separator to a comma for the whole test, so the labels are compared
  // with commas.
  const testing::TDecimalSeparatorGuard comma(QLatin1Char(','));
  struct {
    int Max;
    double Top;
    std::array<const char*, 5> Y, X;
  } const cases[] = {
      {1500, 0.16, {"0", "0,04", "0,08", "0,12", "0,16"}, {"0", "375", "750", "1125", "1500"}},
      {1200, 0.12, {"0", "0,03", "0,06", "0,09", "0,12"}, {"0", "300", "600", "900", "1200"}},
      {1000, 0.08, {"0", "0,02", "0,04", "0,06", "0,08"}, {"0", "250", "500", "750", "1000"}},
      {500, 0.04, {"0", "0,01", "0,02", "0,03", "0,04"}, {"0", "125", "250", "375", "500"}},
      {300, 0.024, {"0", "0,006", "0,012", "0,018", "0,024"}, {"0", "75", "150", "225", "300"}},
      {100, 0.008, {"0", "0,002", "0,004", "0,006", "0,008"}, {"0", "25", "50", "75", "100"}},
  };
  for (const auto& c : cases) {
    // For each range maximum, the X labels are its quarters, and the Y top and labels follow the
    // band that the maximum falls in.
    const TAxisScale scale = PotassiumArgonScale(c.Max);
    EXPECT_NEAR(scale.PlotYMax, c.Top, 1e-12) << c.Max;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(scale.YLabels[i], QString::fromUtf8(c.Y[i])) << c.Max << " y" << i;
      EXPECT_EQ(scale.XLabels[i], QString::fromUtf8(c.X[i])) << c.Max << " x" << i;
    }
  }
}

TEST_F(DatingModes, PotassiumArgonFollowsItsTimeRange) {
  Trigger("mthodeKAr1");
  EXPECT_TRUE(form_->PanChMax->isVisible());
  EXPECT_EQ(form_->ScrollBar1->maximum(), 1000);  // 0.5 Ma a step
  MoveSlider(1000);
  EXPECT_EQ(form_->Age->text(), QStringLiteral("500 Ma    "));
  EXPECT_NEAR(ValueAfter(QStringLiteral("40 Ar/40 K = ")), 0.0335, 0.0001);

  // Pairs of time range and expected slider steps: 1500 → 300 is 5 Ma a step, and 400 → 4000 is
  // 0.1 Ma a step. Each change of range also puts the slider and the value line back at 0.
  const std::pair<int, int> bands[] = {{1500, 300}, {1200, 240}, {800, 1600}, {400, 4000}};
  for (const auto& [range, steps] : bands) {
    form_->TempsMaxi->setValue(range);
    EXPECT_EQ(form_->Simulation.Model.TimeMax, range);
    EXPECT_EQ(form_->ScrollBar1->maximum(), steps) << range;
    EXPECT_EQ(form_->ScrollBar1->value(), 0);
    EXPECT_EQ(form_->Simulation.Model.ValueText, QStringLiteral("40 Ar/40 K = 0      "));
  }
  // Chosen again from the menu, the mode keeps the field's range.
  Trigger("mthodeKAr1");
  // 400 is the last range set in the loop, kept when the mode is chosen again.
  EXPECT_EQ(form_->Simulation.Model.TimeMax, 400);
  EXPECT_EQ(form_->Simulation.Model.XLabels[4], QStringLiteral("400"));

  Trigger("N238U1");
  // Switching to another mode hides the time range panel.
  EXPECT_FALSE(form_->PanChMax->isVisible());
}

TEST_F(DatingModes, UraniumRatioPassesTodaysValueNearFivePointFourFourGa) {
  Trigger("U238etU2351");
  // The ratio the computation starts from, with the separator; the same back at time 0.
  EXPECT_EQ(form_->Simulation.Model.ValueText, QStringLiteral("238 U / 235 U = 1,505"));
  EXPECT_EQ(form_->ScrollBar1->maximum(), 6000);
  MoveSlider(10);
  EXPECT_EQ(form_->Simulation.Model.ValueText, QStringLiteral("238 U / 235 U = 1,52    "));
  MoveSlider(0);
  EXPECT_EQ(form_->Simulation.Model.ValueText, QStringLiteral("238 U / 235 U = 1,505"));
  EXPECT_FALSE(form_->Lloi->isVisible());
  const QString prefix = QStringLiteral("238 U / 235 U = ");
  MoveSlider(5443);
  // The ratio crosses 137.88 between slider steps 5443 and 5445.
  EXPECT_LT(ValueAfter(prefix), 137.88);
  MoveSlider(5445);
  EXPECT_GT(ValueAfter(prefix), 137.88);
  MoveSlider(5950);  // above 200: the point leaves the plot at its top, without fault
  EXPECT_GT(ValueAfter(prefix), 200);
}

TEST_F(DatingModes, RubidiumStrontiumIsochronAtFourGa) {
  Trigger("mthodeRbSr1");
  EXPECT_EQ(form_->ScrollBar1->maximum(), 4000);
  MoveSlider(2000);
  // PlaceTimeStep gives the sample positions and pixels for a step. Taken at 2000 here, it lets
  // the test check that those marks are still there after moving to 4000.
  const TPlacedStep earlier = PlaceTimeStep(form_->Simulation, 2000);
  MoveSlider(4000);
  // The trail of 2 Ga keeps its colour once the line has turned away from it.
  for (const QPoint& p : earlier.SamplePixel)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        EXPECT_EQ(form_->Image2->Picture().pixel(p.x() + dx, p.y() + dy), qRgb(255, 0, 0));
  EXPECT_EQ(form_->Simulation.Model.ValueText, QStringLiteral("pente de la droite = 0,05844   "));
  const TPlacedStep step = PlaceTimeStep(form_->Simulation, 4000);
  // The three samples' expected x and y at 4 Ga, checked within the given tolerances.
  const double expected[3][2] = {{2.730, 0.8696}, {0.680, 0.7498}, {0.273, 0.7260}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(step.SampleX[k], expected[k][0], 0.0005) << k;
    EXPECT_NEAR(step.SampleY[k], expected[k][1], 0.00005) << k;
  }
  MoveSlider(0);
  EXPECT_EQ(form_->Simulation.Model.ValueText, QStringLiteral("pente de la droite =0"));
  // No digit of the longer value stays beside the shorter one: the line reads as if freshly
  // written.
  const TSimulationState& s = form_->Simulation;
  const QImage& graph = form_->Image2->Picture();
  const QFontMetrics metrics(SurfaceFont());
  // The region covers the longer earlier text, so any digit left beyond the shorter value would
  // fall inside it.
  const QRect line(s.Layout.ValueTextX, s.Layout.ValueTextY,
                   metrics.horizontalAdvance(QStringLiteral("pente de la droite = 0,05844   ")),
                   metrics.height());
  // A fresh image that holds only the current value line on the background; equal regions mean the
  // old digits were erased.
  QImage fresh(graph.size(), graph.format());
  fresh.fill(form_->BackgroundColor());
  TextOut(fresh, s.Layout.ValueTextX, s.Layout.ValueTextY, s.Model.ValueText,
          form_->BackgroundColor());
  EXPECT_EQ(graph.copy(line), fresh.copy(line));
}

TEST_F(DatingModes, LeadIsochronAtTheAgeOfTheSolarSystem) {
  Trigger("UetPb1");
  EXPECT_EQ(form_->Simulation.Model.BoxCount, 3);
  const QImage& atoms = form_->Image1->Picture();
  const QRect box3(form_->Simulation.Layout.BoxLeft[3], form_->Simulation.Layout.BoxTop[3],
                   form_->Simulation.Layout.BoxWidth[3] + 1,
                   form_->Simulation.Layout.BoxHeight[3] + 1);
  const QImage box3AtStart = atoms.copy(box3);

  MoveSlider(4550);
  EXPECT_EQ(form_->Simulation.Model.ValueText, QStringLiteral("pente de la droite = 0,6176   "));
  TPlacedStep step = PlaceTimeStep(form_->Simulation, 4550);
  const double expected[3][2] = {{18.94, 16.24}, {286.0, 181.2}, {54.46, 38.18}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(step.SampleX[k], expected[k][0], 0.05) << k;
    EXPECT_NEAR(step.SampleY[k], expected[k][1], 0.05) << k;
  }
  MoveSlider(6000);
  step = PlaceTimeStep(form_->Simulation, 6000);
  EXPECT_NEAR(step.SampleX[1], 424, 1);
  EXPECT_NEAR(step.SampleY[1], 729, 1);
  const QPoint second = step.SamplePixel[1];
  // At 6000, sample 1 still lies inside the plot: below its top and left of its right edge.
  EXPECT_GT(second.y(), form_->Simulation.Layout.AxisTop);  // still inside the plot
  EXPECT_LT(second.x(), form_->Simulation.Layout.AxisLeft + form_->Simulation.Layout.AxisWidth);

  // At time 0 the slope's limit, λ235 / (137.88 λ238), not a blank.
  MoveSlider(0);
  EXPECT_EQ(form_->Simulation.Model.ValueText, QStringLiteral("pente de la droite = 0,046   "));
  // Box 3's pixels at time 0 match those captured before the slider moved.
  EXPECT_EQ(atoms.copy(box3), box3AtStart);
}

TEST_F(DatingModes, EveryValueLineShowsItsValueFromTheStart) {
  const struct {
    const char* Item;
    const char* Starts;
  } cases[] = {{"Avecle14C1", "Radioact. = 13,56 cpm/g"},
               {"mthodeRbSr1", "pente de la droite =0"},
               {"UetPb1", "pente de la droite = 0,046"},
               {"U238etU2351", "238 U / 235 U = 1,505"},
               {"mthodeKAr1", "40 Ar/40 K = 0"}};
  // Each mode's value line must start with its value as soon as the mode is chosen, before any
  // slider move.
  for (const auto& c : cases) {
    Trigger(c.Item);
    EXPECT_TRUE(form_->Simulation.Model.ValueText.startsWith(QString::fromUtf8(c.Starts)))
        << c.Item << ": " << form_->Simulation.Model.ValueText.toStdString();
  }
}

TEST_F(DatingModes, InformationWindowOpensOnTheModesPage) {
  struct {
    const char* Action;
    const char* Caption;
    int Page;
  } const cases[] = {
      {nullptr, "Loi de décroissance de la radioactivité", 0},  // before any simulation
      {"Avecle14C1", "Datation par mesure de la radioactivité du Carbone 14", 4},
      {"mthodeKAr1", "Méthode Potassium Argon", 5},
      {"U238etU2351", "Datation de la nucléosynthèse de l'Uranium", 1},
      {"mthodeRbSr1", "Méthode Rubidium Strontium", 6},
      {"UetPb1", "Détermination de l'âge du système solaire", 2},
      {"N14C1", "Loi de décroissance de la radioactivité", 0},
  };
  const QStringList tabs = {"Loi",        "Nucléosynthèse", "Age (1)", "Age (2)",
                            "Carbone 14", "K Ar",           "Rb Sr",   "Constantes"};
  ASSERT_EQ(info_->TabbedNotebook1->count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(info_->TabbedNotebook1->tabText(i), tabs[i]);
  for (const auto& c : cases) {
    if (c.Action) Trigger(c.Action);
    Trigger("Informations1");
    EXPECT_TRUE(info_->isVisible());
    EXPECT_EQ(info_->windowTitle(), QString::fromUtf8(c.Caption));
    EXPECT_EQ(info_->TabbedNotebook1->currentIndex(), c.Page);
    // A page picked by hand, named in the title, gives way to the mode's page when the window is
    // activated again.
    info_->TabbedNotebook1->setCurrentIndex(7);
    EXPECT_EQ(info_->windowTitle(),
              QStringLiteral("Constantes radioactives des principaux couples d'isotopes"));
    // Activating the main window and then the information window brings back the mode's page and
    // caption.
    QApplication::setActiveWindow(form_);
    QApplication::setActiveWindow(info_);
    EXPECT_EQ(info_->TabbedNotebook1->currentIndex(), c.Page);
    EXPECT_EQ(info_->windowTitle(), QString::fromUtf8(c.Caption));
    // Closed through its own action, so the next case opens it again.
    info_->Fermer1->trigger();
    EXPECT_FALSE(info_->isVisible());
  }
}

TEST_F(DatingModes, AboutBoxIsCentredOnTheMainWindowAtEveryShowing) {
  EXPECT_EQ(about_->windowTitle(), QStringLiteral("A propos"));
  EXPECT_EQ(about_->ProductName->text(), QStringLiteral("Halvora"));
  EXPECT_EQ(about_->Version->text(), QStringLiteral("Version 4.0 (2008)"));
  for (const QRect& place : {QRect(0, 0, 1000, 700), QRect(40, 30, 800, 600)}) {
    form_->setGeometry(place);
    Trigger("Aproposde1");
    EXPECT_TRUE(about_->isVisible());
    // The expected position is the main window's offset plus half the difference in size, using
    // integer division.
    EXPECT_EQ(about_->x(), place.x() + (place.width() - about_->width()) / 2);
    EXPECT_EQ(about_->y(), place.y() + (place.height() - about_->height()) / 2);
    about_->OKButton->click();
    EXPECT_FALSE(about_->isVisible());
  }
}

}  // namespace
}  // namespace halvora
