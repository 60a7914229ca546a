/*
 * Checks the strontium isotope model of the mantle and up to three fractionations.
 * ComputeMagmaEvolution takes three TFractionation settings and steps through time every 0.025 Ga
 * from 4.55 Ga ago (T = −4.55) to the present. It fills four reservoirs: the mantle, then one
 * reservoir per active fractionation, each starting from its source's 87Sr/86Sr. When the inputs
 * are impossible it returns a Warning and stops. The Tdifferenc window runs the same computation
 * from its calcul button, plots one series per reservoir, and offers graph switching, a mouse
 * readout and copying.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <cmath>

#include "studies/magma_origin_window.h"
#include "support/fake_desktop.h"
#include "support/guards.h"

namespace halvora {
namespace {

std::array<TFractionation, 3> Defaults() {
  return {TFractionation{-3.8, 0, 0.4, true, 0}, TFractionation{-0.6, 5, 0.7, true, 1},
          TFractionation{-0.3, 1, 1.2, true, 0}};
}

TEST(MagmaEvolution, TheMantleAloneToThePresent) {
  auto f = Defaults();
  // Moving the first fractionation to the present and disabling the second, which also drops the
  // third, leaves only the mantle.
  f[0].Date = 0;
  f[1].Active = false;
  const TMagmaEvolution e = ComputeMagmaEvolution(f);
  EXPECT_TRUE(e.Warning.isEmpty());
  // 4.55 / 0.025 = 182 steps, plus the starting state, gives 183 states.
  ASSERT_EQ(e.Reservoirs[0].size(), 183u);  // D = 0, 0.025 … 4.55
  for (int n = 1; n < 4; ++n) EXPECT_TRUE(e.Reservoirs[n].empty()) << n;
  const TReservoirState& today = e.Reservoirs[0].back();
  // 0.085 e^(−0.0142 × 4.55) and 0.699 + 0.085 − that, by hand.
  EXPECT_NEAR(today.Rb, 0.07968, 5e-6);
  EXPECT_NEAR(today.Sr, 0.70432, 5e-6);
  EXPECT_NEAR(today.T, 0, 1e-9);
  EXPECT_EQ(e.Reservoirs[0].front().Sr, 0.699);
}

TEST(MagmaEvolution, FractionationsShareTheirSourcesStrontium) {
  auto f = Defaults();
  const TMagmaEvolution e = ComputeMagmaEvolution(f);
  EXPECT_TRUE(e.Warning.isEmpty());
  for (int n = 0; n < 4; ++n) EXPECT_FALSE(e.Reservoirs[n].empty()) << n;
  // The last state before the first fractionation: the sum of the steps passes 0.75 Ga a hair
  // above, so the last one is at 0.725 Ga (−3.825 Ga).
  const auto& mantle = e.Reservoirs[0];
  std::size_t k = 0;
  while (mantle[k + 1].T <= -3.8) ++k;
  const double dLast = mantle[k].T + 4.55;
  EXPECT_NEAR(dLast, 0.725, 1e-9);
  const double rLast = 0.085 * std::exp(-0.0142 * dLast);
  const double sLast = 0.699 + 0.085 - rLast;
  // pc1 = 0 leaves the mantle's ratio as it was: it decays on from rLast, counted from 0.75 Ga.
  const double dNext = mantle[k + 1].T + 4.55;
  // The percentage of the first fractionation is 0, so the mantle's 87Rb/86Sr is unchanged and
  // keeps decaying from the fractionation date.
  EXPECT_NEAR(mantle[k + 1].Rb, rLast * std::exp(-0.0142 * (dNext - 0.75)), 1e-12);
  // The first fraction starts from the mantle's 87Sr/86Sr with its own 87Rb/86Sr.
  const TReservoirState& first = e.Reservoirs[1].front();
  EXPECT_NEAR(first.T, mantle[k + 1].T, 1e-12);
  EXPECT_NEAR(first.Rb, 0.4 * std::exp(-0.0142 * (dNext - 0.75)), 1e-12);
  // The 87Sr gained equals the 87Rb lost, so the fraction's Sr is sLast plus 0.4 minus its decayed
  // Rb.
  EXPECT_NEAR(first.Sr, sLast + 0.4 - first.Rb, 1e-12);
  EXPECT_NEAR(e.Reservoirs[0].back().T, 0, 1e-9);
  // The third fraction's first state lies within one step of its date.
  EXPECT_NEAR(e.Reservoirs[3].front().T, -0.3, 0.026);  // from −0.3 Ga

  // A fraction without rubidium keeps its strontium ratio.
  f[1].RbSr = 0;
  const TMagmaEvolution flat = ComputeMagmaEvolution(f);
  for (const TReservoirState& s : flat.Reservoirs[2])
    EXPECT_EQ(s.Sr, flat.Reservoirs[2].front().Sr);
}

TEST(MagmaEvolution, WarningsStopTheComputation) {
  auto f = Defaults();
  f[0].Percent = 50;  // (100 × 0.084 − 50 × 0.4) / 50 < 0
  TMagmaEvolution e = ComputeMagmaEvolution(f);
  EXPECT_EQ(e.Warning,
            QStringLiteral("Premier fractionnement - Valeurs impossibles : diminuer le % "
                           "ou le rapport isotopique"));
  // The mantle is computed only up to the fractionation that failed.
  EXPECT_LE(e.Reservoirs[0].back().T, -3.8 + 1e-9);
  for (int n = 1; n < 4; ++n) EXPECT_TRUE(e.Reservoirs[n].empty());

  f = Defaults();
  f[1].Date = -3.8;  // no later than the first
  e = ComputeMagmaEvolution(f);
  EXPECT_EQ(e.Warning, QStringLiteral("Dates impossibles\u00a0: chaque fractionnement doit suivre le "
                                      "précédent d'au moins 0,025 Ga"));
  for (int n = 0; n < 4; ++n) EXPECT_TRUE(e.Reservoirs[n].empty());
  f[1].Active = false;  // only active fractionations count, and the third goes with the second
  // A date before the first would be refused if the third were active, but it is ignored along
  // with the second.
  f[2].Date = -4;
  e = ComputeMagmaEvolution(f);
  EXPECT_TRUE(e.Warning.isEmpty());
  EXPECT_TRUE(e.Reservoirs[2].empty());
  EXPECT_TRUE(e.Reservoirs[3].empty());
  EXPECT_EQ(Residual(0.1, 100, 5), 0.1);
}

class MagmaWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(1100, 700);
    window_.show();
  }
  testing::TDecimalSeparatorGuard comma_{QLatin1Char(',')};
  Tdifferenc window_;
};

TEST_F(MagmaWindow, CalculPlotsOneRepaintPerGraphAndKeepsTheWarningUntilOk) {
  EXPECT_EQ(window_.windowTitle(),
            QStringLiteral("Rapport isotopique du Sr et origine des magmas"));
  EXPECT_EQ(window_.tf1->Text(), QStringLiteral("-3,80"));
  // The window opens on graph 1.
  EXPECT_EQ(window_.CurrentGraph, 1);
  int paints = 0;
  // OnPaintEnd counts the repaints of Graph1, so one calcul click must produce exactly one.
  window_.Graph1->OnPaintEnd = [&](TPlotGraph*, QPainter&) { ++paints; };
  window_.calcul->click();
  EXPECT_EQ(paints, 1);
  EXPECT_GT(window_.Graph1->Series(4).Count(), 0);
  EXPECT_EQ(window_.Graph1->Series(1).PointShape(), pt_Circle);
  EXPECT_FALSE(window_.Graph1->Series(1).ShowLine());
  EXPECT_EQ(window_.Graph3->Series(2).Count(), window_.Graph1->Series(2).Count());
  EXPECT_FALSE(window_.Avert->isVisible());

  window_.pc1->SetValue(50);
  window_.calcul->click();
  EXPECT_TRUE(window_.Avert->isVisible());
  EXPECT_TRUE(window_.Avertis->text().startsWith(QStringLiteral("Premier fractionnement")));
  EXPECT_EQ(window_.Graph1->Series(2).Count(), 0);
  window_.pc1->SetValue(0);
  window_.calcul->click();
  // The warning stays visible after valid values until OK is clicked.
  EXPECT_TRUE(window_.Avert->isVisible());  // until "OK"
  window_.OK->click();
  EXPECT_FALSE(window_.Avert->isVisible());
}

TEST_F(MagmaWindow, ViewsReadoutAndCopy) {
  window_.calcul->click();
  // Rbft1 brings graph 2 to the front and hides graph 1.
  window_.Rbft1->trigger();
  EXPECT_EQ(window_.CurrentGraph, 2);
  EXPECT_TRUE(window_.Graph2->isVisible());
  EXPECT_FALSE(window_.Graph1->isVisible());
  TPlotGraph* graph = window_.Graph2;
  const QPoint middle(graph->width() / 2, graph->height() / 2);
  QTest::mouseMove(graph, middle);
  // The readout shows the data coordinates of the pixel under the mouse, with t first and then
  // 87Rb/86Sr.
  const QString expected =
      QStringLiteral("t (en Ga) : ") + FloatToStrGeneral(graph->PixelToX(middle.x()), 3, 0) +
      QStringLiteral(" - 87Rb/86Sr : ") + FloatToStrGeneral(graph->PixelToY(middle.y()), 4, 4);
  EXPECT_EQ(window_.position->text(), expected);
  // Outside the plotting area the readout is cleared.
  QTest::mouseMove(graph, QPoint(2, 2));  // in the margin
  EXPECT_EQ(window_.position->text(), QString());

  testing::TFakeDesktop desktop;
  window_.copierlafigure1->trigger();
  // Copying places an image the size of the front graph on the fake desktop's clipboard.
  EXPECT_EQ(desktop.ClipboardImage.size(), graph->size());
}

}  // namespace
}  // namespace halvora
