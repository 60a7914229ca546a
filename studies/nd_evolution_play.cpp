// The neodymium window plays its run: each step adds the reservoirs' points to the curves and
// moves them in the isochron diagram; at the end each rock is traced back to its model ages.

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "studies/core/worked_calculation.h"
#include "studies/nd_evolution_window.h"

namespace halvora {

namespace {

using TWait = TNdStep::TWait;
constexpr TColor kColours[kNdReservoirs] = {colors::Black, RGB(0, 140, 0), RGB(0, 70, 200),
                                            RGB(200, 0, 0)};
const char* const kNames[kNdReservoirs] = {"CHUR", "manteau appauvri", "croûte", "granite"};
// Series 1 to 4 the reservoirs, 5 and 6 the crust and the granite traced back from today.
constexpr int kTracedCrust = 5, kTracedGranite = 6;
constexpr double kSampleMa = 25;
// Two model ages closer than this share one mark, their captions would overlap.
constexpr double kOneMarkMa = 150;

void Range(TAxis& axis, double low, double high) {
  axis.SetAutoSizing(false);
  axis.SetMin(low);
  axis.SetMax(high);
  axis.SetAutoStepping(true);
}

void Style(TSeries& s, bool line, TColor colour, TPenStyle pen) {
  s.Clear();
  s.SetDuplicatesAllowed(true);
  s.SetShowLine(line);
  s.SetShowPoints(!line);
  s.SetLineColor(colour);
  s.SetPointColor(colour);
  s.SetPointShape(pt_Circle);
  s.SetFillPoints(true);
  s.SetPointSize(line ? 2 : 7);
  s.SetLineStyle(pen);
  s.SetShowInLegend(leHidden);
}

void ShowLegend(TPlotGraph& graph) {
  TLegend& legend = graph.Legend();
  legend.SetLayout(lsDown);
  legend.SetborderStyle(bsSingle);
  legend.Setleft(graph.Dimensions().LeftMargin() + 10);
  legend.Settop(graph.Dimensions().TopMargin() + 10);
  legend.Setwidth(150);
  legend.Setheight(4 * 18 + 10);
  legend.Setvisible(true);
}

// Where a rock measured today lies `agoMa` before, traced back with its Sm/Nd: to its model age
// against the depleted mantle, or to the Earth's formation.
double TracedUntil(const TNdHistory& h, TNdReservoir sample) {
  const std::optional<double> tdm = h.ModelAges(sample).DepletedMa;
  return tdm && *tdm > 0 ? std::min(*tdm, TNdHistory::kEarthMa) : TNdHistory::kEarthMa;
}

// The values a graph of the history reaches: ε or the ratio of every reservoir and of the rocks
// traced back, and the highest in the graph's older half, under the legend.
struct TReach {
  double Low = 1e300, High = -1e300, HighOlder = -1e300;
};
TReach Reach(const TNdHistory& h, bool epsilon) {
  TReach r;
  double ago = 0;
  auto take = [&](const TNdState& s) {
    const double v = epsilon ? s.Epsilon : s.Ratio;
    r.Low = std::min(r.Low, v);
    r.High = std::max(r.High, v);
    if (ago >= TNdHistory::kEarthMa / 2) r.HighOlder = std::max(r.HighOlder, v);
  };
  for (; ago <= TNdHistory::kEarthMa; ago += kSampleMa) {
    for (int i = 0; i < kNdReservoirs; ++i)
      if (const auto s = h.At(static_cast<TNdReservoir>(i), ago)) take(*s);
    for (TNdReservoir rock : {TNdReservoir::Crust, TNdReservoir::Granite})
      if (ago <= TracedUntil(h, rock)) take(h.Traced(rock, ago));
  }
  return r;
}

// The top of a time graph's Y axis: above every value, and high enough that the legend, in the
// top 40 % of the older half, stands over no curve.
double TopOver(const TReach& r, double low) {
  return std::max(r.High, (r.HighOlder - 0.4 * low) / 0.6);
}

}  // namespace

void TNdEvolution::SetUpGraphs(const TNdHistory& h) {
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(false);
  const TReach e = Reach(h, true), r = Reach(h, false);
  const double eLow = 5 * std::floor((e.Low - 1) / 5);
  const double pad = 0.05 * (r.High - r.Low), rLow = r.Low - pad;
  Range(Graph1->XAxis(), -TNdHistory::kEarthMa / 1000, 0);
  Range(Graph1->YAxis(), eLow, 5 * std::ceil((TopOver(e, eLow) + 1) / 5));
  Range(Graph2->XAxis(), -TNdHistory::kEarthMa / 1000, 0);
  Range(Graph2->YAxis(), rLow, TopOver(r, rLow) + pad);
  Range(Graph3->XAxis(), 0, 0.25);
  Range(Graph3->YAxis(), rLow, r.High + pad);
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) {
    const bool lines = graph != Graph3;
    for (int i = 0; i < kNdReservoirs; ++i) {
      TSeries& s = graph->Series(i + 1);
      Style(s, lines, kColours[i], psSolid);
      s.SetSeriesName(QString::fromUtf8(kNames[i]));
      s.SetShowInLegend(lines ? leNameAndLine : leNameAndSymbol);
    }
    Style(graph->Series(kTracedCrust), true, kColours[2], psDash);
    Style(graph->Series(kTracedGranite), true, kColours[3], psDash);
    graph->Model().SetMarks({});
    ShowLegend(*graph);
  }
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(true);
}

void TNdEvolution::Show(const TNdStep& step) {
  if (!step.Stage.isEmpty()) position->setText(step.Stage);
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(false);
  const TNdHistory& h = run_->History();
  for (int i = 0; i < kNdReservoirs; ++i) {
    TSeries& now = Graph3->Series(i + 1);
    now.Clear();
    const std::optional<TNdState>& s = step.Reservoirs[i];
    if (!s) continue;
    Graph1->Series(i + 1).AddPoint(-step.AgoMa / 1000, s->Epsilon);
    Graph2->Series(i + 1).AddPoint(-step.AgoMa / 1000, s->Ratio);
    now.AddPoint(h.SmNd(static_cast<TNdReservoir>(i)), s->Ratio);
  }
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(true);
}

void TNdEvolution::ShowModelAges() {
  const TNdHistory& h = run_->History();
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(false);
  const std::pair<TNdReservoir, int> rocks[] = {{TNdReservoir::Crust, kTracedCrust},
                                                 {TNdReservoir::Granite, kTracedGranite}};
  const TNdState depletedToday = *h.At(TNdReservoir::Depleted, 0);
  for (const auto& [rock, number] : rocks) {
    const double until = TracedUntil(h, rock);
    for (double ago = 0;; ago = std::min(until, ago + kSampleMa)) {
      const TNdState s = h.Traced(rock, ago);
      Graph1->Series(number).AddPoint(-ago / 1000, s.Epsilon);
      Graph2->Series(number).AddPoint(-ago / 1000, s.Ratio);
      if (ago >= until) break;
    }
    // In the isochron diagram, the rock and the depleted mantle today: a line whose slope is
    // e^(λ T_DM) − 1.
    TSeries& chord = Graph3->Series(number);
    chord.AddPoint(h.SmNd(rock), h.At(rock, 0)->Ratio);
    chord.AddPoint(constants::kDepletedSm147, depletedToday.Ratio);
  }
  // The model ages where the traced lines meet the mantle's curves, named.
  const TNdModelAges crust = h.ModelAges(TNdReservoir::Crust);
  const TNdModelAges granite = h.ModelAges(TNdReservoir::Granite);
  struct TAgeMark {
    std::optional<double> AgeMa;
    TNdReservoir On;
    QString Name;
    TColor Colour;
  };
  std::vector<TAgeMark> ages = {{crust.DepletedMa, TNdReservoir::Depleted, "T_DM", kColours[2]},
                                {crust.ChurMa, TNdReservoir::Chur, "T_CHUR", kColours[2]},
                                {granite.DepletedMa, TNdReservoir::Depleted, "T_DM granite",
                                 kColours[3]}};
  if (crust.DepletedMa && granite.DepletedMa &&
      std::abs(*crust.DepletedMa - *granite.DepletedMa) < kOneMarkMa) {
    ages[0].Name = QStringLiteral("T_DM croûte et granite");
    ages.pop_back();
  }
  for (TPlotGraph* graph : {Graph1, Graph2}) {
    std::vector<TGraphMark> marks;
    for (const TAgeMark& a : ages) {
      if (!a.AgeMa || *a.AgeMa <= 0 || *a.AgeMa > TNdHistory::kEarthMa) continue;
      const TNdState on = *h.At(a.On, *a.AgeMa);
      marks.push_back({int(marks.size()) + 1, -*a.AgeMa / 1000,
                       graph == Graph1 ? on.Epsilon : on.Ratio, 5, 0, a.Colour,
                       a.Name + QLatin1Char(' ') + WholeMa(*a.AgeMa), mkSquare, 1});
    }
    graph->Model().SetMarks(std::move(marks));
  }
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(true);
  Resultats->setText(NdConclusion(h));
}

void TNdEvolution::ClearResults() {
  if (!run_ || Running()) return;
  run_.reset();
  Resultats->clear();
  position->setText(QStringLiteral("Réglages changés\u00a0: «\u00a0Calcul\u00a0» fait vivre le "
                                   "néodyme de cette histoire."));
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) {
    graph->SetPlotting(false);
    for (int n = 1; n <= kTracedGranite; ++n) graph->Series(n).Clear();
    graph->Model().SetMarks({});
    graph->SetPlotting(true);
  }
}

TRunWait TNdEvolution::Step() {
  const TNdStep step = run_->Next();
  switch (step.Wait) {
    case TWait::Tick:
      Show(step);
      return TRunWait::Tick;
    case TWait::Continue:
      Show(step);
      return TRunWait::Continue;
    case TWait::Refused:
      Resultats->setText(step.Warning);
      return TRunWait::Over;
    case TWait::Done:
      ShowModelAges();
      position->setText(step.Stage);
      return TRunWait::Over;
  }
  return TRunWait::Over;
}

void TNdEvolution::calculClick() {
  if (Running()) return;
  // Every field read before anything changes: a field that holds no number is said by its own
  // message and the window stays as it was.
  const TNdSettings settings = Settings();
  if (const std::optional<QString> refusal = RefuseNdSettings(settings)) {
    Resultats->setText(*refusal);
    return;
  }
  run_.emplace(settings);
  Resultats->clear();
  SetUpGraphs(run_->History());
  Player().Start();
}

}  // namespace halvora
