// The study windows: a default "calcul" of the magma-origin model, its three graphs repainted.

#include <benchmark/benchmark.h>

#include "studies/magma_origin_window.h"

namespace {

void MagmaCalcul(benchmark::State& state) {
  halvora::Tdifferenc window;
  window.resize(1280, 800);
  window.show();
  for (auto _ : state) {
    window.calcul->click();
    benchmark::DoNotOptimize(window.Graph1->BackingImage().constBits());
  }
}

BENCHMARK(MagmaCalcul)->Name("MagmaOrigin/Calcul")->Unit(benchmark::kMillisecond);

}  // namespace
