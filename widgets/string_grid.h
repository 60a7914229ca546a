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
//
// The cells are a list of rows of texts (TGridCells), not one item a cell: rows handed to the
// grid are kept as they are, and read back as they are.

#include <QRect>
#include <QTableView>
#include <functional>
#include <vector>

class QLineEdit;

namespace halvora {

class TGridCells;

class TStringGrid : public QTableView {
  Q_OBJECT
 public:
  static constexpr QChar kEnter{13};
  static constexpr QChar kBackspace{8};

  explicit TStringGrid(QWidget* parent = nullptr);

  int ColCount() const;
  void SetColCount(int count);
  int RowCount() const;
  void SetRowCount(int count);
  // The row `row` gone, those under it moved up one.
  void RemoveRow(int row);
  int FixedRows() const;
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
  // The cells of `row` as the grid keeps them: the first ColCount are shown, a cell missing
  // being empty; a row handed to the grid whole comes back the same list, shared.
  const QStringList& CellsOf(int row) const;
  // `rows` written from the cell (`col`, `row`) on, the grid grown to `count` rows when it has
  // fewer. Many cells at once: the views are told once, not at each cell; a row written whole
  // into a new row is kept as it is.
  void WriteRows(int col, int row, const QList<QStringList>& rows, int count);
  // The rows from `row` on replaced by `rows`, kept as they are (within the grid's rows).
  void ReplaceRows(int row, const QList<QStringList>& rows);
  // Cells drawn on `background` (cells that need the user's eye), those of the last call no more.
  void MarkCells(std::vector<QPoint> cells, const QColor& background);
  bool CellMarked(int col, int row) const;
  // The tip shown over a cell (a heading's).
  void SetCellTip(int col, int row, const QString& tip);
  // The current cell.
  int Col() const { return currentIndex().column(); }
  int Row() const { return currentIndex().row(); }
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
  // Another cell made current: the one left (−1, −1 when none was).
  std::function<void(int col, int row, int previousCol, int previousRow)> OnCurrentCellChanged;

  // The bounding rectangle of the selected cells, in columns (x) and rows (y); the current cell
  // when nothing is selected.
  QRect SelectedCells() const;
  // Its cells: TAB between cells, a line a row.
  QString SelectedText() const;

 private:
  friend class TGridDelegate;
  // From the editor: true when the key was used up here.
  bool EditorKey(QLineEdit* editor, QKeyEvent* event);
  // The moves of Enter, Tab and the arrows; true when the key was one.
  bool MoveKey(QLineEdit* editor, QKeyEvent* event);
  // Makes (col, row) current with its editor open, adding rows when `row` is past the last.
  void MoveTo(int col, int row);
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

  TGridCells* cells_;
  int tabStartCol_ = -1;  // where a run of Tabs started, for Enter to go back to

  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
};

}  // namespace halvora
