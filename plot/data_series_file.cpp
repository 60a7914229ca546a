// A data series in the graph stream: its data settings section and its points block.

#include "plot/data_series.h"
#include "plot/plot_stream.h"

namespace halvora {

// Writes the settings as numbered items, then the end-of-section mark, then the points block.
// ReadFromFile picks each value by its tag number, so a tag must keep the same number in both
// methods. No item carries tag 11.
void TDataSeries::WriteToFile(TPlotWriter& w, bool withData) {
  w.WriteStringItem(1, QStringLiteral("SeriesName"), seriesName_);
  w.WriteFloatItem(2, QStringLiteral("NumericalTolerance"), tolerance_);
  w.WriteBooleanItem(3, QStringLiteral("DuplicatesAllowed"), duplicatesAllowed_);
  w.WriteBooleanItem(4, QStringLiteral("AutoZero"), autoZero_);
  w.WriteFloatItem(5, QStringLiteral("ZeroValue"), zeroValue_);
  w.WriteIntegerItem(6, QStringLiteral("RegressionType"), regressionType_);
  w.WriteIntegerItem(7, QStringLiteral("RegressionControlValue1"), regressionControl1_);
  w.WriteFloatItem(8, QStringLiteral("RegressionControlValue1"), regressionControl2_);
  w.WriteIntegerItem(9, QStringLiteral("DataSource"), DataSource);
  w.WriteStringItem(10, QStringLiteral("DatasourceInfo"), DatasourceInfo);
  w.WriteBooleanItem(12, QStringLiteral("DivideTextByWidth"), DivideTextByWidth);
  w.WriteIntegerItem(13, QStringLiteral("FileHasHeaders"), FileHasHeaders);
  w.WriteStringItem(14, QStringLiteral("TextSeparators"), TextSeparators);
  w.WriteStringItem(15, QStringLiteral("TextMarkers"), TextMarkers);
  w.WriteStringItem(16, QStringLiteral("XDataColumn"), XDataColumn);
  w.WriteStringItem(17, QStringLiteral("YDataColumn"), YDataColumn);
  w.WriteIntegerItem(18, QStringLiteral("RowSamplingFrequency"), RowSamplingFrequency);
  w.WriteIntegerItem(19, QStringLiteral("ColumnWidth"), ColumnWidth);
  w.WriteIntegerItem(20, QStringLiteral("RowChoiceMode"), RowChoiceMode);
  w.WriteFloatItem(21, QStringLiteral("RowChoiceValue1"), RowChoiceValue1);
  w.WriteFloatItem(22, QStringLiteral("RowChoiceValue2"), RowChoiceValue2);
  w.WriteIntegerItem(23, QStringLiteral("XFormat"), XFormat);
  w.WriteIntegerItem(24, QStringLiteral("YFormat"), YFormat);
  w.WriteEndOfSection();
  // The points header is written even without data, with a count of 0. A reader therefore always
  // finds a points block and, in that case, reads no points.
  w.WritePointsHeader(withData ? count_ : 0);
  if (withData)
    for (const TDataPoint* p = first_; p; p = p->Next) w.WritePoint(p->X, p->Y);
}

// Reads key and value pairs until a key of 0 ends the section. Any tag not listed, 11 among them,
// has its value skipped, so such items do not stop the load.
void TDataSeries::ReadFromFile(TPlotReader& r) {
  // Both start from the current values, so a stream without tag 4 or 5 keeps what the series
  // already had.
  bool autoZero = autoZero_;
  double zero = zeroValue_;
  for (int tag = r.ReadKey(); tag != 0; tag = r.ReadKey()) {
    switch (tag) {
      case 1:
        seriesName_ = r.ReadStringValue();
        break;
      case 2:
        SetNumericalTolerance(r.ReadFloatValue());
        break;
      case 3:
        SetDuplicatesAllowed(r.ReadBooleanValue());
        break;
      case 4:
        autoZero = r.ReadBooleanValue();
        SetAutoZero(autoZero);
        break;
      case 5:
        zero = r.ReadFloatValue();
        SetZeroValue(zero);
        break;
      case 6:
        // The static_cast keeps only the low bits of the stored integer. For example, 258 read
        // into a uint8 field becomes 2. The same holds for the other narrowed fields below.
        SetRegressionType(static_cast<std::uint8_t>(r.ReadIntegerValue()));
        break;
      case 7:
        SetRegressionControlValue1(r.ReadIntegerValue());
        break;
      case 8:
        SetRegressionControlValue2(r.ReadFloatValue());
        break;
      case 9:
        DataSource = static_cast<std::uint8_t>(r.ReadIntegerValue());
        break;
      case 10:
        DatasourceInfo = r.ReadStringValue();
        break;
      case 12:
        DivideTextByWidth = r.ReadBooleanValue();
        break;
      case 13:
        FileHasHeaders = static_cast<std::uint16_t>(r.ReadIntegerValue());
        break;
      case 14:
        TextSeparators = r.ReadStringValue();
        break;
      case 15:
        TextMarkers = r.ReadStringValue();
        break;
      case 16:
        XDataColumn = r.ReadStringValue();
        break;
      case 17:
        YDataColumn = r.ReadStringValue();
        break;
      case 18:
        RowSamplingFrequency = static_cast<std::uint16_t>(r.ReadIntegerValue());
        break;
      case 19:
        ColumnWidth = static_cast<std::uint16_t>(r.ReadIntegerValue());
        break;
      case 20:
        RowChoiceMode = static_cast<std::uint8_t>(r.ReadIntegerValue());
        break;
      case 21:
        RowChoiceValue1 = r.ReadFloatValue();
        break;
      case 22:
        RowChoiceValue2 = r.ReadFloatValue();
        break;
      case 23:
        XFormat = static_cast<std::uint8_t>(r.ReadIntegerValue());
        break;
      case 24:
        YFormat = static_cast<std::uint8_t>(r.ReadIntegerValue());
        break;
      default:
        r.SkipValue();
        break;
    }
  }
  // The zero setter switches AutoZero off: both end as they were stored.
  zeroValue_ = zero;
  autoZero_ = autoZero;
  // A count of zero or less reads no points.
  const std::int32_t count = r.ReadPointsHeader();
  for (std::int32_t i = 0; i < count; ++i) {
    double x = 0, y = 0;
    r.ReadPoint(x, y);
    // Points are added only after the whole settings section, tolerance and duplicate flag
    // included, has been applied. AddPoint therefore works with the stored settings.
    AddPoint(x, y);
  }
}

}  // namespace halvora
