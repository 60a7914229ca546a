// libFuzzer target: any bytes as the lines of a holder a series is refilled from, cut with
// separators and quotes or by width; the points read are then fitted. No widgets.

#include <QCoreApplication>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "platform/errors.h"
#include "plot/suppliers/data_source.h"
#include "plot/suppliers/plot_holder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte chooses the cutting and the columns; the rest is the text.
  const std::uint8_t choice = data[0];
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  halvora::TPlotHolder holder;
  holder.SetID(QStringLiteral("fuzz"));
  holder.Setdata(text.split(QLatin1Char('\n')));
  halvora::TDataSeries series;
  series.SetMaxPoints(0);
  series.DataSource = 5;
  series.DatasourceInfo = QStringLiteral("fuzz");
  series.DivideTextByWidth = choice & 1;
  series.ColumnWidth = (choice >> 1) & 7;
  series.TextSeparators = QStringLiteral(",;\t");
  series.XDataColumn = (choice & 16) ? QStringLiteral("X") : QStringLiteral("(col 0)");
  series.YDataColumn = (choice & 32) ? QStringLiteral("(col 2)") : QStringLiteral("(col 1)");
  series.XFormat = (choice >> 6) & 1;
  series.FileHasHeaders = (choice >> 7) & 1;
  halvora::LoadFromDataSource(series);
  if (series.Count() >= 2) {
    series.SetRegressionType(halvora::rtLinear);
    try {
      series.ComputeRegression();
      volatile double slope = series.GetCorrelation().Slope;
      (void)slope;
    } catch (const halvora::EPlotError&) {
    }
  }
  return 0;
}
