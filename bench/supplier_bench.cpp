// Refilling a series from a text file of two numeric columns and from a SQLite table, 10,000 to
// 1,000,000 rows, to show the cost grows linearly with the source.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/format.h"
#include "plot/suppliers/data_source.h"

namespace {

using namespace halvora;

// One temporary directory for the whole process, made on the first call; as a function-local
// static it is destroyed at exit, and by default QTemporaryDir then removes it with its files.
QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

QString TextFile(int rows) {
  const QString path = Folder().filePath(QStringLiteral("rows%1.txt").arg(rows));
  // Each row count's file is written once and reused by later runs of the same size.
  if (QFile::exists(path)) return path;
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  QByteArray text;
  // Each row takes about 24 bytes, so the text rarely reallocates while it grows.
  text.reserve(rows * 24);
  for (int i = 0; i < rows; ++i)
    text +=
        QByteArray::number(i * 0.25) + '\t' + QByteArray::number(0.7 + i * 1e-7, 'g', 12) + '\n';
  file.write(text);
  return path;
}

QString Database(int rows) {
  const QString path = Folder().filePath(QStringLiteral("rows%1.sqlite").arg(rows));
  if (QFile::exists(path)) return path;
  {
    // A named connection, so that the default connection is left untouched.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE mesures (X REAL, Y REAL)"));
    // One transaction around all the inserts, so SQLite commits once rather than once a row.
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO mesures VALUES (?, ?)"));
    for (int i = 0; i < rows; ++i) {
      q.addBindValue(i * 0.25);
      q.addBindValue(0.7 + i * 1e-7);
      q.exec();
    }
    db.commit();
  }
  // The connection is removed only after the block closes, so no QSqlDatabase object still uses
  // it.
  QSqlDatabase::removeDatabase(QStringLiteral("make"));
  return path;
}

void FromText(benchmark::State& state) {
  // QByteArray::number writes a '.', so the separator must match it or the numbers would not be
  // read.
  SetDecimalSeparator(QLatin1Char('.'));
  const int rows = static_cast<int>(state.range(0));
  TDataSeries series;
  series.SetMaxPoints(0);
  series.DataSource = 1;
  series.DatasourceInfo = TextFile(rows);
  series.FileHasHeaders = 0;
  for (auto _ : state) benchmark::DoNotOptimize(LoadFromDataSource(series).Added);
  // Rows times iterations, so the report reads as rows per second.
  state.SetItemsProcessed(state.iterations() * rows);
}

void FromSQLite(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TDataSeries series;
  series.SetMaxPoints(0);
  series.DataSource = 3;
  // The table's name follows the path after a colon: the "mesures" table made by Database.
  series.DatasourceInfo = Database(rows) + QStringLiteral(":mesures");
  series.XDataColumn = QStringLiteral("X");
  series.YDataColumn = QStringLiteral("Y");
  series.FileHasHeaders = 0;
  for (auto _ : state) benchmark::DoNotOptimize(LoadFromDataSource(series).Added);
  state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK(FromText)
    ->Name("LoadFromDataSource/Text")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FromSQLite)
    ->Name("LoadFromDataSource/SQLite")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Created before any benchmark runs, because QSqlDatabase needs a QCoreApplication instance.
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
