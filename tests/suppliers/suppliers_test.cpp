/*
 * Tests how a series gets its points from outside: text cut into fields by separators, quotes or
 * fixed widths, a holder of lines found by its ID, and SQLite tables or queries. The DataSource
 * fixture writes files into a temporary folder; each test sets the series' source fields (kind,
 * DatasourceInfo, columns, formats, row choices), calls LoadFromDataSource and reads the points
 * back through Points. In these tests kind 1 is a text file, 3 an SQLite table, 4 an SQLite query
 * and 5 a holder. A failed load leaves the series' points as they were, and no SQL connection is
 * left open.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include "platform/dates.h"
#include "plot/model/series.h"
#include "plot/suppliers/data_source.h"
#include "plot/suppliers/db_supplier.h"
#include "plot/suppliers/plot_holder.h"
#include "plot/suppliers/text_supplier.h"
#include "support/guards.h"

namespace halvora {
namespace {

using testing::TDecimalSeparatorGuard;

// Walks the series' linked list from FirstPoint along Next into X,Y pairs, so a whole series
// compares in one EXPECT_EQ; an empty series gives an empty vector.
std::vector<std::pair<double, double>> Points(const TDataSeries& s) {
  std::vector<std::pair<double, double>> points;
  for (const TDataPoint* p = s.FirstPoint(); p; p = p->Next) points.push_back({p->X, p->Y});
  return points;
}

TEST(TextSupplier, QuotedFieldsWidthsAndColumnNames) {
  // Fixed widths are off here: fields are cut at a tab or a comma, and either ' or " opens a
  // quoted field.
  const TTextCutting commas{false, 10, QStringLiteral("\t,"), QStringLiteral("'\"")};
  // A quoted comma stays in its field, and two separators in a row give an empty field.
  EXPECT_EQ(CutLine(u"1,\"a,b\",,4", commas, 1000), QStringList({"1", "a,b", "", "4"}));
  // A doubled quote inside quotes reads as one quote, and the text between the closing quote and
  // the next separator is dropped.
  EXPECT_EQ(CutLine(u"'it''s'x,2", commas, 1000), QStringList({"it's", "2"}));
  // A quote never closed keeps the rest of the line, separators included, as one field without its
  // opening quote.
  EXPECT_EQ(CutLine(u"\"unbalanced,3", commas, 1000), QStringList({"unbalanced,3"}));
  EXPECT_EQ(CutLine(u",,,,,,,,,,", commas, 3).size(), 3);  // the look-ahead is a cap
  const TTextCutting width{true, 3, QString(), QString()};
  // With fixed widths of 3 the line is cut every third character and the last field holds what
  // remains.
  EXPECT_EQ(CutLine(u"abcdefg", width, 10), QStringList({"abc", "def", "g"}));

  // One row has three fields, so the count follows the widest row; names match in any case, and
  // "(col n)" names a column by its index in any case, even past the header's names.
  TTxtSupplier named(QStringLiteral("X,Y\r\n1,2\n3,4,5\n"), commas);
  EXPECT_EQ(named.ColumnCount(), 3);
  EXPECT_EQ(named.ColumnIndex(QStringLiteral("x")), 0);
  EXPECT_EQ(named.ColumnIndex(QStringLiteral("Y")), 1);
  EXPECT_EQ(named.ColumnIndex(QStringLiteral("(col 2)")), 2);
  EXPECT_EQ(named.ColumnIndex(QStringLiteral("(COL 1)")), 1);
  EXPECT_EQ(named.ColumnIndex(QStringLiteral("Z")), -1);
  // A first line of numbers is not taken as names, so column 0 answers only to its index form.
  TTxtSupplier numbered(QStringLiteral("10,20"), commas);
  QString name;
  numbered.ColumnName(0, name);
  EXPECT_EQ(name, QStringLiteral("(col 0)"));  // a number names no column

  // A date becomes its day number plus the fraction of the day: 18:00 adds 0.75; the
  // day/month/year and year-month-day forms give the same day, and a day the month lacks fails.
  double value = 0;
  EXPECT_TRUE(TryStrToDateTime(u"15/03/2023 18:00", value));
  EXPECT_DOUBLE_EQ(value, 45000.75);
  EXPECT_TRUE(TryStrToDateTime(u"2023-03-15", value));
  EXPECT_DOUBLE_EQ(value, 45000);
  EXPECT_FALSE(TryStrToDateTime(u"31/02/2023", value));
}

// Write stores the text as UTF-8 in the temporary folder and returns its path; the guard sets '.'
// as decimal separator while the fixture lives, so values such as 1.5 read as numbers.
class DataSource : public ::testing::Test {
 protected:
  QString Write(const char* name, const QString& text) {
    QFile file(folder_.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return file.fileName();
  }
  TDecimalSeparatorGuard point_{QLatin1Char('.')};
  QTemporaryDir folder_;
};

TEST_F(DataSource, TextFilesByNameSamplingAndRowChoices) {
  TSeries s(1);
  s.DataSource = 1;
  // The header line ends in \r\n, yet its names still match X and Y exactly.
  s.DatasourceInfo = Write("xy.txt", "X,Y\r\n1,10\r\n2,20\r\n3,30\r\n4,40\r\n");
  s.TextSeparators = QStringLiteral(",");
  s.XDataColumn = QStringLiteral("X");
  s.YDataColumn = QStringLiteral("Y");
  int notices = 0;
  s.RegisterListener(&notices, [&](TDataSeries*, std::uint8_t) { ++notices; });
  TLoadResult result = LoadFromDataSource(s);
  EXPECT_TRUE(result.Loaded);
  EXPECT_EQ(Points(s),
            (std::vector<std::pair<double, double>>{{1, 10}, {2, 20}, {3, 30}, {4, 40}}));
  EXPECT_EQ(notices, 1);  // held back, then one notice

  s.XDataColumn = QStringLiteral("(col 0)");
  s.YDataColumn = QStringLiteral("(col 1)");
  // Sampling every second row keeps the first and third: {1,10} and {3,30}.
  s.RowSamplingFrequency = 2;
  LoadFromDataSource(s);
  EXPECT_EQ(Points(s), (std::vector<std::pair<double, double>>{{1, 10}, {3, 30}}));

  QString nine;
  for (int x = 1; x <= 9; ++x) nine += QStringLiteral("%1\t%2\n").arg(x).arg(x * x);
  s.DatasourceInfo = Write("nine.txt", nine);
  s.TextSeparators = QStringLiteral("\t");
  // Without headers the first line is data, and columns are named by index.
  s.FileHasHeaders = 0;
  s.RowSamplingFrequency = 1;
  // Mode 3 keeps rows Value1 to Value2 inclusive, counted from 1: rows 2 to 5 give x = 2..5.
  s.RowChoiceMode = 3;
  s.RowChoiceValue1 = 2;
  s.RowChoiceValue2 = 5;
  LoadFromDataSource(s);
  EXPECT_EQ(Points(s), (std::vector<std::pair<double, double>>{{2, 4}, {3, 9}, {4, 16}, {5, 25}}));
  s.RowChoiceMode = 4;
  s.RowChoiceValue1 = 3;
  LoadFromDataSource(s);
  EXPECT_EQ(s.Count(), 4);  // rows 1 to 4: the counter passes 3 on the fourth

  s.XDataColumn = QStringLiteral("missing");  // the series keeps what it has
  result = LoadFromDataSource(s);
  EXPECT_FALSE(result.Loaded);
  EXPECT_FALSE(result.Error.isEmpty());
  EXPECT_EQ(s.Count(), 4);
  // A file that does not exist fails the same way and the four points stay.
  s.DatasourceInfo = folder_.filePath(QStringLiteral("nowhere.txt"));
  EXPECT_FALSE(LoadFromDataSource(s).Loaded);
  EXPECT_EQ(s.Count(), 4);
}

TEST_F(DataSource, AHoldersLinesAndDates) {
  TPlotHolder holder;
  holder.SetID(QStringLiteral("mesures"));
  // 'T' in the separators stands for a tab: Separators gives the translated form, Textseparators
  // what was set.
  holder.SetTextseparators(QStringLiteral("T;"));
  EXPECT_EQ(holder.Separators(), QStringLiteral("\t;"));
  EXPECT_EQ(holder.Textseparators(), QStringLiteral("T;"));
  int changes = 0;
  holder.OnChange = [&](TPlotHolder*) { ++changes; };
  // Setting all the lines at once calls OnChange once.
  holder.Setdata({QStringLiteral("date;valeur"), QStringLiteral("15/03/2023;1.5"),
                  QStringLiteral("16/03/2023 12:00;2.5")});
  EXPECT_EQ(changes, 1);
  TDataSeries s;
  s.DataSource = 5;
  s.DatasourceInfo = QStringLiteral("mesures");
  s.TextSeparators = holder.Separators();
  s.XDataColumn = QStringLiteral("date");
  s.YDataColumn = QStringLiteral("valeur");
  // XFormat 1 reads X as a date, so the second line's noon falls 1.5 days after the first.
  s.XFormat = 1;
  EXPECT_TRUE(LoadFromDataSource(s).Loaded);
  EXPECT_EQ(Points(s), (std::vector<std::pair<double, double>>{{45000, 1.5}, {45001.5, 2.5}}));
  s.DatasourceInfo = QStringLiteral("Mesures");  // exactly
  EXPECT_FALSE(LoadFromDataSource(s).Loaded);
}

TEST_F(DataSource, SQLiteTablesAndQueries) {
  const QString path = folder_.filePath(QStringLiteral("mesures.sqlite"));
  {
    // A connection of its own name, closed at the end of this block with its query, so
    // removeDatabase finds it unused.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE roches (X REAL, Y REAL, jour REAL)")));
    for (int i = 1; i <= 6; ++i)
      ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO roches VALUES (%1, %2, %3)")
                             .arg(i * 0.5)
                             .arg(0.7 + i * 0.01)
                             .arg(45000 + i)));
    // The row with a NULL X is the seventh; loading the table gives six points, yet the full query
    // at the end returns seven.
    q.exec(QStringLiteral("INSERT INTO roches VALUES (NULL, 1, 1)"));  // skipped
  }
  QSqlDatabase::removeDatabase(QStringLiteral("make"));

  TDataSeries s;
  s.DataSource = 3;
  // For a table or a query the source is the file's path, a colon, then the table name or the SQL.
  s.DatasourceInfo = path + QStringLiteral(":roches");
  s.XDataColumn = QStringLiteral("X");
  s.YDataColumn = QStringLiteral("Y");
  s.FileHasHeaders = 0;
  EXPECT_TRUE(LoadFromDataSource(s).Loaded);
  EXPECT_EQ(s.Count(), 6);
  // The last row has i = 6, so Y = 0.7 + 0.06 = 0.76.
  EXPECT_DOUBLE_EQ(s.LastPoint()->Y, 0.76);
  s.DataSource = 4;
  // X > 1 keeps i = 3 to 6 (X from 1.5 to 3), four rows, the first with jour 45003.
  s.DatasourceInfo = path + QStringLiteral(":SELECT jour, Y FROM roches WHERE X > 1");
  s.XDataColumn = QStringLiteral("jour");
  s.XFormat = 1;  // a date kept as its day number
  EXPECT_TRUE(LoadFromDataSource(s).Loaded);
  EXPECT_EQ(s.Count(), 4);
  EXPECT_EQ(s.FirstPoint()->X, 45003);
  s.RowChoiceMode = 5;  // the last two rows, counted from the end
  s.RowChoiceValue1 = 2;
  LoadFromDataSource(s);
  EXPECT_EQ(s.Count(), 2);

  // A query that fails leaves the two points of the last load.
  s.DatasourceInfo = path + QStringLiteral(":SELECT nothing FROM nowhere");
  const TLoadResult failed = LoadFromDataSource(s);
  EXPECT_FALSE(failed.Loaded);
  EXPECT_FALSE(failed.Error.isEmpty());
  EXPECT_EQ(s.Count(), 2);
  // Without a colon there is no file to open, and the load fails.
  s.DatasourceInfo = QStringLiteral("roches");  // no alias
  EXPECT_FALSE(LoadFromDataSource(s).Loaded);
  EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());  // every connection released

  // Only one statement that reads: nothing is written through a source, and the series stays.
  const QString copy = folder_.filePath(QStringLiteral("copie.sqlite"));
  // Each refused statement with a word its error must contain; %1 becomes the copy's path, and the
  // copy never appearing shows nothing was written.
  const struct {
    const char* Sql;
    const char* Says;
  } refused[] = {{"VACUUM INTO '%1'", "reads"},
                 {"SELECT X, Y FROM roches; DELETE FROM roches", "one statement"},
                 {"DELETE FROM roches RETURNING X, Y", "reads"},
                 {"ATTACH DATABASE '%1' AS autre", "reads"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.Sql);
    s.DatasourceInfo = path + QLatin1Char(':') + QString::fromLatin1(r.Sql).arg(copy);
    const TLoadResult refusal = LoadFromDataSource(s);
    EXPECT_FALSE(refusal.Loaded);
    EXPECT_TRUE(refusal.Error.contains(QString::fromLatin1(r.Says))) << refusal.Error.toStdString();
    EXPECT_EQ(s.Count(), 2);
    EXPECT_FALSE(QFileInfo::exists(copy));
  }
  s.RowChoiceMode = 0;
  s.DatasourceInfo = path + QStringLiteral(":SELECT jour, Y FROM roches");
  EXPECT_EQ(LoadFromDataSource(s).Added, 7);  // the file was left whole
  EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST_F(DataSource, SourcesWithoutEndStopWithAReasonAndTheSeriesKept) {
  TDataSeries s;
  s.AddPoint(1, 2);
  s.FileHasHeaders = 0;
  s.XDataColumn = QStringLiteral("(col 0)");
  s.YDataColumn = QStringLiteral("(col 1)");
  // A query that never ends, stopped at the time limit, in its count and in its rows alike.
  const QString path = folder_.filePath(QStringLiteral("vide.sqlite"));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t (x REAL)"));
  }
  QSqlDatabase::removeDatabase(QStringLiteral("make"));
  // The former limit is put back right after the load, before any check, so the 300 ms limit never
  // outlasts this load.
  const std::chrono::milliseconds limit = TDBSupplier::TimeLimit();
  TDBSupplier::SetTimeLimit(std::chrono::milliseconds(300));
  s.DataSource = 4;
  // A recursive query with no stopping condition, yielding rows without end until the limit stops
  // it.
  s.DatasourceInfo = path + QStringLiteral(
                                ":WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) "
                                "SELECT x, x FROM r");
  const TLoadResult endless = LoadFromDataSource(s);
  TDBSupplier::SetTimeLimit(limit);
  EXPECT_FALSE(endless.Loaded);
  EXPECT_FALSE(endless.Error.isEmpty());
  // The point added before any load is still the only one.
  EXPECT_EQ(s.Count(), 1);
  EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
  // A text source without end: refused beyond 64 MB, without running out of memory.
  s.DataSource = 1;
  // A file that never ends; the load stops at the size cap and its error names it.
  s.DatasourceInfo = QStringLiteral("/dev/zero");
  const TLoadResult zeros = LoadFromDataSource(s);
  EXPECT_FALSE(zeros.Loaded);
  EXPECT_TRUE(zeros.Error.contains(QStringLiteral("64 MB")));
  EXPECT_EQ(s.Count(), 1);
}

}  // namespace
}  // namespace halvora

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);  // for the SQL driver plugins; no widgets
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
