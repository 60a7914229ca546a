/*
 * Turns grid rows of text into measured points. Each cell is classified as empty, a number, not a
 * number or too large, and each fault is reported in French with what becomes of its row. Rows
 * whose first two cells are numbers become points, carrying their errors, the correlation and any
 * further values. An optional TRowReadings caches each row's parse, keyed on the row's shared data
 * and on the column count and decimal separator, so that rereading unchanged rows parses nothing.
 */
#include "studies/core/measured_rows.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"

namespace halvora {

namespace {

// Beyond this no graph of the table can place a value.
constexpr double kLargestValue = 1e100;

enum class TCell : std::uint8_t { Empty, Number, NotANumber, TooLarge };

// `value` is written only for a Number. NaN and infinities count as NotANumber, so only finite
// values reach the magnitude test.
TCell ReadCell(const QString& text, QChar separator, double& value) {
  const QStringView trimmed = QStringView(text).trimmed();
  if (trimmed.isEmpty()) return TCell::Empty;
  const std::optional<double> number = TryStrToFloat(trimmed, separator);
  if (!number || !std::isfinite(*number)) return TCell::NotANumber;
  if (std::abs(*number) > kLargestValue) return TCell::TooLarge;
  value = *number;
  return TCell::Number;
}

// Falls back to the column's 1-based number when the heading is missing or empty, e.g. column
// index 2 without a heading is named "3".
QString Heading(const QStringList& headings, int col) {
  return col < headings.size() && !headings[col].isEmpty() ? headings[col]
                                                             : QString::number(col + 1);
}

// A cell of the grid's `row` that holds no number to read, said in French with what becomes of
// its row.
TCellFault CellFault(int row, int col, const QString& heading, const QString& cell, TCell kind) {
  // The consequence depends on the column. Columns 0–1 (the ratios) drop the row, 2–3 (the errors)
  // drop its errors, 4 drops the correlation, and 5 on drop only that value. The cell text is
  // trimmed and cut to 40 characters.
  return {col, row,
          QStringLiteral("Ligne %1, colonne «\u00a0%2\u00a0»\u00a0: «\u00a0%3\u00a0» %4\u00a0; %5")
              .arg(row)
              .arg(heading, cell.trimmed().left(40),
                   kind == TCell::NotANumber
                       ? QStringLiteral("n'est pas un nombre")
                       : QStringLiteral("est trop grand pour être tracé (au-delà de 1E100)"),
                   col < 2   ? QStringLiteral("la ligne n'est pas tracée.")
                   : col < 4 ? QStringLiteral("la ligne est tracée sans ses incertitudes.")
                   : col < 5 ? QStringLiteral("la ligne est ajustée sans corrélation.")
                             : QStringLiteral("la ligne est lue sans cette valeur."))};
}

}  // namespace

TMeasuredRows ReadMeasuredRows(const QList<QStringList>& rows, const QStringList& headings,
                               int columns, TRowReadings* readings) {
  TMeasuredRows read;
  // Below two columns there would be no ratios, and above kMostColumns the fixed arrays below
  // would overrun. EveryErrorGiven starts true only when the error columns are read, and any point
  // lacking an error clears it.
  columns = std::clamp(columns, 2, kMostColumns);
  read.EveryErrorGiven = columns >= 4;
  const QChar separator = DecimalSeparator();
  read.Points.reserve(rows.size());
  read.RowOfPoint.reserve(rows.size());
  // The last read's findings hold for the same rows read the same way.
  std::vector<TRowReadings::TRow> none;
  // Without a TRowReadings the cache is this local vector resized to zero, and every branch that
  // uses it is guarded by `readings`.
  std::vector<TRowReadings::TRow>& kept = readings ? readings->rows_ : none;
  // A different column count or separator can read the same text differently, so every kept row is
  // dropped.
  if (readings && (readings->columns_ != columns || readings->separator_ != separator))
    kept.clear();
  if (readings) {
    readings->columns_ = columns;
    readings->separator_ = separator;
  }
  // Kept rows past the new row count are discarded; new entries start with empty Cells and so
  // never match.
  kept.resize(readings ? rows.size() : 0);
  for (int i = 0; i < rows.size(); ++i) {
    const QStringList& cells = rows[i];
    double value[kMostColumns] = {};
    TCell kind[kMostColumns] = {};  // Empty
    // A hit compares the shared data of the two lists, not their contents; an empty row is never
    // taken from the cache.
    if (readings && kept[i].Cells.isSharedWith(cells) && !cells.isEmpty()) {
      for (int c = 0; c < kMostColumns; ++c) {
        value[c] = kept[i].Value[c];
        kind[c] = TCell(kept[i].Kind[c]);
      }
    } else {
      for (int c = 0; c < columns && c < cells.size(); ++c)
        kind[c] = ReadCell(cells[c], separator, value[c]);
      if (readings) {
        kept[i].Cells = cells;
        for (int c = 0; c < kMostColumns; ++c) {
          kept[i].Value[c] = value[c];
          kept[i].Kind[c] = std::uint8_t(kind[c]);
        }
      }
    }
    // Faults are raised only for the columns actually read; empty cells are never faults.
    for (int c = 0; c < columns && c < cells.size(); ++c)
      if (kind[c] == TCell::NotANumber || kind[c] == TCell::TooLarge)
        read.Faults.push_back(CellFault(i + 1, c, Heading(headings, c), cells[c], kind[c]));
    // A correlation of ±1 or beyond is reported and set to 0, e.g. 1.2 gives a fault and the row
    // is fitted with ρ = 0.
    if (kind[4] == TCell::Number && !(std::abs(value[4]) < 1)) {
      read.Faults.push_back(
          {4, i + 1,
           QStringLiteral("Ligne %1, colonne «\u00a0%2\u00a0»\u00a0: une corrélation est comprise "
                          "entre −1 et 1\u00a0; la ligne est ajustée sans corrélation.")
               .arg(i + 1)
               .arg(Heading(headings, 4))});
      value[4] = 0;
    }
    // A row is a point when its two ratios are numbers; each error is kept when given, and the
    // point has its errors (for York's fit, with ρ) when both are.
    if (kind[0] != TCell::Number || kind[1] != TCell::Number) continue;
    // An error of zero counts as not given; a negative error is kept as its absolute value.
    const bool errorX = kind[2] == TCell::Number && value[2] != 0;
    const bool errorY = kind[3] == TCell::Number && value[3] != 0;
    const bool errors = errorX && errorY;
    if (!errors) read.EveryErrorGiven = false;
    // ρ is kept only when both errors are given, since York's fit needs all three.
    read.Points.push_back({value[0], errorX ? std::abs(value[2]) : 0, value[1],
                           errorY ? std::abs(value[3]) : 0,
                           errors && kind[4] == TCell::Number ? value[4] : 0});
    // Grid rows count from 1 because row 0 holds the headings.
    read.RowOfPoint.push_back(i + 1);
    // Further values exist only past five columns, and then More stays parallel to Points. Columns
    // beyond `columns`, and cells that are not numbers, become NaN.
    if (columns > 5) {
      TMoreValues more;
      for (int c = 5; c < kMostColumns; ++c)
        more[c - 5] = c < columns && kind[c] == TCell::Number ? value[c] : std::nan("");
      read.More.push_back(more);
    }
  }
  // With no point there is nothing whose errors could all be given.
  if (read.Points.empty()) read.EveryErrorGiven = false;
  return read;
}


}  // namespace halvora
