// libFuzzer target: any bytes given to the graph stream reader either load or raise one of the
// stream's errors; a graph that loaded is drawn at three sizes (one tiny), writes itself and
// loads back again. A drawing may raise a plot error (an impossible scale), nothing else. The
// plot model and its renderer only: no widgets, a GUI application object for the fonts.

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

#include "platform/errors.h"
#include "plot/graph/graph_renderer.h"
#include "plot/model/graph_stream.h"

namespace {

QGuiApplication* g_application = nullptr;

void Draw(halvora::TGraphModel& graph, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  halvora::TGraphRenderer renderer(graph);
  try {
    renderer.Draw(painter, &image, width, height, false);
  } catch (const halvora::EPlotError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  g_application = new QGuiApplication(*argc, *argv);  // lives as long as the fuzzing process
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  halvora::TGraphModel graph;
  try {
    halvora::LoadFromStream(graph, bytes);
  } catch (const halvora::EPlotError&) {
    return 0;
  }
  Draw(graph, 3, 2);
  Draw(graph, 200, 150);
  Draw(graph, 640, 480);
  QByteArray again;
  halvora::SaveToStream(graph, again, true);
  halvora::TGraphModel copy;
  halvora::LoadFromStream(copy, again);  // must not raise: the writer's own output
  return 0;
}
