// What the studies conclude from their fits, as a geochronologist would: the 2σ widened only when
// the points scatter beyond their errors, zircons concordant only on the concordia, a lower
// intercept below zero no lead-loss age, each exercise checked against the errors it wrote, the
// errors' correlation used in every study, columns read by their headings.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/format.h"
#include "studies/core/concordia.h"
#include "studies/core/concordia_run.h"
#include "studies/core/exercise.h"
#include "studies/core/fit_results.h"
#include "studies/core/generator.h"
#include "studies/core/measured_rows.h"
#include "studies/core/results_table.h"
#include "studies/core/studies.h"
#include "studies/core/table_document.h"
#include "studies/core/table_file.h"
#include "support/guards.h"

namespace halvora {
namespace {

TEST(Overdispersion, OneRuleForEveryFit) {
  struct TCase {
    std::optional<double> Mswd, Probability;
    double Factor;
  } cases[] = {
      {4.0, 0.001, 2.0},      // scattered beyond the errors: × √MSWD
      {1.8, 0.049, std::sqrt(1.8)},
      {1.8, 0.05, 1.0},       // at the threshold the analytical 2σ stands
      {1.3, 0.3, 1.0},        // a little above 1 by chance: unchanged
      {0.2, 0.99, 1.0},       // errors overestimated: never narrowed
      {std::nullopt, std::nullopt, 1.0},  // two points: nothing known of the scatter
  };
  for (const TCase& c : cases)
    EXPECT_DOUBLE_EQ(DispersionFactor(c.Mswd, c.Probability), c.Factor)
        << c.Mswd.value_or(-1) << " " << c.Probability.value_or(-1);
}

// Points on the line of slope `slope` through `intercept`, 1σ of 0,1 % on each ratio, each Y
// moved by `offset` of its σ alternately up and down.
std::vector<TMeasuredPoint> Isochron(double slope, double intercept, double x0, double offset) {
  std::vector<TMeasuredPoint> points;
  for (int i = 0; i < 8; ++i) {
    const double x = x0 * (1 + i), y = intercept + slope * x;
    points.push_back({x, 0.001 * x, y * (1 + (i % 2 ? 1 : -1) * offset * 0.001), 0.001 * y});
  }
  return points;
}

TEST(Overdispersion, AnIsochronScatteredBeyondItsErrorsHasItsAgeWidened) {
  struct TCase {
    TStudy Study;
    double Slope, Intercept, X0;
    double (*AgeSigma)(double slope, double slopeSigma);
  } studies[] = {
      {TStudy::RbSr, 0.0142, 0.7, 1,
       [](double m, double s) { return RbSrAgeSigma(m, s); }},
      {TStudy::PbPb, RadiogenicLeadRatio(2500), 5, 15,
       [](double m, double s) {
         return PbAgeSigma(*TPbSlopeTable().Age(m), s);
       }},
  };
  for (const TCase& c : studies)
    for (const double offset : {0.3, 6.0}) {
      const std::vector<TMeasuredPoint> points = Isochron(c.Slope, c.Intercept, c.X0, offset);
      const TYorkFit york = *FitYork(points);
      const TFitResults r = Describe(c.Study).Fit({points, true, true});
      ASSERT_TRUE(r.AgeTwoSigma) << offset;
      const double analytical = 2 * c.AgeSigma(york.Slope, york.SlopeSigma);
      const bool scattered = *york.Probability < 0.05;
      EXPECT_EQ(scattered, offset > 1) << "the points scatter as they were made to";
      EXPECT_NEAR(*r.AgeTwoSigma, analytical * (scattered ? std::sqrt(*york.Mswd) : 1),
                  1e-9 * analytical)
          << offset;
      // Said where it is shown, and worked out by hand.
      EXPECT_EQ(r.Quality.contains(QStringLiteral("2σ × √MSWD")), scattered) << r.Quality.toStdString();
      EXPECT_EQ(r.Calculation.contains(QStringLiteral("× √MSWD")), scattered);
    }
}

// An age is said impossible only when it stands above the oldest solids of the solar system
// beyond its 2σ: a meteorite's lead isochron at 4 567 Ma is no fault.
TEST(AgeWarning, OnlyAnAgeBeyondTheSolarSystemsBeyondItsErrorsIsQuestioned) {
  struct TCase {
    double AgeMa;
    std::optional<double> TwoSigma;
    bool Questioned;
  } cases[] = {
      {4567.4, 0.18, false},  // the oldest solids, within their 2σ
      {4580, 20, false},      // above, but not beyond its errors
      {4600, 5, true},
      {4560, std::nullopt, false},
      {4600, std::nullopt, true},
      {48800, std::nullopt, true},
  };
  for (const TCase& c : cases) {
    const TSlopeAge age = SlopeAge(c.AgeMa, c.TwoSigma, QStringLiteral("0 Ma"));
    EXPECT_EQ(age.Problem.contains(QStringLiteral("système solaire")), c.Questioned) << c.AgeMa;
  }
}

TEST(Concordance, ZirconsOnlyGroupedAreNotConcordant) {
  // Zircons that all lost half their lead at 500 Ma: one tight group, far off the concordia.
  const TZirconHistory lost{2000, 500, std::vector<double>(5, 0.5)};
  const TUPbAnalysis a = AnalyseZircons(MeasureZircons(lost, 0.005, 7));
  EXPECT_GE(a.ProbabilityEquivalence, kEquivalentFrom) << "they do group";
  EXPECT_LT(a.ProbabilityConcordance, 0.05);
  EXPECT_NE(a.Kind, TUPbAnalysis::TKind::Concordant);
  EXPECT_FALSE(a.Concordia);
  const QString conclusion = ZirconConclusion(a);
  EXPECT_TRUE(conclusion.contains(QStringLiteral("hors de la concordia"))) << conclusion.toStdString();
  EXPECT_FALSE(conclusion.contains(QStringLiteral("concordants (")));
  // French typography: a no-break space before each colon, none of them wrapped alone.
  EXPECT_FALSE(conclusion.contains(QStringLiteral(" :"))) << conclusion.toStdString();

  // The model window's three zircons that lost lead at random: a rock of 2 000 Ma is never
  // given a concordia age of 1 528 Ma.
  TZirconSettings settings{2.0, 0.5, 3, true, QStringLiteral("5"), 0.05};
  const TZirconHistory drawn{2000, 500, LossFractions(settings)};
  const TUPbAnalysis random =
      AnalyseZircons(MeasureZircons(drawn, settings.Precision, SeedOfCode(settings.Code) ^ 0x3ea5));
  EXPECT_NE(random.Kind, TUPbAnalysis::TKind::Concordant) << ZirconConclusion(random).toStdString();

  // Over many draws, whatever is called concordant passed both tests and says it holds only for
  // zircons closed since.
  for (int code = 1; code <= 200; ++code) {
    settings.Code = QString::number(code);
    const TZirconHistory h{2000, 500, LossFractions(settings)};
    const TUPbAnalysis r =
        AnalyseZircons(MeasureZircons(h, settings.Precision, SeedOfCode(settings.Code) ^ 0x3ea5));
    if (r.Kind != TUPbAnalysis::TKind::Concordant) continue;
    EXPECT_GE(r.ProbabilityConcordance, 0.05) << code;
    EXPECT_GE(r.ProbabilityEquivalence, kEquivalentFrom) << code;
    EXPECT_TRUE(ZirconConclusion(r).contains(QStringLiteral("si les zircons sont restés clos")));
  }
}

// Zircons on the chord between the concordia at `upperMa` and at `lowerMa`, mixed in shares.
std::vector<TMeasuredPoint> Chord(double upperMa, double lowerMa) {
  std::vector<TMeasuredPoint> points;
  const QPointF p = ConcordiaPoint(upperMa), q = ConcordiaPoint(lowerMa);
  for (const double share : {0.2, 0.35, 0.5, 0.65, 0.8}) {
    const QPointF z = share * p + (1 - share) * q;
    points.push_back({z.x(), 0.005 * z.x(), z.y(), 0.005 * z.y(), 0.7});
  }
  return points;
}

TEST(Intercepts, ALowerInterceptBelowZeroIsNoLeadLossAge) {
  const TStudyDescriptor& zircons = Describe(TStudy::UPb);
  const std::vector<TMeasuredPoint> points = Chord(2000, -150);
  const TFitResults r = zircons.Fit({points, true, true});
  ASSERT_TRUE(r.AgeMa);
  EXPECT_NEAR(*r.AgeMa, 2000, 1);
  EXPECT_TRUE(r.Quality.contains(QStringLiteral("pas d'âge de perte de plomb"))) << r.Quality.toStdString();
  EXPECT_FALSE(r.Quality.contains(QStringLiteral("−"))) << "no negative age";
  // A positive one is the loss's age, said with what it takes to mean one.
  const TFitResults loss = zircons.Fit({Chord(2000, 400), true, true});
  EXPECT_TRUE(loss.Quality.contains(QStringLiteral("intercept inférieur (perte de plomb)")));
  EXPECT_TRUE(loss.Calculation.contains(QStringLiteral("épisode unique")));
  EXPECT_TRUE(loss.Calculation.contains(QStringLiteral("âge hérité")));

  // Negative ratios come from no zircon: refused, with the reason.
  const std::vector<TMeasuredPoint> negative{
      {-1, 0.01, -0.5, 0.005, 0}, {-2, 0.01, -0.6, 0.005, 0}, {-3, 0.01, -0.65, 0.005, 0}};
  const TFitResults refused = zircons.Fit({negative, true, true});
  EXPECT_FALSE(refused.AgeMa);
  EXPECT_FALSE(refused.HasLine);
  EXPECT_TRUE(refused.Quality.contains(QStringLiteral("négatif"))) << refused.Quality.toStdString();
}

TEST(ExerciseCheck, EachStudysExerciseIsCheckedAgainstTheErrorsItWrote) {
  testing::TDecimalSeparatorGuard comma(QLatin1Char(','));
  for (const TStudyDescriptor& study : Studies()) {
    int within = 0, count = 0;
    for (const QString& code : ClassCodes(study.CodePrefix + QStringLiteral("-CHK1"), 40)) {
      const TExercise e = GenerateExercise(code, TExerciseSettings{});
      QList<QStringList> rows = ExerciseRows(e, true);
      const TMeasuredRows read = ReadMeasuredRows(rows, study.Headings(true), study.Columns(true));
      ASSERT_TRUE(ErrorsAsWritten(e, read.Points)) << code.toStdString();
      const TFitResults fit = study.Fit({read.Points, read.EveryErrorGiven, true, read.More});
      ASSERT_TRUE(fit.AgeMa && fit.AgeTwoSigma) << code.toStdString();
      ++count;
      within += std::abs(*fit.AgeMa - e.AgeMa) <= *fit.AgeTwoSigma;
      // Errors changed by the student are not the exercise's.
      rows[0][2] = FloatToStr(2 * StrToFloat(rows[0][2]));
      EXPECT_FALSE(ErrorsAsWritten(e, ReadMeasuredRows(rows, study.Headings(true), study.Columns(true)).Points))
          << code.toStdString();
    }
    // An honest fit falls within its 2σ about 19 times in 20.
    EXPECT_GE(within, 0.85 * count) << study.ShortName.toStdString();
  }
}

// A table of `study` with its σ shown and its fit asked.
TTableDocument Fitted(TStudy study, const QList<QStringList>& rows) {
  TTableDocument document;
  document.Study = study;
  document.Rows = rows;
  document.ErrorsShown = document.FitAsked = true;
  return document;
}

TEST(Correlation, EveryStudyReadsAndUsesTheErrorsCorrelation) {
  testing::TDecimalSeparatorGuard comma(QLatin1Char(','));
  // Lead ratios normalised to ²⁰⁴Pb, their errors correlated as a laboratory measures them.
  const QList<QStringList> rows{{"18,1", "15,62", "0,02", "0,018", "0,995"},
                                {"22,4", "16,25", "0,025", "0,019", "0,995"},
                                {"30,2", "17,33", "0,03", "0,021", "0,995"},
                                {"45,7", "19,55", "0,05", "0,024", "0,995"}};
  for (const TStudyDescriptor& study : Studies()) {
    EXPECT_EQ(study.ErrorHeadings.value(2), QStringLiteral("ρ")) << study.ShortName.toStdString();
    const TTableAnalysis a = Analyse(Fitted(study.Study, rows));
    ASSERT_EQ(a.Read.Points.size(), 4u);
    EXPECT_DOUBLE_EQ(a.Read.Points[0].Rho, 0.995) << study.ShortName.toStdString();
  }
  const TTableAnalysis lead = Analyse(Fitted(TStudy::PbPb, rows));
  std::vector<TMeasuredPoint> uncorrelated = lead.Read.Points;
  for (TMeasuredPoint& p : uncorrelated) p.Rho = 0;
  ASSERT_TRUE(lead.Fit && lead.Fit->Line && lead.Fit->Line->York);
  EXPECT_DOUBLE_EQ(lead.Fit->Line->Slope, FitYork(lead.Read.Points)->Slope);
  EXPECT_NE(lead.Fit->Line->Slope, FitYork(uncorrelated)->Slope);
  EXPECT_TRUE(lead.Fit->Calculation.contains(QStringLiteral("avec la corrélation ρ")));
  // A table of old, without its ρ column: the errors are uncorrelated, and said so.
  QList<QStringList> four = rows;
  for (QStringList& row : four) row.removeLast();
  const TTableAnalysis old = Analyse(Fitted(TStudy::PbPb, four));
  EXPECT_DOUBLE_EQ(old.Fit->Line->Slope, FitYork(uncorrelated)->Slope);
  EXPECT_TRUE(old.Fit->Calculation.contains(QStringLiteral("non corrélées")));
}

TEST(TableFile, ColumnsAreReadByTheirHeadingsInAnyOrder) {
  using TOrder = std::optional<TColumnOrder>;
  const TStudyDescriptor& zircons = Describe(TStudy::UPb);
  struct TCase {
    QStringList Headings;
    TOrder Order;
  } cases[] = {
      {{"207Pb/235U", "σ X", "206Pb/238U", "σ Y", "ρ"}, TColumnOrder{0, 2, 1, 3, 4, -1, -1, -1}},
      {{"207Pb/235U", "206Pb/238U", "σ X", "σ Y", "ρ"}, TColumnOrder{0, 1, 2, 3, 4, -1, -1, -1}},
      {{"207Pb/235U", "err", "206Pb/238U", "err", "rho"}, TColumnOrder{0, 2, 1, 3, 4, -1, -1, -1}},
      {{"Pb206/U238", "s", "Pb207/U235", "s", "Rho"}, TColumnOrder{2, 0, 3, 1, 4, -1, -1, -1}},
      {{"rho", "1s 206Pb/238U", "206Pb/238U", "207Pb/235U", "1s 207Pb/235U"},
       TColumnOrder{3, 2, 4, 1, 0, -1, -1, -1}},
      {{"Echantillon", "207Pb/235U", "206Pb/238U"}, TColumnOrder{1, 2, -1, -1, -1, -1, -1, -1}},
      {{"207Pb/235U", "σ"}, std::nullopt},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ColumnsOfHeadings(c.Headings, zircons), c.Order) << c.Headings.join(' ').toStdString();
  // Furnace steps as a laboratory lists them: each step's ³⁹Ar first, J and its σ by their names.
  EXPECT_EQ(ColumnsOfHeadings({"39Ar (%)", "36Ar/40Ar", "σ", "39Ar/40Ar", "σ", "rho", "J", "sigma J"},
                              Describe(TStudy::ArAr)),
            (TColumnOrder{3, 1, 4, 2, 5, 0, 6, 7}));

  // A laboratory's file, each ratio followed by its σ: the cells land in their columns.
  const auto read = ReadTable(
      "207Pb/235U,2s,206Pb/238U,2s,rho\n6.1,0.06,0.36,0.002,0.8\n5.2,0.05,0.31,0.0018,0.79\n",
      QLatin1Char(','));
  const TTableData& table = std::get<TTableData>(read);
  EXPECT_EQ(table.Study, TStudy::UPb);
  EXPECT_EQ(table.Rows[0], (QStringList{"6,1", "0,36", "0,06", "0,002", "0,8"}));
  EXPECT_EQ(table.Headings, (QStringList{"207Pb/235U", "206Pb/238U", "2s", "2s", "rho"}));
  // Pasted under their headings: the heading row goes, the cells take their columns.
  const QList<QStringList> pasted = ArrangePasted(
      {{"206Pb/238U", "207Pb/235U"}, {"0,36", "6,1"}, {"0,31", "5,2"}}, zircons);
  EXPECT_EQ(pasted, (QList<QStringList>{{"6,1", "0,36"}, {"5,2", "0,31"}}));
  // Rows without headings are left in the order typed.
  const QList<QStringList> plain{{"0,36", "6,1"}};
  EXPECT_EQ(ArrangePasted(plain, zircons), plain);
}

}  // namespace
}  // namespace halvora
