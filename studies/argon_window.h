#pragma once

// "⁴⁰Ar/³⁹Ar par paliers": a mineral crystallises, may be reheated and lose argon from its
// grains' rims (or trap excess argon), and is heated today in the furnace step by step. The
// history plays on a timer with pauses at the reheating and today; each step's gas is measured
// and its bar added to the age spectrum; the end names the plateau (or why there is none), what
// the spectrum's shape says, and the inverse isochron's age. Views: the age spectrum, the inverse
// isochron, and the grain's argon profile at the time shown.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "studies/core/argon_run.h"
#include "studies/model_window.h"
#include "widgets/num_spin_edit.h"

namespace halvora {

class TArArDating : public TModelWindow {
  Q_OBJECT
 public:
  // Its graphs zoom as `display` says.
  explicit TArArDating(TDisplay& display = TDisplay::Program(), QWidget* parent = nullptr);

  TNumSpinEdit *t1, *t2, *Perte, *J, *IncertitudeJ, *Paliers, *Precision;
  QCheckBox* Exces;
  QLineEdit* Code;
  QLabel* Resultats;
  // The views of "Affichage": graph 1 the age spectrum, 2 the inverse isochron, 3 the grain's
  // argon profile.
  QAction *Spectre1, *Isochrone1, *Profil1;

  // The settings the fields hold; a field that holds no number raises its conversion error.
  TArgonSettings Settings() const;
  const std::optional<TArgonRun>& Run() const { return run_; }

 public slots:
  void calculClick();

 private:
  QWidget* BuildInputs();
  void SetUpGraphs(const TArgonHistory& history);
  TRunWait Step();
  // The grain's argon, shell by shell, at `agoMa`.
  void ShowProfile(double agoMa);
  // The furnace step `index` (from 0) measured: its bar and its isochron point.
  void ShowMeasured(int index);
  // The end: the plateau, the inverse isochron's line and the conclusion.
  void ShowAnalysis();
  void ClearResults();

  std::optional<TArgonRun> run_;
  std::vector<TSpectrumBar> bars_;
  std::vector<TGraphMark> barMarks_;
};

}  // namespace halvora
