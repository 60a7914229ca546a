// The reopened Rb-Sr window plays its run: each step shown, then the wait it asks for; and the
// present isochrons fitted on the diagram.

#include <utility>

#include "platform/errors.h"
#include "studies/core/reopened_run.h"
#include "studies/reopened_window.h"

namespace halvora {

namespace {

// Casts the field's value to double, the type TReopenedInputs stores.
double Number(const TNumSpinEdit* field) {
  return static_cast<double>(field->Value());
}

}  // namespace

// Copies every input field into a TReopenedInputs, from which calculClick builds the run. Both
// fractionations read only Frac 1 to 3, because Frac 4 has no input field, only outputs.
TReopenedInputs TData_mult::Inputs() const {
  TReopenedInputs in;
  in.Rb0 = Number(Rb_0);
  in.Sr0 = Number(Sr_0);
  in.Start = Number(td);
  in.Dates = {Number(tf1), Number(tf2)};
  for (int i = 0; i < 3; ++i) {
    in.Percents[0][i] = Number(pc1[i]);
    in.Percents[1][i] = Number(pc2[i]);
    in.Ratios[0][i] = Number(RbSr1[i]);
    in.Ratios[1][i] = Number(RbSr2[i]);
  }
  // Mix is the checked button's id, 0 to 3, in the order Tout, F2+F3+F4, F3+F4, F4 used when the
  // buttons are added in BuildInputs.
  in.Mix = apartir2->checkedId();
  in.Moving = isochrones->isChecked();
  return in;
}

// Empties what an earlier run drew and sets the axes from the new run's reaches before any step is
// shown. The 87Sr/86Sr axes start at 0.695 and end at SrReach, and the 87Rb/86Sr axes end at
// RbReach. During the run, GrowRb and GrowSr can only widen these axes.
void TData_mult::ResetGraphs(const TReopenedRun& run) {
  recadrer->hide();
  isochronact->hide();
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) {
    graph->SetPlotting(false);
    // Graph3 has ten series, the states plus the isochron lines; the other two graphs have four.
    for (int n = 1; n <= (graph == Graph3 ? 10 : 4); ++n) graph->Series(n).Clear();
  }
  ClearOutputs();
  srMax_ = run.SrReach();
  for (TPlotGraph* graph : {Graph3, Graph1}) {
    TAxis& y = graph->YAxis();
    y.SetAutoSizing(false);
    y.SetMin(0.695);
    y.SetMax(srMax_);
    y.SetAutoStepping(true);
  }
  rbMax_ = run.RbReach();
  Graph3->XAxis().SetMax(rbMax_);
  Graph2->YAxis().SetMax(rbMax_);
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(true);
}

// Fills the output fields that the step names. Each output value is used as an index into the
// fields array, so the order of its enum must match Sr_0_1, Sr_0_2, pc1_f4, pc2_f4, RbSr1_f4,
// RbSr2_f4.
void TData_mult::Show(const TReopenedStep& step) {
  for (const auto& [output, text] : step.Outputs) {
    QLineEdit* const fields[] = {Sr_0_1, Sr_0_2, pc1_f4, pc2_f4, RbSr1_f4, RbSr2_f4};
    fields[static_cast<int>(output)]->setText(text);
  }
  // An empty Stage leaves the previous stage text in place.
  if (!step.Stage.isEmpty()) position->setText(step.Stage);
  // The axes are widened to the step's reach before its points are added.
  GrowRb(step.RbReach);
  GrowSr(step.SrReach);
  // A step with no lines and no states only updates texts and axes; Graph3's plotting is not
  // switched.
  if (step.Lines.empty() && step.States.empty()) return;
  Graph3->SetPlotting(false);
  // Each line replaces the contents of its series instead of adding to them, so a line redrawn at
  // every step shows only its latest position.
  for (const TReopenedLine& line : step.Lines) {
    TSeries& series = Graph3->Series(line.Series);
    series.Clear();
    for (const QPointF& point : line.Points) series.AddPoint(point.x(), point.y());
  }
  // Each state adds one point to the same series number in all three graphs, just as AddState
  // does.
  for (const TReopenedState& state : step.States) {
    Graph1->Series(state.Series).AddPoint(state.Date, state.Sr);
    Graph2->Series(state.Series).AddPoint(state.Date, state.Rb);
    Graph3->Series(state.Series).AddPoint(state.Rb, state.Sr);
  }
  Graph3->SetPlotting(true);
}

TRunWait TData_mult::Step() {
  using TWait = TReopenedStep::TWait;
  const TReopenedStep step = run_->Next();
  // std::exchange reads and clears firstStep_ at once. The date axes are set and the readout
  // detached only on the first step, and not at all when that step is refused.
  if (std::exchange(firstStep_, false) && step.Wait != TWait::Refused) {
    // The run starts at its own date; the readout stays with the run until it ends.
    const double start = run_->Inputs().Start;
    Graph1->XAxis().SetMin(start);
    Graph2->XAxis().SetMin(start);
    SetReadout(false);
  }
  Show(step);
  switch (step.Wait) {
    case TWait::Tick:
      return TRunWait::Tick;
    case TWait::Continue:
      return TRunWait::Continue;
    case TWait::Refused:
      // Nothing was drawn: Calcul is back at once.
      Warn(step.Warning);
      SetReadout(true);
      return TRunWait::Over;
    case TWait::Failed:
      // What was drawn stays; "OK" hides the warning and gives Calcul back.
      Warn(step.Warning);
      return TRunWait::Held;
    case TWait::Done:
      if (step.Present) isochronactClick();
      SetReadout(true);
      recadrer->show();
      isochronact->show();
      return TRunWait::Over;
  }
  // Reached only when Wait holds a value outside the cases above; the run is then treated as over.
  return TRunWait::Over;
}

// Draws the run's present points in series 4 and 5, fits each with a linear regression and writes
// the slopes and intercepts in the warning strip. Series 5 gets a regression only when
// present.HasOld is set. Without a run there are no points, so the button does nothing.
void TData_mult::isochronactClick() {
  if (!run_) return;
  const TPresentIsochrons present = run_->Present();
  Graph3->SetPlotting(false);
  TSeries& newIsochron = Graph3->Series(4);
  TSeries& oldIsochron = Graph3->Series(5);
  newIsochron.SetPointSize(8);
  oldIsochron.SetPointSize(8);
  for (const QPointF& point : present.New) newIsochron.AddPoint(point.x(), point.y());
  for (const QPointF& point : present.Old) oldIsochron.AddPoint(point.x(), point.y());
  for (TSeries* isochron : {&newIsochron, &oldIsochron}) {
    if (isochron == &oldIsochron && !present.HasOld) continue;
    isochron->SetRegressionType(rtLinear);
    isochron->SetRegressionLineColor(255);
    isochron->SetRegressionLineStyle(psSolid);
  }
  // The slopes of the drawn lines; through the point of largest 87Rb/86Sr when they fix none.
  double m4, b4, m5 = 0, b5 = present.OldIntercept;
  // If either fit raises EPlotError, all four values come from the run's fallbacks. This includes
  // the new isochron's values even when its own fit had succeeded.
  try {
    const TCorrelationResults fitted = newIsochron.GetCorrelation();
    m4 = fitted.Slope;
    b4 = fitted.Intercept;
    if (present.HasOld) {
      const TCorrelationResults kept = oldIsochron.GetCorrelation();
      m5 = kept.Slope;
      b5 = kept.Intercept;
    }
  } catch (const EPlotError&) {
    m5 = present.OldFallbackSlope;
    m4 = present.NewFallbackSlope;
    b5 = present.OldIntercept;
    b4 = present.NewIntercept;
  }
  Avertis->setText(PresentIsochronText(m4, b4, present.HasOld, m5, b5));
  Graph3->SetPlotting(true);
  Avert->show();
}

// Fits the 87Sr/86Sr axes of Graph1 and Graph3 to what is drawn: the top goes to the highest point
// of series 3 and the bottom to the lowest point of series 1. A series recalculates its bounds
// only when it marks them dirty. Nothing happens while Graph1's series 1 or 3 is empty.
void TData_mult::recadrerClick() {
  auto highest = [](TSeries& s) {
    if (s.BoundsDirty()) s.RecalcBounds();
    return s.YMax();
  };
  auto lowest = [](TSeries& s) {
    if (s.BoundsDirty()) s.RecalcBounds();
    return s.YMin();
  };
  if (Graph1->Series(3).Count() == 0 || Graph1->Series(1).Count() == 0) return;
  Graph1->YAxis().SetMax(highest(Graph1->Series(3)));
  Graph3->YAxis().SetMax(highest(Graph3->Series(3)));
  Graph3->YAxis().SetMin(lowest(Graph3->Series(1)));
  Graph1->YAxis().SetMin(lowest(Graph1->Series(1)));
}

}  // namespace halvora
