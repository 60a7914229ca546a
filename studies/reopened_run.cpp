// The computation of the reopened Rb-Sr window, step after step with its waits, and what it
// draws at the end.

#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "platform/format.h"
#include "studies/reopened_rbsr.h"
#include "studies/reopened_window.h"
#include "studies/reservoir.h"

namespace halvora {

namespace {

using reopened::kTimeStep;

double Number(const TNumSpinEdit* field) {
  return static_cast<double>(field->Value());
}

QString Ratio(double value) {
  return FormatFloat(QStringLiteral("#0.####"), value);
}

}  // namespace

// Plays the whole computation in one call. It resets graphs and outputs, checks dates and shares,
// then runs three timed phases with pauses between them. It returns false as soon as a check fails
// or a wait gives up, and true once the present state is drawn.
bool TData_mult::Run() {
  // 1–2. Empty series, outputs and axes.
  recadrer->hide();
  isochronact->hide();
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) {
    graph->SetPlotting(false);
    for (int n = 1; n <= (graph == Graph3 ? 10 : 4); ++n) graph->Series(n).Clear();
  }
  ClearOutputs();
  srMax_ = 0.72;
  for (TPlotGraph* graph : {Graph3, Graph1}) {
    TAxis& y = graph->YAxis();
    y.SetAutoSizing(false);
    y.SetMin(0.695);
    y.SetMax(srMax_);
    y.SetAutoStepping(true);
  }
  // The 87Rb/86Sr axis starts wide enough for the magma's ratio and every typed fraction's ratio,
  // and never below 0. Frac 4 ratios are added later through GrowRb.
  rbMax_ = std::max(0.0, Number(Rb_0));
  for (const auto* fields : {&RbSr1, &RbSr2})
    for (TNumSpinEdit* field : *fields) rbMax_ = std::max(rbMax_, Number(field));
  Graph3->XAxis().SetMax(rbMax_);
  Graph2->YAxis().SetMax(rbMax_);
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(true);

  // 3. Dates in order.
  const double start = Number(td), first = Number(tf1), second = Number(tf2);
  // Dates are negative ages in Ga and must rise strictly while staying before today. For example,
  // -4, -3, -1 passes, while a second date of 0, or one equal to the first, fails.
  if (!(start < first && first < second && second < 0)) {
    Warn(QStringLiteral("Erreur dans le choix des dates"));
    calcul->show();
    return false;
  }
  // 4.
  Graph1->XAxis().SetMin(start);
  Graph2->XAxis().SetMin(start);
  // calcul is hidden for the run. The early returns before phase 1 show it again; later warnings
  // leave that to OKClick.
  calcul->hide();
  SetReadout(false);

  // 5. The shares of Frac 4.
  const char* sums[] = {"Premier fractionnement - La somme des pourcentages est > 100",
                        "Deuxième fractionnement - La somme des pourcentages est > 100"};
  std::array<double, 4>* shares[] = {&p1_, &p2_};
  const std::array<TNumSpinEdit*, 3>* percents[] = {&pc1, &pc2};
  QLineEdit* outputs[] = {pc1_f4, pc2_f4};
  for (int f = 0; f < 2; ++f) {
    std::array<double, 4>& p = *shares[f];
    for (int i = 0; i < 3; ++i) p[i] = Number((*percents[f])[i]);
    // Frac 4 takes whatever share the three typed fractions leave: 30, 25 and 20 give p[3] = 25.
    // Shares adding up to more than 100 make it negative and stop the run.
    p[3] = 100 - p[0] - p[1] - p[2];
    if (p[3] < 0) {
      Warn(QString::fromUtf8(sums[f]));
      calcul->show();
      SetReadout(true);
      return false;
    }
    outputs[f]->setText(FloatToStrGeneral(p[3], 3, 0));
  }

  // 6. Phase 1: the whole system.
  e1_ = first - start;
  e2_ = second - start;
  eEnd_ = -start;
  const TReservoir whole{Number(Sr_0), Number(Rb_0), 0};
  double d = 0, s = 0, r = 0;
  Timer1.start();
  // d counts elapsed time in steps of kTimeStep and is never reset between phases, so each loop
  // continues from where the previous one stopped. s and r keep the last state at or before e1_.
  while (d <= e1_) {
    r = whole.Rb(d);
    s = whole.Sr(d);
    // The wait comes before the point is added, so a run that stops never draws the pending state.
    if (!WaitForTick()) return false;
    AddState(1, d + start, s, r);
    d += kTimeStep;
  }
  Timer1.stop();

  // 7. The first fractionation; a Frac 4 without a share is absent.
  s1_ = s;
  Sr_0_1->setText(Ratio(s1_));
  for (int i = 0; i < 3; ++i) r1_[i] = Number(RbSr1[i]);
  r1_[3] = 0;
  // Frac4Ratio works from the whole system's 87Rb/86Sr r and the other fractions' shares and
  // ratios. A negative result is refused as impossible.
  if (p1_[3] > 0) {
    r1_[3] = Frac4Ratio(r, {p1_[0], p1_[1], p1_[2]}, {r1_[0], r1_[1], r1_[2]}, p1_[3]);
    if (r1_[3] < 0) {
      Warn(
          QStringLiteral("Premier fractionnement - Valeurs impossibles : diminuer les % ou les "
                         "rapport isotopique"));
      return false;
    }
    RbSr1_f4->setText(Ratio(r1_[3]));
  } else {
    // A dash marks an absent Frac 4, one with no share.
    RbSr1_f4->setText(QStringLiteral("—"));
  }

  // 8. The isochron of the first date.
  position->setText(QStringLiteral("Fractionnement du magma d'origine"));
  if (!WaitForContinue()) return false;
  // Series 6 is the flat isochron at the first date: every point sits at s1_, from ratio 0 out to
  // each fraction that has a share.
  TSeries& firstIsochron = Graph3->Series(6);
  firstIsochron.AddPoint(0, s1_);
  for (int i = 0; i < 4; ++i)
    if (p1_[i] > 0) firstIsochron.AddPoint(r1_[i], s1_);
  position->setText(QStringLiteral("Suite\u00a0: les fractions évoluent jusqu'au deuxième "
                                   "fractionnement"));
  if (!WaitForContinue()) return false;
  // Frac 4's ratio is added to the Rb axis only now, just before phase 2 draws it.
  GrowRb(r1_[3]);

  // 9. Phase 2: the four fractions.
  const bool moving = isochrones->isChecked();
  Timer1.start();
  while (d <= e2_) {
    Graph3->SetPlotting(false);
    TSeries& isochron = Graph3->Series(7);
    // With moving isochrons, series 7 is cleared and rebuilt from its intercept point at every
    // step, so it shows only the current line.
    if (moving) {
      isochron.Clear();
      isochron.AddPoint(0, s1_);
    }
    for (int i = 0; i < 4; ++i) {
      if (!(p1_[i] > 0)) continue;
      // Each fraction starts at e1_ with s1_ and its own ratio. Fractions without a share are
      // neither evolved nor drawn.
      const TReservoir fraction{s1_, r1_[i], e1_};
      const double fr = fraction.Rb(d), fs = fraction.Sr(d);
      GrowSr(fs);
      if (moving) isochron.AddPoint(fr, fs);
      AddState(2, d + start, fs, fr);
    }
    Graph3->SetPlotting(true);
    if (!WaitForTick()) return false;
    d += kTimeStep;
  }
  Timer1.stop();

  // 10–11. The fractions at the last step, mixed, and the second fractionation.
  const double elapsed = d - e1_ - kTimeStep;
  std::array<double, 4> fs{}, fr{};
  for (int i = 0; i < 4; ++i) {
    // The fractions' state is recomputed in closed form: 87Rb/86Sr falls by exp(-λt) and 87Sr/86Sr
    // gains exactly what decayed. All four are computed whether they have a share or not, and Mix
    // also receives p1_.
    fs[i] = s1_ + r1_[i] * (1 - std::exp(-kLambdaRb87 * elapsed));
    fr[i] = r1_[i] * std::exp(-kLambdaRb87 * elapsed);
  }
  mixChoice_ = apartir2->checkedId();
  const TMixture mix = Mix(mixChoice_, fs, fr, p1_);
  if (mix.Empty) {
    Warn(
        QStringLiteral("Deuxième fractionnement - Les fractions mélangées sont vides\u00a0: choisir "
                       "un autre mélange"));
    return false;
  }
  position->setText(MixStage(mixChoice_));
  s2_ = mix.S;
  for (int i = 0; i < 3; ++i) r2_[i] = Number(RbSr2[i]);
  r2_[3] = 0;
  // The second Frac 4 is derived from the mixture's 87Rb/86Sr, just as the first was derived from
  // the whole system's.
  if (p2_[3] > 0) {
    r2_[3] = Frac4Ratio(mix.R, {p2_[0], p2_[1], p2_[2]}, {r2_[0], r2_[1], r2_[2]}, p2_[3]);
    GrowRb(r2_[3]);
  }
  Sr_0_2->setText(Ratio(s2_));
  // Sr_0_2 is filled before this check, so it keeps its value even when the run stops here.
  if (r2_[3] < 0) {
    Warn(
        QStringLiteral("Deuxième fractionnement - Valeurs impossibles : diminuer les % ou les "
                       "rapport isotopique"));
    return false;
  }
  RbSr2_f4->setText(p2_[3] > 0 ? Ratio(r2_[3]) : QStringLiteral("—"));

  // 12. The isochron of the second date.
  if (!WaitForContinue()) return false;
  TSeries& secondIsochron = Graph3->Series(8);
  secondIsochron.AddPoint(0, s2_);
  for (int i = 0; i < 4; ++i)
    if (p2_[i] > 0) secondIsochron.AddPoint(r2_[i], s2_);
  position->setText(QStringLiteral("Suite\u00a0: les nouvelles fractions évoluent jusqu'à "
                                   "aujourd'hui"));
  if (!WaitForContinue()) return false;

  // 13. Phase 3: the new fractions and those left closed.
  const int closed = mixChoice_;
  Timer1.start();
  while (d <= eEnd_) {
    Graph3->SetPlotting(false);
    TSeries& fresh = Graph3->Series(9);
    TSeries& kept = Graph3->Series(10);
    if (moving) {
      fresh.Clear();
      fresh.AddPoint(0, s2_);
      // Series 10 is cleared only when some fractions stayed closed, because otherwise it receives
      // no points.
      if (closed > 0) {
        kept.Clear();
        kept.AddPoint(0, s1_);
      }
    }
    for (int i = 0; i < 4; ++i) {
      if (!(p2_[i] > 0)) continue;
      // New fractions start at e2_ with s2_, while the closed ones keep evolving from e1_ with
      // s1_. Both kinds go into series 3.
      const TReservoir fraction{s2_, r2_[i], e2_};
      const double nr = fraction.Rb(d), ns = fraction.Sr(d);
      GrowSr(ns);
      if (moving) fresh.AddPoint(nr, ns);
      AddState(3, d + start, ns, nr);
    }
    for (int i = 0; i < closed; ++i) {
      if (!(p1_[i] > 0)) continue;
      const TReservoir fraction{s1_, r1_[i], e1_};
      const double cr = fraction.Rb(d), cs = fraction.Sr(d);
      GrowSr(cs);
      if (moving) kept.AddPoint(cr, cs);
      AddState(3, d + start, cs, cr);
    }
    Graph3->SetPlotting(true);
    if (!WaitForTick()) return false;
    d += kTimeStep;
  }
  Timer1.stop();

  // 14–15.
  if (moving) {
    position->setText(QStringLiteral("Tracé des droites isochrones actuelles"));
    if (!WaitForContinue()) return false;
    isochronactClick();
  }
  SetReadout(true);
  calcul->show();
  recadrer->show();
  isochronact->show();
  return true;
}

// Computes each new fraction's present state in closed form at eEnd_ and fits series 4 through
// those points and the intercept point (0, s2_). When fractions stayed closed, it also fits series
// 5 through three things: the share-weighted bulk of the new fractions, the point (0, s1_) and the
// closed fractions' present points.
void TData_mult::isochronactClick() {
  Graph3->SetPlotting(false);
  // fresh is the part of 87Rb that decayed since the second fractionation. Each new fraction's
  // 87Sr/86Sr rises by its own ratio times this amount.
  const double fresh = 1 - std::exp(-kLambdaRb87 * (eEnd_ - e2_));
  std::array<double, 4> r{}, s{};
  for (int i = 0; i < 4; ++i) {
    r[i] = r2_[i] * std::exp(-kLambdaRb87 * (eEnd_ - e2_));
    s[i] = s2_ + r2_[i] * fresh;
  }
  TSeries& newIsochron = Graph3->Series(4);
  TSeries& oldIsochron = Graph3->Series(5);
  newIsochron.SetPointSize(8);
  oldIsochron.SetPointSize(8);
  // The point of largest 87Rb/86Sr of each isochron, for the fallback slope.
  double newR = 0, newS = 0;
  for (int i = 0; i < 4; ++i) {
    if (!(p2_[i] > 0)) continue;
    newIsochron.AddPoint(r[i], s[i]);
    // newR and newS track the new point with the largest 87Rb/86Sr, which the fallback slope uses.
    if (r[i] > newR) newR = r[i], newS = s[i];
  }
  newIsochron.AddPoint(0, s2_);
  double bulkR = 0, bulkS = 0;
  for (int i = 0; i < 4; ++i) {
    bulkR += r[i] * p2_[i] / 100;
    bulkS += s[i] * p2_[i] / 100;
  }
  const int closed = mixChoice_;
  // The closed group's fallback point starts at the bulk point and is replaced only by a closed
  // fraction with a larger ratio.
  double oldR = bulkR, oldS = bulkS;
  if (closed > 0) {
    oldIsochron.AddPoint(bulkR, bulkS);
    oldIsochron.AddPoint(0, s1_);
    for (int i = 0; i < closed; ++i) {
      if (!(p1_[i] > 0)) continue;
      const double cr = r1_[i] * std::exp(-kLambdaRb87 * (eEnd_ - e1_));
      // 87Sr/86Sr gains exactly the 87Rb/86Sr lost since e1_.
      const double cs = s1_ + r1_[i] - cr;
      oldIsochron.AddPoint(cr, cs);
      if (cr > oldR) oldR = cr, oldS = cs;
    }
  }
  double m4, b4, m5 = 0, b5 = s1_;
  for (TSeries* isochron : {&newIsochron, &oldIsochron}) {
    // Without closed fractions, series 5 gets no regression.
    if (isochron == &oldIsochron && closed == 0) continue;
    isochron->SetRegressionType(rtLinear);
    isochron->SetRegressionLineColor(255);
    isochron->SetRegressionLineStyle(psSolid);
  }
  try {
    const TCorrelationResults fitted = newIsochron.GetCorrelation();
    m4 = fitted.Slope;
    b4 = fitted.Intercept;
    if (closed > 0) {
      const TCorrelationResults kept = oldIsochron.GetCorrelation();
      m5 = kept.Slope;
      b5 = kept.Intercept;
    }
  } catch (const EPlotError&) {
    // Through the intercept point and the point of largest 87Rb/86Sr.
    m5 = oldR != 0 ? (oldS - s1_) / oldR : 9999999;
    m4 = newR != 0 ? (newS - s2_) / newR : 9999999;
    b5 = s1_;
    b4 = s2_;
  }
  const QString slope = QStringLiteral("##0.#####"), intercept = QStringLiteral("#0.####");
  const QString newText =
      FormatFloat(slope, m4) + QStringLiteral(" (Sr0=") + FormatFloat(intercept, b4) + ")";
  // With closed fractions both slopes are reported, the first fractionation's group first.
  if (closed > 0)
    Avertis->setText(QStringLiteral("Pentes des droites isochrones actuelles : ") +
                     FormatFloat(slope, m5) + QStringLiteral(" (Sr0=") +
                     FormatFloat(intercept, b5) + QStringLiteral(") et ") + newText);
  else
    Avertis->setText(QStringLiteral("Pente de la droite isochrone : ") + newText);
  Graph3->SetPlotting(true);
  Avert->show();
}

void TData_mult::recadrerClick() {
  auto highest = [](TSeries& s) {
    if (s.BoundsDirty()) s.RecalcBounds();
    return s.YMax();
  };
  auto lowest = [](TSeries& s) {
    if (s.BoundsDirty()) s.RecalcBounds();
    return s.YMin();
  };
  // Does nothing until a run has drawn into Graph1's series 1 and 3.
  if (Graph1->Series(3).Count() == 0 || Graph1->Series(1).Count() == 0) return;
  Graph1->YAxis().SetMax(highest(Graph1->Series(3)));
  Graph3->YAxis().SetMax(highest(Graph3->Series(3)));
  Graph3->YAxis().SetMin(lowest(Graph3->Series(1)));
  Graph1->YAxis().SetMin(lowest(Graph1->Series(1)));
}

}  // namespace halvora
