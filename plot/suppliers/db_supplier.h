#pragma once

// Rows of a database dataset (SQLite through Qt SQL): a table or a query opened by the supplier,
// or a dataset the program registered under a name.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

#include "plot/suppliers/data_supplier.h"

namespace halvora {

class TDBSupplier final : public TDataSupplier {
 public:
  // Over a dataset the supplier does not own (it must be active).
  explicit TDBSupplier(QSqlQuery* dataset);
  // Over a query of its own, on a connection it owns when `connection` is not empty (closed and
  // removed with the supplier).
  TDBSupplier(std::unique_ptr<QSqlQuery> query, QString connection, int rowCount);
  ~TDBSupplier() override;
  TDBSupplier(const TDBSupplier&) = delete;
  TDBSupplier& operator=(const TDBSupplier&) = delete;

  bool EndOfData() const override { return end_; }
  bool NextRow() override;
  bool GetValue(int column, double& value, bool asDateTime) override;
  void GetText(int column, QString& text) override;
  int RowCount() const override { return rowCount_; }
  int ColumnCount() const override { return columnCount_; }
  void ColumnName(int index, QString& name) const override;
  int ColumnIndex(const QString& name) const override;

 private:
  std::unique_ptr<QSqlQuery> owned_;
  QSqlQuery* query_;
  QString connection_;
  int rowCount_ = -1;
  int columnCount_ = 0;  // taken once: every cell read asks for it
  bool end_ = true;
};

// Datasets the program registers under a name, for series whose source names them.
void RegisterDataset(const QString& name, QSqlQuery* dataset);
void UnregisterDataset(const QString& name);
QSqlQuery* FindDataset(const QString& name);

// Opens "alias:table" (whole table) or "alias:SQL" (a query): the alias is a connection the
// program added, or the path of a SQLite file opened read-only. Null with `error` set when it
// cannot open.
std::unique_ptr<TDBSupplier> OpenDatabaseSupplier(const QString& info, bool table, QString& error);

}  // namespace halvora
