/*
 * Turns a graph model into the keyed byte stream and back. WriteGraph emits a header string, then
 * the appearance, dimensions, three axis and legend sections (each opened by a tag-99 name item),
 * then the series and mark counts, the series records, the mark sections and four zero bytes.
 * LoadFromStream resets the graph and reads the same parts in the same order, so the two must
 * change together. The item tables below serve both directions, Assign copies a graph through such
 * a stream, and the stored-property functions write and read only the series and mark blocks.
 */
#include "plot/model/graph_stream.h"

#include <QtEndian>

#include "platform/errors.h"

namespace halvora {

// Each entry pairs a tag and a value type with a getter and a setter; only the tag and type letter
// reach the stream (the item writers ignore the name), so renumbering an entry changes the format
// while renaming it does not. The table is a function-local static, built on first call and shared
// by writing and reading.
const TStreamTable<TAppearance>& AppearanceItems() {
  using A = TAppearance;
  static const TStreamTable<A> items = {
      Property(1, "DuplicatesAllowed", &A::AllowDuplicates, &A::SetAllowDuplicates),
      Property(2, "AxesColor", &A::AxesColor, &A::SetAxesColor),
      Property(3, "Color", &A::BackgroundColor, &A::SetBackgroundColor),
      Property(4, "MarginColor", &A::MarginColor, &A::SetMarginColor),
      Property(5, "PrintwithBackground", &A::PrintBkgndColor, &A::SetPrintBkgndColor),
      // Read, never written.
      {6, 'S', "ErrorCaption", nullptr,
       [](A& a, const TStreamValue& v) { a.SetErrorCaption(std::get<QString>(v)); }},
      Property(7, "GridColor", &A::GridColor, &A::SetGridColor),
      Property(8, "GridLineStyle", &A::GridStyle, &A::SetGridStyle),
      Property(9, "GridLabelsShown", &A::ShowGraphLabels, &A::SetShowGraphLabels),
      Property(10, "ShowPointsOutsidePlotArea", &A::PlotOffGraph, &A::SetPlotOffGraph),
      Property(11, "MarksAreShown", &A::ShowMarks, &A::SetShowMarks),
      Property(12, "TicksAreShown", &A::ShowTicks, &A::SetShowTicks),
      Property(13, "TitleOfGraph", &A::GraphTitle, &A::SetGraphTitle),
      Property(14, "MinimumStepsShown", &A::MinSteps, &A::SetMinSteps),
      Property(15, "MaximumStepsShown", &A::MaxSteps, &A::SetMaxSteps),
      Property(16, "FontForAxesTitles", &A::TitleFont, &A::SetTitleFont),
      Property(17, "FontForTitle", &A::CaptionFont, &A::SetCaptionFont),
      Property(18, "FontForLabels", &A::LabelFont, &A::SetLabelFont),
      Property(19, "ShowCrossAtZero", &A::CrossAtZero, &A::SetCrossAtZero),
      Property(20, "ColorOfCross", &A::CrossColor, &A::SetCrossColor),
      Property(21, "LengthOfCross", &A::Crosslength, &A::SetCrosslength),
      Property(22, "PrintStyleforLines", &A::PrintLineStyle, &A::SetPrintLineStyle),
  };
  return items;
}

const TStreamTable<TDimensions>& DimensionsItems() {
  using D = TDimensions;
  static const TStreamTable<D> items = {
      Property(1, "BottomMargin", &D::BottomMargin, &D::SetBottomMargin),
      Property(2, "LeftMargin", &D::LeftMargin, &D::SetLeftMargin),
      Property(3, "RightMargin", &D::RightMargin, &D::SetRightMargin),
      Property(4, "TopMargin", &D::TopMargin, &D::SetTopMargin),
      Property(5, "TickLength", &D::TickLength, &D::SetTickLength),
      Property(6, "XAxisTitleOffset", &D::XAxisTitleOffset, &D::SetXAxisTitleOffset),
      Property(7, "XAxisLabelOffset", &D::XAxisLabelOffset, &D::SetXAxisLabelOffset),
      Property(8, "YAxisTitleOffset", &D::YAxisTitleOffset, &D::SetYAxisTitleOffset),
      Property(9, "YAxisLabelOffset", &D::YAxisLabelOffset, &D::SetYAxisLabelOffset),
      Property(10, "GraphTitleOffset", &D::GraphTitleOffset, &D::SetGraphTitleOffset),
      Property(11, "PrintXOffsetPct", &D::PrintXOffsetPct, &D::SetPrintXOffsetPct),
      Property(12, "PrintYOffsetPct", &D::PrintYOffsetPct, &D::SetPrintYOffsetPct),
      Property(13, "PrintScalePct", &D::PrintScalePct, &D::SetPrintScalePct),
  };
  return items;
}

// One table serves all three axes; WriteGraph and LoadFromStream apply it to X, Y and the second Y
// axis in that order.
const TStreamTable<TAxis>& AxisItems() {
  using X = TAxis;
  static const TStreamTable<X> items = {
      Property(1, "AxisTitle", &X::Title, &X::SetTitle),
      Property(2, "NumberOfDecimals", &X::LabelDecimals, &X::SetLabelDecimals),
      Property(3, "AdjustDecPlaces", &X::AutoLabelDecimals, &X::SetAutoLabelDecimals),
      Property(4, "LogDivisions", &X::LogCycleDivisions, &X::SetLogCycleDivisions, {0, 9}),
      Property(5, "useLogScale", &X::LogScale, &X::SetLogScale),
      Property(6, "Max", &X::Max, &X::SetMax),
      Property(7, "Min", &X::Min, &X::SetMin),
      Property(8, "TickSpace", &X::StepSize, &X::SetStepSize),
      Property(9, "MinimumScale", &X::MinScaleLength, &X::SetMinScaleLength),
      Property(10, "ShowAsTime", &X::ShowAsTime, &X::SetShowAsTime),
      Property(11, "TimeFormat", &X::DateTimeFormat, &X::SetDateTimeFormat),
      Property(12, "TimeTickMode", &X::DateTickType, &X::SetDateTickType),
      Property(13, "AxisVisible", &X::ShowAxis, &X::SetShowAxis),
      Property(14, "FlipAxis", &X::Reversed, &X::SetReversed),
      Property(15, "OffsetMode", &X::OffsetType, &X::SetOffsetType),
      Property(16, "OffSetValue", &X::Offset, &X::SetOffset),
      Property(17, "ShowGridlines", &X::Gridlines, &X::SetGridlines),
      Property(18, "AllowAutoSize", &X::AutoSizing, &X::SetAutoSizing),
      Property(19, "AllowTickRescale", &X::AutoStepping, &X::SetAutoStepping),
  };
  return items;
}

const TStreamTable<TLegend>& LegendItems() {
  using L = TLegend;
  static const TStreamTable<L> items = {
      Property(1, "LegendIsVisible", &L::visible, &L::Setvisible),
      Property(2, "LegendColor", &L::color, &L::Setcolor),
      Property(3, "borderStyle", &L::borderStyle, &L::SetborderStyle),
      Property(4, "LayoutMode", &L::Layout, &L::SetLayout),
      Property(5, "Legendtop", &L::top, &L::Settop),
      Property(6, "Legendleft", &L::left, &L::Setleft),
      Property(7, "Legendwidth", &L::width, &L::Setwidth),
      Property(8, "Legendheight", &L::height, &L::Setheight),
      Property(9, "Legendfont", &L::font, &L::Setfont),
      Property(10, "SpaceForSymbols", &L::SymbolSpace, &L::SetSymbolSpace),
      Property(11, "XMargin", &L::XMargin, &L::SetXMargin),
      Property(12, "YMargin", &L::YMargin, &L::SetYMargin),
  };
  return items;
}

// Only the series attributes are listed here; the data settings and points follow each section
// through TSeries::WriteToFile and ReadFromFile.
const TStreamTable<TSeries>& SeriesItems() {
  using S = TSeries;
  static const TStreamTable<S> items = {
      Property(1, "Active", &S::Active, &S::SetActive),
      Property(2, "ShowLine", &S::ShowLine, &S::SetShowLine),
      Property(3, "ShowPoints", &S::ShowPoints, &S::SetShowPoints),
      Property(4, "FillPoints", &S::FillPoints, &S::SetFillPoints),
      Property(5, "LineColor", &S::LineColor, &S::SetLineColor),
      Property(6, "PointColor", &S::PointColor, &S::SetPointColor),
      Property(7, "BoundColor", &S::BoundColor, &S::SetBoundColor),
      Property(8, "PointShape", &S::PointShape, &S::SetPointShape),
      Property(9, "LineStyle", &S::LineStyle, &S::SetLineStyle),
      Property(10, "PointSize", &S::PointSize, &S::SetPointSize, {0, 1000}),
      Property(11, "FirstAxis", &S::OnFirstAxis, &S::SetOnFirstAxis),
      Property(12, "UpperBound", &S::UpperBound, &S::SetUpperBound),
      Property(13, "LowerBound", &S::LowerBound, &S::SetLowerBound),
      Property(14, "BoundsMode", &S::BoundsMode, &S::SetBoundsMode, {0, 5}),
      Property(15, "BoundLineMode", &S::BoundLineMode, &S::SetBoundLineMode),
      Property(16, "RegressionLineColor", &S::RegressionLineColor, &S::SetRegressionLineColor),
      Property(17, "RegressionLineStyle", &S::RegressionLineStyle, &S::SetRegressionLineStyle),
      Property(18, "ShowInLegend", &S::ShowInLegend, &S::SetShowInLegend, {0, 4}),
  };
  return items;
}

// TGraphMark is a plain struct, so its entries bind members directly rather than getter and setter
// pairs.
const TStreamTable<TGraphMark>& MarkItems() {
  using M = TGraphMark;
  // WhenDrawn travels as a boolean: any nonzero value is written as true and read back as 1, so a
  // 2 returns as 1.
  static const TStreamTable<M> items = {
      Field(1, "ID ", &M::Number),
      Field(2, "X1Value", &M::X1),
      Field(3, "Y1Value", &M::Y1),
      Field(4, "X2Value", &M::X2),
      Field(5, "Y2Value", &M::Y2),
      Field(6, "Color", &M::Color),
      Field(7, "Caption", &M::Caption),
      Field(8, "TypeOfMark", &M::MarkType, {mkVertical, mkSegment}),
      {9, 'B', "WhenDrawn", [](const M& m) -> TStreamValue { return m.WhenDrawn != 0; },
       [](M& m, const TStreamValue& v) { m.WhenDrawn = std::get<bool>(v) ? 1 : 0; }},
  };
  return items;
}

namespace {

// A section name is a string item with tag 99 and an empty item name; it labels the stream and
// carries no setting.
void Section(TPlotWriter& w, const char* name) {
  w.WriteStringItem(99, QString(), QString::fromLatin1(name));
}

template <typename Object>
void WriteSection(TPlotWriter& w, const char* name, const Object& object,
                  const TStreamTable<Object>& items) {
  Section(w, name);
  WriteItems(w, object, items);
}

// Series go out in list order, each as a named section of attributes followed by what the series
// writes itself; withData decides whether that includes the points.
void WriteSeriesRecords(const TGraphModel& graph, QByteArray& out, bool withData) {
  TPlotWriter w(out);
  for (int i = 0; i < graph.SeriesCount(); ++i) {
    const TSeries& s = graph.SeriesAt(i);
    WriteSection(w, "Series", s, SeriesItems());
    s.WriteToFile(w, withData);
  }
}

// Series numbers are not in the stream: the i-th record becomes series i, counting from 1, so
// series numbered 3 and 7 come back as 1 and 2.
void ReadSeriesRecords(TGraphModel& graph, TByteReader& in, std::int32_t count) {
  TPlotReader r(in);
  for (std::int32_t i = 1; i <= count; ++i) {
    TSeries& s = graph.AddSeries(i);
    ReadItems(r, s, SeriesItems());
    s.ReadFromFile(r);
  }
}

void WriteMarkSections(const TGraphModel& graph, QByteArray& out) {
  TPlotWriter w(out);
  for (int i = 0; i < graph.MarkCount(); ++i) WriteSection(w, "Mark", graph.MarkAt(i), MarkItems());
}

// Marks already on the graph stay in front; the read ones are appended and the whole list is
// handed to SetMarks, which keeps the last of any duplicate numbers.
void ReadMarkSections(TGraphModel& graph, TByteReader& in, std::int32_t count) {
  TPlotReader r(in);
  std::vector<TGraphMark> marks = graph.Marks();  // those the graph has come first
  // A mark section takes 6 bytes at least.
  marks.reserve(marks.size() + std::min<std::size_t>(count, in.Remaining() / 6 + 1));
  // The reservation above caps the count by the bytes left, so a count of a million with 60 bytes
  // left reserves only 11 more slots.
  for (std::int32_t i = 0; i < count; ++i) {
    TGraphMark m;
    ReadItems(r, m, MarkItems());
    // A mark that replaces the one just read takes its place at once.
    if (!marks.empty() && marks.back().Number == m.Number)
      marks.back() = std::move(m);
    else
      marks.push_back(std::move(m));
  }
  // SetMarks replaces the graph's marks with the merged list, existing ones first.
  graph.SetMarks(std::move(marks));
}

// A count written as "I" and an integer, or as a string holding the number; one that more
// records than bytes are left for cannot be right.
std::int32_t ReadCount(TByteReader& in) {
  // The count's form comes first as a string: "I" means an integer value follows, anything else
  // means the number is written as text.
  const QString kind = typed::ReadString(in);
  std::int32_t count;
  if (kind == QStringLiteral("I")) {
    count = typed::ReadInteger(in);
  } else {
    bool ok = false;
    count = typed::ReadString(in).trimmed().toInt(&ok);
    if (!ok) throw EPlotError("conversion error");
  }
  // Every record takes at least one byte, so 500 records with 100 bytes left are refused before
  // anything is built; a negative count is refused too.
  if (count < 0 || count > in.Remaining()) throw EPlotError("Erreur de lecture du flux");
  return count;
}

// Always writes the integer form; the text form is only ever read.
void WriteCount(QByteArray& out, std::int32_t count) {
  typed::WriteString(out, QStringLiteral("I"));
  typed::WriteInteger(out, count);
}

}  // namespace

// The parts go out in the fixed order LoadFromStream reads them; both counts precede all records,
// so a reader knows how many series and marks to expect.
void WriteGraph(const TGraphModel& graph, QByteArray& stream, bool withData) {
  // LoadFromStream checks only the first four letters and that the fifth character is '0'.
  typed::WriteString(stream, QStringLiteral("plgr03.01"));
  TPlotWriter w(stream);
  WriteSection(w, "Appearance", graph.Appearance(), AppearanceItems());
  WriteSection(w, "Dimensions", graph.Dimensions(), DimensionsItems());
  for (const TAxis* axis : {&graph.XAxis(), &graph.YAxis(), &graph.YAxis_Second()})
    WriteSection(w, "Axis", *axis, AxisItems());
  WriteSection(w, "Legend", graph.Legend(), LegendItems());
  WriteCount(stream, graph.SeriesCount());
  WriteCount(stream, graph.MarkCount());
  WriteSeriesRecords(graph, stream, withData);
  WriteMarkSections(graph, stream);
  // Four zero bytes: the little-endian skip length that LoadFromStream reads last, here zero, so
  // nothing follows.
  const char skip[4] = {0, 0, 0, 0};
  stream.append(skip, 4);
}

// LastWithData is set before writing so that a later WriteStoredProperties includes or omits
// points as this save did.
void SaveToStream(TGraphModel& graph, QByteArray& stream, bool withData) {
  graph.SetLastWithData(withData);
  WriteGraph(graph, stream, withData);
}

void LoadFromStream(TGraphModel& graph, const QByteArray& stream) {
  // Reset first, so anything the stream leaves out keeps its default rather than the graph's
  // earlier value; on an error the graph holds the defaults plus what was already read.
  graph.Reset();
  TByteReader in(stream);
  const QString header = typed::ReadString(in);
  // "plgr03.01" passes both checks; a header such as "plgr13.01" is refused as a wrong version,
  // and one not starting with "plgr" as not a graph file.
  if (!header.startsWith(QStringLiteral("plgr"))) throw EPlotError("Not a valid graph file");
  if (header.size() < 5 || header[4] != QLatin1Char('0')) throw EPlotError("Wrong Graph version");
  TPlotReader r(in);
  // Each section's name is an item of tag 99, passed over as unknown.
  ReadItems(r, graph.Appearance(), AppearanceItems());
  ReadItems(r, graph.Dimensions(), DimensionsItems());
  for (TAxis* axis : {&graph.XAxis(), &graph.YAxis(), &graph.YAxis_Second()})
    ReadItems(r, *axis, AxisItems());
  ReadItems(r, graph.Legend(), LegendItems());
  const std::int32_t seriesCount = ReadCount(in);
  const std::int32_t markCount = ReadCount(in);
  // The series limit is tested after both counts are read but before any series is created, so an
  // oversized count adds none.
  if (seriesCount > TGraphModel::kMaxSeries) throw EPlotError("Too many series");
  ReadSeriesRecords(graph, in, seriesCount);
  ReadMarkSections(graph, in, markCount);
  // The trailing four bytes are a signed little-endian count of bytes to pass over; WriteGraph
  // writes 0, and a negative count is refused.
  const char* raw = in.Take(4);
  const auto skip = qFromLittleEndian<qint32>(raw);
  if (skip < 0) throw EPlotError("Erreur de lecture du flux");
  in.Skip(skip);
}

// The copy goes through a full stream with points, so the target is reset first and its series are
// renumbered from 1.
void Assign(TGraphModel& graph, const TGraphModel& source) {
  QByteArray stream;
  WriteGraph(source, stream, true);
  LoadFromStream(graph, stream);
}

// A block is filled only when its count is nonzero, matching ReadStoredProperties, which treats a
// nonempty block with count 0 as an error.
TStoredGraphProperties WriteStoredProperties(const TGraphModel& graph) {
  TStoredGraphProperties stored;
  stored.SeriesCount = graph.SeriesCount();
  stored.MarkCount = graph.MarkCount();
  if (stored.SeriesCount != 0) WriteSeriesRecords(graph, stored.SeriesInfo, graph.LastWithData());
  if (stored.MarkCount != 0) WriteMarkSections(graph, stored.MarksInfo);
  return stored;
}

// Unlike LoadFromStream this does not reset the graph: stored series are added through AddSeries
// numbered from 1, and stored marks are merged after the existing ones.
void ReadStoredProperties(TGraphModel& graph, const TStoredGraphProperties& stored) {
  if (!stored.SeriesInfo.isEmpty()) {
    // The records carry no count of their own, so a block whose count is 0 cannot be read.
    if (stored.SeriesCount == 0) throw EPlotError("internal filing error: TPlotGraph");
    TByteReader in(stored.SeriesInfo);
    ReadSeriesRecords(graph, in, stored.SeriesCount);
  }
  if (!stored.MarksInfo.isEmpty()) {
    if (stored.MarkCount == 0) throw EPlotError("internal filing error2: TPlotGraph");
    TByteReader in(stored.MarksInfo);
    ReadMarkSections(graph, in, stored.MarkCount);
  }
}

}  // namespace halvora
