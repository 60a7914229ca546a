// The results table's document and history: the grid and the document kept in step (the rows
// changed noted as they change, a document loaded into the grid in place), every change of the
// table undone and redone (typing, pasting, a row deleted, the table cleared, a file opened, new
// measurements), each undo plotting and fitting again as the change did; and the tables opened or
// saved last.

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>
#include <QUndoCommand>

#include "platform/desktop.h"
#include "platform/preferences.h"
#include "platform/whole_file.h"
#include "studies/results_window.h"
#include "studies/study_graphs.h"

namespace halvora {

namespace {

constexpr int kRecentTables = 5;
// Beyond this many rows changed, reading the whole grid costs less than keeping count.
constexpr std::size_t kMostRowsNoted = 4096;
const QString kRecentKey = QStringLiteral("tableau/recents");

// One change of the table: the table before and after it, without their rows, and what it did
// to the rows. A long table's history keeps the rows each change replaced, not the tables.
class TTableChange final : public QUndoCommand {
 public:
  TTableChange(TTableau& table, TTableDocument before, TTableDocument after, const QString& what)
      : QUndoCommand(what), table_(table), rows_(RowsChange(before.Rows, after.Rows)),
        before_(Frame(std::move(before))), after_(Frame(std::move(after))) {}
  void undo() override {
    TTableDocument before = before_;
    before.Rows = Undone(table_.RecordedDocument().Rows, rows_);
    table_.Apply(before);
  }
  void redo() override {
    // The change is made when it is recorded: only a redo applies it again.
    if (std::exchange(recorded_, false)) return;
    TTableDocument after = after_;
    after.Rows = Redone(table_.RecordedDocument().Rows, rows_);
    table_.Apply(after);
  }

 private:
  static TTableDocument Frame(TTableDocument document) {
    document.Rows = {};  // (clear() would keep a shared list's room)
    return document;
  }
  TTableau& table_;
  TRowsChange rows_;
  TTableDocument before_, after_;
  bool recorded_ = true;
};

}  // namespace

TTableau::~TTableau() {
  // The stack clears itself as it goes, after the window's own part: its signals must not reach
  // a window half destroyed.
  if (history_) history_->disconnect(this);
  // So must the grid's, whose editor commits its text as it goes.
  if (StringGrid1) {
    StringGrid1->disconnect(this);
    StringGrid1->model()->disconnect(this);
    StringGrid1->OnCurrentCellChanged = nullptr;
    StringGrid1->OnCellEdited = nullptr;
  }
}

void TTableau::BuildHistory() {
  history_ = new QUndoStack(this);
  history_->setUndoLimit(100);
  Annuler1 = new QAction(QStringLiteral("A&nnuler"), this);
  Annuler1->setObjectName(QStringLiteral("Annuler1"));
  Annuler1->setShortcut(QKeySequence::Undo);
  Retablir1 = new QAction(QStringLiteral("&Rétablir"), this);
  Retablir1->setObjectName(QStringLiteral("Retablir1"));
  Retablir1->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  QAction* first = Edition1->actions().value(0);
  Edition1->insertAction(first, Annuler1);
  Edition1->insertAction(first, Retablir1);
  Edition1->insertSeparator(first);
  connect(Annuler1, &QAction::triggered, this, [this] {
    // A cell being typed is a change of its own, undone first.
    if (edited_) PlotTable();
    history_->undo();
  });
  connect(Retablir1, &QAction::triggered, history_, &QUndoStack::redo);
  const auto follow = [this] {
    Annuler1->setEnabled(history_->canUndo());
    Retablir1->setEnabled(history_->canRedo());
    Annuler1->setText(history_->canUndo()
                          ? QStringLiteral("A&nnuler\u00a0: %1").arg(history_->undoText())
                          : QStringLiteral("A&nnuler"));
    Retablir1->setText(history_->canRedo()
                           ? QStringLiteral("&Rétablir\u00a0: %1").arg(history_->redoText())
                           : QStringLiteral("&Rétablir"));
  };
  connect(history_, &QUndoStack::indexChanged, this, follow);
  follow();

  Recents1 = new QMenu(QStringLiteral("Fichiers ré&cents"), this);
  Recents1->setObjectName(QStringLiteral("Recents1"));
  Fichier1->insertMenu(Fermer1, Recents1);
  connect(Recents1, &QMenu::aboutToShow, this, &TTableau::FillRecentTables);
  FillRecentTables();
  shown_ = Document();
}

void TTableau::NoteRowsChanged(int first, int last) {
  if (readAll_) return;
  if (last - first + 1 + changedRows_.size() > kMostRowsNoted) {
    readAll_ = true;
    return;
  }
  for (int r = first; r <= last; ++r) changedRows_.insert(r);
}

void TTableau::WatchGridChanges() {
  QAbstractItemModel* model = StringGrid1->model();
  // Texts typed, pasted or written: their rows are read again. A cell marked or a heading drawn
  // (a role given) changes no text.
  connect(model, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                 const QList<int>& roles) {
            if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole))
              NoteRowsChanged(topLeft.row(), bottomRight.row());
          });
  connect(model, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { NoteRowsChanged(first, last); });
  // Rows removed from the end are left out by the grid's count; elsewhere they move the rest.
  connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first) {
    if (first < StringGrid1->RowCount()) readAll_ = true;
  });
  connect(model, &QAbstractItemModel::modelReset, this, [this] { readAll_ = true; });
  connect(model, &QAbstractItemModel::layoutChanged, this, [this] { readAll_ = true; });
  connect(model, &QAbstractItemModel::columnsInserted, this, [this] { readAll_ = true; });
  connect(model, &QAbstractItemModel::columnsRemoved, this, [this] { readAll_ = true; });
}

void TTableau::Load(const TTableDocument& document) {
  // The grid shows the document it was last read into, with nothing typed since: only the rows
  // the new document changes are written (an undo of one cell in a long table writes one row).
  qsizetype from = 0, to = -1;  // the rows to write, to the end when `to` is −1
  if (!readAll_ && changedRows_.empty() && doc_.ErrorsShown == UncertaintiesShown()) {
    const TRowsChange change = RowsChange(doc_.Rows, document.Rows);
    from = change.First;
    if (change.Before.size() == change.After.size()) to = from + change.After.size();
  }
  doc_ = document;
  doc_.Study = shownStudy_;
  doc_.ErrorsShown = UncertaintiesShown();
  SetExercise(document.Exercise);
  TStringGrid& grid = *StringGrid1;
  const int count = int(doc_.Rows.size());
  if (to < 0) to = count + 1;  // the row to type into emptied too
  grid.setUpdatesEnabled(false);
  grid.SetRowCount(count + 2);  // the headings, the rows, one row to type into
  grid.SetFixedRows(1);
  // The document's rows shared with the grid; a row that holds them already is left alone.
  QList<QStringList> rows = doc_.Rows.mid(from, std::min<qsizetype>(to, count) - from);
  if (to > count) rows << QStringList();
  grid.ReplaceRows(int(from) + 1, rows);
  WriteHeadings();
  grid.setUpdatesEnabled(true);
  LayoutTable();
  grid.SetCurrentCell(0, grid.RowCount() - 1);
  // Rows not as the grid reads them (a file's, without their hidden σ cells) are read again.
  const int all = Shown().Columns(true);
  readAll_ = readAll_ || std::any_of(doc_.Rows.begin(), doc_.Rows.end(),
                                     [all](const QStringList& row) { return row.size() != all; });
}

TTableDocument TTableau::Document() const {
  return ReadDocument(false);
}

TTableDocument TTableau::ReadDocument(bool correct) const {
  TTableDocument document = doc_;
  document.Study = shownStudy_;
  document.ErrorsShown = UncertaintiesShown();
  // The cells shown come from the grid, those of the hidden σ columns from the document.
  TStringGrid& grid = *StringGrid1;
  const int shown = grid.ColCount(), all = Shown().Columns(true);
  const int count = grid.RowCount() - 1;  // the rows under the headings
  const auto needsSeparator = [this](const QString& text) {
    return text.contains(ForeignSeparator) && !text.contains(DecimalSeparatorText);
  };
  const auto read = [&](int r) {
    const QStringList& kept = grid.CellsOf(r);
    // The faster path: a row the grid keeps whole, every column shown, nothing to correct.
    if (shown == all && kept.size() == all &&
        (!correct || std::none_of(kept.begin(), kept.end(), needsSeparator)))
      return kept;
    QStringList cells;
    cells.reserve(all);
    for (int c = 0; c < shown; ++c) {
      QString text = grid.Cell(c, r);
      // The first foreign separator of a cell corrected, and written back for the student to
      // see; once corrected, a cell holds the decimal separator and is left alone.
      if (correct && needsSeparator(text)) {
        text.replace(text.indexOf(ForeignSeparator), 1, DecimalSeparatorText);
        grid.SetCell(c, r, text);
      }
      cells << text;
    }
    const QStringList hidden = doc_.Rows.value(r - 1);
    for (int c = shown; c < all; ++c) cells << hidden.value(c);
    return cells;
  };
  // A row read as the document holds it stays the document's: documents share their rows.
  QList<QStringList> rows;
  const auto take = [&rows](int at, QStringList cells) {
    if (rows[at] != cells) rows[at] = std::move(cells);
  };
  if (readAll_) {
    rows.reserve(count);
    for (int r = 1; r <= count; ++r) {
      rows << doc_.Rows.value(r - 1);
      take(r - 1, read(r));
    }
  } else {
    // Only the rows changed since the document was read: the rest are as it holds them.
    rows = doc_.Rows.mid(0, count);
    const std::vector<int> changed(changedRows_.begin(), changedRows_.end());
    for (int r : changed) {
      if (r < 1 || r > count) continue;
      while (rows.size() < r) rows << QStringList(all, QString());
      take(r - 1, read(r));
    }
  }
  document.Rows = WithoutEmptyEnd(std::move(rows));
  return document;
}

void TTableau::RecordChange(const QString& what) {
  if (applying_ || !history_) return;
  const TTableDocument& now = doc_;
  // The same table: a fit asked for goes with it, no step.
  if (now.SameTable(shown_)) {
    shown_ = now;
    return;
  }
  history_->push(new TTableChange(*this, std::exchange(shown_, now), now, what));
}

void TTableau::Apply(const TTableDocument& document) {
  applying_ = true;
  // A fit asked for stays, made again with the rows put back; a cleared table undone brings its
  // fit back; an empty table shows none.
  const bool fit = !document.Rows.isEmpty() && (doc_.FitAsked || document.FitAsked);
  Load(document);
  doc_.FitAsked = fit;
  PlotTable();
  FrameIfOutside();
  shown_ = doc_;
  applying_ = false;
}

void TTableau::ForgetHistory() {
  if (!history_) return;
  history_->clear();
  shown_ = Document();
}

QStringList TTableau::RecentTables() const {
  QStringList paths;
  for (int i = 0; i < kRecentTables; ++i) {
    const QString path = prefs::Text(kRecentKey + QString::number(i), QString());
    if (!path.isEmpty() && !paths.contains(path)) paths << path;
  }
  return paths;
}

void TTableau::SetRecentTables(const QStringList& paths) {
  for (int i = 0; i < kRecentTables; ++i)
    prefs::SetText(kRecentKey + QString::number(i), paths.value(i));
}

void TTableau::NoteRecentTable(const QString& path) {
  QStringList paths = RecentTables();
  const QString absolute = QFileInfo(path).absoluteFilePath();
  paths.removeAll(absolute);
  paths.prepend(absolute);
  SetRecentTables(paths.mid(0, kRecentTables));
  FillRecentTables();  // the menu, greyed while empty, opens at once
}

void TTableau::FillRecentTables() {
  Recents1->clear();
  const QStringList paths = RecentTables();
  for (int i = 0; i < paths.size(); ++i) {
    QAction* item = Recents1->addAction(
        QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(paths[i]).fileName()));
    item->setObjectName(QStringLiteral("Recent%1").arg(i + 1));
    item->setToolTip(paths[i]);
    connect(item, &QAction::triggered, this, [this, path = paths[i]] { OpenRecentTable(path); });
  }
  Recents1->setEnabled(!paths.isEmpty());
}

void TTableau::OpenRecentTable(const QString& path) {
  if (const std::optional<QString> why = WhyNotARegularFile(path)) {
    QStringList paths = RecentTables();
    paths.removeAll(path);
    SetRecentTables(paths);
    FillRecentTables();
    statusBar()->showMessage(
        QFileInfo::exists(path)
            ? QStringLiteral("%1 n'est plus un fichier de tableau (%2)\u00a0: il est retiré des "
                             "fichiers récents.")
                  .arg(path, *why)
            : QStringLiteral("Le fichier %1 n'existe plus\u00a0: il est retiré des fichiers "
                             "récents.")
                  .arg(path));
    return;
  }
  if (!MayLeaveTable()) return;
  OpenTable(path);
}

bool TTableau::Unsaved() const {
  return history_ && (keptUnsaved_ || !history_->isClean()) && Document().HasValues();
}

TModalResult TTableau::AskToSave(TStudy study) {
  return Desktop().MessageBox(
      QStringLiteral("%1 — Le tableau a été modifié. Enregistrer les modifications\u00a0?")
          .arg(Describe(study).Name),
      TMsgIcon::Confirmation, TMsgButtons::YesNoCancel);
}

bool TTableau::MayLeaveTable() {
  if (edited_) PlotTable();  // the cell being typed counts
  if (!Unsaved()) return true;
  switch (AskToSave(shownStudy_)) {
    case TModalResult::Yes:
      return SaveTable();
    case TModalResult::No:
      return true;
    default:
      return false;
  }
}

bool TTableau::MayReplaceKept(TStudy study) {
  const auto kept = kept_.find(study);
  if (kept == kept_.end() || !kept->second.Unsaved || !kept->second.Document.HasValues())
    return true;
  switch (AskToSave(study)) {
    case TModalResult::Yes: {
      const TTableDocument& d = kept->second.Document;
      QList<QStringList> rows{Headings(d)};
      rows += ShownRows(d);
      rows << QStringList(Describe(study).Columns(d.ErrorsShown), QString());
      if (!SaveTable(rows)) return false;
      kept->second.Unsaved = false;
      return true;
    }
    case TModalResult::No:
      kept->second.Unsaved = false;
      return true;
    default:
      return false;
  }
}

bool TTableau::MayCloseAll() {
  if (!MayLeaveTable()) return false;
  for (const TStudyDescriptor& study : Studies())
    if (study.Study != shownStudy_ && !MayReplaceKept(study.Study)) return false;
  return true;
}

void TTableau::closeEvent(QCloseEvent* event) {
  if (MayLeaveTable())
    event->accept();
  else
    event->ignore();
}

void TTableau::RestoreDefaults() {
  if (UncertaintiesShown()) {
    SetUncertaintiesShown(false);
    PlotTable();
  }
  ExerciceDialog->Set(TExerciseSettings{}, ExerciceDialog->CodeEdit->text());
}

}  // namespace halvora
