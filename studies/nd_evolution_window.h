#pragma once

// "Néodyme et âges modèles": the Earth's neodymium from its formation to today. CHUR and the
// depleted mantle grow their 143Nd; a crust leaves the mantle at a chosen age with a chosen
// 147Sm/144Nd, and a granite melts from it later. The history plays on a timer, pauses at the
// crust's birth, the granite's and today until "Continuer", and ends with each rock traced back
// to the mantle's curves at its model ages T_DM and T_CHUR, marked and named. εNd or
// 143Nd/144Nd against time, and the reservoirs in the isochron diagram.

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <optional>

#include "plot/graph/plot_graph.h"
#include "studies/core/nd_evolution.h"
#include "studies/model_controls.h"
#include "widgets/display.h"
#include "widgets/num_spin_edit.h"

namespace halvora {

class TNdEvolution : public QMainWindow {
  Q_OBJECT
 public:
  // Its graphs zoom as `display` says.
  explicit TNdEvolution(TDisplay& display = TDisplay::Program(), QWidget* parent = nullptr);

  TNumSpinEdit *tCroute, *SmNdCroute, *tGranite, *SmNdGranite;
  QButtonGroup* Vue;  // 0 εNd, 1 143Nd/144Nd, 2 the isochron diagram
  QPushButton *calcul, *Continuer, *Arreter;
  QLabel *position, *Resultats;
  TPlotGraph *Graph1, *Graph2, *Graph3;
  QAction *Quitter1, *EpsilonNd1, *RapportNd1, *IsochroneNd1, *Copierlegraphique1,
      *copierlafigure1, *Enregistrerlegraphique1, *Enregistrerlegraphique2;
  QTimer Timer1;

  // The graph in front: 1 εNd, 2 143Nd/144Nd against time, 3 the isochron diagram.
  int CurrentGraph = 1;
  bool Running() const { return player_->Running(); }
  TRunPlayer& Player() { return *player_; }
  // The settings the fields hold; a field that holds no number raises its conversion error.
  TNdSettings Settings() const;
  const std::optional<TNdEvolutionRun>& Run() const { return run_; }

 public slots:
  void calculClick();
  void Quitter1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildInputs();
  QFrame* BuildStrip();
  void ShowGraph(int number);
  TPlotGraph* Current() const;
  // The axes, the curves' looks and names, for a history.
  void SetUpGraphs(const TNdHistory& history);
  // The run's next step drawn; what it waits for.
  TRunWait Step();
  void Show(const TNdStep& step);
  // The end: each rock traced back to its model ages, marked, and the conclusion.
  void ShowModelAges();
  // The model ages and the conclusion of the run that ended, taken away.
  void ClearResults();

  QStackedLayout* graphs_;
  std::optional<TNdEvolutionRun> run_;
  TRunPlayer* player_;
};

}  // namespace halvora
