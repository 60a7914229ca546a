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

namespace halvora {

struct TCellFault {
  int Col = 0, Row = 0;  // in the grid: row 0 is the heading row
  QString Reason;  // which cell, what it holds and what becomes of its row
};

struct TMeasuredRows {
  std::vector<TMeasuredPoint> Points;  // in the order of the rows
  std::vector<int> RowOfPoint;         // the grid row of each point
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
    double Value[5];
    std::uint8_t Kind[5];
  };

 private:
  friend TMeasuredRows ReadMeasuredRows(const QList<QStringList>&, const QStringList&, bool, bool,
                                        TRowReadings*);
  std::vector<TRow> rows_;
  int columns_ = 0;
  QChar separator_;
};

// `rows` are the grid's rows from row 1 on, their numbers written with the decimal separator in
// use; `headings` name the columns in the faults; `withErrors` says whether the σ columns are
// shown (they are read then only), `withCorrelation` whether a fifth column holds the correlation
// ρ of the two errors (empty: 0; a number outside (−1, 1) is a fault, the row kept without it).
// `readings`, when given, holds what the last read found and keeps what this one finds.
TMeasuredRows ReadMeasuredRows(const QList<QStringList>& rows, const QStringList& headings,
                               bool withErrors, bool withCorrelation = false,
                               TRowReadings* readings = nullptr);

}  // namespace halvora
