// A whole graph in the keyed byte stream: settings, axes, legend, series and marks.

#include <QtEndian>

#include "platform/errors.h"
#include "plot/graph_properties.h"
#include "plot/plot_graph.h"
#include "plot/plot_stream.h"

namespace halvora {

namespace {

// A section opens with key 99, no name and the section's name as its value. Each reader meets key
// 99 as an unknown key and skips its value, so the name is never checked on reading.
void Section(TPlotWriter& w, const char* name) {
  w.WriteStringItem(99, QString(), QString::fromLatin1(name));
}

// Keys 1 to 22 without 6. Key 0 is left for the end of the section, where each reader's loop
// stops.
void WriteAppearance(TPlotWriter& w, TAppearance& a) {
  Section(w, "Appearance");
  w.WriteBooleanItem(1, QStringLiteral("DuplicatesAllowed"), a.AllowDuplicates());
  w.WriteIntegerItem(2, QStringLiteral("AxesColor"), static_cast<std::int32_t>(a.AxesColor()));
  w.WriteIntegerItem(3, QStringLiteral("Color"), static_cast<std::int32_t>(a.BackgroundColor()));
  w.WriteIntegerItem(4, QStringLiteral("MarginColor"), static_cast<std::int32_t>(a.MarginColor()));
  w.WriteBooleanItem(5, QStringLiteral("PrintwithBackground"), a.PrintBkgndColor());
  w.WriteIntegerItem(7, QStringLiteral("GridColor"), static_cast<std::int32_t>(a.GridColor()));
  w.WriteIntegerItem(8, QStringLiteral("GridLineStyle"), a.GridStyle());
  w.WriteBooleanItem(9, QStringLiteral("GridLabelsShown"), a.ShowGraphLabels());
  w.WriteBooleanItem(10, QStringLiteral("ShowPointsOutsidePlotArea"), a.PlotOffGraph());
  w.WriteBooleanItem(11, QStringLiteral("MarksAreShown"), a.ShowMarks());
  w.WriteBooleanItem(12, QStringLiteral("TicksAreShown"), a.ShowTicks());
  w.WriteStringItem(13, QStringLiteral("TitleOfGraph"), a.GraphTitle());
  w.WriteIntegerItem(14, QStringLiteral("MinimumStepsShown"), a.MinSteps());
  w.WriteIntegerItem(15, QStringLiteral("MaximumStepsShown"), a.MaxSteps());
  w.WriteFontItem(16, QStringLiteral("FontForAxesTitles"), a.TitleFont());
  w.WriteFontItem(17, QStringLiteral("FontForTitle"), a.CaptionFont());
  w.WriteFontItem(18, QStringLiteral("FontForLabels"), a.LabelFont());
  w.WriteBooleanItem(19, QStringLiteral("ShowCrossAtZero"), a.CrossAtZero());
  w.WriteIntegerItem(20, QStringLiteral("ColorOfCross"), static_cast<std::int32_t>(a.CrossColor()));
  w.WriteIntegerItem(21, QStringLiteral("LengthOfCross"), a.Crosslength());
  w.WriteBooleanItem(22, QStringLiteral("PrintStyleforLines"), a.PrintLineStyle());
  w.WriteEndOfSection();
}

// Keeps the low 24 bits only: 0x12345678 is read as 0x345678.
TColor ReadColor(TPlotReader& r) {
  return static_cast<TColor>(r.ReadIntegerValue()) & 0xFFFFFF;
}

// A value outside psSolid to psDashDotDot is read as psSolid.
TPenStyle ReadPenStyle(TPlotReader& r) {
  const std::int32_t v = r.ReadIntegerValue();
  return v >= psSolid && v <= psDashDotDot ? static_cast<TPenStyle>(v) : psSolid;
}

// Keys may come in any order, a repeated key leaves its last value, and an unknown key has its
// value skipped. A key that is absent keeps the value set by ResetSettings before the read.
void ReadAppearance(TPlotReader& r, TAppearance& a) {
  for (int tag = r.ReadKey(); tag != 0; tag = r.ReadKey()) {
    switch (tag) {
      case 1:
        a.SetAllowDuplicates(r.ReadBooleanValue());
        break;
      case 2:
        a.SetAxesColor(ReadColor(r));
        break;
      case 3:
        a.SetBackgroundColor(ReadColor(r));
        break;
      case 4:
        a.SetMarginColor(ReadColor(r));
        break;
      case 5:
        a.SetPrintBkgndColor(r.ReadBooleanValue());
        break;
      // Key 6 is accepted here, though WriteAppearance writes none.
      case 6:
        a.SetErrorCaption(r.ReadStringValue());
        break;
      case 7:
        a.SetGridColor(ReadColor(r));
        break;
      case 8:
        a.SetGridStyle(ReadPenStyle(r));
        break;
      case 9:
        a.SetShowGraphLabels(r.ReadBooleanValue());
        break;
      case 10:
        a.SetPlotOffGraph(r.ReadBooleanValue());
        break;
      case 11:
        a.SetShowMarks(r.ReadBooleanValue());
        break;
      case 12:
        a.SetShowTicks(r.ReadBooleanValue());
        break;
      case 13:
        a.SetGraphTitle(r.ReadStringValue());
        break;
      case 14:
        // The cast keeps the low 16 bits: 70000 is read as 4464.
        a.SetMinSteps(static_cast<std::uint16_t>(r.ReadIntegerValue()));
        break;
      case 15:
        a.SetMaxSteps(static_cast<std::uint16_t>(r.ReadIntegerValue()));
        break;
      case 16: {
        // ReadFontValue fills a copy of the current font, and that copy is then set.
        QFont font = a.TitleFont();
        r.ReadFontValue(font);
        a.SetTitleFont(font);
        break;
      }
      case 17: {
        QFont font = a.CaptionFont();
        r.ReadFontValue(font);
        a.SetCaptionFont(font);
        break;
      }
      case 18: {
        QFont font = a.LabelFont();
        r.ReadFontValue(font);
        a.SetLabelFont(font);
        break;
      }
      case 19:
        a.SetCrossAtZero(r.ReadBooleanValue());
        break;
      case 20:
        a.SetCrossColor(ReadColor(r));
        break;
      case 21:
        a.SetCrosslength(static_cast<std::uint16_t>(r.ReadIntegerValue()));
        break;
      case 22:
        a.SetPrintLineStyle(r.ReadBooleanValue());
        break;
      default:
        r.SkipValue();
        break;
    }
  }
}

void WriteDimensions(TPlotWriter& w, TDimensions& d) {
  Section(w, "Dimensions");
  w.WriteIntegerItem(1, QStringLiteral("BottomMargin"), d.BottomMargin());
  w.WriteIntegerItem(2, QStringLiteral("LeftMargin"), d.LeftMargin());
  w.WriteIntegerItem(3, QStringLiteral("RightMargin"), d.RightMargin());
  w.WriteIntegerItem(4, QStringLiteral("TopMargin"), d.TopMargin());
  w.WriteIntegerItem(5, QStringLiteral("TickLength"), d.TickLength());
  w.WriteIntegerItem(6, QStringLiteral("XAxisTitleOffset"), d.XAxisTitleOffset());
  w.WriteIntegerItem(7, QStringLiteral("XAxisLabelOffset"), d.XAxisLabelOffset());
  w.WriteIntegerItem(8, QStringLiteral("YAxisTitleOffset"), d.YAxisTitleOffset());
  w.WriteIntegerItem(9, QStringLiteral("YAxisLabelOffset"), d.YAxisLabelOffset());
  w.WriteIntegerItem(10, QStringLiteral("GraphTitleOffset"), d.GraphTitleOffset());
  w.WriteIntegerItem(11, QStringLiteral("PrintXOffsetPct"), d.PrintXOffsetPct());
  w.WriteIntegerItem(12, QStringLiteral("PrintYOffsetPct"), d.PrintYOffsetPct());
  w.WriteIntegerItem(13, QStringLiteral("PrintScalePct"), d.PrintScalePct());
  w.WriteEndOfSection();
}

// Truncates to 16 bits: −1 becomes 65535. The margins, tick length and print percentages are read
// through it; the offsets are read at full width.
std::uint16_t Word(TPlotReader& r) {
  return static_cast<std::uint16_t>(r.ReadIntegerValue());
}

void ReadDimensions(TPlotReader& r, TDimensions& d) {
  for (int tag = r.ReadKey(); tag != 0; tag = r.ReadKey()) {
    switch (tag) {
      case 1:
        d.SetBottomMargin(Word(r));
        break;
      case 2:
        d.SetLeftMargin(Word(r));
        break;
      case 3:
        d.SetRightMargin(Word(r));
        break;
      case 4:
        d.SetTopMargin(Word(r));
        break;
      case 5:
        d.SetTickLength(Word(r));
        break;
      case 6:
        d.SetXAxisTitleOffset(r.ReadIntegerValue());
        break;
      case 7:
        d.SetXAxisLabelOffset(r.ReadIntegerValue());
        break;
      case 8:
        d.SetYAxisTitleOffset(r.ReadIntegerValue());
        break;
      case 9:
        d.SetYAxisLabelOffset(r.ReadIntegerValue());
        break;
      case 10:
        d.SetGraphTitleOffset(r.ReadIntegerValue());
        break;
      case 11:
        d.SetPrintXOffsetPct(Word(r));
        break;
      case 12:
        d.SetPrintYOffsetPct(Word(r));
        break;
      case 13:
        d.SetPrintScalePct(Word(r));
        break;
      default:
        r.SkipValue();
        break;
    }
  }
}

void WriteAxis(TPlotWriter& w, TAxis& a) {
  Section(w, "Axis");
  w.WriteStringItem(1, QStringLiteral("AxisTitle"), a.Title());
  w.WriteIntegerItem(2, QStringLiteral("NumberOfDecimals"), a.LabelDecimals());
  w.WriteBooleanItem(3, QStringLiteral("AdjustDecPlaces"), a.AutoLabelDecimals());
  w.WriteIntegerItem(4, QStringLiteral("LogDivisions"), a.LogCycleDivisions());
  w.WriteBooleanItem(5, QStringLiteral("useLogScale"), a.LogScale());
  w.WriteFloatItem(6, QStringLiteral("Max"), a.Max());
  w.WriteFloatItem(7, QStringLiteral("Min"), a.Min());
  w.WriteFloatItem(8, QStringLiteral("TickSpace"), a.StepSize());
  w.WriteFloatItem(9, QStringLiteral("MinimumScale"), a.MinScaleLength());
  w.WriteBooleanItem(10, QStringLiteral("ShowAsTime"), a.ShowAsTime());
  w.WriteStringItem(11, QStringLiteral("TimeFormat"), a.DateTimeFormat());
  w.WriteIntegerItem(12, QStringLiteral("TimeTickMode"), a.DateTickType());
  w.WriteBooleanItem(13, QStringLiteral("AxisVisible"), a.ShowAxis());
  w.WriteBooleanItem(14, QStringLiteral("FlipAxis"), a.Reversed());
  w.WriteIntegerItem(15, QStringLiteral("OffsetMode"), a.OffsetType());
  w.WriteFloatItem(16, QStringLiteral("OffSetValue"), a.Offset());
  w.WriteBooleanItem(17, QStringLiteral("ShowGridlines"), a.Gridlines());
  w.WriteBooleanItem(18, QStringLiteral("AllowAutoSize"), a.AutoSizing());
  w.WriteBooleanItem(19, QStringLiteral("AllowTickRescale"), a.AutoStepping());
  w.WriteEndOfSection();
}

void ReadAxis(TPlotReader& r, TAxis& a) {
  for (int tag = r.ReadKey(); tag != 0; tag = r.ReadKey()) {
    switch (tag) {
      case 1:
        a.SetTitle(r.ReadStringValue());
        break;
      case 2:
        a.SetLabelDecimals(r.ReadIntegerValue());
        break;
      case 3:
        a.SetAutoLabelDecimals(r.ReadBooleanValue());
        break;
      case 4:
        // Clamped to 0 to 9 before the cast.
        a.SetLogCycleDivisions(static_cast<std::uint16_t>(std::clamp(r.ReadIntegerValue(), 0, 9)));
        break;
      case 5:
        a.SetLogScale(r.ReadBooleanValue());
        break;
      case 6:
        a.SetMax(r.ReadFloatValue());
        break;
      case 7:
        a.SetMin(r.ReadFloatValue());
        break;
      case 8:
        a.SetStepSize(r.ReadFloatValue());
        break;
      case 9:
        a.SetMinScaleLength(r.ReadFloatValue());
        break;
      case 10:
        a.SetShowAsTime(r.ReadBooleanValue());
        break;
      case 11:
        a.SetDateTimeFormat(r.ReadStringValue());
        break;
      case 12: {
        const std::int32_t v = r.ReadIntegerValue();
        // A tick type outside dt_minute to dt_custom is read as dt_minute.
        a.SetDateTickType(v >= dt_minute && v <= dt_custom ? static_cast<TDateticks>(v)
                                                           : dt_minute);
        break;
      }
      case 13:
        a.SetShowAxis(r.ReadBooleanValue());
        break;
      case 14:
        a.SetReversed(r.ReadBooleanValue());
        break;
      case 15: {
        const std::int32_t v = r.ReadIntegerValue();
        // An offset type outside ao_Minimum to ao_absolute is read as ao_Minimum.
        a.SetOffsetType(v >= ao_Minimum && v <= ao_absolute ? static_cast<TAxisOffsetType>(v)
                                                            : ao_Minimum);
        break;
      }
      case 16:
        a.SetOffset(r.ReadFloatValue());
        break;
      case 17:
        a.SetGridlines(r.ReadBooleanValue());
        break;
      case 18:
        a.SetAutoSizing(r.ReadBooleanValue());
        break;
      case 19:
        a.SetAutoStepping(r.ReadBooleanValue());
        break;
      default:
        r.SkipValue();
        break;
    }
  }
}

void WriteLegend(TPlotWriter& w, TLegend& l) {
  Section(w, "Legend");
  w.WriteBooleanItem(1, QStringLiteral("LegendIsVisible"), l.visible());
  w.WriteIntegerItem(2, QStringLiteral("LegendColor"), static_cast<std::int32_t>(l.color()));
  w.WriteIntegerItem(3, QStringLiteral("borderStyle"), l.borderStyle());
  w.WriteIntegerItem(4, QStringLiteral("LayoutMode"), l.Layout());
  w.WriteIntegerItem(5, QStringLiteral("Legendtop"), l.top());
  w.WriteIntegerItem(6, QStringLiteral("Legendleft"), l.left());
  w.WriteIntegerItem(7, QStringLiteral("Legendwidth"), l.width());
  w.WriteIntegerItem(8, QStringLiteral("Legendheight"), l.height());
  w.WriteFontItem(9, QStringLiteral("Legendfont"), l.font());
  w.WriteIntegerItem(10, QStringLiteral("SpaceForSymbols"), l.SymbolSpace());
  w.WriteIntegerItem(11, QStringLiteral("XMargin"), l.XMargin());
  w.WriteIntegerItem(12, QStringLiteral("YMargin"), l.YMargin());
  w.WriteEndOfSection();
}

void ReadLegend(TPlotReader& r, TLegend& l) {
  for (int tag = r.ReadKey(); tag != 0; tag = r.ReadKey()) {
    switch (tag) {
      case 1:
        l.Setvisible(r.ReadBooleanValue());
        break;
      case 2:
        l.Setcolor(ReadColor(r));
        break;
      case 3:
        // Any value but bsSingle becomes bsNone.
        l.SetborderStyle(r.ReadIntegerValue() == bsSingle ? bsSingle : bsNone);
        break;
      case 4:
        // Any value but lsDown becomes lsAcross.
        l.SetLayout(r.ReadIntegerValue() == lsDown ? lsDown : lsAcross);
        break;
      case 5:
        l.Settop(r.ReadIntegerValue());
        break;
      case 6:
        l.Setleft(r.ReadIntegerValue());
        break;
      case 7:
        l.Setwidth(r.ReadIntegerValue());
        break;
      case 8:
        l.Setheight(r.ReadIntegerValue());
        break;
      case 9: {
        QFont font = l.font();
        r.ReadFontValue(font);
        l.Setfont(font);
        break;
      }
      case 10:
        l.SetSymbolSpace(r.ReadIntegerValue());
        break;
      case 11:
        l.SetXMargin(r.ReadIntegerValue());
        break;
      case 12:
        l.SetYMargin(r.ReadIntegerValue());
        break;
      default:
        r.SkipValue();
        break;
    }
  }
}

}  // namespace

// Each series gets a section of its settings, followed by the series' own block from WriteToFile,
// which holds its points only when withData is set. ReadSeriesRecords reads the same pair in the
// same order.
void WriteSeriesRecords(TPlotGraph& graph, QByteArray& out, bool withData) {
  TPlotWriter w(out);
  for (int i = 0; i < graph.SeriesCount(); ++i) {
    TSeries& s = graph.SeriesAt(i);
    Section(w, "Series");
    w.WriteBooleanItem(1, QString(), s.Active());
    w.WriteBooleanItem(2, QString(), s.ShowLine());
    w.WriteBooleanItem(3, QString(), s.ShowPoints());
    w.WriteBooleanItem(4, QString(), s.FillPoints());
    w.WriteIntegerItem(5, QString(), static_cast<std::int32_t>(s.LineColor()));
    w.WriteIntegerItem(6, QString(), static_cast<std::int32_t>(s.PointColor()));
    w.WriteIntegerItem(7, QString(), static_cast<std::int32_t>(s.BoundColor()));
    w.WriteIntegerItem(8, QString(), s.PointShape());
    w.WriteIntegerItem(9, QString(), s.LineStyle());
    w.WriteIntegerItem(10, QString(), s.PointSize());
    // True unless the series is plotted against the second Y axis; reading maps true to YAxis and
    // false to YAxis_Second.
    w.WriteBooleanItem(11, QStringLiteral("FirstAxis"), s.Axis() != &graph.YAxis_Second());
    w.WriteFloatItem(12, QStringLiteral("UpperBound"), s.UpperBound());
    w.WriteFloatItem(13, QStringLiteral("LowerBound"), s.LowerBound());
    w.WriteIntegerItem(14, QStringLiteral("BoundsMode"), s.BoundsMode());
    w.WriteIntegerItem(15, QStringLiteral("BoundLineMode"), s.BoundLineMode());
    w.WriteIntegerItem(16, QStringLiteral("RegressionLineColor"),
                       static_cast<std::int32_t>(s.RegressionLineColor()));
    w.WriteIntegerItem(17, QStringLiteral("RegressionLineStyle"), s.RegressionLineStyle());
    w.WriteIntegerItem(18, QStringLiteral("ShowInLegend"), s.ShowInLegend());
    w.WriteEndOfSection();
    s.WriteToFile(w, withData);
  }
}

// Series are added with the numbers 1 to count, each before its keys are read. Its own block is
// read by ReadFromFile right after its section ends. `count` must match what was written, or the
// next series starts inside the wrong bytes.
void ReadSeriesRecords(TPlotGraph& graph, TByteReader& in, std::int32_t count) {
  TPlotReader r(in);
  for (std::int32_t i = 1; i <= count; ++i) {
    TSeries& s = graph.AddSeries(i);
    for (int tag = r.ReadKey(); tag != 0; tag = r.ReadKey()) {
      switch (tag) {
        case 1:
          s.SetActive(r.ReadBooleanValue());
          break;
        case 2:
          s.SetShowLine(r.ReadBooleanValue());
          break;
        case 3:
          s.SetShowPoints(r.ReadBooleanValue());
          break;
        case 4:
          s.SetFillPoints(r.ReadBooleanValue());
          break;
        case 5:
          s.SetLineColor(ReadColor(r));
          break;
        case 6:
          s.SetPointColor(ReadColor(r));
          break;
        case 7:
          s.SetBoundColor(ReadColor(r));
          break;
        case 8: {
          const std::int32_t v = r.ReadIntegerValue();
          // A shape outside pt_Square to pt_Steps is read as pt_Square.
          s.SetPointShape(v >= pt_Square && v <= pt_Steps ? static_cast<TPointShape>(v)
                                                          : pt_Square);
          break;
        }
        case 9:
          s.SetLineStyle(ReadPenStyle(r));
          break;
        case 10:
          // Clamped to 0 to 1000 before the 16-bit cast.
          s.SetPointSize(static_cast<std::uint16_t>(std::clamp(r.ReadIntegerValue(), 0, 1000)));
          break;
        case 11:
          s.SetAxis(r.ReadBooleanValue() ? &graph.YAxis() : &graph.YAxis_Second());
          break;
        case 12:
          s.SetUpperBound(r.ReadFloatValue());
          break;
        case 13:
          s.SetLowerBound(r.ReadFloatValue());
          break;
        case 14:
          // Clamped to 0 to 5.
          s.SetBoundsMode(static_cast<std::uint8_t>(std::clamp(r.ReadIntegerValue(), 0, 5)));
          break;
        case 15:
          s.SetBoundLineMode(ReadPenStyle(r));
          break;
        case 16:
          s.SetRegressionLineColor(ReadColor(r));
          break;
        case 17:
          s.SetRegressionLineStyle(ReadPenStyle(r));
          break;
        case 18:
          // Clamped to 0 to 4.
          s.SetShowInLegend(static_cast<std::uint8_t>(std::clamp(r.ReadIntegerValue(), 0, 4)));
          break;
        default:
          r.SkipValue();
          break;
      }
    }
    s.ReadFromFile(r);
  }
}

void WriteMarkSections(TPlotGraph& graph, QByteArray& out) {
  TPlotWriter w(out);
  for (int i = 0; i < graph.MarkCount(); ++i) {
    const TGraphMark& m = graph.MarkAt(i);
    Section(w, "Mark");
    w.WriteIntegerItem(1, QStringLiteral("ID "), m.Number);
    w.WriteFloatItem(2, QStringLiteral("X1Value"), m.X1);
    w.WriteFloatItem(3, QStringLiteral("Y1Value"), m.Y1);
    w.WriteFloatItem(4, QStringLiteral("X2Value"), m.X2);
    w.WriteFloatItem(5, QStringLiteral("Y2Value"), m.Y2);
    w.WriteIntegerItem(6, QStringLiteral("Color"), static_cast<std::int32_t>(m.Color));
    w.WriteStringItem(7, QStringLiteral("Caption"), m.Caption);
    w.WriteIntegerItem(8, QStringLiteral("TypeOfMark"), m.MarkType);
    // Any nonzero WhenDrawn is written as true and read back as 1.
    w.WriteBooleanItem(9, QStringLiteral("WhenDrawn"), m.WhenDrawn != 0);
    w.WriteEndOfSection();
  }
}

// Each mark starts from a default TGraphMark, so a missing key keeps the default. It is handed to
// SetMark only once its section has ended.
void ReadMarkSections(TPlotGraph& graph, TByteReader& in, std::int32_t count) {
  TPlotReader r(in);
  for (std::int32_t i = 0; i < count; ++i) {
    TGraphMark m;
    for (int tag = r.ReadKey(); tag != 0; tag = r.ReadKey()) {
      switch (tag) {
        case 1:
          m.Number = r.ReadIntegerValue();
          break;
        case 2:
          m.X1 = r.ReadFloatValue();
          break;
        case 3:
          m.Y1 = r.ReadFloatValue();
          break;
        case 4:
          m.X2 = r.ReadFloatValue();
          break;
        case 5:
          m.Y2 = r.ReadFloatValue();
          break;
        case 6:
          m.Color = ReadColor(r);
          break;
        case 7:
          m.Caption = r.ReadStringValue();
          break;
        case 8:
          // Clamped to 0 to 3.
          m.MarkType = static_cast<std::uint8_t>(std::clamp(r.ReadIntegerValue(), 0, 3));
          break;
        case 9:
          m.WhenDrawn = r.ReadBooleanValue() ? 1 : 0;
          break;
        default:
          r.SkipValue();
          break;
      }
    }
    graph.SetMark(m.Number, m.Color, m.X1, m.Y1, m.X2, m.Y2, m.Caption, m.MarkType, m.WhenDrawn);
  }
}

namespace {

// A count written as "I" and an integer, or as a string holding the number; one that more
// records than bytes are left for cannot be right.
std::int32_t ReadCount(TByteReader& in) {
  // The kind string decides the form: "I" means an integer follows; any other kind means a string
  // follows, which is trimmed and parsed, and a parse failure raises a conversion error.
  const QString kind = typed::ReadString(in);
  std::int32_t count;
  if (kind == QStringLiteral("I")) {
    count = typed::ReadInteger(in);
  } else {
    bool ok = false;
    count = typed::ReadString(in).trimmed().toInt(&ok);
    if (!ok) throw EPlotError("conversion error");
  }
  // Each record takes at least one byte, so with 120 bytes left a count of 500 is rejected, as is
  // any negative count.
  if (count < 0 || count > in.Remaining()) throw EPlotError("Erreur de lecture du flux");
  return count;
}

// Always the "I" form; ReadCount also accepts the string form.
void WriteCount(QByteArray& out, std::int32_t count) {
  typed::WriteString(out, QStringLiteral("I"));
  typed::WriteInteger(out, count);
}

}  // namespace

// The order here (header, six sections, series count, mark count, series, marks, skip length) is
// the order LoadFromStream reads, and the two must change together. lastWithData_ is kept for
// WriteStoredProperties.
void TPlotGraph::SaveToStream(QByteArray& stream, bool withData) {
  lastWithData_ = withData;
  typed::WriteString(stream, QStringLiteral("plgr03.01"));
  TPlotWriter w(stream);
  WriteAppearance(w, *appearance_);
  WriteDimensions(w, *dimensions_);
  WriteAxis(w, *xAxis_);
  WriteAxis(w, *yAxis_);
  WriteAxis(w, *yAxis2_);
  WriteLegend(w, *legend_);
  WriteCount(stream, SeriesCount());
  WriteCount(stream, MarkCount());
  WriteSeriesRecords(*this, stream, withData);
  WriteMarkSections(*this, stream);
  // Read back by LoadFromStream as a little-endian count of bytes to pass over; zero passes over
  // none.
  const char skip[4] = {0, 0, 0, 0};
  stream.append(skip, 4);
}

// Fresh settings objects built with the widget's font; the legend also takes the new background
// colour. A load calls this before reading, so a key missing from the stream keeps these values.
void TPlotGraph::ResetSettings() {
  const QFont font = this->font();
  appearance_ = std::make_unique<TAppearance>(this, font);
  dimensions_ = std::make_unique<TDimensions>(this);
  legend_ = std::make_unique<TLegend>(this, font, appearance_->BackgroundColor(), 180);
  xAxis_ = std::make_unique<TAxis>(this, TAxis::TKind::X);
  yAxis_ = std::make_unique<TAxis>(this, TAxis::TKind::Y);
  yAxis2_ = std::make_unique<TAxis>(this, TAxis::TKind::Y2);
}

// Plotting is off and loading_ is on for the whole read. TRestore puts both back when the function
// leaves, also when a read throws, so an error never leaves the graph stuck in loading.
void TPlotGraph::LoadFromStream(const QByteArray& stream) {
  const bool plotting = plotting_;
  plotting_ = false;
  loading_ = true;
  struct TRestore {
    TPlotGraph& Graph;
    bool Plotting;
    ~TRestore() {
      Graph.plotting_ = Plotting;
      Graph.loading_ = false;
    }
  } restore{*this, plotting};

  // Series, marks and settings are cleared first, so a failed load leaves a reset graph rather
  // than a mix of old and new.
  FreeAllSeries();
  marks_.clear();
  ResetSettings();
  TByteReader in(stream);
  const QString header = typed::ReadString(in);
  // The header must start with "plgr" and have '0' as its fifth character: "plgr03.01" passes,
  // "plgr13.01" is rejected as a wrong version.
  if (!header.startsWith(QStringLiteral("plgr"))) throw EPlotError("Not a valid graph file");
  if (header.size() < 5 || header[4] != QLatin1Char('0')) throw EPlotError("Wrong Graph version");
  TPlotReader r(in);
  ReadAppearance(r, *appearance_);
  ReadDimensions(r, *dimensions_);
  ReadAxis(r, *xAxis_);
  ReadAxis(r, *yAxis_);
  ReadAxis(r, *yAxis2_);
  ReadLegend(r, *legend_);
  // Both counts come before any series record, matching SaveToStream.
  const std::int32_t seriesCount = ReadCount(in);
  const std::int32_t markCount = ReadCount(in);
  ReadSeriesRecords(*this, in, seriesCount);
  ReadMarkSections(*this, in, markCount);
  // Take(4) reads the skip length that SaveToStream writes; a negative length is rejected, and any
  // bytes it counts are passed over.
  const char* raw = in.Take(4);
  const auto skip = qFromLittleEndian<qint32>(raw);
  if (skip < 0) throw EPlotError("Erreur de lecture du flux");
  in.Skip(skip);

  // Loading ends before the paint below, so that paint is not made during the load. The destructor
  // sets the same values again afterwards.
  restore.Graph.loading_ = false;
  // Only a graph that was plotting before the load is painted again.
  if (plotting) {
    plotting_ = true;
    Paint();
  }
}

void TPlotGraph::Assign(const TPlotGraph& source) {
  QByteArray stream;
  // A copy through a stream with the points included. SaveToStream is not const because it records
  // lastWithData_, so the source's LastWithData() becomes true.
  const_cast<TPlotGraph&>(source).SaveToStream(stream, true);
  LoadFromStream(stream);
}

// A block is written only when its count is nonzero, so an empty count leaves its block empty. The
// series are written with or without points as the graph's last SaveToStream chose.
TStoredGraphProperties WriteStoredProperties(TPlotGraph& graph) {
  TStoredGraphProperties stored;
  stored.SeriesCount = graph.SeriesCount();
  stored.MarkCount = graph.MarkCount();
  if (stored.SeriesCount != 0) WriteSeriesRecords(graph, stored.SeriesInfo, graph.LastWithData());
  if (stored.MarkCount != 0) WriteMarkSections(graph, stored.MarksInfo);
  return stored;
}

// Nothing is cleared first: the stored series and marks are added to those the graph holds. An
// empty block is passed over whatever its count, while a nonempty block with a count of 0 throws.
void ReadStoredProperties(TPlotGraph& graph, const TStoredGraphProperties& stored) {
  if (!stored.SeriesInfo.isEmpty()) {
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
