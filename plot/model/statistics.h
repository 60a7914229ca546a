#pragma once

// Summary statistics, correlation and the numerical helpers behind them. Plain C++: nothing here
// depends on Qt beyond QString.

#include <QString>
#include <cstdint>
#include <vector>

namespace halvora {

struct TSeriesStatistics {
  bool Valid = false;
  QString ErrorMessage;
  bool HasError = false;
  std::int32_t N = 0;
  double Mean = 0, Median = 0, Mode = 0, Total = 0, StdDev = 0, Skewness = 0, Kurtosis = 0;
  double LowerQuintile = 0, UpperQuintile = 0, LowerQuartile = 0, UpperQuartile = 0;
};

struct TCorrelationResults {
  bool Valid = false;
  QString ErrorMessage;
  bool HasError = false;
  double RSquared = 0, R = 0;
  double RLower95 = 0, RUpper95 = 0, RSquaredLower95 = 0, RSquaredUpper95 = 0;
  double Probability = 0;
  double Slope = 0, Intercept = 0, Quadratic = 0;
  double SlopeStdDev = 0, InterceptStdDev = 0;
};

extern const char* const kNoStatisticsMessage;
extern const char* const kNoDevianceMessage;

// Describes `values`, which must be sorted ascending; `tolerance` groups the runs of the mode.
// `into` keeps the fields it does not reach (an error leaves them as they were).
void DescribeSortedValues(const std::vector<double>& values, double tolerance,
                          TSeriesStatistics& into);

// 1-based ranks of the order statistics of n sorted values (0: not set).
int MedianRank(int n);

// ln Γ(x) by the six-term Lanczos series.
double LnGamma(double x);

// The regularised incomplete beta function I_x(a, b). Throws EPlotError for x outside [0, 1]
// and when its continued fraction does not converge.
double IncompleteBeta(double a, double b, double x);

// The median and standard deviation of the slopes (y_i − y_j)/(x_i − x_j) of every pair i < j
// of points sorted by x whose x differ by more than `tolerance`, computed exactly as if all the
// slopes were sorted and described, with memory linear in the number of points.
struct TPairwiseSlopes {
  std::int64_t Count = 0;
  double Median = 0;
  double StdDev = 0;
};
TPairwiseSlopes DescribePairwiseSlopes(const std::vector<double>& x, const std::vector<double>& y,
                                       double tolerance);

}  // namespace halvora
