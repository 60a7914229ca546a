#pragma once

// A model window that plays a history on a timer and shows it on three graphs: "Quitter";
// "Affichage" with the three graphs as views; "Edition" and the graphs' pop-up menu to copy and to
// save the graph shown; the graphs stacked on the left over the run strip ("Calcul", "Continuer",
// "Arrêter" and the readout of the pointer); the window's own settings in a column on the right,
// whose view choice (`Vue`) always says which graph is shown. Closing the window halts a run
// where it is.

#include <QButtonGroup>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <functional>

#include "plot/graph/plot_graph.h"
#include "studies/model_controls.h"
#include "studies/study_graphs.h"
#include "widgets/display.h"

class QHBoxLayout;
class QStackedLayout;

namespace halvora {

class TModelWindow : public QMainWindow {
  Q_OBJECT
 public:
  QPushButton *calcul = nullptr, *Continuer = nullptr, *Arreter = nullptr;
  QLabel* position = nullptr;
  TPlotGraph *Graph1 = nullptr, *Graph2 = nullptr, *Graph3 = nullptr;
  QAction *Quitter1 = nullptr, *Copierlegraphique1 = nullptr, *copierlafigure1 = nullptr,
          *Enregistrerlegraphique1 = nullptr, *Enregistrerlegraphique2 = nullptr;
  QTimer Timer1;
  QButtonGroup* Vue = nullptr;  // the views in the settings column: 0, 1, 2

  // The graph in front: 1, 2 or 3.
  int CurrentGraph = 1;
  bool Running() const { return player_->Running(); }
  TRunPlayer& Player() { return *player_; }

 public slots:
  void Quitter1Click();

 protected:
  // What makes one model window other than the others.
  struct TModelLook {
    const char* ObjectName;
    QString Title;
    std::array<const char*, 3> ViewNames, ViewTexts;  // the views' items in "Affichage"
    std::array<TGraphTitles, 3> Graphs;
    QString CalculTip;  // what "Calcul" plays
  };

  explicit TModelWindow(QWidget* parent) : QMainWindow(parent) {}
  // The menus, the graphs and the run strip, `start` run by "Calcul" and `step` playing the
  // run's next step; the views' items of "Affichage", in order.
  std::array<QAction*, 3> BuildModelWindow(TDisplay& display, const TModelLook& look,
                                           std::function<void()> start,
                                           std::function<TRunWait()> step);
  // The settings column, right of the graphs.
  void SetInputs(QWidget* inputs);
  void ShowGraph(int number);
  TPlotGraph* Current() const;
  void closeEvent(QCloseEvent* event) override;

 private:
  QStackedLayout* graphs_ = nullptr;
  QHBoxLayout* layout_ = nullptr;
  std::array<QAction*, 3> views_{};
  TRunPlayer* player_ = nullptr;
};

}  // namespace halvora
