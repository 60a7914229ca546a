// libFuzzer target: any bytes given to LoadFromStream either load or raise one of the stream's
// errors; a graph that loaded writes itself and loads back again.

#include <QApplication>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/errors.h"
#include "plot/plot_graph.h"

namespace {

QApplication* g_application = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  g_application = new QApplication(*argc, *argv);  // lives as long as the fuzzing process
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  halvora::TPlotGraph graph;
  graph.SetPlotting(false);
  try {
    graph.LoadFromStream(bytes);
  } catch (const halvora::EPlotError&) {
    return 0;
  }
  QByteArray again;
  graph.SaveToStream(again, true);
  halvora::TPlotGraph copy;
  copy.SetPlotting(false);
  copy.LoadFromStream(again);  // must not raise: the writer's own output
  return 0;
}
