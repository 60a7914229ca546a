// Measurements brought into the results table: a table file opened, rows pasted from a
// spreadsheet, and cells copied out.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/whole_file.h"
#include "studies/results_window.h"
#include "studies/core/table_file.h"

namespace halvora {

void TTableau::Ouvrir1Click() {
  if (!MayLeaveTable()) return;
  const std::optional<QString> path = Desktop().OpenFileName(
      QStringLiteral("Ouvrir un tableau"),
      {QStringLiteral("Tableaux (*.txt *.TXT *.csv *.tsv *.tab)"), QStringLiteral("Tous (*)")},
      QStringLiteral("tableaux"));
  if (path) OpenTable(*path);
}

namespace {

// The one local file a drag carries, if that is all it carries.
std::optional<QString> DraggedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
  const QUrl url = data->urls().front();
  if (!url.isLocalFile()) return std::nullopt;
  return url.toLocalFile();
}

}  // namespace

void TTableau::dragEnterEvent(QDragEnterEvent* event) {
  if (DraggedFile(event->mimeData())) event->acceptProposedAction();
}

void TTableau::dropEvent(QDropEvent* event) {
  const std::optional<QString> path = DraggedFile(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  if (MayOpen(*path) && MayLeaveTable()) OpenTable(*path);
}

bool TTableau::MayOpen(const QString& path) {
  // A pipe or a device would hold the window until something is written into it.
  const std::optional<QString> why = WhyNotARegularFile(path);
  if (why)
    Desktop().MessageBox(
        QStringLiteral("Le fichier %1 ne peut pas être ouvert comme tableau\u00a0: %2.").arg(path, *why),
        TMsgIcon::Warning, TMsgButtons::Ok);
  return !why;
}

void TTableau::OpenTable(const QString& path) {
  if (!MayOpen(path)) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Desktop().MessageBox(QStringLiteral("Le fichier %1 n'a pas pu être ouvert\u00a0: %2")
                             .arg(path, file.errorString()),
                         TMsgIcon::Error, TMsgButtons::Ok);
    return;
  }
  // One byte more than the largest table says the file is too large.
  const auto read = ReadTable(file.read(kLargestTable + 1), DecimalSeparator());
  if (const QString* refused = std::get_if<QString>(&read)) {
    // The grid stays as it was.
    Desktop().MessageBox(QStringLiteral("%1\n(%2)").arg(*refused, QFileInfo(path).fileName()),
                         TMsgIcon::Warning, TMsgButtons::Ok);
    return;
  }
  const TTableData& table = std::get<TTableData>(read);
  const TStudy study = table.Study.value_or(Study);
  // The table typed for the file's study, when another is shown, is replaced too.
  if (study != shownStudy_ && !MayReplaceKept(study)) return;
  Study = study;
  ConfigureTable();  // the table shown kept aside for its study
  if (table.HasUncertainties) SetUncertaintiesShown(true);
  Load(TTableDocument{.Study = study, .Rows = table.Rows, .FitAsked = doc_.FitAsked});
  pendingChange_ = QStringLiteral("Ouvrir un tableau");
  PlotTable();
  FrameIfOutside();
  history_->setClean();  // the table is the file's
  keptUnsaved_ = false;
  NoteRecentTable(path);
}

void TTableau::EmptyGrid() {
  doc_.Rows = {};
  TStringGrid& grid = *StringGrid1;
  grid.SetRowCount(2);
  grid.ClearCells();
  grid.SetFixedRows(1);
  WriteHeadings();
  grid.SetCurrentCell(0, 1);
}

void TTableau::PutRows(const QList<QStringList>& rows, int col, int row) {
  TStringGrid& grid = *StringGrid1;
  int widest = 0;
  for (const QStringList& cells : rows) widest = std::max(widest, int(cells.size()));
  if (col + widest > 2 && !UncertaintiesShown()) SetUncertaintiesShown(true);
  // The rows, then one empty row to type into.
  grid.setUpdatesEnabled(false);
  grid.WriteRows(col, row, rows, row + int(rows.size()) + 1);
  grid.setUpdatesEnabled(true);
  LayoutTable();
}

bool TTableau::PasteRows() {
  const QString text = Desktop().ReadClipboardText();
  // Rows pasted under their headings: each column taken by its name.
  const QList<QStringList> rows = ArrangePasted(ReadPastedRows(text, DecimalSeparator()), Shown());
  // A single value goes into the cell being typed, as any text would.
  if (rows.size() == 1 && rows[0].size() == 1) return false;
  if (rows.isEmpty()) return true;
  TStringGrid& grid = *StringGrid1;
  // A cell typed before is a change of its own; moving the caret must not take the paste with it.
  if (edited_) PlotTable();
  const int row = std::max(grid.Row(), grid.FixedRows()), col = std::max(grid.Col(), 0);
  pendingChange_ = QStringLiteral("Coller");
  PutRows(rows, col, row);
  grid.SetCurrentCell(0, std::min(row + int(rows.size()), grid.RowCount() - 1));
  PlotTable();
  FrameIfOutside();
  return true;
}

void TTableau::PasteIntoCell() {
  TStringGrid& grid = *StringGrid1;
  const QString text = Desktop().ReadClipboardText().trimmed();
  if (grid.Row() < grid.FixedRows() || grid.Col() < 0) return;
  grid.ShowEditor();
  if (auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()))) {
    editor->insert(text);
    grid.SetCell(grid.Col(), grid.Row(), editor->text());
  } else {
    grid.SetCell(grid.Col(), grid.Row(), text);
  }
  PlotTable();
}

bool TTableau::CopyCells() {
  const TStringGrid& grid = *StringGrid1;
  const QRect cells = grid.SelectedCells();
  const bool oneCell = cells.width() == 1 && cells.height() == 1;
  // Within one cell the editor copies its own selected text.
  if (oneCell && grid.Editing()) return false;
  Desktop().SetClipboardText(grid.SelectedText());
  return true;
}

}  // namespace halvora
