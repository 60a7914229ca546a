/*
 * Dates zircons on the concordia x = e^(λ235 t) − 1, y = e^(λ238 t) − 1 and simulates them for
 * exercises. AnalyseZircons first tries a concordia age: ConcordiaAge takes the points'
 * covariance-weighted mean and searches for the curve point nearest it. That age is kept only if
 * both its probabilities pass their thresholds. Otherwise a York line is fitted, and
 * ConcordiaIntersections finds where it crosses the curve, with 2σ from InterceptTwoSigma.
 * ZirconAt, LossFractions and MeasureZircons make zircons that lost lead at t2. ScaledCircle and
 * ErrorEllipse draw the error ellipses.
 */
#include "studies/core/concordia.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "studies/core/generator.h"
#include "studies/core/results_table.h"

namespace halvora {

namespace {

using namespace constants;
// Intercepts are sought every 5 Ma, from −4600 to 10000 Ma.
constexpr double kLowestAge = -4600, kHighestAge = 10000, kScanStep = 5;

// The intercept equation e^(λ238 t) − 1 − a − b (e^(λ235 t) − 1) and its derivative, t in Ma.
double Gap(double a, double b, double ageMa) {
  const QPointF c = ConcordiaPoint(ageMa);
  return c.y() - a - b * c.x();
}
// The derivative of Gap per Ma: the chain rule brings in kYearsPerMa, and a, being constant, drops
// out.
double GapSlope(double b, double ageMa) {
  const double t = ageMa * kYearsPerMa;
  return kYearsPerMa *
         (kU238PerYear * std::exp(kU238PerYear * t) - b * kU235PerYear * std::exp(kU235PerYear * t));
}

// A symmetric 2 × 2 matrix and what the weighted mean needs of it.
struct TSym {
  double A = 0, B = 0, C = 0;  // [[A, B], [B, C]]
  double Det() const { return A * C - B * B; }
  // The closed-form 2 × 2 inverse. ConcordiaAge calls it only after HasErrors, so each point's
  // determinant σx²σy²(1 − ρ²) is positive, and so is that of their sum.
  TSym Inverse() const {
    const double d = Det();
    return {C / d, -B / d, A / d};
  }
  // vᵀ M v for v = (x, y). With M an inverse covariance, this is a weighted squared distance.
  double Form(double x, double y) const { return A * x * x + 2 * B * x * y + C * y * y; }
};

TSym Covariance(const TMeasuredPoint& p) {
  const double cov = p.Rho * p.SigmaX * p.SigmaY;
  return {p.SigmaX * p.SigmaX, cov, p.SigmaY * p.SigmaY};
}

// Both σ must be strictly positive and |ρ| strictly below 1; otherwise the covariance would be
// singular.
bool HasErrors(const TMeasuredPoint& p) {
  return std::isfinite(p.SigmaX) && std::isfinite(p.SigmaY) && p.SigmaX > 0 && p.SigmaY > 0 &&
         std::abs(p.Rho) < 1 && std::isfinite(p.X) && std::isfinite(p.Y);
}

}  // namespace

QPointF ConcordiaPoint(double ageMa) {
  const double t = ageMa * kYearsPerMa;
  return {std::expm1(kU235PerYear * t), std::expm1(kU238PerYear * t)};
}

// Maps (²⁰⁷Pb/²³⁵U, ²⁰⁶Pb/²³⁸U) to (²³⁸U/²⁰⁶Pb, ²⁰⁷Pb/²⁰⁶Pb). 1/y inverts the second ratio, and
// x/(k y) turns ²⁰⁷Pb/²³⁵U into ²⁰⁷Pb/²⁰⁶Pb, with k the ²³⁸U/²³⁵U ratio. y must not be 0.
QPointF ToTeraWasserburg(QPointF w) {
  return {1 / w.y(), w.x() / (kU238PerU235 * w.y())};
}

TMeasuredPoint ToTeraWasserburg(const TMeasuredPoint& w) {
  const QPointF t = ToTeraWasserburg(QPointF(w.X, w.Y));
  // Jacobian of (1 / y, x / (k y)) in (x, y).
  const double j11 = 0, j12 = -1 / (w.Y * w.Y);
  // The new x depends only on y, so j11 is 0 and its σ is σy / y².
  const double j21 = 1 / (kU238PerU235 * w.Y), j22 = -w.X / (kU238PerU235 * w.Y * w.Y);
  const TSym s = Covariance(w);
  const double vx = j11 * j11 * s.A + 2 * j11 * j12 * s.B + j12 * j12 * s.C;
  const double vy = j21 * j21 * s.A + 2 * j21 * j22 * s.B + j22 * j22 * s.C;
  const double cxy = j11 * j21 * s.A + (j11 * j22 + j12 * j21) * s.B + j12 * j22 * s.C;
  TMeasuredPoint r{t.x(), std::sqrt(vx), t.y(), std::sqrt(vy)};
  // Clamping keeps rounding from pushing ρ past ±1. When a variance is 0, ρ is set to 0 instead of
  // dividing by zero.
  r.Rho = vx > 0 && vy > 0 ? std::clamp(cxy / std::sqrt(vx * vy), -1.0, 1.0) : 0;
  return r;
}

// segments must be positive. There are segments + 1 points, and i % segments makes the last equal
// to the first, so the outline closes exactly.
std::vector<QPointF> ScaledCircle(double scale, int segments) {
  std::vector<QPointF> circle;
  circle.reserve(std::size_t(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    const double angle = 2 * M_PI * (i % segments) / segments;
    circle.emplace_back(scale * std::cos(angle), scale * std::sin(angle));
  }
  return circle;
}

// L = [[σx, 0], [ρσy, σy√(1 − ρ²)]] satisfies L Lᵀ = Σ, so a circle of radius s becomes the
// s-sigma ellipse. With ρ = 0, it is axis-aligned with half-widths s σx and s σy. The output
// vector is cleared and refilled, so the caller can reuse it and the circle across points.
void ErrorEllipse(const TMeasuredPoint& p, const std::vector<QPointF>& circle,
                  std::vector<QPointF>& ellipse) {
  // The circle carried by the Cholesky factor of the covariance.
  const double l21 = p.Rho * p.SigmaY, l22 = p.SigmaY * std::sqrt(std::max(0.0, 1 - p.Rho * p.Rho));
  ellipse.clear();
  for (const QPointF& c : circle) {
    const double u = c.x(), v = c.y();
    ellipse.emplace_back(p.X + p.SigmaX * u, p.Y + l21 * u + l22 * v);
  }
}

std::vector<QPointF> ErrorEllipse(const TMeasuredPoint& p, double scale, int segments) {
  std::vector<QPointF> points;
  ErrorEllipse(p, ScaledCircle(scale, segments), points);
  return points;
}

// Non-finite a or b gives no age. Otherwise ages come out ascending. A grid age where Gap is
// exactly 0 is taken as is, and the next interval skips it because its g0 is then 0.
std::vector<double> ConcordiaIntersections(double a, double b) {
  std::vector<double> ages;
  if (!std::isfinite(a) || !std::isfinite(b)) return ages;
  double t0 = kLowestAge, g0 = Gap(a, b, t0);
  for (double t1 = t0 + kScanStep; t1 <= kHighestAge; t0 = t1, t1 += kScanStep) {
    const double g1 = Gap(a, b, t1);
    if (g1 == 0) {
      ages.push_back(t1);
    } else if (g0 != 0 && (g0 < 0) != (g1 < 0)) {
      // Bisection to the last bit: the gap is smooth and crosses once in a step.
      double low = t0, high = t1, glow = g0;
      // Bisection stops when the bracket is 1e-12 of the age wide (at least 1e-12 Ma) or after 200
      // halvings.
      for (int i = 0; i < 200 && high - low > 1e-12 * std::max(1.0, std::abs(low)); ++i) {
        const double mid = (low + high) / 2, gmid = Gap(a, b, mid);
        if ((gmid < 0) == (glow < 0)) {
          low = mid;
          glow = gmid;
        } else {
          high = mid;
        }
      }
      ages.push_back((low + high) / 2);
    }
    g0 = g1;
  }
  return ages;
}

// The result is 2σ before any widening; AnalyseZircons multiplies it by its widening.
double InterceptTwoSigma(double ageMa, const TYorkFit& fit) {
  // F(t, a, b) = 0 gives dt/da = 1 / F_t and dt/db = x(t) / F_t.
  const double ft = GapSlope(fit.Slope, ageMa);
  const double da = 1 / ft, db = ConcordiaPoint(ageMa).x() / ft;
  const double variance = da * da * fit.InterceptSigma * fit.InterceptSigma +
                          db * db * fit.SlopeSigma * fit.SlopeSigma + 2 * da * db * fit.Covariance;
  return 2 * std::sqrt(std::max(0.0, variance));
}

// Returns nothing for an empty list, for any point failing HasErrors, for a non-finite t, or for a
// non-positive information. The MSWDs are written before that last check. Ω below is the summed
// weight, the inverse of the mean's covariance.
std::optional<TAgeWithError> ConcordiaAge(const std::vector<TMeasuredPoint>& points,
                                          double* mswdConcordance, double* mswdEquivalence) {
  if (points.empty()) return std::nullopt;
  // The weighted mean of the points, each weighted by its inverse covariance.
  TSym total;
  double wx = 0, wy = 0;
  std::vector<TSym> weights;
  for (const TMeasuredPoint& p : points) {
    if (!HasErrors(p)) return std::nullopt;
    const TSym w = Covariance(p).Inverse();
    weights.push_back(w);
    total = {total.A + w.A, total.B + w.B, total.C + w.C};
    wx += w.A * p.X + w.B * p.Y;
    wy += w.B * p.X + w.C * p.Y;
  }
  const TSym meanCovariance = total.Inverse();
  const double mx = meanCovariance.A * wx + meanCovariance.B * wy;
  const double my = meanCovariance.B * wx + meanCovariance.C * wy;
  double equivalence = 0;
  for (std::size_t i = 0; i < points.size(); ++i)
    equivalence += weights[i].Form(points[i].X - mx, points[i].Y - my);
  // Gauss-Newton on S(t) = Rᵀ Ω R, R the mean less the concordia point, from the 206/238 age.
  double t = std::log1p(std::max(my, -0.999)) / kU238PerYear / kYearsPerMa;
  double information = 0;
  for (int i = 0; i < 100; ++i) {
    const QPointF c = ConcordiaPoint(t);
    const double tt = t * kYearsPerMa;
    const double qx = kYearsPerMa * kU235PerYear * std::exp(kU235PerYear * tt);
    const double qy = kYearsPerMa * kU238PerYear * std::exp(kU238PerYear * tt);
    const double rx = mx - c.x(), ry = my - c.y();
    information = total.Form(qx, qy);
    // Δt = qᵀΩr / qᵀΩq, with q the curve's tangent per Ma and r the residual, moves t towards the
    // curve point nearest the mean in Ω's metric. At the last t, information = qᵀΩq gives σ(t) =
    // 1/√information.
    const double step = (total.A * qx * rx + total.B * (qx * ry + qy * rx) + total.C * qy * ry) /
                        information;
    t += step;
    if (!std::isfinite(t)) return std::nullopt;
    if (std::abs(step) < 1e-10 * std::max(1.0, std::abs(t))) break;
  }
  const QPointF c = ConcordiaPoint(t);
  // Concordance is the form itself, on one degree of freedom. Equivalence is divided by 2n − 2 and
  // is 0 for a single point.
  if (mswdConcordance) *mswdConcordance = total.Form(mx - c.x(), my - c.y());
  if (mswdEquivalence)
    *mswdEquivalence = points.size() > 1 ? equivalence / (2.0 * points.size() - 2) : 0;
  if (!(information > 0)) return std::nullopt;
  return TAgeWithError{t, 2 / std::sqrt(information)};
}

// At least two points are required. The concordia age is kept when the equivalence probability
// reaches kEquivalentFrom and the concordance probability reaches kOverdispersedBelow. Its
// widening uses both statistics summed over 2n − 1 degrees: with n = 5, 8 + 1 = 9.
TUPbAnalysis AnalyseZircons(const std::vector<TMeasuredPoint>& points) {
  TUPbAnalysis r;
  if (points.size() < 2) {
    r.Reason = QStringLiteral("Il faut au moins deux zircons mesurés.");
    return r;
  }
  double mswdConcordance = 0, mswdEquivalence = 0;
  const std::optional<TAgeWithError> concordia =
      ConcordiaAge(points, &mswdConcordance, &mswdEquivalence);
  if (concordia) {
    const int dof = 2 * int(points.size()) - 2;
    r.MswdConcordance = mswdConcordance;
    r.ProbabilityConcordance = ChiSquareProbability(mswdConcordance, 1);
    r.MswdEquivalence = mswdEquivalence;
    // The chi-square statistic is MSWD × dof, the unnormalised sum.
    r.ProbabilityEquivalence = ChiSquareProbability(mswdEquivalence * dof, dof);
    // One group (equivalence) and on the concordia (concordance): a concordia age, its 2σ
    // widened by the rule of every age when the two together scatter more than their errors.
    if (r.ProbabilityEquivalence >= kEquivalentFrom &&
        r.ProbabilityConcordance >= kOverdispersedBelow) {
      const double s = mswdEquivalence * dof + mswdConcordance;
      r.Widening = DispersionFactor(s / (dof + 1), ChiSquareProbability(s, dof + 1));
      r.Kind = TUPbAnalysis::TKind::Concordant;
      r.Concordia = TAgeWithError{concordia->AgeMa, concordia->TwoSigma * r.Widening};
      return r;
    }
  }
  r.Fit = FitYork(points);
  if (!r.Fit) {
    r.Reason = QStringLiteral(
        "Les zircons ne donnent pas de droite\u00a0: il faut à chacun ses deux σ, positifs, et un ρ "
        "entre −1 et 1.");
    return r;
  }
  r.Widening = DispersionFactor(*r.Fit);
  const std::vector<double> ages = ConcordiaIntersections(r.Fit->Intercept, r.Fit->Slope);
  // The ascending ages are reversed, so the oldest intercept comes first. Each 2σ is scaled by the
  // fit's widening.
  for (auto it = ages.rbegin(); it != ages.rend(); ++it)
    r.Intercepts.push_back({*it, r.Widening * InterceptTwoSigma(*it, *r.Fit)});
  r.Kind = TUPbAnalysis::TKind::Discordia;
  // With fewer than two intercepts, Kind stays Discordia and Reason explains it.
  if (r.Intercepts.size() < 2)
    r.Reason = r.Intercepts.empty()
                   ? QStringLiteral("Les zircons sont discordants et leur discordia ne coupe pas "
                                    "la concordia\u00a0: ils ne donnent pas d'âge.")
                   : QStringLiteral("Les zircons sont discordants et leur discordia ne coupe la "
                                    "concordia qu'une fois.");
  return r;
}

// Before t2, with no reheating, or exactly at t2 before the loss, the point sits on the concordia
// at the elapsed age, clamped at 0 before crystallisation. After t2 it mixes two curve points.
// Example: T1 = 2000, T2 = 500, loss 0.3 today gives 0.7·C(2000) + 0.3·C(500), 30 % of the way
// along the chord towards C(500).
QPointF ZirconAt(const TZirconHistory& history, double loss, double agoMa, bool lost) {
  const double elapsed = std::max(0.0, history.T1Ma - agoMa);
  if (history.T2Ma <= 0 || agoMa > history.T2Ma || (agoMa == history.T2Ma && !lost))
    return ConcordiaPoint(elapsed);
  // After the loss: what was kept grows as the concordia does, the new lead starts from zero.
  const QPointF kept = ConcordiaPoint(elapsed), fresh = ConcordiaPoint(history.T2Ma - agoMa);
  return (1 - loss) * kept + loss * fresh;
}

// A negative count gives none. Without random losses they are evenly spread: with n = 4, they are
// 0.125, 0.375, 0.625 and 0.875. The generator is seeded from the settings' code.
std::vector<double> LossFractions(const TZirconSettings& settings) {
  const int n = std::max(settings.Count, 0);
  std::vector<double> losses(n);
  TGenerator g(SeedOfCode(settings.Code) ^ 0x21c0);
  for (int i = 0; i < n; ++i)
    losses[i] = settings.RandomLosses ? g.Uniform() : (i + 0.5) / n;
  return losses;
}

std::vector<TMeasuredPoint> MeasureZircons(const TZirconHistory& history, double precision,
                                           std::uint64_t seed) {
  TGenerator g(seed);
  std::vector<TMeasuredPoint> points;
  for (double loss : history.Losses) {
    const QPointF truth = ZirconAt(history, loss, 0);
    // e68 scales both ratios and e76 only x. So x's relative σ is precision·√2, and ρ = p² / (p ·
    // √2 p) = 1/√2, as set below.
    const double e68 = precision * g.Normal(), e76 = precision * g.Normal();
    TMeasuredPoint p;
    p.Y = truth.y() * (1 + e68);
    p.X = truth.x() * (1 + e68) * (1 + e76);
    p.SigmaY = precision * std::abs(p.Y);
    p.SigmaX = std::sqrt(2.0) * precision * std::abs(p.X);
    p.Rho = 1 / std::sqrt(2.0);
    points.push_back(p);
  }
  return points;
}

}  // namespace halvora
