// The study windows: a default "calcul" of the magma-origin model, its three graphs repainted;
// a step of the zircons' run, drawn and shown; a discordia fitted to many zircons; a step of the
// 40Ar/39Ar run with its repaint, and the plateau search over many heating steps.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "studies/argon_window.h"
#include "studies/core/argon.h"
#include "studies/core/concordia.h"
#include "studies/concordia_window.h"
#include "studies/magma_origin_window.h"
#include "studies/study_graphs.h"

namespace {

void MagmaCalcul(benchmark::State& state) {
  halvora::Tdifferenc window;
  window.resize(1280, 800);
  window.show();
  for (auto _ : state) {
    window.calcul->click();
    benchmark::DoNotOptimize(window.Graph1->BackingImage().constBits());
  }
  halvora::TDisplay::Program().SetLarge(false);
}

BENCHMARK(MagmaCalcul)->Name("MagmaOrigin/Calcul")->Unit(benchmark::kMillisecond);

// One tick of a run of 30 zircons: the step computed, the three graphs drawn, the window painted.
// One step of the zircons' run with its repaint, in a window of state.range(0) × range(1) pixels
// (at 1920 × 1080 the graphs draw half as large again, so that their texts stay readable); with
// range(2), in Grand format.
void ConcordiaStep(benchmark::State& state) {
  halvora::TDisplay::Program().SetLarge(state.range(2) != 0);
  halvora::TConcordia window;
  window.resize(int(state.range(0)), int(state.range(1)));
  window.show();
  window.Zircons->SetValue(30);
  window.Timer1.setInterval(1000000);  // the benchmark ticks
  QCoreApplication::processEvents();
  for (auto _ : state) {
    if (!window.Running())
      window.calcul->click();
    else if (window.Continuer->isVisible())
      window.Continuer->click();
    else
      window.Player().Play();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.Graph1->BackingImage().constBits());
  }
}

BENCHMARK(ConcordiaStep)
    ->Name("Concordia/Step/30zircons")
    ->Args({1280, 800, 0})
    ->Args({1920, 1080, 0})
    ->Args({1280, 800, 1})
    ->Unit(benchmark::kMillisecond);

// The discordia of `n` measured zircons: York's fit with correlated errors, both intercepts and
// their 2σ (the zircons measured once, outside the timing).
void DiscordiaFit(benchmark::State& state) {
  halvora::TZirconHistory history{2000, 500, {}};
  for (int i = 0; i < state.range(0); ++i) history.Losses.push_back((i + 0.5) / state.range(0));
  const auto points = halvora::MeasureZircons(history, 0.005, 42);
  for (auto _ : state) {
    const halvora::TUPbAnalysis analysis = halvora::AnalyseZircons(points);
    benchmark::DoNotOptimize(analysis.Intercepts.data());
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(DiscordiaFit)
    ->Name("Concordia/DiscordiaFit")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// One step of the 40Ar/39Ar run, 40 heating steps, at 1280 × 800: the step computed, its graph
// drawn and the window painted.
void ArArStep(benchmark::State& state) {
  halvora::TArArDating window;
  window.resize(1280, 800);
  window.show();
  window.Paliers->SetValue(40);
  window.Timer1.setInterval(1000000);  // the benchmark ticks
  QCoreApplication::processEvents();
  for (auto _ : state) {
    if (!window.Running())
      window.calcul->click();
    else if (window.Continuer->isVisible())
      window.Continuer->click();
    else
      window.Player().Play();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.Graph1->BackingImage().constBits());
  }
}

BENCHMARK(ArArStep)->Name("ArAr/Step/40steps")->Unit(benchmark::kMillisecond);

// The plateau searched over every run of contiguous steps: n steps.
void PlateauSearch(benchmark::State& state) {
  std::vector<halvora::TArgonStep> steps;
  for (int i = 0; i < state.range(0); ++i)
    steps.push_back({1, 100 + (i % 7 == 0 ? 5.0 : 0.0), 0.2});
  for (auto _ : state) {
    const halvora::TArgonAnalysis analysis = halvora::AnalyseSteps(steps, 0.005, 0.00001);
    benchmark::DoNotOptimize(analysis.Spectrum.data());
  }
}

BENCHMARK(PlateauSearch)->Name("ArAr/Plateau")->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
