/*
 * Computes neodymium in four reservoirs through time and plays that history as steps. TNdHistory
 * derives every ratio from constants and the settings. CHUR and the depleted mantle come back from
 * their present values through decay; the crust starts from the depleted mantle's ratio at its
 * birth, and the granite from the crust's at its crystallisation. εNd compares each ratio with
 * CHUR's at the same time. TNdEvolutionRun moves through phases from the Earth's formation to
 * today, advancing by ticks and pausing at each event, and NdConclusion reads the model ages
 * against the set ages.
 */
#include "studies/core/nd_evolution.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "studies/core/worked_calculation.h"

namespace halvora {

namespace {

using TWait = TNdStep::TWait;
// The decay constant is per year, so every age in Ma is converted with kYearsPerMa before the
// exponential.
constexpr double kLambda = constants::kSm147PerYear;
// Model ages within this of the history's own ages are those ages, to the digits shown.
constexpr double kSameMa = 0.5;

// e^(λt) − 1 for t in Ma.
double Grown(double agoMa) {
  // expm1 keeps precision for small λt, where computing e^(λt) − 1 directly would lose digits to
  // cancellation.
  return std::expm1(kLambda * agoMa * constants::kYearsPerMa);
}

QString Ratio(double value) {
  return FormatFloat(QStringLiteral("0.00000#"), value);
}

QString Eps(double epsilon) {
  return SignedText(FormatFloat(QStringLiteral("0.0"), epsilon));
}

QString SmNdText(double value) {
  return FormatFloat(QStringLiteral("0.00##"), value);
}

}  // namespace

std::optional<QString> RefuseNdSettings(const TNdSettings& s) {
  // Each test is a negated range, so a NaN setting fails it and is refused.
  if (!(s.CrustGa >= 0.1 && s.CrustGa <= 4.5))
    return QStringLiteral(
        "L'âge de la croûte doit être compris entre 0,1 et 4,5\u00a0Ga (la Terre a 4,55\u00a0Ga).");
  // The granite must be younger than the crust and at least 0.01 Ga old.
  if (!(s.GraniteGa >= 0.01 && s.GraniteGa < s.CrustGa))
    return QStringLiteral(
        "Le granite naît de la croûte\u00a0: son âge doit être plus jeune que celui de la croûte "
        "et d'au moins 0,01\u00a0Ga.");
  // A crust poorer in samarium than CHUR meets it in the past below its own age; a granite
  // below the depleted mantle's 0.2137 meets that mantle.
  if (!(s.CrustSmNd >= 0.05 && s.CrustSmNd <= 0.19))
    return QStringLiteral(
        "Le rapport 147Sm/144Nd de la croûte doit être compris entre 0,05 et 0,19 (moins que "
        "CHUR : 0,1967).");
  if (!(s.GraniteSmNd >= 0.05 && s.GraniteSmNd <= 0.2))
    return QStringLiteral(
        "Le rapport 147Sm/144Nd du granite doit être compris entre 0,05 et 0,2 (moins que le "
        "manteau appauvri : 0,2137).");
  return std::nullopt;
}

// Ages are held in Ma, e.g. CrustGa 2.5 gives crustMa_ 2500.
TNdHistory::TNdHistory(const TNdSettings& settings)
    : settings_(settings), crustMa_(settings.CrustGa * 1000), graniteMa_(settings.GraniteGa * 1000) {}

double TNdHistory::SmNd(TNdReservoir reservoir) const {
  switch (reservoir) {
    case TNdReservoir::Chur:
      return constants::kChurSm147;
    case TNdReservoir::Depleted:
      return constants::kDepletedSm147;
    case TNdReservoir::Crust:
      return settings_.CrustSmNd;
    case TNdReservoir::Granite:
      return settings_.GraniteSmNd;
  }
  // Reached only for a value outside the four enumerators.
  return 0;
}

// For the crust and the granite, ages earlier than their birth still yield a number by
// extrapolation; At is what refuses them.
double TNdHistory::RatioAt(TNdReservoir reservoir, double agoMa) const {
  switch (reservoir) {
    case TNdReservoir::Chur:
      return ReservoirAt(*kSmNd.Chur, agoMa, kLambda);
    case TNdReservoir::Depleted:
      return ReservoirAt(*kSmNd.Depleted, agoMa, kLambda);
    case TNdReservoir::Crust:
      // Born with the depleted mantle's ratio, then grown by its own samarium.
      return RatioAt(TNdReservoir::Depleted, crustMa_) +
             settings_.CrustSmNd * (Grown(crustMa_) - Grown(agoMa));
    case TNdReservoir::Granite:
      // Recursive: the crust's ratio at the granite's age is itself built from the depleted
      // mantle's at the crust's age.
      return RatioAt(TNdReservoir::Crust, graniteMa_) +
             settings_.GraniteSmNd * (Grown(graniteMa_) - Grown(agoMa));
  }
  return 0;
}

TNdState TNdHistory::State(double ratio, double agoMa) const {
  // εNd is in parts per ten thousand, e.g. a ratio of CHUR × 1.0001 gives εNd = 1.
  return {ratio, (ratio / RatioAt(TNdReservoir::Chur, agoMa) - 1) * 1e4};
}

std::optional<TNdState> TNdHistory::At(TNdReservoir reservoir, double agoMa) const {
  // A reservoir is absent before its birth, and every reservoir is absent before the Earth formed.
  if ((reservoir == TNdReservoir::Crust && agoMa > crustMa_) ||
      (reservoir == TNdReservoir::Granite && agoMa > graniteMa_) || agoMa > kEarthMa)
    return std::nullopt;
  return State(RatioAt(reservoir, agoMa), agoMa);
}

TNdState TNdHistory::Traced(TNdReservoir sample, double agoMa) const {
  // Removes from today's ratio the ingrowth that today's Sm/Nd would give over `agoMa`, ignoring
  // the reservoir's real history. This straight-line traceback is what meets the mantle curves at
  // the model ages.
  return State(RatioAt(sample, 0) - SmNd(sample) * Grown(agoMa), agoMa);
}

TNdModelAges TNdHistory::ModelAges(TNdReservoir sample) const {
  // DepletedMa first and ChurMa second, matching TNdModelAges' field order.
  const double today = RatioAt(sample, 0), smNd = SmNd(sample);
  return {ModelAge(smNd, today, *kSmNd.Depleted, kLambda), ModelAge(smNd, today, *kSmNd.Chur, kLambda)};
}

// The settings are checked once, and a refusal ends the run at the first Next.
TNdEvolutionRun::TNdEvolutionRun(const TNdSettings& settings)
    : history_(settings), refusal_(RefuseNdSettings(settings)) {}

TNdStep TNdEvolutionRun::At(double agoMa, TWait wait, const QString& stage) const {
  TNdStep step;
  step.AgoMa = agoMa;
  step.Wait = wait;
  step.Stage = stage;
  for (int i = 0; i < kNdReservoirs; ++i)
    step.Reservoirs[i] = history_.At(static_cast<TNdReservoir>(i), agoMa);
  return step;
}

bool TNdEvolutionRun::Advance(double endMa) {
  // Each call moves ago_ one tick towards `endMa` without passing it.
  const double tick = TNdHistory::kEarthMa / kTicks;
  ago_ = std::max(endMa, ago_ - tick);
  // A last sliver shorter than a tenth of a tick is joined to the step before.
  if (ago_ - endMa < tick / 10) ago_ = endMa;
  // False once `endMa` is reached exactly; the caller then gives that phase's event step.
  return ago_ > endMa;
}

TNdStep TNdEvolutionRun::Next() {
  // Once over, every call repeats a Done step at today with no stage.
  if (phase_ == TPhase::Over) return At(0, TWait::Done, {});
  // A refusal produces a single Refused step carrying the reason; from then on only Done steps
  // follow.
  if (refusal_) {
    phase_ = TPhase::Over;
    TNdStep step;
    step.Wait = TWait::Refused;
    step.Warning = *refusal_;
    return step;
  }
  const TNdSettings& s = history_.Settings();
  const double crustMa = s.CrustGa * 1000, graniteMa = s.GraniteGa * 1000;
  // Dereferences At's result, so it is used only for reservoirs that exist at ago_: the crust from
  // crustMa on, and the granite from graniteMa on.
  const auto eps = [this](TNdReservoir r) { return Eps(history_.At(r, ago_)->Epsilon); };
  switch (phase_) {
    case TPhase::Start:
      phase_ = TPhase::BeforeCrust;
      return At(ago_, TWait::Tick,
                QStringLiteral("Il y a %1\u00a0: la Terre se forme\u00a0; son manteau a le "
                               "143Nd/144Nd des chondrites (CHUR, εNd = 0).")
                    .arg(WholeMa(ago_)));
    case TPhase::BeforeCrust:
      // When Advance stops, ago_ equals crustMa exactly, so the event step falls on the crust's
      // birth and the crust already exists there.
      if (Advance(crustMa))
        return At(ago_, TWait::Tick,
                  QStringLiteral("Il y a %1\u00a0: le manteau appauvri, plus riche en Sm que CHUR "
                                 "(147Sm/144Nd = %2 contre %3), gagne du 143Nd plus vite\u00a0: "
                                 "εNd = %4.")
                      .arg(WholeMa(ago_), SmNdText(constants::kDepletedSm147),
                           SmNdText(constants::kChurSm147), eps(TNdReservoir::Depleted)));
      phase_ = TPhase::BeforeGranite;
      // Event steps wait for "Continuer" instead of a timer tick.
      return At(ago_, TWait::Continue,
                QStringLiteral("Il y a %1\u00a0: une croûte se sépare du manteau appauvri avec son "
                               "143Nd/144Nd (εNd = %2) et un 147Sm/144Nd de %3, plus faible\u00a0: "
                               "son rapport croîtra moins vite. Continuer pour la suite.")
                    .arg(WholeMa(crustMa), eps(TNdReservoir::Crust), SmNdText(s.CrustSmNd)));
    case TPhase::BeforeGranite:
      if (Advance(graniteMa))
        return At(ago_, TWait::Tick,
                  QStringLiteral("Il y a %1\u00a0: la croûte, moins riche en Sm, prend du retard "
                                 "sur les manteaux\u00a0: εNd = %2.")
                      .arg(WholeMa(ago_), eps(TNdReservoir::Crust)));
      phase_ = TPhase::BeforeToday;
      // As with the crust, ago_ now equals graniteMa, so the granite exists for its εNd.
      return At(ago_, TWait::Continue,
                QStringLiteral("Il y a %1\u00a0: la croûte fond\u00a0; un granite cristallise avec "
                               "le 143Nd/144Nd de la croûte (εNd = %2) et un 147Sm/144Nd de %3. "
                               "Continuer pour la suite.")
                    .arg(WholeMa(graniteMa), eps(TNdReservoir::Granite), SmNdText(s.GraniteSmNd)));
    case TPhase::BeforeToday:
      if (Advance(0))
        return At(ago_, TWait::Tick,
                  QStringLiteral("Il y a %1\u00a0: εNd de la croûte %2, du granite %3.")
                      .arg(WholeMa(ago_), eps(TNdReservoir::Crust), eps(TNdReservoir::Granite)));
      phase_ = TPhase::Today;
      // The Today step waits for "Continuer"; the next call falls through the switch to the final
      // Done step.
      return At(0, TWait::Continue,
                QStringLiteral("Aujourd'hui\u00a0: on mesure le 143Nd/144Nd et le 147Sm/144Nd de "
                               "la croûte et du granite. Continuer pour leurs âges modèles."));
    case TPhase::Today:
    // Over cannot arrive here, because the check above already returned for it.
    case TPhase::Over:
      break;
  }
  phase_ = TPhase::Over;
  return At(0, TWait::Done,
            QStringLiteral("Chaque roche mesurée, ramenée dans le passé avec son Sm/Nd "
                           "d'aujourd'hui (en tirets), rejoint le manteau appauvri à son âge "
                           "T_DM et CHUR à son âge T_CHUR."));
}

namespace {

QString ModelAgeText(const char* name, const std::optional<double>& ageMa) {
  // No age, or one at or after the present, means the sample's line never meets the reservoir's in
  // the past.
  if (!ageMa || *ageMa <= 0)
    return QStringLiteral("%1\u00a0: aucun (sa droite ne rejoint pas ce réservoir dans le passé)")
        .arg(QString::fromLatin1(name));
  return QStringLiteral("%1 = %2").arg(QString::fromLatin1(name), WholeMa(*ageMa));
}

// What the granite's T_DM says, against its crystallisation and its source's extraction.
QString GraniteVerdict(const TNdHistory& h, const std::optional<double>& tdm) {
  const double crustMa = h.Settings().CrustGa * 1000, graniteMa = h.Settings().GraniteGa * 1000;
  // With no age there is no verdict, and an empty string is appended.
  if (!tdm || *tdm <= 0) return {};
  // An age older than the Earth is judged before any comparison with the crust.
  if (*tdm > TNdHistory::kEarthMa)
    return QStringLiteral(
        "Son T_DM est plus ancien que la Terre\u00a0: il n'a aucune signification, car la fusion a "
        "donné au granite un Sm/Nd proche de celui du manteau.");
  // Within kSameMa the two ages print the same, e.g. a T_DM of 2499.7 against a crust at 2500
  // counts as the crust's age.
  if (std::abs(*tdm - crustMa) < kSameMa)
    return QStringLiteral(
               "Son T_DM est l'âge de sa source, la croûte (%1), et non celui de sa "
               "cristallisation (%2)\u00a0: la fusion n'a pas changé le Sm/Nd.")
        .arg(WholeMa(crustMa), WholeMa(graniteMa));
  // Otherwise the T_DM lies either between the two set ages or before the crust's birth.
  const QString which =
      *tdm < crustMa
          ? QStringLiteral("entre sa cristallisation (%1) et l'extraction de sa source (%2)")
          : QStringLiteral("plus ancien que sa cristallisation (%1) et même que l'extraction de "
                           "sa source (%2)");
  return QStringLiteral("Son T_DM tombe ") + which.arg(WholeMa(graniteMa), WholeMa(crustMa)) +
         QStringLiteral(
             "\u00a0: la fusion a changé le Sm/Nd, et un âge modèle à un seul stade ne date "
             "exactement la source que si ce rapport n'a pas changé depuis.");
}

}  // namespace

QString NdConclusion(const TNdHistory& h) {
  const TNdSettings& s = h.Settings();
  const TNdModelAges crust = h.ModelAges(TNdReservoir::Crust);
  const TNdModelAges granite = h.ModelAges(TNdReservoir::Granite);
  // Every reservoir exists at age 0 when its age is not negative, so these dereferences hold for
  // settings that RefuseNdSettings accepts.
  const TNdState crustToday = *h.At(TNdReservoir::Crust, 0);
  const TNdState graniteToday = *h.At(TNdReservoir::Granite, 0);
  QString text = QStringLiteral("Croûte (née il y a %1)\u00a0: 143Nd/144Nd = %2, εNd = %3\u00a0; %4, %5.")
                     .arg(WholeMa(s.CrustGa * 1000), Ratio(crustToday.Ratio), Eps(crustToday.Epsilon),
                          ModelAgeText("T_DM", crust.DepletedMa), ModelAgeText("T_CHUR", crust.ChurMa));
  text += QStringLiteral(
      "\nSon T_DM est l'âge où elle a quitté le manteau appauvri\u00a0: son Sm/Nd n'a pas changé "
      "depuis. T_CHUR, plus jeune, suppose une source chondritique\u00a0: il sous-estime l'âge "
      "d'une croûte née d'un manteau déjà appauvri.");
  text += QStringLiteral("\nGranite (cristallisé il y a %1)\u00a0: 143Nd/144Nd = %2, εNd = %3\u00a0; %4, %5.\n")
              .arg(WholeMa(s.GraniteGa * 1000), Ratio(graniteToday.Ratio), Eps(graniteToday.Epsilon),
                   ModelAgeText("T_DM", granite.DepletedMa), ModelAgeText("T_CHUR", granite.ChurMa));
  text += GraniteVerdict(h, granite.DepletedMa);
  return text + QStringLiteral(
                    "\nUn âge modèle date le départ de la source hors du manteau, pas la "
                    "cristallisation de la roche\u00a0; une source mélangée donne un âge modèle "
                    "sans signification.");
}

}  // namespace halvora
