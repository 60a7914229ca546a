/*
 * Holds a string grid's texts as a flat Qt table model. rows_ is a list of string lists whose
 * lengths are independent of columns_, so Cell reads any cell past a row's end as empty, and
 * writers grow only the rows they touch. Views learn of changes through RowsChanged, one
 * dataChanged spanning whole rows, or through SetCell's dataChanged for one cell. Row and column
 * counts change inside the model's begin/end insert and remove calls; the row changes also drop or
 * shift the marks, so marked_ stays sorted.
 */
#include "widgets/grid_cells.h"

#include <algorithm>

namespace halvora {

namespace {
// Marked cells sorted by row, then column.
bool Before(QPoint a, QPoint b) {
  // Row (y) first, then column (x): SetMarkedCells sorts with this order and Marked searches with
  // it, so both must use the same one.
  return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
}
}  // namespace

int TGridCells::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows.
  return parent.isValid() ? 0 : int(rows_.size());
}

int TGridCells::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant TGridCells::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row(), col = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return Cell(col, row);
    case Qt::BackgroundRole:
      // The heading test comes first, so a marked cell in a fixed row still draws on the heading
      // brush.
      if (row < fixedRows_) return heading_;
      if (Marked(col, row)) return markedBackground_;
      return {};
    case Qt::ToolTipRole: {
      // Tips are keyed (row, column), the reverse of the argument order of Cell and SetTip.
      const auto tip = tips_.find({row, col});
      return tip == tips_.end() ? QVariant() : QVariant(tip->second);
    }
    default:
      return {};
  }
}

bool TGridCells::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || (role != Qt::EditRole && role != Qt::DisplayRole)) return false;
  // Reports success even when SetCell leaves the cell as it was, out of range or unchanged.
  SetCell(index.column(), index.row(), value.toString());
  return true;
}

Qt::ItemFlags TGridCells::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Heading rows can be neither selected nor edited.
  return index.row() < fixedRows_ ? Qt::ItemIsEnabled
                                  : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TGridCells::SetColumns(int count) {
  count = std::max(count, 0);
  if (count == columns_) return;
  if (count > columns_) {
    // Cells a row kept beyond the old columns are not shown again in the new ones.
    for (QStringList& cells : rows_)
      if (cells.size() > columns_) cells.resize(columns_);
    // A row holding 4 cells after the grid shrank to 2 columns is cut to 2 just above, so growing
    // to 3 columns shows column 2 empty, not its old text.
    beginInsertColumns({}, columns_, count - 1);
    columns_ = count;
    endInsertColumns();
  } else {
    // Shrinking leaves each row's extra cells in place; Cell's column check hides them.
    beginRemoveColumns({}, count, columns_ - 1);
    columns_ = count;
    endRemoveColumns();
  }
}

void TGridCells::SetRows(int count) {
  count = std::max(count, 0);
  const int before = int(rows_.size());
  if (count > before) {
    beginInsertRows({}, before, count - 1);
    rows_.resize(count);
    endInsertRows();
  } else if (count < before) {
    beginRemoveRows({}, count, before - 1);
    rows_.resize(count);
    // Marks on rows now gone are dropped; the order of the rest is unchanged.
    std::erase_if(marked_, [count](QPoint cell) { return cell.y() >= count; });
    endRemoveRows();
  }
}

void TGridCells::RemoveRow(int row) {
  if (row < 0 || row >= rows_.size()) return;
  beginRemoveRows({}, row, row);
  rows_.removeAt(row);
  // The marks go with their cells.
  std::erase_if(marked_, [row](QPoint cell) { return cell.y() == row; });
  // Every mark below moves up one, which keeps the list sorted.
  for (QPoint& cell : marked_)
    if (cell.y() > row) cell.ry() -= 1;
  endRemoveRows();
}

void TGridCells::SetFixedRows(int count) {
  const int before = fixedRows_;
  fixedRows_ = std::max(count, 0);
  // The wider of the old and new heading spans is repainted: going from 1 to 3 fixed rows, or from
  // 3 to 1, repaints rows 0 to 2 of a 10-row grid.
  const int last = std::min(std::max(before, fixedRows_), int(rows_.size())) - 1;
  if (last >= 0) RowsChanged(0, last, {Qt::BackgroundRole});
}

void TGridCells::SetHeadingBrush(const QBrush& brush) {
  heading_ = brush;
  const int last = std::min(fixedRows_, int(rows_.size())) - 1;
  if (last >= 0) RowsChanged(0, last, {Qt::BackgroundRole});
}

QString TGridCells::Cell(int col, int row) const {
  // A column past a short row's end gives an empty text through QStringList::value.
  if (row < 0 || row >= rows_.size() || col < 0 || col >= columns_) return {};
  return rows_[row].value(col);
}

void TGridCells::SetCell(int col, int row, const QString& text) {
  if (row < 0 || row >= rows_.size() || col < 0 || col >= columns_) return;
  // An unchanged text tells the views nothing.
  if (Cell(col, row) == text) return;
  QStringList& cells = rows_[row];
  // The row grows only up to the cell written.
  if (cells.size() <= col) cells.resize(col + 1);
  cells[col] = text;
  const QModelIndex at = index(row, col);
  emit dataChanged(at, at);
}

void TGridCells::ClearCells() {
  for (QStringList& cells : rows_) cells = QStringList();
  if (!rows_.isEmpty()) RowsChanged(0, int(rows_.size()) - 1);
}

void TGridCells::WriteRows(int col, int row, const QList<QStringList>& rows, int count) {
  if (row < 0 || col < 0) return;
  // The grid only grows here: with 10 rows, a count of 12 gives 12 rows and a count of 5 keeps 10;
  // rows written beyond the grid are left out by the clamp below.
  SetRows(std::max(count, int(rows_.size())));
  const int end = std::min(row + int(rows.size()), int(rows_.size()));
  for (int r = row; r < end; ++r) {
    const QStringList& cells = rows[r - row];
    QStringList& kept = rows_[r];
    // A row starting at column 0 and at least as long as the kept one overwrites every kept cell,
    // so the list is shared instead of copied cell by cell.
    if (col == 0 && kept.size() <= cells.size()) {
      kept = cells;
      continue;
    }
    // With col 2 and 3 cells written into a kept row of 3, the row grows to 5: cells 0 and 1 stay,
    // cells 2 to 4 are the new ones.
    if (kept.size() < col + cells.size()) kept.resize(col + cells.size());
    for (qsizetype c = 0; c < cells.size(); ++c) kept[col + c] = cells[c];
  }
  if (end > row) RowsChanged(row, end - 1);
}

void TGridCells::ReplaceRows(int row, const QList<QStringList>& rows) {
  if (row < 0) return;
  // The signal spans the first to the last changed row, the unchanged rows between them included.
  int first = -1, last = -1;
  const int end = std::min(row + int(rows.size()), int(rows_.size()));
  for (int r = row; r < end; ++r) {
    if (rows_[r] == rows[r - row]) continue;
    rows_[r] = rows[r - row];
    if (first < 0) first = r;
    last = r;
  }
  if (first >= 0) RowsChanged(first, last);
}

// Takes the list by value so it can be sorted and swapped in; after the swap `cells` holds the old
// marks.
void TGridCells::SetMarkedCells(std::vector<QPoint> cells, const QBrush& background) {
  std::sort(cells.begin(), cells.end(), Before);
  std::swap(marked_, cells);
  markedBackground_ = background;
  // The rows that were marked and those that are: a cell or two usually, a view told once.
  int first = int(rows_.size()), last = -1;
  for (const std::vector<QPoint>* list : {&cells, &marked_})
    if (!list->empty()) {
      // Both lists are sorted, so front holds the lowest row and back the highest.
      first = std::min(first, list->front().y());
      last = std::max(last, list->back().y());
    }
  // Marks may name rows past the grid; when all of them do, first exceeds last and nothing is
  // sent.
  last = std::min(last, int(rows_.size()) - 1);
  if (first <= last) RowsChanged(first, last, {Qt::BackgroundRole});
}

bool TGridCells::Marked(int col, int row) const {
  // Needs marked_ sorted by Before.
  return std::binary_search(marked_.begin(), marked_.end(), QPoint(col, row), Before);
}

void TGridCells::SetTip(int col, int row, const QString& tip) {
  // The views are not told; a tip shows the next time they ask for it.
  tips_[{row, col}] = tip;
}

void TGridCells::RowsChanged(int first, int last, const QList<int>& roles) {
  // With no columns there is no index to span. An empty role list tells the views that every role
  // changed.
  if (columns_ > 0) emit dataChanged(index(first, 0), index(last, columns_ - 1), roles);
}

}  // namespace halvora
