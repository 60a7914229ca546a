#include "widgets/string_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace halvora {

// The cell editor: a frameless line whose text goes to its cell at every change, and whose keys
// reach the grid first.
class TGridDelegate final : public QStyledItemDelegate {
 public:
  explicit TGridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    const QPersistentModelIndex cell(index);
    connect(editor, &QLineEdit::textEdited, grid_, [grid = grid_, cell](const QString& text) {
      if (cell.isValid()) grid->SetCell(cell.column(), cell.row(), text);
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
    if (event->type() == QEvent::KeyPress && grid_->EditorKey(static_cast<QKeyEvent*>(event)))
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
  FillCells();
}

void TStringGrid::SetColCount(int count) {
  setColumnCount(count);
  FillCells();
}

void TStringGrid::SetRowCount(int count) {
  setRowCount(count);
  FillCells();
}

void TStringGrid::SetFixedRows(int count) {
  fixedRows_ = count;
  FillCells();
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

QString TStringGrid::Cell(int col, int row) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  if (QTableWidgetItem* cell = item(row, col)) {
    if (cell->text() != text) cell->setText(text);
  }
}

void TStringGrid::SetCurrentCell(int col, int row) {
  setCurrentCell(row, col);
}

void TStringGrid::ShowEditor() {
  const QModelIndex current = currentIndex();
  if (current.isValid() && current.row() >= fixedRows_ && state() != EditingState) edit(current);
}

void TStringGrid::FillCells() {
  const QBrush heading = palette().button();
  for (int r = 0; r < rowCount(); ++r) {
    const bool fixed = r < fixedRows_;
    for (int c = 0; c < columnCount(); ++c) {
      QTableWidgetItem* cell = item(r, c);
      if (!cell) {
        cell = new QTableWidgetItem;
        setItem(r, c, cell);
      }
      const Qt::ItemFlags flags =
          fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
      if (cell->flags() != flags) cell->setFlags(flags);
      cell->setBackground(fixed ? heading : QBrush());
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

bool TStringGrid::EditorKey(QKeyEvent* event) {
  if (ClipboardKey(*this, event)) return true;
  if (!OnKeyPress) return false;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OnKeyPress(kEnter);
      ShowEditor();
      return true;  // the editor stays open
    case Qt::Key_Backspace: {
      const int rows = rowCount();
      OnKeyPress(kBackspace);
      return rowCount() != rows;  // its row is gone: nothing left to apply the key to
    }
    default:
      for (QChar c : event->text())
        if (c.isPrint()) OnKeyPress(c);
      return false;
  }
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  if (ClipboardKey(*this, event)) return;
  // Enter on a cell whose editor is closed counts as well.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnKeyPress) {
    OnKeyPress(kEnter);
    ShowEditor();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

}  // namespace halvora
