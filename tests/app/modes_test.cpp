/*
 * Checks the decay-mode simulations built by SimulationOf, running every mode in kModes through
 * shared assertions. Each test builds a TSimulation, then asks ComputeTimeStep for the state at a
 * slider position, optionally with a TDecayDraw that supplies random decays; SliderMax and
 * SliderTime map positions to times. The deterministic tests cover starting values, axis bounds,
 * curve shape, the Potassium-Argon range thresholds and the contrasted colours. The random tests
 * check that draws scatter like a binomial, repeat exactly at a given position, and give a
 * measured half-life that spreads as expected.
 */
#include <gtest/gtest.h>

#include "app/decay_modes.h"

#include <cmath>
#include "platform/format.h"
#include "support/guards.h"

namespace halvora {
namespace {

class Modes : public ::testing::Test {
 protected:
  // Kept as a member so the comma separator holds for the whole test; expected texts such as
  // "13,56" and "0,0399" depend on it.
  testing::TDecimalSeparatorGuard comma_{QLatin1Char(',')};
};

struct TNamedMode {
  const char* Name;
  const TModeConstants* Mode;
};
// Order matters: the first test indexes its case table in parallel with this one, and the curve
// test skips the entries whose Mode comes after smUraniumNucleosynthesis.
const TNamedMode kModes[] = {
    {"loi 238U", &modes::LawU238},
    {"loi 235U", &modes::LawU235},
    {"loi 14C", &modes::LawC14},
    {"loi 87Rb", &modes::LawRb87},
    {"loi 40K", &modes::LawK40},
    {"loi 40K deux fils", &modes::LawK40TwoDaughters},
    {"14C", &modes::Carbon14},
    {"K-Ar", &modes::PotassiumArgon},
    {"nucléosynthèse", &modes::UraniumNucleosynthesis},
    {"Rb-Sr", &modes::RubidiumStrontium},
    {"Pb-Pb", &modes::LeadIsotopes},
};

TEST_F(Modes, EveryModeStartsWithAllItsParentsAndItsValueAtTimeZero) {
  // One case per kModes entry, in the same order; Counted is the simulation's BoxCount and Drawn
  // the mode's BoxesDrawn, which differ only for Pb-Pb (3 against 4).
  struct TCase {
    const char* Value;  // the value line at time 0, trimmed
    const char* XTitle;
    int Counted, Drawn;
  } const cases[] = {
      {"N/No = 100 %", "temps", 1, 1},
      {"N/No = 100 %", "temps", 1, 1},
      {"N/No = 100 %", "temps", 1, 1},
      {"N/No = 100 %", "temps", 1, 1},
      {"N/No = 100 %", "temps", 1, 1},
      {"N/No = 100 %", "temps", 1, 1},
      {"Radioact. = 13,56 cpm/g", "temps (années)", 1, 1},
      {"40 Ar/40 K = 0", "temps (Ma)", 1, 1},
      {"238 U / 235 U = 1,505", "temps (Ga)", 1, 1},
      {"pente de la droite =0", "87 Rb / 86 Sr", 3, 3},
      {"pente de la droite = 0,046", "206 Pb / 204 Pb", 3, 4},  // λ235 / (137,88 λ238)
  };
  // Adding a mode without a matching case stops compilation instead of reading past the array.
  static_assert(std::size(cases) == std::size(kModes));
  for (size_t i = 0; i < std::size(kModes); ++i) {
    const TModeConstants& mode = *kModes[i].Mode;
    const TCase& c = cases[i];
    SCOPED_TRACE(kModes[i].Name);
    // false asks for the plain colours, as the contrast test shows; 500 is the requested time
    // range.
    const TSimulation s = SimulationOf(mode, false, 500);
    EXPECT_EQ(s.ValueText.trimmed(), QString::fromUtf8(c.Value));
    EXPECT_EQ(s.XTitle, QString::fromUtf8(c.XTitle));
    EXPECT_EQ(s.BoxCount, c.Counted);
    EXPECT_EQ(mode.BoxesDrawn, c.Drawn);
    EXPECT_GT(s.TimeMax, 0);
    EXPECT_LT(s.PlotXMin, s.PlotXMax);
    EXPECT_LT(s.PlotYMin, s.PlotYMax);
    const TTimeStep start = ComputeTimeStep(s, 0);
    EXPECT_EQ(start.P1, 100);
    for (int box = 0; box < s.BoxCount; ++box) {
      EXPECT_GT(s.InitialParent[box], 0) << box;
      // At position 0 nothing has decayed yet, so each counted box still holds its full initial
      // parents in both series.
      EXPECT_EQ(start.Left1[box], s.InitialParent[box]) << box;
      EXPECT_EQ(start.Left2[box], s.InitialParent2[box]) << box;
    }
    // A box drawn beyond the counted ones holds atoms that never decay.
    for (int box = s.BoxCount; box < mode.BoxesDrawn; ++box) {
      EXPECT_EQ(s.InitialParent[box], 0) << box;
      EXPECT_EQ(s.InitialParent2[box], 0) << box;
    }
  }
}

TEST_F(Modes, EveryCurveStaysInsideItsAxesOverItsRange) {
  for (const TNamedMode& named : kModes) {
    // Relies on the enum order placing the isochron modes after smUraniumNucleosynthesis.
    if (named.Mode->Mode > smUraniumNucleosynthesis) continue;  // the isochrons have no curve
    SCOPED_TRACE(named.Name);
    const TSimulation s = SimulationOf(*named.Mode, false, 1500);
    // The uranium ratio reaches the top of its axis, 200, at 5,89 Ga.
    const int end = s.SimulationMode == smUraniumNucleosynthesis ? 5890 : SliderMax(s);
    long double previous = -1;
    // The step is end / 200 with a floor of 1, giving about 200 samples; for end 5890 the step is
    // 29.
    for (int position = 0; position <= end; position += std::max(1, end / 200)) {
      const TTimeStep step = ComputeTimeStep(s, position);
      ASSERT_GE(step.CurveHeight, 0) << position;
      ASSERT_LE(step.CurveHeight, 1) << position;
      // Falling parents or growing ratios: the curve never turns back.
      if (previous >= 0 && s.SimulationMode != smDecayLaw && s.SimulationMode != smCarbon14) {
        ASSERT_GE(step.CurveHeight, previous) << position;
      }
      previous = step.CurveHeight;
    }
  }
}

TEST_F(Modes, PotassiumArgonRangesEitherSideOfTheirThresholds) {
  // Below 500 Ma a slider step is 0,1 Ma, to 1000 Ma 0,5 Ma, beyond 5 Ma; the vertical axis grows
  // with the range to 1000 Ma, then takes 0,12 and above 1300 Ma 0,16.
  struct TCase {
    // TimeMax is in Ma. SliderMax follows from the step size, e.g. 499 / 0,1 gives 4990, 999 / 0,5
    // gives 1998, and 1001 / 5 truncates to 200.
    int TimeMax;
    int SliderMax;
    // Below 1000 Ma the top is TimeMax × 0,00008, e.g. 499 gives 0,03992, shown at index 4 as
    // "0,0399".
    double Top;
    const char* TopLabel;
  } const cases[] = {
      {100, 1000, 0.008, "0,008"},    {499, 4990, 0.03992, "0,0399"}, {500, 1000, 0.04, "0,04"},
      {999, 1998, 0.07992, "0,0799"}, {1000, 2000, 0.08, "0,08"},     {1001, 200, 0.12, "0,12"},
      {1300, 260, 0.12, "0,12"},      {1301, 260, 0.16, "0,16"},      {1500, 300, 0.16, "0,16"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.TimeMax);
    const TSimulation s = SimulationOf(modes::PotassiumArgon, false, c.TimeMax);
    EXPECT_EQ(s.TimeMax, c.TimeMax);
    EXPECT_EQ(s.PlotXMax, c.TimeMax);
    EXPECT_EQ(SliderMax(s), c.SliderMax);
    // The tolerance of 5 covers truncation at the 5 Ma step: 200 positions reach only 1000 Ma when
    // 1001 was asked for.
    EXPECT_NEAR(SliderTime(s, SliderMax(s)), c.TimeMax, 5);
    EXPECT_DOUBLE_EQ(s.PlotYMax, c.Top);
    EXPECT_EQ(s.YLabels[4], QString::fromUtf8(c.TopLabel));
    const TTimeStep end = ComputeTimeStep(s, SliderMax(s));
    EXPECT_GT(end.CurveHeight, 0.5);  // the curve uses the axis
    EXPECT_LE(end.CurveHeight, 1);
  }
}

TEST_F(Modes, ContrastedColoursChangeOnlyTheColours) {
  for (const TNamedMode& named : kModes) {
    SCOPED_TRACE(named.Name);
    const TSimulation plain = SimulationOf(*named.Mode, false, 500);
    TSimulation contrasted = SimulationOf(*named.Mode, true, 500);
    // Contrast must change at least one of the two main colours.
    EXPECT_TRUE(contrasted.ParentColor != plain.ParentColor ||
                contrasted.DaughterColor != plain.DaughterColor);
    // Copying the five colours back leaves only non-colour differences for the comparisons below.
    contrasted.ParentColor = plain.ParentColor;
    contrasted.DaughterColor = plain.DaughterColor;
    contrasted.Parent2Color = plain.Parent2Color;
    contrasted.Daughter2Color = plain.Daughter2Color;
    contrasted.ReferenceColor = plain.ReferenceColor;
    EXPECT_EQ(contrasted.ValueText, plain.ValueText);
    EXPECT_EQ(contrasted.InitialParent, plain.InitialParent);
    EXPECT_EQ(ComputeTimeStep(contrasted, 100).ValueText, ComputeTimeStep(plain, 100).ValueText);
  }
}

}  // namespace
}  // namespace halvora

namespace halvora {
namespace {

// The atoms of one law left at slider position `position` under many draws.
std::vector<int> CountsOverDraws(const TSimulation& s, int position, int draws) {
  // Seeds run from 1 to draws, each scaled by the same constant, so every draw gets its own seed;
  // CountedLeft is set only when a draw is passed, which is why it is dereferenced here.
  std::vector<int> counts;
  for (int seed = 1; seed <= draws; ++seed) {
    const TDecayDraw draw(s, std::uint64_t(seed) * 7919);
    counts.push_back(*ComputeTimeStep(s, position, &draw).CountedLeft);
  }
  return counts;
}

TEST_F(Modes, RandomDecaysScatterAboutTheLawAsABinomial) {
  // Includes a two-branch law so the combined decay constant is exercised.
  for (const TModeConstants* mode : {&modes::LawU238, &modes::LawC14, &modes::LawK40TwoDaughters}) {
    const TSimulation s = SimulationOf(*mode);
    int n0 = 0;
    for (int i = 0; i < s.BoxCount; ++i) n0 += s.InitialParent[i];
    for (int position : {SliderMax(s) / 10, SliderMax(s) / 3, SliderMax(s)}) {
      // The survival probability uses the sum of both constants when there are two daughters, so
      // each atom's survival is Bernoulli with p and the count is binomial with mean n0·p and
      // variance n0·p·(1−p).
      const double lambda = double(s.Lambda1) + (s.TwoDaughters ? s.Lambda2 : 0);
      const double p = std::exp(-lambda * SliderTime(s, position));
      const int draws = 2000;
      const std::vector<int> counts = CountsOverDraws(s, position, draws);
      double mean = 0, square = 0;
      for (int c : counts) mean += c;
      mean /= draws;
      for (int c : counts) square += (c - mean) * (c - mean);
      // Sample variance divides by draws − 1.
      const double variance = square / (draws - 1), expected = n0 * p * (1 - p);
      // The mean within 4 standard errors; the variance within 4 of its own (about √(2/n)).
      EXPECT_NEAR(mean, n0 * p, 4 * std::sqrt(expected / draws) + 1e-9) << position;
      // The 1e-9 keeps each tolerance above zero when p is 0 or 1 and the expected variance
      // vanishes.
      EXPECT_NEAR(variance, expected, 4 * expected * std::sqrt(2.0 / draws) + 1e-9) << position;
    }
  }
}

TEST_F(Modes, ADrawGivesTheSameAtomsAtATimeWhateverThePath) {
  const TSimulation s = SimulationOf(modes::LawK40TwoDaughters);
  const TDecayDraw draw(s, 42);
  const TTimeStep direct = ComputeTimeStep(s, 3000, &draw);
  // Visits positions forward, backward and next to 3000, so a result that depended on earlier
  // calls would change the second reading.
  for (int position : {5000, 100, 2999, 3001, 0}) (void)ComputeTimeStep(s, position, &draw);
  const TTimeStep again = ComputeTimeStep(s, 3000, &draw);
  EXPECT_EQ(direct.Left1, again.Left1);
  EXPECT_EQ(direct.Argon, again.Argon);
  EXPECT_EQ(direct.CalciumLevel, again.CalciumLevel);
  // Two daughters: every atom decayed is in one branch; the counts only fall with time.
  const int n0 = s.InitialParent[0];
  int last = n0;
  for (int position = 0; position <= SliderMax(s); position += 97) {
    const TTimeStep step = ComputeTimeStep(s, position, &draw);
    // Decayed atoms are split between argon and calcium, the calcium made being n0 − CalciumLevel;
    // the sum must give back n0 at every position.
    EXPECT_EQ(*step.CountedLeft + step.Argon + (n0 - step.CalciumLevel), n0);
    EXPECT_LE(*step.CountedLeft, last);
    last = *step.CountedLeft;
  }
  // Without a draw, the law's rounding as before, and no counted curve.
  EXPECT_FALSE(ComputeTimeStep(s, 3000).CountedLeft);
}

TEST_F(Modes, TheMeasuredHalfLifeScattersAboutTheLaws) {
  const TSimulation s = SimulationOf(modes::LawU238);
  // Half-life from the decay constant, T½ = ln 2 / λ.
  const double halfLife = std::log(2.0) / s.Lambda1;
  double mean = 0, square = 0;
  int offByATenth = 0;
  for (int seed = 1; seed <= 2000; ++seed) {
    // Relative error of this draw's measured half-life; 0 means exact.
    const double measured = TDecayDraw(s, seed).MeasuredHalfLife() / halfLife - 1;
    mean += measured;
    square += measured * measured;
    offByATenth += std::abs(measured) > 0.1;
  }
  mean /= 2000;
  EXPECT_NEAR(mean, 0, 0.01);
  // As the guide says: about 9 % apart (1 / (ln 2 √250)), more than one draw in four off by
  // more than 10 %.
  EXPECT_NEAR(std::sqrt(square / 2000 - mean * mean), 1 / (std::log(2.0) * std::sqrt(250.0)), 0.01);
  // Between a quarter and a third of the draws, 500 to 666, may miss by more than 10 %.
  EXPECT_GT(offByATenth, 2000 / 4);
  EXPECT_LT(offByATenth, 2000 / 3);
  const TDecayDraw draw(s, 9);
  // The text is empty when the third argument falls 1 % short of the draw's measured half-life and
  // appears once it is 1 % past.
  EXPECT_TRUE(MeasuredHalfLifeText(s, draw, float(draw.MeasuredHalfLife()) * 0.99f).isEmpty());
  EXPECT_TRUE(MeasuredHalfLifeText(s, draw, float(draw.MeasuredHalfLife()) * 1.01f)
                  .startsWith(QStringLiteral("T½ mesurée sur ce tirage")));
  // The law's half-life as the guide gives it, four digits, years said "ans" and grouped.
  EXPECT_TRUE(MeasuredHalfLifeText(s, draw, 100)
                  .endsWith(QStringLiteral("(loi\u00a0: 4,468\u00a0Ga)")));
  const TSimulation carbon = SimulationOf(modes::LawC14);
  const TDecayDraw counted(carbon, 9);
  // The 14C law is given in years, so the text must say "ans" with grouped digits rather than
  // "années".
  const QString text = MeasuredHalfLifeText(carbon, counted, 90000);
  EXPECT_TRUE(text.endsWith(QStringLiteral("(loi\u00a0: 5\u00a0730\u00a0ans)"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("années")));
}

}  // namespace
}  // namespace halvora
