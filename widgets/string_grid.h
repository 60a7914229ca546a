#pragma once

// A grid of text cells in the manner of a spreadsheet: a number of fixed heading rows drawn as
// buttons, then editable rows whose editor is always open on the current cell. Cells are
// addressed (column, row), as in the windows that use it; a cell's text follows its editor as
// the user types. Every character typed is reported to OnKeyPress before the grid applies it.
//
// Keys move as in a spreadsheet: Enter goes down (back to the column a run of Tabs started in),
// Tab right and from the last column to the next row's first cell, a row being added at the end
// when there is none below; Shift+Enter and Shift+Tab go back; Escape gives the cell back the
// text it had when its editor opened; ← and → leave the cell when the caret is at the text's
// start or end, ↑ and ↓ move a row.

#include <QTableWidget>
#include <functional>

class QLineEdit;

namespace halvora {

class TStringGrid : public QTableWidget {
  Q_OBJECT
 public:
  static constexpr QChar kEnter{13};
  static constexpr QChar kBackspace{8};

  explicit TStringGrid(QWidget* parent = nullptr);

  int ColCount() const { return columnCount(); }
  void SetColCount(int count);
  int RowCount() const { return rowCount(); }
  void SetRowCount(int count);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int count);
  // Sizes of a cell without its grid line; a line adds one pixel to each.
  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int width);
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int height);

  // Every cell emptied, the rows and columns kept.
  void ClearCells();
  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  // `rows` written from the cell (`col`, `row`) on, the grid grown to `count` rows when it has
  // fewer. Many cells at once: the views are told once, not at each cell, and no itemChanged is
  // emitted (the caller knows the rows it wrote).
  void WriteRows(int col, int row, const QList<QStringList>& rows, int count);
  // The current cell.
  int Col() const { return currentColumn(); }
  int Row() const { return currentRow(); }
  void SetCurrentCell(int col, int row);
  // Opens the editor on the current cell unless it is in a fixed row.
  void ShowEditor();
  bool Editing() const { return state() == EditingState; }

  // The character typed (kEnter, kBackspace or printable text), before the grid applies it.
  std::function<void(QChar)> OnKeyPress;
  // A cell's text changed by the user's typing.
  std::function<void(int col, int row)> OnCellEdited;
  // Rows added at the end by a move beyond the last row.
  std::function<void()> OnRowsAdded;
  // Paste and copy asked for, in a cell or its editor: true when the handler did it, false to
  // leave the key to the editor.
  std::function<bool()> OnPaste, OnCopy;

  // The cells of the selected ranges' bounding rectangle: TAB between cells, a line a row.
  QString SelectedText() const;

 private:
  friend class TGridDelegate;
  // From the editor: true when the key was used up here.
  bool EditorKey(QLineEdit* editor, QKeyEvent* event);
  // The moves of Enter, Tab and the arrows; true when the key was one.
  bool MoveKey(QLineEdit* editor, QKeyEvent* event);
  // Makes (col, row) current with its editor open, adding rows when `row` is past the last.
  void MoveTo(int col, int row);
  // Gives the rows from `firstRow` to before `endRow` their cells, fixed or editable.
  void FillCells(int firstRow, int endRow);
  // What a cell of `row` may do (a fixed row's cells are not edited), and a new cell of it.
  Qt::ItemFlags FlagsOfRow(int row) const;
  QTableWidgetItem* NewCell(int row, const QString& text) const;
  void keyPressEvent(QKeyEvent* event) override;

  int tabStartCol_ = -1;  // where a run of Tabs started, for Enter to go back to

  int fixedRows_ = 1;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
};

}  // namespace halvora
