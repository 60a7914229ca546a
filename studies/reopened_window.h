#pragma once

// "Datation avec la méthode Rb-Sr après réouverture partielle ou complète du système": a magma
// splits into four fractions, some are mixed again and split once more; the computation runs step
// by step on a timer, pauses at each event until "Continuer", draws the isochrons as they turn
// and ends with the present isochrons' slopes and intercepts. The run is played step by step by
// the model windows' player, so the window stays usable during a run.

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <array>
#include <optional>

#include "plot/graph/plot_graph.h"
#include "studies/core/reopened_run.h"
#include "studies/model_controls.h"
#include "widgets/display.h"
#include "widgets/num_spin_edit.h"

namespace halvora {

class TData_mult : public QMainWindow {
  Q_OBJECT
 public:
  // Its graphs zoom as `display` says.
  explicit TData_mult(TDisplay& display = TDisplay::Program(), QWidget* parent = nullptr);

  TNumSpinEdit *Rb_0, *Sr_0, *td, *tf1, *tf2;
  std::array<TNumSpinEdit*, 3> pc1, RbSr1, pc2, RbSr2;  // pc1_f1 … RbSr2_f3
  QLineEdit *Sr_0_1, *Sr_0_2, *pc1_f4, *pc2_f4, *RbSr1_f4, *RbSr2_f4;
  QButtonGroup* apartir2;
  QCheckBox* isochrones;
  QPushButton *calcul, *Continuer, *isochronact, *recadrer, *OK;
  // Ends a run at its current step (Escape too), the window left usable.
  QPushButton* Arreter;
  QLabel *position, *Avertis;
  QFrame* Avert;
  TPlotGraph *Graph1, *Graph2, *Graph3;
  QAction *Quitter1, *Srft1, *Rbft1, *SrfRb1, *Copierlegraphique1, *copierlafigure1;
  // "Enregistrer le graphique…" in the Edition menu and the pop-up menu: PNG, BMP, SVG or PDF.
  QAction *Enregistrerlegraphique1, *Enregistrerlegraphique2;
  QMenu* PopupMenu1;
  QTimer Timer1;

  int CurrentGraph = 3;
  bool Running() const { return player_->Running(); }
  TRunPlayer& Player() { return *player_; }

 public slots:
  void calculClick();
  void OKClick();
  void isochronactClick();
  void recadrerClick();
  void Quitter1Click();
  void copierlafigure1Click();
  void EnregistrerClick();
  // Every showing of the window, between runs: every series emptied and styled, the axes back
  // to their ranges.
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The inputs panel (parentless, for a scroll area) and the bottom strip of readout, warning
  // and buttons.
  QWidget* BuildInputs();
  void AddToolTips();
  QFrame* BuildStrip();
  // The run's next step shown; what it waits for.
  TRunWait Step();
  TReopenedInputs Inputs() const;
  // Every series emptied, the outputs cleared, the axes at the run's first reach.
  void ResetGraphs(const TReopenedRun& run);
  // What a step draws and shows, before its wait.
  void Show(const TReopenedStep& step);
  void Warn(const QString& text);
  void ShowGraph(int number);
  void ClearOutputs();
  void GrowRb(double value);
  void GrowSr(double value);
  void AddState(int series, double date, double s, double r);
  void SetReadout(bool attached);

  QStackedLayout* graphs_;
  TRunPlayer* player_;
  bool firstStep_ = false;
  bool readout_ = true;
  // The reach of the axes of 87Rb/86Sr and 87Sr/86Sr.
  double rbMax_ = 0, srMax_ = 0;
  // The last run, for the present isochrons.
  std::optional<TReopenedRun> run_;
};

}  // namespace halvora
