#pragma once

// The points of one curve, kept in ascending X, with their bounds, a Y offset, duplicate rules,
// change notification, and the statistics and regressions computed from them. Plain C++ with
// QtCore strings: it draws nothing.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "plot/model/listeners.h"
#include "plot/model/plot_types.h"
#include "plot/model/statistics.h"
#include "plot/model/stream_items.h"

namespace halvora {

struct TDataPoint {
  std::int32_t Id = 0;
  double X = 0;
  double Y = 0;       // as added, not offset by ZeroValue
  double Fitted = 0;  // value of the regression curve at X
  TDataPoint* Next = nullptr;
};

// Points are allocated in blocks and recycled through a free list: appending a point costs no
// call to the general allocator, and a point keeps its address while it lives. Blocks double
// from a few kilobytes (most series hold a handful of points) up to 2 MiB, which the kernel may
// back with one huge page instead of faulting in 512 small ones.
class TPointPool {
 public:
  TDataPoint* Allocate() {
    if (free_) {
      TDataPoint* point = free_;
      free_ = point->Next;
      return new (point) TDataPoint{};
    }
    if (usedInLast_ == lastCapacity_) AddBlock();
    return new (lastBlock_ + usedInLast_++) TDataPoint{};
  }
  void Release(TDataPoint* point) {
    point->Next = free_;
    free_ = point;
  }
  void Clear();

 private:
  struct TFree {
    void operator()(void* memory) const;
  };
  void AddBlock();

  std::vector<std::unique_ptr<void, TFree>> blocks_;
  TDataPoint* lastBlock_ = nullptr;
  std::size_t lastCapacity_ = 0;
  std::size_t usedInLast_ = 0;
  TDataPoint* free_ = nullptr;
};

// The points' X and Y side by side, in the order of the list: loops over many points run over
// them without following the links. XAscending says whether X never decreases along them (NaN
// counts as a decrease), so that a binary search may look an X up.
struct TPointArrays {
  std::vector<double> X, Y;
  bool XAscending = true;
};

// Kinds of change passed to listeners.
enum TChangeKind : std::uint8_t {
  ckDestroyed = 0,
  ckPoints = 1,
  ckZero = 2,
  ckDeferred = 3,  // changes made while a plotted series was updating
  ckRegression = 4,
  ckAttributes = 5,     // a drawing attribute of a plotted series
  ckTooManyPoints = 6,  // a plotted series reached its MaxPoints (no repaint)
};

class TDataSeries {
 public:
  using TChangeHandler = std::function<void(TDataSeries* series, std::uint8_t kind)>;

  TDataSeries();
  virtual ~TDataSeries();
  TDataSeries(const TDataSeries&) = delete;
  TDataSeries& operator=(const TDataSeries&) = delete;

  // Fired by DoTooManyPoints with this series.
  std::function<void(TDataSeries* sender)> OnTooManyPoints;

  // Replaces the handler registered for `owner`, or appends a new entry.
  void RegisterListener(const void* owner, TChangeHandler handler) {
    listeners_.Register(owner, std::move(handler));
  }
  void UnregisterListener(const void* owner) { listeners_.Unregister(owner); }
  virtual void DoChange(std::uint8_t kind);
  virtual void DoTooManyPoints();
  // The data settings section and the points block of the graph stream (no points unless
  // `withData`), and back: the points read are added with AddPoint.
  virtual void ReadFromFile(TPlotReader& reader);
  virtual void WriteToFile(TPlotWriter& writer, bool withData) const;
  // The items of the data settings section.
  static const TStreamTable<TDataSeries>& StreamItems();

  void Clear();
  // Inserts the point in X order, or replaces the point at the same X; always returns 0.
  int AddPoint(double x, double y);
  // The points added in turn, as AddPoint adds them, in a time that grows as n log n whatever
  // their order (a stream's points).
  void AddPoints(const std::vector<std::pair<double, double>>& points);
  void RecalcBounds();
  // Keeps the first point of each run of points within NumericalTolerance of the run's first.
  void RemoveDuplicates();

  std::int32_t Count() const { return count_; }
  std::int32_t IdCounter() const { return idCounter_; }
  TDataPoint* FirstPoint() const { return first_; }
  TDataPoint* LastPoint() const { return last_; }
  // The points as arrays: kept up to date as points are appended in X order, rebuilt from the
  // list on the first use after any other change.
  const TPointArrays& Arrays() const;
  double XMin() const { return xMin_; }
  double XMax() const { return xMax_; }
  double YMin() const { return yMin_; }
  double YMax() const { return yMax_; }
  bool BoundsDirty() const { return boundsDirty_; }

  std::int32_t MaxPoints() const { return maxPoints_; }
  void SetMaxPoints(std::int32_t value) { maxPoints_ = value; }
  double NumericalTolerance() const { return tolerance_; }
  // A negative tolerance (possible from a stored file) is taken as 0.
  void SetNumericalTolerance(double value) { tolerance_ = value > 0 ? value : 0; }
  double ZeroValue() const { return zeroValue_; }
  void SetZeroValue(double value);
  bool AutoZero() const { return autoZero_; }
  void SetAutoZero(bool value);
  bool DuplicatesAllowed() const { return duplicatesAllowed_; }
  void SetDuplicatesAllowed(bool value);

  std::uint8_t RegressionType() const { return regressionType_; }
  void SetRegressionType(std::uint8_t value);
  std::int32_t RegressionControlValue1() const { return regressionControl1_; }
  void SetRegressionControlValue1(std::int32_t value);
  double RegressionControlValue2() const { return regressionControl2_; }
  void SetRegressionControlValue2(double value);
  bool RegressionDirty() const { return regressionDirty_; }
  // The sampled curve of regression types 4 and 5 (X and Fitted carry the curve).
  TDataPoint* CurvePoints() const { return curveFirst_; }
  // The intervals the curve is sampled in: RegressionControlValue1, none when it is not positive,
  // at most kMaxCurveIntervals (a few samples per pixel column of any screen).
  static constexpr int kMaxCurveIntervals = 4000;
  int CurveIntervals() const;

  const QString& SeriesName() const { return seriesName_; }
  void SetSeriesName(const QString& value) { seriesName_ = value; }

  // Where the points can be reloaded from; plain settings without notification.
  std::uint8_t DataSource = 0;
  QString DatasourceInfo;
  bool DivideTextByWidth = false;
  QString TextSeparators = QStringLiteral("\t");
  QString TextMarkers = QStringLiteral("'\"");
  QString XDataColumn = QStringLiteral("(col 0)");
  QString YDataColumn = QStringLiteral("(col 1)");
  std::uint16_t RowSamplingFrequency = 1;
  std::uint16_t ColumnWidth = 10;
  std::uint16_t FileHasHeaders = 1;
  std::uint8_t RowChoiceMode = 0;
  double RowChoiceValue1 = 0;
  double RowChoiceValue2 = 0;
  std::uint8_t XFormat = 0;
  std::uint8_t YFormat = 0;

  // Statistics and regression, computed on demand and cached until the points change.
  TSeriesStatistics GetXStatistics();
  TSeriesStatistics GetYStatistics();
  TCorrelationResults GetCorrelation();
  void ComputeRegression();

 protected:
  // Tells the listeners without the deferral and repaint a plotted series adds to DoChange.
  void NotifyListeners(std::uint8_t kind) { listeners_.Notify(this, kind); }
  // Tells the listeners that the series is going, once: a derived series calls it first, while
  // it is whole.
  void NotifyDestroyed();

 private:
  // The zero value as stored, leaving AutoZero as it is.
  void StoreZeroValue(double value);

  TDataPoint* NewPoint(double x, double y);
  // The bounds and the zero after a point was added or replaced, count_ counting it.
  void NoteAdded(double x, double y);
  void PointsChanged();
  void ClearCurve();
  void AppendCurvePoint(double x, double value);
  void ComputeCorrelation();
  void FitPolynomial(int degree);
  void FitMedianLine();
  void FillFitted();
  void FitSpline();
  void FitLocalWeighted();
  void FitExponentialSmoothing();
  void FitRunningAverage();
  std::vector<double> Xs() const;
  std::vector<double> Ys() const;

  TListeners<TDataSeries*, std::uint8_t> listeners_;
  std::int32_t maxPoints_ = 30000;
  std::int32_t idCounter_ = 0;
  std::int32_t count_ = 0;
  TDataPoint* first_ = nullptr;
  TDataPoint* last_ = nullptr;
  double xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0;
  double zeroValue_ = 0;
  double tolerance_ = 0;
  bool boundsDirty_ = false;
  bool autoZero_ = false;
  bool duplicatesAllowed_ = false;
  std::uint8_t regressionType_ = 0;
  std::int32_t regressionControl1_ = 100;
  double regressionControl2_ = 0.05;
  TSeriesStatistics xStatistics_, yStatistics_;
  TCorrelationResults correlation_;
  TDataPoint* curveFirst_ = nullptr;
  TDataPoint* curveLast_ = nullptr;
  bool regressionDirty_ = false;
  QString seriesName_ = QStringLiteral("UnNamed Series");
  TPointPool points_;
  TPointPool curve_;
  mutable TPointArrays arrays_;
  mutable bool arraysValid_ = false;
};

}  // namespace halvora
