#include "plot/model/statistics.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

#include "platform/errors.h"

namespace halvora {

const char* const kNoStatisticsMessage =
    "No Statistics are available unless more than one point exists";
const char* const kNoDevianceMessage =
    "No skew/kurtosis are available because there is no deviance in the data";

int MedianRank(int n) {
  return n % 2 == 0 ? n / 2 : n / 2 + 1;
}

void DescribeSortedValues(const std::vector<double>& values, double tolerance,
                          TSeriesStatistics& into) {
  const int n = static_cast<int>(values.size());
  if (n < 2) {
    into.ErrorMessage = QString::fromLatin1(kNoStatisticsMessage);
    into.HasError = true;
    if (n == 0) {
      into.N = 0;
      into.Total = 0;
    }
    return;
  }
  into.ErrorMessage.clear();
  into.HasError = false;
  into.N = n;
  double total = 0;
  for (double v : values) total += v;
  into.Total = total;
  into.Mean = total / n;

  // Deviations from the mean rather than raw sums of squares: the same formula, without the
  // loss of every digit when the values are large and close together. Sorted values that are
  // all equal have no deviance at all, whatever the rounding of the mean.
  const bool constant = values.front() == values.back();
  double sum2 = 0, sum3 = 0, sum4 = 0;
  if (!constant) {
    for (double v : values) {
      const double d = v - into.Mean, d2 = d * d;
      sum2 += d2;
      sum3 += d2 * d;
      sum4 += d2 * d2;
    }
  }
  into.StdDev = std::sqrt(sum2 / (n - 1));
  if (constant || sum2 == 0) {
    into.ErrorMessage = QString::fromLatin1(kNoDevianceMessage);
    into.Skewness = into.Kurtosis = 0;
  } else {
    const double s = into.StdDev;
    into.Skewness = sum3 / (n * s * s * s);
    into.Kurtosis = sum4 / (n * s * s * s * s) - 3;
  }

  // Mode: runs of values within the tolerance of the run's first value; the longest run wins,
  // valued where it became the longest.
  int best = 0, run = 0;
  double runStart = 0;
  for (int i = 0; i < n; ++i) {
    if (i == 0 || std::fabs(values[i] - runStart) > tolerance) {
      runStart = values[i];
      run = 0;
    }
    if (++run > best) {
      best = run;
      into.Mode = values[i];
    }
  }

  auto at = [&](int rank) { return rank >= 1 && rank <= n ? values[rank - 1] : 0.0; };
  into.Median = at(MedianRank(n));
  into.LowerQuartile = at(n / 4);
  into.UpperQuartile = at(n - n / 4);
  into.LowerQuintile = at(n / 5);
  into.UpperQuintile = at(n - n / 5);
}

double LnGamma(double x) {
  static const double kCoefficients[6] = {76.18009173,  -86.50532033,   24.01409822,
                                          -1.231739516, 0.120858003e-2, -0.536382e-5};
  const double y = x - 1;
  const double tmp = (y + 0.5) * std::log(y + 5.5) - (y + 5.5);
  double series = 1;
  for (int j = 0; j < 6; ++j) series += kCoefficients[j] / (y + j + 1);
  return tmp + std::log(2.50662827465 * series);
}

namespace {

// The continued fraction of the incomplete beta function, renormalised at every step.
double BetaContinuedFraction(double a, double b, double x) {
  double am = 1, bm = 1, az = 1;
  double bz = 1 - (a + b) * x / (a + 1);
  for (int m = 1; m <= 100; ++m) {
    const double previous = az;
    double d = m * (b - m) * x / ((a - 1 + 2 * m) * (a + 2 * m));
    const double ap = az + d * am, bp = bz + d * bm;
    d = -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 1 + 2 * m));
    const double app = ap + d * az, bpp = bp + d * bz;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1;
    if (std::fabs(az - previous) < 3e-7 * std::fabs(az)) return az;
  }
  throw EPlotError("internal data error in correlation");
}

}  // namespace

double IncompleteBeta(double a, double b, double x) {
  if (!(x >= 0 && x <= 1)) throw EPlotError("Invalid internal data, Correlation");
  // At the ends the prefactor vanishes (the logarithm of 0 would be undefined).
  const double bt = x == 0 || x == 1 ? 0.0
                                     : std::exp(LnGamma(a + b) - LnGamma(a) - LnGamma(b) +
                                                a * std::log(x) + b * std::log(1 - x));
  if (x < (a + 1) / (a + b + 2)) return bt * BetaContinuedFraction(a, b, x) / a;
  return 1 - bt * BetaContinuedFraction(b, a, 1 - x) / b;
}

namespace {

// Doubles mapped to unsigned integers of the same order, so that value ranges can be split
// evenly whatever their magnitude.
std::uint64_t OrderKey(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v);  // -0 sorts as +0
  return bits & 0x8000000000000000ull ? ~bits : bits | 0x8000000000000000ull;
}

double FromOrderKey(std::uint64_t key) {
  return std::bit_cast<double>(key & 0x8000000000000000ull ? key & ~0x8000000000000000ull : ~key);
}

class TSlopes {
 public:
  TSlopes(const std::vector<double>& x, const std::vector<double>& y, double tolerance)
      : x_(x), y_(y), first_(x.size()) {
    // Points are sorted by x: the first partner far enough from point i only moves right.
    const std::size_t n = x.size();
    std::size_t j = 0;
    for (std::size_t i = 0; i < n; ++i) {
      j = std::max(j, i + 1);
      while (j < n && !(x[j] - x[i] > tolerance)) ++j;
      first_[i] = j;
      count_ += static_cast<std::int64_t>(n - j);
    }
  }

  std::int64_t Count() const { return count_; }

  // `count` slopes of pairs drawn at random, every pair as likely, into `out` (from `seed`, so
  // results repeat): a point and a partner drawn anywhere, kept when the partner is one of its
  // pairs.
  void Sample(double* out, std::size_t count, std::uint64_t seed) const {
    const std::uint64_t n = x_.size();
    // Two points of 0 … n − 1 from each number of splitmix64, by multiplying (Lemire): the
    // sample costs little beside the pass it prepares.
    auto next = [&seed] {
      std::uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      return z ^ (z >> 31);
    };
    for (std::size_t k = 0; k < count; ++k) {
      std::size_t i, j;
      do {
        const std::uint64_t r = next();
        i = static_cast<std::size_t>(((r >> 32) * n) >> 32);
        j = static_cast<std::size_t>(((r & 0xFFFFFFFFull) * n) >> 32);
      } while (j < first_[i]);
      out[k] = (y_[i] - y_[j]) / (x_[i] - x_[j]);
    }
  }

  // What one pass over the pairs of the points [begin, end) and their partners finds: the sum
  // of the slopes' deviations from `shift` and of their squares, the slopes below `low`, and
  // those in [low, high] (collected while `room` lasts, shared by every part of a pass, counted
  // all the same).
  struct TPass {
    double Sum = 0, Squares = 0;
    std::int64_t Below = 0, Inside = 0;
  };
  TPass Pass(std::size_t begin, std::size_t end, double shift, double low, double high,
             std::vector<double>& bracket, std::atomic<std::int64_t>& room) const;

  // The points split into `parts` runs of about as many pairs each: part k is
  // [bounds[k], bounds[k + 1]).
  std::vector<std::size_t> Split(int parts) const {
    std::vector<std::size_t> bounds{0};
    const std::size_t n = x_.size();
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < n; ++i) {
      seen += static_cast<std::int64_t>(n - first_[i]);
      if (seen * parts >= count_ * static_cast<std::int64_t>(bounds.size()) &&
          static_cast<int>(bounds.size()) < parts)
        bounds.push_back(i + 1);
    }
    while (static_cast<int>(bounds.size()) <= parts) bounds.push_back(n);
    return bounds;
  }

  // Calls visit(slope) for every pair, in pair order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    const std::size_t n = x_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const double xi = x_[i], yi = y_[i];
      for (std::size_t j = first_[i]; j < n; ++j) visit((yi - y_[j]) / (xi - x_[j]));
    }
  }

 private:
  const std::vector<double>& x_;
  const std::vector<double>& y_;
  std::vector<std::size_t> first_;
  std::int64_t count_ = 0;
};

// Four slopes at a time: the pass runs on vector registers (two SSE2 halves, or one AVX2
// register where the processor has it), which is where the time of a long series goes.
using TVector = double __attribute__((vector_size(32)));
using TMask = std::int64_t __attribute__((vector_size(32)));

__attribute__((target_clones("avx2", "default"))) TSlopes::TPass TSlopes::Pass(
    std::size_t begin, std::size_t end, double shift, double low, double high,
    std::vector<double>& bracket, std::atomic<std::int64_t>& room) const {
  TPass pass;
  const std::size_t n = x_.size();
  const double* const x = x_.data();
  const double* const y = y_.data();
  TVector sum{}, squares{};
  TMask below{};
  auto inside = [&](double s) {
    ++pass.Inside;
    if (room.fetch_sub(1, std::memory_order_relaxed) > 0) bracket.push_back(s);
  };
  for (std::size_t i = begin; i < end; ++i) {
    const double xi = x[i], yi = y[i];
    std::size_t j = first_[i];
    for (; j + 4 <= n; j += 4) {
      TVector xj, yj;
      std::memcpy(&xj, x + j, sizeof xj);
      std::memcpy(&yj, y + j, sizeof yj);
      const TVector s = (yi - yj) / (xi - xj);
      const TVector d = s - shift;
      sum += d;
      squares += d * d;
      below -= s < low;  // a true lane is -1
      const TMask in = (s >= low) & (s <= high);
      if ((in[0] | in[1] | in[2] | in[3]) != 0) [[unlikely]] {
        for (int k = 0; k < 4; ++k)
          if (in[k]) inside(s[k]);
      }
    }
    for (; j < n; ++j) {
      const double s = (yi - y[j]) / (xi - x[j]);
      const double d = s - shift;
      pass.Sum += d;
      pass.Squares += d * d;
      pass.Below += s < low;
      if (s >= low && s <= high) [[unlikely]]
        inside(s);
    }
  }
  pass.Sum += (sum[0] + sum[1]) + (sum[2] + sum[3]);
  pass.Squares += (squares[0] + squares[1]) + (squares[2] + squares[3]);
  pass.Below += below[0] + below[1] + below[2] + below[3];
  return pass;
}

// Values collected at once for the final selection; beyond it the range is split further.
constexpr std::int64_t kCollectLimit = 4'000'000;
constexpr int kBins = 4096;
constexpr std::int64_t kSampleSize = 1 << 20;
// The parts of the sample and of the pass over every pair, run on as many threads as there are
// processors. Their number is fixed, whatever the processors: each part keeps what it finds,
// added up in part order, so the results never depend on how many threads ran the parts.
constexpr int kParts = 16;

template <typename Work>
void RunParts(Work work) {
  std::atomic<int> next{0};
  auto run = [&] {
    for (int part = next++; part < kParts; part = next++) work(part);
  };
  const int threads =
      static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(kParts)));
  std::vector<std::thread> helpers;
  for (int k = 1; k < threads; ++k) helpers.emplace_back(run);
  run();
  for (std::thread& helper : helpers) helper.join();
}

// The value of 0-based rank `rank` among the values of every part: the values are counted in
// bins of equal key width between their extremes, and only the bin of the rank is ordered.
double SelectAmong(const std::vector<std::vector<double>>& parts, std::int64_t rank) {
  std::uint64_t low = std::numeric_limits<std::uint64_t>::max(), high = 0;
  for (const std::vector<double>& part : parts)
    for (double v : part) {
      const std::uint64_t k = OrderKey(v);
      low = std::min(low, k);
      high = std::max(high, k);
    }
  const std::uint64_t width = (high - low) / kBins + 1;
  std::vector<std::int64_t> counts(kBins, 0);
  for (const std::vector<double>& part : parts)
    for (double v : part) ++counts[(OrderKey(v) - low) / width];
  int bin = 0;
  while (counts[bin] <= rank) rank -= counts[bin++];
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(counts[bin]));
  for (const std::vector<double>& part : parts)
    for (double v : part)
      if ((OrderKey(v) - low) / width == static_cast<std::uint64_t>(bin)) values.push_back(v);
  std::nth_element(values.begin(), values.begin() + rank, values.end());
  return values[static_cast<std::size_t>(rank)];
}

// The value of 0-based rank `rank` among the slopes whose keys lie in [low, high], of which
// `below` slopes lie under low.
double SelectInRange(const TSlopes& slopes, std::uint64_t low, std::uint64_t high,
                     std::int64_t below, std::int64_t inRange, std::int64_t rank) {
  for (;;) {
    if (low == high) return FromOrderKey(low);
    if (inRange <= kCollectLimit) {
      std::vector<double> values;
      values.reserve(static_cast<std::size_t>(inRange));
      slopes.ForEach([&](double s) {
        const std::uint64_t k = OrderKey(s);
        if (k >= low && k <= high) values.push_back(s);
      });
      const auto nth = values.begin() + (rank - below);
      std::nth_element(values.begin(), nth, values.end());
      return *nth;
    }
    // Split [low, high] into bins of equal key width and keep the bin that holds the rank.
    const std::uint64_t width = (high - low) / kBins + 1;
    std::vector<std::int64_t> counts(kBins, 0);
    slopes.ForEach([&](double s) {
      const std::uint64_t k = OrderKey(s);
      if (k >= low && k <= high) ++counts[(k - low) / width];
    });
    int bin = 0;
    while (below + counts[bin] <= rank) below += counts[bin++];
    inRange = counts[bin];
    const std::uint64_t binLow = low + bin * width;
    if (high - binLow > width - 1) high = binLow + (width - 1);
    low = binLow;
  }
}

// Few enough slopes to hold them all: their standard deviation and the one of rank `medianRank`.
void DescribeAllSlopes(const TSlopes& slopes, std::int64_t medianRank, TPairwiseSlopes& result) {
  const std::int64_t m = slopes.Count();
  std::vector<double> all;
  all.reserve(static_cast<std::size_t>(m));
  slopes.ForEach([&](double s) { all.push_back(s); });
  double total = 0;
  for (double s : all) total += s;
  const double mean = total / m;
  double deviations = 0;
  for (double s : all) deviations += (s - mean) * (s - mean);
  result.StdDev = m > 1 ? std::sqrt(deviations / (m - 1)) : 0.0;
  const auto nth = all.begin() + medianRank;
  std::nth_element(all.begin(), nth, all.end());
  result.Median = *nth;
}

}  // namespace

TPairwiseSlopes DescribePairwiseSlopes(const std::vector<double>& x, const std::vector<double>& y,
                                       double tolerance) {
  TPairwiseSlopes result;
  const TSlopes slopes(x, y, tolerance);
  const std::int64_t m = slopes.Count();
  result.Count = m;
  if (m == 0) return result;
  // 0-based: 1-based rank m/2 for even counts, m/2 + 1 for odd ones.
  const std::int64_t medianRank = m % 2 == 0 ? m / 2 - 1 : m / 2;

  if (m <= kCollectLimit) {
    DescribeAllSlopes(slopes, medianRank, result);
    return result;
  }

  // Too many to hold: a random sample of the slopes brackets the median closely; one pass over
  // every pair then counts the slopes below the bracket, collects those inside it and sums the
  // deviations from the sample's median (close to the mean, so the one-pass variance keeps its
  // digits). Should the bracket miss, the range is split until the median is found.
  std::vector<double> sample(static_cast<std::size_t>(kSampleSize));
  RunParts([&](int part) {
    const std::size_t size = sample.size() / kParts;
    slopes.Sample(sample.data() + part * size, size, 20260101 + part);
  });
  const double fraction = static_cast<double>(medianRank) / m;
  // The sample's quantile strays from the slopes' by 0.5/√size at most times; four times that
  // misses once in thousands of series (and then only costs the slower search).
  const double margin = 2 / std::sqrt(static_cast<double>(sample.size()));
  auto indexOf = [&](double f) {
    return static_cast<std::size_t>(std::clamp(f, 0.0, 1.0) * (sample.size() - 1));
  };
  // Only three ranks of the sample are read: each put in its place, as a sort would.
  std::size_t ranks[] = {indexOf(fraction - margin), indexOf(0.5), indexOf(fraction + margin)};
  std::sort(std::begin(ranks), std::end(ranks));
  auto from = sample.begin();
  for (std::size_t rank : ranks) {
    if (sample.begin() + rank < from) continue;
    std::nth_element(from, sample.begin() + rank, sample.end());
    from = sample.begin() + rank + 1;
  }
  auto sampleAt = [&](double f) { return sample[indexOf(f)]; };
  const double shift = sampleAt(0.5);
  const double low = fraction - margin <= 0 ? -std::numeric_limits<double>::infinity()
                                            : sampleAt(fraction - margin);
  const double high = fraction + margin >= 1 ? std::numeric_limits<double>::infinity()
                                             : sampleAt(fraction + margin);
  const std::vector<std::size_t> bounds = slopes.Split(kParts);
  std::vector<TSlopes::TPass> passes(kParts);
  std::vector<std::vector<double>> bracket(kParts);
  std::atomic<std::int64_t> room{kCollectLimit};
  RunParts([&](int part) {
    passes[part] =
        slopes.Pass(bounds[part], bounds[part + 1], shift, low, high, bracket[part], room);
  });
  double sum = 0, squares = 0;
  std::int64_t below = 0, inside = 0;
  for (const TSlopes::TPass& pass : passes) {
    sum += pass.Sum;
    squares += pass.Squares;
    below += pass.Below;
    inside += pass.Inside;
  }
  const double variance = (squares - sum * sum / m) / (m - 1);
  result.StdDev = variance > 0 ? std::sqrt(variance) : 0.0;
  if (inside <= kCollectLimit && medianRank >= below && medianRank < below + inside) {
    result.Median = SelectAmong(bracket, medianRank - below);
  } else {
    bracket = {};
    result.Median =
        SelectInRange(slopes, OrderKey(-std::numeric_limits<double>::infinity()),
                      OrderKey(std::numeric_limits<double>::infinity()), 0, m, medianRank);
  }
  return result;
}

}  // namespace halvora
