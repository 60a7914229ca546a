#include "plot/suppliers/db_supplier.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

namespace halvora {

namespace {

QHash<QString, QSqlQuery*>& Datasets() {
  static QHash<QString, QSqlQuery*> datasets;
  return datasets;
}

}  // namespace

void RegisterDataset(const QString& name, QSqlQuery* dataset) {
  Datasets().insert(name, dataset);
}

void UnregisterDataset(const QString& name) {
  Datasets().remove(name);
}

QSqlQuery* FindDataset(const QString& name) {
  return Datasets().value(name, nullptr);
}

TDBSupplier::TDBSupplier(QSqlQuery* dataset) : query_(dataset) {
  rowCount_ = query_->size();
  columnCount_ = query_->record().count();
  end_ = !query_->first();
}

TDBSupplier::TDBSupplier(std::unique_ptr<QSqlQuery> query, QString connection, int rowCount)
    : owned_(std::move(query)),
      query_(owned_.get()),
      connection_(std::move(connection)),
      rowCount_(rowCount) {
  columnCount_ = query_->record().count();
  end_ = !query_->next();
}

TDBSupplier::~TDBSupplier() {
  owned_.reset();  // the query goes before its connection
  if (!connection_.isEmpty()) {
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
  }
}

bool TDBSupplier::NextRow() {
  if (!end_) end_ = !query_->next();
  return end_;
}

bool TDBSupplier::GetValue(int column, double& value, bool) {
  if (end_ || column < 0 || column >= ColumnCount()) return false;
  const QVariant cell = query_->value(column);
  if (cell.isNull()) return false;
  bool ok = false;
  const double number = cell.toDouble(&ok);
  if (!ok) return false;
  value = number;
  return true;
}

void TDBSupplier::GetText(int column, QString& text) {
  text =
      end_ || column < 0 || column >= ColumnCount() ? QString() : query_->value(column).toString();
}

void TDBSupplier::ColumnName(int index, QString& name) const {
  name = query_->record().fieldName(index);
}

int TDBSupplier::ColumnIndex(const QString& name) const {
  const QSqlRecord record = query_->record();
  for (int i = record.count() - 1; i >= 0; --i)
    if (record.fieldName(i) == name) return i;
  return NumberedColumn(name, record.count());
}

std::unique_ptr<TDBSupplier> OpenDatabaseSupplier(const QString& info, bool table, QString& error) {
  const qsizetype colon = info.indexOf(QLatin1Char(':'));
  if (colon <= 0) {
    error = QStringLiteral("No database alias before ':' in \"%1\"").arg(info);
    return nullptr;
  }
  const QString alias = info.left(colon), rest = info.mid(colon + 1);
  QString connection;  // ours to remove, when we open the file
  QSqlDatabase database;
  if (QSqlDatabase::contains(alias)) {
    database = QSqlDatabase::database(alias);
  } else {
    if (!QFileInfo(alias).isFile()) {
      error = QStringLiteral("No database \"%1\"").arg(alias);
      return nullptr;
    }
    connection = QStringLiteral("halvora-supplier-") + QUuid::createUuid().toString();
    database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    database.setDatabaseName(alias);
    database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  }
  auto drop = [&] {
    if (connection.isEmpty()) return;
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection);
  };
  if (!database.isOpen() && !database.open()) {
    error = database.lastError().text();
    drop();
    return nullptr;
  }
  const QString sql = table ? QStringLiteral("SELECT * FROM ") +
                                  database.driver()->escapeIdentifier(rest, QSqlDriver::TableName)
                            : rest;
  int rowCount = -1;
  {
    QSqlQuery count(database);
    if (count.exec(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")")) &&
        count.next())
      rowCount = count.value(0).toInt();
  }
  auto query = std::make_unique<QSqlQuery>(database);
  query->setForwardOnly(true);
  if (!query->exec(sql)) {
    error = query->lastError().text();
    query.reset();
    drop();
    return nullptr;
  }
  return std::make_unique<TDBSupplier>(std::move(query), connection, rowCount);
}

}  // namespace halvora
