/*
 * Tests the argon–argon core. They cover J and an age from a ratio with its 2σ, the step spectrum
 * with its plateau and total fusion age, the inverse isochron, and the simulated reheating run.
 * Expected values come from the support formulas RFor and AgeMa, which turn an age into R and
 * back, so each check compares the code against the closed formula. A guard sets the decimal
 * separator to a comma, because the texts that are compared are French. PlayArgon calls Next on a
 * TArgonRun until it returns a step that waits for neither a tick nor a continue.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "studies/core/argon.h"
#include "studies/core/argon_run.h"
#include "support/argon_formulas.h"
#include "support/guards.h"

namespace halvora {
namespace {

using namespace testing::argon;

class Argon : public ::testing::Test {
 protected:
  testing::TDecimalSeparatorGuard comma_{QLatin1Char(',')};
  // The J shared by the tests that don't build their own.
  const double j_ = 0.0042;
};

TEST_F(Argon, JTheAgeAndItsTwoSigmaFromTheStandard) {
  // A sanidine of 28,201 Ma measured at R = 3,7 gives J; the standard's own age comes back.
  const double j = JFromStandard(3.7);
  // J = (e^{λt} − 1)/R, the inverse of t = ln(1 + J·R)/λ, with t in years: 28,201 Ma is 28.201e6.
  EXPECT_NEAR(j, (std::exp(kLambda * 28.201e6) - 1) / 3.7, 1e-15);
  // With no error on R or J, the age found from the derived J gives back the standard's age.
  EXPECT_NEAR(ArgonAge(3.7, 0, j, 0).AgeMa, 28.201, 1e-9);
  // The 2σ against a derivative taken numerically.
  const double r = 150, rTwo = 0.3, jTwo = 0.00002;
  const TAgeWithError age = ArgonAge(r, rTwo, j_, jTwo);
  EXPECT_NEAR(age.AgeMa, AgeMa(r, j_), 1e-9);
  const double h = 1e-6;
  // A central difference with a step of 1e-6 on an R of 150.
  const double dR = (AgeMa(r + h, j_) - AgeMa(r - h, j_)) / (2 * h);
  // The J step is scaled down by 1e-4 to 1e-10, so it stays small beside a J of 0,0042.
  const double dJ = (AgeMa(r, j_ + h * 1e-4) - AgeMa(r, j_ - h * 1e-4)) / (2 * h * 1e-4);
  // The two 2σ contributions, each derivative times its 2σ, are summed in quadrature, with a
  // relative tolerance of 1e-6.
  EXPECT_NEAR(age.TwoSigma, std::hypot(dR * rTwo, dJ * jTwo), 1e-6 * age.TwoSigma);
  // The radiogenic ⁴⁰Ar is the measured ⁴⁰Ar less air's ratio times the ³⁶Ar: 1000 − 2 × kAir.
  EXPECT_DOUBLE_EQ(RadiogenicArgon(1000, 2), 1000 - 2 * kAir);
}

TEST_F(Argon, ThePlateauIsTheAgreeingRunHoldingMostGas) {
  struct TCase {
    const char* Name;
    std::vector<double> AgesMa;  // of the steps, each releasing the same ³⁹Ar
    int First, Last;             // the plateau expected, or −1
    const char* Said;            // why there is none
  };
  // When steps release equal gas, six agreeing steps (60 %) make a plateau, but the last four (40
  // %) do not, and the message gives that share.
  const TCase cases[] = {
      {"undisturbed", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100}, 0, 9, ""},
      {"argon lost from the rims", {40, 60, 75, 88, 100, 100, 100, 100, 100, 100}, 4, 9, ""},
      {"agreeing on 40 % only", {40, 60, 75, 88, 95, 98, 100, 100, 100, 100}, -1, -1, "40\u00a0%"},
      {"a staircase", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, -1, -1, "Aucune suite"},
      {"two steps", {100, 100}, -1, -1, "Moins de trois"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TArgonStep> steps;
    // Each step releases one unit of ³⁹Ar, has the R of its age, and has σR at 0,2 % of R.
    for (double age : c.AgesMa) steps.push_back({1, RFor(age, j_), 0.002 * RFor(age, j_)});
    const TArgonAnalysis a = AnalyseSteps(steps, j_, 0);
    ASSERT_EQ(a.Spectrum.size(), c.AgesMa.size());
    // The cumulative ³⁹Ar axis ends at 100 %.
    EXPECT_DOUBLE_EQ(a.Spectrum.back().To, 100);
    EXPECT_NEAR(a.Spectrum[0].Age.AgeMa, c.AgesMa[0], 1e-9);
    if (c.First < 0) {
      EXPECT_FALSE(a.Plateau.has_value());
      EXPECT_TRUE(a.NoPlateau.contains(QString::fromUtf8(c.Said))) << a.NoPlateau.toStdString();
      continue;
    }
    ASSERT_TRUE(a.Plateau.has_value()) << a.NoPlateau.toStdString();
    EXPECT_EQ(a.Plateau->First, c.First);
    EXPECT_EQ(a.Plateau->Last, c.Last);
    EXPECT_NEAR(a.Plateau->Age.AgeMa, c.AgesMa[c.Last], 1e-6);
    // The weighted mean of equal steps: its 2σ is a step's divided by √n.
    const int n = c.Last - c.First + 1;
    EXPECT_NEAR(a.Plateau->Age.TwoSigma, a.Spectrum[c.Last].Age.TwoSigma / std::sqrt(n),
                1e-3 * a.Plateau->Age.TwoSigma);
  }
}

TEST_F(Argon, TheTotalFusionAgeWeighsEachStepByItsGas) {
  const std::vector<TArgonStep> steps = {{1, 10, 0.01}, {3, 20, 0.02}};
  const TArgonAnalysis a = AnalyseSteps(steps, j_, 0);
  // R is averaged with the ³⁹Ar shares as weights, (1×10 + 3×20)/4 = 17,5, and the age is taken
  // from that R.
  EXPECT_NEAR(a.TotalFusion.AgeMa, AgeMa((1 * 10 + 3 * 20) / 4.0, j_), 1e-9);
}

TEST_F(Argon, TheInverseIsochronGivesTheAgeAndTheTrappedArgon) {
  // Steps mixing air (on the Y axis at 1/298,56) and radiogenic argon of R = 120 (on the X axis
  // at 1/120), with correlated errors.
  for (double trapped : {kAir, 400.0}) {
    std::vector<TMeasuredPoint> points;
    for (double x : {0.001, 0.002, 0.004, 0.006, 0.0075}) {
      // The points lie on the line from (0, 1/trapped) on the Y axis to (1/120, 0) on the X axis.
      const double y = (1 / trapped) * (1 - x * 120);
      // σX and σY are 0,2 % of their values, σY gets an added floor of 1e-7, and the correlation
      // is 0,5.
      points.push_back({x, 0.002 * x, y, 0.002 * y + 1e-7, 0.5});
    }
    const std::optional<TInverseIsochron> iso = FitInverseIsochron(points, j_, 0);
    ASSERT_TRUE(iso.has_value());
    // The X-axis intercept gives R = 120, and the Y-axis intercept gives the trapped ratio.
    EXPECT_NEAR(iso->R, 120, 1e-6);
    EXPECT_NEAR(iso->Trapped, trapped, 1e-6 * trapped);
    EXPECT_NEAR(iso->Age.AgeMa, AgeMa(120, j_), 1e-6);
    EXPECT_GT(iso->Age.TwoSigma, 0);
  }
  // A line that meets no axis on the positive side gives nothing.
  EXPECT_FALSE(FitInverseIsochron({{0.001, 1e-6, 0.001, 1e-6, 0}, {0.002, 1e-6, 0.002, 1e-6, 0},
                                   {0.003, 1e-6, 0.003, 1e-6, 0}},
                                  j_, 0)
                   .has_value());
}

}  // namespace
}  // namespace halvora

namespace halvora {
namespace {

// The guard of 10000 calls caps a run that never stops, and the step that ended the loop stays
// last in the list.
std::vector<TArgonRunStep> PlayArgon(TArgonRun& run) {
  std::vector<TArgonRunStep> steps;
  for (int guard = 0; guard < 10000; ++guard) {
    steps.push_back(run.Next());
    if (steps.back().Wait != TArgonRunStep::TWait::Tick &&
        steps.back().Wait != TArgonRunStep::TWait::Continue)
      break;
  }
  return steps;
}

class ArgonRun : public ::testing::Test {
 protected:
  testing::TDecimalSeparatorGuard comma_{QLatin1Char(',')};
};

TEST_F(ArgonRun, TheGrainsArgonProfileAfterTheReheating) {
  TArgonSettings s;
  s.T1Ga = 1;
  s.T2Ga = 0.3;
  s.LossShare = 0.4;
  const TArgonHistory h(s);
  // The rim lost all its argon at t2, the core none: today they date t2 and t1.
  EXPECT_NEAR(h.ShellAge(0, 0), 300, 1e-6);
  EXPECT_NEAR(h.ShellAge(1, 0), 1000, 1e-6);
  // At 500 Ma ago the reheating had not yet happened, so every shell is 1000 − 500 = 500 Ma old.
  EXPECT_NEAR(h.ShellAge(0.5, 500), 500, 1e-9) << "before the reheating, every shell alike";
  // 1200 Ma ago is before the crystallisation at t1 = 1000 Ma, so the age is 0.
  EXPECT_DOUBLE_EQ(h.ShellAge(0.5, 1200), 0);
  double before = 0;
  // The apparent age must never fall from rim to core.
  for (double d = 0; d <= 1; d += 0.1) {
    EXPECT_GE(h.ShellAge(d, 0), before) << "older inwards";
    before = h.ShellAge(d, 0);
  }
}

TEST_F(ArgonRun, EachHistoryGivesItsSpectrumAndItsConclusion) {
  struct TCase {
    const char* Name;
    double T2Ga, Loss;
    bool Excess;
    const char* Shape;
    bool Plateau;
  };
  // Each case gives a history, the spectrum shape the conclusion must name, and whether a plateau
  // is expected.
  const TCase cases[] = {
      {"undisturbed", 0, 0, false, "Spectre plat", true},
      {"argon lost at t2", 0.3, 0.4, false, "escalier montant", false},
      {"excess argon", 0, 0, true, "selle", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TArgonSettings s;
    s.T1Ga = 1;
    s.T2Ga = c.T2Ga;
    s.LossShare = c.Loss;
    s.Excess = c.Excess;
    s.Precision = 0.002;
    TArgonRun run(s);
    const std::vector<TArgonRunStep> steps = PlayArgon(run);
    ASSERT_EQ(steps.back().Wait, TArgonRunStep::TWait::Done);
    const TArgonAnalysis& a = run.Analysis();
    // The spectrum has one bar for each furnace step of the settings.
    ASSERT_EQ(int(a.Spectrum.size()), s.Steps);
    EXPECT_EQ(a.Plateau.has_value(), c.Plateau) << a.NoPlateau.toStdString();
    if (a.Plateau) {
      EXPECT_NEAR(a.Plateau->Age.AgeMa, 1000, 3 * a.Plateau->Age.TwoSigma);
    }
    if (c.T2Ga > 0) {
      // The first steps near the reheating, the last near the crystallisation.
      EXPECT_LT(a.Spectrum.front().Age.AgeMa, 600);
      EXPECT_GT(a.Spectrum.back().Age.AgeMa, 900);
    }
    const QString said = ArgonConclusion(run);
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.Shape))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("fusion totale")));
  }
}

TEST_F(ArgonRun, ARunPausesAtTheReheatingAndTodayThenMeasuresEachStep) {
  TArgonSettings s;
  s.Steps = 10;
  TArgonRun run(s);
  const std::vector<TArgonRunStep> steps = PlayArgon(run);
  std::vector<double> pauses;
  int furnace = 0;
  for (const TArgonRunStep& step : steps) {
    if (step.Wait == TArgonRunStep::TWait::Continue) pauses.push_back(step.AgoMa);
    furnace = std::max(furnace, step.Measured);
  }
  // With the default settings the run pauses twice, at 300 Ma (the reheating) and at 0 (today).
  EXPECT_EQ(pauses, (std::vector<double>{300, 0}));
  // The highest Measured count reached equals the number of furnace steps.
  EXPECT_EQ(furnace, 10);
  // Settings that make no run are refused with their reason.
  s.T2Ga = 2;
  // A t2 of 2 Ga makes no history, so the very first Next is refused.
  TArgonRun refused(s);
  const TArgonRunStep step = refused.Next();
  EXPECT_EQ(step.Wait, TArgonRunStep::TWait::Refused);
  EXPECT_TRUE(step.Warning.contains(QStringLiteral("plus jeune que t1")));
}

}  // namespace
}  // namespace halvora
