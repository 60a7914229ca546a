/*
 * Checks the summary statistics and correlation results that a data series computes from its
 * points, along with the log-gamma and incomplete beta helpers used in the correlation
 * probability. Each test builds a series with the fixtures, asks for X or Y statistics or the
 * correlation, and compares the fields against hand-worked values, using tolerances where rounding
 * enters. Failures appear in two forms. When there are too few points, HasError is set and a
 * message is given. When the data has no spread, only a message is given and HasError stays false.
 * The helpers throw EPlotError on input outside their range or when they fail to converge.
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

// Sorted, the values are 1, 2, 3, 4. Their deviations from 2.5 square to 2.25, 2.25, 0.25 and
// 0.25, which sum to 5. The expected 5/3 shows that the variance divides by N − 1.
TEST(Statistics, MomentsOfSmallSets) {
  TSeriesOfY s({4, 1, 3, 2});  // unsorted: the Y statistics sort a copy
  TSeriesStatistics y = s.GetYStatistics();
  EXPECT_TRUE(y.Valid);
  EXPECT_FALSE(y.HasError);
  EXPECT_EQ(y.N, 4);
  EXPECT_EQ(y.Total, 10);
  EXPECT_EQ(y.Mean, 2.5);
  EXPECT_DOUBLE_EQ(y.StdDev, std::sqrt(5.0 / 3));
  EXPECT_EQ(y.Median, 2);  // rank 2 of 4
  EXPECT_NEAR(y.Skewness, 0, 1e-15);

  // The deviations from the mean 4 are −3, −2, −1, 0 and 6. Their squares sum to 50, and 50 / 4 =
  // 12.5, whose square root gives the expected StdDev.
  y = TSeriesOfY({1, 2, 3, 4, 10}).GetYStatistics();
  EXPECT_DOUBLE_EQ(y.Mean, 4);
  EXPECT_DOUBLE_EQ(y.StdDev, 3.5355339059327378);
  EXPECT_NEAR(y.Skewness, 0.8145870119269026, 1e-14);
  EXPECT_NEAR(y.Kurtosis, -1.21568, 1e-14);
  EXPECT_EQ(y.Median, 3);  // the middle value of an odd count

  // Mode is the most repeated value, and 2 appears twice.
  EXPECT_EQ(TSeriesOfY({1, 2, 2}).GetYStatistics().Mode, 2);
  EXPECT_EQ(TSeriesOfY({7, 3, 5}).GetYStatistics().Mode, 3);  // all differ: the first value
}

TEST(Statistics, OrderStatisticsByRank) {
  // Reversed input sorts to 1..10, so each rank picks the value equal to itself; the median is
  // rank 10 div 2 = 5.
  const TSeriesStatistics ten = TSeriesOfY({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}).GetYStatistics();
  EXPECT_EQ(ten.Median, 5);
  EXPECT_EQ(ten.LowerQuartile, 2);  // rank 10 div 4 = 2
  EXPECT_EQ(ten.UpperQuartile, 8);  // rank 10 - 2
  EXPECT_EQ(ten.LowerQuintile, 2);  // rank 10 div 5
  EXPECT_EQ(ten.UpperQuintile, 8);
  // With three values the lower rank is 3 div 4 = 0, which leaves the quartile at 0. The upper
  // rank is 3 − 0 = 3, which picks the largest value, 30.
  const TSeriesStatistics three = TSeriesOfY({30, 10, 20}).GetYStatistics();
  EXPECT_EQ(three.LowerQuartile, 0);  // rank 0: not set
  EXPECT_EQ(three.UpperQuartile, 30);
}

TEST(Statistics, ModeRunsWithinTheTolerance) {
  TSeriesOfY s({1.0, 1.05, 1.08, 2.0, 2.01});
  s.SetNumericalTolerance(0.1);
  // 1.0, 1.05, 1.08 form the longest run; it became the longest at 1.08.
  EXPECT_EQ(s.GetYStatistics().Mode, 1.08);
}

TEST(Statistics, MessagesForTooFewValuesAndNoDeviance) {
  TDataSeries empty;
  TSeriesStatistics y = empty.GetYStatistics();
  EXPECT_TRUE(y.HasError);
  EXPECT_EQ(y.ErrorMessage,
            QStringLiteral("No Statistics are available unless more than one point exists"));
  EXPECT_EQ(y.N, 0);
  // A single point is still too few, and the X statistics follow the same rule as the Y
  // statistics.
  EXPECT_EQ(TSeriesOfY({5}).GetXStatistics().HasError, true);

  // Constant data is not an error: the moments stay valid, and the deviation-based values are set
  // to 0 with a message.
  y = TSeriesOfY({2, 2, 2}).GetYStatistics();
  EXPECT_FALSE(y.HasError);
  EXPECT_EQ(
      y.ErrorMessage,
      QStringLiteral("No skew/kurtosis are available because there is no deviance in the data"));
  EXPECT_EQ(y.StdDev, 0);
  EXPECT_EQ(y.Skewness, 0);
  EXPECT_EQ(y.Kurtosis, 0);
}

TEST(Statistics, CachedUntilThePointsChange) {
  TSeriesOfY s({1, 2, 3});
  EXPECT_EQ(s.GetYStatistics().Total, 6);
  // The new point must replace any stored result. The Y total goes from 6 to 1+2+3+4, and the X
  // total becomes 0+1+2+3.
  s.AddPoint(3, 4);
  EXPECT_EQ(s.GetYStatistics().Total, 10);
  EXPECT_EQ(s.GetXStatistics().Total, 6);
}

TEST(Correlation, CoefficientLimitsAndSignificance) {
  // These points give R squared of exactly 0.6, and R is its square root.
  TSeriesOf s({{1, 2}, {2, 4}, {3, 5}, {4, 4}, {5, 5}});
  TCorrelationResults c = s.GetCorrelation();
  EXPECT_TRUE(c.Valid);
  EXPECT_NEAR(c.R, 0.7745966692414834, 1e-14);
  EXPECT_NEAR(c.RSquared, 0.6, 1e-14);
  EXPECT_NEAR(c.Probability, 0.124027, 2e-6);  // two-sided, Student's t with 3 degrees
  EXPECT_EQ(c.RLower95, 0);                    // fewer than 10 points
  EXPECT_EQ(c.RUpper95, 0);

  // Ten points is the smallest count for which the 95% limits on R are filled in.
  std::vector<std::pair<double, double>> ten;
  const double ys[] = {1, 3, 2, 5, 4, 6, 8, 7, 9, 12};
  for (int i = 0; i < 10; ++i) ten.push_back({i + 1.0, ys[i]});
  c = TSeriesOf(ten).GetCorrelation();
  EXPECT_NEAR(c.R, 0.9549726454047323, 1e-14);
  EXPECT_NEAR(c.RLower95, 0.8159640361763346, 1e-12);
  EXPECT_NEAR(c.RUpper95, 0.9895854947238256, 1e-12);
  // The limits on R squared are the squares of the limits on R.
  EXPECT_NEAR(c.RSquaredLower95, 0.8159640361763346 * 0.8159640361763346, 1e-12);

  // Y is symmetric about X = 0, so the covariance is zero, and an R of 0 gives a probability of 1.
  c = TSeriesOf({{-1, 1}, {0, 0}, {1, 1}}).GetCorrelation();
  EXPECT_EQ(c.R, 0);
  EXPECT_EQ(c.Probability, 1);

  std::vector<std::pair<double, double>> line;
  // A perfect line gives R = 1, and the probability and limits must still come out finite.
  for (int i = 0; i < 12; ++i) line.push_back({double(i), 2.0 * i + 1});
  c = TSeriesOf(line).GetCorrelation();
  EXPECT_DOUBLE_EQ(c.R, 1);
  EXPECT_NEAR(c.Probability, 0, 1e-12);
  EXPECT_DOUBLE_EQ(c.RUpper95, 1);  // finite limits for a perfect line
}

TEST(Correlation, Messages) {
  // Two points is below the minimum of three, so this is reported as an error rather than as a
  // quiet result.
  TCorrelationResults c = TSeriesOf({{1, 1}, {2, 2}}).GetCorrelation();
  EXPECT_TRUE(c.HasError);
  EXPECT_EQ(c.ErrorMessage,
            QStringLiteral("No Correlation available unless at least 3 points exist"));
  // All X values are equal, so X has no variance. The correlation is invalid without being an
  // error, and the fit leaves slope and intercept at 0.
  TSeriesOf flat({{3, 1}, {3, 2}, {3, 5}});
  flat.SetRegressionType(1);
  c = flat.GetCorrelation();
  EXPECT_FALSE(c.HasError);
  EXPECT_EQ(c.ErrorMessage,
            QStringLiteral("Invalid Correlation due to lack of variance in a variable"));
  EXPECT_EQ(c.Slope, 0);
  EXPECT_EQ(c.Intercept, 0);
}

TEST(Correlation, IncompleteBetaAndLogGamma) {
  // LnGamma(n) equals ln((n − 1)!), so LnGamma(1) is ln 1 = 0 and LnGamma(5) is ln 24; Γ(0.5) is
  // √π.
  EXPECT_NEAR(LnGamma(1), 0, 1e-9);
  EXPECT_NEAR(LnGamma(5), std::log(24.0), 1e-9);
  EXPECT_NEAR(LnGamma(0.5), 0.5 * std::log(M_PI), 1e-9);
  EXPECT_NEAR(IncompleteBeta(2, 3, 0.4), 0.5248, 1e-6);  // 1 − (0.6⁴ + 4·0.4·0.6³)
  // The ends of [0, 1] return exactly 0 and 1. An x outside that range, or NaN, throws.
  EXPECT_EQ(IncompleteBeta(1, 0.5, 0), 0);
  EXPECT_EQ(IncompleteBeta(1, 0.5, 1), 1);
  for (double x : {-0.1, 1.5, std::nan("")}) {
    try {
      IncompleteBeta(1, 0.5, x);
      ADD_FAILURE() << x;
    } catch (const EPlotError& e) {
      EXPECT_STREQ(e.what(), "Invalid internal data, Correlation");
    }
  }
  try {
    IncompleteBeta(1e6, 1e6, 0.5);  // far too slow to converge in 100 steps
    ADD_FAILURE();
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), "internal data error in correlation");
  }
}

}  // namespace
}  // namespace halvora
