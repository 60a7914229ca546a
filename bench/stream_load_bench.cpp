// Loading graph streams as large as a user could hand over, to show that the cost grows linearly
// with the stream: minimal series, marks in descending number, points in every order. Each
// reports the bytes per second and the peak resident memory of the process (kilobytes).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/errors.h"
#include "plot/model/graph_stream.h"

namespace {

using namespace halvora;

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Begin(QByteArray& s, std::int32_t series, std::int32_t marks) {
  typed::WriteString(s, QStringLiteral("plgr03.01"));
  TPlotWriter w(s);
  for (int k = 0; k < 6; ++k) w.WriteEndOfSection();
  typed::WriteString(s, QStringLiteral("I"));
  typed::WriteInteger(s, series);
  typed::WriteString(s, QStringLiteral("I"));
  typed::WriteInteger(s, marks);
}

// As many series with nothing but their ends as fit in `bytes`.
QByteArray MinimalSeries(qsizetype bytes) {
  QByteArray record;
  TPlotWriter r(record);
  r.WriteEndOfSection();
  r.WriteEndOfSection();
  r.WritePointsHeader(0);
  const auto count = static_cast<std::int32_t>(bytes / record.size());
  QByteArray s;
  Begin(s, count, 0);
  s.reserve(s.size() + count * record.size() + 4);
  for (std::int32_t i = 0; i < count; ++i) s.append(record);
  s.append(QByteArray(4, '\0'));
  return s;
}

// Marks numbered downward, each with its number only.
QByteArray DescendingMarks(qsizetype bytes) {
  const auto count = static_cast<std::int32_t>(bytes / 16);
  QByteArray s;
  Begin(s, 0, count);
  TPlotWriter w(s);
  for (std::int32_t i = count; i > 0; --i) {
    w.WriteIntegerItem(1, QString(), i);
    w.WriteEndOfSection();
  }
  s.append(QByteArray(4, '\0'));
  return s;
}

enum class TOrder { Ascending, Descending, EachBeforeTheLast, Shuffled };

// One series whose points come in the order given.
template <TOrder Order>
QByteArray Points(qsizetype bytes) {
  const auto count = static_cast<std::int32_t>(bytes / 22);
  std::vector<std::int32_t> xs(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) xs[std::size_t(i)] = i + 1;
  switch (Order) {
    case TOrder::Ascending:
      break;
    case TOrder::Descending:
      std::reverse(xs.begin(), xs.end());
      break;
    case TOrder::EachBeforeTheLast:  // the largest first: every other one goes just before it
      if (count > 1) std::rotate(xs.begin(), xs.end() - 1, xs.end());
      break;
    case TOrder::Shuffled:
      std::shuffle(xs.begin(), xs.end(), std::mt19937(7));
      break;
  }
  QByteArray s;
  Begin(s, 1, 0);
  TPlotWriter w(s);
  w.WriteEndOfSection();
  w.WriteEndOfSection();
  w.WritePointsHeader(count);
  for (const std::int32_t x : xs) w.WritePoint(x, 0.5 * x);
  s.append(QByteArray(4, '\0'));
  return s;
}

template <QByteArray (*Make)(qsizetype)>
void Load(benchmark::State& state) {
  const QByteArray stream = Make(state.range(0) << 20);
  bool refused = false;
  for (auto _ : state) {
    TGraphModel graph;
    try {
      LoadFromStream(graph, stream);
    } catch (const EPlotError&) {
      refused = true;
    }
    benchmark::DoNotOptimize(graph.SeriesCount());
  }
  state.SetBytesProcessed(state.iterations() * stream.size());
  state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
  state.counters["refused"] = refused;
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(4)->Arg(16)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(Load<MinimalSeries>)->Name("LoadStream/MinimalSeries/MB")->Apply(Sizes);
BENCHMARK(Load<DescendingMarks>)->Name("LoadStream/DescendingMarks/MB")->Apply(Sizes);
BENCHMARK(Load<Points<TOrder::Ascending>>)->Name("LoadStream/AscendingPoints/MB")->Apply(Sizes);
BENCHMARK(Load<Points<TOrder::Descending>>)->Name("LoadStream/DescendingPoints/MB")->Apply(Sizes);
BENCHMARK(Load<Points<TOrder::EachBeforeTheLast>>)
    ->Name("LoadStream/EachBeforeTheLastPoints/MB")
    ->Apply(Sizes);
BENCHMARK(Load<Points<TOrder::Shuffled>>)->Name("LoadStream/ShuffledPoints/MB")->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
