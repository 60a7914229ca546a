#include <gtest/gtest.h>

#include <QSignalSpy>

#include "widgets/string_grid.h"

namespace halvora {
namespace {

QStringList Cells(std::initializer_list<const char*> texts) {
  QStringList cells;
  for (const char* text : texts) cells << QString::fromUtf8(text);
  return cells;
}

QStringList ShownRow(const TStringGrid& grid, int row) {
  QStringList cells;
  for (int c = 0; c < grid.ColCount(); ++c) cells << grid.Cell(c, row);
  return cells;
}

// Rows are handed to the grid as lists that may be wider or narrower than its columns: what it
// shows is always its columns' cells, and columns added show nothing a row held beyond the old.
TEST(StringGrid, RowsWrittenShowTheirColumnsOnly) {
  TStringGrid grid;
  grid.SetColCount(2);
  grid.SetRowCount(2);
  grid.SetFixedRows(1);
  grid.WriteRows(0, 1, {Cells({"1", "2", "3"}), Cells({"4"})}, 4);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(ShownRow(grid, 1), Cells({"1", "2"}));
  EXPECT_EQ(ShownRow(grid, 2), Cells({"4", ""}));
  EXPECT_EQ(grid.Cell(2, 1), QString());  // beyond the columns

  // Written from the second column, the first keeps its text.
  grid.WriteRows(1, 2, {Cells({"5"})}, 4);
  EXPECT_EQ(ShownRow(grid, 2), Cells({"4", "5"}));

  grid.SetColCount(3);
  EXPECT_EQ(ShownRow(grid, 1), Cells({"1", "2", ""}));
  grid.SetCell(2, 1, QStringLiteral("6"));
  EXPECT_EQ(ShownRow(grid, 1), Cells({"1", "2", "6"}));

  // Rows replaced whole: the cells they lack are empty, not the old ones.
  grid.ReplaceRows(1, {Cells({"7"}), Cells({"8", "9", "10"})});
  EXPECT_EQ(ShownRow(grid, 1), Cells({"7", "", ""}));
  EXPECT_EQ(ShownRow(grid, 2), Cells({"8", "9", "10"}));

  grid.ClearCells();
  EXPECT_EQ(ShownRow(grid, 2), Cells({"", "", ""}));
  EXPECT_EQ(grid.RowCount(), 4);
}

// The views and the window learn which rows' texts changed; a cell marked changes no text.
TEST(StringGrid, TextChangesAndMarksAreToldApart) {
  TStringGrid grid;
  grid.SetColCount(2);
  grid.SetRowCount(5);
  grid.SetFixedRows(1);
  const QAbstractItemModel& model = *grid.model();
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  const auto textRows = [&changed] {
    QList<int> rows;
    for (const QList<QVariant>& signal : changed) {
      const auto roles = signal[2].value<QList<int>>();
      if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole)) continue;
      for (int r = signal[0].toModelIndex().row(); r <= signal[1].toModelIndex().row(); ++r)
        rows << r;
    }
    changed.clear();
    return rows;
  };

  grid.SetCell(1, 3, QStringLiteral("x"));
  grid.SetCell(1, 3, QStringLiteral("x"));  // the same text: no change
  EXPECT_EQ(textRows(), QList<int>{3});
  grid.ReplaceRows(1, {QStringList(), Cells({"a"}), Cells({"", "x"})});
  EXPECT_EQ(textRows(), QList<int>{2});  // rows 1 and 3 held these texts already

  grid.MarkCells({{0, 2}, {1, 4}}, Qt::red);
  EXPECT_TRUE(textRows().isEmpty());
  EXPECT_TRUE(grid.CellMarked(1, 4));
  EXPECT_EQ(qvariant_cast<QBrush>(model.data(model.index(2, 0), Qt::BackgroundRole)).color(),
            QColor(Qt::red));
  EXPECT_FALSE(model.data(model.index(2, 1), Qt::BackgroundRole).isValid());

  // A row removed: those under it move up with their marks.
  grid.RemoveRow(2);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(1, 2), QStringLiteral("x"));
  EXPECT_FALSE(grid.CellMarked(0, 2));
  EXPECT_TRUE(grid.CellMarked(1, 3));

  // The heading row is drawn apart and is not edited.
  EXPECT_TRUE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
  EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
}

}  // namespace
}  // namespace halvora
