// The isochron methods of a parent and its daughter, as a student uses them: the study chosen in
// the window, exact samples typed with their errors, "Ajuster", and the age, the initial ratio, ε
// and the worked calculation read as shown, against values computed here from the constants as
// published (not by the program's functions).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/format.h"
#include "results_fixture.h"
#include "studies/core/studies.h"

namespace halvora {
namespace {

struct TMethod {
  TStudy Study;
  const char* X;
  double Lambda, BranchShare;  // λ per year; λβ/λ
  const char* LambdaText;      // as the worked calculation writes it
  double AgeMa, Initial;
  std::vector<double> Parent;
  // CHUR today (daughter, parent), when ε is given.
  double ChurDaughter = 0, ChurParent = 0;
  const char* Epsilon = nullptr;
};

const TMethod kMethods[] = {
    {TStudy::SmNd, "147Sm/144Nd", 6.54e-12, 1, "6,54 × 10⁻¹² an⁻¹", 1200, 0.51040,
     {0.10, 0.14, 0.19, 0.24, 0.28}, 0.512638, 0.1967, "εNd"},
    {TStudy::LuHf, "176Lu/177Hf", 1.867e-11, 1, "1,867 × 10⁻¹¹ an⁻¹", 2700, 0.28100,
     {0.01, 0.05, 0.12, 0.2, 0.3}, 0.282785, 0.0336, "εHf"},
    {TStudy::ReOs, "187Re/188Os", 1.666e-11, 1, "1,666 × 10⁻¹¹ an⁻¹", 300, 0.130,
     {20, 80, 150, 300, 450}},
    {TStudy::KCa, "40K/44Ca", 5.543e-10, 4.962 / 5.543, "5,543 × 10⁻¹⁰ an⁻¹", 1000, 47.156,
     {1, 5, 12, 25, 40}},
};

class IsochronMethods : public ResultsTable {
 protected:
  static double Number(QString text) {
    text.remove(QChar(0xa0)).remove(QStringLiteral("Ma")).replace(QStringLiteral("−"), QStringLiteral("-"));
    return TryStrToFloat(text.section(QStringLiteral("±"), 0, 0).trimmed()).value_or(NAN);
  }
};

TEST_F(IsochronMethods, EachGivesTheAgeTheInitialRatioAndEpsilonOfItsSamples) {
  Trigger("Incertitudes1");
  for (const TMethod& m : kMethods) {
    SCOPED_TRACE(m.X);
    ChooseStudy(m.Study);
    ASSERT_EQ(table_->Study, m.Study);
    EXPECT_EQ(Grid().Cell(0, 0), QString::fromUtf8(m.X));
    // Samples on the isochron of the age: Y = R₀ + X × λβ/λ × (e^(λt) − 1), 1σ of 0,001 %.
    const double slope = m.BranchShare * std::expm1(m.Lambda * m.AgeMa * 1e6);
    for (double x : m.Parent) {
      const double y = m.Initial + x * slope;
      Type(FloatToStr(x), Qt::Key_Tab);
      Type(FloatToStr(y), Qt::Key_Tab);
      Type(FloatToStr(1e-5 * x), Qt::Key_Tab);
      Type(FloatToStr(1e-5 * y), Qt::Key_Tab);
      Type(QStringLiteral("0"));
    }
    Trigger("Ajuster1");
    const QString age = table_->temps->text();
    EXPECT_NEAR(Number(age), m.AgeMa, 0.01 * m.AgeMa) << age.toStdString();
    EXPECT_TRUE(age.contains(QStringLiteral("±")));
    EXPECT_NEAR(Number(table_->Y_zero->text()), m.Initial, 1e-5 * m.Initial)
        << table_->Y_zero->text().toStdString();
    const QString worked = table_->Calcul->text();
    EXPECT_TRUE(worked.contains(QString::fromUtf8(m.LambdaText))) << worked.toStdString();
    if (m.BranchShare != 1) {
      EXPECT_TRUE(worked.contains(QStringLiteral("λ / λβ")));
    }
    if (m.Epsilon) {
      // ε of the initial ratio against CHUR at the age.
      const double chur = m.ChurDaughter - m.ChurParent * std::expm1(m.Lambda * m.AgeMa * 1e6);
      const double epsilon = (m.Initial / chur - 1) * 1e4;
      const QString quality = table_->Ajustement->text();
      const qsizetype at = quality.indexOf(QString::fromUtf8(m.Epsilon) + QStringLiteral("(t) = "));
      ASSERT_GE(at, 0) << quality.toStdString();
      const QString said = quality.mid(at).section(QStringLiteral("= "), 1).section(QLatin1Char(' '), 0, 0);
      EXPECT_NEAR(Number(said), epsilon, 0.05) << quality.toStdString();
    }
  }
}

// T = ln(1 + (R − R_res) / (P − P_res)) / λ, in Ma.
double ModelAgeMa(double parent, double daughter, double resDaughter, double resParent) {
  return std::log(1 + (daughter - resDaughter) / (parent - resParent)) / 6.54e-12 / 1e6;
}

TEST_F(IsochronMethods, ARowChosenGivesItsSamplesModelAgesWithTheirMeaning) {
  Trigger("Incertitudes1");
  ChooseStudy(TStudy::SmNd);
  // A granite's samples, from a crust that left the mantle long before.
  const std::vector<std::pair<double, double>> samples{
      {0.105, 0.511420}, {0.118, 0.511530}, {0.131, 0.511640}};
  for (const auto& [x, y] : samples) {
    Type(FloatToStr(x), Qt::Key_Tab);
    Type(FloatToStr(y), Qt::Key_Tab);
    Type(QStringLiteral("0,00001"), Qt::Key_Tab);
    Type(QStringLiteral("0,000005"), Qt::Key_Tab);
    Type(QStringLiteral("0"));
  }
  Trigger("Ajuster1");
  Grid().SetCurrentCell(0, 2);
  const QString worked = table_->Calcul->text();
  ASSERT_TRUE(worked.contains(QStringLiteral("Âges modèles de la ligne 2"))) << worked.toStdString();
  const auto said = [&worked](const char* name) {
    const QString line = worked.section(QString::fromLatin1(name) + QStringLiteral(" = ln"), 1)
                             .section(QLatin1Char('\n'), 0, 0);
    return Number(line.section(QStringLiteral(" = "), -1));
  };
  const double chur = ModelAgeMa(0.118, 0.511530, 0.512638, 0.1967);
  const double depleted = ModelAgeMa(0.118, 0.511530, 0.51315, 0.2137);
  EXPECT_NEAR(said("T_CHUR"), chur, 1);
  EXPECT_NEAR(said("T_DM"), depleted, 1);
  EXPECT_GT(depleted, chur) << "the depleted mantle is left before CHUR";
  EXPECT_TRUE(worked.contains(QStringLiteral("sans signification")));
  // Another row, another sample.
  Grid().SetCurrentCell(0, 3);
  EXPECT_TRUE(table_->Calcul->text().contains(QStringLiteral("Âges modèles de la ligne 3")));
}

TEST_F(IsochronMethods, EachMakesAndChecksItsExercises) {
  for (const TStudyDescriptor& study : Studies()) {
    const QString code = MakeCode(study.Study, 12345);
    EXPECT_EQ(NormalizeCode(code.toLower()), code) << "the code read back, its letters kept";
    EXPECT_EQ(StudyOfCode(code), study.Study);
    EXPECT_EQ(StudyOfHeadings(study.Headings(true)), study.Study) << study.ShortName.toStdString();
  }
}

}  // namespace
}  // namespace halvora
