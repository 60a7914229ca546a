#pragma once

// Rows of text cut into columns: by separators with quoted fields, or by a fixed width.

#include <QStringList>
#include <QStringView>
#include <vector>

#include "plot/suppliers/data_supplier.h"

namespace halvora {

// How a text is cut into fields.
struct TTextCutting {
  bool DivideTextByWidth = false;
  int ColumnWidth = 10;
  QString TextSeparators = QStringLiteral("\t");
  QString TextMarkers = QStringLiteral("'\"");
};

// The fields of one line, at most `limit` of them: every separator ends a field; a field that
// starts with a marker runs to the next same marker (a doubled one standing for one) and what
// follows it up to the next separator is dropped. By width, field k is the ColumnWidth characters
// from k × ColumnWidth.
QStringList CutLine(QStringView line, const TTextCutting& cutting, int limit);

// One field cut from a line: a view into the line, or its own text when a quoted field held a
// doubled marker.
struct TField {
  QStringView View;
  QString Own;
  QStringView Text() const { return Own.isNull() ? View : QStringView(Own); }
};
// The same cutting into `fields` (cleared first), without copying what needs no copy.
void CutFields(QStringView line, const TTextCutting& cutting, int limit,
               std::vector<TField>& fields);

// Reads a date/time written as day/month/year or year-month-day, with an optional time of day
// hh:mm[:ss], as the program's date value (days since 30 December 1899).
bool TryStrToDateTime(QStringView text, double& value);

class TTxtSupplier final : public TDataSupplier {
 public:
  // Over a text of its own (a file's), cut into lines at LF (a CR before it dropped).
  TTxtSupplier(QString text, const TTextCutting& cutting);
  // Over lines kept elsewhere (a holder's), which must outlive the supplier.
  TTxtSupplier(const QStringList* lines, const TTextCutting& cutting);

  bool EndOfData() const override { return row_ >= static_cast<qsizetype>(lines_.size()); }
  bool NextRow() override;
  bool GetValue(int column, double& value, bool asDateTime) override;
  void GetText(int column, QString& text) override;
  int RowCount() const override { return static_cast<int>(lines_.size()); }
  int ColumnCount() const override { return columnCount_; }
  void ColumnName(int index, QString& name) const override;
  int ColumnIndex(const QString& name) const override;

 private:
  void Prepare();
  // The fields of the current row, cut once.
  const std::vector<TField>& Fields(int upTo);

  QString text_;                    // a file's text, when the supplier owns it
  std::vector<QStringView> lines_;  // into text_, or into a holder's lines
  TTextCutting cutting_;
  qsizetype row_ = 0;
  int columnCount_ = 0;
  QStringList names_;
  std::vector<TField> fields_;
  qsizetype fieldsRow_ = -1;
  int fieldsCut_ = 0;
};

}  // namespace halvora
