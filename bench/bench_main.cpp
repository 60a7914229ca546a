// Runs the benchmarks inside an application object on Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "platform/application.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  halvora::KeepFreedBuffers();  // as the program's application object does
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
