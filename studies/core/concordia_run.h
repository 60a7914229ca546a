#pragma once

// The history of a handful of zircons as a sequence of steps, without a window: they crystallise,
// move along the concordia, lose part of their lead at the second date and jump towards the
// origin, then move on until today, where they are measured. Each step says what to draw and
// where to wait (a tick of the timer or "Continuer"); the window plays the steps.

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "studies/core/concordia.h"

namespace halvora {

struct TConcordiaStep {
  enum class TWait {
    Tick,      // the next step after a tick of the timer
    Continue,  // after "Continuer"
    Refused,   // the settings make no run: Warning says why, nothing was drawn
    Done       // the end: the zircons are measured and analysed
  };
  double AgoMa = 0;              // the time shown, before today
  std::vector<QPointF> Zircons;  // Wetherill's points, one per zircon
  // The chord the zircons lie on, after the loss: the ages of its two ends on the concordia as
  // seen at that time (crystallisation and loss, counted from then).
  std::optional<std::pair<double, double>> Chord;
  QString Stage;
  TWait Wait = TWait::Tick;
  QString Warning;
};

// Why `settings` make no run, in French; nothing when they make one.
std::optional<QString> RefuseZirconSettings(const TZirconSettings& settings);

class TConcordiaRun {
 public:
  // The number of ticks from crystallisation to today, and of the loss itself (a second and
  // more at the window's pace).
  static constexpr int kTicks = 120;
  static constexpr int kLossTicks = 30;

  explicit TConcordiaRun(const TZirconSettings& settings);
  // The next step; after Refused or Done the run is over and gives Done steps.
  TConcordiaStep Next();
  const TZirconHistory& History() const { return history_; }
  // Once the run is done: the zircons as measured today and what they say.
  const std::vector<TMeasuredPoint>& Measured() const { return measured_; }
  const TUPbAnalysis& Analysis() const { return analysis_; }

 private:
  enum class TPhase { Start, BeforeLoss, Loss, AfterLoss, Today, Over };
  TConcordiaStep At(double agoMa, TConcordiaStep::TWait wait, const QString& stage,
                    bool lost = true) const;
  // The next time of a phase that ends at `endMa`, a tick on.
  double Advance(double endMa);

  TZirconSettings settings_;
  TZirconHistory history_;
  std::optional<QString> refusal_;
  TPhase phase_ = TPhase::Start;
  double ago_ = 0, tick_ = 0;
  int lossTick_ = 0;
  std::vector<TMeasuredPoint> measured_;
  TUPbAnalysis analysis_;
};

// The sentence that says which age is which, and the ages found, in French.
QString ZirconConclusion(const TUPbAnalysis& analysis);

}  // namespace halvora
