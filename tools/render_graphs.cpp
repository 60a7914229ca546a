// Renders sample graphs into PNG files, to look at the plotting control's output:
//   QT_QPA_PLATFORM=offscreen build/render_graphs OUTPUT_FOLDER

#include <QApplication>
#include <QDir>
#include <cmath>
#include <cstdio>

#include "plot/graph/plot_graph.h"

using namespace halvora;

namespace {

// Every sample graph is drawn into a fresh 600 × 420 image, so all the files come out the same
// size.
void Save(TPlotGraph& graph, const QString& folder, const char* name) {
  QImage image(600, 420, QImage::Format_RGB32);
  graph.DrawToBitmap(image);
  image.save(QDir(folder).filePath(QString::fromLatin1(name) + ".png"));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_graphs OUTPUT_FOLDER\n");
    return 2;
  }
  // Each graph lives in its own block and is destroyed before the next one is built.
  const QString folder = QString::fromLocal8Bit(argv[1]);
  {
    TPlotGraph graph;
    graph.SetPlotting(false);
    graph.Appearance().SetGraphTitle(QStringLiteral("Isochrone Rb-Sr"));
    graph.XAxis().SetTitle(QStringLiteral("87Rb/86Sr"));
    graph.YAxis().SetTitle(QStringLiteral("87Sr/86Sr"));
    graph.XAxis().SetAutoSizing(true);
    graph.YAxis().SetAutoSizing(true);
    // Series 1 to 4 each get one of the first four point shapes, in order. The higher the shape,
    // the steeper its line: shape 3 ends at i = 10 on 0.70 + 0.06 + 0.01 × 10 × 1.6 = 0.92.
    for (int shape = 0; shape < 4; ++shape) {
      TSeries& s = graph.Series(shape + 1);
      s.SetPointShape(static_cast<TPointShape>(shape));
      s.SetPointSize(8);
      s.SetShowInLegend(4);
      for (int i = 0; i <= 10; ++i)
        s.AddPoint(i * 0.3, 0.70 + shape * 0.02 + 0.01 * i * (1 + shape * 0.2));
    }
    graph.Series(1).SetRegressionType(1);
    graph.Legend().Setvisible(true);
    graph.Legend().SetborderStyle(bsSingle);
    // At 540 px, the legend spans most of the 600 px image for the first picture.
    graph.Legend().Setwidth(540);
    graph.SetPlotting(true);
    Save(graph, folder, "linear_shapes_legend_across");
    // The same graph is drawn a second time, its legend now laid out down in a 150 × 80 box at
    // (60, 40).
    graph.Legend().SetLayout(lsDown);
    graph.Legend().Setwidth(150);
    graph.Legend().Setheight(80);
    graph.Legend().Setleft(60);
    graph.Legend().Settop(40);
    Save(graph, folder, "legend_down");
  }
  {
    TPlotGraph graph;
    graph.SetPlotting(false);
    graph.XAxis().SetLogScale(true);
    graph.XAxis().SetMin(1);
    graph.XAxis().SetMax(1000);
    graph.YAxis().SetLogScale(true);
    graph.YAxis().SetAutoSizing(true);
    graph.XAxis().SetTitle(QStringLiteral("temps (années)"));
    graph.YAxis().SetTitle(QStringLiteral("activité"));
    TSeries& s = graph.Series(2);
    // X runs 1, 8, … 995, so Y falls from about 4975 to about 35 over three decades of the fixed
    // 1–1000 log axis.
    for (int i = 1; i <= 1000; i += 7) s.AddPoint(i, 5000 * std::exp(-i / 200.0));
    graph.SetPlotting(true);
    Save(graph, folder, "logarithmic");
  }
  {
    TPlotGraph graph;
    graph.SetPlotting(false);
    graph.XAxis().SetShowAsTime(true);
    graph.XAxis().SetDateTickType(dt_daily);
    graph.XAxis().SetAutoSizing(true);
    graph.YAxis().SetAutoSizing(true);
    graph.XAxis().SetTitle(QStringLiteral("date"));
    TSeries& s = graph.Series(3);
    // 200 consecutive X values one apart are shown as times with daily ticks.
    for (int d = 0; d < 200; ++d) s.AddPoint(45000 + d, std::sin(d / 15.0) * 10);
    graph.SetPlotting(true);
    Save(graph, folder, "dates");
  }
  {
    TPlotGraph graph;
    graph.SetPlotting(false);
    // The Y axis is given a minimum above its maximum, with a single point, and what the control
    // draws for that is saved as invalid_axis.
    graph.YAxis().SetMin(5);
    graph.YAxis().SetMax(1);
    graph.Series(1).AddPoint(1, 1);
    graph.SetPlotting(true);
    Save(graph, folder, "invalid_axis");
  }
  return 0;
}
