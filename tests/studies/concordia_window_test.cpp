/*
 * Drives the concordia window through its buttons, keys and menu, as a user would, and checks what
 * each run shows. A run starts with calcul, which gives way to Arreter, and then stops three
 * times, each stop showing Continuer: at the loss, after the loss's ticks, and today. After the
 * third Continuer, calcul comes back and the results are written. The tests read Graph1's series
 * by number: 2 for the zircons during the run, 3 for the chord, 4 for the measured zircons and 5
 * for the discordia. They also check that refused settings leave everything as it was, and that a
 * setting changed after a run clears that run's results.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>

#include "studies/concordia_window.h"
#include "support/model_window.h"

namespace halvora {
namespace {

class ConcordiaWindow : public testing::TModelWindowTest<TConcordia> {};

TEST_F(ConcordiaWindow, ARunPausesAtTheLossAndTodayAndEndsWithBothAges) {
  Type("t1", QStringLiteral("2"));
  Type("t2", QStringLiteral("0,5"));
  Type("Zircons", QStringLiteral("12"));
  window_.calcul->click();
  // While a run goes, calcul is hidden and Arreter takes its place.
  EXPECT_FALSE(window_.calcul->isVisible());
  EXPECT_TRUE(window_.Arreter->isVisible());
  ASSERT_TRUE(Until([&] { return window_.Continuer->isVisible(); }));
  // At the loss: the twelve zircons together on the concordia, no chord yet.
  EXPECT_TRUE(window_.position->text().contains(QStringLiteral("500"))) << window_.position->text().toStdString();
  // The zircons are all drawn in series 2 before the loss, and the chord series 3 stays empty
  // until the loss's ticks are over.
  EXPECT_EQ(window_.Graph1->Series(2).Count(), 12);
  EXPECT_EQ(window_.Graph1->Series(3).Count(), 0);
  window_.Continuer->click();
  // The loss seen over its ticks, then a pause on its sentence, the chord drawn.
  EXPECT_TRUE(window_.Running());
  ASSERT_TRUE(Until([&] { return window_.Continuer->isVisible(); }));
  EXPECT_TRUE(window_.position->text().contains(QStringLiteral("perd une part")))
      << window_.position->text().toStdString();
  // The chord is a single segment of two points.
  EXPECT_EQ(window_.Graph1->Series(3).Count(), 2) << "the chord, from 1 500 Ma to 0";
  window_.Continuer->click();
  ASSERT_TRUE(Until([&] { return window_.Continuer->isVisible(); }));
  EXPECT_TRUE(window_.position->text().startsWith(QStringLiteral("Aujourd'hui")));
  window_.Continuer->click();
  // After the third Continuer the run ends at once, so this is checked directly rather than waited
  // for.
  ASSERT_TRUE(window_.calcul->isVisible());
  EXPECT_FALSE(window_.Running());
  // The measured zircons, an ellipse of 36 segments each, the discordia and its two ages.
  EXPECT_EQ(window_.Graph1->Series(4).Count(), 12);
  // The check is "at least", so marks other than the ellipses may also be present.
  EXPECT_GE(window_.Graph1->MarkCount(), 12 * 36);
  EXPECT_EQ(window_.Graph1->Series(5).Count(), 2);
  const TUPbAnalysis& a = window_.Run()->Analysis();
  ASSERT_EQ(a.Intercepts.size(), 2u);
  // The intercepts come upper first, then lower, and each is accepted within three times its own
  // 2σ.
  EXPECT_NEAR(a.Intercepts[0].AgeMa, 2000, 3 * a.Intercepts[0].TwoSigma);
  EXPECT_NEAR(a.Intercepts[1].AgeMa, 500, 3 * a.Intercepts[1].TwoSigma);
  const QString results = window_.Resultats->text();
  EXPECT_TRUE(results.contains(QStringLiteral("Intercept supérieur")));
  EXPECT_TRUE(results.contains(QStringLiteral("cristallisation")));
  EXPECT_TRUE(results.contains(QStringLiteral("perte de plomb")));
  // Graph 3: each zircon's 206Pb*/238U from t1 to today, dropping at the loss.
  EXPECT_GT(window_.Graph3->Series(1).Count(), 100);
  EXPECT_EQ(window_.Graph3->Series(13).Count(), 0);
}

TEST_F(ConcordiaWindow, ThreeZirconsThatLostAboutAsMuchLeadAreNotCalledConcordant) {
  // A rock of 2 000 Ma whose three zircons, drawn by code 5, lost nearly the same share at 500 Ma:
  // they group, off the concordia.
  Type("t1", QStringLiteral("2"));
  Type("t2", QStringLiteral("0,5"));
  Type("Zircons", QStringLiteral("3"));
  window_.Pertes->setCurrentIndex(1);
  window_.Code->setText(QStringLiteral("5"));
  Type("Precision", QStringLiteral("5"));
  window_.calcul->click();
  // The run pauses three times, as in the first test, before calcul is shown again.
  for (int pause = 0; pause < 3; ++pause) {
    ASSERT_TRUE(Until([&] { return window_.Continuer->isVisible(); }));
    window_.Continuer->click();
  }
  ASSERT_TRUE(Until([&] { return window_.calcul->isVisible(); }));
  const QString results = window_.Resultats->text();
  // Points that group off the concordia must not be classed Concordant, and the results text must
  // not use the concordant wording either.
  EXPECT_NE(window_.Run()->Analysis().Kind, TUPbAnalysis::TKind::Concordant);
  EXPECT_FALSE(results.contains(QStringLiteral("concordants ("))) << results.toStdString();
  EXPECT_FALSE(results.contains(QStringLiteral("âge concordia 1"))) << results.toStdString();
}

TEST_F(ConcordiaWindow, SettingsThatMakeNoHistoryAreSaidAndNothingChanges) {
  Type("t1", QStringLiteral("1"));
  Type("t2", QStringLiteral("1,5"));
  // The concordia curve's point count is taken before calcul, so the test can show that a refused
  // run redraws nothing.
  const int concordia = window_.Graph1->Series(1).Count();
  window_.calcul->click();
  // t2 = 1,5 Ga is older than t1 = 1 Ga, so the run is refused with a message naming t2, and no
  // run starts.
  EXPECT_TRUE(window_.Resultats->text().contains(QStringLiteral("t2")));
  EXPECT_TRUE(window_.calcul->isVisible());
  EXPECT_FALSE(window_.Running());
  EXPECT_EQ(window_.Graph1->Series(1).Count(), concordia);
}

TEST_F(ConcordiaWindow, ASettingChangedAfterARunTakesItsResultsAway) {
  // Each change alters one setting; 1 − index flips Pertes between 0 and 1, so it always changes.
  // Every loop first plays a full run, so there are results to clear.
  const std::function<void()> changes[] = {
      [&] { Type("t1", QStringLiteral("2,5")); },
      [&] { Type("Zircons", QStringLiteral("7")); },
      [&] { window_.Pertes->setCurrentIndex(1 - window_.Pertes->currentIndex()); },
      [&] { Type("Precision", QStringLiteral("1")); },
  };
  for (const auto& change : changes) {
    window_.calcul->click();
    for (int pause = 0; pause < 3; ++pause) {
      ASSERT_TRUE(Until([&] { return window_.Continuer->isVisible(); }));
      window_.Continuer->click();
    }
    ASSERT_TRUE(Until([&] { return window_.calcul->isVisible(); }));
    ASSERT_FALSE(window_.Resultats->text().isEmpty());
    ASSERT_GT(window_.Graph1->Series(4).Count(), 0);
    // After the change, both the results text and the old run's series must be empty.
    change();
    EXPECT_TRUE(window_.Resultats->text().isEmpty());
    EXPECT_EQ(window_.Graph1->Series(4).Count(), 0) << "no zircon of the old run";
    EXPECT_EQ(window_.Graph1->Series(5).Count(), 0) << "nor its discordia";
  }
}

TEST_F(ConcordiaWindow, EnterGoesOnAtEachPause) {
  // The window must be active so that key clicks reach the widget that has focus.
  window_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  window_.calcul->click();
  for (int pause = 0; pause < 3; ++pause) {
    ASSERT_TRUE(Until([&] { return window_.Continuer->isVisible(); }));
    // Return goes to whatever widget has focus, and at each pause it must carry the run on, which
    // hides Continuer.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(Until([&] { return !window_.Continuer->isVisible(); })) << pause;
  }
  EXPECT_TRUE(Until([&] { return window_.calcul->isVisible(); }));
}

TEST_F(ConcordiaWindow, EscapeStopsARunWhereItIs) {
  // Timer1 is set to 20 ms, and the run is checked to be going right after calcul, so Escape
  // arrives in the middle of the run.
  window_.Timer1.setInterval(20);
  window_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  window_.calcul->click();
  ASSERT_TRUE(window_.Running());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // The shortcut presses the button, which clicks once its press is shown.
  EXPECT_TRUE(Until([&] { return !window_.Running(); }));
  EXPECT_TRUE(window_.calcul->isVisible());
  EXPECT_EQ(window_.position->text(), QStringLiteral("Calcul arrêté."));
  const int shown = window_.Graph1->Series(2).Count();
  // 100 ms is five ticks at 20 ms, long enough to see that series 2 no longer moves.
  QTest::qWait(100);
  EXPECT_EQ(window_.Graph1->Series(2).Count(), shown) << "nothing moves after the stop";
}

TEST_F(ConcordiaWindow, TheViewButtonsAndTheMenuShowTheSameGraph) {
  // The view buttons are found by their object names.
  auto* tw = window_.findChild<QRadioButton*>(QStringLiteral("TeraWasserburg"));
  ASSERT_NE(tw, nullptr);
  // Clicking a view button changes CurrentGraph and checks the matching menu item, so the two
  // controls agree.
  tw->click();
  EXPECT_EQ(window_.CurrentGraph, 2);
  EXPECT_TRUE(window_.TeraWasserburg1->isChecked());
  EXPECT_TRUE(window_.Graph2->isVisible());
  window_.Wetherill1->trigger();
  EXPECT_EQ(window_.CurrentGraph, 1);
  EXPECT_TRUE(window_.findChild<QRadioButton*>(QStringLiteral("Wetherill"))->isChecked());
  // Triggering a menu item checks the matching radio button and unchecks the one checked before.
  window_.Evolution1->trigger();
  EXPECT_TRUE(window_.Graph3->isVisible());
  EXPECT_TRUE(window_.findChild<QRadioButton*>(QStringLiteral("Evolution"))->isChecked())
      << "the choice says the view shown";
  EXPECT_FALSE(window_.findChild<QRadioButton*>(QStringLiteral("Wetherill"))->isChecked());
  // Closing hides the window; it opens again as it was.
  window_.Quitter1->trigger();
  EXPECT_FALSE(window_.isVisible());
}

}  // namespace
}  // namespace halvora
