#include "studies/core/isochron_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "studies/core/results_table.h"

namespace halvora {

namespace {

bool Positive(double sigma) {
  return std::isfinite(sigma) && sigma > 0;
}

// Each point's weights in X and in Y and the root of their product: the same for every slope.
struct TPointWeights {
  double Wx = 0, Wy = 0, Root = 0;
};

std::vector<TPointWeights> PointWeights(const std::vector<TMeasuredPoint>& points) {
  std::vector<TPointWeights> weights(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TMeasuredPoint& p = points[i];
    const double wx = 1 / (p.SigmaX * p.SigmaX), wy = 1 / (p.SigmaY * p.SigmaY);
    weights[i] = {wx, wy, std::sqrt(wx * wy)};
  }
  return weights;
}

// The weighted centre and York's β of each point for a slope; its storage is kept from one slope
// to the next (a long table's fit allocates it once).
struct TYorkStep {
  std::vector<double> W, Beta;
  double XBar = 0, YBar = 0;
};

void Step(const std::vector<TMeasuredPoint>& points, const std::vector<TPointWeights>& weights,
          double b, TYorkStep& s) {
  const std::size_t n = points.size();
  s.W.resize(n);
  s.Beta.resize(n);
  double sw = 0, swx = 0, swy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const TMeasuredPoint& p = points[i];
    const auto [wx, wy, root] = weights[i];
    s.W[i] = wx * wy / (wx + b * b * wy - 2 * b * p.Rho * root);
    sw += s.W[i];
    swx += s.W[i] * p.X;
    swy += s.W[i] * p.Y;
  }
  s.XBar = swx / sw;
  s.YBar = swy / sw;
  for (std::size_t i = 0; i < n; ++i) {
    const TMeasuredPoint& p = points[i];
    const double u = p.X - s.XBar, v = p.Y - s.YBar;
    s.Beta[i] = s.W[i] * (u * p.SigmaY * p.SigmaY + b * v * p.SigmaX * p.SigmaX -
                          (b * u + v) * p.Rho * p.SigmaX * p.SigmaY);
  }
}

// Q(a, x), the regularised upper incomplete gamma function: its series below a + 1, its
// continued fraction (Lentz) above.
double UpperGamma(double a, double x) {
  if (x <= 0) return 1;
  const double front = std::exp(-x + a * std::log(x) - std::lgamma(a));
  if (x < a + 1) {
    double term = 1 / a, sum = term;
    for (int n = 1; n < 10000 && std::abs(term) > std::abs(sum) * 1e-16; ++n) {
      term *= x / (a + n);
      sum += term;
    }
    return 1 - front * sum;
  }
  constexpr double kTiny = 1e-300;
  double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
  for (int i = 1; i < 10000; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::abs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::abs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::abs(delta - 1) < 1e-16) break;
  }
  return front * h;
}

}  // namespace

std::optional<TLeastSquaresLine> FitLeastSquares(const std::vector<TMeasuredPoint>& points) {
  const std::size_t n = points.size();
  if (n < 2) return std::nullopt;
  // On deviations from the means, which keeps the digits of large values.
  double mx = 0, my = 0;
  for (const TMeasuredPoint& p : points) {
    mx += p.X;
    my += p.Y;
  }
  mx /= double(n);
  my /= double(n);
  double sxx = 0, sxy = 0;
  for (const TMeasuredPoint& p : points) {
    const double u = p.X - mx;
    sxx += u * u;
    sxy += u * (p.Y - my);
  }
  if (!(sxx > 0)) return std::nullopt;
  const double slope = sxy / sxx, intercept = my - slope * mx;
  if (!std::isfinite(slope) || !std::isfinite(intercept)) return std::nullopt;
  return TLeastSquaresLine{slope, intercept};
}

std::optional<TYorkFit> FitYork(const std::vector<TMeasuredPoint>& points) {
  const std::size_t n = points.size();
  if (n < 2) return std::nullopt;
  for (const TMeasuredPoint& p : points)
    if (!Positive(p.SigmaX) || !Positive(p.SigmaY) || !std::isfinite(p.X) || !std::isfinite(p.Y) ||
        !(std::abs(p.Rho) < 1))
      return std::nullopt;

  // Start from the ordinary least-squares slope, then iterate York's slope to a fixed point.
  double mx = 0, my = 0;
  for (const TMeasuredPoint& p : points) {
    mx += p.X;
    my += p.Y;
  }
  mx /= n;
  my /= n;
  double sxy = 0, sxx = 0;
  for (const TMeasuredPoint& p : points) {
    sxy += (p.X - mx) * (p.Y - my);
    sxx += (p.X - mx) * (p.X - mx);
  }
  double b = sxx > 0 ? sxy / sxx : 0;
  const std::vector<TPointWeights> weights = PointWeights(points);
  TYorkStep s;
  for (int iteration = 0; iteration < 500; ++iteration) {
    Step(points, weights, b, s);
    double top = 0, bottom = 0;
    for (std::size_t i = 0; i < n; ++i) {
      top += s.W[i] * s.Beta[i] * (points[i].Y - s.YBar);
      bottom += s.W[i] * s.Beta[i] * (points[i].X - s.XBar);
    }
    if (bottom == 0 || !std::isfinite(top / bottom)) return std::nullopt;
    const double next = top / bottom;
    // Within a few units of the last place: rounding alone moves it further, back and forth.
    const bool settled = std::abs(next - b) <= 1e-14 * std::abs(next) || next == b;
    b = next;
    if (settled) break;
  }

  Step(points, weights, b, s);
  TYorkFit fit;
  fit.Slope = b;
  fit.Intercept = s.YBar - b * s.XBar;
  double sw = 0, swx = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sw += s.W[i];
    swx += s.W[i] * (s.XBar + s.Beta[i]);
  }
  const double xbar = swx / sw;
  double swuu = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double u = s.XBar + s.Beta[i] - xbar;
    swuu += s.W[i] * u * u;
  }
  if (!(swuu > 0)) return std::nullopt;
  fit.SlopeSigma = std::sqrt(1 / swuu);
  fit.InterceptSigma = std::sqrt(1 / sw + xbar * xbar * fit.SlopeSigma * fit.SlopeSigma);
  fit.Covariance = -xbar * fit.SlopeSigma * fit.SlopeSigma;
  if (!std::isfinite(fit.Slope) || !std::isfinite(fit.Intercept) ||
      !std::isfinite(fit.SlopeSigma) || !std::isfinite(fit.InterceptSigma))
    return std::nullopt;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = points[i].Y - b * points[i].X - fit.Intercept;
    fit.S += s.W[i] * r * r;
  }
  fit.DegreesOfFreedom = int(n) - 2;
  fit.Correlated = std::any_of(points.begin(), points.end(),
                               [](const TMeasuredPoint& p) { return p.Rho != 0; });
  if (fit.DegreesOfFreedom > 0) {
    fit.Mswd = fit.S / fit.DegreesOfFreedom;
    fit.Probability = ChiSquareProbability(fit.S, fit.DegreesOfFreedom);
  }
  return fit;
}

double DispersionFactor(std::optional<double> mswd, std::optional<double> probability) {
  if (!mswd || !probability || !(*probability < kOverdispersedBelow) || !(*mswd > 1)) return 1;
  return std::sqrt(*mswd);
}

double ChiSquareProbability(double chi2, int dof) {
  if (dof <= 0) return 1;
  // A χ² too large to be counted (or no number at all) is never reached by chance.
  if (!(chi2 < std::numeric_limits<double>::max())) return 0;
  return std::clamp(UpperGamma(dof / 2.0, chi2 / 2), 0.0, 1.0);
}

double RbSrAgeSigma(double slope, double slopeSigma) {
  // d/dm of ln(1 + m) / 1.42 × 100000.
  return slopeSigma / (1 + slope) / 1.42 * 100000;
}

double PbAgeSigma(double ageMa, double slopeSigma) {
  const double h = std::max(1e-3, ageMa * 1e-6);
  const double low = std::max(ageMa - h, 1e-9);
  const double rise =
      (RadiogenicLeadRatio(ageMa + h) - RadiogenicLeadRatio(low)) / (ageMa + h - low);
  return slopeSigma / rise;
}

}  // namespace halvora
