#pragma once

// The rows of the results table read as measured points: every row whose two ratios are numbers
// is a point, wherever it stands; an empty or partly typed row is skipped; a cell that holds text
// that is not a number is a fault, said in French, and its row is skipped (or, for an error
// cell, kept without that error).

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "studies/core/isochron_fit.h"
#include "studies/core/study.h"

namespace halvora {

struct TCellFault {
  int Col = 0, Row = 0;  // in the grid: row 0 is the heading row
  QString Reason;  // which cell, what it holds and what becomes of its row
};

// The most columns a row is read in: X, Y, σ X, σ Y, ρ and three further values.
constexpr int kMostColumns = 8;

struct TMeasuredRows {
  std::vector<TMeasuredPoint> Points;  // in the order of the rows
  std::vector<int> RowOfPoint;         // the grid row of each point
  // Each point's further values, when the rows are read with more than five columns.
  std::vector<TMoreValues> More;
  // The error columns are shown and every point has both errors, positive and finite.
  bool EveryErrorGiven = false;
  std::vector<TCellFault> Faults;
};

// What a read found in each row, kept so that reading the same rows again (rows shared with the
// last document, unchanged) parses nothing: a cache that never changes what is read.
class TRowReadings {
 public:
  struct TRow {
    QStringList Cells;
    double Value[kMostColumns];
    std::uint8_t Kind[kMostColumns];
  };

 private:
  friend TMeasuredRows ReadMeasuredRows(const QList<QStringList>&, const QStringList&, int,
                                        TRowReadings*);
  std::vector<TRow> rows_;
  int columns_ = 0;
  QChar separator_;
};

// `rows` are the grid's rows from row 1 on, their numbers written with the decimal separator in
// use; `headings` name the columns in the faults; `columns` says how many are read: 2 (the σ
// columns hidden), 4 with the errors, 5 when the fifth holds the correlation ρ of the two errors
// (empty: 0; a number outside (−1, 1) is a fault, the row kept without it), up to 8 with the
// further values (an empty cell is NaN). `readings`, when given, holds what the last read found
// and keeps what this one finds.
TMeasuredRows ReadMeasuredRows(const QList<QStringList>& rows, const QStringList& headings,
                               int columns, TRowReadings* readings = nullptr);

}  // namespace halvora
