#pragma once

// Neodymium through the Earth's history, without a window: the chondritic reservoir (CHUR), the
// depleted mantle, a crust extracted from that mantle with a 147Sm/144Nd of its own, and a
// granite melted from that crust later. 147Sm decays into 143Nd, so each reservoir's
// 143Nd/144Nd grows along its own curve; a rock measured today and traced back as if its Sm/Nd
// had never changed meets the mantle's curves at its model ages (T_DM, T_CHUR). The run plays
// that history as steps, as the window shows them.

#include <QString>
#include <array>
#include <optional>

#include "studies/core/parent_daughter.h"

namespace halvora {

struct TNdSettings {
  double CrustGa = 2.5;       // the crust leaves the depleted mantle
  double CrustSmNd = 0.12;    // its 147Sm/144Nd
  double GraniteGa = 1.0;     // the crust melts and a granite crystallises
  double GraniteSmNd = 0.10;  // the granite's 147Sm/144Nd
};

// Why `settings` make no history, in French; nothing when they make one.
std::optional<QString> RefuseNdSettings(const TNdSettings& settings);

enum class TNdReservoir { Chur, Depleted, Crust, Granite };
inline constexpr int kNdReservoirs = 4;

struct TNdState {
  double Ratio = 0;    // 143Nd/144Nd
  double Epsilon = 0;  // εNd against CHUR at the same time
};

// A reservoir's two ages of separation from the mantle, in Ma; nothing where its line never
// meets the reservoir's.
struct TNdModelAges {
  std::optional<double> DepletedMa, ChurMa;
};

class TNdHistory {
 public:
  static constexpr double kEarthMa = constants::kEarthAgeMa;

  explicit TNdHistory(const TNdSettings& settings);
  const TNdSettings& Settings() const { return settings_; }
  // The reservoir `agoMa` before today; nothing before it exists.
  std::optional<TNdState> At(TNdReservoir reservoir, double agoMa) const;
  // The reservoir's 147Sm/144Nd.
  double SmNd(TNdReservoir reservoir) const;
  // The crust or the granite as measured today, traced back `agoMa` with its Sm/Nd of today.
  TNdState Traced(TNdReservoir sample, double agoMa) const;
  // The model ages of the crust or the granite measured today.
  TNdModelAges ModelAges(TNdReservoir sample) const;

 private:
  double RatioAt(TNdReservoir reservoir, double agoMa) const;
  TNdState State(double ratio, double agoMa) const;

  TNdSettings settings_;
  double crustMa_, graniteMa_;
};

struct TNdStep {
  enum class TWait {
    Tick,      // the next step after a tick of the timer
    Continue,  // after "Continuer"
    Refused,   // the settings make no history: Warning says why
    Done       // today, the model ages found
  };
  double AgoMa = 0;
  // CHUR, the depleted mantle, the crust and the granite at that time, those that exist.
  std::array<std::optional<TNdState>, kNdReservoirs> Reservoirs;
  QString Stage;
  TWait Wait = TWait::Tick;
  QString Warning;
};

class TNdEvolutionRun {
 public:
  // The Earth's history in ticks of 25 Ma.
  static constexpr int kTicks = 182;

  explicit TNdEvolutionRun(const TNdSettings& settings);
  // The next step; after Refused or Done the run is over and gives Done steps.
  TNdStep Next();
  const TNdHistory& History() const { return history_; }
  bool Over() const { return phase_ == TPhase::Over; }

 private:
  enum class TPhase { Start, BeforeCrust, BeforeGranite, BeforeToday, Today, Over };
  TNdStep At(double agoMa, TNdStep::TWait wait, const QString& stage) const;
  // A tick on towards `endMa`; true while it is not reached.
  bool Advance(double endMa);

  TNdHistory history_;
  std::optional<QString> refusal_;
  TPhase phase_ = TPhase::Start;
  double ago_ = TNdHistory::kEarthMa;
};

// What the model ages of the crust and the granite say, against what the history was, in French.
QString NdConclusion(const TNdHistory& history);

}  // namespace halvora
