#include "widgets/string_grid.h"

#include <QSignalBlocker>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace halvora {

namespace {
constexpr char kOriginal[] = "originalText";
}  // namespace

// The cell editor: a frameless line whose text goes to its cell at every change, and whose keys
// reach the grid first.
class TGridDelegate final : public QStyledItemDelegate {
 public:
  explicit TGridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // What Escape gives back.
    editor->setProperty(kOriginal, index.data(Qt::EditRole).toString());
    const QPersistentModelIndex cell(index);
    connect(editor, &QLineEdit::textEdited, grid_, [grid = grid_, cell](const QString& text) {
      if (!cell.isValid()) return;
      grid->SetCell(cell.column(), cell.row(), text);
      if (grid->OnCellEdited) grid->OnCellEdited(cell.column(), cell.row());
    });
    return editor;
  }

  // Only a text that differs replaces the editor's, so the caret stays where the user typed.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* line = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (line->text() != text) line->setText(text);
  }

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override {
    // Undo and redo belong to the grid's window: the editor's text is in its cell at every
    // change, so the window's history holds what the editor's would.
    if (event->type() == QEvent::ShortcutOverride) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
          key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y))
        return true;  // left unaccepted: the window's shortcut takes the key
    }
    if (event->type() == QEvent::KeyPress &&
        grid_->EditorKey(static_cast<QLineEdit*>(editor), static_cast<QKeyEvent*>(event)))
      return true;
    return QStyledItemDelegate::eventFilter(editor, event);
  }

 private:
  TStringGrid* grid_;
};

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  setItemDelegate(new TGridDelegate(this));
  setWordWrap(false);
  SetDefaultColWidth(defaultColWidth_);
  SetDefaultRowHeight(defaultRowHeight_);
  setColumnCount(5);
  setRowCount(5);
  FillCells(0, rowCount());
}

void TStringGrid::SetColCount(int count) {
  const int before = columnCount();
  setColumnCount(count);
  if (count > before) FillCells(0, rowCount());
}

void TStringGrid::SetRowCount(int count) {
  const int before = rowCount();
  setRowCount(count);
  // Only the new rows: a row added to a long table costs one row.
  if (count > before) FillCells(before, count);
}

void TStringGrid::SetFixedRows(int count) {
  const int before = fixedRows_;
  fixedRows_ = count;
  FillCells(0, std::min(rowCount(), std::max(before, count)));
}

void TStringGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = width;
  horizontalHeader()->setDefaultSectionSize(width + 1);
  for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, width + 1);
}

void TStringGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = height;
  verticalHeader()->setDefaultSectionSize(height + 1);
  for (int r = 0; r < rowCount(); ++r) setRowHeight(r, height + 1);
}

void TStringGrid::ClearCells() {
  clearContents();
  FillCells(0, rowCount());
}

QString TStringGrid::Cell(int col, int row) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  if (QTableWidgetItem* cell = item(row, col)) {
    if (cell->text() != text) cell->setText(text);
  }
}

void TStringGrid::WriteRows(int col, int row, const QList<QStringList>& rows, int count) {
  const int before = rowCount();
  if (count > before) setRowCount(count);  // the views told of the new rows
  {
    const QSignalBlocker quiet(model());
    // The new rows' cells made with their texts; the cells there before written.
    for (int r = before; r < count; ++r) {
      const QStringList cells = r >= row ? rows.value(r - row) : QStringList();
      for (int c = 0; c < columnCount(); ++c)
        if (!item(r, c)) setItem(r, c, NewCell(r, c >= col ? cells.value(c - col) : QString()));
    }
    for (int i = 0; i < rows.size() && row + i < before; ++i)
      for (int j = 0; j < rows[i].size() && col + j < columnCount(); ++j)
        SetCell(col + j, row + i, rows[i][j]);
  }
  const int last = std::min(row + int(rows.size()), rowCount()) - 1;
  if (last >= row && columnCount() > 0)
    emit model()->dataChanged(model()->index(row, 0), model()->index(last, columnCount() - 1));
}

void TStringGrid::SetCurrentCell(int col, int row) {
  setCurrentCell(row, col);
}

void TStringGrid::ShowEditor() {
  const QModelIndex current = currentIndex();
  if (current.isValid() && current.row() >= fixedRows_ && state() != EditingState) edit(current);
}

Qt::ItemFlags TStringGrid::FlagsOfRow(int row) const {
  return row < fixedRows_ ? Qt::ItemIsEnabled
                          : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QTableWidgetItem* TStringGrid::NewCell(int row, const QString& text) const {
  auto* cell = new QTableWidgetItem(text);
  cell->setFlags(FlagsOfRow(row));
  if (row < fixedRows_) cell->setBackground(palette().button());
  return cell;
}

void TStringGrid::FillCells(int firstRow, int endRow) {
  const QBrush heading = palette().button();
  for (int r = firstRow; r < endRow; ++r) {
    const bool fixed = r < fixedRows_;
    const Qt::ItemFlags flags = FlagsOfRow(r);
    const QBrush background = fixed ? heading : QBrush();
    for (int c = 0; c < columnCount(); ++c) {
      QTableWidgetItem* cell = item(r, c);
      if (!cell) {
        setItem(r, c, NewCell(r, QString()));
        continue;
      }
      if (cell->flags() != flags) cell->setFlags(flags);
      if (cell->background() != background) cell->setBackground(background);
    }
  }
}

QString TStringGrid::SelectedText() const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  if (ranges.isEmpty()) return Cell(Col(), Row());
  int top = rowCount(), bottom = -1, left = columnCount(), right = -1;
  for (const QTableWidgetSelectionRange& range : ranges) {
    top = std::min(top, range.topRow());
    bottom = std::max(bottom, range.bottomRow());
    left = std::min(left, range.leftColumn());
    right = std::max(right, range.rightColumn());
  }
  QString text;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (c > left) text += QLatin1Char('\t');
      text += Cell(c, r);
    }
    text += QLatin1Char('\n');
  }
  return text;
}

// Paste and copy reach the window's handlers first.
static bool ClipboardKey(TStringGrid& grid, QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) return grid.OnPaste && grid.OnPaste();
  if (event->matches(QKeySequence::Copy)) return grid.OnCopy && grid.OnCopy();
  return false;
}

void TStringGrid::MoveTo(int col, int row) {
  if (row < fixedRows_ || col < 0 || col >= columnCount()) return;
  if (row >= rowCount()) {
    SetRowCount(row + 1);
    if (OnRowsAdded) OnRowsAdded();
  }
  setCurrentCell(row, col);
  ShowEditor();
}

bool TStringGrid::MoveKey(QLineEdit* editor, QKeyEvent* event) {
  const int col = currentColumn(), row = currentRow();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const int last = columnCount() - 1;
  switch (event->key()) {
    case Qt::Key_Tab:
      if (tabStartCol_ < 0) tabStartCol_ = col;
      if (col < last)
        MoveTo(col + 1, row);
      else
        MoveTo(0, row + 1);
      return true;
    case Qt::Key_Backtab:
      tabStartCol_ = -1;
      if (col > 0)
        MoveTo(col - 1, row);
      else
        MoveTo(last, row - 1);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      tabStartCol_ = -1;
      MoveTo(col, event->key() == Qt::Key_Up ? row - 1 : std::min(row + 1, rowCount() - 1));
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      if (!editor || shift || editor->hasSelectedText()) return false;
      const bool right = event->key() == Qt::Key_Right;
      if (editor->cursorPosition() != (right ? editor->text().size() : 0)) return false;
      tabStartCol_ = -1;
      MoveTo(right ? std::min(col + 1, last) : std::max(col - 1, 0), row);
      return true;
    }
    default:
      return false;
  }
}

bool TStringGrid::EditorKey(QLineEdit* editor, QKeyEvent* event) {
  if (ClipboardKey(*this, event)) return true;
  if (event->key() == Qt::Key_Escape) {
    const QString original = editor->property(kOriginal).toString();
    editor->setText(original);
    SetCell(currentColumn(), currentRow(), original);
    if (OnCellEdited) OnCellEdited(currentColumn(), currentRow());
    return true;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    const int col = currentColumn(), row = currentRow();
    if (event->modifiers() & Qt::ShiftModifier) {
      tabStartCol_ = -1;
      MoveTo(col, row - 1);
      return true;
    }
    if (OnKeyPress) OnKeyPress(kEnter);
    // Unless the window moved on already (a row added from the last cell), one row down.
    if (currentColumn() == col && currentRow() == row)
      MoveTo(tabStartCol_ >= 0 ? tabStartCol_ : col, row + 1);
    tabStartCol_ = -1;
    ShowEditor();
    return true;  // the editor stays open
  }
  if (MoveKey(editor, event)) return true;
  if (!OnKeyPress) return false;
  if (event->key() == Qt::Key_Backspace) {
    const int rows = rowCount();
    OnKeyPress(kBackspace);
    return rowCount() != rows;  // its row is gone: nothing left to apply the key to
  }
  for (QChar c : event->text())
    if (c.isPrint()) OnKeyPress(c);
  return false;
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  if (ClipboardKey(*this, event)) return;
  // Enter on a cell whose editor is closed counts as well.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnKeyPress) {
    OnKeyPress(kEnter);
    ShowEditor();
    return;
  }
  if (MoveKey(nullptr, event)) return;
  QTableWidget::keyPressEvent(event);
}

}  // namespace halvora
