/*
 * Declares the three settings parts a graph holds: appearance (colors, fonts, step counts, the
 * cross and display flags), dimensions (margins, offsets, tick length, print placement) and legend
 * (box position, size, layout, font). Each part derives from TGraphPart and reports changes
 * through Notify. Most changes report TGraphChange::Look, while the setters for duplicates, the
 * error caption and fonts edited in place pick other kinds. The print flags and the legend font
 * setter store their values without any notice.
 */
#pragma once

// The appearance, dimensions and legend settings of a graph. A change tells the part's listeners
// (the graph model, and through it the views) what it asks of the views.

#include <QFont>
#include <QString>
#include <cstdint>

#include "platform/color.h"
#include "plot/model/listeners.h"
#include "plot/model/plot_types.h"

namespace halvora {

// A distance or position in pixels as drawn, held within ±20000: no surface is larger, and the
// drawing adds such values together without overflow. The settings keep what they were given.
constexpr int Pixels(int value) {
  // For example, 25000 gives 20000 and -30000 gives -20000; values in range pass through
  // unchanged.
  return value < -20000 ? -20000 : value > 20000 ? 20000 : value;
}

// Its setters notify even when the value is unchanged, except for marks and the cross settings,
// which return early on equal values.
class TAppearance : public TGraphPart {
 public:
  explicit TAppearance(const QFont& controlFont);
  // The defaulted comparison covers the TGraphPart base and every member, the fonts and both
  // strings included.
  bool operator==(const TAppearance&) const = default;

  bool AllowDuplicates() const { return allowDuplicates_; }
  void SetAllowDuplicates(bool value);
  TColor AxesColor() const { return axesColor_; }
  void SetAxesColor(TColor value);
  TColor BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(TColor value);
  TColor MarginColor() const { return marginColor_; }
  void SetMarginColor(TColor value);
  bool PrintBkgndColor() const { return printBkgndColor_; }
  // Stored without a notice, so no repaint follows the change.
  void SetPrintBkgndColor(bool value) { printBkgndColor_ = value; }
  const QString& ErrorCaption() const { return errorCaption_; }
  void SetErrorCaption(const QString& value);
  TColor GridColor() const { return gridColor_; }
  void SetGridColor(TColor value);
  TPenStyle GridStyle() const { return gridStyle_; }
  void SetGridStyle(TPenStyle value);
  bool ShowGraphLabels() const { return showGraphLabels_; }
  void SetShowGraphLabels(bool value);
  bool PlotOffGraph() const { return plotOffGraph_; }
  void SetPlotOffGraph(bool value);
  bool ShowMarks() const { return showMarks_; }
  void SetShowMarks(bool value);
  bool ShowTicks() const { return showTicks_; }
  void SetShowTicks(bool value);
  const QString& GraphTitle() const { return graphTitle_; }
  void SetGraphTitle(const QString& value);
  std::uint16_t MinSteps() const { return minSteps_; }
  void SetMinSteps(std::uint16_t value);
  std::uint16_t MaxSteps() const { return maxSteps_; }
  void SetMaxSteps(std::uint16_t value);
  const QFont& TitleFont() const { return titleFont_; }
  void SetTitleFont(const QFont& value);
  const QFont& CaptionFont() const { return captionFont_; }
  void SetCaptionFont(const QFont& value);
  const QFont& LabelFont() const { return labelFont_; }
  void SetLabelFont(const QFont& value);
  // Fonts changed in place; a changed caption font repaints like a new one.
  QFont& TitleFontRef() { return titleFont_; }
  // Edits through these mutable references send no notice by themselves.
  QFont& LabelFontRef() { return labelFont_; }
  void CaptionFontChanged();
  bool CrossAtZero() const { return crossAtZero_; }
  void SetCrossAtZero(bool value);
  TColor CrossColor() const { return crossColor_; }
  void SetCrossColor(TColor value);
  std::uint16_t Crosslength() const { return crosslength_; }
  void SetCrosslength(std::uint16_t value);
  bool PrintLineStyle() const { return printLineStyle_; }
  void SetPrintLineStyle(bool value) { printLineStyle_ = value; }

 private:
  // Every repaint request from this part goes out as this one change kind.
  void Paint() const { Notify(TGraphChange::Look); }

  bool allowDuplicates_ = false;
  TColor axesColor_ = colors::Black;
  TColor backgroundColor_ = colors::White;
  TColor marginColor_ = colors::White;
  bool printBkgndColor_ = false;
  QString errorCaption_ = QStringLiteral("MAX/MIN VALUES INCONSISTENT");
  TColor gridColor_ = colors::Silver;
  TPenStyle gridStyle_ = psDot;
  bool showGraphLabels_ = true;
  bool plotOffGraph_ = false;
  bool showMarks_ = false;
  bool showTicks_ = true;
  QString graphTitle_ = QStringLiteral("PlotGraph 3.01");
  // The defaults satisfy both step setters: 5 < 50/2.5 = 20, and 50 > 5 × 2.5 with 50 ≤ 90.
  std::uint16_t minSteps_ = 5;
  std::uint16_t maxSteps_ = 50;
  QFont titleFont_, captionFont_, labelFont_;
  bool crossAtZero_ = true;
  TColor crossColor_ = colors::Red;
  std::uint16_t crosslength_ = 4;
  bool printLineStyle_ = true;
};

// Holds layout values in pixels and print placement in percent. Unlike the legend's Store, its
// Store notifies on every call, even for an equal value.
class TDimensions : public TGraphPart {
 public:
  // A tick length of 0 switches the ticks of `appearance` off.
  explicit TDimensions(TAppearance* appearance) : appearance_(appearance) {}
  // The comparison includes the appearance_ pointer, so two dimension parts are equal only when
  // they are tied to the same appearance.
  bool operator==(const TDimensions&) const = default;

  std::uint16_t LeftMargin() const { return leftMargin_; }
  void SetLeftMargin(std::uint16_t value) { Store(leftMargin_, value); }
  std::uint16_t RightMargin() const { return rightMargin_; }
  void SetRightMargin(std::uint16_t value) { Store(rightMargin_, value); }
  std::uint16_t TopMargin() const { return topMargin_; }
  void SetTopMargin(std::uint16_t value) { Store(topMargin_, value); }
  std::uint16_t BottomMargin() const { return bottomMargin_; }
  void SetBottomMargin(std::uint16_t value) { Store(bottomMargin_, value); }
  std::uint16_t TickLength() const { return tickLength_; }
  void SetTickLength(std::uint16_t value);
  int XAxisTitleOffset() const { return xAxisTitleOffset_; }
  void SetXAxisTitleOffset(int value) { Store(xAxisTitleOffset_, value); }
  int YAxisTitleOffset() const { return yAxisTitleOffset_; }
  void SetYAxisTitleOffset(int value) { Store(yAxisTitleOffset_, value); }
  int XAxisLabelOffset() const { return xAxisLabelOffset_; }
  void SetXAxisLabelOffset(int value) { Store(xAxisLabelOffset_, value); }
  int YAxisLabelOffset() const { return yAxisLabelOffset_; }
  void SetYAxisLabelOffset(int value) { Store(yAxisLabelOffset_, value); }
  int GraphTitleOffset() const { return graphTitleOffset_; }
  void SetGraphTitleOffset(int value) { Store(graphTitleOffset_, value); }
  std::uint16_t PrintScalePct() const { return printScalePct_; }
  void SetPrintScalePct(std::uint16_t value);
  std::uint16_t PrintXOffsetPct() const { return printXOffsetPct_; }
  void SetPrintXOffsetPct(std::uint16_t value);
  std::uint16_t PrintYOffsetPct() const { return printYOffsetPct_; }
  void SetPrintYOffsetPct(std::uint16_t value);

 private:
  template <typename T>
  void Store(T& field, T value) {
    field = value;
    Paint();
  }
  void Paint() const { Notify(TGraphChange::Look); }

  // May be null; SetTickLength then only stores the length and repaints.
  TAppearance* appearance_;
  std::uint16_t leftMargin_ = 40, rightMargin_ = 15, topMargin_ = 30, bottomMargin_ = 40;
  std::uint16_t tickLength_ = 4;
  int xAxisTitleOffset_ = 4, yAxisTitleOffset_ = 4;
  int xAxisLabelOffset_ = 2, yAxisLabelOffset_ = 2;
  int graphTitleOffset_ = 7;
  // These defaults lie within the print setters' limits: 90 is in 20..100, and 5 and 20 are at
  // most 100.
  std::uint16_t printScalePct_ = 90, printXOffsetPct_ = 5, printYOffsetPct_ = 20;
};

// Its Store skips unchanged values, and unlike the other two parts it declares no comparison.
class TLegend : public TGraphPart {
 public:
  TLegend(const QFont& controlFont, TColor color, int width);

  bool visible() const { return visible_; }
  void Setvisible(bool value) { Store(visible_, value); }
  TColor color() const { return color_; }
  void Setcolor(TColor value) { Store(color_, value); }
  TBorderStyle borderStyle() const { return borderStyle_; }
  void SetborderStyle(TBorderStyle value) { Store(borderStyle_, value); }
  TLegendStyle Layout() const { return layout_; }
  void SetLayout(TLegendStyle value) { Store(layout_, value); }
  int top() const { return top_; }
  void Settop(int value) { Store(top_, value); }
  int left() const { return left_; }
  void Setleft(int value) { Store(left_, value); }
  int width() const { return width_; }
  void Setwidth(int value) { Store(width_, value); }
  int height() const { return height_; }
  void Setheight(int value) { Store(height_, value); }
  const QFont& font() const { return font_; }
  // Stores the font with no notice at all; only FontChanged reports a font edit.
  void Setfont(const QFont& value) { font_ = value; }
  // The font changed in place: repaints as a new caption font does.
  QFont& fontRef() { return font_; }
  void FontChanged();
  int SymbolSpace() const { return symbolSpace_; }
  void SetSymbolSpace(int value) { Store(symbolSpace_, value); }
  int XMargin() const { return xMargin_; }
  void SetXMargin(int value) { Store(xMargin_, value); }
  int YMargin() const { return yMargin_; }
  void SetYMargin(int value) { Store(yMargin_, value); }

 private:
  template <typename T>
  void Store(T& field, T value) {
    if (field == value) return;
    field = value;
    Paint();
  }
  void Paint() const { Notify(TGraphChange::Look); }

  // A legend starts hidden.
  bool visible_ = false;
  TColor color_;
  TBorderStyle borderStyle_ = bsNone;
  TLegendStyle layout_ = lsAcross;
  // width_ has no default: it comes only from the constructor, like color_.
  int top_ = 10, left_ = 10, width_, height_ = 20;
  QFont font_;
  int symbolSpace_ = 20, xMargin_ = 10, yMargin_ = 5;
};

}  // namespace halvora
