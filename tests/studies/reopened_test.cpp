/*
 * Drives the window through whole runs with its step timer at interval zero and a 1 ms helper
 * timer that clicks Continuer whenever it is visible, counting each such pause in waits_. Run
 * presses calcul and spins the event loop until Running() turns false or 20 s pass, so the helper
 * does every Continuer in between. A test acts at a given pause through onWait_, then checks
 * result fields, warning text, graph series counts and the number of pauses. A guard member holds
 * the comma decimal separator for each test's lifetime.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "studies/core/reopened_rbsr.h"
#include "studies/reopened_window.h"
#include "support/guards.h"

namespace halvora {
namespace {

// The window with ticks as fast as the event loop goes, and "Continuer" pressed by a helper
// whenever it shows (counting the waits).
class Reopened : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(1280, 800);
    window_.show();
    // Interval 0 fires each step as soon as the event loop is idle, keeping a full run well inside
    // the 20 s bound.
    window_.Timer1.setInterval(0);
    presser_.setInterval(1);
    QObject::connect(&presser_, &QTimer::timeout, [this] {
      // Ticks between pauses return here, so waits_ counts pauses only, not ticks.
      if (!window_.Continuer->isVisible()) return;
      ++waits_;
      // The callback runs before the click, while the window is still paused, so a test can press
      // Arrêter or close the window at that exact wait.
      if (onWait_) onWait_(waits_);
      window_.Continuer->click();
    });
    presser_.start();
  }
  // Calcul pressed, and the run played to its end (at most 20 s).
  void Run() {
    window_.calcul->click();
    QElapsedTimer clock;
    clock.start();
    while (window_.Running() && clock.elapsed() < 20000) QCoreApplication::processEvents();
    // A fatal assertion here only returns from Run, so the calling test goes on and reports its
    // own checks too.
    ASSERT_FALSE(window_.Running());
  }
  // Declared first, the guard is built before the window and destroyed after it, so the window
  // only ever sees the comma.
  testing::TDecimalSeparatorGuard comma_{QLatin1Char(',')};
  TData_mult window_;
  // Declared after window_, the presser is destroyed first, so its lambda, which touches window_,
  // cannot fire on a destroyed window.
  QTimer presser_;
  int waits_ = 0;
  std::function<void(int)> onWait_;
};

TEST_F(Reopened, TheDefaultsPauseFiveTimesAndEndWithTwoIsochrons) {
  EXPECT_EQ(window_.CurrentGraph, 3);
  Run();
  // Five pauses with the defaults; with moving isochrons off the same run pauses four times.
  EXPECT_EQ(waits_, 5);
  EXPECT_EQ(window_.Graph1->Series(1).Count(), 15);  // D = 0 … 0.70
  // Values of an independent computation of the same steps.
  EXPECT_EQ(window_.Sr_0_1->text(), QStringLiteral("0,6998"));
  EXPECT_EQ(window_.RbSr1_f4->text(), QStringLiteral("0,0637"));
  EXPECT_EQ(window_.Sr_0_2->text(), QStringLiteral("0,7028"));
  EXPECT_EQ(window_.RbSr2_f4->text(), QStringLiteral("0,018"));
  EXPECT_EQ(window_.pc1_f4->text(), QStringLiteral("85"));
  EXPECT_EQ(window_.Avertis->text(),
            QStringLiteral("Pentes des droites isochrones actuelles : 0,05544 (Sr0=0,6998) et "
                           "0,00856 (Sr0=0,7028)"));
  EXPECT_TRUE(window_.Avert->isVisible());
  EXPECT_TRUE(window_.recadrer->isVisible());
  EXPECT_TRUE(window_.isochronact->isVisible());
  EXPECT_GT(window_.Graph3->Series(9).Count(), 0);
  EXPECT_GT(window_.Graph3->Series(10).Count(), 0);
  // OK closes the result band and brings calcul back, ready for another run.
  window_.OK->click();
  EXPECT_TRUE(window_.calcul->isVisible());
}

TEST_F(Reopened, ChangingAnInputEmptiesTheResultsAndANewRunClearsTheLastOnesBand) {
  Run();
  ASSERT_FALSE(window_.Sr_0_1->text().isEmpty());
  ASSERT_TRUE(window_.Avert->isVisible());
  // Any field, or the mixture, empties the six results.
  window_.pc1[0]->SetValue(6);
  for (QLineEdit* out : {window_.Sr_0_1, window_.Sr_0_2, window_.pc1_f4, window_.pc2_f4,
                         window_.RbSr1_f4, window_.RbSr2_f4})
    EXPECT_TRUE(out->text().isEmpty()) << out->objectName().toStdString();
  Run();
  ASSERT_FALSE(window_.pc1_f4->text().isEmpty());
  window_.apartir2->button(1)->click();
  EXPECT_TRUE(window_.pc1_f4->text().isEmpty());
  // During a new run the last run's slopes are gone.
  window_.OK->click();
  // bandSeen starts true and is ANDed at every pause, so it ends false if Avert was hidden at any
  // pause of the new run.
  bool bandSeen = true;
  onWait_ = [&](int) { bandSeen = bandSeen && window_.Avert->isVisible(); };
  Run();
  EXPECT_FALSE(bandSeen);
}

TEST_F(Reopened, ArreterEndsARunAtItsStepAndLeavesTheWindowUsable) {
  onWait_ = [this](int wait) {
    // The second pause is mid-run: Arrêter and the "Suite" position text are both shown.
    if (wait == 2) {
      EXPECT_TRUE(window_.Arreter->isVisible());
      EXPECT_TRUE(window_.position->text().startsWith(QStringLiteral("Suite\u00a0: ")));
      window_.Arreter->click();
    }
  };
  Run();
  EXPECT_FALSE(window_.Running());
  EXPECT_EQ(window_.position->text(), QStringLiteral("Calcul arrêté."));
  EXPECT_TRUE(window_.calcul->isVisible());
  EXPECT_FALSE(window_.Arreter->isVisible());
  EXPECT_GT(window_.Graph1->Series(1).Count(), 0);  // what was drawn stays
  // Series 9 is only filled at the end of a complete run, so it stays empty after a stop.
  EXPECT_EQ(window_.Graph3->Series(9).Count(), 0);  // the run went no further
  // And it runs again to its end.
  onWait_ = nullptr;
  Run();
  EXPECT_GT(window_.Graph3->Series(9).Count(), 0);
}

TEST_F(Reopened, AFieldThatIsNoNumberLeavesTheWindowAsItWas) {
  Run();
  const int drawn = window_.Graph1->Series(1).Count();
  ASSERT_GT(drawn, 0);
  // A lone minus sign, a value beyond the double range, and 400 digits: each must throw out of the
  // click and leave the window unchanged.
  for (const QString& text : {QStringLiteral("-"), QStringLiteral("1e309"), QString(400, '4')}) {
    window_.tf1->SetText(text);
    EXPECT_ANY_THROW(window_.calcul->click()) << text.left(10).toStdString();
    // Each graph still reports Plotting() after the throw, and the first series keeps its count.
    for (TPlotGraph* graph : {window_.Graph1, window_.Graph2, window_.Graph3})
      EXPECT_TRUE(graph->Plotting());
    EXPECT_EQ(window_.Graph1->Series(1).Count(), drawn);
    EXPECT_FALSE(window_.Running());
  }
}

TEST_F(Reopened, TheWindowFitsA1024PixelScreen) {
  window_.resize(1024, 768);
  QCoreApplication::processEvents();
  EXPECT_LE(window_.width(), 1024);
  EXPECT_LE(window_.minimumSizeHint().width(), 1024);
  // The graphs take what the inputs leave, and every input can be reached.
  EXPECT_GT(window_.Graph3->width(), 400);
}

TEST_F(Reopened, TheWholeSystemMixedGivesOneIsochron) {
  window_.apartir2->button(0)->click();
  Run();
  EXPECT_EQ(window_.Avertis->text(),
            QStringLiteral("Pente de la droite isochrone : 0,00856 (Sr0=0,7036)"));
  // With a single isochron the second-line series stays empty.
  EXPECT_EQ(window_.Graph3->Series(5).Count(), 0);
}

TEST_F(Reopened, PercentagesAboveAHundredStopBeforeAnyPoint) {
  // 90.1 + 5 + 5 = 100.1, above 100, so the first fractionation is refused before any point is
  // drawn and no pause occurs.
  window_.pc1[0]->SetValue(90.1);
  window_.pc1[1]->SetValue(5);
  window_.pc1[2]->SetValue(5);
  Run();
  EXPECT_EQ(window_.Avertis->text(),
            QStringLiteral("Premier fractionnement - La somme des pourcentages est > 100"));
  EXPECT_EQ(window_.Graph1->Series(1).Count(), 0);
  EXPECT_TRUE(window_.calcul->isVisible());
  EXPECT_EQ(waits_, 0);
}

TEST_F(Reopened, AFracFourWithoutShareIsAbsent) {
  window_.pc1[0]->SetValue(90);
  Run();
  // A zero share makes fraction 4 absent: its ratio is shown as a dash, not computed.
  EXPECT_EQ(window_.pc1_f4->text(), QStringLiteral("0"));
  EXPECT_EQ(window_.RbSr1_f4->text(), QStringLiteral("—"));
  // "F3+F4" mixes Frac 3 alone: it still holds strontium.
  EXPECT_TRUE(window_.Avertis->text().startsWith(QStringLiteral("Pentes")));
  // "F4" mixes nothing: the run stops, and no number divided by zero is shown.
  window_.OK->click();
  window_.apartir2->button(3)->click();
  Run();
  EXPECT_EQ(window_.Avertis->text(),
            QStringLiteral("Deuxième fractionnement - Les fractions "
                           "mélangées sont vides\u00a0: choisir un autre mélange"));
  EXPECT_EQ(window_.Sr_0_2->text(), QString());
  EXPECT_EQ(window_.Graph1->Series(3).Count(), 0);
}

TEST_F(Reopened, WithoutMovingIsochronsTheButtonDrawsThePresentOnes) {
  window_.isochrones->setChecked(false);
  Run();
  EXPECT_EQ(waits_, 4);
  // With moving isochrons off, series 7, 9 and 10 are never drawn; series 4 is filled only by
  // isochronact, with 5 points.
  for (int n : {7, 9, 10}) EXPECT_EQ(window_.Graph3->Series(n).Count(), 0) << n;
  EXPECT_EQ(window_.Graph3->Series(4).Count(), 0);
  EXPECT_FALSE(window_.Avert->isVisible());
  window_.isochronact->click();
  EXPECT_EQ(window_.Graph3->Series(4).Count(), 5);
  EXPECT_TRUE(window_.Avertis->text().startsWith(QStringLiteral("Pentes")));
}

// Going to another window (the guide, say) and back neither plays a paused run on nor empties
// what a run drew.
TEST_F(Reopened, AnotherWindowUsedDuringOrAfterARunLeavesItAsItWas) {
  // With the presser stopped the run stays paused at its first Continuer while focus moves away
  // and back.
  presser_.stop();
  QWidget other;
  other.resize(200, 100);
  auto awayAndBack = [&] {
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  };
  window_.calcul->click();
  QElapsedTimer clock;
  clock.start();
  while (!window_.Continuer->isVisible() && clock.elapsed() < 20000)
    QCoreApplication::processEvents();
  ASSERT_TRUE(window_.Continuer->isVisible());
  const int drawn = window_.Graph1->Series(1).Count();
  ASSERT_GT(drawn, 0);
  awayAndBack();
  // 50 ms lets any pending ticks run, so a run resumed by the focus change would show here.
  QTest::qWait(50);
  EXPECT_TRUE(window_.Running());
  EXPECT_TRUE(window_.Continuer->isVisible()) << "still waiting for Continuer";
  EXPECT_EQ(window_.Graph1->Series(1).Count(), drawn);
  // The same clock keeps one 20 s budget across both waits.
  presser_.start();
  while (window_.Running() && clock.elapsed() < 20000) QCoreApplication::processEvents();
  const int present = window_.Graph3->Series(4).Count();
  ASSERT_GT(present, 0);
  awayAndBack();
  EXPECT_EQ(window_.Graph3->Series(4).Count(), present);
  // 15 points matches a complete default run.
  EXPECT_EQ(window_.Graph1->Series(1).Count(), 15);
}

TEST_F(Reopened, ClosingDuringAWaitClosesAfterTheRelease) {
  onWait_ = [this](int wait) {
    if (wait == 2) window_.close();  // refused while waiting; the run then closes the window
  };
  Run();
  EXPECT_FALSE(window_.isVisible());
  // At most two pauses, since the close asked at the second ends the run there.
  EXPECT_LE(waits_, 2);
  EXPECT_FALSE(window_.Running());
}

}  // namespace
}  // namespace halvora
