#include <gtest/gtest.h>

#include "platform/format.h"
#include "studies/core/concordia.h"
#include "studies/core/exercise.h"
#include "studies/core/table_file.h"
#include <QStatusBar>

#include "results_fixture.h"
#include "studies/study_graphs.h"
#include "support/layout_faults.h"

namespace halvora {
namespace {

class ZirconTable : public ResultsTable {
 protected:
  void SetUp() override { Open(TStudy::UPb); }
  // The zircons of a 2 000 Ma rock that lost lead 500 Ma ago, typed with their errors and ρ.
  void TypeZircons(double precision) {
    Trigger("Incertitudes1");
    TZirconHistory h{2000, 500, {}};
    for (int i = 0; i < 6; ++i) h.Losses.push_back((i + 0.5) / 6);
    for (const TMeasuredPoint& p : MeasureZircons(h, precision, 5)) {
      for (double v : {p.X, p.Y, p.SigmaX, p.SigmaY})
        Type(FloatToStrGeneral(v, 10, 0), Qt::Key_Tab);
      Type(FloatToStrGeneral(p.Rho, 6, 0));
    }
  }
};

TEST_F(ZirconTable, TheDiscordiaGivesBothAgesAndItsWorkedEquation) {
  EXPECT_EQ(Grid().Cell(0, 0), QStringLiteral("207Pb/235U"));
  EXPECT_EQ(Grid().Cell(1, 0), QStringLiteral("206Pb/238U"));
  TypeZircons(0.002);
  ASSERT_EQ(Grid().ColCount(), 5);
  EXPECT_EQ(Grid().Cell(4, 0), QStringLiteral("ρ"));
  EXPECT_EQ(Points().Count(), 6);
  EXPECT_GE(table_->Graph1->MarkCount(), 6 * 36) << "an ellipse a point";
  Trigger("Ajuster1");
  const QString age = table_->temps->text();
  EXPECT_TRUE(age.contains(QStringLiteral("±"))) << age.toStdString();
  const double upper = TryStrToFloat(age.section(QStringLiteral("±"), 0, 0).remove(QChar(0xa0))).value_or(0);
  EXPECT_NEAR(upper, 2000, 30);
  EXPECT_TRUE(table_->Ajustement->text().contains(QStringLiteral("intercept inférieur")));
  EXPECT_TRUE(table_->Calcul->text().contains(QStringLiteral("e^(λ238 t) − 1 = a + b")));
  // The graph's settings list its series by what they show.
  QStringList names;
  for (int i = 0; i < table_->Graph1->SeriesCount(); ++i)
    names << table_->Graph1->SeriesAt(i).SeriesName();
  for (const char* name : {"Mesures", "Discordia", "Concordia"})
    EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << names.join(',').toStdString();
  // Each intercept's 2σ worked out from a, b, their errors and covariance: the upper one's is
  // the 2σ shown beside its age (this fit is not widened).
  const QString twoSigma = age.section(QStringLiteral("±"), 1).remove(QStringLiteral("Ma")).trimmed();
  EXPECT_TRUE(table_->Calcul->text().contains(QStringLiteral("2σ(t) = 2 √(σa² + X² σb²")));
  EXPECT_TRUE(table_->Calcul->text().contains(QStringLiteral("\u00a0: ") + twoSigma +
                                              QStringLiteral("\u00a0Ma")))
      << twoSigma.toStdString() << "\n" << table_->Calcul->text().toStdString();
  // Hiding the errors keeps them, and the fit becomes a least-squares one without 2σ.
  Trigger("Incertitudes1");
  EXPECT_EQ(Grid().ColCount(), 2);
  EXPECT_FALSE(table_->temps->text().contains(QStringLiteral("±")));
  Trigger("Incertitudes1");
  EXPECT_EQ(Grid().ColCount(), 5);
  EXPECT_FALSE(Grid().Cell(4, 1).isEmpty());
}

// Fitted, with its worked calculation: at every screen size, in both formats, no text cut, no
// control outside the window, the graph half of it at least.
TEST_F(ZirconTable, AFittedTableFitsEveryScreenInBothFormats) {
  TypeZircons(0.002);
  Trigger("Ajuster1");
  ASSERT_FALSE(table_->Calcul->text().isEmpty());
  for (bool large : {false, true}) {
    TDisplay::Program().SetLarge(large);
    for (const QSize size : {QSize(800, 600), QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
      SCOPED_TRACE(::testing::Message() << size.width() << "×" << size.height() << (large ? " large" : ""));
      table_->showNormal();
      table_->resize(size);
      QCoreApplication::processEvents();
      EXPECT_EQ(table_->size(), size);
      const QStringList faults = halvora::testing::LayoutFaults(table_.get());
      EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
  }
  TDisplay::Program().SetLarge(false);
}

TEST_F(ZirconTable, ACorrelationOutsideMinusOneToOneIsAFaultAndTheRowStays) {
  Trigger("Incertitudes1");
  const QPointF c = ConcordiaPoint(1000);
  for (const QString& rho : {QStringLiteral("0,5"), QStringLiteral("1,5")}) {
    for (double v : {c.x(), c.y(), 0.01 * c.x(), 0.01 * c.y()})
      Type(FloatToStrGeneral(v, 8, 0), Qt::Key_Tab);
    Type(rho);
  }
  EXPECT_EQ(Points().Count(), 2);
  EXPECT_TRUE(table_->statusBar()->currentMessage().contains(QStringLiteral("ρ")));
}

TEST_F(ZirconTable, AnExerciseCodeOfZirconsChecksTheCrystallisationAge) {
  TExerciseSettings settings;
  settings.Study = TStudy::UPb;
  const TExercise e = GenerateExercise(QStringLiteral("UP-7K3Q"), settings);
  EXPECT_EQ(StudyOfCode(e.Code), TStudy::UPb);
  EXPECT_EQ(*NormalizeCode(QStringLiteral("up 7k3q")), QStringLiteral("UP-7K3Q"));
  EXPECT_GT(e.LossAgeMa, 0.09 * e.AgeMa);
  EXPECT_LT(e.LossAgeMa, 0.51 * e.AgeMa);
  std::vector<TMeasuredPoint> points;
  for (const TGeneratedSample& s : e.Samples) points.push_back({s.X, s.SigmaX, s.Y, s.SigmaY, s.Rho});
  const TUPbAnalysis a = AnalyseZircons(points);
  ASSERT_EQ(a.Intercepts.size(), 2u);
  EXPECT_NEAR(a.Intercepts[0].AgeMa, e.AgeMa, 4 * a.Intercepts[0].TwoSigma);
  EXPECT_NEAR(a.Intercepts[1].AgeMa, e.LossAgeMa, 4 * a.Intercepts[1].TwoSigma);
  // The rows carry ρ with the errors; a saved table of zircons reads back as their study.
  const QList<QStringList> rows = ExerciseRows(e, true);
  ASSERT_EQ(rows.front().size(), 5);
  QString text = QStringLiteral("Résultats\n207Pb/235U\t206Pb/238U\tσ X\tσ Y\tρ\n");
  for (const QStringList& row : rows) text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
  const auto read = ReadTable(text.toUtf8(), QLatin1Char(','));
  ASSERT_TRUE(std::holds_alternative<TTableData>(read));
  EXPECT_EQ(std::get<TTableData>(read).Study, TStudy::UPb);
  EXPECT_EQ(std::get<TTableData>(read).Rows.front().size(), 5);
}

}  // namespace
}  // namespace halvora
