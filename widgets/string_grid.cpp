/*
 * Builds a string grid view on TGridCells: TStringGrid hands its cell, row and mark calls to the
 * model and adds its own keyboard movement and editing rules. The editor from TGridDelegate writes
 * each keystroke into the model, so the model always holds the current text, and Escape puts back
 * the text saved when the editor opened. Keys in an open editor reach EditorKey through the
 * delegate's event filter, and keys on a closed cell reach keyPressEvent. Both try the clipboard
 * callbacks first, then MoveKey, whose moves go through MoveTo; MoveTo may grow the grid downward
 * and reopens the editor.
 */
#include "widgets/string_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include "widgets/grid_cells.h"

namespace halvora {

namespace {
// The editor property that holds the cell's text as it was when the editor opened.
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
    // The persistent index follows row moves and becomes invalid once its row is removed, which
    // the lambda checks.
    const QPersistentModelIndex cell(index);
    // textEdited fires only for the user's edits, not for setText, so Escape and setEditorData do
    // not write back through here.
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
    // Each keystroke writes the cell, and the model's dataChanged brings the same text back here.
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
    // A key that EditorKey takes never reaches the editor.
    if (event->type() == QEvent::KeyPress &&
        grid_->EditorKey(static_cast<QLineEdit*>(editor), static_cast<QKeyEvent*>(event)))
      return true;
    // Keys EditorKey left go to the usual delegate handling.
    return QStyledItemDelegate::eventFilter(editor, event);
  }

 private:
  TStringGrid* grid_;
};

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), cells_(new TGridCells(this)) {
  setModel(cells_);
  // The heading rows follow the palette's button brush; changeEvent renews it.
  cells_->SetHeadingBrush(palette().button());
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Lets columns and rows be as small as one pixel.
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  // Any key or click on a cell opens its editor.
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  setItemDelegate(new TGridDelegate(this));
  setWordWrap(false);
  // Set before the columns and rows exist, so the header defaults also size those added next.
  SetDefaultColWidth(defaultColWidth_);
  SetDefaultRowHeight(defaultRowHeight_);
  SetColCount(5);
  SetRowCount(5);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            if (OnCurrentCellChanged)
              OnCurrentCellChanged(current.column(), current.row(), previous.column(),
                                   previous.row());
          });
}

int TStringGrid::ColCount() const {
  return cells_->columnCount();
}

void TStringGrid::SetColCount(int count) {
  cells_->SetColumns(count);
}

int TStringGrid::RowCount() const {
  return cells_->rowCount();
}

void TStringGrid::SetRowCount(int count) {
  cells_->SetRows(count);
}

void TStringGrid::RemoveRow(int row) {
  cells_->RemoveRow(row);
}

int TStringGrid::FixedRows() const {
  return cells_->FixedRows();
}

void TStringGrid::SetFixedRows(int count) {
  cells_->SetFixedRows(count);
}

void TStringGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = width;
  // One pixel more for the grid line: a width of 64 gives sections 65 pixels wide.
  horizontalHeader()->setDefaultSectionSize(width + 1);
  // The header default applies only to sections added later, so the existing ones are set one by
  // one.
  for (int c = 0; c < ColCount(); ++c) setColumnWidth(c, width + 1);
}

void TStringGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = height;
  verticalHeader()->setDefaultSectionSize(height + 1);
  for (int r = 0; r < RowCount(); ++r) setRowHeight(r, height + 1);
}

void TStringGrid::ClearCells() {
  cells_->ClearCells();
}

QString TStringGrid::Cell(int col, int row) const {
  return cells_->Cell(col, row);
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  cells_->SetCell(col, row, text);
}

const QStringList& TStringGrid::CellsOf(int row) const {
  return cells_->Row(row);
}

void TStringGrid::WriteRows(int col, int row, const QList<QStringList>& rows, int count) {
  cells_->WriteRows(col, row, rows, count);
}

void TStringGrid::ReplaceRows(int row, const QList<QStringList>& rows) {
  cells_->ReplaceRows(row, rows);
}

void TStringGrid::MarkCells(std::vector<QPoint> cells, const QColor& background) {
  cells_->SetMarkedCells(std::move(cells), background);
}

bool TStringGrid::CellMarked(int col, int row) const {
  return cells_->Marked(col, row);
}

void TStringGrid::SetCellTip(int col, int row, const QString& tip) {
  cells_->SetTip(col, row, tip);
}

void TStringGrid::SetCurrentCell(int col, int row) {
  setCurrentIndex(cells_->index(row, col));
}

void TStringGrid::ShowEditor() {
  const QModelIndex current = currentIndex();
  // Fixed rows and an editor already open are left alone.
  if (current.isValid() && current.row() >= FixedRows() && state() != EditingState) edit(current);
}

QRect TStringGrid::SelectedCells() const {
  const QItemSelection ranges = selectionModel()->selection();
  // With no selection, a 1×1 rectangle at Col() and Row().
  if (ranges.isEmpty()) return {Col(), Row(), 1, 1};
  // The bounding rectangle of every selected range.
  int top = RowCount(), bottom = -1, left = ColCount(), right = -1;
  for (const QItemSelectionRange& range : ranges) {
    top = std::min(top, range.top());
    bottom = std::max(bottom, range.bottom());
    left = std::min(left, range.left());
    right = std::max(right, range.right());
  }
  // Built from two corner points, so the cells (1, 2) to (3, 2) give a width of 3.
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

QString TStringGrid::SelectedText() const {
  const QRect cells = SelectedCells();
  QString text;
  for (int r = cells.top(); r <= cells.bottom(); ++r) {
    for (int c = cells.left(); c <= cells.right(); ++c) {
      // Tabs between cells and a newline after every row, the last included: a 2×2 block of a, b,
      // c and d gives "a\tb\nc\td\n".
      if (c > cells.left()) text += QLatin1Char('\t');
      text += Cell(c, r);
    }
    text += QLatin1Char('\n');
  }
  return text;
}

// Paste and copy reach the window's handlers first.
static bool ClipboardKey(TStringGrid& grid, QKeyEvent* event) {
  // The key counts as handled only when a callback exists and returns true.
  if (event->matches(QKeySequence::Paste)) return grid.OnPaste && grid.OnPaste();
  if (event->matches(QKeySequence::Copy)) return grid.OnCopy && grid.OnCopy();
  return false;
}

void TStringGrid::MoveTo(int col, int row) {
  // Never into a fixed row or outside the columns.
  if (row < FixedRows() || col < 0 || col >= ColCount()) return;
  if (row >= RowCount()) {
    // With 5 rows, Tab from the last cell of row 4 moves to (0, 5) and grows the grid to 6 rows.
    SetRowCount(row + 1);
    if (OnRowsAdded) OnRowsAdded();
  }
  SetCurrentCell(col, row);
  ShowEditor();
}

bool TStringGrid::MoveKey(QLineEdit* editor, QKeyEvent* event) {
  const int col = Col(), row = Row();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const int last = ColCount() - 1;
  switch (event->key()) {
    case Qt::Key_Tab:
      // Only the first Tab of a run records its column, for Enter to return to.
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
      // Down stops at the last row, so arrows never add rows; Up into a fixed row is refused by
      // MoveTo.
      MoveTo(col, event->key() == Qt::Key_Up ? row - 1 : std::min(row + 1, RowCount() - 1));
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // Without an open editor, Left and Right go to the table view.
      if (!editor || shift || editor->hasSelectedText()) return false;
      const bool right = event->key() == Qt::Key_Right;
      // The cell is left only from the caret's edge: with "abc" and the caret at 3, Right moves
      // on; at 1 the editor moves the caret.
      if (editor->cursorPosition() != (right ? editor->text().size() : 0)) return false;
      tabStartCol_ = -1;
      // Left and Right do not wrap.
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
    // The cell too, since the edits were already written into it.
    SetCell(Col(), Row(), original);
    if (OnCellEdited) OnCellEdited(Col(), Row());
    return true;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    const int col = Col(), row = Row();
    if (event->modifiers() & Qt::ShiftModifier) {
      tabStartCol_ = -1;
      // Shift+Enter goes one row up in the same column.
      MoveTo(col, row - 1);
      return true;
    }
    // The window's handler may move the current cell or add rows.
    if (OnKeyPress) OnKeyPress(kEnter);
    // Unless the window moved on already (a row added from the last cell), one row down.
    if (Col() == col && Row() == row)
      MoveTo(tabStartCol_ >= 0 ? tabStartCol_ : col, row + 1);
    tabStartCol_ = -1;
    // Opens the editor again if the move closed it.
    ShowEditor();
    return true;  // the editor stays open
  }
  if (MoveKey(editor, event)) return true;
  if (!OnKeyPress) return false;
  if (event->key() == Qt::Key_Backspace) {
    const int rows = RowCount();
    OnKeyPress(kBackspace);
    return RowCount() != rows;  // its row is gone: nothing left to apply the key to
  }
  for (QChar c : event->text())
    if (c.isPrint()) OnKeyPress(c);
  return false;
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  if (ClipboardKey(*this, event)) return;
  // Enter on a cell whose editor is closed counts as well.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnKeyPress) {
    // Enter on a closed cell is reported and opens the editor without moving.
    OnKeyPress(kEnter);
    ShowEditor();
    return;
  }
  // Without an editor, Left and Right fall through to the table view.
  if (MoveKey(nullptr, event)) return;
  QTableView::keyPressEvent(event);
}

void TStringGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // The heading rows take on the new palette's button brush.
  if (event->type() == QEvent::PaletteChange) cells_->SetHeadingBrush(palette().button());
}

}  // namespace halvora
