/*
 * Builds the results window and keeps its grid, graph and study in step. The constructor needs a
 * fixed order: BuildMenus first, because the grid's and graph's popup menus and Incertitudes1,
 * which Columns() reads, are made there; then the grid and graph, the results and the history,
 * laid out with the grid panel on the left, the graph taking the rest of the row and the results
 * below. ConfigureTable applies the chosen Study, and SwitchStudy moves each study's table into
 * kept_ and back. LayoutTable sizes the grid and its panel again after each change of rows,
 * columns, view or window size.
 */
#include "studies/results_window.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <QVBoxLayout>

#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/named.h"
#include "platform/preferences.h"
#include "plot/design/plot_edit.h"
#include "studies/core/concordia.h"
#include "studies/study_graphs.h"

namespace halvora {

namespace {

// An axis from `low` to `high`, whatever its range was: the bound that keeps min below max first.
void SetRange(TAxis& axis, double low, double high) {
  // If the new low is at or above the current max, setting min first would put min above max for a
  // moment. Axis 0..10 set to 20..30 gets max 30 first, then min 20. Axis 50..100 set to 0..10
  // gets min 0 first, then max 10.
  if (low >= axis.Max()) {
    axis.SetMax(high);
    axis.SetMin(low);
  } else {
    axis.SetMin(low);
    axis.SetMax(high);
  }
}

// Adds an action with a UTF-8 caption to `menu` and gives it the object name `name`, so one call
// makes a named menu item.
QAction* Item(QMenu* menu, const char* name, const char* caption) {
  return Named(menu->addAction(QString::fromUtf8(caption)), name);
}

}  // namespace

TTableau::TTableau(TDisplay& display, QWidget* parent) : QMainWindow(parent), display_(display) {
  setObjectName(QStringLiteral("Tableau"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window alone ends the program
  setWindowTitle(kCaption);
  setAcceptDrops(true);
  DecimalSeparatorText = DecimalSeparator();
  ForeignSeparator =
      DecimalSeparatorText == QStringLiteral(".") ? QStringLiteral(",") : QStringLiteral(".");
  // The study dialog is made once and reused by axesetgrandeurs1Click; accepting it sets Study and
  // configures the table through ChoiceAccepted.
  Choix_T = new TChoix_T(this);
  connect(Choix_T, &QDialog::accepted, this, &TTableau::ChoiceAccepted);

  BuildMenus();
  BuildTableAndGraph();
  BuildResults();
  BuildHistory();
  // The grid panel has no stretch, so it keeps the width LayoutTable fixes, and the graph's
  // stretch of 1 takes the rest of the row. The top row's stretch of 1 gives the results area only
  // the height it needs.
  auto* central = new QWidget;
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->addWidget(PanTab);
  top->addWidget(Graph1, 1);
  auto* all = new QVBoxLayout(central);
  all->setContentsMargins(0, 0, 0, 0);
  all->setSpacing(0);
  all->addLayout(top, 1);
  all->addWidget(resultsArea_);
  setCentralWidget(central);
  // The σ columns as the user left them.
  if (prefs::Flag(QStringLiteral("tableau/incertitudes"), false)) SetUncertaintiesShown(true);
  // Sizes the grid once every widget exists, since LayoutTable reads PanTab's height and whether
  // Graph1 is visible.
  LayoutTable();
}

void TTableau::BuildMenus() {
  // Menus.
  QMenuBar* bar = menuBar();
  Fichier1 = Named(bar->addMenu(QStringLiteral("&Fichier")), "Fichier1");
  Ouvrir1 = Item(Fichier1, "Ouvrir1", "&Ouvrir un tableau…");
  Ouvrir1->setShortcut(QKeySequence::Open);
  Enregistrer1 = Named(Fichier1->addMenu(QStringLiteral("&Enregistrer")), "Enregistrer1");
  Tout3 = Item(Enregistrer1, "Tout3", "le &Tableau");
  leGraphique2 = Item(Enregistrer1, "leGraphique2", "le &Graphique");
  Imprimer1 = Named(Fichier1->addMenu(QStringLiteral("&Imprimer")), "Imprimer1");
  Tout2 = Item(Imprimer1, "Tout2", "&Tableau");
  Graphique1 = Item(Imprimer1, "Graphique1", "&Graphique");
  Fermer1 = Item(Fichier1, "Fermer1", "Fe&rmer");
  // Ajuster1 and Recadrerlegraphique1 are actions put straight on the menu bar, with no menu of
  // their own.
  Ajuster1 = Named(bar->addAction(QStringLiteral("A&juster la pente aux valeurs")), "Ajuster1");
  Edition1 = Named(bar->addMenu(QStringLiteral("&Edition")), "Edition1");
  Ajouteruneligne1 = Item(Edition1, "Ajouteruneligne1", "&Ajouter une ligne");
  laligne1 = Item(Edition1, "laligne1", "&Supprimer la ligne");
  Copier1 = Named(Edition1->addMenu(QStringLiteral("&Copier")), "Copier1");
  Tout1 = Item(Copier1, "Tout1", "&le &Tableau");
  leGraphique1 = Item(Copier1, "leGraphique1", "le &Graphique");
  Coller1 = Item(Edition1, "Coller1", "C&oller");
  Coller1->setShortcut(QKeySequence::Paste);
  Coller1->setShortcutContext(Qt::WidgetWithChildrenShortcut);  // the grid takes Ctrl+V itself
  Touteffacer1 = Item(Edition1, "Touteffacer1", "Tout &effacer");
  Affichage1 = Named(bar->addMenu(QStringLiteral("&Affichage")), "Affichage1");
  Tableauetgr = Item(Affichage1, "Tableauetgr", "&Tout");
  Tableau3 = Item(Affichage1, "Tableau3", "T&ableau ");
  Graphe1 = Item(Affichage1, "Graphe1", "&Graphe");
  // The three view items behave as one exclusive choice through TickView, not through an action
  // group.
  for (QAction* view : {Tableauetgr, Tableau3, Graphe1}) view->setCheckable(true);
  Tableauetgr->setChecked(true);
  Affichage1->addSeparator();
  Incertitudes1 = Item(Affichage1, "Incertitudes1", "&Incertitudes");
  Incertitudes1->setCheckable(true);
  Choix1 = Named(bar->addMenu(QStringLiteral("C&hoix")), "Choix1");
  Graphiqueprsentation1 = Item(Choix1, "Graphiqueprsentation1", "&Graphique (présentation)");
  axesetgrandeurs1 = Item(Choix1, "axesetgrandeurs1", "&Tableau (grandeurs...)");
  Recadrerlegraphique1 =
      Named(bar->addAction(QStringLiteral("Recadrer le graphique")), "Recadrerlegraphique1");
  Exercice1 = Named(bar->addMenu(QStringLiteral("E&xercice")), "Exercice1");
  Nouvellesmesures1 = Item(Exercice1, "Nouvellesmesures1", "&Nouvelles mesures…");
  Verifiermonage1 = Item(Exercice1, "Verifiermonage1", "&Vérifier mon âge");
  Revelerlareponse1 = Item(Exercice1, "Revelerlareponse1", "&Révéler la réponse");
  Exercice1->addSeparator();
  Feuilleduprofesseur1 = Item(Exercice1, "Feuilleduprofesseur1", "&Feuille du professeur…");
  ExerciceDialog = new TExercice(this);
  FeuilleDialog = new TFeuilleProfesseur(this);
  // copitab and Copie are popups that are not on the bar: the grid's context menu and the graph's
  // right-click menu.
  copitab = Named(new QMenu(this), "copitab");
  CopierleTableau1 = Item(copitab, "CopierleTableau1", "Copier le &Tableau");
  Copie = Named(new QMenu(this), "Copie");
  copierlafigure1 = Item(Copie, "copierlafigure1", "copier le &graphique");
  // What shows the graph waits for a study to be configured.
  for (QAction* item : {leGraphique2, Graphique1, leGraphique1, Graphiqueprsentation1})
    item->setEnabled(false);
  // ConfigureTable enables the view menu and the graph items once a study is set.
  Affichage1->setEnabled(false);

  // Connected only after every action above exists, because the handler table reads all their
  // pointers.
  ConnectMenus();
}

void TTableau::ConnectMenus() {
  // Each action is paired with its handler. The two popup items reuse the Edition > Copier
  // handlers, and "Graphique (présentation)" opens the same editor as a double-click on the graph.
  const std::pair<QAction*, void (TTableau::*)()> handlers[] = {
      {Tout3, &TTableau::Tout3Click},
      {leGraphique2, &TTableau::leGraphique2Click},
      {Tout2, &TTableau::Tout2Click},
      {Graphique1, &TTableau::Graphique1Click},
      {Fermer1, &TTableau::Fermer1Click},
      {Ajuster1, &TTableau::Ajuster1Click},
      {Ajouteruneligne1, &TTableau::Ajouteruneligne1Click},
      {laligne1, &TTableau::laligne1Click},
      {Tout1, &TTableau::Tout1Click},
      {leGraphique1, &TTableau::leGraphique1Click},
      {Touteffacer1, &TTableau::Touteffacer1Click},
      {Tableauetgr, &TTableau::TableauetgrClick},
      {Tableau3, &TTableau::Tableau3Click},
      {Graphe1, &TTableau::Graphe1Click},
      {Graphiqueprsentation1, &TTableau::Graph1DblClick},
      {axesetgrandeurs1, &TTableau::axesetgrandeurs1Click},
      {Recadrerlegraphique1, &TTableau::Recadrerlegraphique1Click},
      {Ouvrir1, &TTableau::Ouvrir1Click},
      {Incertitudes1, &TTableau::Incertitudes1Click},
      {Nouvellesmesures1, &TTableau::Nouvellesmesures1Click},
      {Verifiermonage1, &TTableau::Verifiermonage1Click},
      {Revelerlareponse1, &TTableau::Revelerlareponse1Click},
      {Feuilleduprofesseur1, &TTableau::Feuilleduprofesseur1Click},
      {CopierleTableau1, &TTableau::Tout1Click},
      {copierlafigure1, &TTableau::leGraphique1Click},
  };
  for (const auto& [item, handler] : handlers) connect(item, &QAction::triggered, this, handler);
  // PasteRows returns false when the clipboard holds a single value, which then goes into the cell
  // being typed.
  connect(Coller1, &QAction::triggered, this, [this] {
    if (!PasteRows()) PasteIntoCell();
  });
}

void TTableau::BuildTableAndGraph() {
  // The grid on its panel, left; the graph fills the rest.
  PanTab = Named(new QWidget, "PanTab");
  // PanTab's resizes reach eventFilter, which lays the table out again when the panel's height
  // changes.
  PanTab->installEventFilter(this);
  StringGrid1 = Named(new TStringGrid(PanTab), "StringGrid1");
  // Two columns, the heading row fixed, and one row to type into, with the caret in its first
  // cell.
  StringGrid1->SetColCount(2);
  StringGrid1->SetRowCount(2);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetCurrentCell(0, 1);
  StringGrid1->OnKeyPress = [this](QChar key) { StringGrid1KeyPress(key); };
  StringGrid1->OnPaste = [this] { return PasteRows(); };
  StringGrid1->OnCopy = [this] { return CopyCells(); };
  // A cell typed into and left: the table is plotted again, as Enter does.
  StringGrid1->OnCellEdited = [this](int, int) { edited_ = true; };
  // An edit takes precedence: after an edit, a change of row only plots, and ShowResults is not
  // called here as well.
  StringGrid1->OnCurrentCellChanged = [this](int, int row, int, int before) {
    if (edited_) PlotTable();
    // Another row chosen: the model ages are its sample's.
    else if (row != before && analysis_.Fit && Shown().ModelAges) ShowResults(*analysis_.Fit);
  };
  StringGrid1->OnRowsAdded = [this] { LayoutTable(); };
  WatchGridChanges();
  StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StringGrid1, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { copitab->popup(StringGrid1->viewport()->mapToGlobal(at)); });

  Graph1 = Named(new TPlotGraph, "Graph1");
  Graph1->setMouseTracking(true);
  // The graph's settings are applied with plotting off and then switched back on, as elsewhere in
  // this file.
  Graph1->SetPlotting(false);
  Graph1->Dimensions().SetBottomMargin(70);
  Graph1->Legend().Setwidth(180);
  Graph1->Legend().Settop(360);
  Graph1->XAxis().SetGridlines(true);
  Graph1->YAxis().SetGridlines(true);
  Graph1->Appearance().SetShowMarks(true);  // the points' error crosses
  Graph1->SetPlotting(true);
  Graph1->OnMouseMove = [this](TPlotGraph*, QMouseEvent* e) {
    Graph1MouseMove(e->position().toPoint());
  };
  Graph1->OnMouseDown = [this](TPlotGraph*, QMouseEvent* e) {
    // Only the right button opens the popup; other buttons do nothing here.
    if (e->button() == Qt::RightButton) Copie->popup(e->globalPosition().toPoint());
  };
  Graph1->OnDblClick = [this](TPlotGraph*) { Graph1DblClick(); };
  FollowDisplay(*Graph1, display_);
}

// Row-major: one list per grid row, its cells in column order, row 0 the heading.
QList<QStringList> TTableau::Rows() const {
  QList<QStringList> rows;
  for (int r = 0; r < StringGrid1->RowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < StringGrid1->ColCount(); ++c) cells << StringGrid1->Cell(c, r);
    rows << cells;
  }
  return rows;
}

QList<QStringList> TTableau::DataRows() const {
  QList<QStringList> rows = Rows();
  // Drops row 0, the heading row.
  rows.removeFirst();
  return rows;
}

void TTableau::SwitchStudy() {
  // Study is read once; calling again with the same study returns at once, so the kept tables are
  // untouched.
  const TStudy study = Study;
  if (study == shownStudy_) return;
  if (edited_) PlotTable();  // the cell being typed goes with its table
  // Unsaved() is read while shownStudy_ is still the old study, so the kept entry holds the state
  // of the table being put aside.
  kept_[shownStudy_] = {Document(), Unsaved()};
  // A study seen for the first time starts from an empty document. A kept one comes back and
  // leaves the map, so kept_ never holds the study shown.
  TKeptTable next{TTableDocument{.Study = study}, false};
  if (const auto kept = kept_.find(study); kept != kept_.end()) {
    next = std::move(kept->second);
    kept_.erase(kept);
  }
  // Set before SetColCount, because Columns() reads Shown(), which follows shownStudy_.
  shownStudy_ = study;
  ResetFit();
  StringGrid1->SetColCount(Columns());  // the study's own error columns
  Load(next.Document);
  StringGrid1->SetCurrentCell(0, 1);
  ForgetHistory();
  // Restored after ForgetHistory, so a table brought back typed and unsaved still counts as
  // unsaved.
  keptUnsaved_ = next.Unsaved;
}

void TTableau::WriteHeadings() {
  const QStringList headings = Shown().Headings(UncertaintiesShown());
  // Bounded by both counts: headings of σ columns that are hidden are not written into the grid.
  for (int c = 0; c < headings.size() && c < StringGrid1->ColCount(); ++c) {
    StringGrid1->SetCell(c, 0, headings[c]);
    StringGrid1->SetCellTip(c, 0, HeadingTip(Shown(), c));
  }
}

void TTableau::ConfigureTable() {
  // Computed before SwitchStudy, which makes shownStudy_ equal to Study.
  const bool switched = Study != shownStudy_;
  SwitchStudy();
  const TStudyDescriptor& look = Shown();
  // Each axis's max is set before its min, with the study's fixed bounds.
  Graph1->YAxis().SetMax(look.YMax);
  Graph1->YAxis().SetMin(look.YMin);
  Graph1->XAxis().SetMax(look.XMax);
  Graph1->XAxis().SetMin(look.XMin);
  // Steps of the range, as every plot takes them: an empty graph shows its scale too.
  Graph1->XAxis().SetAutoStepping(true);
  Graph1->YAxis().SetAutoStepping(true);
  // A study's title, when it has one, takes precedence over its name on the axes and in the
  // position line.
  XName = look.XTitle.isEmpty() ? look.XName : look.XTitle;
  YName = look.YTitle.isEmpty() ? look.YName : look.YTitle;
  Label3->setText(look.SlopeCaption);
  // A study that means nothing without its σ columns shows them whatever the menu says.
  Incertitudes1->setEnabled(!look.ErrorsAlways);
  WriteHeadings();
  Labtemps->show();  // an age is never shown without its caption
  Label2->setVisible(look.ShowsInitialRatio);
  // The second Y axis stays hidden, and series 1 and 2 are plotted against the main Y axis.
  Graph1->YAxis_Second().SetShowAxis(false);
  Graph1->Series(1).SetAxis(&Graph1->YAxis());
  Graph1->Series(2).SetAxis(&Graph1->YAxis());
  Graph1->Dimensions().SetRightMargin(15);
  Affichage1->setEnabled(true);
  for (QAction* item : {leGraphique2, leGraphique1, Graphique1, Graphiqueprsentation1})
    item->setEnabled(true);
  // The graph stays hidden while the "Tableau" view is ticked.
  Graph1->setVisible(!Tableau3->isChecked());
  StringGrid1->SetColCount(Columns());
  StringGrid1->SetDefaultColWidth(100);
  StringGrid1->SetFixedRows(1);
  WriteHeadings();
  Graph1->XAxis().SetTitle(XName);
  Graph1->YAxis().SetTitle(YName);
  LayoutTable();
  // The other study's table is shown: its points and results with it.
  if (switched) PlotTable();
}

void TTableau::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A show from the window system, such as a restore from minimized, returns here; only a show the
  // program asks for resets the graph and puts the caret in the grid.
  if (event->spontaneous()) return;
  Graph1->YAxis_Second().SetShowAxis(false);
  Graph1->Dimensions().SetRightMargin(15);
  Graph1->Appearance().SetCrossAtZero(false);
  Graph1->Appearance().SetGraphTitle(QString());
  LayoutTable();
  StringGrid1->setFocus();
  StringGrid1->ShowEditor();
}

void TTableau::StringGrid1KeyPress(QChar key) {
  TStringGrid& grid = *StringGrid1;
  // The index of the last row, heading included.
  const int last = grid.RowCount() - 1;
  if (key == TStringGrid::kEnter) {
    // Enter in the last cell of the last row opens a new row; the grid then moves the caret
    // down the column typed in, or back to where a run of Tabs started.
    if (grid.Row() == last && grid.Col() == grid.ColCount() - 1) {
      // One row is added: a grid with rows 0 to 2 gets a row 3.
      grid.SetRowCount(last + 2);
      LayoutTable();
    }
    // Each Enter plots the table, whichever cell it was pressed in.
    PlotTable();
  } else if (key == TStringGrid::kBackspace) {
    // An empty last row goes, unless it is the one row left to type into.
    const auto empty = [&grid](int row) {
      for (int c = 0; c < grid.ColCount(); ++c)
        if (!grid.Cell(c, row).trimmed().isEmpty()) return false;
      return true;
    };
    // Only Backspace in column 0 of the last row removes it, and only when more than one data row
    // exists and both the last row and the one above are empty. With rows 0 to 3 and rows 2 and 3
    // empty, the grid goes back to 3 rows and row 2 stays as the row to type into.
    if (grid.Col() == 0 && grid.Row() == last && last > grid.FixedRows() && empty(last) &&
        empty(last - 1)) {
      grid.SetRowCount(last);
      LayoutTable();
    }
  }
}

void TTableau::Ajouteruneligne1Click() {
  TStringGrid& grid = *StringGrid1;
  grid.SetRowCount(grid.RowCount() + 1);
  // The caret goes to the first cell of the new row, which is then plotted like any other.
  grid.SetCurrentCell(0, grid.RowCount() - 1);
  LayoutTable();
  PlotTable();
}

void TTableau::Graph1MouseMove(QPoint at) {
  const TDimensions& d = Graph1->Dimensions();
  const QSize units = Graph1->UnitsSize();
  // The plot area is the graph's size less its four margins; outside it the position line is
  // cleared.
  const bool inside = at.x() >= d.LeftMargin() && at.x() <= units.width() - d.RightMargin() &&
                      at.y() >= d.TopMargin() && at.y() <= units.height() - d.BottomMargin();
  if (!inside) {
    Position->clear();
    return;
  }
  Position->setText(XName + QStringLiteral(" : ") +
                    FloatToStrGeneral(Graph1->PixelToX(at.x()), 3, 4) + QStringLiteral("   ") +
                    YName + QStringLiteral(" : ") +
                    FloatToStrGeneral(Graph1->PixelToY(at.y()), 3, 4) + QStringLiteral(" "));
}

void TTableau::laligne1Click() {
  if (Desktop().MessageBox(QStringLiteral("Voulez-vous supprimer la ligne\u00a0?"),
                           TMsgIcon::Warning, TMsgButtons::YesNo) != TModalResult::Yes)
    return;
  TStringGrid& grid = *StringGrid1;
  const int last = grid.RowCount() - 1;
  // The heading row is never removed: a caret on row 0 removes row 1.
  const int removed = std::max(grid.Row(), grid.FixedRows());
  // The heading and one row to type into stay.
  if (last > grid.FixedRows())
    grid.RemoveRow(removed);
  else
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCell(c, last, QString());
  // The hidden σ cells of the row go with it.
  if (removed - 1 < doc_.Rows.size()) doc_.Rows.removeAt(removed - 1);
  // The name of the history step that the PlotTable below records.
  pendingChange_ = QStringLiteral("Supprimer la ligne");
  // The caret stays in its column, on the row that took the removed one's place or on the new last
  // row: removing row 3 of 4 leaves the caret on row 2.
  grid.SetCurrentCell(std::max(grid.Col(), 0), std::min(removed, grid.RowCount() - 1));
  LayoutTable();
  PlotTable();
}

void TTableau::Touteffacer1Click() {
  // Rows typed and not saved: the one question is whether to save them.
  if (Unsaved()) {
    // An unsaved table gets the save question instead of the plain confirmation, and cancelling it
    // leaves everything as it was.
    if (!MayLeaveTable()) return;
  } else if (Desktop().MessageBox(
                 QStringLiteral("Êtes-vous sûr de vouloir effacer les données\u00a0?"),
                 TMsgIcon::Information, TMsgButtons::YesNo) != TModalResult::Yes) {
    return;
  }
  // One picture once everything is cleared.
  Graph1->SetPlotting(false);
  for (TAxis* axis : {&Graph1->XAxis(), &Graph1->YAxis()}) {
    // Both axes size and step themselves again, so nothing from the old data stays in the scale.
    axis->SetAutoSizing(true);
    axis->SetAutoStepping(true);
  }
  Graph1->YAxis_Second().SetAutoStepping(true);
  Graph1->YAxis_Second().SetShowAxis(false);
  ResetFit();
  Graph1->ClearAllSeries();
  Graph1->ClearMarks();
  SetExercise(std::nullopt);
  StringGrid1->SetColCount(Columns());
  // The heading row and one row to type into, the caret in its first cell.
  EmptyGrid();
  ConfigureTable();
  LayoutTable();
  Graph1->SetPlotting(true);
  pendingChange_ = QStringLiteral("Tout effacer");
  PlotTable();
  // The step just recorded is marked clean, and keptUnsaved_ is cleared, so the cleared table does
  // not count as unsaved.
  history_->setClean();
  keptUnsaved_ = false;
  // Opens the study choice modally; an accepted choice configures the table through ChoiceAccepted
  // before the second plot below.
  axesetgrandeurs1Click();
  // The table of the study chosen, the concordia under zircons.
  PlotTable();
  TStringGrid& grid = *StringGrid1;
  grid.SetCurrentCell(0, 1);
  grid.setFocus();
  grid.ShowEditor();
}

void TTableau::axesetgrandeurs1Click() {
  // The dialog opens on the current Study.
  Choix_T->SetChosen(Study);
  Choix_T->exec();
}

void TTableau::ChoiceAccepted() {
  Study = Choix_T->Chosen();
  ConfigureTable();
}

void TTableau::Recadrerlegraphique1Click() {
  // The rows there now, not every value plotted since the window opened.
  std::size_t plotted = 0;
  // Points are counted from analysis_, the table now, not from the DataXMin…DataYMax extremes,
  // which hold every value plotted since the window was made.
  ForEachPlotted(analysis_, [&plotted](double, double) { ++plotted; });
  if (plotted < 2) {
    statusBar()->showMessage(
        QStringLiteral("Il faut au moins deux points pour recadrer le graphique."));
    return;
  }
  // FrameOf gives no frame when the values are too large to frame, and the axes are then left as
  // they were.
  const std::optional<TFrame> frame = FrameOf(analysis_);
  if (!frame) {
    statusBar()->showMessage(QStringLiteral(
        "Les valeurs du tableau sont trop grandes pour que le graphique les cadre."));
    return;
  }
  Graph1->SetPlotting(false);
  // SetRange keeps each axis's min below its max while the bounds are changed.
  SetRange(Graph1->XAxis(), frame->XMin, frame->XMax);
  SetRange(Graph1->YAxis(), frame->YMin, frame->YMax);
  Graph1->SetPlotting(true);
}

void TTableau::TickView(QAction* view) {
  // Ticks `view` and unticks the other two.
  for (QAction* each : {Tableauetgr, Tableau3, Graphe1}) each->setChecked(each == view);
}

void TTableau::TableauetgrClick() {
  TickView(Tableauetgr);
  // The first pass, with the graph hidden, lets the panel's width go free; the second, with the
  // graph shown, fixes it at no more than half the window.
  Graph1->hide();
  PanTab->show();
  LayoutTable();
  Graph1->show();
  LayoutTable();
}

void TTableau::Tableau3Click() {
  TickView(Tableau3);
  // With the graph hidden LayoutTable gives the panel the whole width; the position line is
  // cleared since no point is under the cursor.
  Graph1->hide();
  PanTab->show();
  LayoutTable();
  Position->clear();
}

void TTableau::Graphe1Click() {
  TickView(Graphe1);
  // No LayoutTable: with the panel hidden the graph takes the whole row.
  PanTab->hide();
  Graph1->show();
}

void TTableau::Graph1DblClick() {
  EditGraph(this, *Graph1);
}

void TTableau::Fermer1Click() {
  close();
}

void TTableau::LayoutTable() {
  TStringGrid& grid = *StringGrid1;
  // Both sides of the grid's frame.
  const int frame = 2 * grid.frameWidth();
  // One pixel per cell for the grid lines. Four columns of 100 give 404, plus the frame.
  const int w = (grid.DefaultColWidth() + 1) * grid.ColCount();
  const int h = (grid.DefaultRowHeight() + 1) * grid.RowCount();
  const int panelHeight = PanTab->height();
  const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
  int gridWidth = w + frame, gridHeight = h + frame;
  // A panel shorter than the grid means vertical scrolling, so the width gains the scroll bar's
  // extent and the height is capped at the panel's.
  if (panelHeight < gridHeight) {
    // The rows scroll: room for the scroll bar.
    gridWidth += scrollBar;
    gridHeight = panelHeight;
  }
  const int client = centralWidget() ? centralWidget()->width() : width();
  if (Graph1->isVisibleTo(this)) {
    // With the graph visible, the panel is as wide as the grid but at most half the window: a
    // 404-pixel grid in a 600-pixel window gets 300.
    const int panelWidth = std::min(gridWidth, client / 2);
    PanTab->setFixedWidth(panelWidth);
    gridWidth = std::min(gridWidth, panelWidth);
  } else {
    // Alone, the table's panel takes the whole window.
    PanTab->setMinimumWidth(0);
    PanTab->setMaximumWidth(QWIDGETSIZE_MAX);
    // The max with 1 keeps the width positive even when the window reports no width.
    gridWidth = std::min(gridWidth, std::max(client, 1));
  }
  // Columns cut by a narrow panel scroll across: room for that scroll bar too, so that the
  // heading row never scrolls out of sight.
  if (gridWidth < w + frame) gridHeight = std::min(panelHeight, gridHeight + scrollBar);
  grid.setGeometry(0, 0, gridWidth, gridHeight);
}

void TTableau::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A resize can change both the grid panel's share and whether the results fit on one line.
  LayoutTable();
  ArrangeResults();
}

bool TTableau::eventFilter(QObject* watched, QEvent* event) {
  // The results' texts changed their size: they are arranged again.
  if (resultsArea_ && watched == resultsArea_->widget() && event->type() == QEvent::LayoutRequest)
    ArrangeResults();
  if (watched == PanTab && event->type() == QEvent::Resize) {
    // Only the height matters here: the width is the table's own choice.
    const auto* resize = static_cast<QResizeEvent*>(event);
    if (resize->size().height() != resize->oldSize().height()) LayoutTable();
  }
  // The event always goes on to the base class; nothing is filtered out.
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace halvora
