/*
 * Checks the simulation's arithmetic. The slider's range and the time of each step are chosen from
 * TimeMax and TimeUnit. RoundHalfEven sends halves to the even neighbour. ComputeTimeStep gives
 * the texts, atom counts and curve height of a decay law written with a decimal comma.
 */
#include <gtest/gtest.h>

#include "app/simulation.h"
#include "platform/format.h"

namespace halvora {
namespace {

// The step follows the unit and the range. It is 0.001 Ga, or 5 years. In Ma it is 5 above 1000,
// 0.5 from 500 to 1000 and 0.1 below 500. SliderMax is TimeMax over the step, so 1001 Ma gives 200
// steps, ending at 1000 Ma, not 1001.
TEST(SliderRule, StepsPerRangeAndUnit) {
  struct {
    int TimeMax;
    const char* Unit;
    int Max;
    int Position;
    float Time;
  } const cases[] = {
      {12, "Ga", 12000, 4468, 4.468f},  // 0.001 Ga a step
      {4, "Ga", 4000, 4000, 4.0f},
      {100000, "années", 20000, 1, 5.0f},  // carbon-14 law: 5 years a step
      {100000, "années", 20000, 20000, 100000.0f},
      {50000, "années", 10000, 760, 3800.0f},
      {1500, "Ma", 300, 1, 5.0f},  // above 1000 Ma: 5 Ma a step
      {1001, "Ma", 200, 200, 1000.0f},
      {1000, "Ma", 2000, 1, 0.5f},  // 500 to 1000 Ma: 0.5 Ma
      {500, "Ma", 1000, 1000, 500.0f},
      {499, "Ma", 4990, 1, 0.1f},  // below 500 Ma: 0.1 Ma
      {100, "Ma", 1000, 1000, 100.0f},
  };
  for (const auto& c : cases) {
    TSimulation s;
    s.TimeMax = c.TimeMax;
    s.TimeUnit = QString::fromUtf8(c.Unit);
    EXPECT_EQ(SliderMax(s), c.Max) << c.TimeMax << " " << c.Unit;
    EXPECT_FLOAT_EQ(SliderTime(s, c.Position), c.Time) << c.TimeMax << " " << c.Unit;
  }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(0.5L), 0);
  EXPECT_EQ(RoundHalfEven(1.5L), 2);
  EXPECT_EQ(RoundHalfEven(2.5L), 2);
  EXPECT_EQ(RoundHalfEven(-2.5L), -2);
  // This is no tie, so it rounds up as usual.
  EXPECT_EQ(RoundHalfEven(2.5001L), 3);
}

class TimeStep : public ::testing::Test {
 protected:
  // Every expected text below uses the comma; TearDown undoes it so later tests do not inherit it.
  void SetUp() override { SetDecimalSeparator(QLatin1Char(',')); }
  void TearDown() override { SetDecimalSeparator(QChar()); }

  // One box of 250 parent atoms, in decay-law mode.
  static TSimulation Law(float lambda, int timeMax, const char* unit) {
    TSimulation s;
    s.SimulationMode = smDecayLaw;
    s.ParentName = QStringLiteral("238 U");
    s.Lambda1 = lambda;
    s.TimeMax = timeMax;
    s.TimeUnit = QString::fromUtf8(unit);
    s.BoxCount = 1;
    s.InitialParent[0] = 250;
    return s;
  }
};

TEST_F(TimeStep, OneHalfLifeOfUranium238) {
  const TSimulation s = Law(0.155125f, 12, "Ga");
  // Position 4468 at 0.001 Ga a step is 4.468 Ga, about one half-life.
  const TTimeStep step = ComputeTimeStep(s, 4468);
  // 100 e^(-0.155125 × 4.468) in single precision: 50.002434.
  EXPECT_EQ(step.ValueText, QStringLiteral("N/No = 50,0024 %            "));
  EXPECT_EQ(step.AgeText, QStringLiteral("4,468 Ga    "));
  // Half of the 250 atoms.
  EXPECT_EQ(step.Left1[0], 125);
  EXPECT_NEAR(step.CurveHeight, 0.5, 3e-5);
}

TEST_F(TimeStep, TwoDaughtersAtTwelveGa) {
  TSimulation s = Law(0.0581f, 12, "Ga");
  s.Lambda2 = 0.4962f;
  s.Parent2Name = QStringLiteral("40 K");
  s.TwoDaughters = true;
  s.InitialParent[0] = 600;
  const TTimeStep step = ComputeTimeStep(s, 12000);
  // P1 is 100 e^(−(0.0581 + 0.4962) × 12) = 100 e^(−6.6516) ≈ 0.1292 %, so 599.2 atoms have
  // decayed. 0.0581/0.5543 of them go to argon, giving 62.81, and the rest go to calcium, giving
  // 536.42.
  EXPECT_NEAR(step.P1, 0.1292, 1e-4);
  EXPECT_EQ(step.Argon, 63);                 // 62.81 argon atoms
  EXPECT_EQ(600 - step.CalciumLevel, 536);   // 536.42 calcium atoms
  // Argon counts up from 0 to 63, and CalciumLevel counts down from 600 to 64, so the two ranges
  // do not meet.
  EXPECT_LT(step.Argon, step.CalciumLevel);  // no atom is both
  EXPECT_EQ(step.ValueText, QStringLiteral("N/No = 0,1292 %            "));
}

TEST_F(TimeStep, CarbonLawEndsAtOneHundredThousandYears) {
  const TSimulation s = Law(1.20968e-4f, 100000, "années");
  EXPECT_EQ(ComputeTimeStep(s, 1).AgeText, QStringLiteral("5 années    "));
  const TTimeStep end = ComputeTimeStep(s, SliderMax(s));
  EXPECT_EQ(end.AgeText, QStringLiteral("100000 années    "));
  // 250 e^(−1.20968e-4 × 100000) ≈ 0.0014 atoms rounds to 0.
  EXPECT_EQ(end.Left1[0], 0);
  EXPECT_EQ(end.T, 100000.0f);
}

TEST_F(TimeStep, TimeZeroKeepsEveryParent) {
  const TSimulation s = Law(0.98485f, 12, "Ga");
  const TTimeStep step = ComputeTimeStep(s, 0);
  EXPECT_EQ(step.Left1[0], 250);
  EXPECT_EQ(step.ValueText, QStringLiteral("N/No = 100 %            "));
  // At time 0 the curve stands at its full height of 1.
  EXPECT_EQ(step.CurveHeight, 1);
}

}  // namespace
}  // namespace halvora
