/*
 * Checks the concordia side of the uranium–lead study. It computes concordia points from the two
 * decay constants and compares them with the Tera–Wasserburg view. It checks the correlated York
 * fit against a golden-section scan and against a swap of its axes, and the discordia intercepts
 * against exact chords and against their 2σ coverage over simulated zircon sets. It also checks
 * error propagation against Monte Carlo draws, error ellipses, and the order of steps a
 * TConcordiaRun takes from crystallisation to the measured zircons and their analysis.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "studies/core/concordia.h"
#include "studies/core/concordia_run.h"
#include "studies/core/generator.h"
#include "studies/core/results_table.h"

namespace halvora {
namespace {

// Decay constants per year; ages in Ma are multiplied by 1e6 before use, so at 1000 Ma, 207Pb/235U
// = e^0.98485 − 1 ≈ 1.677 and 206Pb/238U = e^0.155125 − 1 ≈ 0.168.
constexpr double kL238 = 1.55125e-10, kL235 = 9.8485e-10;

TEST(Concordia, PointsAreTheTwoGrowthCurves) {
  for (double ma : {0.0, 1000.0, 2000.0, 4500.0}) {
    const QPointF c = ConcordiaPoint(ma);
    // The tolerance grows with x because 207Pb/235U reaches about 83 at 4500 Ma, where an absolute
    // 1e-12 would ask for more digits than a double holds.
    EXPECT_NEAR(c.x(), std::exp(kL235 * ma * 1e6) - 1, 1e-12 * (1 + c.x())) << ma;
    EXPECT_NEAR(c.y(), std::exp(kL238 * ma * 1e6) - 1, 1e-12) << ma;
  }
  // Tera and Wasserburg's view: 1 / (206/238) and the 207Pb/206Pb of the lead of that age.
  const QPointF w = ConcordiaPoint(1000), t = ToTeraWasserburg(w);
  // The Tera–Wasserburg abscissa is the reciprocal of the Wetherill ordinate.
  EXPECT_DOUBLE_EQ(t.x(), 1 / w.y());
  // Ties the concordia to the same radiogenic lead ratio the Pb–Pb study turns into an age.
  EXPECT_NEAR(t.y(), RadiogenicLeadRatio(1000), 1e-12);  // as the lead isochrons read it
}

// Σ (Y − a − bX)² / (σy² + b²σx² − 2bρσxσy), a set at its best for each b: the function York's
// line minimises, scanned without York's formulas.
double BestSlopeByScan(const std::vector<TMeasuredPoint>& points, double low, double high) {
  // For a trial slope b, each weight is 1 / var(Y − bX), with the covariance term from ρ; a, the
  // weighted mean of Y − bX, is the intercept that minimises the sum for that b.
  auto s = [&](double b) {
    double sw = 0, swr = 0;
    std::vector<double> w;
    for (const TMeasuredPoint& p : points) {
      const double v = p.SigmaY * p.SigmaY + b * b * p.SigmaX * p.SigmaX -
                       2 * b * p.Rho * p.SigmaX * p.SigmaY;
      w.push_back(1 / v);
      sw += 1 / v;
      swr += (p.Y - b * p.X) / v;
    }
    const double a = swr / sw;
    double total = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
      total += w[i] * std::pow(points[i].Y - a - b * points[i].X, 2);
    return total;
  };
  // Each round keeps the side whose interior point is lower (s(m1) < s(m2) moves high to m2, else
  // low to m1); 200 rounds shrink the bracket far below double precision, provided the sum has a
  // single minimum in [low, high].
  for (int round = 0; round < 200; ++round) {  // golden section
    const double m1 = high - (high - low) * 0.618034, m2 = low + (high - low) * 0.618034;
    (s(m1) < s(m2) ? high : low) = s(m1) < s(m2) ? m2 : m1;
  }
  return (low + high) / 2;
}

TEST(CorrelatedYork, MinimisesTheWeightedSumAndIsSymmetricInItsAxes) {
  TGenerator g(7);
  for (double rho : {-0.8, -0.3, 0.0, 0.5, 0.9}) {
    std::vector<TMeasuredPoint> points;
    for (int i = 0; i < 12; ++i) {
      TMeasuredPoint p{1 + i + 0.3 * g.Normal(), 0.1 + 0.2 * g.Uniform(), 0, 0.1 + 0.2 * g.Uniform()};
      p.Y = 2 + 0.7 * p.X + 0.3 * g.Normal();
      p.Rho = rho;
      points.push_back(p);
    }
    const std::optional<TYorkFit> fit = FitYork(points);
    ASSERT_TRUE(fit) << rho;
    // The bracket 0 to 2 contains the true slope 0.7 the points were built on.
    EXPECT_NEAR(fit->Slope, BestSlopeByScan(points, 0, 2), 1e-7) << rho;
    std::vector<TMeasuredPoint> swapped;
    // Swapping the axes with their σ keeps ρ and every ellipse, so York's line must be the same
    // line: the slope inverts and S stays.
    for (const TMeasuredPoint& p : points) swapped.push_back({p.Y, p.SigmaY, p.X, p.SigmaX, p.Rho});
    const std::optional<TYorkFit> back = FitYork(swapped);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->Slope, 1 / fit->Slope, 1e-9) << rho;
    EXPECT_NEAR(back->S, fit->S, 1e-7 * fit->S) << rho;
  }
  // With ρ = 1 and equal σ, var(Y − bX) = (0.1 − 0.1b)², which is zero at slope 1, the slope these
  // two points lie on.
  std::vector<TMeasuredPoint> bad{{1, 0.1, 1, 0.1, 1.0}, {2, 0.1, 2, 0.1, 0}};
  EXPECT_FALSE(FitYork(bad)) << "a correlation of 1 has no ellipse";
}

TEST(Discordia, ChordsBetweenTwoAgesGiveThemBack) {
  const std::pair<double, double> chords[] = {{2000, 500}, {3000, 0}, {1000, 900}};
  for (const auto& [t1, t2] : chords) {
    const QPointF p = ConcordiaPoint(t1), q = ConcordiaPoint(t2);
    // The chord's slope and intercept in Wetherill coordinates; its two meetings with the
    // concordia come back sorted, the younger first.
    const double b = (p.y() - q.y()) / (p.x() - q.x()), a = p.y() - b * p.x();
    const std::vector<double> ages = ConcordiaIntersections(a, b);
    ASSERT_EQ(ages.size(), 2u) << t1;
    EXPECT_NEAR(ages[0], t2, 0.01) << t1;
    EXPECT_NEAR(ages[1], t1, 0.01) << t1;
  }
  EXPECT_TRUE(ConcordiaIntersections(1, 1).empty()) << "a line that misses the concordia";
}

TEST(Discordia, TheTwoSigmaOfEachInterceptCoversTheTruthAsOftenAsItShould) {
  TZirconHistory h{2000, 500, {}};
  // Losses of 0.05, 0.15 … 0.95 spread the ten zircons along the whole chord.
  for (int i = 0; i < 10; ++i) h.Losses.push_back((i + 0.5) / 10);
  int upper = 0, lower = 0, runs = 0;
  for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
    const TUPbAnalysis a = AnalyseZircons(MeasureZircons(h, 0.005, seed));
    ASSERT_EQ(a.Kind, TUPbAnalysis::TKind::Discordia) << seed;
    ASSERT_EQ(a.Intercepts.size(), 2u) << seed;
    ++runs;
    upper += std::abs(a.Intercepts[0].AgeMa - 2000) <= a.Intercepts[0].TwoSigma;
    lower += std::abs(a.Intercepts[1].AgeMa - 500) <= a.Intercepts[1].TwoSigma;
  }
  // Both bounds matter: under 90 % the 2σ is too narrow, over 99 % it is too wide for a nominal 95
  // %.
  EXPECT_GE(upper, 0.90 * runs);
  EXPECT_LE(upper, 0.99 * runs);
  EXPECT_GE(lower, 0.90 * runs);
  EXPECT_LE(lower, 0.99 * runs);
}

TEST(ConcordiaAge, ClosedZirconsAreOneClusterAtTheirAge) {
  // Eight zircons at 1500 Ma with a loss age of 0, which the run test below treats as no loss, so
  // they should group on the concordia.
  TZirconHistory h{1500, 0, std::vector<double>(8, 0.4)};
  int concordant = 0, covered = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    const TUPbAnalysis a = AnalyseZircons(MeasureZircons(h, 0.005, seed));
    // One closed group in twenty strays from the concordia by chance as far as the test allows.
    if (a.Kind != TUPbAnalysis::TKind::Concordant) {
      // A group taken for no concordia age must show it in its probabilities, their product under
      // 0.05.
      EXPECT_LT(a.ProbabilityConcordance * a.ProbabilityEquivalence, 0.05) << seed;
      continue;
    }
    ++concordant;
    ASSERT_TRUE(a.Concordia);
    covered += std::abs(a.Concordia->AgeMa - 1500) <= a.Concordia->TwoSigma;
  }
  // At least 180 of 200 allows for the groups that stray by chance.
  EXPECT_GE(concordant, 180);
  EXPECT_GE(covered, 0.9 * concordant);
  // Exact points on the concordia: the age itself, no discordance.
  std::vector<TMeasuredPoint> exact;
  for (int i = 0; i < 3; ++i) {
    const QPointF c = ConcordiaPoint(1500);
    exact.push_back({c.x(), 0.005 * c.x(), c.y(), 0.003 * c.y(), 0.6});
  }
  // Starting at −1 makes the check fail if ConcordiaAge never writes the MSWD.
  double mswd = -1;
  EXPECT_NEAR(ConcordiaAge(exact, &mswd)->AgeMa, 1500, 1e-6);
  EXPECT_NEAR(mswd, 0, 1e-9);
}

TEST(TeraWasserburg, AWetherillLineStaysALineAndErrorsFollow) {
  const QPointF p = ConcordiaPoint(2000), q = ConcordiaPoint(500);
  const QPointF tp = ToTeraWasserburg(p), tq = ToTeraWasserburg(q);
  // A share mix of the two concordia points lies on the Wetherill chord, so its transform must
  // fall on the line through the transformed ends.
  const QPointF mid = ToTeraWasserburg(0.3 * p + 0.7 * q);
  const double slope = (tq.y() - tp.y()) / (tq.x() - tp.x());
  EXPECT_NEAR(mid.y(), tp.y() + slope * (mid.x() - tp.x()), 1e-12);
  // A small error carried by the Jacobian against the spread of transformed draws.
  TMeasuredPoint w{p.x(), 1e-4 * p.x(), p.y(), 2e-4 * p.y(), 0.7};
  const TMeasuredPoint t = ToTeraWasserburg(w);
  TGenerator g(3);
  double sx = 0, sy = 0, sxy = 0;
  // With 200 000 draws, a sample σ has a relative spread of about 1/√(2n) ≈ 0.0016, well inside
  // the 1 % tolerance.
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    // z2 = 0.7·z1 + √0.51·z' has unit variance and correlation 0.7 with z1, matching ρ of w.
    const double z1 = g.Normal(), z2 = 0.7 * z1 + std::sqrt(1 - 0.49) * g.Normal();
    const QPointF d = ToTeraWasserburg(QPointF(w.X + w.SigmaX * z1, w.Y + w.SigmaY * z2));
    sx += std::pow(d.x() - t.X, 2);
    sy += std::pow(d.y() - t.Y, 2);
    sxy += (d.x() - t.X) * (d.y() - t.Y);
  }
  EXPECT_NEAR(std::sqrt(sx / n), t.SigmaX, 0.01 * t.SigmaX);
  EXPECT_NEAR(std::sqrt(sy / n), t.SigmaY, 0.01 * t.SigmaY);
  EXPECT_NEAR(sxy / std::sqrt(sx * sy), t.Rho, 0.01);
}

TEST(ErrorEllipse, EveryPointIsAtTheGivenMahalanobisDistance) {
  const TMeasuredPoint p{3, 0.02, 0.25, 0.001, -0.6};
  // 36 segments give 37 points, the last repeating the first to close the curve; a distance of 2
  // means d² = 4.
  const std::vector<QPointF> e = ErrorEllipse(p, 2, 36);
  ASSERT_EQ(e.size(), 37u);
  EXPECT_EQ(e.front(), e.back());
  for (const QPointF& q : e) {
    const double u = (q.x() - p.X) / p.SigmaX, v = (q.y() - p.Y) / p.SigmaY;
    // Squared Mahalanobis distance of the standardised offsets under correlation ρ.
    const double d2 = (u * u - 2 * p.Rho * u * v + v * v) / (1 - p.Rho * p.Rho);
    EXPECT_NEAR(d2, 4, 1e-9);
  }
}

TEST(ConcordiaRun, StepsFromCrystallisationToTheMeasuredZircons) {
  TZirconSettings s;
  s.T1Ga = 2;
  s.T2Ga = 0.5;
  s.Count = 4;
  TConcordiaRun run(s);
  using TWait = TConcordiaStep::TWait;
  std::vector<TConcordiaStep> steps;
  // The 1000-step cap makes a run that never ends fail instead of looping.
  do steps.push_back(run.Next());
  while (steps.back().Wait != TWait::Done && steps.size() < 1000);
  ASSERT_EQ(steps.back().Wait, TWait::Done);
  const std::vector<double>& f = run.History().Losses;
  // At t1: all at the origin, no chord.
  EXPECT_EQ(steps.front().AgoMa, 2000);
  // At crystallisation no radiogenic lead has grown, so every zircon sits at the origin.
  for (const QPointF& z : steps.front().Zircons) EXPECT_EQ(z, QPointF(0, 0));
  // The first pause is at t2, before the loss: all together on the concordia, 1500 Ma old.
  auto pause = std::find_if(steps.begin(), steps.end(),
                            [](const TConcordiaStep& x) { return x.Wait == TWait::Continue; });
  ASSERT_NE(pause, steps.end());
  EXPECT_EQ(pause->AgoMa, 500);
  EXPECT_FALSE(pause->Chord);
  for (const QPointF& z : pause->Zircons) EXPECT_EQ(z, ConcordiaPoint(1500));
  // Then the loss seen happening over its ticks, time standing still, each zircon between its
  // place on the concordia and its place after the loss.
  auto lost = std::find_if(pause + 1, steps.end(),
                           [](const TConcordiaStep& x) { return x.Wait == TWait::Continue; });
  ASSERT_NE(lost, steps.end());
  // The steps between the two pauses animate the loss; their count is kLossTicks.
  EXPECT_EQ(lost - pause, TConcordiaRun::kLossTicks) << "the loss lasts its ticks";
  for (auto moving = pause + 1; moving != lost; ++moving) {
    EXPECT_EQ(moving->AgoMa, 500);
    // A moving step shows the pause's stage text without its " Continuer" suffix.
    EXPECT_EQ(moving->Stage, lost->Stage.section(QStringLiteral(" Continuer"), 0, 0));
    for (std::size_t i = 0; i < f.size(); ++i)
      EXPECT_LT(moving->Zircons[i].x(), ConcordiaPoint(1500).x());
  }
  // At its end, the run waits: each moved towards the origin by its loss, on a chord from 1500
  // to 0 Ma.
  const TConcordiaStep& after = *lost;
  EXPECT_EQ(after.AgoMa, 500);
  ASSERT_TRUE(after.Chord);
  // A loss of fraction f scales a point by 1 − f straight towards the origin, which is the chord
  // from 1500 to 0 Ma.
  EXPECT_EQ(*after.Chord, std::pair(1500.0, 0.0));
  for (std::size_t i = 0; i < f.size(); ++i) {
    EXPECT_NEAR(after.Zircons[i].x(), (1 - f[i]) * ConcordiaPoint(1500).x(), 1e-12);
    EXPECT_NEAR(after.Zircons[i].y(), (1 - f[i]) * ConcordiaPoint(1500).y(), 1e-12);
  }
  // Today: the last pause, every zircon on the chord between the points of 2000 and 500 Ma.
  const TConcordiaStep& today = *(steps.end() - 2);
  EXPECT_EQ(today.Wait, TWait::Continue);
  EXPECT_EQ(today.AgoMa, 0);
  const QPointF p = ConcordiaPoint(2000), q = ConcordiaPoint(500);
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Growth after the loss gives (1 − f)(e^(2000λ) − e^(500λ)) + e^(500λ) − 1 on each axis, which
    // is (1 − f)·p + f·q.
    const QPointF expected = (1 - f[i]) * p + f[i] * q;
    EXPECT_NEAR(today.Zircons[i].x(), expected.x(), 1e-12);
    EXPECT_NEAR(today.Zircons[i].y(), expected.y(), 1e-12);
  }
  // Time only goes forward, one tick at most.
  for (std::size_t i = 1; i < steps.size(); ++i) {
    EXPECT_LE(steps[i].AgoMa, steps[i - 1].AgoMa);
    // Each step moves time forward by at most 2000 Ma / kTicks.
    EXPECT_LE(steps[i - 1].AgoMa - steps[i].AgoMa, 2000.0 / TConcordiaRun::kTicks + 1e-9);
  }
  EXPECT_EQ(run.Measured().size(), 4u);
  EXPECT_EQ(run.Analysis().Kind, TUPbAnalysis::TKind::Discordia);
  EXPECT_TRUE(ZirconConclusion(run.Analysis()).contains(QStringLiteral("cristallisation")));
}

TEST(ConcordiaRun, RefusesSettingsThatMakeNoHistory) {
  const struct {
    double t1, t2;
    int count;
    double precision;
    const char* says;
  } cases[] = {{0, 0, 10, 0.005, "t1"},     {0.005, 0, 10, 0.005, "0,01"},
               {5, 0, 10, 0.005, "t1"},     {2, 2, 10, 0.005, "t2"},
               {2, -1, 10, 0.005, "t2"},    {2, 0.5, 2, 0.005, "zircons"},
               {2, 0.5, 31, 0.005, "zircons"}, {2, 0.5, 10, 0, "précision"}};
  for (const auto& c : cases) {
    // Fields in order: t1 in Ga, t2 in Ga, zircon count, a flag, code, precision; a refused run
    // gives one Refused step, then Done.
    TConcordiaRun run({c.t1, c.t2, c.count, false, QStringLiteral("1"), c.precision});
    const TConcordiaStep step = run.Next();
    EXPECT_EQ(step.Wait, TConcordiaStep::TWait::Refused) << c.says;
    EXPECT_TRUE(step.Warning.contains(QString::fromUtf8(c.says))) << step.Warning.toStdString();
    EXPECT_TRUE(step.Zircons.empty());
    EXPECT_EQ(run.Next().Wait, TConcordiaStep::TWait::Done);
  }
  // No loss: one pause, today, and the zircons stay concordant.
  TConcordiaRun closed({1.5, 0, 6, false, QStringLiteral("1"), 0.005});
  int pauses = 0;
  for (TConcordiaStep s = closed.Next(); s.Wait != TConcordiaStep::TWait::Done; s = closed.Next()) {
    pauses += s.Wait == TConcordiaStep::TWait::Continue;
    EXPECT_FALSE(s.Chord);
  }
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(closed.Analysis().Kind, TUPbAnalysis::TKind::Concordant);
}

}  // namespace
}  // namespace halvora
