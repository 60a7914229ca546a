#pragma once

// "Concordia U-Pb": zircons crystallise, later lose part of their lead, and line up on a chord of
// the concordia whose two ends are the two ages. The history plays on a timer, pauses at the
// loss and today until "Continuer", and ends with the zircons measured, their error ellipses,
// the discordia fitted to them and its ages. Wetherill's and Tera and Wasserburg's diagrams, and
// each zircon's 206Pb*/238U against time.

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <optional>

#include "plot/graph/plot_graph.h"
#include "studies/core/concordia_run.h"
#include "studies/model_controls.h"
#include "widgets/display.h"
#include "widgets/num_spin_edit.h"

namespace halvora {

class TConcordia : public QMainWindow {
  Q_OBJECT
 public:
  // Its graphs zoom as `display` says.
  explicit TConcordia(TDisplay& display = TDisplay::Program(), QWidget* parent = nullptr);

  TNumSpinEdit *t1, *t2, *Zircons, *Precision;
  QComboBox* Pertes;  // the losses: evenly spread or drawn from Code
  QLineEdit* Code;
  QButtonGroup* Vue;  // 0 Wetherill, 1 Tera-Wasserburg
  QPushButton *calcul, *Continuer, *Arreter;
  QLabel *position, *Resultats;
  TPlotGraph *Graph1, *Graph2, *Graph3;
  QAction *Quitter1, *Wetherill1, *TeraWasserburg1, *Evolution1, *Copierlegraphique1,
      *copierlafigure1, *Enregistrerlegraphique1, *Enregistrerlegraphique2;
  QTimer Timer1;

  // The graph in front: 1 Wetherill, 2 Tera-Wasserburg, 3 206Pb*/238U against time.
  int CurrentGraph = 1;
  bool Running() const { return player_->Running(); }
  TRunPlayer& Player() { return *player_; }
  // The settings the fields hold; a field that holds no number raises its conversion error.
  TZirconSettings Settings() const;
  // The last run, once started.
  const std::optional<TConcordiaRun>& Run() const { return run_; }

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

  QStackedLayout* graphs_;
  std::optional<TConcordiaRun> run_;
  TRunPlayer* player_;
  // Whether the last run reached today and measured its zircons.
  bool measured_ = false;
  double twMaxX_ = 20;
};

}  // namespace halvora
