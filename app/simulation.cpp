/*
 * Turns a slider position into a time and computes what one time step shows in each mode: the
 * percent of parent left, the atoms left per box, the value line, and either a curve height or the
 * isochron's points and slope. Positions map to time through StepsPerUnit, divided by a factor
 * outside the "Ga" unit. A TDecayDraw is built once from a seed and can stand in for the law's
 * rounded counts in the decay-law mode; ComputeTimeStep works out the law first and then
 * overwrites the counts from the draw. The remaining helpers build axis scales and format the
 * texts shown beside the graph.
 */
#include "app/simulation.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/format.h"

namespace halvora {

namespace {

// Rubidium-strontium samples: initial 87Rb/86Sr of A, B and C, and their common 87Sr/86Sr.
constexpr std::array<long double, 3> kRbSrX0 = {2.89L, 0.72L, 0.289L};
// The intercept all three Rb-Sr samples share at time 0, and the point the isochron starts from.
constexpr long double kInitialSr = 0.71L;
// Lead samples: 238U/204Pb of each, the primordial lead and today's 238U/235U.
constexpr std::array<long double, 3> kLeadMu = {9.3934L, 269.8116L, 44.033L};
constexpr long double kPrimordial206 = 9.307L;
constexpr long double kPrimordial207 = 10.294L;
constexpr long double kUraniumRatioToday = 137.88L;

// Expects step.T and step.P1 to be set for the same time. Rb-Sr: each sample loses 87Rb as e^(−λt)
// and gains the same amount of 87Sr, so every sample lies on one line through the shared
// intercept.
void ComputeIsochron(const TSimulation& s, TTimeStep& step) {
  const long double t = step.T;
  if (s.SimulationMode == smRubidiumStrontium) {
    const long double e = std::exp(-static_cast<long double>(s.Lambda1) * t);
    for (int k = 0; k < 3; ++k) {
      step.SampleX[k] = double(kRbSrX0[k] * e);
      step.SampleY[k] = double(kInitialSr + kRbSrX0[k] * (1 - e));
    }
    step.StartX = 0;
    step.StartY = double(kInitialSr);
    // The slope is (1 − e)/e = e^(λt) − 1, and this equals 100/P1 − 1 because P1 = 100·e^(−λt).
    // For example, P1 = 50 gives a slope of 1.
    step.Slope = double(100.0L / step.P1 - 1);
    step.ValueText = t > 0 ? QStringLiteral("pente de la droite = ") +
                                 FormatFloat(QStringLiteral("0.#####"), step.Slope) +
                                 QStringLiteral("   ")
                           : QStringLiteral("pente de la droite =0");
  } else {
    // Lead: both coordinates are linear in the sample's 238U/204Pb, so the slope
    // g235/(137.88·g238) is the same for every sample. Any sample can give the slope, and sample B
    // is used here.
    const long double g238 = std::exp(static_cast<long double>(s.Lambda1) * t) - 1;
    const long double g235 = std::exp(static_cast<long double>(s.Lambda2) * t) - 1;
    for (int k = 0; k < 3; ++k) {
      step.SampleX[k] = double(g238 * kLeadMu[k] + kPrimordial206);
      step.SampleY[k] = double(g235 * kLeadMu[k] / kUraniumRatioToday + kPrimordial207);
    }
    step.StartX = double(kPrimordial206);
    step.StartY = double(kPrimordial207);
    // At time 0 every sample stands on the primordial lead: the slope is its limit there,
    // λ235 / (137.88 λ238).
    step.Slope =
        t > 0 ? (step.SampleY[1] - step.StartY) / (step.SampleX[1] - step.StartX)
              : double(static_cast<long double>(s.Lambda2) / (kUraniumRatioToday * s.Lambda1));
    step.ValueText = QStringLiteral("pente de la droite = ") +
                     FormatFloat(QStringLiteral("0.####"), step.Slope) + QStringLiteral("   ");
  }
}

}  // namespace

// llrint follows the current rounding mode, which is round-to-nearest-even by default: 2.5 gives 2
// and 3.5 gives 4.
int RoundHalfEven(long double value) {
  return static_cast<int>(std::llrint(value));
}

// Below one "Ga" a step is F / StepsPerUnit of the unit: 5 years for 100000 years, 0.5 Ma for
// 500 Ma, so that every range has a slider of a few thousand steps at most.
static int UnitsPerStepFactor(const TSimulation& s) {
  // The thresholds look at TimeMax alone, whatever the unit: 100000 gives 5000, 500 gives 500, and
  // 200 gives 100.
  if (s.TimeMax > 1000) return 5000;
  if (s.TimeMax >= 500) return 500;
  return 100;
}

// With "Ga", 5 Ga at 1000 steps per unit gives 5000 positions. Otherwise the product is formed in
// 64 bits before the division: 500 Ma at 1000 steps gives 500·1000/500 = 1000 positions of 0.5 Ma
// each.
int SliderMax(const TSimulation& s) {
  if (s.TimeUnit == QStringLiteral("Ga")) return s.TimeMax * s.StepsPerUnit;
  return static_cast<int>(static_cast<long long>(s.TimeMax) * s.StepsPerUnit /
                          UnitsPerStepFactor(s));
}

// Reverses SliderMax: with 500 Ma and 1000 steps, position 1000 gives 1000·500/1000 = 500. A zero
// StepsPerUnit gives time 0 instead of a division by zero.
float SliderTime(const TSimulation& s, int position) {
  if (s.StepsPerUnit == 0) return 0;
  if (s.TimeUnit == QStringLiteral("Ga")) return static_cast<float>(position) / s.StepsPerUnit;
  return static_cast<float>(static_cast<double>(position) * UnitsPerStepFactor(s) / s.StepsPerUnit);
}

float PercentLeft(float lambda, float t) {
  return static_cast<float>(100.0L * std::exp(-static_cast<long double>(lambda) * t));
}

QString TickLabel(double value) {
  return FloatToStr(value).left(6);
}

// The Y labels fall at low + (high − low)·i/4; a range of 0..1 gives 0, 0.25, 0.5, 0.75 and 1.
// Only the first min(xTicks, 5) X labels are filled.
TAxisScale EvenScale(double low, double high, double xStep, int xTicks) {
  TAxisScale scale;
  scale.PlotYMin = low;
  scale.PlotYMax = high;
  for (int i = 0; i < 5; ++i) scale.YLabels[i] = TickLabel(low + (high - low) * i / 4);
  for (int j = 0; j < xTicks && j < 5; ++j) scale.XLabels[j] = TickLabel(xStep * j);
  return scale;
}

TAxisScale PotassiumArgonScale(int maxMa) {
  TAxisScale scale;
  scale.YLabels[0] = QStringLiteral("0");
  if (maxMa > 1000) {
    // Above 1000 Ma the ratio outgrows the proportional rule: two fixed ranges.
    const double top = maxMa > 1300 ? 0.16 : 0.12;
    scale.PlotYMax = top;
    for (int i = 1; i <= 4; ++i) scale.YLabels[i] = TickLabel(top * i / 4);
  } else {
    scale.PlotYMax = maxMa * 8e-5;
    for (int i = 1; i <= 4; ++i) scale.YLabels[i] = TickLabel(maxMa * (2.0 * i) * 1e-5);
  }
  // The truncated quarter is used, so 150 Ma gives X labels 0, 37, 75, 111 and 150.
  const int quarter = maxMa / 4;
  const int ticks[5] = {0, quarter, maxMa / 2, quarter * 3, maxMa};
  for (int j = 0; j < 5; ++j) scale.XLabels[j] = TickLabel(ticks[j]);
  return scale;
}

QString UraniumRatioText(long double ratio, float t) {
  // At time 0 the formation constant is shown with three decimals, and the ratio passed in is
  // ignored.
  if (t == 0)
    return QStringLiteral("238 U / 235 U = ") +
           FormatFloat(QStringLiteral("0.000"), kUraniumRatioAtFormation);
  return QStringLiteral("238 U / 235 U = ") + FormatFloat(QStringLiteral("##0.## "), ratio) +
         QStringLiteral("   ");
}

// The constant is the sum over both branches when there are two daughters. Each atom gets one
// decay time for good, so moving the slider only reads the sorted times.
TDecayDraw::TDecayDraw(const TSimulation& s, std::uint64_t seed) {
  std::mt19937_64 bits(seed);
  // -ln U for U uniform in (0, 1]: an exponential time with a mean of one.
  const auto exponential = [&bits] { return -std::log1p(-double(bits() >> 11) * 0x1.0p-53); };
  const double lambda = double(s.Lambda1) + (s.TwoDaughters ? s.Lambda2 : 0);
  // A constant that is zero or NaN leaves the draw empty, so callers keep the law's counts.
  if (!(lambda > 0)) return;
  std::vector<float> all;
  for (int i = 0; i < std::min(s.BoxCount, kMaxBoxes); ++i) {
    for (int a = 0; a < s.InitialParent[i]; ++a) {
      const float t = float(exponential() / lambda);
      times_[i].push_back(t);
      all.push_back(t);
      if (s.TwoDaughters) {
        // The branch is chosen with probability λ1/(λ1 + λ2), and the atom's time goes into that
        // branch's list for all boxes together.
        const bool firstBranch = double(bits() >> 11) * 0x1.0p-53 < s.Lambda1 / lambda;
        (firstBranch ? first_ : second_).push_back(t);
      }
    }
    // The times are sorted so that Left and the Decayed counts can use binary search.
    std::sort(times_[i].begin(), times_[i].end());
  }
  std::sort(first_.begin(), first_.end());
  std::sort(second_.begin(), second_.end());
  total_ = int(all.size());
  if (total_ == 0) return;
  // Half remain once ⌈N0 / 2⌉ have decayed.
  std::sort(all.begin(), all.end());
  // For N = 4 this takes the 2nd decay time, and for N = 5 the 3rd.
  halfLife_ = all[(total_ + 1) / 2 - 1];
}

// Counts the times strictly after t, so an atom that decays exactly at t is already gone. The box
// index is not checked against kMaxBoxes.
int TDecayDraw::Left(int box, float t) const {
  const std::vector<float>& times = times_[box];
  return int(times.end() - std::upper_bound(times.begin(), times.end(), t));
}

int TDecayDraw::DecayedFirst(float t) const {
  return int(std::upper_bound(first_.begin(), first_.end(), t) - first_.begin());
}

int TDecayDraw::DecayedSecond(float t) const {
  return int(std::upper_bound(second_.begin(), second_.end(), t) - second_.begin());
}

namespace {

// A half-life with four significant digits, its thousands set apart: the law's as the guide
// gives it ("5 730", "4,468"), without what a λ in single precision leaks into its last places.
QString HalfLifeText(double value) {
  // The number of decimals is 3 − ⌊log10|v|⌋, clamped to 0..6. For example, 5730 gets 0 decimals
  // and 4.468 gets 3.
  const int decimals = std::clamp(3 - int(std::floor(std::log10(std::abs(value)))), 0, 6);
  return GroupThousands(FormatFloat(
      decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0"),
      value));
}

}  // namespace

QString MeasuredHalfLifeText(const TSimulation& s, const TDecayDraw& draw, float t) {
  // The text stays empty until the slider time reaches the draw's own half-life. The law's value
  // is ln 2 divided by the summed constant.
  if (draw.Empty() || t < draw.MeasuredHalfLife()) return QString();
  const double lambda = double(s.Lambda1) + (s.TwoDaughters ? s.Lambda2 : 0);
  // Years said as the guide says them.
  const QString unit = s.TimeUnit == QStringLiteral("années") ? QStringLiteral("ans") : s.TimeUnit;
  return QStringLiteral("T½ mesurée sur ce tirage\u00a0: %1\u00a0%3 (loi\u00a0: %2\u00a0%3)")
      .arg(HalfLifeText(draw.MeasuredHalfLife()), HalfLifeText(std::log(2.0) / lambda), unit);
}

// Works in a fixed order: time and age text, the law's percent and rounded counts, the
// two-daughter split, the counts from the draw, then the value line of the mode. Each later stage
// may overwrite what an earlier one set.
TTimeStep ComputeTimeStep(const TSimulation& s, int position, const TDecayDraw* draw) {
  TTimeStep step;
  const float t = SliderTime(s, position);
  step.T = t;
  step.AgeText =
      FormatFloat(QStringLiteral("######0.### "), t) + s.TimeUnit + QStringLiteral("    ");
  step.P1 = PercentLeft(s.Lambda1, t);
  const bool hasParent2 = !s.Parent2Name.isEmpty();
  if (hasParent2) step.P2 = PercentLeft(s.Lambda2, t);
  for (int i = 0; i < std::min(s.BoxCount, kMaxBoxes); ++i) {
    // For example, 251 atoms at P1 = 50 give 125.5, which rounds to 126. Left1 always uses λ1
    // alone, even when there are two daughters.
    step.Left1[i] = RoundHalfEven(s.InitialParent[i] * static_cast<long double>(step.P1) / 100);
    if (hasParent2)
      step.Left2[i] = RoundHalfEven(s.InitialParent2[i] * static_cast<long double>(step.P2) / 100);
  }

  if (s.TwoDaughters) {
    const long double sum = static_cast<long double>(s.Lambda1) + s.Lambda2;
    // From here on, P1 is the percent left under both branches, and every later use reads this
    // value.
    step.P1 = PercentLeft(static_cast<float>(sum), t);
    const int n0 = s.InitialParent[0];
    const long double decayed = (1 - step.P1 / 100.0L) * n0;
    // Argon fills atom indices from 0 upward. Calcium counts down from n0, so atoms at index
    // CalciumLevel or above are calcium. The clamps keep both levels within 0..n0, and only box 0
    // is used.
    step.Argon = std::clamp(RoundHalfEven(decayed * s.Lambda1 / sum), 0, n0);
    const int calcium = RoundHalfEven(decayed * s.Lambda2 / sum);
    step.CalciumLevel = std::clamp(n0 - calcium, 0, n0);
  }
  // Only the decay-law mode takes counts from the draw. CountedHeight is the fraction left, or 0
  // when no atoms started.
  if (draw && !draw->Empty() && s.SimulationMode == smDecayLaw) {
    int left = 0, initial = 0;
    for (int i = 0; i < std::min(s.BoxCount, kMaxBoxes); ++i) {
      step.Left1[i] = draw->Left(i, t);
      left += step.Left1[i];
      initial += s.InitialParent[i];
    }
    if (s.TwoDaughters) {
      const int n0 = s.InitialParent[0];
      step.Argon = draw->DecayedFirst(t);
      step.CalciumLevel = n0 - draw->DecayedSecond(t);
    }
    step.CountedLeft = left;
    step.CountedHeight = initial > 0 ? static_cast<long double>(left) / initial : 0;
  }

  const long double p1 = step.P1;
  switch (s.SimulationMode) {
    case smDecayLaw:
      step.ValueText = QStringLiteral("N/No = ") + FormatFloat(QStringLiteral("##0.#### %"), p1) +
                       QString(12, QLatin1Char(' '));
      step.CurveHeight = p1 / 100;
      break;
    case smCarbon14: {
      // 13.56 cpm/g is the activity at 100 %. The height divides the activity by 14, so full
      // activity stands at about 0.969 of the axis.
      const long double activity = 13.56L * p1 / 100;
      step.ValueText = QStringLiteral("Radioact. = ") +
                       FormatFloat(QStringLiteral("#0.#### cpm/g"), activity) +
                       QString(10, QLatin1Char(' '));
      step.CurveHeight = 13.56L * p1 / 1400;
      break;
    }
    case smPotassiumArgon: {
      // 100/p1 − 1 is the number of decays per atom left; the factor λ1/(λ1 + λ2) keeps the first
      // branch's share of them. The height is measured against PlotYMin..PlotYMax and falls
      // outside 0..1 beyond that range.
      const long double ratio =
          s.Lambda1 / (static_cast<long double>(s.Lambda1) + s.Lambda2) * (100 / p1 - 1);
      step.ValueText = QStringLiteral("40 Ar/40 K = ") +
                       FormatFloat(QStringLiteral("#0.######"), ratio) +
                       QString(10, QLatin1Char(' '));
      step.CurveHeight = (ratio - s.PlotYMin) / (s.PlotYMax - s.PlotYMin);
      break;
    }
    case smUraniumNucleosynthesis: {
      // The ratio grows from 1.505 when Lambda2 exceeds Lambda1. A height of 1 stands for a ratio
      // of 200.
      const long double ratio = kUraniumRatioAtFormation *
                                std::exp((static_cast<long double>(s.Lambda2) - s.Lambda1) * t);
      step.ValueText = UraniumRatioText(ratio, t);
      step.CurveHeight = ratio / 200;
      break;
    }
    case smRubidiumStrontium:
    case smLeadIsotopes:
      ComputeIsochron(s, step);
      break;
    default:
      break;
  }
  return step;
}

std::optional<std::array<int, 3>> HalfLifePositions(const TSimulation& s) {
  // Returns nothing outside the decay law, when StepsPerUnit is zero, or when the constant is not
  // positive.
  if (s.SimulationMode != smDecayLaw || s.StepsPerUnit == 0) return std::nullopt;
  const long double lambda =
      s.TwoDaughters ? static_cast<long double>(s.Lambda1) + s.Lambda2 : s.Lambda1;
  if (!(lambda > 0)) return std::nullopt;
  // The time of one slider position, in the unit of lambda.
  const long double perPosition =
      s.TimeUnit == QStringLiteral("Ga")
          ? 1.0L / s.StepsPerUnit
          : static_cast<long double>(UnitsPerStepFactor(s)) / s.StepsPerUnit;
  const long double halfLife = std::log(2.0L) / lambda;
  std::array<int, 3> positions{};
  // In Ga with 1000 steps per unit and λ = ln 2 / 4.468, the positions are 4468, 8936 and 13404.
  // They are not limited to SliderMax.
  for (int k = 0; k < 3; ++k) positions[k] = RoundHalfEven((k + 1) * halfLife / perPosition);
  return positions;
}

QString AtomCounts(const TSimulation& s, const TTimeStep& step) {
  if (s.SimulationMode != smDecayLaw) return QString();
  int left = 0, initial = 0;
  for (int i = 0; i < std::min(s.BoxCount, kMaxBoxes); ++i) {
    left += step.Left1[i];
    initial += s.InitialParent[i];
  }
  // With two daughters, Left1 came from λ1 alone, so the total is recomputed from P1, which covers
  // both branches. A count from the draw replaces both.
  if (s.TwoDaughters) left = RoundHalfEven(initial * static_cast<long double>(step.P1) / 100);
  if (step.CountedLeft) left = *step.CountedLeft;
  // The atoms counted, beside the law's N/No of the value line: their share on the same footing.
  return QStringLiteral(
             "Atomes comptés\u00a0: N = %1, No = %2 (%3\u00a0%)\u00a0; atomes fils\u00a0: %4")
      .arg(left)
      .arg(initial)
      .arg(FormatFloat(QStringLiteral("##0.#"), initial > 0 ? 100.0L * left / initial : 0))
      .arg(initial - left);
}

}  // namespace halvora
