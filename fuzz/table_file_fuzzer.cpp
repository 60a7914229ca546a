// libFuzzer target: any bytes read as a table of measurements with either decimal separator,
// and as rows pasted from a spreadsheet. A table that reads is used as the results table uses
// it: its numbers convert, its points are fitted by least squares and by York's method (with the
// errors it carries), the age and the worked calculation follow from the slope, and the points,
// the line and the error crosses are drawn. No widgets, a GUI application object for the fonts.

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/format.h"
#include "plot/graph/graph_renderer.h"
#include "plot/model/graph_model.h"
#include "studies/isochron_fit.h"
#include "studies/table_file.h"
#include "studies/worked_calculation.h"

namespace {

QGuiApplication* g_application = nullptr;
const halvora::TPbSlopeTable* g_slopes = nullptr;

void Use(const halvora::TTableData& table) {
  halvora::TGraphModel graph;
  halvora::TSeries& points = graph.Series(1);
  points.SetShowLine(false);
  std::vector<halvora::TMeasuredPoint> measured;
  std::vector<halvora::TGraphMark> crosses;
  for (const QStringList& row : table.Rows) {
    const std::optional<double> x = halvora::TryStrToFloat(row[0]);
    const std::optional<double> y = halvora::TryStrToFloat(row[1]);
    if (!x || !y) std::abort();  // a table that read holds numbers
    points.AddPoint(*x, *y);
    const double sx = row.size() > 2 ? halvora::TryStrToFloat(row[2]).value_or(0) : 0;
    const double sy = row.size() > 3 ? halvora::TryStrToFloat(row[3]).value_or(0) : 0;
    measured.push_back({*x, std::abs(sx), *y, std::abs(sy)});
    const int number = int(crosses.size()) + 1;
    crosses.push_back({number, *x - 2 * sx, *y, *x + 2 * sx, *y, 0, {}, halvora::mkSegment, 0});
  }
  graph.SetMarks(std::move(crosses));
  for (int study = 0; study < 2; ++study) {
    try {
      points.SetRegressionType(1);
      const double slope = points.GetCorrelation().Slope;
      (void)halvora::WorkedCalculation(study, slope, std::nullopt, *g_slopes);
    } catch (const halvora::EPlotError&) {
    }
    if (const std::optional<halvora::TYorkFit> fit = halvora::FitYork(measured)) {
      if (fit->Mswd && !(*fit->Probability >= 0 && *fit->Probability <= 1)) std::abort();
      (void)halvora::WorkedCalculation(study, fit->Slope, 2 * fit->SlopeSigma, *g_slopes);
    }
  }
  QImage image(320, 240, QImage::Format_RGB32);
  QPainter painter(&image);
  halvora::TGraphRenderer renderer(graph);
  try {
    renderer.Draw(painter, &image, 320, 240, false);
  } catch (const halvora::EPlotError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  g_application = new QGuiApplication(*argc, *argv);  // lives as long as the fuzzing process
  g_slopes = new halvora::TPbSlopeTable;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const QChar decimal : {QLatin1Char(','), QLatin1Char('.')}) {
    halvora::SetDecimalSeparator(decimal);
    const auto read = halvora::ReadTable(bytes, decimal);
    if (const auto* table = std::get_if<halvora::TTableData>(&read)) Use(*table);
    (void)halvora::ReadPastedRows(QString::fromUtf8(bytes), decimal);
  }
  return 0;
}
