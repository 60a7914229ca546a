#pragma once

// Tables of measured ratios from outside: a file the results table saved (its caption, the
// heading row, TAB-separated rows), a CSV or TSV from a spreadsheet, or rows pasted from one.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <variant>

#include "studies/core/study.h"

namespace halvora {

struct TTableData {
  QStringList Headings;  // empty when the file has none
  // The rows' cells, numbers written with `decimal`; two cells each, four with the 1σ errors, five
  // with their correlation.
  QList<QStringList> Rows;
  bool HasUncertainties = false;
  std::optional<TStudy> Study;  // when the headings name one
};

// Files larger than this are not tables of measurements.
constexpr qsizetype kLargestTable = 64 * 1024 * 1024;

// Reads a table: separator TAB, ";" or ",", decimal comma or point, a caption line and a heading
// row or neither, CR LF or LF. Numbers are rewritten with `decimal`. A text that is not a table
// gives the French reason.
std::variant<TTableData, QString> ReadTable(const QByteArray& bytes, QChar decimal);

// Where `study`'s columns (X, Y, σ X, σ Y, ρ, then its further values) are among cells under
// `headings`, read by their names in any order: the two ratios by the isotopes they name (else
// the first two values in order), σ as "σ", "sigma", "err", "s", "±" beside the ratio it names,
// "X" or "Y", or else the ratio before it, ρ as "ρ", "rho" or "corr", a further value by its name
// ("39Ar" or "Ar39", "J", "σ J"); −1 where a column has none. Nothing when the headings name fewer
// than two ratios.
using TColumnOrder = std::array<int, 8>;
std::optional<TColumnOrder> ColumnsOfHeadings(const QStringList& headings,
                                              const TStudyDescriptor& study);

// Pasted rows whose first row is headings naming two ratios of `study`: the heading row dropped,
// each row's cells put in the study's order; other rows as they are.
QList<QStringList> ArrangePasted(QList<QStringList> rows, const TStudyDescriptor& study);

// Rows copied from a spreadsheet: cells separated as in a table file (TAB, ";" or ","; with a
// decimal comma, "," only between numbers written with a point), either decimal separator
// (numbers are rewritten with `decimal`, other cells kept as they are); a last empty line is
// dropped.
QList<QStringList> ReadPastedRows(const QString& text, QChar decimal);

}  // namespace halvora
