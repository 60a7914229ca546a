#pragma once

// "Néodyme et âges modèles": the Earth's neodymium from its formation to today. CHUR and the
// depleted mantle grow their 143Nd; a crust leaves the mantle at a chosen age with a chosen
// 147Sm/144Nd, and a granite melts from it later. The history plays on a timer, pauses at the
// crust's birth, the granite's and today until "Continuer", and ends with each rock traced back
// to the mantle's curves at its model ages T_DM and T_CHUR, marked and named. εNd or
// 143Nd/144Nd against time, and the reservoirs in the isochron diagram.

#include <QLabel>
#include <optional>

#include "studies/core/nd_evolution.h"
#include "studies/model_window.h"
#include "widgets/num_spin_edit.h"

namespace halvora {

class TNdEvolution : public TModelWindow {
  Q_OBJECT
 public:
  // Its graphs zoom as `display` says.
  explicit TNdEvolution(TDisplay& display = TDisplay::Program(), QWidget* parent = nullptr);

  TNumSpinEdit *tCroute, *SmNdCroute, *tGranite, *SmNdGranite;
  QLabel* Resultats;
  // The views of "Affichage": graph 1 εNd, 2 143Nd/144Nd against time, 3 the isochron
  // diagram.
  QAction *EpsilonNd1, *RapportNd1, *IsochroneNd1;

  // The settings the fields hold; a field that holds no number raises its conversion error.
  TNdSettings Settings() const;
  const std::optional<TNdEvolutionRun>& Run() const { return run_; }

 public slots:
  void calculClick();

 private:
  QWidget* BuildInputs();
  // The axes, the curves' looks and names, for a history.
  void SetUpGraphs(const TNdHistory& history);
  // The run's next step drawn; what it waits for.
  TRunWait Step();
  void Show(const TNdStep& step);
  // The end: each rock traced back to its model ages, marked, and the conclusion.
  void ShowModelAges();
  // The model ages and the conclusion of the run that ended, taken away.
  void ClearResults();

  std::optional<TNdEvolutionRun> run_;
};

}  // namespace halvora
