#pragma once

// "Concordia U-Pb": zircons crystallise, later lose part of their lead, and line up on a chord of
// the concordia whose two ends are the two ages. The history plays on a timer, pauses at the
// loss and today until "Continuer", and ends with the zircons measured, their error ellipses,
// the discordia fitted to them and its ages. Wetherill's and Tera and Wasserburg's diagrams, and
// each zircon's 206Pb*/238U against time.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "studies/core/concordia_run.h"
#include "studies/model_window.h"
#include "widgets/num_spin_edit.h"

namespace halvora {

class TConcordia : public TModelWindow {
  Q_OBJECT
 public:
  // Its graphs zoom as `display` says.
  explicit TConcordia(TDisplay& display = TDisplay::Program(), QWidget* parent = nullptr);

  TNumSpinEdit *t1, *t2, *Zircons, *Precision;
  QComboBox* Pertes;  // the losses: evenly spread or drawn from Code
  QLineEdit* Code;
  QLabel* Resultats;
  // The views of "Affichage": graph 1 Wetherill, 2 Tera-Wasserburg, 3 206Pb*/238U against
  // time.
  QAction *Wetherill1, *TeraWasserburg1, *Evolution1;

  // The settings the fields hold; a field that holds no number raises its conversion error.
  TZirconSettings Settings() const;
  // The last run, once started.
  const std::optional<TConcordiaRun>& Run() const { return run_; }

 public slots:
  void calculClick();

 private:
  QWidget* BuildInputs();
  // The axes and the concordia with its age marks, for the run's history.
  void SetUpGraphs(const TZirconHistory& history);
  // The run's next step drawn; what it waits for.
  TRunWait Step();
  void Show(const TConcordiaStep& step);
  // The end: the measured zircons, their ellipses, the discordia and the ages.
  void ShowMeasured();
  // The measured zircons, the discordia and the conclusion of the run that ended, taken away.
  void ClearResults();
  // The marks of graph 1 or 2: the concordia's ages, the chord's ends, the ellipses.
  void SetMarks(TPlotGraph& graph, bool teraWasserburg, const std::optional<std::pair<double, double>>& ends);

  std::optional<TConcordiaRun> run_;
  // Whether the last run reached today and measured its zircons.
  bool measured_ = false;
  double twMaxX_ = 20;
};

}  // namespace halvora
