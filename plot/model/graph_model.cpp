/*
 * Holds one graph: its appearance, dimensions, legend, three axes, a list of series kept ascending
 * by number, and marks kept ascending by number. The parts and each series report their changes to
 * the model through listeners registered with the model as owner, and the model forwards them to
 * its own listeners as TGraphEvent values. Before a paint, UpdateScales gathers the ranges of the
 * active series into the axes and autoscales them, and DivideScale then picks each axis's step and
 * divides it.
 */
#include "plot/model/graph_model.h"

#include <algorithm>

#include "platform/errors.h"

namespace halvora {

QFont TGraphModel::ControlFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(9);
  return font;
}

// Members are built in their declaration order. The parts after appearance_ take its address or
// colour, and appearance_ takes controlFont_, so those two must be declared before the parts that
// use them.
TGraphModel::TGraphModel()
    : controlFont_(ControlFont()),
      appearance_(controlFont_),
      dimensions_(&appearance_),
      legend_(controlFont_, appearance_.BackgroundColor(), 180),
      xAxis_(TAxis::TKind::X, &appearance_, this),
      yAxis_(TAxis::TKind::Y, &appearance_, this),
      yAxis2_(TAxis::TKind::Y2, &appearance_, this) {
  for (TGraphPart* part : std::initializer_list<TGraphPart*>{&appearance_, &dimensions_, &legend_,
                                                             &xAxis_, &yAxis_, &yAxis2_})
    part->RegisterListener(this, [this](TGraphChange change) { PartChanged(change); });
}

TGraphModel::~TGraphModel() {
  FreeAllSeries();
}

// The parts are assigned, not rebuilt in place, so their addresses stay the same. The &appearance_
// pointers held by the other parts and the registrations made in the constructor stay valid.
// Clearing the marks sends no Look event: listeners get the single Reset event instead.
void TGraphModel::Reset() {
  FreeAllSeries();
  marks_.clear();
  // Values copied over the parts: their listeners stay.
  appearance_ = TAppearance(controlFont_);
  dimensions_ = TDimensions(&appearance_);
  legend_ = TLegend(controlFont_, appearance_.BackgroundColor(), 180);
  xAxis_ = TAxis(TAxis::TKind::X, &appearance_, this);
  yAxis_ = TAxis(TAxis::TKind::Y, &appearance_, this);
  yAxis2_ = TAxis(TAxis::TKind::Y2, &appearance_, this);
  Notify(TGraphChange::Reset);
}

void TGraphModel::Notify(TGraphChange change, TSeries* series, int number) const {
  listeners_.Notify(TGraphEvent{change, series, number});
}

// The appearance's duplicate rule is pushed to every series before the change is forwarded, so
// listeners already see the series updated.
void TGraphModel::PartChanged(TGraphChange change) {
  if (change == TGraphChange::Duplicates) {
    const bool allowed = appearance_.AllowDuplicates();
    for (const auto& s : series_) s->SetDuplicatesAllowed(allowed);
  }
  Notify(change);
}

// Only AddSeries registers this handler, and only on a TSeries, so the cast holds. On ckDestroyed,
// release() comes before erase: otherwise the unique_ptr would delete a series that is already
// being destroyed. Kinds other than ckDestroyed and ckTooManyPoints become a Series event.
void TGraphModel::SeriesChanged(TDataSeries* changed, std::uint8_t kind) {
  auto* series = static_cast<TSeries*>(changed);
  switch (kind) {
    case ckDestroyed: {
      // Destroyed from outside the list: it leaves the list first.
      const auto found = std::find_if(series_.begin(), series_.end(),
                                      [series](const auto& s) { return s.get() == series; });
      if (found != series_.end()) found->release(), series_.erase(found);
      Notify(TGraphChange::SeriesRemoved, series, series->Number());
      return;
    }
    case ckTooManyPoints:
      Notify(TGraphChange::TooManyPoints, series, series->Number());
      return;
    default:
      Notify(TGraphChange::Series, series, series->Number());
      return;
  }
}

// Returns the first series numbered at least `number`, or end. For example, with numbers 1, 3 and
// 7, asking for 4 gives 7, and asking for 9 gives end without a search. This relies on series_
// staying sorted by number, which AddSeries keeps.
std::vector<std::unique_ptr<TSeries>>::iterator TGraphModel::SeriesFrom(int number) {
  // Series come in ascending number most of the time: the end is tried first.
  if (series_.empty() || series_.back()->Number() < number) return series_.end();
  return std::lower_bound(series_.begin(), series_.end(), number,
                          [](const auto& s, int n) { return s->Number() < n; });
}

TSeries& TGraphModel::Series(int number) {
  const auto found = SeriesFrom(number);
  if (found != series_.end() && (*found)->Number() == number) return **found;
  return AddSeries(number);
}

// The new series goes after any series with the same number. For example, with numbers 1, 3, 3 and
// 7, AddSeries(3) inserts before 7. Series and DeleteSeries then find the first of the equal ones.
// `added` still refers to the series after the move, because the vector moves only the pointer.
TSeries& TGraphModel::AddSeries(int number) {
  if (SeriesCount() >= kMaxSeries) throw EPlotError("Too many series");
  auto series = std::make_unique<TSeries>(number, &yAxis_, &yAxis2_, appearance_.AllowDuplicates());
  TSeries& added = *series;
  added.RegisterListener(this,
                         [this](TDataSeries* s, std::uint8_t kind) { SeriesChanged(s, kind); });
  // Before the first series with a larger number.
  auto place = SeriesFrom(number);
  while (place != series_.end() && (*place)->Number() == number) ++place;
  series_.insert(place, std::move(series));
  Notify(TGraphChange::SeriesAdded, &added, number);
  return added;
}

// The series leaves the list before it is destroyed. Its ckDestroyed handler therefore finds
// nothing to erase and only sends SeriesRemoved, and a Series event follows. An unknown number
// does nothing and sends no event.
void TGraphModel::DeleteSeries(int number) {
  const auto found = SeriesFrom(number);
  if (found == series_.end() || (*found)->Number() != number) return;
  std::unique_ptr<TSeries> series = std::move(*found);
  series_.erase(found);
  series.reset();
  Notify(TGraphChange::Series);
}

void TGraphModel::ClearAllSeries() {
  FreeAllSeries();
  Notify(TGraphChange::Series);
}

// series_ is emptied by the swap before any series is destroyed. Each ckDestroyed callback then
// searches an empty list and never erases from the vector being cleared.
void TGraphModel::FreeAllSeries() {
  std::vector<std::unique_ptr<TSeries>> doomed;
  doomed.swap(series_);
  doomed.clear();
}

// With no axis, or the X axis, any series with points counts, active or not. A Y axis counts only
// the series plotted on it.
bool TGraphModel::HasData(const TAxis* axis) const {
  for (const auto& s : series_) {
    if (s->Count() == 0) continue;
    if (!axis || axis == &xAxis_ || s->Axis() == axis) return true;
  }
  return false;
}

void TGraphModel::SetMark(int number, TColor color, double x1, double y1, double x2, double y2,
                          const QString& caption, std::uint8_t markType, std::uint8_t whenDrawn) {
  const TGraphMark mark{number, x1, y1, x2, y2, color, caption, markType, whenDrawn};
  const auto place = std::find_if(marks_.begin(), marks_.end(),
                                  [number](const TGraphMark& m) { return m.Number >= number; });
  if (place != marks_.end() && place->Number == number)
    *place = mark;
  else
    marks_.insert(place, mark);
  Notify(TGraphChange::Look);
}

// When no adjacent pair has a ≤ b, the numbers strictly decrease. They can then have no equal
// numbers, and reversing them sorts them; for example 5, 3, 1 becomes 1, 3, 5. Compacting keeps
// the last mark of each run of equal numbers. For example, numbers 1, 2, 2, 4 keep elements 0, 2
// and 3.
void TGraphModel::SetMarks(std::vector<TGraphMark> marks) {
  const auto byNumber = [](const TGraphMark& a, const TGraphMark& b) {
    return a.Number < b.Number;
  };
  // Marks in ascending or descending order need no sort (and no sorting buffer); others keep
  // the order they were set among equal numbers.
  const bool descending =
      std::adjacent_find(marks.begin(), marks.end(), [](const TGraphMark& a, const TGraphMark& b) {
        return a.Number <= b.Number;
      }) == marks.end();
  if (descending)
    std::reverse(marks.begin(), marks.end());
  else if (!std::is_sorted(marks.begin(), marks.end(), byNumber))
    std::stable_sort(marks.begin(), marks.end(), byNumber);
  // Of equal numbers the last one set stays, compacted in place.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (i + 1 == marks.size() || marks[i + 1].Number != marks[i].Number)
      marks[kept++] = std::move(marks[i]);
  marks.resize(kept);
  if (marks.capacity() > 2 * marks.size()) marks.shrink_to_fit();
  marks_ = std::move(marks);
  Notify(TGraphChange::Look);
}

// Hands the mark buffer to the caller empty but with its capacity, to be filled and passed back to
// SetMarks. marks_ is reset explicitly because a moved-from vector has no guaranteed state. No
// event is sent.
std::vector<TGraphMark> TGraphModel::TakeMarkStorage() {
  std::vector<TGraphMark> storage = std::move(marks_);
  marks_ = {};
  storage.clear();
  return storage;
}

void TGraphModel::ClearMarks() {
  marks_.clear();
  Notify(TGraphChange::Look);
}

// Dirty bounds are recomputed even for inactive series. The first active series with points sets
// each axis's range outright, and later ones widen it. Changed is true when any autosizing axis's
// UpdateScale reports a change, and Valid is false when any axis fails its check.
TGraphModel::TScaleCheck TGraphModel::UpdateScales(bool plotting) {
  // 1. The data ranges of the active series; an axis without any keeps its previous range.
  if (plotting && HasData(nullptr)) {
    bool xSeen = false, ySeen = false, y2Seen = false;
    for (const auto& s : series_) {
      if (s->BoundsDirty()) s->RecalcBounds();
      if (!s->Active() || s->Count() == 0) continue;
      auto widen = [&](TAxis& axis, bool& seen, double low, double high) {
        axis.DataMin = seen ? std::min(axis.DataMin, low) : low;
        axis.DataMax = seen ? std::max(axis.DataMax, high) : high;
        seen = true;
      };
      widen(xAxis_, xSeen, s->XMin(), s->XMax());
      if (s->Axis() == &yAxis2_)
        widen(yAxis2_, y2Seen, s->YMin(), s->YMax());
      else
        widen(yAxis_, ySeen, s->YMin(), s->YMax());
    }
  }
  // 2. Autoscaling and validity, X first.
  TScaleCheck check;
  for (TAxis* axis : {&xAxis_, &yAxis_, &yAxis2_}) {
    if (axis->AutoSizing() && axis->UpdateScale()) check.Changed = true;
    if (!axis->CheckValid()) check.Valid = false;
  }
  return check;
}

// Time axes step by their date tick interval, and log axes rebuild their division table. A linear
// step is replaced when it is not positive or would give more than MaxSteps divisions. For
// example, a range of 0 to 1000 with step 1 gives 1000 divisions, so if MaxSteps were 100 the step
// would be replaced.
TScaleDiv TGraphModel::DivideScale(TAxis& axis) {
  double step = axis.StepSize();
  if (axis.ShowAsTime()) {
    axis.PromoteDateTicks();
    step = axis.TickInterval();
  } else if (axis.LogScale()) {
    axis.RebuildDivisionTable();
  } else if (step <= 0 || (axis.Max() - axis.Min()) / step > appearance_.MaxSteps()) {
    step = axis.GetStep();  // for this paint only
  }
  TScaleDiv div = ScaleEngineFor(axis).Divide(axis, step);
  axis.ApplyTickDecimals(div.LabelDecimals);
  return div;
}

}  // namespace halvora
