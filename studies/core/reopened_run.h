#pragma once

// The run of the reopened rubidium-strontium systems as a sequence of steps, without a window: the
// whole system evolves, splits into four fractions, some are mixed again at the second date and
// the mixture splits once more. Each step says what to draw and to show, then where to wait (a
// tick of the timer or "Continuer"); the window plays the steps.

#include <QPointF>
#include <QString>
#include <array>
#include <vector>

namespace halvora {

// What was typed: ratios, dates in Ga (negative, before today), the shares of Frac 1 to 3 of each
// fractionation in percent and their 87Rb/86Sr, the mixture ("Tout" 0 … "F4" 3) and whether the
// isochrons are drawn as they turn.
struct TReopenedInputs {
  double Rb0 = 0.085, Sr0 = 0.699, Start = -4.55;
  std::array<double, 2> Dates{-3.8, -0.6};
  std::array<std::array<double, 3>, 2> Percents{{{5, 5, 5}, {5, 5, 5}}};
  std::array<std::array<double, 3>, 2> Ratios{{{0.3, 0.2, 0.1}, {0.4, 0.33, 0.22}}};
  int Mix = 2;
  bool Moving = true;
};

// The six result fields of the window.
enum class TReopenedOutput { Sr1, Sr2, Pc1F4, Pc2F4, Rb1F4, Rb2F4 };

// A state of a reservoir: on the three graphs' series 1 to 3 (one per phase), against the date
// and against its 87Rb/86Sr.
struct TReopenedState {
  int Series = 1;
  double Date = 0, Sr = 0, Rb = 0;
};

// A line of the isochron diagram drawn anew: series 6 to 10 of the third graph.
struct TReopenedLine {
  int Series = 6;
  std::vector<QPointF> Points;  // (87Rb/86Sr, 87Sr/86Sr)
};

struct TReopenedStep {
  enum class TWait {
    Tick,      // the next step after a tick of the timer
    Continue,  // after "Continuer"
    Refused,   // the inputs do not make a run: Warning says why, nothing was drawn
    Failed,    // the run cannot go on: Warning says why, what was drawn stays
    Done       // the end; Present: the present isochrons are drawn now
  };
  std::vector<std::pair<TReopenedOutput, QString>> Outputs;
  QString Stage;  // the readout's text; empty leaves it
  std::vector<TReopenedLine> Lines;
  std::vector<TReopenedState> States;
  // The axes of 87Rb/86Sr and 87Sr/86Sr reach at least these.
  double RbReach = 0, SrReach = 0;
  TWait Wait = TWait::Tick;
  QString Warning;
  bool Present = false;
};

// The present isochrons: the new fractions, and the fractions left closed (with the bulk of the
// whole) when the mixture left some out. The fallback slopes go through the intercept point and
// the point of largest 87Rb/86Sr, for points that fix no fitted line.
struct TPresentIsochrons {
  std::vector<QPointF> New, Old;
  double NewIntercept = 0, OldIntercept = 0;
  double NewFallbackSlope = 0, OldFallbackSlope = 0;
  bool HasOld = false;
};
// The text of their slopes and intercepts; the old isochron's when there is one.
QString PresentIsochronText(double newSlope, double newIntercept, bool hasOld, double oldSlope,
                            double oldIntercept);

class TReopenedRun {
 public:
  explicit TReopenedRun(const TReopenedInputs& inputs);
  // The next step; after Refused, Failed or Done the run is over and gives Done steps.
  TReopenedStep Next();
  const TReopenedInputs& Inputs() const { return in_; }
  // The axes' first reach, before any step.
  double RbReach() const { return rbReach_; }
  double SrReach() const { return srReach_; }
  // Once the run has ended.
  TPresentIsochrons Present() const;

 private:
  enum class TPhase { Start, Whole, FirstSplit, Fractions, SecondSplit, Today, Over };
  void StartRun(TReopenedStep& step);
  void SplitFirst(TReopenedStep& step);
  void MixAndSplit(TReopenedStep& step);
  // The reservoirs of a phase at the current time, as states and, when moving, as a line.
  void Evolve(TReopenedStep& step);
  void End(TReopenedStep& step, TReopenedStep::TWait wait, const QString& warning = {});
  void Reach(double rb, double sr);

  TReopenedInputs in_;
  TPhase phase_ = TPhase::Start;
  int pause_ = 0;  // within a phase: the "Continuer" already passed
  double d_ = 0;   // Ga since the start
  double s_ = 0, r_ = 0;
  double rbReach_ = 0, srReach_ = 0.72;
  double s1_ = 0, s2_ = 0, e1_ = 0, e2_ = 0, eEnd_ = 0;
  std::array<double, 4> p1_{}, p2_{}, r1_{}, r2_{};
};

}  // namespace halvora
