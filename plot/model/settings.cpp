/*
 * Implements the setters of the three graph settings parts. Each setter stores its value and
 * notifies the part's listeners with a change kind, mostly TGraphChange::Look to ask for a
 * repaint. Some setters skip unchanged values, while others notify on every call. The print
 * settings are only clamped and send no notice. The step counts are checked against each other,
 * and a zero tick length also switches the ticks off in the appearance.
 */
#include "plot/model/settings.h"

#include <algorithm>

namespace halvora {

// All three fonts start as copies of the control's font.
TAppearance::TAppearance(const QFont& controlFont)
    : titleFont_(controlFont), captionFont_(controlFont), labelFont_(controlFont) {}

void TAppearance::SetAllowDuplicates(bool value) {
  allowDuplicates_ = value;
  // The graph passes the rule to every series and paints at once, whatever Plotting says.
  Notify(TGraphChange::Duplicates);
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
  Notify(TGraphChange::ErrorCaption);  // only an invalid scale shows it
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
  // A value is kept only if it is nonzero and below max/2.5. With max 50, values 1 to 19 are
  // stored and 20 is refused, yet a repaint is asked for either way.
  if (value != 0 && value < maxSteps_ / 2.5) minSteps_ = value;
  Paint();
}

void TAppearance::SetMaxSteps(std::uint16_t value) {
  // Max must exceed 2.5 times min and stay at most 90. With min 5, values 13 to 90 are kept and 12
  // is refused.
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
  Notify(TGraphChange::FontInPlace);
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

void TDimensions::SetTickLength(std::uint16_t value) {
  tickLength_ = value;
  // When an appearance was given, a zero length also switches its ticks off, and that call
  // repaints too. A later nonzero length does not switch them back on.
  if (value == 0 && appearance_) appearance_->SetShowTicks(false);
  Paint();
}

void TDimensions::SetPrintScalePct(std::uint16_t value) {
  // Held within 20 to 100 percent: 150 becomes 100 and 5 becomes 20. The print settings notify no
  // one.
  printScalePct_ = std::clamp<std::uint16_t>(value, 20, 100);
}

void TDimensions::SetPrintXOffsetPct(std::uint16_t value) {
  // Offsets are capped at 100 percent; no notice is sent.
  printXOffsetPct_ = std::min<std::uint16_t>(value, 100);
}

void TDimensions::SetPrintYOffsetPct(std::uint16_t value) {
  printYOffsetPct_ = std::min<std::uint16_t>(value, 100);
}

// The legend font starts as the control's font; the color and width come from the caller.
TLegend::TLegend(const QFont& controlFont, TColor color, int width)
    : color_(color), width_(width), font_(controlFont) {}

void TLegend::FontChanged() {
  Notify(TGraphChange::FontInPlace);
}

}  // namespace halvora
