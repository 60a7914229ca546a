#pragma once

// A graph without a window: three axes, the appearance, dimensions and legend settings, numbered
// series and marks. It tells its listeners (the views) what each change asks of them, and
// computes the scales a paint draws with. Views draw it; the graph stream copies it.

#include <QFont>
#include <functional>
#include <memory>
#include <vector>

#include "plot/model/axis.h"
#include "plot/model/scale_engine.h"
#include "plot/model/series.h"
#include "plot/model/settings.h"

namespace halvora {

// A numbered annotation of a graph (see TMarkType), with its caption, drawn before (WhenDrawn
// 0) or after (1) the series.
struct TGraphMark {
  int Number = 0;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  TColor Color = colors::Black;
  QString Caption;
  std::uint8_t MarkType = mkVertical;
  std::uint8_t WhenDrawn = 0;
};

// What a graph tells its views: a change, and for the series events the series and its number.
struct TGraphEvent {
  TGraphChange Change;
  TSeries* Series = nullptr;
  int Number = 0;
};

class TGraphModel final : public TAxisOwner {
 public:
  // The most series a graph holds: more is refused with "Too many series".
  static constexpr int kMaxSeries = 65535;

  // The font of the graph control, from which the settings' fonts start: Arial, 9 pixels high.
  static QFont ControlFont();
  TGraphModel();
  ~TGraphModel();
  TGraphModel(const TGraphModel&) = delete;
  TGraphModel& operator=(const TGraphModel&) = delete;

  TAxis& XAxis() { return xAxis_; }
  TAxis& YAxis() { return yAxis_; }
  TAxis& YAxis_Second() { return yAxis2_; }
  const TAxis& XAxis() const { return xAxis_; }
  const TAxis& YAxis() const { return yAxis_; }
  const TAxis& YAxis_Second() const { return yAxis2_; }
  TAppearance& Appearance() { return appearance_; }
  TDimensions& Dimensions() { return dimensions_; }
  TLegend& Legend() { return legend_; }
  const TAppearance& Appearance() const { return appearance_; }
  const TDimensions& Dimensions() const { return dimensions_; }
  const TLegend& Legend() const { return legend_; }

  // The series of that number, created on first use.
  TSeries& Series(int number);
  TSeries& AddSeries(int number);
  void DeleteSeries(int number);
  void ClearAllSeries();
  int SeriesCount() const { return static_cast<int>(series_.size()); }
  // Series in ascending number.
  TSeries& SeriesAt(int index) { return *series_[static_cast<std::size_t>(index)]; }
  const TSeries& SeriesAt(int index) const { return *series_[static_cast<std::size_t>(index)]; }
  // Some series with points is plotted against `axis` (for the X axis or null: some series).
  bool HasData(const TAxis* axis) const;
  bool HasData(const TAxis& axis) const override { return HasData(&axis); }

  // Every mark at once, in the order they were set: of marks with the same number the last one
  // stays (what SetMark for each in turn would leave, in time proportional to n log n).
  void SetMarks(std::vector<TGraphMark> marks);
  // The marks' storage, emptied, for the next SetMarks to fill without allocating it again;
  // the graph shows no mark until then.
  std::vector<TGraphMark> TakeMarkStorage();
  // Adds the mark, or replaces the one of that number.
  void SetMark(int number, TColor color, double x1, double y1, double x2, double y2,
               const QString& caption, std::uint8_t markType, std::uint8_t whenDrawn);
  void ClearMarks();
  int MarkCount() const { return static_cast<int>(marks_.size()); }
  const TGraphMark& MarkAt(int index) const { return marks_[static_cast<std::size_t>(index)]; }
  const std::vector<TGraphMark>& Marks() const { return marks_; }

  // Every setting back to its default, without series or marks.
  void Reset();
  // Whether the last stream written held the points (the stored series follow it).
  bool LastWithData() const { return lastWithData_; }
  void SetLastWithData(bool value) { lastWithData_ = value; }

  // The scales of a paint, before anything is drawn: the data ranges of the active series (when
  // plotting), then autoscaling and the validity check of each axis.
  struct TScaleCheck {
    bool Changed = false;  // some auto-sized range moved away from its data range
    bool Valid = true;     // all three axes are valid
  };
  TScaleCheck UpdateScales(bool plotting);
  // The ticks of a valid axis for a paint, with the changes that paint stores: the date unit
  // promoted to fewer ticks, the log table rebuilt, the label decimals the ticks were given.
  TScaleDiv DivideScale(TAxis& axis);

  void RegisterListener(const void* owner, std::function<void(const TGraphEvent&)> handler) {
    listeners_.Register(owner, std::move(handler));
  }
  void UnregisterListener(const void* owner) { listeners_.Unregister(owner); }

 private:
  void Notify(TGraphChange change, TSeries* series = nullptr, int number = 0) const;
  void PartChanged(TGraphChange change);
  void SeriesChanged(TDataSeries* series, std::uint8_t kind);
  // Frees every series; each is out of the list before it is destroyed.
  void FreeAllSeries();
  // The first series whose number is not below `number`.
  std::vector<std::unique_ptr<TSeries>>::iterator SeriesFrom(int number);

  QFont controlFont_;
  TAppearance appearance_;
  TDimensions dimensions_;
  TLegend legend_;
  TAxis xAxis_, yAxis_, yAxis2_;
  std::vector<std::unique_ptr<TSeries>> series_;
  std::vector<TGraphMark> marks_;  // in ascending number
  bool lastWithData_ = true;
  TListeners<const TGraphEvent&> listeners_;
};

}  // namespace halvora
