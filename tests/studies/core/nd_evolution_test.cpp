#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "studies/core/nd_evolution.h"
#include "support/guards.h"

namespace halvora {
namespace {

using TWait = TNdStep::TWait;

// The reservoirs written out here from their published values, apart from the program's own.
constexpr double kLambda = 6.54e-12;  // 147Sm, per year
constexpr double kChurNd = 0.512638, kChurSm = 0.1967, kDmNd = 0.51315, kDmSm = 0.2137;

double Grown(double ma) {
  return std::exp(kLambda * ma * 1e6) - 1;
}
double Dm(double ma) {
  return kDmNd - kDmSm * Grown(ma);
}
double Chur(double ma) {
  return kChurNd - kChurSm * Grown(ma);
}
// A rock of `smNd` measured today at `today` meets a reservoir (nd, sm) at this age, in Ma.
double Meets(double today, double smNd, double nd, double sm) {
  return std::log(1 + (today - nd) / (smNd - sm)) / kLambda / 1e6;
}

struct TExpected {
  double CrustToday, GraniteToday;
};
TExpected Expected(const TNdSettings& s) {
  const double tc = s.CrustGa * 1000, tg = s.GraniteGa * 1000;
  const double crustAtGranite = Dm(tc) + s.CrustSmNd * (Grown(tc) - Grown(tg));
  return {Dm(tc) + s.CrustSmNd * Grown(tc), crustAtGranite + s.GraniteSmNd * Grown(tg)};
}

std::vector<TNdStep> Play(const TNdSettings& settings) {
  std::vector<TNdStep> steps;
  TNdEvolutionRun run(settings);
  for (int guard = 0; guard < 10000; ++guard) {
    steps.push_back(run.Next());
    if (steps.back().Wait != TWait::Tick && steps.back().Wait != TWait::Continue) break;
  }
  return steps;
}

class NdEvolution : public ::testing::Test {
 protected:
  testing::TDecimalSeparatorGuard comma_{QLatin1Char(',')};
};

TEST_F(NdEvolution, ReservoirsAndModelAgesOverASeededGridOfHistories) {
  std::mt19937 random(41);
  std::uniform_real_distribution<double> share(0, 1);
  for (int n = 0; n < 200; ++n) {
    TNdSettings s;
    s.CrustGa = 0.1 + 4.4 * share(random);
    s.GraniteGa = 0.01 + (s.CrustGa - 0.02) * share(random);
    s.CrustSmNd = 0.05 + 0.14 * share(random);
    s.GraniteSmNd = 0.05 + 0.15 * share(random);
    SCOPED_TRACE(::testing::Message() << s.CrustGa << " Ga " << s.CrustSmNd << ", granite "
                                    << s.GraniteGa << " Ga " << s.GraniteSmNd);
    ASSERT_FALSE(RefuseNdSettings(s).has_value());
    const TNdHistory h(s);
    const TExpected e = Expected(s);
    EXPECT_NEAR(h.At(TNdReservoir::Crust, 0)->Ratio, e.CrustToday, 1e-12);
    EXPECT_NEAR(h.At(TNdReservoir::Granite, 0)->Ratio, e.GraniteToday, 1e-12);
    // Neither rock exists before its birth; at its birth it has its source's ratio.
    EXPECT_FALSE(h.At(TNdReservoir::Crust, s.CrustGa * 1000 + 1).has_value());
    EXPECT_FALSE(h.At(TNdReservoir::Granite, s.GraniteGa * 1000 + 1).has_value());
    EXPECT_NEAR(h.At(TNdReservoir::Crust, s.CrustGa * 1000)->Ratio, Dm(s.CrustGa * 1000), 1e-12);
    EXPECT_NEAR(h.At(TNdReservoir::Granite, s.GraniteGa * 1000)->Ratio,
                h.At(TNdReservoir::Crust, s.GraniteGa * 1000)->Ratio, 1e-12);
    // The crust kept its Sm/Nd since it left the depleted mantle: its T_DM is that age.
    const TNdModelAges crust = h.ModelAges(TNdReservoir::Crust);
    ASSERT_TRUE(crust.DepletedMa.has_value());
    EXPECT_NEAR(*crust.DepletedMa, s.CrustGa * 1000, 1e-6);
    ASSERT_TRUE(crust.ChurMa.has_value());
    EXPECT_NEAR(*crust.ChurMa, Meets(e.CrustToday, s.CrustSmNd, kChurNd, kChurSm), 1e-6);
    EXPECT_LT(*crust.ChurMa, *crust.DepletedMa) << "born from a mantle already depleted";
    // The granite's T_DM lies between its two dates exactly when melting lowered its Sm/Nd.
    const double granite = *h.ModelAges(TNdReservoir::Granite).DepletedMa;
    EXPECT_NEAR(granite, Meets(e.GraniteToday, s.GraniteSmNd, kDmNd, kDmSm), 1e-6);
    if (s.GraniteSmNd < s.CrustSmNd) {
      EXPECT_GT(granite, s.GraniteGa * 1000);
      EXPECT_LT(granite, s.CrustGa * 1000);
    } else {
      EXPECT_GE(granite, s.CrustGa * 1000 - 1e-6);
    }
    // ε against CHUR at the same time.
    const TNdState dm = *h.At(TNdReservoir::Depleted, 1000);
    EXPECT_NEAR(dm.Epsilon, (Dm(1000) / Chur(1000) - 1) * 1e4, 1e-9);
  }
}

TEST_F(NdEvolution, TheMantlesStartTogetherAndDivergeToTodaysValues) {
  const TNdHistory h{TNdSettings{}};
  EXPECT_NEAR(h.At(TNdReservoir::Depleted, 0)->Epsilon, (kDmNd / kChurNd - 1) * 1e4, 1e-9);
  EXPECT_NEAR(h.At(TNdReservoir::Depleted, 0)->Epsilon, 10, 0.05);
  EXPECT_NEAR(h.At(TNdReservoir::Depleted, 4550)->Epsilon, 0, 0.1);
  for (double ago : {0.0, 1000.0, 4550.0}) {
    EXPECT_DOUBLE_EQ(h.At(TNdReservoir::Chur, ago)->Epsilon, 0);
  }
  EXPECT_FALSE(h.At(TNdReservoir::Chur, 4551).has_value());
}

TEST_F(NdEvolution, ARunPausesAtEachBirthAndTodayWithTheReservoirsThatExist) {
  TNdSettings s;
  s.CrustGa = 2.5;
  s.GraniteGa = 1;
  const std::vector<TNdStep> steps = Play(s);
  ASSERT_EQ(steps.back().Wait, TWait::Done);
  std::vector<double> pauses;
  double before = 1e9;
  for (const TNdStep& step : steps) {
    if (step.Wait == TWait::Continue) pauses.push_back(step.AgoMa);
    if (step.Wait != TWait::Done) {
      EXPECT_LT(step.AgoMa, before);
    }
    before = step.AgoMa;
    EXPECT_TRUE(step.Reservoirs[0] && step.Reservoirs[1]);
    EXPECT_EQ(step.Reservoirs[2].has_value(), step.AgoMa <= 2500) << step.AgoMa;
    EXPECT_EQ(step.Reservoirs[3].has_value(), step.AgoMa <= 1000) << step.AgoMa;
  }
  EXPECT_EQ(pauses, (std::vector<double>{2500, 1000, 0}));
  EXPECT_EQ(steps.front().AgoMa, 4550);
  EXPECT_NEAR(double(steps.size()), TNdEvolutionRun::kTicks, 4);
  // What the pauses say: the crust's birth from the depleted mantle, the granite's, today.
  QStringList said;
  for (const TNdStep& step : steps)
    if (step.Wait == TWait::Continue) said << step.Stage;
  EXPECT_TRUE(said[0].contains(QStringLiteral("2\u00a0500\u00a0Ma")) &&
              said[0].contains(QStringLiteral("manteau appauvri")))
      << said[0].toStdString();
  EXPECT_TRUE(said[1].contains(QStringLiteral("granite"))) << said[1].toStdString();
  EXPECT_TRUE(said[2].startsWith(QStringLiteral("Aujourd'hui")));
}

TEST_F(NdEvolution, SettingsThatMakeNoHistoryAreRefusedWithTheirReason) {
  struct TCase {
    TNdSettings Settings;
    const char* Said;
  };
  const TCase cases[] = {
      {{2.5, 0.12, 2.5, 0.1}, "plus jeune"},   // the granite as old as its crust
      {{1, 0.12, 3, 0.1}, "plus jeune"},
      {{4.6, 0.12, 1, 0.1}, "4,5"},            // older than the Earth
      {{2.5, 0.195, 1, 0.1}, "0,1967"},        // a crust above CHUR's Sm/Nd
      {{2.5, 0.12, 1, 0.25}, "0,2137"},        // a granite above the depleted mantle's
      {{2.5, 0.12, 1, 0.0}, "0,05"},
  };
  for (const TCase& c : cases) {
    const std::vector<TNdStep> steps = Play(c.Settings);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].Wait, TWait::Refused);
    EXPECT_TRUE(steps[0].Warning.contains(QString::fromUtf8(c.Said))) << steps[0].Warning.toStdString();
  }
}

TEST_F(NdEvolution, TheConclusionSaysWhatTheGranitesModelAgeDates) {
  struct TCase {
    double GraniteSmNd;
    const char* Verdict;
  };
  // The crust at 0,12: the granite lower, the same, higher.
  const TCase cases[] = {{0.10, "entre sa cristallisation (1\u00a0000\u00a0Ma) et l'extraction"},
                         {0.12, "l'âge de sa source, la croûte (2\u00a0500\u00a0Ma)"},
                         {0.16, "plus ancien que sa cristallisation"}};
  for (const TCase& c : cases) {
    const QString text = NdConclusion(TNdHistory({2.5, 0.12, 1, c.GraniteSmNd}));
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.contains(QStringLiteral("T_DM = 2\u00a0500\u00a0Ma")));
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.Verdict)));
    EXPECT_TRUE(text.contains(QStringLiteral("source mélangée")));
  }
  // A granite whose Sm/Nd melting brought near the mantle's: its T_DM is beyond the Earth.
  const QString beyond = NdConclusion(TNdHistory({1, 0.08, 0.5, 0.2}));
  EXPECT_TRUE(beyond.contains(QStringLiteral("plus ancien que la Terre"))) << beyond.toStdString();
}

}  // namespace
}  // namespace halvora
