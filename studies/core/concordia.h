#pragma once

// Uranium-lead ages of zircons: the concordia, the discordia of zircons that lost lead and its two
// ages, and the concordia age of concordant zircons. Ratios are radiogenic: 207Pb*/235U and
// 206Pb*/238U (Wetherill's diagram), or 238U/206Pb* and 207Pb*/206Pb* (Tera and Wasserburg's).

#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "studies/core/isochron_fit.h"

namespace halvora {

// The concordia at `ageMa`: (207Pb*/235U, 206Pb*/238U) = (e^(λ235 t) − 1, e^(λ238 t) − 1).
QPointF ConcordiaPoint(double ageMa);

// A point of Wetherill's diagram in Tera and Wasserburg's: (1 / y, x / (137.88 y)); with its
// errors and their correlation carried through.
QPointF ToTeraWasserburg(QPointF wetherill);
TMeasuredPoint ToTeraWasserburg(const TMeasuredPoint& wetherill);

// The error ellipse of `p` at `scale` σ (the points where the Mahalanobis distance is `scale`),
// as `segments` + 1 points, the last the first again.
std::vector<QPointF> ErrorEllipse(const TMeasuredPoint& p, double scale, int segments);
// The same for ellipses drawn by the thousand: the circle of radius `scale` cut into `segments`
// (its first point repeated at its end) made once, and each point's ellipse carried from it into
// `ellipse`, whose room is kept from one point to the next.
std::vector<QPointF> ScaledCircle(double scale, int segments);
void ErrorEllipse(const TMeasuredPoint& p, const std::vector<QPointF>& circle,
                  std::vector<QPointF>& ellipse);

// The ages, in Ma and ascending, at which the line y = a + b x of Wetherill's diagram meets the
// concordia between −4600 and 10 000 Ma: none, one or two.
std::vector<double> ConcordiaIntersections(double a, double b);

// An age with its 2σ, in Ma.
struct TAgeWithError {
  double AgeMa = 0, TwoSigma = 0;
};

// What a set of zircons says: a discordia and where it meets the concordia, or the concordia age
// of one concordant cluster, or why neither.
struct TUPbAnalysis {
  enum class TKind { None, Discordia, Concordant };
  TKind Kind = TKind::None;
  QString Reason;  // Kind None, or a discordia with fewer than two ages: why, in French
  std::optional<TYorkFit> Fit;
  // Discordia: the ages where it meets the concordia, the upper (older) first; their 2σ from the
  // covariance of the intercept and the slope, times `Widening`.
  std::vector<TAgeWithError> Intercepts;
  // Concordant: the concordia age, its 2σ times `Widening`. Whenever a concordia age could be
  // computed: the MSWD of concordance (one degree of freedom) and of the points about their
  // mean (equivalence), with their probabilities.
  std::optional<TAgeWithError> Concordia;
  double MswdConcordance = 0, ProbabilityConcordance = 0;
  double MswdEquivalence = 0, ProbabilityEquivalence = 0;
  // √MSWD when the points scatter more than their errors (probability below 0.05), else 1.
  double Widening = 1;
};

// Zircons are one group when the probability of their scatter about their mean reaches this.
constexpr double kEquivalentFrom = 0.001;

// The zircons of `points` (Wetherill's ratios, their 1σ and correlation) read as one concordant
// cluster when they are one group (equivalence) on the concordia (concordance: a χ² of one degree
// of freedom reached with a probability of 0.05 at least), else as a discordia.
TUPbAnalysis AnalyseZircons(const std::vector<TMeasuredPoint>& points);

// The concordia age (Ludwig, 1998) of points taken as one cluster: the age whose concordia point
// is closest to their weighted mean, weighted by the mean's covariance; nothing when the points
// have no errors or no such age.
std::optional<TAgeWithError> ConcordiaAge(const std::vector<TMeasuredPoint>& points,
                                          double* mswdConcordance = nullptr,
                                          double* mswdEquivalence = nullptr);

// 2σ of the age where the discordia `fit` meets the concordia at `ageMa`, from the covariance of
// its intercept and slope (first-order propagation through the intercept equation).
double InterceptTwoSigma(double ageMa, const TYorkFit& fit);

// The history of zircons that crystallise at T1 and lose, at T2, a share of their radiogenic lead
// each (T2 = 0: no loss).
struct TZirconHistory {
  double T1Ma = 2000, T2Ma = 500;
  std::vector<double> Losses;  // 0 to 1, one per zircon
};

// Wetherill's point of a zircon that loses `loss` of its lead, seen at `agoMa` before today: after
// the loss when `agoMa` is younger than T2, or at T2 itself when `lost`.
QPointF ZirconAt(const TZirconHistory& history, double loss, double agoMa, bool lost = false);

// What the model window is given: t1 and t2 in Ga, the zircons and their losses (evenly spread,
// or drawn from `Code`), and the analysis's relative 1σ on 206Pb/238U and on 207Pb/206Pb.
struct TZirconSettings {
  double T1Ga = 2.0, T2Ga = 0.5;
  int Count = 10;
  bool RandomLosses = false;
  QString Code = QStringLiteral("1");
  double Precision = 0.005;
};

// The losses of the zircons: evenly spread over (0, 1), or drawn from the code.
std::vector<double> LossFractions(const TZirconSettings& settings);

// Today's zircons of `history` as measured, scattered with their errors by draws from `seed`:
// 206Pb/238U and 207Pb/206Pb each with relative 1σ `precision`, so 207Pb/235U carries √2 of it
// and the two ratios of Wetherill's diagram are correlated (ρ = 1/√2).
std::vector<TMeasuredPoint> MeasureZircons(const TZirconHistory& history, double precision,
                                           std::uint64_t seed);

}  // namespace halvora
