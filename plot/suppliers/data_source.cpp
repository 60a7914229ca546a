#include "plot/suppliers/data_source.h"

#include <QFile>
#include <cmath>
#include <utility>
#include <vector>

#include "plot/model/series.h"
#include "plot/suppliers/db_supplier.h"
#include "plot/suppliers/plot_holder.h"
#include "plot/suppliers/text_supplier.h"

namespace halvora {

namespace {

TTextCutting CuttingOf(const TDataSeries& s) {
  return {s.DivideTextByWidth, s.ColumnWidth, s.TextSeparators, s.TextMarkers};
}

// A text source larger than this is no table of values (or a device without end).
constexpr qint64 kLargestText = 64 * 1024 * 1024;

// The lines of a text file in the system encoding (UTF-8), CR LF or LF ended; invalid bytes
// become replacement characters.
std::unique_ptr<TDataSupplier> OpenTextFile(const TDataSeries& s, QString& error) {
  QFile file(s.DatasourceInfo);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("Cannot open \"%1\"").arg(s.DatasourceInfo);
    return nullptr;
  }
  // One byte more than the largest text says it is too large, without reading on.
  const QByteArray bytes = file.read(kLargestText + 1);
  if (bytes.size() > kLargestText) {
    error = QStringLiteral("\"%1\" is larger than 64 MB").arg(s.DatasourceInfo);
    return nullptr;
  }
  return std::make_unique<TTxtSupplier>(QString::fromUtf8(bytes), CuttingOf(s));
}

}  // namespace

std::unique_ptr<TDataSupplier> OpenSupplier(const TDataSeries& s, QString& error) {
  switch (s.DataSource) {
    case 1:
      return OpenTextFile(s, error);
    case 2: {
      QSqlQuery* dataset = FindDataset(s.DatasourceInfo);
      if (!dataset || !dataset->isActive()) {
        error = QStringLiteral("No open dataset \"%1\"").arg(s.DatasourceInfo);
        return nullptr;
      }
      return std::make_unique<TDBSupplier>(dataset);
    }
    case 3:
    case 4:
      return OpenDatabaseSupplier(s.DatasourceInfo, s.DataSource == 3, error);
    case 5: {
      const TPlotHolder* holder = TPlotHolder::Find(s.DatasourceInfo);
      if (!holder) {
        error = QStringLiteral("No holder \"%1\"").arg(s.DatasourceInfo);
        return nullptr;
      }
      return std::make_unique<TTxtSupplier>(&holder->data(), CuttingOf(s));
    }
    default:
      error = QStringLiteral("Unknown data source %1").arg(s.DataSource);
      return nullptr;
  }
}

TLoadResult LoadFromDataSource(TDataSeries& s) {
  TLoadResult result;
  if (s.DataSource == 0) return result;
  // A plotted series holds its notices back until the end, also when reading fails.
  auto* plotted = dynamic_cast<TSeries*>(&s);
  struct THold {
    TSeries* Series;
    explicit THold(TSeries* series) : Series(series) {
      if (Series) Series->SetUpdating(true);
    }
    ~THold() {
      if (Series) Series->SetUpdating(false);
    }
  } hold(plotted);

  const std::unique_ptr<TDataSupplier> supplier = OpenSupplier(s, result.Error);
  if (!supplier) return result;
  const int xCol = supplier->ColumnIndex(s.XDataColumn);
  const int yCol = supplier->ColumnIndex(s.YDataColumn);
  if (xCol < 0 || yCol < 0) {
    result.Error = QStringLiteral("No column \"%1\"").arg(xCol < 0 ? s.XDataColumn : s.YDataColumn);
    return result;
  }
  TDataSupplier& d = *supplier;
  // The points are gathered first: a source that fails on the way leaves the series as it was.
  std::vector<std::pair<double, double>> points;
  const int mode = s.RowChoiceMode;
  if (mode == 5) {
    const double skip = d.RowCount() - (std::nearbyint(s.RowChoiceValue1) - s.FileHasHeaders);
    for (double k = 0; k < skip && !d.EndOfData(); ++k) d.NextRow();
  }
  for (int k = 0; k < s.FileHasHeaders && !d.EndOfData(); ++k) d.NextRow();
  double x = 0, y = 0;
  if (mode == 1 || mode == 3) {
    // Up to the first row whose X reaches the start value.
    bool read = false;
    do {
      d.NextRow();
      read = d.GetValue(xCol, x, s.XFormat != 0);
    } while (!d.EndOfData() && !(read && x >= s.RowChoiceValue1));
  }
  const int sampling = std::max<int>(1, s.RowSamplingFrequency);
  double counter = 0;
  for (bool done = false; !done;) {
    ++counter;
    const bool good = d.GetValue(xCol, x, s.XFormat != 0) && d.GetValue(yCol, y, s.YFormat != 0);
    for (int k = 1; k < sampling; ++k) {
      if (!d.EndOfData()) d.NextRow();
      ++counter;
    }
    const bool stop = good && (mode == 2 || mode == 3) && x > s.RowChoiceValue2;
    if (good && !stop) points.emplace_back(x, y);
    done = stop || d.EndOfData() || (mode == 4 && counter > s.RowChoiceValue1);
    if (!d.EndOfData()) d.NextRow();
  }
  if (!d.Error().isEmpty()) {
    result.Error = d.Error();
    return result;
  }
  s.Clear();
  result.Loaded = true;
  for (const auto& [px, py] : points) s.AddPoint(px, py);
  result.Added = int(points.size());
  return result;
}

}  // namespace halvora
