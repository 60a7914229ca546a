#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>

#include "studies/argon_window.h"
#include "support/model_window.h"

namespace halvora {
namespace {

class ArgonWindow : public testing::TModelWindowTest<TArArDating> {};

TEST_F(ArgonWindow, ARunPausesAtTheReheatingAndTodayThenBuildsTheSpectrumStepByStep) {
  Type("t1", QStringLiteral("1"));
  Type("t2", QStringLiteral("0,3"));
  Type("Perte", QStringLiteral("40"));
  Type("Paliers", QStringLiteral("12"));
  window_.calcul->click();
  ASSERT_TRUE(Paused());
  EXPECT_TRUE(Said().contains(QStringLiteral("réchauffé"))) << Said().toStdString();
  EXPECT_EQ(window_.Graph3->Series(1).Count(), 41) << "the grain's profile";
  window_.Continuer->click();
  ASSERT_TRUE(Paused());
  EXPECT_TRUE(Said().startsWith(QStringLiteral("Aujourd'hui")));
  // Today the rims date the reheating, the cores the crystallisation.
  const TSeries& profile = window_.Graph3->Series(1);
  EXPECT_NEAR(profile.FirstPoint()->Y, 300, 1);
  EXPECT_NEAR(profile.LastPoint()->Y, 1000, 1);
  window_.Continuer->click();
  ASSERT_TRUE(Until([&] { return !window_.Running(); }));
  // Twelve bars of four segments, twelve isochron points, the inverse isochron's line.
  EXPECT_EQ(window_.Graph1->MarkCount(), 12 * 4);
  EXPECT_EQ(window_.Graph2->Series(1).Count(), 12);
  const QString results = window_.Resultats->text();
  EXPECT_TRUE(results.contains(QStringLiteral("escalier montant"))) << results.toStdString();
  EXPECT_TRUE(results.contains(QStringLiteral("fusion totale")));
  // The views, by the Diagramme choice and by the menu.
  for (int view = 0; view < 3; ++view) {
    window_.Vue->button(view)->click();
    EXPECT_EQ(window_.CurrentGraph, view + 1);
  }
  window_.Spectre1->trigger();
  EXPECT_TRUE(window_.Vue->button(0)->isChecked());
  // A setting changed afterwards takes the results away.
  Type("Paliers", QStringLiteral("10"));
  EXPECT_TRUE(window_.Resultats->text().isEmpty());
  EXPECT_EQ(window_.Graph1->MarkCount(), 0);
}

TEST_F(ArgonWindow, AnUndisturbedMineralGivesAPlateauAtItsAgeAndBadSettingsAreSaid) {
  Type("t2", QStringLiteral("0"));
  Type("Precision", QStringLiteral("0,2"));
  window_.calcul->click();
  ASSERT_TRUE(Paused());
  window_.Continuer->click();
  ASSERT_TRUE(Until([&] { return !window_.Running(); }));
  const std::optional<TArgonRun>& run = window_.Run();
  ASSERT_TRUE(run && run->Analysis().Plateau.has_value()) << run->Analysis().NoPlateau.toStdString();
  const TAgeWithError& age = run->Analysis().Plateau->Age;
  EXPECT_NEAR(age.AgeMa, 1000, 3 * age.TwoSigma);
  EXPECT_TRUE(window_.Resultats->text().startsWith(QStringLiteral("Plateau des paliers")));
  EXPECT_EQ(window_.Graph1->Series(1).Count(), 2) << "the plateau's age across its steps";
  // A reheating older than the crystallisation makes no history: said, nothing run.
  Type("t2", QStringLiteral("2"));
  window_.calcul->click();
  EXPECT_FALSE(window_.Running());
  EXPECT_TRUE(window_.Resultats->text().contains(QStringLiteral("plus jeune que t1")));
}

}  // namespace
}  // namespace halvora
