// libFuzzer target: any bytes read as a table of measurements with either decimal separator,
// and as rows pasted from a spreadsheet. What reads is used as the results table uses it: its
// rows read as points, fitted by least squares and by York's method (with the errors they
// carry), the results described for every study (every number shown finite), and the points,
// the line, the error crosses and the furnace steps' spectrum drawn. No widgets, a GUI application object for the fonts.

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/format.h"
#include "plot/graph/graph_renderer.h"
#include "plot/model/graph_model.h"
#include "studies/core/argon.h"
#include "studies/core/fit_results.h"
#include "studies/core/isochron_fit.h"
#include "studies/core/measured_rows.h"
#include "studies/core/studies.h"
#include "studies/core/table_file.h"

namespace {

QGuiApplication* g_application = nullptr;

// Every number the results show is finite and written in the label's format.
void CheckShown(const halvora::TFitResults& results) {
  static const QRegularExpression notFinite(QStringLiteral("\\b(inf|nan)\\b"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
  for (const QString& text : {results.Slope, results.Intercept, results.Age, results.Quality,
                              results.Calculation})
    if (text.contains(notFinite) || text.size() > 2000) std::abort();
}

// The rows fitted as the results table fits them, both ways and for every study.
void Fit(const halvora::TMeasuredRows& read) {
  const std::vector<halvora::TMeasuredPoint>& measured = read.Points;
  const bool everyErrorGiven = read.EveryErrorGiven;
  for (const halvora::TStudyDescriptor& study : halvora::Studies()) {
    if (const std::optional<QString> why = halvora::WhyNoLine(measured))
      if (why->isEmpty()) std::abort();
    for (bool errors : {false, true}) {
      const halvora::TFitResults results = study.Fit({measured, errors && everyErrorGiven, errors, read.More});
      CheckShown(results);
      if (results.Line && results.Line->York && results.Line->York->Mswd &&
          !(*results.Line->York->Probability >= 0 && *results.Line->York->Probability <= 1))
        std::abort();
    }
  }
}

void Use(const QList<QStringList>& rows) {
  halvora::TGraphModel graph;
  halvora::TSeries& points = graph.Series(1);
  points.SetShowLine(false);
  const halvora::TMeasuredRows read =
      halvora::ReadMeasuredRows(rows, {QStringLiteral("X"), QStringLiteral("Y")}, halvora::kMostColumns);
  std::vector<halvora::TGraphMark> crosses;
  for (const halvora::TMeasuredPoint& p : read.Points) {
    points.AddPoint(p.X, p.Y);
    const int number = int(crosses.size()) + 1;
    crosses.push_back(
        {number, p.X - 2 * p.SigmaX, p.Y, p.X + 2 * p.SigmaX, p.Y, 0, {}, halvora::mkSegment, 0});
  }
  // The rows as furnace steps: their spectrum's bars.
  if (const auto spectrum = halvora::Describe(halvora::TStudy::ArAr).Spectrum(read))
    for (const halvora::TSpectrumBar& bar : spectrum->Spectrum) {
      if (!std::isfinite(bar.Age.AgeMa) || !(bar.From <= bar.To)) std::abort();
      crosses.push_back({int(crosses.size()) + 1, bar.From, bar.Age.AgeMa, bar.To, bar.Age.AgeMa, 0,
                         {}, halvora::mkSegment, 0});
    }
  graph.SetMarks(std::move(crosses));
  Fit(read);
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
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const QChar decimal : {QLatin1Char(','), QLatin1Char('.')}) {
    halvora::SetDecimalSeparator(decimal);
    const auto read = halvora::ReadTable(bytes, decimal);
    if (const auto* table = std::get_if<halvora::TTableData>(&read)) {
      // A table that read holds numbers.
      for (const QStringList& row : table->Rows)
        if (!halvora::TryStrToFloat(row[0]) || !halvora::TryStrToFloat(row[1])) std::abort();
      Use(table->Rows);
    }
    Use(halvora::ReadPastedRows(QString::fromUtf8(bytes), decimal));
  }
  return 0;
}
