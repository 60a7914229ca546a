// Writes a few graph streams made by the writer, as seeds for the stream fuzzer:
//   make_stream_seeds FOLDER

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdio>

#include "plot/model/graph_stream.h"

using namespace halvora;

namespace {

void Write(TGraphModel& graph, const QString& folder, const char* name, bool withData) {
  QByteArray stream;
  SaveToStream(graph, stream, withData);
  QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
  if (file.open(QIODevice::WriteOnly)) file.write(stream);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_stream_seeds FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  TGraphModel graph;
  Write(graph, folder, "empty", true);
  TSeries& s = graph.Series(1);
  for (int i = 0; i < 5; ++i) s.AddPoint(i, std::sin(i));
  s.SetRegressionType(rtLinear);
  graph.Series(2).SetAxis(&graph.YAxis_Second());
  graph.SetMark(1, colors::Red, 1, 2, 3, 4, QStringLiteral("marque"), mkSegment, 1);
  graph.XAxis().SetLogScale(true);
  graph.YAxis().SetShowAsTime(true);
  graph.Legend().Setvisible(true);
  Write(graph, folder, "series_and_mark", true);
  Write(graph, folder, "without_points", false);
  return 0;
}
