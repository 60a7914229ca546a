/*
 * Drives the reopened Rb-Sr animation as a state machine stepped by Next: each call runs phases
 * until one sets a wait, and returns what the window must draw and show. The phases go Start
 * (input checks), Whole (the undivided magma evolves), FirstSplit (pauses around the first
 * fractionation), Fractions (the fractions evolve up to the second date), SecondSplit (mixing and
 * a new split), Today (evolution to the present), then Over. The time d_, the pause counter, the
 * shares, ratios and intercepts are kept between calls, so Next must be called in sequence and
 * Present read only once the run has ended.
 */
#include "studies/core/reopened_run.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "studies/core/reopened_rbsr.h"
#include "studies/core/reservoir.h"

namespace halvora {

namespace {

using reopened::kTimeStep;
using TWait = TReopenedStep::TWait;

QString Ratio(double value) {
  return FormatFloat(QStringLiteral("#0.####"), value);
}

// The isochron of a fractionation as it happens: every fraction with a share at the common
// 87Sr/86Sr s, from the intercept.
TReopenedLine SplitIsochron(int series, double s, const std::array<double, 4>& p,
                            const std::array<double, 4>& r) {
  // The line starts at the intercept (0, s); at a split every fraction has the same 87Sr/86Sr, so
  // the isochron is horizontal.
  TReopenedLine line{series, {{0, s}}};
  for (int i = 0; i < 4; ++i)
    if (p[i] > 0) line.Points.emplace_back(r[i], s);
  return line;
}

}  // namespace

QString PresentIsochronText(double newSlope, double newIntercept, bool hasOld, double oldSlope,
                            double oldIntercept) {
  const QString slope = QStringLiteral("##0.#####"), intercept = QStringLiteral("#0.####");
  const QString newText = FormatFloat(slope, newSlope) + QStringLiteral(" (Sr0=") +
                          FormatFloat(intercept, newIntercept) + ")";
  if (!hasOld) return QStringLiteral("Pente de la droite isochrone : ") + newText;
  return QStringLiteral("Pentes des droites isochrones actuelles : ") +
         FormatFloat(slope, oldSlope) + QStringLiteral(" (Sr0=") +
         FormatFloat(intercept, oldIntercept) + QStringLiteral(") et ") + newText;
}

TReopenedRun::TReopenedRun(const TReopenedInputs& inputs) : in_(inputs) {
  // The Rb axis starts wide enough for the initial ratio and every typed fraction ratio, and never
  // below 0.
  rbReach_ = std::max(0.0, in_.Rb0);
  for (const auto& ratios : in_.Ratios)
    for (double ratio : ratios) rbReach_ = std::max(rbReach_, ratio);
}

void TReopenedRun::Reach(double rb, double sr) {
  // Reach only grows the axes, so passing 0 for one coordinate leaves that axis as it is.
  if (rb > rbReach_) rbReach_ = rb;
  if (sr > srReach_) srReach_ = sr;
}

void TReopenedRun::End(TReopenedStep& step, TWait wait, const QString& warning) {
  phase_ = TPhase::Over;
  step.Wait = wait;
  step.Warning = warning;
}

TReopenedStep TReopenedRun::Next() {
  TReopenedStep step;
  // Each phase either ends the step at a wait or hands over to the next phase.
  while (true) {
    switch (phase_) {
      case TPhase::Start:
        // StartRun either ends the run as refused or moves to Whole with a Tick wait; either way
        // this step stops here.
        StartRun(step);
        break;
      case TPhase::Whole: {
        // The undivided magma, closed since the start (D0 = 0); each tick adds one state, dated in
        // Ga before today by adding Start, e.g. d_ = 0.5 with Start −4.55 gives −4.05.
        const TReservoir whole{in_.Sr0, in_.Rb0, 0};
        s_ = whole.Sr(d_);
        r_ = whole.Rb(d_);
        step.States.push_back({1, d_ + in_.Start, s_, r_});
        d_ += kTimeStep;
        // When d_ passes e1_, SplitFirst runs in this same call, and s_ and r_ still hold the
        // values at the last step not past e1_.
        if (d_ <= e1_) break;
        phase_ = TPhase::FirstSplit;
        continue;
      }
      case TPhase::FirstSplit:
        SplitFirst(step);
        // SplitFirst keeps the phase while it waits for "Continuer" and may end the run; only its
        // third call moves on, and then Fractions runs at once.
        if (phase_ == TPhase::FirstSplit) break;
        continue;
      case TPhase::Fractions:
      case TPhase::Today:
        // One evolution serves both phases: up to e2_, then up to eEnd_, which is today counted
        // from the start.
        if (d_ <= (phase_ == TPhase::Fractions ? e2_ : eEnd_)) {
          Evolve(step);
          d_ += kTimeStep;
          break;
        }
        if (phase_ == TPhase::Fractions) {
          phase_ = TPhase::SecondSplit;
          continue;
        }
        // When the isochrons are drawn as they turn, today's end pauses once for "Continuer"; the
        // next call ends with Present set.
        if (in_.Moving && pause_ == 0) {
          pause_ = 1;
          step.Stage = QStringLiteral("Tracé des droites isochrones actuelles");
          step.Wait = TWait::Continue;
          break;
        }
        End(step, TWait::Done);
        step.Present = in_.Moving;
        break;
      case TPhase::SecondSplit:
        MixAndSplit(step);
        // MixAndSplit leaves SecondSplit only on its third call, for Today, which runs at once; a
        // pause or an ended run stops the step.
        if (phase_ == TPhase::SecondSplit || phase_ == TPhase::Over) break;
        continue;
      case TPhase::Over:
        // Reached only on a later call, whose fresh step still holds Tick, so it reports Done.
        step.Wait = step.Wait == TWait::Tick ? TWait::Done : step.Wait;
        break;
    }
    break;
  }
  // The reaches go out with every step, a refused one included.
  step.RbReach = rbReach_;
  step.SrReach = srReach_;
  return step;
}

void TReopenedRun::StartRun(TReopenedStep& step) {
  const double start = in_.Start, first = in_.Dates[0], second = in_.Dates[1];
  // The dates must be in order and in the past, start < first < second < 0; the negated test also
  // refuses NaN. The defaults −4.55, −3.8, −0.6 pass.
  if (!(start < first && first < second && second < 0))
    return End(step, TWait::Refused, QStringLiteral("Erreur dans le choix des dates"));
  const char* sums[] = {"Premier fractionnement - La somme des pourcentages est > 100",
                        "Deuxième fractionnement - La somme des pourcentages est > 100"};
  std::array<double, 4>* shares[] = {&p1_, &p2_};
  const TReopenedOutput outputs[] = {TReopenedOutput::Pc1F4, TReopenedOutput::Pc2F4};
  for (int f = 0; f < 2; ++f) {
    std::array<double, 4>& p = *shares[f];
    for (int i = 0; i < 3; ++i) p[i] = in_.Percents[f][i];
    // Frac 4 takes what Frac 1 to 3 leave of 100 %; with the default 5, 5, 5 it gets 85.
    p[3] = 100 - p[0] - p[1] - p[2];
    if (p[3] < 0) return End(step, TWait::Refused, QString::fromUtf8(sums[f]));
    step.Outputs.emplace_back(outputs[f], FloatToStrGeneral(p[3], 3, 0));
  }
  // The phase limits as Ga since the start: with the defaults e1_ = 0.75, e2_ = 3.95 and eEnd_ =
  // 4.55.
  e1_ = first - start;
  e2_ = second - start;
  eEnd_ = -start;
  phase_ = TPhase::Whole;
  step.Wait = TWait::Tick;
}

void TReopenedRun::SplitFirst(TReopenedStep& step) {
  step.Wait = TWait::Continue;
  // pause_ counts the calls: the first works out Frac 4 and waits, the second draws the isochron
  // and waits, the third hands over with a Tick.
  ++pause_;
  if (pause_ == 1) {  // a Frac 4 without a share is absent
    s1_ = s_;
    step.Outputs.emplace_back(TReopenedOutput::Sr1, Ratio(s1_));
    for (int i = 0; i < 3; ++i) r1_[i] = in_.Ratios[0][i];
    r1_[3] = 0;
    if (p1_[3] > 0) {
      // The whole's 87Rb/86Sr at the split, r_, is what the four fractions share out.
      r1_[3] = Frac4Ratio(r_, {p1_[0], p1_[1], p1_[2]}, {r1_[0], r1_[1], r1_[2]}, p1_[3]);
      if (r1_[3] < 0)
        return End(step, TWait::Failed,
                   QStringLiteral("Premier fractionnement - Valeurs impossibles : diminuer les % "
                                  "ou les rapport isotopique"));
      step.Outputs.emplace_back(TReopenedOutput::Rb1F4, Ratio(r1_[3]));
    } else {
      step.Outputs.emplace_back(TReopenedOutput::Rb1F4, QStringLiteral("—"));
    }
    step.Stage = QStringLiteral("Fractionnement du magma d'origine");
  } else if (pause_ == 2) {  // the isochron of the first date
    step.Lines.push_back(SplitIsochron(6, s1_, p1_, r1_));
    step.Stage =
        QStringLiteral("Suite\u00a0: les fractions évoluent jusqu'au deuxième fractionnement");
  } else {
    // Frac 4's ratio can exceed every typed one, so the Rb axis is widened before the fractions
    // evolve.
    Reach(r1_[3], 0);
    phase_ = TPhase::Fractions;
    pause_ = 0;
    step.Wait = TWait::Tick;
  }
}

void TReopenedRun::MixAndSplit(TReopenedStep& step) {
  step.Wait = TWait::Continue;
  ++pause_;
  if (pause_ == 2) {  // the isochron of the second date
    step.Lines.push_back(SplitIsochron(8, s2_, p2_, r2_));
    step.Stage =
        QStringLiteral("Suite\u00a0: les nouvelles fractions évoluent jusqu'à aujourd'hui");
    return;
  }
  if (pause_ == 3) {
    phase_ = TPhase::Today;
    pause_ = 0;
    step.Wait = TWait::Tick;
    return;
  }
  // The fractions at the last step of the second phase, mixed, and split again.
  const double elapsed = d_ - e1_ - kTimeStep;
  std::array<double, 4> fs{}, fr{};
  for (int i = 0; i < 4; ++i) {
    // The same closed decay as a TReservoir with D0 = e1_: fr = r·e^(−λt), and fs gains what fr
    // lost.
    fs[i] = s1_ + r1_[i] * (1 - std::exp(-kLambdaRb87 * elapsed));
    fr[i] = r1_[i] * std::exp(-kLambdaRb87 * elapsed);
  }
  // Weighted by the first split's shares, since those are the fractions being mixed.
  const TMixture mix = Mix(in_.Mix, fs, fr, p1_);
  if (mix.Empty)
    return End(step, TWait::Failed,
               QStringLiteral("Deuxième fractionnement - Les fractions mélangées sont "
                              "vides\u00a0: choisir un autre mélange"));
  step.Stage = MixStage(in_.Mix);
  s2_ = mix.S;
  for (int i = 0; i < 3; ++i) r2_[i] = in_.Ratios[1][i];
  r2_[3] = 0;
  if (p2_[3] > 0) {
    // Frac 4 balances the mixture's rubidium, as Frac 4 balanced the whole at the first split.
    r2_[3] = Frac4Ratio(mix.R, {p2_[0], p2_[1], p2_[2]}, {r2_[0], r2_[1], r2_[2]}, p2_[3]);
    Reach(r2_[3], 0);
  }
  step.Outputs.emplace_back(TReopenedOutput::Sr2, Ratio(s2_));
  if (r2_[3] < 0)
    return End(step, TWait::Failed,
               QStringLiteral("Deuxième fractionnement - Valeurs impossibles : diminuer les % ou "
                              "les rapport isotopique"));
  step.Outputs.emplace_back(TReopenedOutput::Rb2F4,
                            p2_[3] > 0 ? Ratio(r2_[3]) : QStringLiteral("—"));
}

void TReopenedRun::Evolve(TReopenedStep& step) {
  const bool today = phase_ == TPhase::Today;
  // Choice k leaves Frac 1 to k out of the mixture, so closed counts them; e.g. Mix = 2 (F3+F4)
  // keeps Frac 1 and 2 evolving from the first split.
  const int series = today ? 3 : 2;
  const int closed = today ? in_.Mix : 0;
  // Series 7 in the second phase; 9 (the new fractions) and 10 (those left closed) in the third.
  TReopenedLine fresh{today ? 9 : 7, {{0, today ? s2_ : s1_}}};
  TReopenedLine kept{10, {{0, s1_}}};
  auto add = [&](TReopenedLine& line, const TReservoir& fraction) {
    const double r = fraction.Rb(d_), s = fraction.Sr(d_);
    // Only Sr widens the axes here: a fraction's Rb falls with time, below the reach already set
    // at its split.
    Reach(0, s);
    line.Points.emplace_back(r, s);
    step.States.push_back({series, d_ + in_.Start, s, r});
  };
  for (int i = 0; i < 4; ++i) {
    if (today ? p2_[i] > 0 : p1_[i] > 0)
      add(fresh, today ? TReservoir{s2_, r2_[i], e2_} : TReservoir{s1_, r1_[i], e1_});
  }
  // The fractions left out go on with their first-split decay, from e1_.
  for (int i = 0; i < closed; ++i)
    if (p1_[i] > 0) add(kept, TReservoir{s1_, r1_[i], e1_});
  // States are always sent; lines only when the isochrons are drawn as they turn.
  if (in_.Moving) {
    step.Lines.push_back(std::move(fresh));
    if (closed > 0) step.Lines.push_back(std::move(kept));
  }
  step.Wait = TWait::Tick;
}

TPresentIsochrons TReopenedRun::Present() const {
  TPresentIsochrons present;
  // The decay over the span from the second split to today.
  const double decayed = std::exp(-kLambdaRb87 * (eEnd_ - e2_));
  std::array<double, 4> r{}, s{};
  for (int i = 0; i < 4; ++i) {
    r[i] = r2_[i] * decayed;
    s[i] = s2_ + r2_[i] * (1 - decayed);
  }
  // The point of largest 87Rb/86Sr of each isochron, for the fallback slopes.
  double newR = 0, newS = 0;
  for (int i = 0; i < 4; ++i) {
    if (!(p2_[i] > 0)) continue;
    present.New.emplace_back(r[i], s[i]);
    if (r[i] > newR) newR = r[i], newS = s[i];
  }
  // The intercept point closes the new isochron's points.
  present.New.emplace_back(0, s2_);
  double bulkR = 0, bulkS = 0;
  // The bulk of the system after the second split, weighted by its shares summing to 100; absent
  // fractions have a share of 0 and add nothing.
  for (int i = 0; i < 4; ++i) {
    bulkR += r[i] * p2_[i] / 100;
    bulkS += s[i] * p2_[i] / 100;
  }
  // The bulk starts the search for the old isochron's largest ratio, and it is the first of that
  // isochron's points.
  double oldR = bulkR, oldS = bulkS;
  present.HasOld = in_.Mix > 0;
  if (present.HasOld) {
    present.Old = {{bulkR, bulkS}, {0, s1_}};
    for (int i = 0; i < in_.Mix; ++i) {
      if (!(p1_[i] > 0)) continue;
      // The closed fractions decay from e1_ to today; their Sr gains exactly the Rb they lost.
      const double cr = r1_[i] * std::exp(-kLambdaRb87 * (eEnd_ - e1_));
      const double cs = s1_ + r1_[i] - cr;
      present.Old.emplace_back(cr, cs);
      if (cr > oldR) oldR = cr, oldS = cs;
    }
  }
  present.NewIntercept = s2_;
  present.OldIntercept = s1_;
  // With no point off the Sr axis, the fallback slope takes the fixed value 9999999.
  present.NewFallbackSlope = newR != 0 ? (newS - s2_) / newR : 9999999;
  present.OldFallbackSlope = oldR != 0 ? (oldS - s1_) / oldR : 9999999;
  return present;
}

}  // namespace halvora
