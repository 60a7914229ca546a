#pragma once

// "Résultats": the student types the measured ratios of several samples into a grid, sees them
// plotted, fits the isochron and reads its slope, its intercept and the age; the table and the
// graph can be saved, printed and copied. Rubidium-strontium or lead isotopes.

#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>

#include "platform/desktop.h"
#include "plot/graph/plot_graph.h"
#include "studies/results_table.h"
#include "studies/table_choice.h"
#include "widgets/string_grid.h"

namespace halvora {

class TTableau : public QMainWindow {
  Q_OBJECT
 public:
  explicit TTableau(QWidget* parent = nullptr);

  // 0 rubidium-strontium, 1 lead isotopes; read by ConfigureTable.
  int StudyType = 0;
  QString XName, YName;
  // The system's decimal separator, and the other of "." and ",".
  QString DecimalSeparatorText, ForeignSeparator;
  // The extremes of every value plotted since the window was made.
  double DataXMin = 10000, DataXMax = -10000, DataYMin = 10000, DataYMax = -10000;
  const TPbSlopeTable PbSlopeTable;

  TChoix_T* Choix_T;
  TStringGrid* StringGrid1;
  TPlotGraph* Graph1;
  QWidget* PanTab;
  QFrame* Pan_position;
  QLabel *Label2, *Y_zero, *Label3, *Pente, *Labtemps, *temps, *Position;
  QMenu *Fichier1, *Enregistrer1, *Imprimer1, *Edition1, *Copier1, *Affichage1, *Choix1;
  QAction *Tout3, *leGraphique2, *Tout2, *Graphique1, *Fermer1, *Ajuster1, *Ajouteruneligne1,
      *laligne1, *Tout1, *leGraphique1, *Touteffacer1, *Tableauetgr, *Tableau3, *Graphe1,
      *Graphiqueprsentation1, *axesetgrandeurs1, *Recadrerlegraphique1;
  QMenu *copitab, *Copie;
  QAction *CopierleTableau1, *copierlafigure1;

  // The grid's rows, heading row and entry row included, as the text of their cells.
  QList<QStringList> Rows() const;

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
  // Saving, printing and copying.
  void Tout3Click();
  void leGraphique2Click();
  void Tout2Click();
  void Graphique1Click();
  void Tout1Click();
  void leGraphique1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StringGrid1KeyPress(QChar key);
  void Graph1MouseMove(QPoint at);
  void ChoiceAccepted();
  void TickView(QAction* view);
  void PrintTable();
  // A print job on the default printer, or, with none installed and the user's consent, into
  // a PDF file; nothing when neither.
  std::unique_ptr<TPrinter> OpenPrinter();
};

}  // namespace halvora
