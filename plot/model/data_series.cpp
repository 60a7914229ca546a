#include "plot/model/data_series.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace halvora {

namespace {

constexpr std::size_t kFirstBlockBytes = 4096;
constexpr std::size_t kHugeBlockBytes = 2 << 20;

}  // namespace

void TPointPool::TFree::operator()(void* memory) const {
  std::free(memory);
}

void TPointPool::AddBlock() {
  const std::size_t bytes = blocks_.empty()
                                ? kFirstBlockBytes
                                : std::min(kHugeBlockBytes, lastCapacity_ * sizeof(TDataPoint) * 2);
  void* memory =
      bytes == kHugeBlockBytes ? std::aligned_alloc(kHugeBlockBytes, bytes) : std::malloc(bytes);
  if (!memory) throw std::bad_alloc();
  if (bytes == kHugeBlockBytes) madvise(memory, bytes, MADV_HUGEPAGE);
  blocks_.emplace_back(memory);
  lastBlock_ = static_cast<TDataPoint*>(memory);
  lastCapacity_ = bytes / sizeof(TDataPoint);
  usedInLast_ = 0;
}

void TPointPool::Clear() {
  blocks_.clear();
  lastBlock_ = nullptr;
  lastCapacity_ = usedInLast_ = 0;
  free_ = nullptr;
}

TDataSeries::TDataSeries() = default;

TDataSeries::~TDataSeries() {
  NotifyDestroyed();
}

void TDataSeries::NotifyDestroyed() {
  TListeners<TDataSeries*, std::uint8_t> listeners;
  std::swap(listeners, listeners_);
  listeners.Notify(this, ckDestroyed);
}

void TDataSeries::DoChange(std::uint8_t kind) {
  listeners_.Notify(this, kind);
}

void TDataSeries::DoTooManyPoints() {
  if (OnTooManyPoints) OnTooManyPoints(this);
}

void TDataSeries::PointsChanged() {
  xStatistics_.Valid = yStatistics_.Valid = correlation_.Valid = false;
  regressionDirty_ = true;
}

const TPointArrays& TDataSeries::Arrays() const {
  if (arraysValid_) return arrays_;
  arrays_.X.clear();
  arrays_.Y.clear();
  arrays_.X.reserve(static_cast<std::size_t>(count_));
  arrays_.Y.reserve(static_cast<std::size_t>(count_));
  for (const TDataPoint* p = first_; p; p = p->Next) {
    arrays_.X.push_back(p->X);
    arrays_.Y.push_back(p->Y);
  }
  arrays_.XAscending = std::is_sorted(arrays_.X.begin(), arrays_.X.end(),
                                      [](double a, double b) { return !(a >= b); });
  arraysValid_ = true;
  return arrays_;
}

void TDataSeries::Clear() {
  arraysValid_ = false;
  points_.Clear();
  first_ = last_ = nullptr;
  ClearCurve();
  count_ = 0;
  idCounter_ = 0;
  boundsDirty_ = true;
  PointsChanged();
  DoChange(ckPoints);
}

TDataPoint* TDataSeries::NewPoint(double x, double y) {
  TDataPoint* point = points_.Allocate();
  point->Id = ++idCounter_;
  point->X = x;
  point->Y = y;
  ++count_;
  return point;
}

int TDataSeries::AddPoint(double x, double y) {
  const double tolerance = tolerance_;
  if (!first_) {
    first_ = last_ = NewPoint(x, y);
    arraysValid_ = false;
  } else if (!(last_->X > x)) {
    // Data arriving in order: append, or replace the last point at the same X.
    if (duplicatesAllowed_ || x - tolerance > last_->X) {
      TDataPoint* point = NewPoint(x, y);
      last_->Next = point;
      last_ = point;
      if (arraysValid_) {
        if (!(x >= arrays_.X.back())) arrays_.XAscending = false;
        arrays_.X.push_back(x);
        arrays_.Y.push_back(y);
      }
    } else {
      last_->X = x;
      last_->Y = y;
      if (arraysValid_) {
        arrays_.X.back() = x;
        arrays_.Y.back() = y;
        const std::size_t n = arrays_.X.size();
        if (n >= 2 && !(x >= arrays_.X[n - 2])) arrays_.XAscending = false;
      }
    }
  } else {
    arraysValid_ = false;
    TDataPoint* previous = nullptr;
    TDataPoint* p = first_;
    while (p && x - tolerance > p->X) {
      previous = p;
      p = p->Next;
    }
    // p exists: the last point's X is above x, so the walk stops at the latest there.
    if (duplicatesAllowed_ || std::abs(p->X - x) > tolerance) {
      TDataPoint* point = NewPoint(x, y);
      point->Next = p;
      (previous ? previous->Next : first_) = point;
    } else {
      p->X = x;
      p->Y = y;
    }
  }

  NoteAdded(x, y);
  PointsChanged();
  if (maxPoints_ != 0 && count_ > maxPoints_) DoTooManyPoints();
  DoChange(ckPoints);
  return 0;
}

void TDataSeries::NoteAdded(double x, double y) {
  if (count_ == 1) {
    xMin_ = xMax_ = x;
    if (autoZero_) zeroValue_ = y;
    yMin_ = yMax_ = y - zeroValue_;
    boundsDirty_ = false;
  } else if (autoZero_ && y < zeroValue_) {
    zeroValue_ = y;  // every stored offset changes: the bounds wait for RecalcBounds
    boundsDirty_ = true;
  } else if (!boundsDirty_) {
    const double d = y - zeroValue_;
    if (d < yMin_) yMin_ = d;
    if (d > yMax_) yMax_ = d;
    if (x < xMin_) xMin_ = x;
    if (x > xMax_) xMax_ = x;
  }
}

void TDataSeries::AddPoints(const std::vector<std::pair<double, double>>& points) {
  // Point by point where the order of the list depends on more than the X (a tolerance, a
  // list already there, an X that is no number, a handler of too many points to call in turn).
  const bool sequential =
      tolerance_ != 0 || first_ || std::any_of(points.begin(), points.end(),
                                               [](const auto& p) { return std::isnan(p.first); }) ||
      (OnTooManyPoints && maxPoints_ != 0 && points.size() > std::size_t(maxPoints_));
  if (sequential) {
    for (const auto& [x, y] : points) AddPoint(x, y);
    return;
  }
  if (points.empty()) return;
  const std::size_t n = points.size();
  // Where AddPoint puts each point, with no tolerance: after every smaller X; among equal X,
  // after them when its X is the largest yet (appended at the end), before them otherwise
  // (inserted before the first point of that X). Without duplicates a point of an X already
  // there only replaces that point's values. The points are ordered by that rule at once.
  std::vector<std::size_t> order(n);
  std::vector<bool> appended(n);
  double largest = points[0].first;
  for (std::size_t i = 0; i < n; ++i) {
    order[i] = i;
    appended[i] = i == 0 || !(largest > points[i].first);
    largest = std::max(largest, points[i].first);
  }
  std::stable_sort(order.begin(), order.end(), [&points](std::size_t a, std::size_t b) {
    return points[a].first < points[b].first;
  });
  // A point is a node of its own when duplicates are allowed, or when it is its X's first.
  std::vector<bool> created(n, duplicatesAllowed_);
  std::vector<std::size_t> values(n);  // the point whose X and Y a node ends with
  if (duplicatesAllowed_) {
    for (std::size_t i = 0; i < n; ++i) values[i] = i;
    // Within an X: the points inserted, latest first, then those appended, in their order.
    for (std::size_t g = 0; g < n;) {
      std::size_t e = g;
      while (e < n && points[order[e]].first == points[order[g]].first) ++e;
      std::stable_partition(order.begin() + g, order.begin() + e,
                            [&appended](std::size_t i) { return !appended[i]; });
      const auto inserted = std::find_if(order.begin() + g, order.begin() + e,
                                         [&appended](std::size_t i) { return appended[i]; });
      std::reverse(order.begin() + g, inserted);
      g = e;
    }
  } else {
    std::size_t kept = 0;
    for (std::size_t g = 0; g < n;) {
      std::size_t e = g, last = order[g];
      while (e < n && points[order[e]].first == points[order[g]].first) {
        last = std::max(last, order[e]);
        ++e;
      }
      created[order[g]] = true;  // the stable order puts its first point first
      values[order[g]] = last;
      order[kept++] = order[g];
      g = e;
    }
    order.resize(kept);
  }
  // The nodes made in the order of the points, as AddPoint makes them, the bounds taken alike.
  std::vector<TDataPoint*> nodes(n, nullptr);
  for (std::size_t i = 0; i < n; ++i) {
    if (created[i]) nodes[i] = NewPoint(points[i].first, points[i].second);
    NoteAdded(points[i].first, points[i].second);
  }
  TDataPoint* previous = nullptr;
  for (const std::size_t i : order) {
    TDataPoint* node = nodes[i];
    node->X = points[values[i]].first;
    node->Y = points[values[i]].second;
    (previous ? previous->Next : first_) = node;
    previous = node;
  }
  previous->Next = nullptr;
  last_ = previous;
  arraysValid_ = false;
  PointsChanged();
  if (maxPoints_ != 0 && count_ > maxPoints_) DoTooManyPoints();
  DoChange(ckPoints);
}

void TDataSeries::RecalcBounds() {
  if (!first_) return;
  double xMin = first_->X, xMax = first_->X, yMin = first_->Y, yMax = first_->Y;
  for (const TDataPoint* p = first_->Next; p; p = p->Next) {
    xMin = std::min(xMin, p->X);
    xMax = std::max(xMax, p->X);
    yMin = std::min(yMin, p->Y);
    yMax = std::max(yMax, p->Y);
  }
  xMin_ = xMin;
  xMax_ = xMax;
  if (autoZero_) zeroValue_ = yMin;
  yMin_ = yMin - zeroValue_;
  yMax_ = yMax - zeroValue_;
  boundsDirty_ = false;
}

void TDataSeries::RemoveDuplicates() {
  TDataPoint* kept = first_;
  while (kept && kept->Next) {
    TDataPoint* successor = kept->Next;
    if (std::abs(successor->X - kept->X) > tolerance_) {
      kept = successor;
      continue;
    }
    kept->Next = successor->Next;
    arraysValid_ = false;
    if (last_ == successor) last_ = kept;
    points_.Release(successor);
    --count_;
    boundsDirty_ = true;
    PointsChanged();
  }
  if (boundsDirty_) DoChange(ckPoints);
}

void TDataSeries::SetZeroValue(double value) {
  if (!autoZero_ && value == zeroValue_) return;
  zeroValue_ = value;
  autoZero_ = false;
  boundsDirty_ = true;
  DoChange(ckZero);
}

void TDataSeries::StoreZeroValue(double value) {
  zeroValue_ = value;
  boundsDirty_ = true;
  DoChange(ckZero);
}

void TDataSeries::SetAutoZero(bool value) {
  if (value == autoZero_) return;
  autoZero_ = value;
  boundsDirty_ = true;
  DoChange(ckZero);
}

void TDataSeries::SetDuplicatesAllowed(bool value) {
  if (value == duplicatesAllowed_) return;
  duplicatesAllowed_ = value;
  if (!value) RemoveDuplicates();
}

void TDataSeries::SetRegressionType(std::uint8_t value) {
  if (value == regressionType_) return;
  regressionType_ = value;
  regressionDirty_ = true;
  DoChange(ckRegression);
}

void TDataSeries::SetRegressionControlValue1(std::int32_t value) {
  if (value == regressionControl1_) return;
  regressionControl1_ = value;
  regressionDirty_ = true;
  DoChange(ckRegression);
}

void TDataSeries::SetRegressionControlValue2(double value) {
  if (value == regressionControl2_) return;
  regressionControl2_ = value;
  regressionDirty_ = true;
  DoChange(ckRegression);
}

void TDataSeries::ClearCurve() {
  curve_.Clear();
  curveFirst_ = curveLast_ = nullptr;
}

void TDataSeries::AppendCurvePoint(double x, double value) {
  TDataPoint* point = curve_.Allocate();
  point->X = x;
  point->Fitted = value;
  (curveLast_ ? curveLast_->Next : curveFirst_) = point;
  curveLast_ = point;
}

std::vector<double> TDataSeries::Xs() const {
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(count_));
  for (const TDataPoint* p = first_; p; p = p->Next) values.push_back(p->X);
  return values;
}

std::vector<double> TDataSeries::Ys() const {
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(count_));
  for (const TDataPoint* p = first_; p; p = p->Next) values.push_back(p->Y);
  return values;
}

TSeriesStatistics TDataSeries::GetXStatistics() {
  if (!xStatistics_.Valid) {
    xStatistics_.Valid = true;
    DescribeSortedValues(Xs(), tolerance_, xStatistics_);  // X is in ascending order already
  }
  return xStatistics_;
}

TSeriesStatistics TDataSeries::GetYStatistics() {
  if (!yStatistics_.Valid) {
    yStatistics_.Valid = true;
    std::vector<double> values = Ys();
    std::stable_sort(values.begin(), values.end());
    DescribeSortedValues(values, tolerance_, yStatistics_);
  }
  return yStatistics_;
}

}  // namespace halvora
