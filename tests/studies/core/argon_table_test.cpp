#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/format.h"
#include "studies/core/argon_steps.h"
#include "studies/core/studies.h"
#include "studies/core/table_document.h"
#include "studies/core/table_file.h"
#include "support/argon_formulas.h"
#include "support/guards.h"

namespace halvora {
namespace {

using namespace testing::argon;

// A furnace step as a laboratory would list it: the share of ³⁹Ar it released, the share of its
// ⁴⁰Ar that is radiogenic, and the apparent age of that radiogenic argon.
struct TStep {
  double Ar39, Radiogenic, AgeMa;
};

// The rows of the table for `steps` irradiated with J = `j`, each ratio measured to 0,2 % (1σ).
QList<QStringList> Rows(const std::vector<TStep>& steps, double j, double jSigma = 0) {
  QList<QStringList> rows;
  for (const TStep& s : steps) {
    const double x = s.Radiogenic / RFor(s.AgeMa, j), y = (1 - s.Radiogenic) / kAir;
    rows << QStringList{FloatToStr(x), FloatToStr(y), FloatToStr(0.002 * x), FloatToStr(0.002 * y),
                        QString(), FloatToStr(s.Ar39),
                        rows.isEmpty() ? FloatToStr(j) : QString(),
                        rows.isEmpty() ? FloatToStr(jSigma) : QString()};
  }
  return rows;
}

TTableAnalysis Analysed(const QList<QStringList>& rows, bool fitAsked = true) {
  return Analyse(TTableDocument{.Study = TStudy::ArAr, .Rows = rows, .ErrorsShown = false,
                                .Exercise = std::nullopt, .FitAsked = fitAsked});
}

class ArgonTable : public ::testing::Test {
 protected:
  testing::TDecimalSeparatorGuard comma_{QLatin1Char(',')};
};

TEST_F(ArgonTable, AnUndisturbedMineralGivesAPlateauOverEveryStepAtItsAge) {
  const std::vector<TStep> steps{{5, 0.55, 500}, {12, 0.7, 500}, {25, 0.85, 500},
                                 {30, 0.95, 500}, {20, 0.97, 500}, {8, 0.98, 500}};
  const QList<QStringList> rows = Rows(steps, 0.01, 0.00002);
  // Before the fit: the spectrum's bars, their boxes, no plateau yet.
  const TTableAnalysis typed = Analysed(rows, false);
  ASSERT_TRUE(typed.Spectrum);
  EXPECT_FALSE(typed.Spectrum->Plateau);
  EXPECT_TRUE(typed.YorkLine.empty());
  EXPECT_EQ(ErrorMarkCount(typed), 4 * steps.size());

  const TTableAnalysis a = Analysed(rows);
  ASSERT_TRUE(a.Spectrum && a.Fit);
  const std::vector<TSpectrumBar>& bars = a.Spectrum->Spectrum;
  ASSERT_EQ(bars.size(), steps.size());
  EXPECT_DOUBLE_EQ(bars.front().From, 0);
  EXPECT_NEAR(bars[2].From, 17, 1e-9);  // 5 + 12 of 100
  EXPECT_NEAR(bars.back().To, 100, 1e-9);
  for (const TSpectrumBar& bar : bars) EXPECT_NEAR(bar.Age.AgeMa, 500, 1e-6);
  ASSERT_TRUE(a.Spectrum->Plateau);
  EXPECT_EQ(a.Spectrum->Plateau->First, 0);
  EXPECT_EQ(a.Spectrum->Plateau->Last, 5);
  // The plateau's age is the law's, its line drawn across the whole spectrum at it.
  ASSERT_TRUE(a.Fit->AgeMa);
  EXPECT_NEAR(*a.Fit->AgeMa, AgeMa(RFor(500, 0.01), 0.01), 1e-6);
  EXPECT_EQ(a.YorkLine, (std::vector<QPointF>{{0, a.Spectrum->Plateau->Age.AgeMa},
                                              {100, a.Spectrum->Plateau->Age.AgeMa}}));
  EXPECT_TRUE(a.Fit->Age.contains(QStringLiteral("plateau"))) << a.Fit->Age.toStdString();
  EXPECT_TRUE(a.Fit->Quality.contains(QStringLiteral("Spectre plat")));
  // The inverse isochron finds air as the trapped argon.
  EXPECT_TRUE(a.Fit->Quality.contains(QStringLiteral("piégé = 298,6"))) << a.Fit->Quality.toStdString();
  EXPECT_TRUE(a.Fit->Calculation.contains(QStringLiteral("t = ln(1 + J × R) / λ")));
  // The graph frames the whole of the ³⁹Ar.
  const std::optional<TFrame> frame = FrameOf(a);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->XMin, 0);
  EXPECT_EQ(frame->XMax, 100);
  EXPECT_LT(frame->YMin, 500);
  EXPECT_GT(frame->YMax, 500);
}

TEST_F(ArgonTable, AStaircaseHasNoPlateauAndNoAgeIsClaimed) {
  // Argon lost from the rims at 200 Ma: the first steps young, the last near 500 Ma.
  const std::vector<TStep> steps{{15, 0.9, 210}, {15, 0.95, 300}, {15, 0.97, 380},
                                 {15, 0.98, 440}, {20, 0.98, 480}, {20, 0.98, 497}};
  const TTableAnalysis a = Analysed(Rows(steps, 0.01));
  ASSERT_TRUE(a.Spectrum && a.Fit);
  EXPECT_FALSE(a.Spectrum->Plateau);
  EXPECT_TRUE(a.YorkLine.empty());
  EXPECT_FALSE(a.Fit->AgeMa);
  EXPECT_EQ(a.Fit->Age, QStringLiteral("Pas de plateau"));
  EXPECT_TRUE(a.Fit->Quality.contains(QStringLiteral("pas de plateau"))) << a.Fit->Quality.toStdString();
  EXPECT_TRUE(a.Fit->Quality.contains(QStringLiteral("escalier montant")));
  EXPECT_TRUE(a.Fit->Quality.contains(QStringLiteral("210\u00a0Ma")));
  // Nor is an age worked out from an inverse isochron its steps scatter about.
  EXPECT_FALSE(a.Fit->Calculation.contains(QStringLiteral("Isochrone inverse")));
}

TEST_F(ArgonTable, ExcessArgonHasNoPlateauAndTheInverseIsochronDatesIt) {
  // Steps of a mineral of 300 Ma whose trapped argon is 400 times its ³⁶Ar, not air's 298,56:
  // corrected for air, the steps rich in trapped gas look older.
  const double j = 0.006, r = RFor(300, j), trapped = 400;
  QList<QStringList> rows;
  for (double radiogenic : {0.3, 0.5, 0.7, 0.85, 0.95}) {
    const double x = radiogenic / r, y = (1 - radiogenic) / trapped;
    rows << QStringList{FloatToStr(x), FloatToStr(y), FloatToStr(0.001 * x), FloatToStr(0.001 * y),
                        QString(), QStringLiteral("20"), rows.isEmpty() ? FloatToStr(j) : QString(),
                        QString()};
  }
  const TTableAnalysis a = Analysed(rows);
  ASSERT_TRUE(a.Spectrum && a.Fit && a.Fit->AgeMa);
  EXPECT_FALSE(a.Spectrum->Plateau);
  EXPECT_GT(a.Spectrum->Spectrum.front().Age.AgeMa, 350);
  EXPECT_NEAR(*a.Fit->AgeMa, AgeMa(r, j), 1e-6);
  EXPECT_TRUE(a.Fit->Age.contains(QStringLiteral("isochrone inverse"))) << a.Fit->Age.toStdString();
  EXPECT_TRUE(a.Fit->Quality.contains(QStringLiteral("piégé = 400,0"))) << a.Fit->Quality.toStdString();
  EXPECT_TRUE(a.Fit->Calculation.contains(QStringLiteral("R = −b/a"))) << a.Fit->Calculation.toStdString();
}

TEST_F(ArgonTable, RowsThatMakeNoSpectrumSayWhy) {
  const std::vector<TStep> steps{{30, 0.9, 100}, {40, 0.95, 100}, {30, 0.97, 100}};
  const QList<QStringList> good = Rows(steps, 0.005);
  struct TCase {
    const char* What;
    int Row, Column;
    QString Cell, Reason;
  } cases[] = {
      {"no J", 0, 6, QString(), QStringLiteral("J manque")},
      {"another J", 2, 6, QStringLiteral("0,006"), QStringLiteral("même J")},
      {"no 39Ar", 1, 5, QString(), QStringLiteral("Le palier 2 n'a pas la quantité d'³⁹Ar")},
      {"no σ", 1, 3, QString(), QStringLiteral("Le palier 2 n'a pas ses σ X et σ Y")},
      {"J beyond 1", 0, 6, QStringLiteral("2"), QStringLiteral("J est compris entre 0 et 1")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    QList<QStringList> rows = good;
    rows[c.Row][c.Column] = c.Cell;
    const TTableAnalysis a = Analysed(rows);
    EXPECT_FALSE(a.Spectrum);
    ASSERT_TRUE(a.Fit);
    EXPECT_FALSE(a.Fit->AgeMa);
    EXPECT_TRUE(a.Fit->Quality.contains(c.Reason)) << a.Fit->Quality.toStdString();
  }
  ASSERT_TRUE(Analysed(good).Fit->AgeMa);
}

TEST_F(ArgonTable, AStepsRTakesOutAirsArgonAndCarriesItsCorrelatedErrors) {
  const TMeasuredPoint p{0.05, 0.0004, 0.001, 0.00002, 0.6};
  const TArgonStep step = StepOfRatios(p, 10);
  EXPECT_DOUBLE_EQ(step.R, (1 - kAir * 0.001) / 0.05);
  // The 1σ against the spread of R over correlated draws of the two ratios.
  std::mt19937_64 random(7);
  std::normal_distribution<double> normal;
  double sum = 0, squares = 0;
  constexpr int kDraws = 200000;
  for (int i = 0; i < kDraws; ++i) {
    const double u = normal(random), v = p.Rho * u + std::sqrt(1 - p.Rho * p.Rho) * normal(random);
    const double r = (1 - kAir * (p.Y + p.SigmaY * v)) / (p.X + p.SigmaX * u);
    sum += r;
    squares += r * r;
  }
  const double spread = std::sqrt(squares / kDraws - (sum / kDraws) * (sum / kDraws));
  EXPECT_NEAR(step.SigmaR, spread, 0.02 * spread);
}

TEST_F(ArgonTable, ALaboratorysFileIsReadAsFurnaceSteps) {
  const auto read = ReadTable(
      "39Ar (%);36Ar/40Ar;σ;39Ar/40Ar;σ;rho;J;sigma J\n"
      "30;0,00033;0,0000007;0,0101;0,00002;0,1;0,005;0,00001\n"
      "40;0,00017;0,0000004;0,0107;0,00002;0,1;;\n"
      "30;0,0001;0,0000002;0,0109;0,00002;0,1;;\n",
      QLatin1Char(','));
  const TTableData& table = std::get<TTableData>(read);
  ASSERT_EQ(table.Study, TStudy::ArAr);
  EXPECT_EQ(table.Headings, (QStringList{"39Ar/40Ar", "36Ar/40Ar", "σ", "σ", "rho", "39Ar (%)", "J",
                                         "sigma J"}));
  ASSERT_EQ(table.Rows.size(), 3);
  EXPECT_EQ(table.Rows[0], (QStringList{"0,0101", "0,00033", "0,00002", "0,0000007", "0,1", "30",
                                        "0,005", "0,00001"}));
  const TTableAnalysis a = Analysed(table.Rows);
  ASSERT_TRUE(a.Spectrum);
  EXPECT_EQ(a.Spectrum->Spectrum.size(), 3u);
  EXPECT_NEAR(a.Spectrum->Spectrum[1].To, 70, 1e-9);
}

TEST_F(ArgonTable, APublishedSpectrumIsReadAsStepsOfGasCorrectedForAir) {
  // A paper's table: each step's ³⁹Ar, its ⁴⁰Ar*/³⁹Ar and 1σ, J on the first step; no ³⁶Ar.
  const double j = 0.0088, r = RFor(520, j);
  QString text = QStringLiteral("Palier;39Ar (%);40Ar*/39Ar;1σ;J;σ J\n");
  const double shares[] = {20, 30, 35, 15};
  for (int i = 0; i < 4; ++i)
    text += QStringLiteral("%1;%2;%3;%4;%5;%6\n")
                .arg(i + 1)
                .arg(FloatToStr(shares[i]), FloatToStr(r), FloatToStr(0.001 * r),
                     i == 0 ? FloatToStr(j) : QString(), i == 0 ? QStringLiteral("0,00002") : QString());
  const auto read = ReadTable(text.toUtf8(), QLatin1Char(','));
  const TTableData& table = std::get<TTableData>(read);
  ASSERT_EQ(table.Study, TStudy::ArAr);
  EXPECT_EQ(table.Headings, Describe(TStudy::ArAr).Headings(true));
  ASSERT_EQ(table.Rows.size(), 4);
  // Pasted with its headings into the steps' table, the same rows.
  EXPECT_EQ(ArrangePasted(ReadPastedRows(text, QLatin1Char(',')), Describe(TStudy::ArAr)), table.Rows);
  const TTableAnalysis a = Analysed(table.Rows);
  ASSERT_TRUE(a.Spectrum && a.Fit && a.Fit->AgeMa);
  EXPECT_NEAR(a.Spectrum->Spectrum[1].From, 20, 1e-9);
  EXPECT_NEAR(*a.Fit->AgeMa, 520, 1e-6);
  EXPECT_NEAR(a.Spectrum->Spectrum[0].Age.TwoSigma, AgeMa(r * 1.002, j) - 520, 0.01);
  // Gas corrected for air says nothing of the trapped argon.
  EXPECT_TRUE(a.Fit->Quality.contains(QStringLiteral("Pas d'isochrone inverse"))) << a.Fit->Quality.toStdString();
}

}  // namespace
}  // namespace halvora
