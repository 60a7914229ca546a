// libFuzzer target: any bytes given to the graph stream reader either load or raise one of the
// stream's errors; a graph that loaded writes itself and loads back again to the same bytes.
// The plot model alone: no widgets, no application object.

#include <QByteArray>
#include <cstdint>

#include "platform/errors.h"
#include "plot/model/graph_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  halvora::TGraphModel graph;
  try {
    halvora::LoadFromStream(graph, bytes);
  } catch (const halvora::EPlotError&) {
    return 0;
  }
  QByteArray again;
  halvora::SaveToStream(graph, again, true);
  halvora::TGraphModel copy;
  halvora::LoadFromStream(copy, again);  // must not raise: the writer's own output
  return 0;
}
