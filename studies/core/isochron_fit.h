#pragma once

// The isochron fitted with the analytical errors of each point: York's straight line with errors
// in both variables and their correlation (York, Evensen, López Martínez and De Basabe Delgado,
// 2004), its goodness of fit, and the ages' uncertainties.

#include <optional>
#include <vector>

namespace halvora {

// One measured point, its absolute 1σ errors and the correlation of the two.
struct TMeasuredPoint {
  double X = 0, SigmaX = 0, Y = 0, SigmaY = 0;
  double Rho = 0;
};

struct TYorkFit {
  double Slope = 0, Intercept = 0;
  double SlopeSigma = 0, InterceptSigma = 0;  // 1σ
  double Covariance = 0;                       // of the intercept and the slope
  double S = 0;                               // Σ W (Y − a − bX)²
  int DegreesOfFreedom = 0;                   // points − 2
  bool Correlated = false;                    // a point's two errors are correlated (ρ ≠ 0)
  // S / (points − 2), and the probability of a larger S by chance; both need three points.
  std::optional<double> Mswd, Probability;
};

// The line through `points`, each weighted by its errors and their correlation; nothing with
// fewer than two points, an error that is not positive and finite, a correlation outside
// (−1, 1), or points that fix no slope (all at one X and Y).
std::optional<TYorkFit> FitYork(const std::vector<TMeasuredPoint>& points);

// The ordinary least-squares line of Y on X.
struct TLeastSquaresLine {
  double Slope = 0, Intercept = 0;
};
// Nothing with fewer than two points, all at one X, or sums that leave the doubles.
std::optional<TLeastSquaresLine> FitLeastSquares(const std::vector<TMeasuredPoint>& points);

// The probability that a χ² with `dof` degrees of freedom reaches `chi2` or more.
double ChiSquareProbability(double chi2, int dof);

// Overdispersion, one rule for every age and 2σ shown: points that scatter more than their
// errors allow (a probability of fit below 0.05) have the analytical 2σ multiplied by √MSWD;
// otherwise it stands (factor 1). Nothing known of the scatter (two points) leaves it too.
constexpr double kOverdispersedBelow = 0.05;
double DispersionFactor(std::optional<double> mswd, std::optional<double> probability);
inline double DispersionFactor(const TYorkFit& fit) {
  return DispersionFactor(fit.Mswd, fit.Probability);
}

// 1σ of the rubidium-strontium age, in Ma, from the slope's 1σ: σm / (λ87 (1 + m)).
double RbSrAgeSigma(double slope, double slopeSigma);

// 1σ of the lead age, in Ma, from the slope's 1σ, through the slope of the radiogenic ratio
// against the age at `ageMa`.
double PbAgeSigma(double ageMa, double slopeSigma);

}  // namespace halvora
