#pragma once

// "Rapport isotopique du Sr et origine des magmas": the student sets up to three fractionations
// of the mantle and "calcul" plots how the strontium ratios of the mantle and of the fractions
// evolve, against time and against each other.

#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>

#include "plot/graph/plot_graph.h"
#include "studies/core/magma_origin.h"
#include "widgets/display.h"
#include "widgets/num_spin_edit.h"

namespace halvora {

class Tdifferenc : public QMainWindow {
  Q_OBJECT
 public:
  // Its graphs zoom as `display` says.
  explicit Tdifferenc(TDisplay& display = TDisplay::Program(), QWidget* parent = nullptr);

  TNumSpinEdit *tf1, *pc1, *RbSr1, *tf2, *pc2, *RbSr2, *tf3, *pc3, *RbSr3;
  QCheckBox *Actif2, *Actif3;
  QGroupBox *apartir2, *apartir3;
  TPlotGraph *Graph1, *Graph2, *Graph3;
  QWidget *gr1, *gr2, *gr3, *choix;
  QFrame* Panel1;
  QLabel* position;
  QPushButton* calcul;
  QFrame* Avert;
  QLabel* Avertis;
  QPushButton* OK;
  QAction *Quitter1, *Srft1, *Rbft1, *SrfRb1, *copierlafigure1, *copierlegraphique1;
  // "Enregistrer le graphique…" in the Edition menu and the pop-up menu: PNG, BMP, SVG or PDF.
  QAction *Enregistrerlegraphique1, *Enregistrerlegraphique2;
  QMenu* PopupMenu1;

  // The graph in front: 1 "Sr f(t)", 2 "Rb f(t)", 3 "Sr f(Rb)".
  int CurrentGraph = 1;

 public slots:
  void calculClick();
  void OKClick();
  void copierlafigure1Click();
  void EnregistrerClick();
  void Quitter1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Brings graph `number` (1 to 3) to the front and ticks its entry.
  void ShowGraph(int number);
  void SetAxes();
  // The bottom strip (readout, warning, "calcul") and the fractionations' inputs, on the right.
  void BuildStrip();
  void BuildInputs();
  void Readout(TPlotGraph* over, QPoint at);
  TPlotGraph* Current() const;
  // The fractionation of one input panel, read from its fields.
  TFractionation Fractionation(int index) const;

  QStackedLayout* graphs_;
  QButtonGroup *sources2_, *sources3_;
};

}  // namespace halvora
