#pragma once

// The cells of a string grid: a list of rows, each the texts of its cells. A row may hold fewer
// cells than the grid has columns (the others are empty) or more (the grid shows the first ones),
// so that rows handed to the grid are kept as they are, shared and not copied cell by cell: a
// table of 100 000 rows pasted or put back by an undo costs one list, not 500 000 items. The
// first `FixedRows` rows are headings, drawn on the heading brush and not edited.

#include <QAbstractTableModel>
#include <QBrush>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

namespace halvora {

class TGridCells final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Columns added come empty, whatever the rows held beyond the columns before.
  void SetColumns(int count);
  // Rows added come empty; rows removed from the end are gone.
  void SetRows(int count);
  // The row `row` gone, those under it moved up one.
  void RemoveRow(int row);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int count);
  void SetHeadingBrush(const QBrush& brush);

  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  // The cells of `row` as kept: it may hold more or fewer cells than there are columns.
  const QStringList& Row(int row) const { return rows_[row]; }
  // Every cell emptied, the rows and columns kept.
  void ClearCells();
  // `rows` written from the cell (`col`, `row`) on, the grid grown to `count` rows when it has
  // fewer; the cells of a row beyond those written are kept. A row written whole from the first
  // column of a new row is kept as it is. One dataChanged for the rows written.
  void WriteRows(int col, int row, const QList<QStringList>& rows, int count);
  // The rows from `row` on become `rows`, kept as they are; rows past the grid's are left out.
  // One dataChanged, for the rows that differ.
  void ReplaceRows(int row, const QList<QStringList>& rows);

  // Cells drawn on a background of their own, until the next call; one tip a cell of a fixed row.
  // Neither changes a text: the views are told of their background role only.
  void SetMarkedCells(std::vector<QPoint> cells, const QBrush& background);
  bool Marked(int col, int row) const;
  void SetTip(int col, int row, const QString& tip);

 private:
  // The views told that the rows `first` to `last` changed: their texts, or only `roles`.
  void RowsChanged(int first, int last, const QList<int>& roles = {});

  QList<QStringList> rows_;
  int columns_ = 0;
  int fixedRows_ = 1;
  QBrush heading_;
  std::vector<QPoint> marked_;  // sorted by row, then column
  QBrush markedBackground_;
  std::map<std::pair<int, int>, QString> tips_;  // by (row, column)
};

}  // namespace halvora
