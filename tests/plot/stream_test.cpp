/*
 * Exercises the typed binary stream that graphs are saved in, from single values up to whole
 * graphs. TPlotWriter writes keyed items into a QByteArray through the typed:: value writers.
 * TByteReader walks that array, and TPlotReader expects each ReadKey to be followed by one value
 * read, converting between the stored type and the type asked for. The graph tests save a
 * TGraphModel through SaveToStream, Assign or WriteStoredProperties and load it back, compare the
 * output with stored fixture files byte for byte, and round-trip every item of every section
 * table. Errors surface as EPlotError, and their exact text is checked.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <limits>

#include "platform/errors.h"
#include "plot/decorated_graph.h"
#include "plot/model/graph_stream.h"
#include "plot/model/plot_stream.h"
#include "support/guards.h"

namespace halvora {
namespace {

using testing::TDecimalSeparatorGuard;

// Each int is cut to one byte, so expected streams can be written as plain numbers from 0 to 255
// and as characters.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int v : values) bytes.append(static_cast<char>(v));
  return bytes;
}

TEST(TypedValues, IntegerSizesStringsAndBooleans) {
  struct {
    std::int32_t Value;
    QByteArray Expected;
  } const integers[] = {
      {0, Bytes({2, 0})},
      {-128, Bytes({2, 0x80})},
      {127, Bytes({2, 0x7F})},
      {128, Bytes({3, 0x80, 0})},
      {-32768, Bytes({3, 0, 0x80})},
      {32768, Bytes({4, 0, 0x80, 0, 0})},
      {-1000000, Bytes({4, 0xC0, 0xBD, 0xF0, 0xFF})},
  };
  // The values sit at the edges of the signed 8- and 16-bit ranges, so every change of encoded
  // size is crossed. Each case checks the exact bytes written and that reading them back restores
  // the value.
  for (const auto& c : integers) {
    QByteArray out;
    typed::WriteInteger(out, c.Value);
    EXPECT_EQ(out, c.Expected) << c.Value;
    TByteReader in(out);
    EXPECT_EQ(typed::ReadInteger(in), c.Value);
  }
  QByteArray out;
  typed::WriteString(out, QStringLiteral("abc"));
  EXPECT_EQ(out, Bytes({6, 3, 'a', 'b', 'c'}));
  out.clear();
  // A 300-character string exercises a longer length form, and only its first five bytes are
  // compared.
  typed::WriteString(out, QString(300, QLatin1Char('x')));
  EXPECT_EQ(out.left(5), Bytes({12, 0x2C, 0x01, 0, 0}));
  out.clear();
  typed::WriteBoolean(out, true);
  typed::WriteBoolean(out, false);
  EXPECT_EQ(out, Bytes({9, 8}));
}

TEST(TypedValues, ExtendedFloatsExactlyBothWays) {
  struct {
    double Value;
    QByteArray Bytes10;
  } const cases[] = {
      {0.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {1.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
      {-2.5, Bytes({0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0})},
      {0.1, Bytes({0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F})},
  };
  // Each case must encode to exactly these ten bytes and decode back to the identical double.
  for (const auto& c : cases) {
    unsigned char bytes[10];
    typed::EncodeExtended(c.Value, bytes);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes), 10), c.Bytes10) << c.Value;
    EXPECT_EQ(typed::DecodeExtended(bytes), c.Value);
  }
  // The smallest normal, smallest subnormal and largest doubles, plus infinity, must survive an
  // encode and decode unchanged.
  for (double v : {std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                   std::numeric_limits<double>::max(), -1e-300, 6.02214076e23, 45000.123456789,
                   std::numeric_limits<double>::infinity()}) {
    unsigned char bytes[10];
    typed::EncodeExtended(v, bytes);
    EXPECT_EQ(typed::DecodeExtended(bytes), v) << v;
  }
  // A value with more bits than a double holds is rounded to the nearest double.
  const unsigned char third[10] = {0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFD, 0x3F};
  EXPECT_EQ(typed::DecodeExtended(third), 1.0 / 3);
  // Beyond the range of doubles: infinity; far below it: zero.
  const unsigned char huge[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F - 1};
  EXPECT_TRUE(std::isinf(typed::DecodeExtended(huge)));
  const unsigned char tiny[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00};
  EXPECT_EQ(typed::DecodeExtended(tiny), 0);
}

template <typename Call>
void ExpectError(Call call, const char* text) {
  try {
    call();
    ADD_FAILURE() << "no error, expected " << text;
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(PlotReader, KeysConversionsAndErrors) {
  QByteArray out;
  TPlotWriter w(out);
  // The key and type letter are taken from this name, which is written ahead of the value instead
  // of as a writer item. ReadKey gives 6 and Letter gives 'D'.
  typed::WriteString(out, QStringLiteral("Max 6D"));  // a descriptive name before the tag
  typed::WriteFloat(out, 2.5);
  w.WriteIntegerItem(7, QString(), 3);
  w.WriteStringItem(8, QString(), QStringLiteral("12"));
  w.WriteBooleanItem(9, QString(), true);
  w.WriteFloatItem(10, QString(), 2.5);
  w.WriteFloatItem(11, QString(), 3.5);
  w.WriteIntegerItem(12, QString(), 1);
  w.WriteIntegerItem(13, QString(), 4);
  w.WriteEndOfSection();
  TByteReader in(out);
  TPlotReader r(in);
  EXPECT_EQ(r.ReadKey(), 6);
  EXPECT_EQ(r.Letter(), QLatin1Char('D'));
  EXPECT_EQ(r.ReadFloatValue(), 2.5);
  // From here on, each value is read as a different type from the one it was written as, to check
  // the conversions.
  EXPECT_EQ(r.ReadKey(), 7);
  EXPECT_EQ(r.ReadStringValue(), QStringLiteral("3"));
  EXPECT_EQ(r.ReadKey(), 8);
  EXPECT_EQ(r.ReadIntegerValue(), 12);
  EXPECT_EQ(r.ReadKey(), 9);
  EXPECT_EQ(r.ReadFloatValue(), 1);
  EXPECT_EQ(r.ReadKey(), 10);
  EXPECT_EQ(r.ReadIntegerValue(), 2);  // halves to even
  EXPECT_EQ(r.ReadKey(), 11);
  EXPECT_FALSE(r.ReadBooleanValue());  // a float is consumed and read as false
  EXPECT_EQ(r.ReadKey(), 12);
  EXPECT_TRUE(r.ReadBooleanValue());
  EXPECT_EQ(r.ReadKey(), 13);
  EXPECT_EQ(r.ReadIntegerValue(), 4);
  // The end of the section reads as key 0. A value read after it fails, and a further ReadKey then
  // runs past the data.
  EXPECT_EQ(r.ReadKey(), 0);
  ExpectError([&] { r.ReadStringValue(); }, "reading error 2");
  ExpectError([&] { r.ReadKey(); }, "Erreur de lecture du flux");

  // Strings from the other letters, and floats and booleans from strings.
  const TDecimalSeparatorGuard comma(QLatin1Char(','));
  // While the comma separator guard is alive, floats become text with a comma and text is parsed
  // with a comma.
  QByteArray mixed;
  TPlotWriter m(mixed);
  m.WriteBooleanItem(1, QString(), false);
  // 0.1 + 0.2 is not exactly 0.3, but rounding to 15 significant digits turns it into 0,3.
  m.WriteFloatItem(2, QString(), 0.1 + 0.2);
  m.WriteStringItem(3, QString(), QStringLiteral("1,25"));
  m.WriteStringItem(4, QString(), QStringLiteral("true"));
  m.WriteStringItem(5, QString(), QStringLiteral("True"));
  TByteReader mixedIn(mixed);
  TPlotReader mr(mixedIn);
  mr.ReadKey();
  EXPECT_EQ(mr.ReadStringValue(), QStringLiteral("false"));
  mr.ReadKey();
  EXPECT_EQ(mr.ReadStringValue(), QStringLiteral("0,3"));  // 15 significant digits
  mr.ReadKey();
  EXPECT_EQ(mr.ReadFloatValue(), 1.25);
  mr.ReadKey();
  EXPECT_TRUE(mr.ReadBooleanValue());
  mr.ReadKey();
  EXPECT_FALSE(mr.ReadBooleanValue());  // only exactly "true"

  QByteArray integer;
  TPlotWriter(integer).WriteIntegerItem(4, QString(), 4);
  TByteReader integerIn(integer);
  TPlotReader integerReader(integerIn);
  integerReader.ReadKey();
  QFont font;
  // An integer has no conversion to a font.
  ExpectError([&] { integerReader.ReadFontValue(font); }, "conversion error");

  QByteArray twice;
  TPlotWriter(twice).WriteIntegerItem(3, QString(), 1);
  TByteReader twiceIn(twice);
  TPlotReader twiceReader(twiceIn);
  twiceReader.ReadKey();
  // A second ReadKey without reading the value of the first one is an error.
  ExpectError([&] { twiceReader.ReadKey(); }, "reading error 1");

  // These two bytes do not form an integer value, so reading one is rejected.
  QByteArray bad = Bytes({7, 1});
  TByteReader badIn(bad);
  ExpectError([&] { typed::ReadInteger(badIn); }, "Valeur de propriété incorrecte");
  // Key 100 is refused at the point of writing.
  QByteArray ignored;
  ExpectError([&] { TPlotWriter(ignored).WriteIntegerItem(100, QString(), 1); },
              "illegal call in savetofile");
}

// A graph with something other than its defaults everywhere.
void Decorate(TGraphModel& g) {
  g.Appearance().SetGraphTitle(QStringLiteral("Évolution du strontium"));
  g.Appearance().SetGridColor(RGB(10, 20, 30));
  g.Appearance().SetGridStyle(psDashDot);
  g.Appearance().SetShowMarks(true);
  g.Appearance().SetMaxSteps(30);
  QFont font(QStringLiteral("Times New Roman"));
  font.setPointSize(12);
  font.setItalic(true);
  g.Appearance().SetTitleFont(font);
  g.Dimensions().SetLeftMargin(55);
  g.Dimensions().SetPrintScalePct(70);
  g.XAxis().SetTitle(QStringLiteral("temps (Ma)"));
  g.XAxis().SetMin(0.5);
  g.XAxis().SetMax(4500);
  g.XAxis().SetStepSize(500);
  g.YAxis().SetLogScale(true);
  g.YAxis().SetMin(1);
  g.YAxis().SetMax(1000);
  g.YAxis().SetAutoSizing(true);
  g.YAxis_Second().SetShowAxis(true);
  g.YAxis_Second().SetOffsetType(ao_percentage);
  g.YAxis_Second().SetOffset(40);
  g.Legend().Setvisible(true);
  g.Legend().SetLayout(lsDown);
  g.Legend().Setleft(77);
  // Series numbers 4 and 9 leave gaps, which the copy must show renumbered as 1 and 2.
  TSeries& a = g.Series(4);
  a.SetLineColor(RGB(1, 2, 3));
  a.SetPointShape(pt_Steps);
  a.SetPointSize(5);
  a.SetShowInLegend(3);
  a.SetSeriesName(QStringLiteral("manteau"));
  a.SetRegressionType(2);
  a.SetNumericalTolerance(0.01);
  // Square roots give values with full mantissas, so exact transfer of every double is tested.
  for (int i = 0; i < 50; ++i) a.AddPoint(i * 0.37, std::sqrt(i + 1.0) * 1e-3);
  TSeries& b = g.Series(9);
  b.SetAxis(&g.YAxis_Second());
  b.SetAutoZero(true);
  b.AddPoint(1, 5);
  b.AddPoint(2, 3);
  // Mark 5 is set before mark 2, and every field of it is non-zero.
  g.SetMark(5, RGB(200, 0, 0), 1, 2, 3, 4, QStringLiteral("événement"), 3, 1);
  g.SetMark(2, colors::Blue, 10, 0, 0, 0, QStringLiteral("a"), 0, 0);
}

TEST(GraphStream, AssignReproducesTheWholeGraph) {
  TGraphModel source, copy;
  Decorate(source);
  Assign(copy, source);
  EXPECT_EQ(copy.Appearance().GraphTitle(), QStringLiteral("Évolution du strontium"));
  EXPECT_EQ(copy.Appearance().GridColor(), RGB(10, 20, 30));
  EXPECT_EQ(copy.Appearance().GridStyle(), psDashDot);
  EXPECT_TRUE(copy.Appearance().ShowMarks());
  EXPECT_EQ(copy.Appearance().MaxSteps(), 30);
  EXPECT_EQ(copy.Appearance().TitleFont().family(), QStringLiteral("Times New Roman"));
  EXPECT_EQ(copy.Appearance().TitleFont().pointSize(), 12);
  EXPECT_TRUE(copy.Appearance().TitleFont().italic());
  // Decorate never sets the label font, so this checks that an untouched default passes through as
  // well.
  EXPECT_EQ(copy.Appearance().LabelFont().pixelSize(), 9);
  EXPECT_EQ(copy.Dimensions().LeftMargin(), 55);
  EXPECT_EQ(copy.Dimensions().PrintScalePct(), 70);
  EXPECT_EQ(copy.XAxis().Title(), QStringLiteral("temps (Ma)"));
  EXPECT_EQ(copy.XAxis().Min(), 0.5);
  EXPECT_EQ(copy.XAxis().Max(), 4500);
  EXPECT_EQ(copy.XAxis().StepSize(), 500);
  EXPECT_FALSE(copy.XAxis().AutoSizing());
  EXPECT_TRUE(copy.YAxis().LogScale());
  EXPECT_TRUE(copy.YAxis().AutoSizing());
  EXPECT_TRUE(copy.YAxis_Second().ShowAxis());
  EXPECT_EQ(copy.YAxis_Second().OffsetType(), ao_percentage);
  EXPECT_EQ(copy.YAxis_Second().Offset(), 40);
  EXPECT_TRUE(copy.Legend().visible());
  EXPECT_EQ(copy.Legend().Layout(), lsDown);
  EXPECT_EQ(copy.Legend().left(), 77);

  ASSERT_EQ(copy.SeriesCount(), 2);
  const TSeries& a = copy.SeriesAt(0);
  EXPECT_EQ(a.Number(), 1);  // renumbered from 1
  EXPECT_EQ(a.SeriesName(), QStringLiteral("manteau"));
  EXPECT_EQ(a.LineColor(), RGB(1, 2, 3));
  EXPECT_EQ(a.PointShape(), pt_Steps);
  EXPECT_EQ(a.PointSize(), 5);
  EXPECT_EQ(a.ShowInLegend(), 3);
  EXPECT_EQ(a.RegressionType(), 2);
  EXPECT_EQ(a.NumericalTolerance(), 0.01);
  // Series a never had an axis set, so it must point at the copy's own Y axis and not at the
  // source's.
  EXPECT_EQ(a.Axis(), &copy.YAxis());
  ASSERT_EQ(a.Count(), 50);
  const TDataPoint* p = a.FirstPoint();
  // Both point lists are walked together; the counts were already checked to be equal.
  for (const TDataPoint* q = source.Series(4).FirstPoint(); q; q = q->Next, p = p->Next) {
    EXPECT_EQ(p->X, q->X);  // every bit of every value
    EXPECT_EQ(p->Y, q->Y);
  }
  const TSeries& b = copy.SeriesAt(1);
  EXPECT_EQ(b.Number(), 2);
  EXPECT_EQ(b.Axis(), &copy.YAxis_Second());
  EXPECT_TRUE(b.AutoZero());

  ASSERT_EQ(copy.MarkCount(), 2);
  // Mark 2 comes first even though mark 5 was set first.
  EXPECT_EQ(copy.MarkAt(0).Number, 2);
  const TGraphMark& m = copy.MarkAt(1);
  EXPECT_EQ(m.Number, 5);
  EXPECT_EQ(m.Color, RGB(200, 0, 0));
  EXPECT_EQ(m.Caption, QStringLiteral("événement"));
  EXPECT_EQ(m.MarkType, 3);
  EXPECT_EQ(m.WhenDrawn, 1);
  EXPECT_EQ(m.X2, 3);
  EXPECT_EQ(m.Y2, 4);
}

TEST(GraphStream, WithoutDataAndWithoutSeries) {
  TGraphModel source, copy;
  Decorate(source);
  QByteArray stream;
  // Saving with false keeps the series and their settings but drops their points.
  SaveToStream(source, stream, false);
  LoadFromStream(copy, stream);
  ASSERT_EQ(copy.SeriesCount(), 2);
  EXPECT_EQ(copy.SeriesAt(0).Count(), 0);
  EXPECT_EQ(copy.SeriesAt(0).SeriesName(), QStringLiteral("manteau"));

  TGraphModel empty;
  stream.clear();
  SaveToStream(empty, stream, true);
  // ... "I" 0, "I" 0, then the raw skip count 0.
  EXPECT_TRUE(stream.endsWith(Bytes({6, 1, 'I', 2, 0, 6, 1, 'I', 2, 0, 0, 0, 0, 0})));
  // The copy still holds two series at this point. Loading the empty stream leaves none, which
  // shows that a load replaces the previous content.
  LoadFromStream(copy, stream);
  EXPECT_EQ(copy.SeriesCount(), 0);
  EXPECT_EQ(copy.MarkCount(), 0);
}

TEST(GraphStream, HeaderErrorsAndUnknownTags) {
  TGraphModel graph;
  auto load = [&](const QString& header) {
    QByteArray stream;
    typed::WriteString(stream, header);
    LoadFromStream(graph, stream);
  };
  // A header of the right kind with an unknown version is reported differently from a header that
  // is not a graph at all.
  ExpectError([&] { load(QStringLiteral("plgr13.01")); }, "Wrong Graph version");
  ExpectError([&] { load(QStringLiteral("graph")); }, "Not a valid graph file");
  // An empty stream already fails while the header is being read.
  ExpectError([&] { LoadFromStream(graph, QByteArray()); }, "Erreur de lecture du flux");

  // An item of an unknown tag in the Appearance section is passed over.
  TGraphModel source;
  source.Appearance().SetGraphTitle(QStringLiteral("titre"));
  QByteArray stream;
  SaveToStream(source, stream, true);
  QByteArray extra;
  // A font item and a string item with tags that the Appearance section does not know are placed
  // ahead of its own items. The title after them must still load.
  TPlotWriter(extra).WriteFontItem(42, QString(), QFont());
  TPlotWriter(extra).WriteStringItem(43, QString(), QStringLiteral("?"));
  const int afterSectionName = 11 + 5 + 12;  // header, then tag 99 "Appearance"
  stream.insert(afterSectionName, extra);
  LoadFromStream(graph, stream);
  EXPECT_EQ(graph.Appearance().GraphTitle(), QStringLiteral("titre"));
}

TEST(GraphStream, StoredPropertiesAndTheirFilingErrors) {
  TGraphModel source, copy;
  Decorate(source);
  const TStoredGraphProperties stored = WriteStoredProperties(source);
  // The stored form carries the series and marks as separate blocks, each with its count.
  EXPECT_EQ(stored.SeriesCount, 2);
  EXPECT_EQ(stored.MarkCount, 2);
  ReadStoredProperties(copy, stored);
  EXPECT_EQ(copy.SeriesCount(), 2);
  EXPECT_EQ(copy.MarkCount(), 2);

  // Each tampered copy makes a count disagree with the stored blocks, and each is refused with its
  // own message.
  TStoredGraphProperties wrong = stored;
  wrong.SeriesCount = 0;
  ExpectError([&] { ReadStoredProperties(copy, wrong); }, "internal filing error: TPlotGraph");
  wrong = stored;
  wrong.SeriesInfo.clear();
  wrong.MarkCount = 0;
  ExpectError([&] { ReadStoredProperties(copy, wrong); }, "internal filing error2: TPlotGraph");
}

QByteArray Fixture(const char* name) {
  QFile file(QStringLiteral(HALVORA_TEST_DATA "/") + QLatin1String(name));
  // A missing file is recorded as a failure and yields an empty array, so the comparison that
  // follows fails too.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// Streams written before the sections were described as tables: today's writer must give the
// same bytes, from the same graph and from what it reads back.
TEST(GraphStream, ByteForByteTheStreamsOfEarlierWriters) {
  TGraphModel decorated;
  // DecorateEverything comes from the test support code and builds the graph that the fixtures
  // were written from.
  testing::DecorateEverything(decorated);
  QByteArray withoutPoints, withPoints;
  SaveToStream(decorated, withoutPoints, false);
  SaveToStream(decorated, withPoints, true);
  EXPECT_EQ(withoutPoints, Fixture("graph_decorated_no_points.stream"));
  EXPECT_EQ(withPoints, Fixture("graph_decorated.stream"));
  const TStoredGraphProperties stored = WriteStoredProperties(decorated);
  EXPECT_EQ(stored.SeriesInfo, Fixture("graph_decorated_series.stream"));
  EXPECT_EQ(stored.MarksInfo, Fixture("graph_decorated_marks.stream"));

  // Each fixture is read and written again with the same data flag, and it must come back
  // identical.
  for (const auto& [name, withData] :
       {std::pair{"graph_default.stream", true}, std::pair{"graph_decorated.stream", true},
        std::pair{"graph_decorated_no_points.stream", false}}) {
    const QByteArray stored = Fixture(name);
    TGraphModel read;
    LoadFromStream(read, stored);
    QByteArray again;
    SaveToStream(read, again, withData);
    EXPECT_EQ(again, stored) << name;
  }
}

// Values other than `now` that a property of that type can take.
std::vector<TStreamValue> Candidates(char type, const TStreamValue& now) {
  // 'B' gets only the negation, and 'D' adds to the current value so that it differs. 'S' extends
  // the text with an accented letter, a separator, a tab and a quote, or tries the empty string.
  // Any other letter is treated as a font.
  switch (type) {
    case 'B':
      return {!std::get<bool>(now)};
    case 'I':
      // The integers are fixed, so a candidate equal to the current value is skipped and the next
      // one is tried if a setter does not keep it.
      return {1, 2, 7, 60};
    case 'D':
      return {std::get<double>(now) + 0.375, -2.5e-7, 6.02214076e23};
    case 'S':
      return {std::get<QString>(now) + QStringLiteral("é;\t\"x"), QString()};
    default: {
      QFont font(QStringLiteral("Courier New"));
      font.setPointSize(13);
      font.setItalic(true);
      font.setStrikeOut(true);
      return {font};
    }
  }
}

// For every item of the table that is written: a fresh object with that item changed is written
// and read back into another fresh object, and every item reads the same in both.
template <typename Object, typename Make>
void RoundTripEveryItem(const char* section, const TStreamTable<Object>& table, Make make) {
  for (const TStreamItem<Object>& item : table) {
    // Items without a getter are neither changed nor compared.
    if (!item.Get) continue;
    const auto source = make();
    const TStreamValue before = item.Get(*source);
    bool changed = false;
    for (const TStreamValue& candidate : Candidates(item.Type, before)) {
      if (candidate == before) continue;
      item.Set(*source, candidate);
      // The first candidate that the setter keeps ends the search. If none is kept, the item is
      // reported but is still round-tripped.
      if ((changed = item.Get(*source) == candidate)) break;
    }
    EXPECT_TRUE(changed) << section << ": " << item.Name << " takes none of the candidates";
    QByteArray bytes;
    TPlotWriter writer(bytes);
    // The whole table is written, so a change to one item must not disturb the reading of any
    // other item.
    WriteItems(writer, *source, table);
    const auto copy = make();
    TByteReader in(bytes);
    TPlotReader reader(in);
    ReadItems(reader, *copy, table);
    // Every written byte must be consumed by reading the same table.
    EXPECT_EQ(in.Remaining(), 0) << section << ": " << item.Name;
    for (const TStreamItem<Object>& other : table) {
      if (!other.Get) continue;
      EXPECT_TRUE(other.Get(*copy) == other.Get(*source))
          << section << ": " << other.Name << " after a change of " << item.Name;
    }
  }
}

TEST(GraphStream, EveryItemOfEverySectionRoundTrips) {
  const QFont font(QStringLiteral("Arial"));
  RoundTripEveryItem("Appearance", AppearanceItems(),
                     [&] { return std::make_unique<TAppearance>(font); });
  RoundTripEveryItem("Dimensions", DimensionsItems(),
                     [] { return std::make_unique<TDimensions>(nullptr); });
  // The axis table is run for two kinds of axis.
  for (TAxis::TKind kind : {TAxis::TKind::X, TAxis::TKind::Y2})
    RoundTripEveryItem("Axis", AxisItems(), [kind] { return std::make_unique<TAxis>(kind); });
  RoundTripEveryItem("Legend", LegendItems(),
                     [&] { return std::make_unique<TLegend>(font, colors::White, 180); });
  // Each series receives the addresses of y and y2, so they are declared outside the lambda and
  // outlive every series it makes.
  TAxis y(TAxis::TKind::Y), y2(TAxis::TKind::Y2);
  RoundTripEveryItem("Series", SeriesItems(),
                     [&] { return std::make_unique<TSeries>(3, &y, &y2); });
  RoundTripEveryItem("Data series", TDataSeries::StreamItems(),
                     [] { return std::make_unique<TDataSeries>(); });
  RoundTripEveryItem("Mark", MarkItems(), [] { return std::make_unique<TGraphMark>(); });
}

}  // namespace
}  // namespace halvora
