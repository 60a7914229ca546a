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

  // Large ones, for the run that allows inputs up to 1 MB: many points in descending X, many
  // marks in descending number, many series, a long title.
  TGraphModel large;
  TSeries& many = large.Series(1);
  many.SetMaxPoints(0);
  for (int i = 20000; i > 0; --i) many.AddPoint(i * 0.5, std::sin(i * 0.01));
  Write(large, folder, "many_points", true);
  large.ClearAllSeries();
  std::vector<TGraphMark> marks;
  for (int i = 8000; i > 0; --i)
    marks.push_back({i, double(i), double(-i), 2.0 * i, 0.5, colors::Blue, QString(), mkSegment,
                     std::uint8_t(i % 2)});
  large.SetMarks(std::move(marks));
  Write(large, folder, "many_marks", true);
  large.ClearMarks();
  for (int i = 1; i <= 2000; ++i) large.Series(i);
  Write(large, folder, "many_series", true);
  large.ClearAllSeries();
  large.Appearance().SetGraphTitle(QString(200000, QLatin1Char('T')));
  Write(large, folder, "long_title", true);
  return 0;
}
