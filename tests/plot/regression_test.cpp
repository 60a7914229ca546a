/*
 * Tests the regression kinds of a data series against exact curves, reference datasets and
 * brute-force computations. The types used are 1, a least-squares line; 2, the median line; 3, a
 * parabola; 4, a spline; 5, a local weighted fit; 6, smoothing; and 7, a running average.
 * GetCorrelation returns the coefficients, and ComputeRegression fills each point's Fitted value
 * and, for curves, a sampled list read from CurvePoints. The median-line tests compare against a
 * helper that lists every pairwise slope, over ties, repeated X, the tolerance and inputs with
 * millions of slopes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/errors.h"
#include "plot/model/data_series.h"
#include "series_fixtures.h"

namespace halvora {
namespace {

using testing::TSeriesOf;
using testing::TSeriesOfY;

// Samples f at n evenly spaced X from x0 with step dx, giving exact points of a known curve.
std::vector<std::pair<double, double>> Curve(int n, double x0, double dx, double (*f)(double)) {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < n; ++i) points.push_back({x0 + i * dx, f(x0 + i * dx)});
  return points;
}

// Reads the sampled curve: CurvePoints heads a separate list whose Fitted holds the curve value at
// each sample X.
std::vector<std::pair<double, double>> CurveSamples(const TDataSeries& s) {
  std::vector<std::pair<double, double>> samples;
  for (const TDataPoint* p = s.CurvePoints(); p; p = p->Next) samples.push_back({p->X, p->Fitted});
  return samples;
}

TEST(Regression, StraightLinesByLeastSquaresAndByMedian) {
  // Exact points on a line give the same slope and intercept under both types, with R of 1 and
  // each Fitted on the line. After GetCorrelation the regression is no longer dirty.
  for (std::uint8_t type : {1, 2}) {
    TSeriesOf s(Curve(7, -2, 1.5, [](double x) { return 2 * x + 1; }));
    s.SetRegressionType(type);
    const TCorrelationResults c = s.GetCorrelation();
    EXPECT_NEAR(c.Slope, 2, 1e-14) << int(type);
    EXPECT_NEAR(c.Intercept, 1, 1e-14) << int(type);
    EXPECT_EQ(c.Quadratic, 0);
    EXPECT_NEAR(c.R, 1, 1e-15);
    for (const TDataPoint* p = s.FirstPoint(); p; p = p->Next)
      EXPECT_NEAR(p->Fitted, 2 * p->X + 1, 1e-13);
    EXPECT_FALSE(s.RegressionDirty());
  }
}

TEST(Regression, ParabolaThroughThreePoints) {
  TSeriesOf s({{0, 0}, {1, 1}, {2, 4}});
  s.SetRegressionType(3);
  const TCorrelationResults c = s.GetCorrelation();
  // Three points fix a parabola exactly: y = x² gives Quadratic 1 and a zero slope and intercept.
  EXPECT_NEAR(c.Quadratic, 1, 1e-14);
  EXPECT_NEAR(c.Slope, 0, 1e-14);
  EXPECT_NEAR(c.Intercept, 0, 1e-14);
}

// Dates as X (days since 1899, around 45000) keep every digit of the fit.
TEST(Regression, LargeCloseXValuesKeepTheirDigits) {
  // Raw powers of X near 45000 over a spread of 0.19 would cancel most digits if summed directly,
  // so these bounds check that the fit keeps them. The intercept is extrapolated 45000 units from
  // the data, hence its looser bound.
  TSeriesOf line(Curve(20, 45000, 0.01, [](double x) { return 3 * x - 7; }));
  line.SetRegressionType(1);
  TCorrelationResults c = line.GetCorrelation();
  EXPECT_NEAR(c.Slope, 3, 1e-8);
  EXPECT_NEAR(c.Intercept, -7, 1e-3);
  EXPECT_NEAR(c.R, 1, 1e-12);
  for (const TDataPoint* p = line.FirstPoint(); p; p = p->Next)
    EXPECT_NEAR(p->Fitted, 3 * p->X - 7, 1e-8);

  TSeriesOf parabola(Curve(21, 44999.9, 0.01, [](double x) {
    return 2 * (x - 45000) * (x - 45000) + 5 * (x - 45000) + 1;
  }));
  parabola.SetRegressionType(3);
  c = parabola.GetCorrelation();
  // 2(x − 45000)² + 5(x − 45000) + 1 = 2x² − 179995x + 4049775001
  EXPECT_NEAR(c.Quadratic, 2, 1e-6);
  // The raw-X coefficients are large and of opposite sign, so they are compared as ratios; the
  // Fitted values, close to the data, must stay within 1e-8.
  EXPECT_NEAR(c.Slope / -179995, 1, 1e-9);
  EXPECT_NEAR(c.Intercept / 4049775001.0, 1, 1e-9);
  for (const TDataPoint* p = parabola.FirstPoint(); p; p = p->Next) {
    const double u = p->X - 45000;
    EXPECT_NEAR(p->Fitted, 2 * u * u + 5 * u + 1, 1e-8);
  }
}

// Certified values of the NIST Statistical Reference Datasets: Norris (a line, lower difficulty)
// and Pontius (a parabola, lower difficulty).
TEST(Regression, NistCertifiedLineAndParabola) {
  const std::vector<double> norrisY = {
      0.1, 338.8, 118.1, 888.0, 9.2,   228.1, 668.5, 998.5, 449.1, 778.9, 559.2, 0.3,
      0.1, 778.1, 668.8, 339.3, 448.9, 10.8,  557.7, 228.3, 998.0, 888.8, 119.6, 0.3,
      0.6, 557.6, 339.3, 888.0, 998.5, 778.9, 10.2,  117.6, 228.9, 668.4, 449.2, 0.2};
  const std::vector<double> norrisX = {
      0.2, 337.4, 118.2, 884.6, 10.1,  226.5, 666.3, 996.3, 448.6, 777.0, 558.2, 0.4,
      0.6, 775.5, 666.9, 338.0, 447.5, 11.6,  556.0, 228.1, 995.8, 887.6, 120.2, 0.3,
      0.3, 556.8, 339.1, 887.2, 999.0, 779.0, 11.1,  118.3, 229.2, 669.1, 448.9, 0.5};
  std::vector<std::pair<double, double>> norris;
  for (std::size_t i = 0; i < norrisX.size(); ++i) norris.push_back({norrisX[i], norrisY[i]});
  TSeriesOf line(norris);
  // Coefficients are compared as ratios, so the tolerance is relative, and R is squared to match
  // the expected R².
  line.SetRegressionType(rtLinear);
  const TCorrelationResults l = line.GetCorrelation();
  EXPECT_NEAR(l.Intercept / -0.262323073774029, 1, 1e-9);
  EXPECT_NEAR(l.Slope / 1.00211681802045, 1, 1e-12);
  EXPECT_NEAR(l.R * l.R / 0.999993745883712, 1, 1e-12);

  const std::vector<double> pontiusY = {
      .11019,  .21956,  .32949,  .43899,  .54803,  .65694,  .76562,  .87487,  .98292,  1.09146,
      1.20001, 1.30822, 1.41599, 1.52399, 1.63194, 1.73947, 1.84646, 1.95392, 2.06128, 2.16844,
      .11052,  .22018,  .32939,  .43886,  .54798,  .65739,  .76596,  .87474,  .98300,  1.09150,
      1.20004, 1.30818, 1.41613, 1.52408, 1.63159, 1.73965, 1.84696, 1.95445, 2.06177, 2.16829};
  std::vector<std::pair<double, double>> pontius;
  for (std::size_t i = 0; i < pontiusY.size(); ++i)
    pontius.push_back({150000.0 * (i % 20 + 1), pontiusY[i]});
  TSeriesOf parabola(pontius);
  parabola.SetRegressionType(rtQuadratic);
  const TCorrelationResults q = parabola.GetCorrelation();
  EXPECT_NEAR(q.Intercept / 0.673565789473684e-03, 1, 1e-8);
  EXPECT_NEAR(q.Slope / 0.732059160401003e-06, 1, 1e-9);
  // The quadratic term is about 3e-15, so its relative bound is looser than the others'.
  EXPECT_NEAR(q.Quadratic / -0.316081871345029e-14, 1, 1e-7);
}

TEST(Regression, DegenerateLinesGiveZeros) {
  TSeriesOf one({{2, 5}});
  one.SetRegressionType(1);
  TCorrelationResults c = one.GetCorrelation();
  // A single point gives zeros for the slope, the intercept and its own Fitted value, rather than
  // a fit.
  EXPECT_EQ(c.Slope, 0);
  EXPECT_EQ(c.Intercept, 0);
  EXPECT_EQ(one.FirstPoint()->Fitted, 0);

  // With every X equal, each of the three types gives zero coefficients.
  TSeriesOf vertical({{4, 1}, {4, 2}, {4, 9}});
  for (std::uint8_t type : {1, 2, 3}) {
    vertical.SetRegressionType(type);
    c = vertical.GetCorrelation();
    EXPECT_EQ(c.Slope, 0) << int(type);
    EXPECT_EQ(c.Intercept, 0) << int(type);
    EXPECT_EQ(c.Quadratic, 0) << int(type);
  }

  TSeriesOf pair({{1, 1}, {3, 5}});
  pair.SetRegressionType(2);
  c = pair.GetCorrelation();
  EXPECT_EQ(c.Slope, 2);  // the single pairwise slope
  EXPECT_EQ(c.SlopeStdDev, 0);
  EXPECT_EQ(c.Intercept, -1);  // rank 1 of the intercepts -1, -1
}

// The median line against a direct computation: every slope listed, sorted, described.
// The median line worked out the long way: every pair of points farther apart in X than the
// tolerance, the slope of 1-based rank m/2 (m even) or m/2 + 1 (m odd), then the intercepts.
struct TBruteMedianLine {
  double Slope, SlopeStdDev, Intercept, InterceptStdDev;
  std::size_t Count;  // the slopes
  double Mean;        // of the slopes
};
TBruteMedianLine BruteMedianLine(const TDataSeries& s, double tolerance) {
  std::vector<double> xs, ys, slopes;
  for (const TDataPoint* p = s.FirstPoint(); p; p = p->Next) {
    xs.push_back(p->X);
    ys.push_back(p->Y);
  }
  for (std::size_t i = 0; i < xs.size(); ++i)
    for (std::size_t j = i + 1; j < xs.size(); ++j)
      if (std::fabs(xs[j] - xs[i]) > tolerance) slopes.push_back((ys[i] - ys[j]) / (xs[i] - xs[j]));
  std::sort(slopes.begin(), slopes.end());
  const std::size_t m = slopes.size();
  if (m == 0) return {0, 0, 0, 0, 0, 0};
  // For m = 4 the index is 1, the second smallest; for m = 5 it is 2, the middle. Even counts take
  // the lower of the two middles.
  const double median = slopes[(m % 2 == 0 ? m / 2 : m / 2 + 1) - 1];
  double mean = 0;
  for (double v : slopes) mean += v;
  mean /= m;
  double squares = 0;
  for (double v : slopes) squares += (v - mean) * (v - mean);
  std::vector<double> intercepts;
  // The intercepts use every point, each taken through the median slope, not only the points in
  // counted pairs.
  for (std::size_t i = 0; i < xs.size(); ++i) intercepts.push_back(ys[i] - median * xs[i]);
  std::sort(intercepts.begin(), intercepts.end());
  const std::size_t k = intercepts.size();
  double iMean = 0;
  for (double v : intercepts) iMean += v;
  iMean /= k;
  double iSquares = 0;
  for (double v : intercepts) iSquares += (v - iMean) * (v - iMean);
  return {median,
          m > 1 ? std::sqrt(squares / (m - 1)) : 0.0,
          intercepts[(k % 2 == 0 ? k / 2 : k / 2 + 1) - 1],
          std::sqrt(iSquares / (k - 1)),
          m,
          mean};
}

// Small series of every awkward kind against the long way.
TEST(Regression, MedianLineOfAwkwardSmallSeries) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<double, double>> Points;
    double Tolerance;
  };
  // ties gives mostly zero slopes around one outlier. repeated X with tolerance 0 drops the
  // vertical pairs. In the third case a tolerance of 0.5 leaves only the two pairs with the point
  // at 5.
  const TCase cases[] = {
      {"ties", {{0, 1}, {1, 1}, {2, 1}, {3, 5}, {4, 1}}, 0},
      {"repeated X", {{1, 1}, {1, 2}, {2, 3}, {2, 5}, {3, 4}, {3, 4}}, 0},
      {"two usable points", {{0, 0}, {0.1, 7}, {5, 10}}, 0.5},
      {"vertical pairs skipped", {{1, 2}, {1.2, 9}, {3, 4}, {3.1, -6}, {6, 1}}, 0.5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSeriesOf s(c.Points);
    s.SetNumericalTolerance(c.Tolerance);
    s.SetRegressionType(2);
    const TCorrelationResults r = s.GetCorrelation();
    const TBruteMedianLine b = BruteMedianLine(s, c.Tolerance);
    // Slope and intercept must match exactly, as each is picked from sorted values; only the
    // deviations, which are sums, get a tolerance.
    EXPECT_EQ(r.Slope, b.Slope);
    EXPECT_NEAR(r.SlopeStdDev, b.SlopeStdDev, 1e-12 * (1 + b.SlopeStdDev));
    EXPECT_EQ(r.Intercept, b.Intercept);
    EXPECT_NEAR(r.InterceptStdDev, b.InterceptStdDev, 1e-12 * (1 + b.InterceptStdDev));
  }
}

TEST(Regression, MedianLineMatchesBruteForce) {
  std::mt19937 random(12345);
  for (int trial = 0; trial < 12; ++trial) {
    const int n = 5 + trial * 17;
    // Every third trial uses tolerance 0; the rest skip pairs no more than 0.3 apart in X.
    const double tolerance = trial % 3 == 0 ? 0.0 : 0.3;
    std::uniform_int_distribution<int> coarse(0, 20);  // many equal X and Y: ties
    std::normal_distribution<double> noise(0, 3);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < n; ++i) {
      // Odd trials draw X on a grid of halves from 0 to 10, giving many equal X; even trials
      // spread X normally.
      const double x = trial % 2 ? coarse(random) * 0.5 : noise(random) * 10;
      // Trials 0, 1, 4, 5, 8 and 9 use coarse integer Y, which gives ties; the rest follow a noisy
      // line of slope 1.5.
      const double y = trial % 4 < 2 ? coarse(random) : 1.5 * x + noise(random);
      points.push_back({x, y});
    }
    TSeriesOf s(points);
    s.SetNumericalTolerance(tolerance);
    s.SetRegressionType(2);
    const TCorrelationResults c = s.GetCorrelation();
    const TBruteMedianLine b = BruteMedianLine(s, tolerance);
    // At least two slopes are needed, since the deviation divides by m - 1.
    ASSERT_GE(b.Count, 2u);
    EXPECT_EQ(c.Slope, b.Slope) << "trial " << trial;
    EXPECT_NEAR(c.SlopeStdDev, b.SlopeStdDev, 1e-9 * (1 + std::fabs(b.Mean))) << "trial " << trial;
    EXPECT_EQ(c.Intercept, b.Intercept) << "trial " << trial;
  }
}

// Beyond four million slopes the median is found without holding them all: once through a
// bracket drawn from a sample, once (all slopes equal but a few) by splitting the value range.
TEST(Regression, MedianLineOfMillionsOfSlopes) {
  for (bool ties : {false, true}) {
    std::mt19937 random(99);
    std::normal_distribution<double> noise(0, 2);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 3000; ++i) {
      // With ties, every point but six lies on y = 2x, so almost every slope is 2. The six at i =
      // 7, 507 … 2507 lie off the line.
      const double y = ties ? (i % 500 == 7 ? 3.0 * i + 40 : 2.0 * i) : 0.5 * i + noise(random);
      points.push_back({double(i), y});
    }
    TSeriesOf s(points);
    s.SetRegressionType(2);
    const TCorrelationResults c = s.GetCorrelation();
    std::vector<double> slopes;
    // 3000 points give 4498500 pairwise slopes, above the four million of the comment above.
    slopes.reserve(3000 * 2999 / 2);
    for (std::size_t i = 0; i < points.size(); ++i)
      for (std::size_t j = i + 1; j < points.size(); ++j)
        slopes.push_back((points[i].second - points[j].second) /
                         (points[i].first - points[j].first));
    const std::size_t m = slopes.size(), rank = (m % 2 == 0 ? m / 2 : m / 2 + 1) - 1;
    // nth_element puts the value of that rank in place without a full sort.
    std::nth_element(slopes.begin(), slopes.begin() + rank, slopes.end());
    EXPECT_EQ(c.Slope, slopes[rank]) << "ties " << ties;
    double mean = 0, squares = 0;
    for (double v : slopes) mean += v;
    mean /= m;
    for (double v : slopes) squares += (v - mean) * (v - mean);
    EXPECT_NEAR(c.SlopeStdDev, std::sqrt(squares / (m - 1)), 1e-9) << "ties " << ties;
  }
}

TEST(Regression, SplinesThroughACubicAndALine) {
  // x³ − 3x has slope 0 at both ends of [−1, 1]: the clamped spline is the cubic itself.
  TSeriesOf cubic(Curve(9, -1, 0.25, [](double x) { return x * x * x - 3 * x; }));
  cubic.SetDuplicatesAllowed(false);  // a spline needs distinct X
  // A control value 2 of 0 gives the clamped case whose end slopes of 0 match x³ - 3x at ±1; 1e30
  // below gives the natural spline.
  cubic.SetRegressionControlValue2(0);
  cubic.SetRegressionType(4);
  cubic.GetCorrelation();
  auto samples = CurveSamples(cubic);
  // Control value 1 sets the number of sample intervals: the default 100 gives 101 samples, and 8
  // below gives 9.
  ASSERT_EQ(samples.size(), 101u);
  EXPECT_DOUBLE_EQ(samples.front().first, -1);
  EXPECT_NEAR(samples.back().first, 1, 1e-12);
  for (auto [x, value] : samples) EXPECT_NEAR(value, x * x * x - 3 * x, 1e-12) << x;
  for (const TDataPoint* p = cubic.FirstPoint(); p; p = p->Next)
    EXPECT_NEAR(p->Fitted, 6 * p->X, 1e-12);  // the second derivatives

  TSeriesOf line(Curve(5, 0, 1, [](double x) { return 2 * x + 1; }));
  line.SetDuplicatesAllowed(false);
  line.SetRegressionControlValue2(1e30);  // natural spline
  line.SetRegressionControlValue1(8);
  line.SetRegressionType(4);
  line.ComputeRegression();
  samples = CurveSamples(line);
  ASSERT_EQ(samples.size(), 9u);
  for (auto [x, value] : samples) EXPECT_NEAR(value, 2 * x + 1, 1e-12);

  // With duplicates allowed again, no spline samples are produced.
  line.SetDuplicatesAllowed(true);
  line.SetRegressionControlValue1(7);
  line.ComputeRegression();
  EXPECT_TRUE(CurveSamples(line).empty());
}

TEST(Regression, LocalWeightedFitOfALine) {
  TSeriesOf s(Curve(12, 1, 0.5, [](double x) { return 3 * x - 2; }));
  s.SetRegressionType(5);
  s.ComputeRegression();
  const auto samples = CurveSamples(s);
  ASSERT_EQ(samples.size(), 101u);
  // A local weighted fit of exact points on a line reproduces the line at every sample, within
  // 1e-9.
  for (auto [x, value] : samples) EXPECT_NEAR(value, 3 * x - 2, 1e-9) << x;
}

TEST(Regression, SmoothingAndRunningAverage) {
  TSeriesOf s({{1, 10}, {2, 0}, {3, 0}});
  // With 0.5, each Fitted is half the new Y plus half the previous Fitted: 10, then 0.5·0 + 0.5·10
  // = 5, then 2.5.
  s.SetRegressionControlValue2(0.5);
  s.SetRegressionType(6);
  s.ComputeRegression();
  std::vector<double> fitted;
  for (const TDataPoint* p = s.FirstPoint(); p; p = p->Next) fitted.push_back(p->Fitted);
  EXPECT_EQ(fitted, (std::vector<double>{10, 5, 2.5}));

  TSeriesOf average(Curve(25, 1, 1, [](double x) { return x; }));
  average.SetRegressionType(7);  // 1 / 0.05: a window of 20
  average.ComputeRegression();
  std::vector<double> means;
  for (const TDataPoint* p = average.FirstPoint(); p; p = p->Next) means.push_back(p->Fitted);
  EXPECT_EQ(means[2], 2);      // (1 + 2 + 3) / 3
  EXPECT_EQ(means[19], 10.5);  // 1..20
  EXPECT_EQ(means[24], 15.5);  // 6..25

  // A control value of 0.7 is rejected by the running average with this message.
  average.SetRegressionControlValue2(0.7);
  try {
    average.ComputeRegression();
    ADD_FAILURE();
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), "Invalid Running Average limit");
  }
  EXPECT_FALSE(average.RegressionDirty());  // not retried until the next change
  average.ComputeRegression();
}

TEST(Regression, TypeErrors) {
  TSeriesOf s({{1, 1}, {2, 2}, {3, 3}});
  // An unknown type throws from GetCorrelation; the inner catch checks the message and rethrows,
  // so EXPECT_THROW still sees the exception.
  s.SetRegressionType(9);
  EXPECT_THROW(
      {
        try {
          s.GetCorrelation();
        } catch (const EPlotError& e) {
          EXPECT_STREQ(e.what(), "Unknown regression type");
          throw;
        }
      },
      EPlotError);
  s.SetRegressionType(0);
  // The added point is a change, so the regression is dirty again before the calls below.
  s.AddPoint(4, 4);
  EXPECT_NO_THROW(s.GetCorrelation());  // type 0: no regression is asked for
  try {
    // Type 0 passes GetCorrelation, but ComputeRegression rejects it as an internal error.
    s.ComputeRegression();
    ADD_FAILURE();
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), "internal error: regression");
  }
}

}  // namespace
}  // namespace halvora
