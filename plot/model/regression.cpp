// Correlation and the regression curves of a data series.

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/errors.h"
#include "plot/model/data_series.h"

namespace halvora {

// Computes lazily: the correlation only while it is not Valid, and the regression only when a type
// is set and its flag is dirty; the caller gets a copy of the results.
TCorrelationResults TDataSeries::GetCorrelation() {
  if (!correlation_.Valid) ComputeCorrelation();
  if (regressionType_ != rtNone && regressionDirty_) ComputeRegression();
  return correlation_;
}

void TDataSeries::ComputeCorrelation() {
  TCorrelationResults& c = correlation_;
  // Valid is set before any check, so an error result stays cached like a good one until something
  // clears Valid.
  c.Valid = true;
  c.HasError = false;
  c.ErrorMessage.clear();
  const int n = count_;
  if (n < 3) {
    c.ErrorMessage = QStringLiteral("No Correlation available unless at least 3 points exist");
    c.HasError = true;
    return;
  }
  // Centred sums: the same coefficient as the raw-sum formula, without its cancellation when
  // the values are large and close together.
  double sumX = 0, sumY = 0;
  // first_ exists here, since n is at least 3.
  double yLow = first_->Y, yHigh = first_->Y;
  for (const TDataPoint* p = first_; p; p = p->Next) {
    sumX += p->X;
    sumY += p->Y;
    yLow = std::min(yLow, p->Y);
    yHigh = std::max(yHigh, p->Y);
  }
  const double meanX = sumX / n, meanY = sumY / n;
  double sxx = 0, syy = 0, sxy = 0;
  for (const TDataPoint* p = first_; p; p = p->Next) {
    const double dx = p->X - meanX, dy = p->Y - meanY;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  // Either extreme equal, or a zero centred sum, leaves only the message: R, the bounds and the
  // probability keep whatever they held before.
  if (first_->X == last_->X || yLow == yHigh || sxx == 0 || syy == 0) {
    c.ErrorMessage = QStringLiteral("Invalid Correlation due to lack of variance in a variable");
    return;
  }
  // Rounding can put the ratio a hair beyond ±1; clamped, the Fisher logarithm below stays finite
  // or infinite but never NaN.
  c.R = std::clamp(sxy / std::sqrt(syy * sxx), -1.0, 1.0);
  c.RSquared = c.R * c.R;
  if (n >= 10) {
    // Fisher's z; tanh is (e^2z − 1)/(e^2z + 1), and stays finite when R is ±1.
    const double z = 0.5 * std::log((1 + c.R) / (1 - c.R));
    // 1.96 is the two-sided 95% normal quantile and 1/√(n−3) the standard error of z; for n = 12
    // the spread is 1.96 / 3 ≈ 0.653.
    const double spread = 1.96 / std::sqrt(n - 3.0);
    c.RLower95 = std::tanh(z - spread);
    c.RUpper95 = std::tanh(z + spread);
  } else {
    c.RLower95 = c.RUpper95 = 0;
  }
  c.RSquaredLower95 = c.RLower95 * c.RLower95;
  c.RSquaredUpper95 = c.RUpper95 * c.RUpper95;
  if (c.R == 0) {
    c.Probability = 1;  // the limit of the significance where x reaches 1
  } else {
    const double df = n - 2;
    // t = R·√(df / (1 − R²)) with n − 2 degrees of freedom; the 1e-20 terms keep the divisor above
    // zero when R is ±1, and the incomplete beta at df/(df + t²) gives the two-sided probability
    // of such a t.
    const double t = c.R * std::sqrt(df / ((1 - c.R + 1e-20) * (1 + c.R + 1e-20)));
    c.Probability = IncompleteBeta(0.5 * df, 0.5, df / (df + t * t));
  }
}

void TDataSeries::ComputeRegression() {
  // The flag is cleared before fitting, so a fit that throws is not tried again until something
  // marks the regression dirty.
  if (!regressionDirty_) return;
  regressionDirty_ = false;
  switch (regressionType_) {
    case rtNone:
      throw EPlotError("internal error: regression");
    case rtLinear:
      FitPolynomial(1);
      break;
    case rtMedianLine:
      FitMedianLine();
      break;
    case rtQuadratic:
      FitPolynomial(2);
      break;
    case rtSpline:
      FitSpline();
      break;
    case rtLocalWeighted:
      FitLocalWeighted();
      break;
    case rtExponentialSmoothing:
      FitExponentialSmoothing();
      break;
    case rtRunningAverage:
      FitRunningAverage();
      break;
    default:
      throw EPlotError("Unknown regression type");
  }
}

void TDataSeries::FillFitted() {
  const TCorrelationResults& c = correlation_;
  // Evaluates the stored polynomial in X; after the early returns that zeroed the coefficients,
  // every Fitted becomes 0.
  for (TDataPoint* p = first_; p; p = p->Next)
    p->Fitted = c.Quadratic * p->X * p->X + c.Slope * p->X + c.Intercept;
}

void TDataSeries::FitPolynomial(int degree) {
  TCorrelationResults& c = correlation_;
  c.Slope = c.Intercept = c.Quadratic = 0;
  const int n = count_;
  // X varies unless the first and last of the ascending X are equal (a zero X deviation).
  if (n < degree + 1 || first_->X == last_->X) {
    FillFitted();
    return;
  }
  double sumX = 0, sumY = 0;
  for (const TDataPoint* p = first_; p; p = p->Next) {
    sumX += p->X;
    sumY += p->Y;
  }
  const double meanX = sumX / n, meanY = sumY / n;
  // Everything is computed on u = X − mean X, which keeps the digits that large X values such
  // as dates would lose in raw sums; the coefficients are then those of the same polynomial
  // in X.
  double suu = 0, suy = 0;
  double meanU2 = 0;
  for (const TDataPoint* p = first_; p; p = p->Next) {
    const double u = p->X - meanX;
    suu += u * u;
    suy += u * (p->Y - meanY);
  }
  meanU2 = suu / n;
  // a and b are the intercept and slope in u; they stand for the linear fit and for the fallback
  // of the quadratic one.
  double a = meanY, b = suy / suu, q = 0;
  if (degree == 2) {
    // Regressors u and w = u² − mean u², both centred.
    double su3 = 0, swy = 0, sww = 0;
    for (const TDataPoint* p = first_; p; p = p->Next) {
      const double u = p->X - meanX, w = u * u - meanU2;
      su3 += u * w;
      swy += w * (p->Y - meanY);
      sww += w * w;
    }
    // The determinant of the two centred normal equations; by Cauchy–Schwarz it is never negative,
    // and it is zero when w is a multiple of u.
    const double denominator = suu * sww - su3 * su3;
    if (denominator > 0) {
      q = (swy * suu - suy * su3) / denominator;
      b = (suy * sww - swy * su3) / denominator;
      // The fit in centred terms is meanY + b·u + q·(u² − mean u²), so the constant of the
      // polynomial in u is meanY − mean u²·q.
      a = meanY - meanU2 * q;
    }
    // With two distinct X values no parabola is determined: the straight line stands.
  }
  c.Quadratic = q;
  // Expanding a + b(X − m) + q(X − m)²: with m = 10, a = 1, b = 2, q = 0 this gives slope 2 and
  // intercept 1 − 20 = −19.
  c.Slope = b - 2 * q * meanX;
  c.Intercept = a - b * meanX + q * meanX * meanX;
  for (TDataPoint* p = first_; p; p = p->Next) {
    const double u = p->X - meanX;
    // Fitted is evaluated in u, not from the coefficients in X, so it keeps the precision the
    // centring bought.
    p->Fitted = a + b * u + q * u * u;
  }
}

void TDataSeries::FitMedianLine() {
  TCorrelationResults& c = correlation_;
  c.Slope = c.Intercept = c.Quadratic = 0;
  c.SlopeStdDev = c.InterceptStdDev = 0;
  if (count_ < 2 || first_->X == last_->X) {
    FillFitted();
    return;
  }
  const std::vector<double> x = Xs(), y = Ys();
  const TPairwiseSlopes slopes = DescribePairwiseSlopes(x, y, tolerance_);
  if (slopes.Count == 0) {  // every pair within the tolerance: X does not vary in effect
    FillFitted();
    return;
  }
  // The slope is the median of the pairwise slopes, and the intercept below the median of Y −
  // slope·X over all points.
  c.Slope = slopes.Median;
  c.SlopeStdDev = slopes.Count > 1 ? slopes.StdDev : 0;

  std::vector<double> intercepts(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) intercepts[i] = y[i] - c.Slope * x[i];
  // DescribeSortedValues is handed the intercepts in ascending order.
  std::stable_sort(intercepts.begin(), intercepts.end());
  TSeriesStatistics described;
  DescribeSortedValues(intercepts, tolerance_, described);
  c.Intercept = described.Median;
  c.InterceptStdDev = described.StdDev;
  FillFitted();
}

namespace {

// The interval [x[k], x[k+1]] used for position `at`: the first one at or below the first
// point, the last one beyond the last point.
std::size_t IntervalOf(const std::vector<double>& x, double at, std::size_t from) {
  std::size_t k = from;
  while (k + 2 < x.size() && at > x[k + 1]) ++k;
  return k;
}

}  // namespace

int TDataSeries::CurveIntervals() const {
  return std::clamp(regressionControl1_, 0, kMaxCurveIntervals);
}

void TDataSeries::FitSpline() {
  ClearCurve();
  // No curve is built when duplicates are allowed, when there are no intervals or with fewer than
  // two points.
  if (duplicatesAllowed_ || CurveIntervals() == 0 || count_ < 2) return;
  const std::vector<double> x = Xs(), y = Ys();
  const std::size_t n = x.size();
  std::vector<double> y2(n), u(n);
  const double yp = regressionControl2_;
  // A control value above 9.9e29 asks for zero second derivatives at both ends; any other value is
  // the first derivative imposed at both ends.
  const bool natural = yp > 9.9e29;
  if (natural) {
    y2[0] = u[0] = 0;
  } else {
    y2[0] = -0.5;
    u[0] = (3 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp);
  }
  // Forward sweep of the tridiagonal system for the second derivatives at the interior points: y2
  // holds the elimination factors, u the reduced right-hand sides.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2;
    y2[i] = (sig - 1) / p;
    u[i] = (6 * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])) /
                (x[i + 1] - x[i - 1]) -
            sig * u[i - 1]) /
           p;
  }
  double qn = 0, un = 0;
  if (!natural) {
    qn = 0.5;
    un = (3 / (x[n - 1] - x[n - 2])) * (yp - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
  }
  y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1);
  // Back-substitution turns the factors into the second derivative at each point.
  for (std::size_t k = n - 1; k-- > 0;) y2[k] = y2[k] * y2[k + 1] + u[k];
  std::size_t i = 0;
  // Fitted here receives the second derivative at each point, not a fitted Y.
  for (TDataPoint* p = first_; p; p = p->Next) p->Fitted = y2[i++];

  if (boundsDirty_) RecalcBounds();
  const int samples = CurveIntervals();
  // Over X from 0 to 10 with 20 intervals the step is 0.5 and 21 samples are taken, both ends
  // included.
  const double step = (xMax_ - xMin_) / samples;
  if (!(step > 0)) return;
  std::size_t k = 0;
  for (int s = 0; s <= samples; ++s) {
    const double at = xMin_ + s * step;
    // Tolerates rounding in s·step so the last sample at xMax_ is not lost.
    if (at > xMax_ + 1e-5 * step) break;
    k = IntervalOf(x, at, k);
    const double h = x[k + 1] - x[k];
    // a and b weight the interval's two ends linearly; the cubic terms add the curvature from the
    // second derivatives.
    const double a = (x[k + 1] - at) / h, b = (at - x[k]) / h;
    AppendCurvePoint(at, a * y[k] + b * y[k + 1] +
                             ((a * a * a - a) * y2[k] + (b * b * b - b) * y2[k + 1]) * h * h / 6);
  }
}

void TDataSeries::FitLocalWeighted() {
  ClearCurve();
  if (boundsDirty_) RecalcBounds();
  const int samples = CurveIntervals();
  if (samples == 0 || xMin_ == xMax_ || count_ == 0) return;
  const double range = xMax_ - xMin_;
  const double step = range / samples;
  if (!(step > 0)) return;
  const double constant = regressionControl2_;
  for (int s = 0; s <= samples; ++s) {
    const double at = xMin_ + s * step;
    if (at > xMax_ + 1e-5 * step) break;
    // Positions map into [1, 2]: with xMin_ = 0 and a range of 10, X = 5 becomes 1.5.
    const double u0 = (at - xMin_ + range) / range;
    double sw = 0, swu = 0, swy = 0, swuu = 0, swuy = 0;
    for (const TDataPoint* p = first_; p; p = p->Next) {
      const double u = (p->X - xMin_ + range) / range;
      const double d = std::fabs(u0 - u);
      // d is at most 1; the weight is e^d over d³ plus the control constant, so with a small
      // constant the nearest points dominate.
      const double w = std::exp(d) / (d * d * d + constant);
      sw += w;
      swu += w * u;
      swy += w * p->Y;
      swuu += w * u * u;
      swuy += w * u * p->Y;
    }
    // Weighted least-squares slope; the value at u0 adds the weighted mean of Y less the slope
    // times the weighted mean of u.
    const double b = (sw * swuy - swu * swy) / (sw * swuu - swu * swu);
    AppendCurvePoint(at, b * u0 + swy / sw - b * swu / sw);
  }
}

void TDataSeries::FitExponentialSmoothing() {
  const double alpha = regressionControl2_;
  double previous = 0;
  for (TDataPoint* p = first_; p; p = p->Next) {
    // With alpha 0.5 and Y values 2 then 4, Fitted is 2, then 0.5·4 + 0.5·2 = 3.
    p->Fitted = p == first_ ? p->Y : alpha * p->Y + (1 - alpha) * previous;
    previous = p->Fitted;
  }
}

void TDataSeries::FitRunningAverage() {
  const double inverse = 1 / regressionControl2_;
  // Rounded to the nearest integer, halves to even; a window below 2 (or none) is refused.
  if (!(std::nearbyint(inverse) >= 2)) throw EPlotError("Invalid Running Average limit");
  const std::size_t window = inverse > 2e9 ? static_cast<std::size_t>(2e9)
                                           : static_cast<std::size_t>(std::nearbyint(inverse));
  std::deque<double> last;
  double sum = 0;
  for (TDataPoint* p = first_; p; p = p->Next) {
    last.push_back(p->Y);
    sum += p->Y;
    // Keeps at most `window` values: with a window of 3 and Y values 1, 2, 3, 4, Fitted is 1, 1.5,
    // 2, 3, the first points averaging over fewer values.
    if (last.size() > window) {
      sum -= last.front();
      last.pop_front();
    }
    p->Fitted = sum / static_cast<double>(last.size());
  }
}

}  // namespace halvora
