// The data model of the plots: filling a series, its statistics, correlation and median line.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <random>

#include "plot/model/data_series.h"

namespace {

using halvora::TDataSeries;

// A random walk in ascending X, the shape of a measured or computed curve.
void Fill(TDataSeries& series, int n, unsigned seed = 7) {
  std::mt19937 random(seed);
  std::normal_distribution<double> step(0, 1);
  double y = 0;
  series.SetMaxPoints(0);
  for (int i = 0; i < n; ++i) series.AddPoint(i, y += step(random));
}

void BM_AddPointAscending(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TDataSeries series;
    series.SetMaxPoints(0);
    for (int i = 0; i < n; ++i) series.AddPoint(i, 0.5 * i);
    benchmark::DoNotOptimize(series.LastPoint());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AddPointAscending)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_GetCorrelationStraightLine(benchmark::State& state) {
  TDataSeries series;
  Fill(series, static_cast<int>(state.range(0)));
  series.SetRegressionType(1);
  for (auto _ : state) {
    series.AddPoint(-1, 0);  // a change, so that nothing comes from the cache
    benchmark::DoNotOptimize(series.GetCorrelation().Slope);
  }
}
BENCHMARK(BM_GetCorrelationStraightLine)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_GetYStatistics(benchmark::State& state) {
  TDataSeries series;
  Fill(series, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    series.AddPoint(-1, 0);
    benchmark::DoNotOptimize(series.GetYStatistics().Median);
  }
}
BENCHMARK(BM_GetYStatistics)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The median line: the median of all n²/2 pairwise slopes. Noisy points around a line.
void BM_MedianLine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TDataSeries series;
  series.SetMaxPoints(0);
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0, 5);
  for (int i = 0; i < n; ++i) series.AddPoint(i * 0.01, 2 * i * 0.01 + noise(random));
  series.SetRegressionType(2);
  const long before = PeakResidentKiB();
  for (auto _ : state) {
    series.AddPoint(-1, 0);
    benchmark::DoNotOptimize(series.GetCorrelation().Slope);
  }
  state.counters["extra_peak_MB"] = (PeakResidentKiB() - before) / 1024.0;
}
BENCHMARK(BM_MedianLine)->Arg(30'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
