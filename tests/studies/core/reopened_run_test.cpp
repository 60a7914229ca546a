/*
 * Drives a TReopenedRun with no window, stepping it until it stops, and checks the stream of steps
 * it produced. Play calls Next over and over and keeps every step. A Continue step is taken as a
 * press of the button, so the loop just calls Next again. The first wait other than Tick or
 * Continue ends the loop. Only then does Play read the run's present isochrons. TPlayed's helpers
 * scan that stored stream to count waits and states per series, list the pause stages and find the
 * last value of each output, and the tests compare these to the defaults and to refused or failing
 * inputs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "studies/core/reopened_run.h"
#include "studies/core/reservoir.h"
#include "support/guards.h"

namespace halvora {
namespace {

using TWait = TReopenedStep::TWait;

// A run played to its end without a window: every step, pressing "Continuer" at each pause.
struct TPlayed {
  // Every step returned by Next, in order, including the one whose wait ended the loop.
  std::vector<TReopenedStep> Steps;
  // Read from the run only after the loop has stopped, so it reflects the finished run.
  TPresentIsochrons Present;
  const TReopenedStep& Last() const { return Steps.back(); }
  // Adds the comparison as 0 or 1 per step. With the default inputs, for example, this gives the
  // number of Tick steps, 15 plus one per fraction tick.
  int Count(TWait wait) const {
    int n = 0;
    for (const TReopenedStep& step : Steps) n += step.Wait == wait;
    return n;
  }
  // Sums over all steps, so a state drawn again at every tick counts once per tick. Series 1, 2
  // and 3 are the phases before the first date, between the dates and after the second.
  int States(int series) const {
    int n = 0;
    for (const TReopenedStep& step : Steps)
      for (const TReopenedState& state : step.States) n += state.Series == series;
    return n;
  }
  // Only Continue steps contribute, in the order they were returned.
  QStringList Pauses() const {
    QStringList stages;
    for (const TReopenedStep& step : Steps)
      if (step.Wait == TWait::Continue) stages << step.Stage;
    return stages;
  }
  // A later step overwrites an earlier one, so this returns the last value given to that output,
  // or an empty string if no step gave one.
  QString Output(TReopenedOutput output) const {
    QString text;
    for (const TReopenedStep& step : Steps)
      for (const auto& [which, value] : step.Outputs)
        if (which == output) text = value;
    return text;
  }
};

// The guard stops at 10000 steps so that a run which never ends cannot hang the test. A Refused,
// Failed or Done wait breaks out at once.
TPlayed Play(const TReopenedInputs& inputs) {
  TPlayed played;
  TReopenedRun run(inputs);
  for (int guard = 0; guard < 10000; ++guard) {
    played.Steps.push_back(run.Next());
    const TWait wait = played.Last().Wait;
    if (wait != TWait::Tick && wait != TWait::Continue) break;
  }
  played.Present = run.Present();
  return played;
}

class ReopenedRun : public ::testing::Test {
 protected:
  // Sets the decimal separator to a comma for each test, which every expected string such as
  // 0,6998 relies on.
  testing::TDecimalSeparatorGuard comma_{QLatin1Char(',')};
};

TEST_F(ReopenedRun, TheDefaultsPauseAtEachEventAndEndOnThePresentIsochrons) {
  const TPlayed run = Play({});
  ASSERT_EQ(run.Last().Wait, TWait::Done);
  EXPECT_TRUE(run.Last().Present);
  EXPECT_EQ(run.Pauses(),
            QStringList({QStringLiteral("Fractionnement du magma d'origine"),
                         QStringLiteral("Suite\u00a0: les fractions évoluent jusqu'au deuxième "
                                        "fractionnement"),
                         QStringLiteral("Mélange de 2 fractions et nouveau fractionnement"),
                         QStringLiteral("Suite\u00a0: les nouvelles fractions évoluent jusqu'à "
                                        "aujourd'hui"),
                         QStringLiteral("Tracé des droites isochrones actuelles")}));
  // The whole system every 0,05 Ga until the first date (0 … 0,70 Ga after the start), the four
  // fractions until the second, then the four new ones and the two left closed until today.
  EXPECT_EQ(run.States(1), 15);
  // Series 2 states come four per tick and series 3 states six per tick, so dividing the totals
  // gives the tick count of each phase.
  const int fractions = run.States(2) / 4, today = run.States(3) / 6;
  EXPECT_EQ(run.States(2), 4 * fractions);
  EXPECT_EQ(run.States(3), 6 * today);
  // Ticks are 0,05 Ga apart, so 3,2 Ga of fraction evolution gives about 64 ticks and 0,6 Ga about
  // 12. The 1,5 margin allows for how each phase's ends fall on the grid.
  EXPECT_NEAR(fractions, (3.2 / 0.05), 1.5);
  EXPECT_NEAR(today, (0.6 / 0.05), 1.5);
  // This holds only if each Tick step draws the states of exactly one phase.
  EXPECT_EQ(run.Count(TWait::Tick), 15 + fractions + today);
  // Each output is compared through its last formatted value, with the comma separator.
  EXPECT_EQ(run.Output(TReopenedOutput::Sr1), QStringLiteral("0,6998"));
  EXPECT_EQ(run.Output(TReopenedOutput::Rb1F4), QStringLiteral("0,0637"));
  EXPECT_EQ(run.Output(TReopenedOutput::Sr2), QStringLiteral("0,7028"));
  EXPECT_EQ(run.Output(TReopenedOutput::Rb2F4), QStringLiteral("0,018"));
  EXPECT_EQ(run.Output(TReopenedOutput::Pc1F4), QStringLiteral("85"));
  EXPECT_EQ(run.Output(TReopenedOutput::Pc2F4), QStringLiteral("85"));
}

TEST_F(ReopenedRun, EachMovingIsochronJoinsTheStatesOfItsStep) {
  TReopenedInputs inputs;
  inputs.Mix = 1;  // Frac 1 stays closed
  const TPlayed run = Play(inputs);
  double srReach = 0;
  // SrReach must never decrease from one step to the next and must be at least the Sr of every
  // state in its step.
  for (const TReopenedStep& step : run.Steps) {
    EXPECT_GE(step.SrReach, srReach);
    srReach = step.SrReach;
    for (const TReopenedState& state : step.States) EXPECT_LE(state.Sr, step.SrReach);
    // Steps with no states, or with series 1 states, are not matched against lines.
    if (step.States.empty() || step.States.front().Series == 1) continue;
    // Every line starts at its intercept and holds the states, in order.
    std::vector<QPointF> joined;
    for (const TReopenedLine& line : step.Lines) {
      // With moving isochrons only series 7, 9 and 10 lines may appear. The test with Moving off
      // expects 6 or 8 instead.
      ASSERT_TRUE(line.Series == 7 || line.Series == 9 || line.Series == 10) << line.Series;
      EXPECT_EQ(line.Points.front().x(), 0);
      // The first point of each line is its intercept at x = 0. It is skipped so that the
      // remaining points, concatenated line by line, match the step's states one for one.
      joined.insert(joined.end(), line.Points.begin() + 1, line.Points.end());
    }
    ASSERT_EQ(joined.size(), step.States.size());
    for (size_t i = 0; i < joined.size(); ++i) {
      EXPECT_EQ(joined[i].x(), step.States[i].Rb);
      EXPECT_EQ(joined[i].y(), step.States[i].Sr);
    }
  }
  EXPECT_EQ(run.States(3), 5 * (run.States(3) / 5));  // four new fractions, one closed
}

TEST_F(ReopenedRun, ThePresentIsochronsAreTheAgesOfTheTwoEvents) {
  const TPlayed run = Play({});
  // The new fractions lie on the isochron of 0,6 Ga, those left closed on that of 3,8 Ga.
  ASSERT_EQ(run.Present.New.size(), 5u);
  ASSERT_EQ(run.Present.Old.size(), 4u);
  EXPECT_TRUE(run.Present.HasOld);
  // Each fallback slope is exp(λt) − 1 for its event's age, with t in Ga: 0,6 for the new
  // fractions and 3,8 for those left closed.
  EXPECT_NEAR(run.Present.NewFallbackSlope, std::expm1(kLambdaRb87 * 0.6), 1e-12);
  EXPECT_NEAR(run.Present.OldFallbackSlope, std::expm1(kLambdaRb87 * 3.8), 1e-12);
  // The text lists the new isochron first. Passing false for HasOld gives the one-line form, in
  // which the old slope and intercept do not appear.
  EXPECT_EQ(PresentIsochronText(run.Present.NewFallbackSlope, run.Present.NewIntercept, true,
                                run.Present.OldFallbackSlope, run.Present.OldIntercept),
            QStringLiteral("Pentes des droites isochrones actuelles : 0,05544 (Sr0=0,6998) et "
                           "0,00856 (Sr0=0,7028)"));
  EXPECT_EQ(PresentIsochronText(0.00856, 0.7036, false, 0, 0),
            QStringLiteral("Pente de la droite isochrone : 0,00856 (Sr0=0,7036)"));
}

TEST_F(ReopenedRun, WithoutMovingIsochronsNoLineTurnsAndThePresentOnesWaitForTheButton) {
  TReopenedInputs inputs;
  inputs.Moving = false;
  const TPlayed run = Play(inputs);
  // With fixed isochrons the run pauses four times, one fewer than with the defaults, and its last
  // step is not marked Present.
  EXPECT_EQ(run.Count(TWait::Continue), 4);
  EXPECT_FALSE(run.Last().Present);
  for (const TReopenedStep& step : run.Steps)
    for (const TReopenedLine& line : step.Lines) EXPECT_TRUE(line.Series == 6 || line.Series == 8);
}

TEST_F(ReopenedRun, InputsThatMakeNoRunAreRefusedBeforeAnyState) {
  struct TCase {
    const char* Name;
    TReopenedInputs Inputs;
    const char* Warning;
  };
  // Applies one change to default inputs, so each case differs from the defaults in a single
  // field.
  auto with = [](auto change) {
    TReopenedInputs inputs;
    change(inputs);
    return inputs;
  };
  const char* dates = "Erreur dans le choix des dates";
  const TCase cases[] = {
      {"first before the start", with([](auto& in) { in.Dates[0] = -4.6; }), dates},
      {"first equal to the start", with([](auto& in) { in.Dates[0] = in.Start; }), dates},
      {"second before the first", with([](auto& in) { in.Dates[1] = -3.9; }), dates},
      {"second today", with([](auto& in) { in.Dates[1] = 0; }), dates},
      {"first shares", with([](auto& in) {
         // Shares summing to 100,1 are just over 100 and are refused. The second case sums to
         // 100,5.
         in.Percents[0] = {90.1, 5, 5};
       }),
       "Premier fractionnement - La somme des pourcentages est > 100"},
      {"second shares", with([](auto& in) {
         in.Percents[1] = {50, 50, 0.5};
       }),
       "Deuxième fractionnement - La somme des pourcentages est > 100"},
  };
  // A refused run ends on its first step, before any state is drawn.
  for (const TCase& c : cases) {
    const TPlayed run = Play(c.Inputs);
    ASSERT_EQ(run.Steps.size(), 1u) << c.Name;
    EXPECT_EQ(run.Last().Wait, TWait::Refused) << c.Name;
    EXPECT_EQ(run.Last().Warning, QString::fromUtf8(c.Warning)) << c.Name;
    EXPECT_TRUE(run.Last().States.empty()) << c.Name;
  }
  // The run is over: further steps are ends.
  TReopenedRun refused(cases[0].Inputs);
  refused.Next();
  EXPECT_EQ(refused.Next().Wait, TWait::Done);
}

TEST_F(ReopenedRun, ImpossibleFractionsEndTheRunWhereTheyArise) {
  struct TCase {
    const char* Name;
    TReopenedInputs Inputs;
    const char* Warning;
    int Pauses;  // "Continuer" before the end
  };
  // Each case changes the defaults in one place: both first-fraction ratios raised, the mixture
  // set to a fraction given no share, or the second ratios raised.
  TReopenedInputs rich, emptyMix, richSecond;
  rich.Ratios[0] = {3, 3, 3};  // more rubidium than the whole system holds
  emptyMix.Percents[0] = {90, 5, 5};
  emptyMix.Mix = 3;  // Frac 4 alone, which has no share
  richSecond.Ratios[1] = {3, 3, 3};
  // Pauses counts the Continue steps before the failure: none when the first fractionation fails,
  // two when the second does.
  const TCase cases[] = {
      {"first", rich,
       "Premier fractionnement - Valeurs impossibles : diminuer les % ou les rapport isotopique",
       0},
      {"mixture", emptyMix,
       "Deuxième fractionnement - Les fractions mélangées sont vides\u00a0: choisir un autre "
       "mélange",
       2},
      {"second", richSecond,
       "Deuxième fractionnement - Valeurs impossibles : diminuer les % ou les rapport isotopique",
       2},
  };
  for (const TCase& c : cases) {
    const TPlayed run = Play(c.Inputs);
    EXPECT_EQ(run.Last().Wait, TWait::Failed) << c.Name;
    EXPECT_EQ(run.Last().Warning, QString::fromUtf8(c.Warning)) << c.Name;
    EXPECT_EQ(run.Count(TWait::Continue), c.Pauses) << c.Name;
    EXPECT_EQ(run.States(1), 15) << c.Name;  // what was drawn stays
    // No series 3 state means the run never drew anything after the second date.
    EXPECT_EQ(run.States(3), 0) << c.Name;
  }
}

}  // namespace
}  // namespace halvora
