#pragma once

// Rows of a database dataset (SQLite through Qt SQL): a table or a query opened by the supplier,
// or a dataset the program registered under a name.

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <chrono>
#include <memory>

#include "plot/suppliers/data_supplier.h"

namespace halvora {

class TDBSupplier final : public TDataSupplier {
 public:
  // Over a dataset the supplier does not own (it must be active).
  explicit TDBSupplier(QSqlQuery* dataset);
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
  QString Error() const override { return error_; }

  // A query of its own on a SQLite connection is ended once it has run this long: a query
  // without end (a recursive one) cannot hold the program.
  static void SetTimeLimit(std::chrono::milliseconds limit);
  static std::chrono::milliseconds TimeLimit();

 private:
  friend std::unique_ptr<TDBSupplier> OpenDatabaseSupplier(const QString&, bool, QString&);
  // Over a query of its own, given by Start, on a connection it owns when `connection` is not
  // empty (closed and removed with the supplier).
  explicit TDBSupplier(QString connection);
  void Start(std::unique_ptr<QSqlQuery> query);
  // Ends the query's statements on `database` after the time limit, from now on.
  void Watch(const QSqlDatabase& database);
  // The query moved on, or failed: a failure is kept as the supplier's error.
  void Moved(bool moved);

  QElapsedTimer started_;
  void* watched_ = nullptr;  // the SQLite connection the time limit is set on
  QString error_;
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
// program added, or the path of a SQLite file opened read-only. On SQLite only a single
// statement that reads (SELECT, WITH…SELECT, VALUES) is run, ended at the time limit. Null with
// `error` set when it cannot open or the statement is refused.
std::unique_ptr<TDBSupplier> OpenDatabaseSupplier(const QString& info, bool table, QString& error);

}  // namespace halvora
