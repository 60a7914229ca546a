// The 40Ar/39Ar window plays its run: the grain's argon profile through time, then each furnace
// step's bar and isochron point, and at the end the plateau, the inverse isochron and the
// conclusion.

#include <algorithm>

#include "platform/format.h"
#include "studies/argon_window.h"
#include "studies/core/worked_calculation.h"

namespace halvora {

namespace {

using TWait = TArgonRunStep::TWait;
constexpr TColor kBar = RGB(0, 70, 200), kPlateauBar = RGB(200, 0, 0), kAir = RGB(0, 140, 0);
// 41 points put the profile at depths 0, 0.025, … 1.
constexpr int kProfilePoints = 41;
// Series: 1 the profile, the isochron's points or the plateau's age; 2 the isochron's line.
constexpr int kFirst = 1, kLine = 2;

// With auto sizing off the axis keeps [low, high] while points arrive during the run; only its
// steps stay automatic.
void Range(TAxis& axis, double low, double high) {
  axis.SetAutoSizing(false);
  axis.SetMin(low);
  axis.SetMax(high);
  axis.SetAutoStepping(true);
}

// Cleared and styled either as a line with its points hidden or as filled circles of size 6.
void Style(TSeries& s, const QString& name, bool line, TColor colour) {
  s.Clear();
  s.SetSeriesName(name);
  s.SetDuplicatesAllowed(true);
  s.SetShowLine(line);
  s.SetShowPoints(!line);
  s.SetLineColor(colour);
  s.SetPointColor(colour);
  s.SetPointShape(pt_Circle);
  s.SetFillPoints(true);
  s.SetPointSize(line ? 2 : 6);
}

// A bar of the spectrum: its 2σ box, four segments.
void AddBar(std::vector<TGraphMark>& marks, const TSpectrumBar& bar, TColor colour) {
  // The box spans From..To and age ± 2σ: 100 ± 3 Ma from 10 to 20 gives 10..20 by 97..103. Each
  // segment is numbered after the marks already in the list.
  const double low = bar.Age.AgeMa - bar.Age.TwoSigma, high = bar.Age.AgeMa + bar.Age.TwoSigma;
  const double corners[][4] = {{bar.From, low, bar.To, low},
                               {bar.To, low, bar.To, high},
                               {bar.To, high, bar.From, high},
                               {bar.From, high, bar.From, low}};
  for (const auto& c : corners)
    marks.push_back({int(marks.size()) + 1, c[0], c[1], c[2], c[3], colour, {}, mkSegment, 1});
}

}  // namespace

void TArArDating::SetUpGraphs(const TArgonHistory& h) {
  const TArgonSettings& s = h.Settings();
  // The whole spectrum is computed first, so the axes are sized before any step is shown and
  // ShowMeasured can add the bars by index.
  bars_ = AnalyseSteps(h.Steps(), s.J, 0).Spectrum;
  // The age axes reach at least t1 in Ma and every bar's upper 2σ end. The isochron's Y axis
  // reaches at least air's 36/40 ratio, and every axis gets 15% headroom.
  double oldest = s.T1Ga * 1000, xMax = 0, yMax = 1 / argon::kAir40To36;
  for (const TSpectrumBar& bar : bars_) oldest = std::max(oldest, bar.Age.AgeMa + bar.Age.TwoSigma);
  for (const TMeasuredPoint& p : h.Isochron()) {
    xMax = std::max(xMax, p.X);
    yMax = std::max(yMax, p.Y);
  }
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(false);
  Range(Graph1->XAxis(), 0, 100);
  Range(Graph1->YAxis(), 0, 1.15 * oldest);
  Range(Graph2->XAxis(), 0, 1.15 * xMax);
  Range(Graph2->YAxis(), 0, 1.15 * yMax);
  Range(Graph3->XAxis(), 0, 1);
  Range(Graph3->YAxis(), 0, 1.15 * oldest);
  Style(Graph1->Series(kFirst), QStringLiteral("Âge du plateau"), true, kPlateauBar);
  Style(Graph2->Series(kFirst), QStringLiteral("Paliers"), false, kBar);
  Style(Graph2->Series(kLine), QStringLiteral("Isochrone inverse"), true, kPlateauBar);
  Style(Graph3->Series(kFirst), QStringLiteral("Argon du grain"), true, kBar);
  barMarks_.clear();
  // The previous run's marks go; barMarks_ restarts empty for ShowMeasured to fill.
  Graph1->Model().SetMarks({});
  // Air's argon on the isochron's Y axis.
  Graph2->Model().SetMarks({{1, 0, 1 / argon::kAir40To36, 4, 0, kAir, QStringLiteral("air"),
                             mkSquare, 1}});
  Graph3->Model().SetMarks({});
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(true);
}

void TArArDating::ShowProfile(double agoMa) {
  const TArgonHistory& h = run_->History();
  TSeries& profile = Graph3->Series(kFirst);
  Graph3->SetPlotting(false);
  profile.Clear();
  for (int i = 0; i < kProfilePoints; ++i) {
    // Depth runs from 0 at the rim to 1 at the core, matching Graph3's X axis of 0..1.
    const double depth = double(i) / (kProfilePoints - 1);
    profile.AddPoint(depth, h.ShellAge(depth, agoMa));
  }
  Graph3->SetPlotting(true);
}

void TArArDating::ShowMeasured(int index) {
  const TArgonHistory& h = run_->History();
  Graph1->SetPlotting(false);
  // The bars accumulate in barMarks_, so each step adds its four segments to those of the steps
  // before. bars_, Isochron() and Depths() are read at the same index.
  AddBar(barMarks_, bars_[index], kBar);
  Graph1->Model().SetMarks(barMarks_);
  Graph1->SetPlotting(true);
  const TMeasuredPoint& p = h.Isochron()[index];
  Graph2->Series(kFirst).AddPoint(p.X, p.Y);
  // The furnace reached this depth of the grains.
  Graph3->Model().SetMarks({{1, h.Depths()[index], 0, 0, 0, kPlateauBar,
                             QStringLiteral("palier %1").arg(index + 1), mkVertical, 1}});
}

void TArArDating::ShowAnalysis() {
  const TArgonAnalysis& a = run_->Analysis();
  Graph1->SetPlotting(false);
  if (a.Plateau) {
    // The plateau's bars in red, its age across them.
    std::vector<TGraphMark> marks;
    for (int i = 0; i < int(bars_.size()); ++i)
      AddBar(marks, bars_[i], i >= a.Plateau->First && i <= a.Plateau->Last ? kPlateauBar : kBar);
    Graph1->Model().SetMarks(std::move(marks));
    TSeries& plateau = Graph1->Series(kFirst);
    plateau.AddPoint(bars_[a.Plateau->First].From, a.Plateau->Age.AgeMa);
    plateau.AddPoint(bars_[a.Plateau->Last].To, a.Plateau->Age.AgeMa);
  }
  Graph1->SetPlotting(true);
  if (const std::optional<TInverseIsochron>& iso = run_->InverseIsochron()) {
    TSeries& line = Graph2->Series(kLine);
    // The line runs from the fitted intercept at X = 0 down to Y = 0 at X = 1/R.
    line.AddPoint(0, iso->Fit.Intercept);
    line.AddPoint(1 / iso->R, 0);
  }
  Resultats->setText(ArgonConclusion(*run_));
}

TRunWait TArArDating::Step() {
  const TArgonRunStep step = run_->Next();
  if (!step.Stage.isEmpty()) position->setText(step.Stage);
  switch (step.Wait) {
    case TWait::Tick:
    case TWait::Continue:
      // Measured counts from 1: a positive value shows furnace step Measured − 1, and zero redraws
      // the living grain's profile at AgoMa.
      if (step.Measured > 0)
        ShowMeasured(step.Measured - 1);
      else
        ShowProfile(step.AgoMa);
      return step.Wait == TWait::Tick ? TRunWait::Tick : TRunWait::Continue;
    case TWait::Refused:
      Resultats->setText(step.Warning);
      return TRunWait::Over;
    case TWait::Done:
      // The last step is shown before the analysis, so a Done step needs a Measured of at least 1.
      ShowMeasured(step.Measured - 1);
      ShowAnalysis();
      return TRunWait::Over;
  }
  return TRunWait::Over;
}

void TArArDating::ClearResults() {
  // Nothing happens without a run or while one plays. Otherwise the run is dropped and both series
  // and the marks of every graph are emptied, so changed settings never leave old results.
  if (!run_ || Running()) return;
  run_.reset();
  Resultats->clear();
  position->setText(QStringLiteral("Réglages changés\u00a0: «\u00a0Calcul\u00a0» fait vivre le "
                                   "minéral de cette histoire."));
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) {
    graph->SetPlotting(false);
    for (int n : {kFirst, kLine}) graph->Series(n).Clear();
    graph->Model().SetMarks({});
    graph->SetPlotting(true);
  }
  barMarks_.clear();
}

void TArArDating::calculClick() {
  if (Running()) return;
  // Every field read before anything changes: a field that holds no number is said by its own
  // message and the window stays as it was.
  const TArgonSettings settings = Settings();
  if (const std::optional<QString> refusal = RefuseArgonSettings(settings)) {
    Resultats->setText(*refusal);
    return;
  }
  // The settings are accepted, so the run is built and the graphs are reset around its history
  // before the player starts.
  run_.emplace(settings);
  Resultats->clear();
  SetUpGraphs(run_->History());
  Player().Start();
}

}  // namespace halvora
