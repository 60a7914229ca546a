// The results table's history: every change of the table can be undone and redone (typing,
// pasting, a row deleted, the table cleared, a file opened, new measurements), each undo plotting
// and fitting again as the change did; and the tables opened or saved last.

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>
#include <QUndoCommand>

#include "platform/desktop.h"
#include "platform/preferences.h"
#include "studies/results_window.h"
#include "studies/study_graphs.h"

namespace halvora {

namespace {

constexpr int kRecentTables = 5;
const QString kRecentKey = QStringLiteral("tableau/recents");

// One change of the table: the table before and after it.
class TTableChange final : public QUndoCommand {
 public:
  TTableChange(TTableau& table, TTableau::TSnapshot before, TTableau::TSnapshot after,
               const QString& what)
      : QUndoCommand(what), table_(table), before_(std::move(before)), after_(std::move(after)) {}
  void undo() override { table_.Apply(before_); }
  void redo() override {
    // The change is made when it is recorded: only a redo applies it again.
    if (std::exchange(recorded_, false)) return;
    table_.Apply(after_);
  }

 private:
  TTableau& table_;
  TTableau::TSnapshot before_, after_;
  bool recorded_ = true;
};

// The rows without the empty ones that end the grid (the row to type into).
QList<QStringList> Trimmed(QList<QStringList> rows) {
  const auto empty = [](const QStringList& cells) {
    for (const QString& cell : cells)
      if (!cell.trimmed().isEmpty()) return false;
    return true;
  };
  while (!rows.isEmpty() && empty(rows.last())) rows.removeLast();
  return rows;
}

}  // namespace

bool TTableau::TSnapshot::operator==(const TSnapshot& other) const {
  const auto code = [](const std::optional<TExercise>& e) { return e ? e->Code : QString(); };
  return ErrorsShown == other.ErrorsShown && Rows == other.Rows &&
         HiddenErrors == other.HiddenErrors && code(Exercise) == code(other.Exercise);
}

TTableau::~TTableau() {
  // The stack clears itself as it goes, after the window's own part: its signals must not reach
  // a window half destroyed.
  if (history_) history_->disconnect(this);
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
  shown_ = Snapshot();

  // In "Grand format" the results and the worked calculation are read from afar too.
  const auto large = [this](bool on) {
    ScaleTexts(Pan_position->findChildren<QLabel*>() + PanCalcul->findChildren<QLabel*>(),
               on ? 2 : 1);
  };
  connect(&LargeFormatSignal(), &TLargeFormatSignal::Changed, this, large);
  large(LargeFormat());
}

TTableau::TSnapshot TTableau::Snapshot() const {
  return {Trimmed(DataRows()), hiddenErrors_, exercise_, UncertaintiesShown(), fitAsked_};
}

void TTableau::RecordChange(const QString& what) {
  if (applying_ || !history_) return;
  TSnapshot now = Snapshot();
  if (now == shown_) return;
  history_->push(new TTableChange(*this, std::exchange(shown_, now), now, what));
}

void TTableau::Apply(const TSnapshot& snapshot) {
  applying_ = true;
  EmptyGrid();
  SetUncertaintiesShown(snapshot.ErrorsShown);
  PutRows(snapshot.Rows, 0, 1);
  hiddenErrors_ = snapshot.HiddenErrors;
  SetExercise(snapshot.Exercise);
  // A fit asked for stays, made again with the rows put back; a cleared table undone brings its
  // fit back; an empty table shows none.
  if (snapshot.Rows.isEmpty())
    ResetFit();
  else
    fitAsked_ = fitAsked_ || snapshot.FitAsked;
  StringGrid1->SetCurrentCell(0, StringGrid1->RowCount() - 1);
  PlotTable();
  shown_ = snapshot;
  applying_ = false;
}

void TTableau::ForgetHistory() {
  if (!history_) return;
  history_->clear();
  shown_ = Snapshot();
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
  if (!QFileInfo(path).isFile()) {
    QStringList paths = RecentTables();
    paths.removeAll(path);
    SetRecentTables(paths);
    FillRecentTables();
    statusBar()->showMessage(
        QStringLiteral("Le fichier %1 n'existe plus\u00a0: il est retiré des fichiers récents.")
            .arg(path));
    return;
  }
  if (!MayLeaveTable()) return;
  OpenTable(path);
}

bool TTableau::Unsaved() const {
  return history_ && !history_->isClean() && !Trimmed(DataRows()).isEmpty();
}

bool TTableau::MayLeaveTable() {
  if (edited_) PlotTable();  // the cell being typed counts
  if (!Unsaved()) return true;
  switch (Desktop().MessageBox(QStringLiteral("Le tableau a été modifié. Enregistrer les "
                                              "modifications\u00a0?"),
                               TMsgIcon::Confirmation, TMsgButtons::YesNoCancel)) {
    case TModalResult::Yes:
      return SaveTable();
    case TModalResult::No:
      return true;
    default:
      return false;
  }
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
