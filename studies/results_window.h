#pragma once

// "Résultats": the student types the measured ratios of several samples into a grid, sees them
// plotted, fits the isochron and reads its slope, its intercept and the age; the table and the
// graph can be saved, printed and copied. Rubidium-strontium or lead isotopes.
//
// Beyond that: the 1σ errors of each ratio in two more columns, which make the fit York's and
// give every result its 2σ and the fit its MSWD; the age worked out by hand under the results;
// tables opened from files and rows pasted from a spreadsheet.

#include <QFrame>
#include <QLabel>
#include <QGridLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QMenu>
#include <QUndoStack>
#include <map>
#include <set>

#include "platform/desktop.h"
#include "plot/graph/plot_graph.h"
#include "studies/core/exercise.h"
#include "studies/exercise_dialog.h"
#include "studies/core/fit_results.h"
#include "studies/core/isochron_fit.h"
#include "studies/core/measured_rows.h"
#include "studies/core/results_table.h"
#include "studies/core/studies.h"
#include "studies/core/table_document.h"
#include "studies/table_choice.h"
#include "widgets/display.h"
#include "widgets/string_grid.h"

namespace halvora {

class TTableau : public QMainWindow {
  Q_OBJECT
 public:
  // The caption the table is saved, copied and printed under.
  static inline const QString kCaption = QStringLiteral("Résultats");

  // Its graph and its results zoom as `display` says.
  explicit TTableau(TDisplay& display = TDisplay::Program(), QWidget* parent = nullptr);
  ~TTableau() override;

  // The study the table is set for; read by ConfigureTable.
  TStudy Study = TStudy::RbSr;
  QString XName, YName;
  // The system's decimal separator, and the other of "." and ",".
  QString DecimalSeparatorText, ForeignSeparator;
  // The extremes of every value plotted since the window was made.
  double DataXMin = 10000, DataXMax = -10000, DataYMin = 10000, DataYMax = -10000;

  TChoix_T* Choix_T;
  TStringGrid* StringGrid1;
  TPlotGraph* Graph1;
  QWidget* PanTab;
  QFrame* Pan_position;
  QLabel *Label2, *Y_zero, *Label3, *Pente, *Labtemps, *temps, *Position;
  // The fit's kind and quality; the age worked out by hand.
  QLabel* Ajustement;
  QFrame* PanCalcul;
  QLabel* Calcul;
  QMenu *Fichier1, *Enregistrer1, *Imprimer1, *Edition1, *Copier1, *Affichage1, *Choix1;
  QAction *Ouvrir1, *Incertitudes1, *Coller1;
  QAction *Tout3, *leGraphique2, *Tout2, *Graphique1, *Fermer1, *Ajuster1, *Ajouteruneligne1,
      *laligne1, *Tout1, *leGraphique1, *Touteffacer1, *Tableauetgr, *Tableau3, *Graphe1,
      *Graphiqueprsentation1, *axesetgrandeurs1, *Recadrerlegraphique1;
  QMenu* Exercice1;
  QAction *Nouvellesmesures1, *Verifiermonage1, *Revelerlareponse1, *Feuilleduprofesseur1;
  TExercice* ExerciceDialog;
  TFeuilleProfesseur* FeuilleDialog;
  QMenu *copitab, *Copie;
  QAction *CopierleTableau1, *copierlafigure1;

  // "Annuler" and "Rétablir" in "Edition"; the tables opened or saved last in "Fichier".
  QAction *Annuler1 = nullptr, *Retablir1 = nullptr;
  QMenu* Recents1 = nullptr;

  // The table as it stands: the grid's rows with what the hidden σ columns hold, its study,
  // exercise and fit.
  TTableDocument Document() const;
  // The same, the first foreign decimal separator of each cell corrected in the grid when
  // `correct`.
  TTableDocument ReadDocument(bool correct) const;
  // The table as the last change recorded in the history left it (what an undo starts from).
  const TTableDocument& RecordedDocument() const { return shown_; }
  // The table put back as `document` has it, plotted and fitted again (an undo or a redo); the
  // σ columns stay as the user shows them.
  void Apply(const TTableDocument& document);
  // What the table shows now.
  const TTableAnalysis& Analysis() const { return analysis_; }
  // The changes that can be undone.
  const QUndoStack& History() const { return *history_; }
  // Whether the table holds rows typed since it was last saved, opened or made.
  bool Unsaved() const;
  // Before the program ends: every table typed and not saved, shown or kept aside for its study,
  // is offered to be saved; false when the user cancels.
  bool MayCloseAll();
  // The tables opened or saved last, the latest first.
  QStringList RecentTables() const;

  // The exercise in the table, if any.
  const std::optional<TExercise>& Exercise() const { return doc_.Exercise; }

  // The grid's rows, heading row and entry row included, as the text of their cells.
  QList<QStringList> Rows() const;
  // Whether the columns "σ X" and "σ Y" are shown.
  bool UncertaintiesShown() const { return Incertitudes1->isChecked() || Shown().ErrorsAlways; }

 public slots:
  void ConfigureTable();
  void PlotTable();
  void Ajuster1Click();
  void Ajouteruneligne1Click();
  void laligne1Click();
  void Touteffacer1Click();
  void axesetgrandeurs1Click();
  void Recadrerlegraphique1Click();
  void TableauetgrClick();
  void Tableau3Click();
  void Graphe1Click();
  void Graph1DblClick();
  void Fermer1Click();
  void LayoutTable();
  void Incertitudes1Click();
  // "Réglages par défaut": the σ columns hidden, the exercise settings back to theirs.
  void RestoreDefaults();
  void Ouvrir1Click();
  // The table file at `path` read into the grid, as "Ouvrir un tableau" reads it; a file that
  // cannot be read is said and the grid stays as it was.
  void OpenTable(const QString& path);
  // Whether `path` is a regular file to open; when not, the user is told why.
  bool MayOpen(const QString& path);
  // Class exercises.
  void Nouvellesmesures1Click();
  void Verifiermonage1Click();
  void Revelerlareponse1Click();
  void Feuilleduprofesseur1Click();
  // Saving, printing and copying.
  void Tout3Click();
  void leGraphique2Click();
  void Tout2Click();
  void Graphique1Click();
  void Tout1Click();
  void leGraphique1Click();

 protected:
  // A table typed and not saved: "Enregistrer les modifications ?" first.
  void closeEvent(QCloseEvent* event) override;
  // A table file dropped on the window opens as "Ouvrir un tableau" opens it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The window's parts, made once: its menus and their handlers; the grid and the graph; the
  // results along the bottom and the worked calculation.
  void BuildMenus();
  void ConnectMenus();
  void BuildTableAndGraph();
  void BuildResults();
  // The results and the worked calculation laid out for the window's size: the three values on
  // one line, or one under another where the line is wider than the window; below the graph,
  // scrolling within half the window's height, so that the graph keeps the other half.
  void ArrangeResults();
  // In Grand format the results and the worked calculation are read from afar too.
  void ScaleResults(bool large);
  // "Annuler", "Rétablir" and "Fichiers récents".
  void BuildHistory();
  // A change of the table, named `what`, becomes one step of the history (none when nothing
  // changed, or while a step is being applied).
  void RecordChange(const QString& what);
  // The history forgotten: another study's table is shown.
  void ForgetHistory();
  void SetRecentTables(const QStringList& paths);
  void NoteRecentTable(const QString& path);
  void FillRecentTables();
  void OpenRecentTable(const QString& path);
  // Before the table is replaced or closed: with rows typed and not saved, asks whether to save
  // them; false when the user cancels (or a save asked for was not made).
  bool MayLeaveTable();
  // The same for the table kept aside for `study`, before it is replaced.
  bool MayReplaceKept(TStudy study);
  // "Enregistrer le tableau": true once written. The table shown, or `document`'s.
  bool SaveTable();
  bool SaveTable(const QList<QStringList>& rows);
  // The question before a table typed is left, naming its study.
  TModalResult AskToSave(TStudy study);
  void StringGrid1KeyPress(QChar key);
  // The study shown.
  const TStudyDescriptor& Shown() const { return Describe(shownStudy_); }
  // The grid's columns: the two ratios, and the study's error columns when they are shown.
  int Columns() const { return Shown().Columns(UncertaintiesShown()); }
  // Shows or hides the error columns, keeping what was typed into them.
  void SetUncertaintiesShown(bool shown);
  // Writes `rows` into the grid from (col, row) on, the grid growing to hold them.
  void PutRows(const QList<QStringList>& rows, int col, int row);
  // Rows pasted from a spreadsheet from the current cell on; false for a single value.
  bool PasteRows();
  // A single value pasted into the cell being typed.
  void PasteIntoCell();
  bool CopyCells();
  // The grid keeps one empty row at its end to type into.
  void KeepAnEntryRow();
  // Cells that are not numbers: their background, and the first of them in the status line.
  void MarkFaults(const std::vector<TCellFault>& faults);
  // The graph and the results as `analysis_` has them.
  void ShowAnalysis();
  void ShowConcordia();
  void ShowResults(const TFitResults& results);
  // The model ages of the sample of the grid's current row, for the studies that have them.
  QString ModelAgesOfCurrentRow() const;
  // Points out of the graph's axes: the graph frames them.
  void FrameIfOutside();
  // The grid's rows below the heading as the text of their cells.
  QList<QStringList> DataRows() const;
  // When Study names another study: the table shown is kept for its study, and the
  // table kept for the new one (its rows, exercise and fit) comes back.
  void SwitchStudy();
  // Forgets the fit: no line, no results, no refit at the next plot.
  void ResetFit();
  // The grid emptied down to its heading row and one row to type into.
  void EmptyGrid();
  // The heading row: the study's columns shown.
  void WriteHeadings();
  // The grid filled with `document`'s rows, its exercise and fit taken (not plotted).
  void Load(const TTableDocument& document);
  void SetExercise(std::optional<TExercise> exercise);
  void Graph1MouseMove(QPoint at);
  void ChoiceAccepted();
  void TickView(QAction* view);
  void PrintTable();
  // The study, the age shown and the exercise's code: printed under the table, written into a
  // saved graph's description.
  QString ResultsLine() const;
  // A print job on the default printer, or, with none installed and the user's consent, into
  // a PDF file; nothing when neither.
  std::unique_ptr<TPrinter> OpenPrinter();

  // The table as the last plot left it, and what it shows.
  TTableDocument doc_;
  TTableAnalysis analysis_;
  TRowReadings readings_;  // what each row was read as, for the next analysis
  // A cell was typed into since the last plot: leaving it plots the table again.
  bool edited_ = false;
  // The grid's rows changed since the document was last read from it, or the whole grid to read
  // again (rows moved, columns changed, the grid reset, a document loaded): a cell typed into a
  // long table reads one row.
  std::set<int> changedRows_;
  bool readAll_ = true;
  void WatchGridChanges();
  // The grid rows `first` to `last` changed: read again at the next plot.
  void NoteRowsChanged(int first, int last);
  // Each study's table while another is shown, and whether it was typed and not saved.
  struct TKeptTable {
    TTableDocument Document;
    bool Unsaved = false;
  };
  std::map<TStudy, TKeptTable> kept_;
  // The table shown came back from being kept aside, typed and not saved.
  bool keptUnsaved_ = false;
  QUndoStack* history_ = nullptr;
  TTableDocument shown_;  // the table as the last recorded change left it
  TDisplay& display_;
  // The results and the worked calculation, scrolling; the three values' grid.
  QScrollArea* resultsArea_ = nullptr;
  QGridLayout* values_ = nullptr;
  bool valuesStacked_ = false;
  bool applying_ = false;
  // The name of the change the next plot records.
  QString pendingChange_ = QStringLiteral("Saisie");
  TStudy shownStudy_ = TStudy::RbSr;
};

}  // namespace halvora
