// Drawing a graph into a 1000 × 700 bitmap: symbols, lines, a zoomed view and an empty frame.

#include <benchmark/benchmark.h>

#include <random>

#include "plot/graph/graph_renderer.h"
#include "plot/graph/plot_graph.h"

namespace {

using namespace halvora;

// Walk is a random walk of unit normal steps, so neighbouring points stay close; Noise draws each
// value uniformly from 0 to 1000, so neighbours differ widely.
enum class TData { Walk, Noise };

// A 1000 × 700 graph and bitmap, with series 1 holding n points at x = 0 to n - 1 and the axes
// fitted to the whole series.
struct TGraph {
  TPlotGraph Graph;
  QImage Bitmap{1000, 700, QImage::Format_RGB32};

  TGraph(int n, TData data) {
    Graph.resize(1000, 700);
    // Plotting stays off while the data and axes are set, so no change paints; Run turns it on
    // just before timing.
    Graph.SetPlotting(false);
    TSeries& s = Graph.Series(1);
    s.SetMaxPoints(0);
    // A fixed seed gives every run and every benchmark the same data.
    std::mt19937 random(42);
    std::normal_distribution<double> step(0, 1);
    std::uniform_real_distribution<double> noise(0, 1000);
    double y = 0;
    for (int i = 0; i < n; ++i)
      s.AddPoint(i, data == TData::Walk ? (y += step(random)) : noise(random));
    // The bounds must be recalculated before FitAxes, which reads the series' extremes.
    s.RecalcBounds();
    FitAxes(s.XMin(), s.XMax());
  }
  // X takes the given window, Y always the whole series' range, so a narrowed X keeps the full
  // vertical scale.
  void FitAxes(double xMin, double xMax) {
    TSeries& s = Graph.Series(1);
    Graph.XAxis().SetMin(xMin);
    Graph.XAxis().SetMax(xMax);
    Graph.YAxis().SetMin(s.YMin());
    Graph.YAxis().SetMax(s.YMax());
  }
  TSeries& Series() { return Graph.Series(1); }
  void Run(benchmark::State& state) {
    Graph.SetPlotting(true);
    for (auto _ : state) {
      // Only this draw is timed; passing the bits to DoNotOptimize keeps the drawing from being
      // discarded.
      Graph.DrawToBitmap(Bitmap);
      benchmark::DoNotOptimize(Bitmap.constBits());
    }
  }
};

// Filled symbols of the given shape and size, with a solid line joining them or not.
void Symbols(TSeries& s, TPointShape shape, int size, bool line) {
  s.SetShowLine(line);
  s.SetLineStyle(psSolid);
  s.SetPointShape(shape);
  s.SetPointSize(size);
  s.SetFillPoints(true);
}

void Circles(benchmark::State& state) {
  TGraph g(static_cast<int>(state.range(0)), TData::Walk);
  Symbols(g.Series(), pt_Circle, 6, false);
  g.Run(state);
}

// Points hidden: the series is drawn as a solid line only.
void Line(benchmark::State& state) {
  TGraph g(static_cast<int>(state.range(0)), TData::Walk);
  g.Series().SetShowPoints(false);
  g.Series().SetLineStyle(psSolid);
  g.Run(state);
}

void LineSquares(benchmark::State& state) {
  TGraph g(static_cast<int>(state.range(0)), TData::Walk);
  Symbols(g.Series(), pt_Square, 4, true);
  g.Run(state);
}

// Same symbols as Circles, over scattered data.
void NoiseCircles(benchmark::State& state) {
  TGraph g(static_cast<int>(state.range(0)), TData::Noise);
  Symbols(g.Series(), pt_Circle, 6, false);
  g.Run(state);
}

void Zoomed1Percent(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TGraph g(n, TData::Walk);
  Symbols(g.Series(), pt_Circle, 6, true);
  // A window of 1% of the points: with n = 100,000, x runs from 50,000 to 51,000, about 1,000
  // points.
  g.FitAxes(n * 0.5, n * 0.51);
  g.Run(state);
}

// The same window moved by one point at every paint (a pan): the frame is drawn each time. The
// model is drawn by a renderer of its own, so that changing the range paints nothing else.
void ZoomedPanned(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TGraphModel model;
  TSeries& s = model.Series(1);
  s.SetMaxPoints(0);
  std::mt19937 random(42);
  std::normal_distribution<double> step(0, 1);
  double y = 0;
  for (int i = 0; i < n; ++i) s.AddPoint(i, y += step(random));
  s.RecalcBounds();
  Symbols(s, pt_Circle, 6, true);
  model.YAxis().SetMin(s.YMin());
  model.YAxis().SetMax(s.YMax());
  // One renderer over the model for all iterations; each DrawImage draws with the axes as they
  // stand.
  TGraphRenderer renderer(model);
  QImage bitmap(1000, 700, QImage::Format_RGB32);
  double shift = 0;
  for (auto _ : state) {
    // Shift alternates 0, 1, 0, 1, so every paint sees a range different from the last.
    shift = shift == 0 ? 1 : 0;
    model.XAxis().SetMin(n * 0.5 + shift);
    model.XAxis().SetMax(n * 0.51 + shift);
    renderer.DrawImage(bitmap);
    benchmark::DoNotOptimize(bitmap.constBits());
  }
}

// The reference of a long line: the same points walked through the series' own iteration (the
// list from FirstPoint), and through its arrays, taking the extremes as a line's columns do.
void WalkList(benchmark::State& state) {
  TGraph g(static_cast<int>(state.range(0)), TData::Walk);
  for (auto _ : state) {
    // The result goes to DoNotOptimize so the walk is kept.
    double low = 0, high = 0;
    for (const TDataPoint* p = g.Series().FirstPoint(); p; p = p->Next) {
      low = p->Y < low ? p->Y : low;
      high = p->Y > high ? p->Y : high;
    }
    benchmark::DoNotOptimize(low + high);
  }
}

void WalkArrays(benchmark::State& state) {
  TGraph g(static_cast<int>(state.range(0)), TData::Walk);
  for (auto _ : state) {
    const TPointArrays& a = g.Series().Arrays();
    double low = 0, high = 0, far = 0;
    for (std::size_t i = 0; i < a.X.size(); ++i) {
      low = a.Y[i] < low ? a.Y[i] : low;
      high = a.Y[i] > high ? a.Y[i] : high;
      // Far reads X as well, so both arrays are walked.
      far = a.X[i] > far ? a.X[i] : far;
    }
    benchmark::DoNotOptimize(low + high + far);
  }
}

// A graph with no series set up, drawn as constructed.
void Empty(benchmark::State& state) {
  TPlotGraph graph;
  graph.resize(1000, 700);
  QImage bitmap(1000, 700, QImage::Format_RGB32);
  for (auto _ : state) {
    graph.DrawToBitmap(bitmap);
    benchmark::DoNotOptimize(bitmap.constBits());
  }
}

// The same empty graph with its title changed at every paint: the frame is drawn each time
// rather than put back.
void EmptyFrameDrawn(benchmark::State& state) {
  TPlotGraph graph;
  graph.resize(1000, 700);
  QImage bitmap(1000, 700, QImage::Format_RGB32);
  graph.SetPlotting(false);  // no paint of the control's own at each change
  bool other = false;
  for (auto _ : state) {
    // Alternating titles make every draw see a change.
    graph.Appearance().SetGraphTitle((other = !other) ? "Titre" : "Titre bis");
    graph.DrawToBitmap(bitmap);
    benchmark::DoNotOptimize(bitmap.constBits());
  }
}

// A graph of three series of 100,000 points each, through the stream and back.
void FillThreeSeries(TPlotGraph& graph) {
  // Series 1 to 3, each 100,000 points at x steps of 0.5 with a random walk for y, from seed 5.
  graph.SetPlotting(false);
  std::mt19937 random(5);
  std::normal_distribution<double> step(0, 1);
  for (int n = 1; n <= 3; ++n) {
    TSeries& s = graph.Series(n);
    s.SetMaxPoints(0);
    double y = 0;
    for (int i = 0; i < 100'000; ++i) s.AddPoint(i * 0.5, y += step(random));
  }
}

void StreamRoundTrip(benchmark::State& state) {
  TPlotGraph source, target;
  FillThreeSeries(source);
  // Plotting off in the target, so the load paints nothing.
  target.SetPlotting(false);
  for (auto _ : state) {
    QByteArray stream;
    source.SaveToStream(stream, true);
    // Each iteration saves into a fresh byte array and loads the target from it.
    target.LoadFromStream(stream);
    benchmark::DoNotOptimize(target.SeriesCount());
  }
}

void Assign(benchmark::State& state) {
  TPlotGraph source, target;
  FillThreeSeries(source);
  target.SetPlotting(false);
  for (auto _ : state) {
    // The direct copy, to compare with the round trip through the stream.
    target.Assign(source);
    benchmark::DoNotOptimize(target.SeriesCount());
  }
}

BENCHMARK(StreamRoundTrip)->Name("Stream/SaveLoad/3x100000")->Unit(benchmark::kMillisecond);
BENCHMARK(Assign)->Name("Stream/Assign/3x100000")->Unit(benchmark::kMillisecond);

// Three sizes, 10,000, 100,000 and 1,000,000 points, reported in milliseconds.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(Circles)->Name("DrawToBitmap/Circles")->Apply(Sizes);
BENCHMARK(Line)->Name("DrawToBitmap/Line")->Apply(Sizes);
BENCHMARK(LineSquares)->Name("DrawToBitmap/LineSquares")->Apply(Sizes);
BENCHMARK(NoiseCircles)->Name("DrawToBitmap/NoiseCircles")->Apply(Sizes);
BENCHMARK(Zoomed1Percent)->Name("DrawToBitmap/Zoomed1Percent")->Apply(Sizes);
// Panning runs only at the largest size.
BENCHMARK(ZoomedPanned)
    ->Name("DrawToBitmap/Zoomed1Percent/Panned")
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Empty)->Name("DrawToBitmap/Empty")->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyFrameDrawn)->Name("DrawToBitmap/Empty/FrameDrawn")->Unit(benchmark::kMillisecond);
// Both walks use 1,000,000 points, the largest drawing size, so they compare with Line at that
// size.
BENCHMARK(WalkList)->Name("Walk/List")->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkArrays)->Name("Walk/Arrays")->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
