/*
 * Plays a zircon history as a state machine. The constructor checks the settings and builds the
 * history in Ma. Each call to Next then moves phase_ from Start through BeforeLoss, Loss and
 * AfterLoss to Today and Over: Advance steps ago_ back by one tick of T1/kTicks, and At places
 * every zircon with ZirconAt and adds the chord once the loss has happened. The last phase
 * measures and analyses the zircons once and keeps them for Measured and Analysis.
 * ZirconConclusion turns that analysis into the closing French sentences, and settings that are
 * refused end the run at the first call.
 */
#include "studies/core/concordia_run.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "studies/core/generator.h"
#include "studies/core/worked_calculation.h"

namespace halvora {

namespace {

using TWait = TConcordiaStep::TWait;

// Writes the age and its 2σ, each formatted by BesideTwoSigma and TwoSigmaText, with thousands
// grouped. Non-breaking spaces keep the text from breaking inside the value.
QString WithError(const TAgeWithError& age) {
  return GroupThousands(BesideTwoSigma(age.AgeMa, age.TwoSigma)) + QStringLiteral("\u00a0±\u00a0") +
         GroupThousands(TwoSigmaText(age.TwoSigma)) + QStringLiteral("\u00a0Ma (2σ)");
}

}  // namespace

// Each check is written as !(in range), so a NaN field fails it and is refused too. Only the first
// failing check's sentence is returned.
std::optional<QString> RefuseZirconSettings(const TZirconSettings& s) {
  // As the window's field allows: from 10 Ma (zircons date young rocks too) to the Earth's age.
  if (!(s.T1Ga >= 0.01 && s.T1Ga <= 4.56))
    return QStringLiteral(
        "L'âge de cristallisation t1 doit être compris entre 0,01\u00a0Ga (10\u00a0Ma) et "
        "4,56\u00a0Ga.");
  // t2 = 0 is allowed and means no loss, but a t2 equal to t1 is refused.
  if (!(s.T2Ga >= 0 && s.T2Ga < s.T1Ga))
    return QStringLiteral(
        "L'âge de la perte de plomb t2 doit être positif et plus jeune que t1 (0\u00a0: pas de "
        "perte).");
  if (s.Count < 3 || s.Count > 30)
    return QStringLiteral("Le nombre de zircons doit être compris entre 3 et 30.");
  // A precision of 0 is refused here, unlike in the exercises, so measured zircons always carry
  // errors.
  if (!(s.Precision > 0 && s.Precision <= 0.05))
    return QStringLiteral("La précision doit être comprise entre 0 et 5\u00a0%.");
  return std::nullopt;
}

// The history is built even when refusal_ is set; Next then returns Refused before using it. With
// t1 = 2.0 Ga the history starts at 2000 Ma, and each tick is 2000 / 120 ≈ 16.7 Ma.
TConcordiaRun::TConcordiaRun(const TZirconSettings& settings)
    : settings_(settings), refusal_(RefuseZirconSettings(settings)) {
  history_.T1Ma = settings.T1Ga * 1000;
  history_.T2Ma = settings.T2Ga * 1000;
  history_.Losses = LossFractions(settings);
  ago_ = history_.T1Ma;
  tick_ = history_.T1Ma / kTicks;
}

// `lost` is passed on to ZirconAt for every zircon, so it chooses the points before or after the
// loss. The chord is added only once there is a loss and the shown time is past T2, or exactly at
// T2 with `lost`. Its ends are ages counted from the shown time: with T1 = 2000, T2 = 500 and
// agoMa = 200, the chord is (1800, 300).
TConcordiaStep TConcordiaRun::At(double agoMa, TWait wait, const QString& stage, bool lost) const {
  TConcordiaStep step;
  step.AgoMa = agoMa;
  step.Wait = wait;
  step.Stage = stage;
  for (double loss : history_.Losses) step.Zircons.push_back(ZirconAt(history_, loss, agoMa, lost));
  if (history_.T2Ma > 0 && (agoMa < history_.T2Ma || (agoMa == history_.T2Ma && lost)))
    step.Chord = std::pair(history_.T1Ma - agoMa, history_.T2Ma - agoMa);
  return step;
}

// Never steps past endMa. With a tick of 16.7, going from 518 towards 500 first gives 501.3. The
// 1.3 Ma left is less than 1.67, so ago_ snaps to 500.
double TConcordiaRun::Advance(double endMa) {
  ago_ = std::max(endMa, ago_ - tick_);
  // A last sliver shorter than a tenth of a tick is joined to the step before.
  if (ago_ - endMa < tick_ / 10) ago_ = endMa;
  return ago_;
}

TConcordiaStep TConcordiaRun::Next() {
  // Once the run is over, every call returns today's step with Done and no stage sentence. It does
  // not measure again.
  if (phase_ == TPhase::Over) return At(0, TWait::Done, {});
  // phase_ is set to Over before returning, so the next call gives Done. The Refused step carries
  // no zircons and AgoMa stays 0.
  if (refusal_) {
    phase_ = TPhase::Over;
    TConcordiaStep step;
    step.Wait = TWait::Refused;
    step.Warning = *refusal_;
    return step;
  }
  const bool loses = history_.T2Ma > 0;
  switch (phase_) {
    case TPhase::Start:
      // Without a loss (T2 = 0) the run goes straight to AfterLoss, so the Loss phase is never
      // entered.
      phase_ = loses ? TPhase::BeforeLoss : TPhase::AfterLoss;
      return At(ago_, TWait::Tick,
                QStringLiteral("Il y a %1\u00a0: les zircons cristallisent, sans plomb.")
                    .arg(WholeMa(history_.T1Ma)));
    case TPhase::BeforeLoss:
      if (Advance(history_.T2Ma) > history_.T2Ma)
        return At(ago_, TWait::Tick,
                  QStringLiteral("Il y a %1\u00a0: les zircons fermés restent sur la concordia.")
                      .arg(WholeMa(ago_)));
      // At T2 itself the step uses lost = false, so the zircons are still on the concordia and no
      // chord is drawn while the run waits on Continue.
      phase_ = TPhase::Loss;
      return At(ago_, TWait::Continue,
                QStringLiteral("Il y a %1\u00a0: un événement (métamorphisme) chauffe les zircons. "
                               "Continuer pour qu'ils perdent du plomb.")
                    .arg(WholeMa(history_.T2Ma)),
                false);
    case TPhase::Loss: {
      // The loss seen happening: each zircon slides from the concordia to its place on the chord
      // over kLossTicks ticks, then the run waits on its sentence.
      const QString said =
          QStringLiteral(
              "Il y a %1\u00a0: chaque zircon perd une part de son plomb radiogénique "
              "et recule vers l'origine\u00a0; tous sont sur une droite, la discordia.")
              .arg(WholeMa(history_.T2Ma));
      // lossTick_ goes from 1 to kLossTicks − 1 on the slide steps. At lossTick_ = 15, share =
      // 15/30 = 0.5, and each zircon is drawn halfway between its place before and after the loss.
      // These steps use lost = false for the base point, so no chord is shown yet.
      if (++lossTick_ < kLossTicks) {
        const double share = double(lossTick_) / kLossTicks;
        TConcordiaStep step = At(ago_, TWait::Tick, said, false);
        const TConcordiaStep lost = At(ago_, TWait::Tick, said, true);
        for (std::size_t i = 0; i < step.Zircons.size(); ++i)
          step.Zircons[i] = (1 - share) * step.Zircons[i] + share * lost.Zircons[i];
        return step;
      }
      // The 30th call shows the zircons after the loss, with the chord, because At's `lost`
      // defaults to true.
      phase_ = TPhase::AfterLoss;
      return At(ago_, TWait::Continue, said + QStringLiteral(" Continuer pour la suite."));
    }
    case TPhase::AfterLoss:
      if (Advance(0) > 0)
        return At(ago_, TWait::Tick,
                  loses ? QStringLiteral("Il y a %1\u00a0: la discordia tourne, ses extrémités "
                                         "suivent la concordia.")
                              .arg(WholeMa(ago_))
                        : QStringLiteral("Il y a %1\u00a0: les zircons fermés restent sur la "
                                         "concordia.")
                              .arg(WholeMa(ago_)));
      // When time reaches 0 the run waits on Continue before measuring.
      phase_ = TPhase::Today;
      return At(0, TWait::Continue,
                QStringLiteral("Aujourd'hui. Continuer pour mesurer les zircons."));
    // Only Today falls through to the measurement. Over has already returned at the top of Next.
    case TPhase::Today:
    case TPhase::Over:
      break;
  }
  // phase_ is set to Over first, so measured_ and analysis_ are computed once. The draws are
  // seeded from the settings' code XORed with a fixed constant.
  phase_ = TPhase::Over;
  measured_ = MeasureZircons(history_, settings_.Precision, SeedOfCode(settings_.Code) ^ 0x3ea5);
  analysis_ = AnalyseZircons(measured_);
  return At(0, TWait::Done,
            QStringLiteral("Les zircons mesurés aujourd'hui, avec leurs ellipses "
                           "d'erreur à 2σ."));
}

// A concordant result takes priority. Otherwise, an optional line about zircons that group off the
// concordia comes first, then the discordia's ages or the reason there are none. The √MSWD note
// always comes last.
QString ZirconConclusion(const TUPbAnalysis& a) {
  using TKind = TUPbAnalysis::TKind;
  const QString widened =
      a.Widening != 1
          ? QStringLiteral("\n2σ × √MSWD\u00a0: les zircons s'écartent plus que leurs erreurs.")
          : QString();
  if (a.Kind == TKind::Concordant && a.Concordia)
    return QStringLiteral(
               "Les zircons sont concordants (groupés et sur la concordia)\u00a0: âge "
               "concordia %1, MSWD de concordance %2 (probabilité %3). C'est l'âge de "
               "leur cristallisation, si les zircons sont restés clos depuis.")
               .arg(WithError(*a.Concordia), FormatFloat(QStringLiteral("0.00"), a.MswdConcordance),
                    FloatToStrGeneral(a.ProbabilityConcordance, 2, 0)) +
           widened;
  QString text;
  // This line is written when the zircons pass equivalence but fail concordance. It can stand
  // before either the ages or the reason they are missing.
  if (a.ProbabilityEquivalence >= kEquivalentFrom && a.ProbabilityConcordance < kOverdispersedBelow)
    text = QStringLiteral(
               "Les zircons sont groupés mais hors de la concordia (MSWD de concordance "
               "%1)\u00a0: ils sont discordants, sans âge concordia.\n")
               .arg(FormatFloat(QStringLiteral("0.00"), a.MswdConcordance));
  // Missing ages include: a kind other than Discordia, a count of intercepts other than two, or an
  // upper intercept below 0. The analysis's Reason is used if it has one, else a default sentence.
  if (a.Kind != TKind::Discordia || a.Intercepts.size() != 2 || a.Intercepts[0].AgeMa < 0)
    return text + (a.Reason.isEmpty() ? QStringLiteral("La discordia ne coupe pas la concordia à "
                                                       "un âge positif\u00a0: pas d'âge.")
                                      : a.Reason);
  text += QStringLiteral(
              "Intercept supérieur\u00a0: %1 — l'âge de cristallisation des zircons (ou un "
              "âge hérité, s'ils ont des cœurs plus anciens).\n")
              .arg(WithError(a.Intercepts[0]));
  // A negative lower intercept is reported as a recent or undated loss, not as an age.
  text += a.Intercepts[1].AgeMa < 0
              ? QStringLiteral(
                    "Intercept inférieur sous 0\u00a0Ma\u00a0: la perte de plomb est récente ou "
                    "n'est pas datée.")
              : QStringLiteral(
                    "Intercept inférieur\u00a0: %1 — l'âge de la perte de plomb, si elle "
                    "fut un épisode unique (une perte continue ou plusieurs épisodes "
                    "ne donnent pas d'âge).")
                    .arg(WithError(a.Intercepts[1]));
  if (a.Fit && a.Fit->Mswd)
    text +=
        QStringLiteral("\nMSWD\u00a0: %1").arg(FormatFloat(QStringLiteral("0.00"), *a.Fit->Mswd));
  return text + widened;
}

}  // namespace halvora
