#pragma once

// The reading interface shared by the sources a series can be refilled from: a table of rows
// read forward, with named columns.

#include <QString>

namespace halvora {

class TDataSupplier {
 public:
  virtual ~TDataSupplier() = default;
  // The current row is past the last one.
  virtual bool EndOfData() const = 0;
  // Moves to the next row; returns EndOfData.
  virtual bool NextRow() = 0;
  // The current row's cell as a number (a date-time when asked); false when it is empty or does
  // not convert.
  virtual bool GetValue(int column, double& value, bool asDateTime) = 0;
  virtual void GetText(int column, QString& text) = 0;
  virtual int RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  virtual void ColumnName(int index, QString& name) const = 0;
  // The index of the column of that name, −1 when there is none.
  virtual int ColumnIndex(const QString& name) const = 0;
  // Why reading stopped before the end of the data (a query ended by its time limit); empty
  // when it did not.
  virtual QString Error() const { return {}; }
};

// The index named "(col N)" (its first five characters compared without case), or −1.
int NumberedColumn(const QString& name, int columnCount);

}  // namespace halvora
