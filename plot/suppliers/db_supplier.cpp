/*
 * Supplies rows from SQL to a series in two ways: a named registry of QSqlQuery datasets that are
 * read without being owned, and suppliers opened from "alias:table" or "alias:SQL" that own their
 * query. When the alias is a file rather than a known connection, a private read-only SQLite
 * connection is made and removed again by the supplier's destructor. On SQLite a statement is
 * first checked to be a single statement that only reads. A progress handler then interrupts it
 * after the shared time limit, and that interruption surfaces as the supplier's Error.
 * OpenDatabaseSupplier keeps the order Watch, then the row count, then Start with the running
 * query.
 */
#include "plot/suppliers/db_supplier.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>
#include <sqlite3.h>

namespace halvora {

namespace {

// A function-local static map from name to query; the queries are not owned here.
QHash<QString, QSqlQuery*>& Datasets() {
  static QHash<QString, QSqlQuery*> datasets;
  return datasets;
}

std::chrono::milliseconds& TimeLimitSetting() {
  // Ten seconds by default, shared by every supplier; the handler reads it on each call, so a
  // change also reaches statements already running.
  static std::chrono::milliseconds limit{10000};
  return limit;
}

// The SQLite connection under a Qt one; null for another driver.
sqlite3* SqliteOf(const QSqlDatabase& database) {
  if (!database.driver()) return nullptr;
  const QVariant handle = database.driver()->handle();
  // The QSQLITE driver's handle is a QVariant holding a sqlite3*, recognised by its type name; any
  // other handle gives null.
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.constData());
}

// Why `sql` may not run on `database`: not one statement, or one that writes (SQLite itself
// says which statements only read); empty when it may. A connection of another driver is
// trusted as the program gave it.
QString RefusedStatement(const QSqlDatabase& database, const QString& sql) {
  sqlite3* connection = SqliteOf(database);
  if (!connection) return {};
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  // Statements that read yet reach beyond the query (another file, the connection's settings,
  // a transaction) are refused while the statement is prepared.
  sqlite3_set_authorizer(
      connection,
      [](void*, int action, const char*, const char*, const char*, const char*) {
        switch (action) {
          case SQLITE_ATTACH:
          case SQLITE_DETACH:
          case SQLITE_PRAGMA:
          case SQLITE_TRANSACTION:
          case SQLITE_SAVEPOINT:
            return SQLITE_DENY;
          default:
            return SQLITE_OK;
        }
      },
      nullptr);
  const int prepared =
      sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, &tail);
  // The authorizer is removed right after preparing, so it only judges this check and not later
  // statements on the connection.
  sqlite3_set_authorizer(connection, nullptr, nullptr);
  // SQLITE_AUTH means the authorizer denied one of the listed actions while preparing.
  if (prepared == SQLITE_AUTH)
    return QStringLiteral("Only a query that reads may be run: \"%1\"").arg(sql.left(80));
  if (prepared != SQLITE_OK) return QString::fromUtf8(sqlite3_errmsg(connection));
  // The statement is null when the text holds only whitespace or comments.
  const bool readOnly = statement && sqlite3_stmt_readonly(statement) != 0;
  // Finalized before any further return so every path frees it; finalizing null does nothing.
  sqlite3_finalize(statement);
  if (!statement) return QStringLiteral("No statement in \"%1\"").arg(sql.left(80));
  // The tail points past the first statement: "SELECT 1;" leaves an empty tail and passes, while
  // "SELECT 1; SELECT 2" is refused.
  if (!QByteArray(tail).trimmed().isEmpty())
    return QStringLiteral("Only one statement may be run: \"%1\"").arg(sql.left(80));
  if (!readOnly)
    return QStringLiteral("Only a query that reads may be run: \"%1\"").arg(sql.left(80));
  return {};
}

}  // namespace

void RegisterDataset(const QString& name, QSqlQuery* dataset) {
  // A name already registered is replaced.
  Datasets().insert(name, dataset);
}

void UnregisterDataset(const QString& name) {
  Datasets().remove(name);
}

QSqlQuery* FindDataset(const QString& name) {
  // Unknown names give null.
  return Datasets().value(name, nullptr);
}

TDBSupplier::TDBSupplier(QSqlQuery* dataset) : query_(dataset) {
  // Qt reports -1 when the driver cannot tell the size.
  rowCount_ = query_->size();
  columnCount_ = query_->record().count();
  // Rewinds the shared dataset to its first row; an empty result starts at the end.
  end_ = !query_->first();
}

// An empty connection name means an existing connection is used and left open; there is no query
// until Start.
TDBSupplier::TDBSupplier(QString connection) : query_(nullptr), connection_(std::move(connection)) {}

void TDBSupplier::Start(std::unique_ptr<QSqlQuery> query) {
  owned_ = std::move(query);
  query_ = owned_.get();
  columnCount_ = query_->record().count();
  // A forward-only query starts before the first row, so next() moves onto it.
  Moved(query_->next());
}

TDBSupplier::~TDBSupplier() {
  // The handler holds `this`, so it is removed before the supplier goes.
  if (watched_) sqlite3_progress_handler(static_cast<sqlite3*>(watched_), 0, nullptr, nullptr);
  owned_.reset();  // the query goes before its connection
  if (!connection_.isEmpty()) {
    // Passing false fetches the connection without opening it, only to close it.
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
  }
}

bool TDBSupplier::NextRow() {
  // At the end, next() is not called again and the result stays true.
  if (!end_) Moved(query_->next());
  return end_;
}

void TDBSupplier::Moved(bool moved) {
  end_ = !moved;
  // Only an owned query records an error. A normal end leaves lastError invalid, while an
  // interrupted one (the time limit) fills Error, preferring the database's own text.
  if (!moved && owned_ && query_->lastError().isValid())
    error_ = query_->lastError().databaseText().isEmpty() ? query_->lastError().text()
                                                          : query_->lastError().databaseText();
}

void TDBSupplier::SetTimeLimit(std::chrono::milliseconds limit) {
  TimeLimitSetting() = limit;
}

std::chrono::milliseconds TDBSupplier::TimeLimit() {
  return TimeLimitSetting();
}

void TDBSupplier::Watch(const QSqlDatabase& database) {
  sqlite3* connection = SqliteOf(database);
  if (!connection) return;
  watched_ = connection;
  started_.start();
  // Asked every thousand virtual-machine steps: a nonzero answer interrupts the statement.
  sqlite3_progress_handler(
      connection, 1000,
      [](void* supplier) -> int {
        const auto* self = static_cast<const TDBSupplier*>(supplier);
        // Elapsed milliseconds against the limit: with the default, after 10000 ms the handler
        // answers 1 and SQLite stops the statement.
        return self->started_.elapsed() > TimeLimit().count() ? 1 : 0;
      },
      this);
}

// The date-time flag is ignored; any value that converts to double is taken.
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
  // Searched from the last column, so of two columns with the same name the later one wins;
  // otherwise "(col N)" is tried.
  for (int i = record.count() - 1; i >= 0; --i)
    if (record.fieldName(i) == name) return i;
  return NumberedColumn(name, record.count());
}

std::unique_ptr<TDBSupplier> OpenDatabaseSupplier(const QString& info, bool table, QString& error) {
  const qsizetype colon = info.indexOf(QLatin1Char(':'));
  // A missing colon or one in first place is refused; "data.db:points" gives alias "data.db" and
  // rest "points", and later colons stay in the rest.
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
    // A fresh unique name, so suppliers open at the same time never share a connection.
    connection = QStringLiteral("halvora-supplier-") + QUuid::createUuid().toString();
    database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    database.setDatabaseName(alias);
    database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  }
  // The local handle is dropped first, so no QSqlDatabase copy still refers to the connection when
  // it is removed.
  auto drop = [&] {
    if (connection.isEmpty()) return;
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection);
  };
  // An already open connection is reused as it is.
  if (!database.isOpen() && !database.open()) {
    error = database.lastError().text();
    drop();
    return nullptr;
  }
  // The driver quotes the table name, so the rest is read as one identifier and not as SQL.
  const QString sql = table ? QStringLiteral("SELECT * FROM ") +
                                  database.driver()->escapeIdentifier(rest, QSqlDriver::TableName)
                            : rest;
  if (const QString refused = RefusedStatement(database, sql); !refused.isEmpty()) {
    error = refused;
    drop();
    return nullptr;
  }
  // The supplier watches the time from the count on; it gets its query once it runs.
  auto supplier = std::unique_ptr<TDBSupplier>(new TDBSupplier(connection));
  // Watching before the count puts the count under the same time limit.
  supplier->Watch(database);
  {
    QSqlQuery count(database);
    // The query is counted as a subquery; if that fails, rowCount_ keeps the value it was made
    // with.
    if (count.exec(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")")) &&
        count.next())
      supplier->rowCount_ = count.value(0).toInt();
  }
  auto query = std::make_unique<QSqlQuery>(database);
  query->setForwardOnly(true);
  if (!query->exec(sql)) {
    error = query->lastError().databaseText().isEmpty() ? query->lastError().text()
                                                        : query->lastError().databaseText();
    query.reset();
    database = QSqlDatabase();  // the supplier removes its connection: nothing may hold it
    // The supplier's destructor removes the progress handler and the private connection.
    supplier.reset();
    return nullptr;
  }
  // Start takes ownership and moves onto the first row, or to the end with its error.
  supplier->Start(std::move(query));
  return supplier;
}

}  // namespace halvora
