// The concordia window plays its run: each step drawn on the three graphs, then the wait it asks
// for; at the end the zircons measured, their ellipses, the discordia and its ages.

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "studies/concordia_window.h"
#include "studies/core/results_table.h"

namespace halvora {

namespace {

using TWait = TConcordiaStep::TWait;
constexpr TColor kZircon = RGB(200, 0, 0), kChord = RGB(0, 70, 200), kEllipse = RGB(150, 0, 0);
constexpr TColor kDiscordia = RGB(220, 0, 0), kAgeMark = colors::Black;
constexpr int kEllipseSegments = 36;
// The youngest concordia age shown by Tera and Wasserburg's diagram: 238U/206Pb* about 128.
constexpr double kYoungestTw = 50;

enum TSeriesNumber { kConcordia = 1, kZircons, kChordLine, kMeasured, kDiscordiaLine };

void Range(TAxis& axis, double low, double high) {
  axis.SetAutoSizing(false);
  axis.SetMin(low);
  axis.SetMax(high);
  axis.SetAutoStepping(true);
}

void Style(TSeries& s, bool line, bool points, TColor colour, int size) {
  s.Clear();
  s.SetDuplicatesAllowed(true);
  s.SetShowLine(line);
  s.SetShowPoints(points);
  s.SetLineColor(colour);
  s.SetPointColor(colour);
  s.SetPointShape(pt_Circle);
  s.SetFillPoints(true);
  s.SetPointSize(size);
  s.SetLineStyle(psSolid);
}

// The end of a chord from `upper` towards `lower` (Wetherill's points) in Tera and Wasserburg's
// diagram: the lower point itself, or where the chord leaves the diagram at `xMax`.
QPointF TwEnd(QPointF upper, QPointF lower, double xMax) {
  if (lower.y() > 0 && 1 / lower.y() <= xMax) return ToTeraWasserburg(lower);
  // The chord y = a + b x of Wetherill's diagram is Y = (1 − a X) / (b · 137.88) in theirs.
  const double b = (upper.y() - lower.y()) / (upper.x() - lower.x());
  const double a = upper.y() - b * upper.x();
  return {xMax, (1 - a * xMax) / (b * constants::kU238PerU235)};
}

void Segment(TSeries& s, QPointF p, QPointF q) {
  s.Clear();
  s.AddPoint(p.x(), p.y());
  s.AddPoint(q.x(), q.y());
}

QString AgeCaption(double ageMa) {
  return FormatFloat(QStringLiteral("0"), ageMa) + QStringLiteral(" Ma");
}

}  // namespace

void TConcordia::SetUpGraphs(const TZirconHistory& h) {
  const QPointF top = ConcordiaPoint(h.T1Ma);
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(false);
  // Tera and Wasserburg's diagram reaches the youngest of today's zircons and the loss.
  double twMin = 1 / top.y(), twYMax = ToTeraWasserburg(top).y();
  twMaxX_ = 2 * twMin;
  if (h.T2Ma > 0) twMaxX_ = std::max(twMaxX_, 1.1 / ConcordiaPoint(std::max(h.T2Ma, kYoungestTw)).y());
  twMaxX_ = std::min(twMaxX_, 1 / ConcordiaPoint(kYoungestTw).y());
  Range(Graph1->XAxis(), 0, 1.1 * top.x());
  Range(Graph1->YAxis(), 0, 1.1 * top.y());
  Range(Graph2->XAxis(), 0, twMaxX_);
  Range(Graph2->YAxis(), 0.04, 1.1 * twYMax);
  Range(Graph3->XAxis(), -h.T1Ma / 1000, 0);
  Range(Graph3->YAxis(), 0, 1.1 * top.y());
  for (TPlotGraph* graph : {Graph1, Graph2}) {
    const std::pair<int, const char*> names[] = {{kConcordia, "Concordia"},
                                                 {kZircons, "Zircons"},
                                                 {kChordLine, "Corde"},
                                                 {kMeasured, "Zircons mesurés"},
                                                 {kDiscordiaLine, "Discordia"}};
    for (const auto& [number, name] : names)
      graph->Series(number).SetSeriesName(QString::fromUtf8(name));
    Style(graph->Series(kConcordia), true, false, colors::Black, 2);
    Style(graph->Series(kZircons), false, true, kZircon, 6);
    Style(graph->Series(kChordLine), true, false, kChord, 2);
    Style(graph->Series(kMeasured), false, true, kEllipse, 2);
    Style(graph->Series(kDiscordiaLine), true, false, kDiscordia, 2);
  }
  // The concordia from 0 to beyond t1, finely enough to look smooth at any size.
  const double end = std::max(1.2 * h.T1Ma, h.T1Ma + 200);
  for (int i = 0; i <= 400; ++i) {
    const double age = end * i / 400;
    const QPointF c = ConcordiaPoint(age);
    Graph1->Series(kConcordia).AddPoint(c.x(), c.y());
    if (age >= kYoungestTw) {
      const QPointF t = ToTeraWasserburg(c);
      Graph2->Series(kConcordia).AddPoint(t.x(), t.y());
    }
  }
  for (int i = 1; i <= 30; ++i) {
    Style(Graph3->Series(i), true, false, kZircon, 2);
    Graph3->Series(i).SetSeriesName(QStringLiteral("Zircon %1").arg(i));
  }
  SetMarks(*Graph1, false, std::nullopt);
  SetMarks(*Graph2, true, std::nullopt);
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(true);
}

void TConcordia::SetMarks(TPlotGraph& graph, bool tw,
                          const std::optional<std::pair<double, double>>& ends) {
  std::vector<TGraphMark> marks;
  auto place = [tw](QPointF w) { return tw ? ToTeraWasserburg(w) : w; };
  auto square = [&](QPointF at, double halfSize, TColor colour, const QString& caption) {
    marks.push_back({int(marks.size()) + 1, at.x(), at.y(), halfSize, 0, colour, caption, mkSquare, 1});
  };
  // The ellipses first: the ages' squares and captions are drawn over them.
  if (measured_ && run_) {
    for (const TMeasuredPoint& p : run_->Measured()) {
      const std::vector<QPointF> e =
          ErrorEllipse(tw ? ToTeraWasserburg(p) : p, 2, kEllipseSegments);
      for (int i = 0; i < kEllipseSegments; ++i)
        marks.push_back({int(marks.size()) + 1, e[i].x(), e[i].y(), e[i + 1].x(), e[i + 1].y(),
                         kEllipse, {}, mkSegment, 1});
    }
  }
  // The ages marked in red or blue; the concordia's own every 500 Ma, within the diagram, but
  // those so close to one of them that their captions would overlap.
  std::vector<std::pair<double, TColor>> ages;
  if (ends) ages = {{ends->first, kChord}, {ends->second, kChord}};
  if (measured_ && run_) {
    for (const TAgeWithError& age : run_->Analysis().Intercepts) ages.push_back({age.AgeMa, kDiscordia});
    if (const auto& c = run_->Analysis().Concordia) ages.push_back({c->AgeMa, kDiscordia});
  }
  const TAxis& x = graph.XAxis();
  const double apart = 0.05 * (run_ ? run_->History().T1Ma : 2000);
  for (double age = 500; age <= 4500; age += 500) {
    const QPointF at = place(ConcordiaPoint(age));
    const bool crowded = std::any_of(ages.begin(), ages.end(),
                                     [&](const auto& a) { return std::abs(a.first - age) < apart; });
    if (!crowded && at.x() <= x.Max() && at.x() >= x.Min() && at.y() <= graph.YAxis().Max())
      square(at, 2, kAgeMark, AgeCaption(age));
  }
  for (const auto& [age, colour] : ages)
    if (!tw || age >= kYoungestTw)
      square(place(ConcordiaPoint(age)), colour == kChord ? 4 : 5, colour, AgeCaption(age));
  graph.Model().SetMarks(std::move(marks));
}

void TConcordia::Show(const TConcordiaStep& step) {
  if (!step.Stage.isEmpty()) position->setText(step.Stage);
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(false);
  TSeries& w = Graph1->Series(kZircons);
  TSeries& t = Graph2->Series(kZircons);
  w.Clear();
  t.Clear();
  for (std::size_t i = 0; i < step.Zircons.size(); ++i) {
    const QPointF z = step.Zircons[i];
    w.AddPoint(z.x(), z.y());
    if (z.y() > 0) t.AddPoint(ToTeraWasserburg(z).x(), ToTeraWasserburg(z).y());
    Graph3->Series(int(i) + 1).AddPoint(-step.AgoMa / 1000, z.y());
  }
  Graph1->Series(kChordLine).Clear();
  Graph2->Series(kChordLine).Clear();
  if (step.Chord) {
    const QPointF upper = ConcordiaPoint(step.Chord->first), lower = ConcordiaPoint(step.Chord->second);
    Segment(Graph1->Series(kChordLine), upper, lower);
    Segment(Graph2->Series(kChordLine), ToTeraWasserburg(upper), TwEnd(upper, lower, twMaxX_));
  }
  SetMarks(*Graph1, false, step.Chord);
  SetMarks(*Graph2, true, step.Chord);
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(true);
}

void TConcordia::ShowMeasured() {
  const TUPbAnalysis& a = run_->Analysis();
  for (TPlotGraph* graph : {Graph1, Graph2}) graph->SetPlotting(false);
  for (const TMeasuredPoint& p : run_->Measured()) {
    Graph1->Series(kMeasured).AddPoint(p.X, p.Y);
    const TMeasuredPoint q = ToTeraWasserburg(p);
    Graph2->Series(kMeasured).AddPoint(q.X, q.Y);
  }
  for (TPlotGraph* graph : {Graph1, Graph2}) {
    graph->Series(kZircons).Clear();
    graph->Series(kChordLine).Clear();
  }
  if (a.Fit && a.Intercepts.size() == 2) {
    const QPointF upper = ConcordiaPoint(a.Intercepts[0].AgeMa);
    const QPointF lower = ConcordiaPoint(std::max(0.0, a.Intercepts[1].AgeMa));
    Segment(Graph1->Series(kDiscordiaLine), upper, lower);
    Segment(Graph2->Series(kDiscordiaLine), ToTeraWasserburg(upper), TwEnd(upper, lower, twMaxX_));
  }
  SetMarks(*Graph1, false, std::nullopt);
  SetMarks(*Graph2, true, std::nullopt);
  for (TPlotGraph* graph : {Graph1, Graph2}) graph->SetPlotting(true);
  Resultats->setText(ZirconConclusion(a));
}

void TConcordia::ClearResults() {
  if (!run_ || Running()) return;
  run_.reset();
  Resultats->clear();
  position->setText(QStringLiteral("Réglages changés\u00a0: «\u00a0Calcul\u00a0» fait vivre les "
                                   "zircons de cette histoire."));
  for (TPlotGraph* graph : {Graph1, Graph2}) {
    graph->SetPlotting(false);
    graph->Series(kMeasured).Clear();
    graph->Series(kDiscordiaLine).Clear();
  }
  SetMarks(*Graph1, false, std::nullopt);
  SetMarks(*Graph2, true, std::nullopt);
  for (TPlotGraph* graph : {Graph1, Graph2}) graph->SetPlotting(true);
}

TRunWait TConcordia::Step() {
  const TConcordiaStep step = run_->Next();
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
      measured_ = true;
      Show(step);
      ShowMeasured();
      position->setText(step.Stage);
      return TRunWait::Over;
  }
  return TRunWait::Over;
}

void TConcordia::calculClick() {
  if (Running()) return;
  // Every field read before anything changes: a field that holds no number is said by its own
  // message and the window stays as it was.
  const TZirconSettings settings = Settings();
  if (const std::optional<QString> refusal = RefuseZirconSettings(settings)) {
    Resultats->setText(*refusal);
    return;
  }
  run_.emplace(settings);
  measured_ = false;
  Resultats->clear();
  SetUpGraphs(run_->History());
  Player().Start();
}

}  // namespace halvora
