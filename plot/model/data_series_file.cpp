// A data series in the graph stream: its data settings section and its points block.

#include "plot/model/data_series.h"

#include <utility>
#include <vector>

namespace halvora {

// Built on the first call and shared by ReadFromFile and WriteToFile. Property items go through
// the getter and setter, so reading one runs the setter's rules (a negative NumericalTolerance
// becomes 0). Field items read and write the member directly, without notification. AutoZero is
// read before ZeroValue, and ZeroValue is stored without touching it.
const TStreamTable<TDataSeries>& TDataSeries::StreamItems() {
  using S = TDataSeries;
  static const TStreamTable<S> items = {
      Property(1, "SeriesName", &S::SeriesName, &S::SetSeriesName),
      Property(2, "NumericalTolerance", &S::NumericalTolerance, &S::SetNumericalTolerance),
      Property(3, "DuplicatesAllowed", &S::DuplicatesAllowed, &S::SetDuplicatesAllowed),
      Property(4, "AutoZero", &S::AutoZero, &S::SetAutoZero),
      // The zero value as stored: its public setter would switch AutoZero off.
      Property(5, "ZeroValue", &S::ZeroValue, &S::StoreZeroValue),
      Property(6, "RegressionType", &S::RegressionType, &S::SetRegressionType),
      Property(7, "RegressionControlValue1", &S::RegressionControlValue1,
               &S::SetRegressionControlValue1),
      Property(8, "RegressionControlValue2", &S::RegressionControlValue2,
               &S::SetRegressionControlValue2),
      Field(9, "DataSource", &S::DataSource),
      Field(10, "DatasourceInfo", &S::DatasourceInfo),
      Field(12, "DivideTextByWidth", &S::DivideTextByWidth),
      Field(13, "FileHasHeaders", &S::FileHasHeaders),
      Field(14, "TextSeparators", &S::TextSeparators),
      Field(15, "TextMarkers", &S::TextMarkers),
      Field(16, "XDataColumn", &S::XDataColumn),
      Field(17, "YDataColumn", &S::YDataColumn),
      Field(18, "RowSamplingFrequency", &S::RowSamplingFrequency),
      Field(19, "ColumnWidth", &S::ColumnWidth),
      Field(20, "RowChoiceMode", &S::RowChoiceMode),
      Field(21, "RowChoiceValue1", &S::RowChoiceValue1),
      Field(22, "RowChoiceValue2", &S::RowChoiceValue2),
      Field(23, "XFormat", &S::XFormat),
      Field(24, "YFormat", &S::YFormat),
  };
  return items;
}

// The settings come first, then the points header. Without data the header announces 0 points, so
// a reader reads none back. Points go out in list order, which is ascending X.
void TDataSeries::WriteToFile(TPlotWriter& w, bool withData) const {
  WriteItems(w, *this, StreamItems());
  w.WritePointsHeader(withData ? count_ : 0);
  if (withData)
    for (const TDataPoint* p = first_; p; p = p->Next) w.WritePoint(p->X, p->Y);
}

// Must read in the order WriteToFile writes. The settings come before the points, so the duplicate
// rule and tolerance just read already apply as AddPoints adds them. The series is not cleared
// first: the points join any it already holds. A count of 0 or less reads no points.
void TDataSeries::ReadFromFile(TPlotReader& r) {
  ReadItems(r, *this, StreamItems());
  const std::int32_t count = r.ReadPointsHeader();
  // Gathered, then added at once: in whatever order they come, no point walks the list.
  std::vector<std::pair<double, double>> points;
  for (std::int32_t i = 0; i < count; ++i) {
    double x = 0, y = 0;
    r.ReadPoint(x, y);
    points.emplace_back(x, y);
  }
  AddPoints(points);
}

}  // namespace halvora
