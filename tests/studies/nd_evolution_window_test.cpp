#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>

#include "studies/nd_evolution_window.h"
#include "support/model_window.h"

namespace halvora {
namespace {

class NdEvolutionWindow : public testing::TModelWindowTest<TNdEvolution> {};

TEST_F(NdEvolutionWindow, ARunPausesAtTheCrustTheGraniteAndTodayThenMarksTheModelAges) {
  Type("tCroute", QStringLiteral("3"));
  Type("SmNdCroute", QStringLiteral("0,11"));
  Type("tGranite", QStringLiteral("1,2"));
  Type("SmNdGranite", QStringLiteral("0,09"));
  window_.calcul->click();
  EXPECT_TRUE(window_.Arreter->isVisible());
  ASSERT_TRUE(Paused());
  EXPECT_TRUE(Said().contains(QStringLiteral("3\u00a0000\u00a0Ma"))) << Said().toStdString();
  // CHUR and the depleted mantle drawn from 4,55 Ga; the crust just born.
  EXPECT_EQ(window_.Graph1->Series(1).Count(), window_.Graph1->Series(2).Count());
  EXPECT_GT(window_.Graph1->Series(2).Count(), 50);
  EXPECT_EQ(window_.Graph1->Series(3).Count(), 1);
  EXPECT_EQ(window_.Graph3->Series(3).Count(), 1) << "the crust in the isochron diagram";
  EXPECT_EQ(window_.Graph3->Series(4).Count(), 0);
  window_.Continuer->click();
  ASSERT_TRUE(Paused());
  EXPECT_TRUE(Said().contains(QStringLiteral("granite"))) << Said().toStdString();
  EXPECT_EQ(window_.Graph1->Series(4).Count(), 1);
  window_.Continuer->click();
  ASSERT_TRUE(Paused());
  EXPECT_TRUE(Said().startsWith(QStringLiteral("Aujourd'hui")));
  // Today: the depleted mantle at εNd +10, the crust well below CHUR.
  const TDataPoint* dm = window_.Graph1->Series(2).LastPoint();
  EXPECT_EQ(dm->X, 0);
  EXPECT_NEAR(dm->Y, 10, 0.05);
  EXPECT_LT(window_.Graph1->Series(3).LastPoint()->Y, -10);
  window_.Continuer->click();
  ASSERT_TRUE(window_.calcul->isVisible());
  EXPECT_FALSE(window_.Running());
  // The rocks traced back, dashed, and three ages marked and named on both time graphs.
  EXPECT_GT(window_.Graph1->Series(5).Count(), 10);
  EXPECT_GT(window_.Graph1->Series(6).Count(), 10);
  EXPECT_EQ(window_.Graph3->Series(5).Count(), 2);
  for (TPlotGraph* graph : {window_.Graph1, window_.Graph2}) {
    ASSERT_EQ(graph->MarkCount(), 3);
    // The crust's T_DM is where it left the depleted mantle: at −3 Ga on the mantle's curve.
    EXPECT_NEAR(graph->MarkAt(0).X1, -3, 1e-6);
    EXPECT_EQ(graph->MarkAt(0).Caption, QStringLiteral("T_DM 3\u00a0000\u00a0Ma"));
    EXPECT_TRUE(graph->MarkAt(1).Caption.startsWith(QStringLiteral("T_CHUR")));
    EXPECT_GT(graph->MarkAt(1).X1, -3) << "T_CHUR younger";
  }
  const QString results = window_.Resultats->text();
  EXPECT_TRUE(results.contains(QStringLiteral("T_DM = 3\u00a0000\u00a0Ma"))) << results.toStdString();
  EXPECT_TRUE(results.contains(QStringLiteral("entre sa cristallisation (1\u00a0200\u00a0Ma)")));

  // A setting changed afterwards takes that run's results away.
  Type("SmNdGranite", QStringLiteral("0,1"));
  EXPECT_TRUE(window_.Resultats->text().isEmpty());
  EXPECT_EQ(window_.Graph1->MarkCount(), 0);
  EXPECT_EQ(window_.Graph1->Series(2).Count(), 0);
  EXPECT_TRUE(Said().contains(QStringLiteral("Réglages changés")));
}

TEST_F(NdEvolutionWindow, ViewsStoppingAndRefusedSettings) {
  // The Diagramme choice and the Affichage menu show the same graph.
  for (int view = 0; view < 3; ++view) {
    window_.Vue->button(view)->click();
    EXPECT_EQ(window_.CurrentGraph, view + 1);
  }
  window_.EpsilonNd1->trigger();
  EXPECT_TRUE(window_.Vue->button(0)->isChecked());
  // Échap presses Arrêter, which ends a run where it is, paused or not.
  window_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  window_.calcul->click();
  ASSERT_TRUE(Paused());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // The shortcut presses the button, which clicks once its press is shown.
  EXPECT_TRUE(Until([&] { return !window_.Running(); }));
  EXPECT_TRUE(window_.calcul->isVisible());
  EXPECT_FALSE(window_.Continuer->isVisible());
  EXPECT_EQ(Said(), QStringLiteral("Calcul arrêté."));
  // A granite older than its crust makes no history: said, nothing run, the curves as they were.
  const int drawn = window_.Graph1->Series(2).Count();
  Type("tGranite", QStringLiteral("2,6"));
  Type("tCroute", QStringLiteral("2,5"));
  window_.calcul->click();
  EXPECT_FALSE(window_.Running());
  EXPECT_TRUE(window_.Resultats->text().contains(QStringLiteral("plus jeune")))
      << window_.Resultats->text().toStdString();
  EXPECT_TRUE(window_.calcul->isVisible());
  EXPECT_LE(window_.Graph1->Series(2).Count(), drawn);
}

}  // namespace
}  // namespace halvora
