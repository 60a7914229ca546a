// The results table: rows pasted from a spreadsheet, plotted, fitted and painted; and table files
// read, whose cost must grow with their length alone.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <cmath>
#include <malloc.h>
#include <sys/resource.h>

#include "studies/results_window.h"
#include "studies/core/concordia.h"
#include "studies/core/isochron_fit.h"
#include "studies/core/table_file.h"

namespace {

// `rows` samples on an isochron with a little scatter, TAB-separated, with their errors when
// `errors`.
QString Samples(int rows, bool errors, const char* separator = "\t") {
  QString text;
  const QString sep = QString::fromLatin1(separator);
  for (int i = 0; i < rows; ++i) {
    const double x = 0.5 + 20.0 * i / rows;
    const double y = 0.704 + 0.0142 * x + 1e-5 * ((i * 7919) % 13 - 6);
    text += QString::number(x, 'f', 4) + sep + QString::number(y, 'f', 6);
    if (errors) text += sep + QStringLiteral("0.002") + sep + QStringLiteral("0.00002");
    text += QLatin1Char('\n');
  }
  return text;
}

// A table of `study` with its σ shown when `errors` and its fit asked for; then `text` pasted
// into it once an iteration, from an empty grid: the rows read, plotted, fitted and painted.
void PasteIntoTable(benchmark::State& state, halvora::TStudy study, bool errors,
                    const QString& text) {
  halvora::TTableau table;
  table.resize(1280, 800);
  table.Study = study;
  table.ConfigureTable();
  table.show();
  if (errors) table.Incertitudes1->trigger();
  table.Ajuster1Click();  // every re-plot fits from now on
  QApplication::clipboard()->setText(text);
  for (auto _ : state) {
    state.PauseTiming();
    table.StringGrid1->SetRowCount(2);
    table.StringGrid1->SetCurrentCell(0, 1);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(table.StringGrid1, &paste);
    QCoreApplication::processEvents();  // the pending paints
    benchmark::DoNotOptimize(table.Graph1->BackingImage().constBits());
  }
  if (table.Graph1->Series(1).Count() != state.range(0)) state.SkipWithError("rows not plotted");
}

void PasteFitPaint(benchmark::State& state) {
  const bool errors = state.range(1) != 0;
  PasteIntoTable(state, halvora::TStudy::RbSr, errors, Samples(int(state.range(0)), errors));
}

BENCHMARK(PasteFitPaint)
    ->Name("ResultsTable/PasteFitPaint")
    ->ArgNames({"rows", "errors"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({30000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// `rows` zircons on the discordia from 2 000 Ma to 500 Ma, their σ (0,5 %) and ρ, TAB-separated.
QString Zircons(int rows) {
  QString text;
  const QPointF upper = halvora::ConcordiaPoint(2000), lower = halvora::ConcordiaPoint(500);
  for (int i = 0; i < rows; ++i) {
    const double share = 0.05 + 0.9 * i / rows;
    const QPointF z = share * upper + (1 - share) * lower;
    text += QString::number(z.x(), 'f', 6) + QLatin1Char('\t') + QString::number(z.y(), 'f', 7) +
            QLatin1Char('\t') + QString::number(0.005 * z.x(), 'g', 3) + QLatin1Char('\t') +
            QString::number(0.005 * z.y(), 'g', 3) + QStringLiteral("\t0.7\n");
  }
  return text;
}

// Zircons pasted with their σ and ρ into the U-Pb table, fitted and drawn with their ellipses;
// the largest memory the process held (run alone for its own figure).
void ZirconsPasteFitPaint(benchmark::State& state) {
  PasteIntoTable(state, halvora::TStudy::UPb, true, Zircons(int(state.range(0))));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}

BENCHMARK(ZirconsPasteFitPaint)
    ->Name("ResultsTable/ZirconsPasteFitPaint")
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A row added by Enter in the last cell of a long table: the row, the plot, the fit, the paint.
void AddRowToLongTable(benchmark::State& state) {
  halvora::TTableau table;
  table.resize(1280, 800);
  table.Study = halvora::TStudy::RbSr;
  table.ConfigureTable();
  table.show();
  table.Ajuster1Click();
  QApplication::clipboard()->setText(Samples(int(state.range(0)), false));
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QApplication::sendEvent(table.StringGrid1, &paste);
  QCoreApplication::processEvents();
  for (auto _ : state) {
    halvora::TStringGrid& grid = *table.StringGrid1;
    grid.SetCurrentCell(1, grid.RowCount() - 1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&grid, &enter);
    QCoreApplication::processEvents();  // the pending paints
    benchmark::DoNotOptimize(table.Graph1->BackingImage().constBits());
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(AddRowToLongTable)
    ->Name("ResultsTable/AddRowToLongTable")
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// A long table with its σ shown and York's fit asked for, as a student leaves it.
std::unique_ptr<halvora::TTableau> LongTable(int rows) {
  auto table = std::make_unique<halvora::TTableau>();
  table->resize(1280, 800);
  table->Study = halvora::TStudy::RbSr;
  table->ConfigureTable();
  table->show();
  table->Incertitudes1->trigger();
  table->Ajuster1Click();
  QApplication::clipboard()->setText(Samples(rows, true));
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QApplication::sendEvent(table->StringGrid1, &paste);
  QCoreApplication::processEvents();
  return table;
}

// One cell of a long table typed over and Enter pressed: the table read, plotted, refitted with
// York's method and painted (mode 0); that change undone and redone, each one replot (mode 1,
// the time of the pair).
void TypeOneCell(benchmark::State& state) {
  const int rows = int(state.range(0));
  const auto table = LongTable(rows);
  halvora::TStringGrid& grid = *table->StringGrid1;
  int typed = 0;
  const auto type = [&] {
    grid.SetCurrentCell(1, 5);
    grid.SetCell(1, 5, (++typed % 2) ? QStringLiteral("0,7222") : QStringLiteral("0,7221"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&grid, &enter);
    QCoreApplication::processEvents();  // the pending paints
  };
  if (state.range(1) == 0) {
    for (auto _ : state) {
      type();
      benchmark::DoNotOptimize(table->Graph1->BackingImage().constBits());
    }
  } else {
    type();
    for (auto _ : state) {
      table->Annuler1->trigger();
      QCoreApplication::processEvents();
      table->Retablir1->trigger();
      QCoreApplication::processEvents();
      benchmark::DoNotOptimize(table->Graph1->BackingImage().constBits());
    }
  }
  if (table->Graph1->Series(1).Count() != rows) state.SkipWithError("rows not plotted");
  state.SetComplexityN(rows);
}

BENCHMARK(TypeOneCell)
    ->Name("ResultsTable/TypeOneCell")
    ->ArgNames({"rows", "undo_redo"})
    ->Args({10000, 0})
    ->Args({30000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({30000, 1})
    ->Args({100000, 1})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// The memory the history of 100 cells typed into a long table keeps, in MB: what the heap
// holds after the hundred steps less what it held before them.
void HistoryMemory(benchmark::State& state) {
  const int rows = int(state.range(0));
  const auto table = LongTable(rows);
  halvora::TStringGrid& grid = *table->StringGrid1;
  double megabytes = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    for (int step = 0; step < 100; ++step) {
      const int row = 1 + (step * 7919) % rows;
      grid.SetCurrentCell(1, row);
      grid.SetCell(1, row, QString::number(0.75 + step * 1e-4, 'f', 4).replace('.', ','));
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(&grid, &enter);
    }
    QCoreApplication::processEvents();
    megabytes = (double(mallinfo2().uordblks) - double(before)) / (1024 * 1024);
  }
  if (table->History().count() < 100) state.SkipWithError("steps not recorded");
  state.counters["history_MB"] = megabytes;
  state.SetComplexityN(rows);
}

BENCHMARK(HistoryMemory)
    ->Name("ResultsTable/HistoryOf100Steps")
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// York's fit alone.
void FitYorkAlone(benchmark::State& state) {
  std::vector<halvora::TMeasuredPoint> points;
  for (int i = 0; i < state.range(0); ++i) {
    const double x = 0.5 + 20.0 * i / state.range(0);
    points.push_back({x, 0.002, 0.704 + 0.0142 * x + 1e-5 * ((i * 7919) % 13 - 6), 0.00002, 0});
  }
  for (auto _ : state) benchmark::DoNotOptimize(halvora::FitYork(points));
  state.SetComplexityN(state.range(0));
}

BENCHMARK(FitYorkAlone)
    ->Name("ResultsTable/FitYork")
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void ReadTableFile(benchmark::State& state) {
  const QByteArray bytes = (QStringLiteral("Résultats\r\n87Rb/86Sr;87Sr/86Sr\r\n") +
                            Samples(int(state.range(0)), true, ";"))
                               .toUtf8();
  for (auto _ : state) {
    auto table = halvora::ReadTable(bytes, QLatin1Char(','));
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
  state.SetComplexityN(state.range(0));
}

BENCHMARK(ReadTableFile)
    ->Name("ResultsTable/ReadFile")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Furnace steps of a mineral of 1 Ga, undisturbed or (`staircase`) having lost argon, its
// steps' ages rising from 0,5 Ga: their 39Ar/40Ar, 36Ar/40Ar, σ, no ρ, the step's 39Ar and, on
// the first, J and its σ.
QString FurnaceSteps(int steps, bool staircase) {
  QString text;
  const double j = 0.01;
  for (int i = 0; i < steps; ++i) {
    const double ageYears = staircase ? 0.5e9 + 0.5e9 * i / steps : 1e9;
    const double r = std::expm1(5.543e-10 * ageYears) / j;
    const double radiogenic = 0.6 + 0.39 * i / steps;
    const double x = radiogenic / r, y = (1 - radiogenic) / 298.56;
    text += QStringList{QString::number(x, 'g', 7), QString::number(y, 'g', 7),
                        QString::number(0.001 * x, 'g', 2), QString::number(0.001 * y, 'g', 2),
                        QString(), QString::number(1 + (i * 7919) % 5),
                        i == 0 ? QStringLiteral("0.01") : QString(),
                        i == 0 ? QStringLiteral("0.00002") : QString()}
                .join(QLatin1Char('\t'));
    text += QLatin1Char('\n');
  }
  return text;
}

// One step's 39Ar typed over in a step-heating table and Enter pressed, once fitted: the steps
// read, the spectrum and its plateau found, drawn and painted. Without a plateau (the staircase)
// every run of steps is tried, twice (the spectrum drawn, the fit).
void TypeOneStep(benchmark::State& state) {
  const int steps = int(state.range(0));
  const bool staircase = state.range(1) != 0;
  halvora::TTableau table;
  table.resize(1280, 800);
  table.Study = halvora::TStudy::ArAr;
  table.ConfigureTable();
  table.show();
  table.Ajuster1Click();
  QApplication::clipboard()->setText(FurnaceSteps(steps, staircase));
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QApplication::sendEvent(table.StringGrid1, &paste);
  QCoreApplication::processEvents();
  halvora::TStringGrid& grid = *table.StringGrid1;
  int typed = 0;
  for (auto _ : state) {
    grid.SetCurrentCell(5, 2);
    grid.SetCell(5, 2, (++typed % 2) ? QStringLiteral("3") : QStringLiteral("4"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&grid, &enter);
    QCoreApplication::processEvents();  // the pending paints
    benchmark::DoNotOptimize(table.Graph1->BackingImage().constBits());
  }
  if (table.Graph1->Series(1).Count() != steps) state.SkipWithError("steps not drawn");
  if (table.temps->text().contains(QStringLiteral(", plateau")) == staircase)
    state.SkipWithError("the plateau not as the steps make it");
  state.SetComplexityN(steps);
}

BENCHMARK(TypeOneStep)
    ->Name("ResultsTable/StepHeatingTypeOneStep")
    ->ArgNames({"steps", "staircase"})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
