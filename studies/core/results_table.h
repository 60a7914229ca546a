#pragma once

// The arithmetic of the results table, apart from its window: the ages read from an isochron's
// slope, the table as text, and where a printed page puts its cells.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "studies/core/constants.h"

class QPainter;

namespace halvora {

// The rubidium-strontium age, in Ma, of an isochron of slope `slope`: ln(1 + m) / λ87 with
// λ87 = 1.42e-11 per year.
double RbSrAge(double slope);

// 207Pb/206Pb of the radiogenic lead accumulated in `ageMa` million years (λ235 = 9.8485e-10,
// λ238 = 1.55125e-10 per year, 238U/235U = 137.88 today).
double RadiogenicLeadRatio(double ageMa);

// The radiogenic ratio for every whole age from 0 to 10000 Ma, entry 0 being its limit at 0.
class TPbSlopeTable {
 public:
  static constexpr int kLastAge = 10000;
  static constexpr double kAtZero = constants::kLeadRatioAtZero;

  TPbSlopeTable();
  double operator[](int ageMa) const { return entries_[ageMa]; }
  // The age in Ma of a lead isochron of slope `slope`: interpolated between the two whole ages
  // around it, solved from the ratio itself beyond the table; nothing below entry 0 or for a
  // slope no age reaches.
  std::optional<double> Age(double slope) const { return Solve(slope).Age; }
  struct TSolution {
    std::optional<double> Age;
    int Below = -1;  // the whole age under it when interpolated, -1 when solved beyond the table
  };
  TSolution Solve(double slope) const;

 private:
  std::array<double, kLastAge + 1> entries_;
};

// The table as text: the caption, then each row's cells joined by a TAB, every line ended by
// `lineEnd`.
QString TableText(const QString& caption, const QList<QStringList>& rows, const QString& lineEnd);

// Where a printed table puts its columns and rows, in printer dots: screen pixels doubled.
struct TTablePrintLayout {
  std::vector<int> Pos;  // left of each column; Pos[0] = 0
  int Wt = 0;            // the table's width
  int Rh = 0;            // one row's height
};
TTablePrintLayout PrintLayout(const std::vector<int>& colWidths, int defaultRowHeight);

// Rows on a page of height `pageHeight` under a heading `headingHeight` high: at least one.
int RowsPerPage(int pageHeight, int headingHeight, int rowHeight);

// Paints one page of a printed table: the heading (`caption`, with "(p page / pages)" when
// `page` is not 0) centred over the table, the heading row, rows `first` to `last` of `rows`
// (row 0 being the heading row), and their rules. The painter's font is the grid's.
void PrintTablePage(QPainter& painter, const QString& caption, const QList<QStringList>& rows,
                    const TTablePrintLayout& layout, int x0, int first, int last, int page,
                    int pages);

// Prints `rows` (row 0 the heading row) on pages of `page` size, centred: on one page under the
// bare caption when they fit, else on numbered pages, `newPage` starting each after the first;
// `footer`, when there is one, at the foot of the last page. The painter's font is the grid's.
void PrintTablePages(QPainter& painter, QSize page, const QString& caption,
                     const QList<QStringList>& rows, const TTablePrintLayout& layout,
                     const std::function<void()>& newPage, const QString& footer = {});

}  // namespace halvora
