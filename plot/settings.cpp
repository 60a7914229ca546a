/*
 * Holds a graph's appearance, dimension and legend settings, each setter storing its value and
 * then asking the graph to repaint. The repaint goes through the graph's PaintIfPlotting, so with
 * Plotting off a change is only stored and shows at the next paint. Step counts are accepted only
 * inside limits tied to each other, and the print percentages are clamped without a repaint. A
 * settings object made without a graph only stores its values.
 */
#include "plot/settings.h"

#include <algorithm>

#include "plot/plot_graph.h"

namespace halvora {

TAppearance::TAppearance(TPlotGraph* graph, const QFont& controlFont)
    : graph_(graph), titleFont_(controlFont), captionFont_(controlFont), labelFont_(controlFont) {}

// Without a graph nothing is drawn; with one, a change while Plotting is off waits for a later
// paint.
void TAppearance::Paint() {
  if (graph_) graph_->PaintIfPlotting();
}

void TAppearance::SetAllowDuplicates(bool value) {
  allowDuplicates_ = value;
  if (!graph_) return;
  // Every existing series takes the new setting at once, not only series made later.
  graph_->ForEachSeries([value](TSeries& s) { s.SetDuplicatesAllowed(value); });
  graph_->Paint();  // at once, whatever Plotting says
}

void TAppearance::SetAxesColor(TColor value) {
  axesColor_ = value;
  Paint();
}

void TAppearance::SetBackgroundColor(TColor value) {
  backgroundColor_ = value;
  Paint();
}

void TAppearance::SetMarginColor(TColor value) {
  marginColor_ = value;
  Paint();
}

void TAppearance::SetErrorCaption(const QString& value) {
  errorCaption_ = value;
  // Only an invalid scale shows the caption.
  if (graph_ && !graph_->ScalesValid()) Paint();
}

void TAppearance::SetGridColor(TColor value) {
  gridColor_ = value;
  Paint();
}

void TAppearance::SetGridStyle(TPenStyle value) {
  gridStyle_ = value;
  Paint();
}

void TAppearance::SetShowGraphLabels(bool value) {
  showGraphLabels_ = value;
  Paint();
}

void TAppearance::SetPlotOffGraph(bool value) {
  plotOffGraph_ = value;
  Paint();
}

void TAppearance::SetShowMarks(bool value) {
  // An unchanged value returns early, so setting it again costs no repaint.
  if (value == showMarks_) return;
  showMarks_ = value;
  Paint();
}

void TAppearance::SetShowTicks(bool value) {
  showTicks_ = value;
  Paint();
}

void TAppearance::SetGraphTitle(const QString& value) {
  graphTitle_ = value;
  Paint();
}

void TAppearance::SetMinSteps(std::uint16_t value) {
  // The value must be nonzero and below maxSteps / 2.5, e.g. with maxSteps 20 the limit is 8, so 7
  // is kept and 8 is ignored; a refused value still repaints.
  if (value != 0 && value < maxSteps_ / 2.5) minSteps_ = value;
  Paint();
}

void TAppearance::SetMaxSteps(std::uint16_t value) {
  // The value must exceed minSteps * 2.5 and be at most 90, e.g. with minSteps 4 it must be 11 or
  // more.
  if (value > minSteps_ * 2.5 && value <= 90) maxSteps_ = value;
  Paint();
}

void TAppearance::SetTitleFont(const QFont& value) {
  titleFont_ = value;
  Paint();
}

void TAppearance::SetCaptionFont(const QFont& value) {
  captionFont_ = value;
  Paint();
}

void TAppearance::SetLabelFont(const QFont& value) {
  labelFont_ = value;
  Paint();
}

void TAppearance::CaptionFontChanged() {
  // Paints only when the graph is not drawing on a printer.
  if (graph_ && !graph_->DrawingOnPrinter()) Paint();
}

void TAppearance::SetCrossAtZero(bool value) {
  if (value == crossAtZero_) return;
  crossAtZero_ = value;
  Paint();
}

void TAppearance::SetCrossColor(TColor value) {
  if (value == crossColor_) return;
  crossColor_ = value;
  Paint();
}

void TAppearance::SetCrosslength(std::uint16_t value) {
  if (value == crosslength_) return;
  crosslength_ = value;
  Paint();
}

void TDimensions::Paint() {
  if (graph_) graph_->PaintIfPlotting();
}

void TDimensions::SetTickLength(std::uint16_t value) {
  tickLength_ = value;
  // A zero length also switches the ticks off, and that setter repaints on its own, so this can
  // paint twice.
  if (value == 0 && graph_) graph_->Appearance().SetShowTicks(false);
  Paint();
}

void TDimensions::SetPrintScalePct(std::uint16_t value) {
  // Clamped to 20..100, e.g. 5 becomes 20 and 150 becomes 100; stored without a repaint.
  printScalePct_ = std::clamp<std::uint16_t>(value, 20, 100);
}

void TDimensions::SetPrintXOffsetPct(std::uint16_t value) {
  // Capped at 100, with no lower bound needed for an unsigned value.
  printXOffsetPct_ = std::min<std::uint16_t>(value, 100);
}

void TDimensions::SetPrintYOffsetPct(std::uint16_t value) {
  printYOffsetPct_ = std::min<std::uint16_t>(value, 100);
}

TLegend::TLegend(TPlotGraph* graph, const QFont& controlFont, TColor color, int width)
    : graph_(graph), color_(color), width_(width), font_(controlFont) {}

void TLegend::Paint() {
  if (graph_) graph_->PaintIfPlotting();
}

void TLegend::FontChanged() {
  if (graph_ && !graph_->DrawingOnPrinter()) Paint();
}

}  // namespace halvora
