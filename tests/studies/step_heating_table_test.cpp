// The ⁴⁰Ar/³⁹Ar furnace steps in the results table, as a student uses them: the study chosen in
// the window, the steps typed with their errors, their ³⁹Ar and J on the first, the spectrum
// drawn as they are typed, "Ajuster" and the plateau's age read as shown, against values
// computed here from the constants as published (not by the program's functions).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/format.h"
#include "results_fixture.h"
#include "support/argon_formulas.h"

namespace halvora {
namespace {

using namespace testing::argon;

class StepHeatingTable : public ResultsTable {
 protected:
  // A step of `share` % of the ³⁹Ar whose ⁴⁰Ar is `radiogenic` radiogenic, of apparent age
  // `ageMa` under J, each ratio to 0,1 % (1σ); J and its σ typed on the first step only.
  void TypeStep(double share, double radiogenic, double ageMa, bool first) {
    const double r = RFor(ageMa, kJ);
    const double x = radiogenic / r, y = (1 - radiogenic) / kAir;
    for (const QString& cell : {FloatToStr(x), FloatToStr(y), FloatToStr(0.001 * x),
                                FloatToStr(0.001 * y), QString(), FloatToStr(share),
                                first ? FloatToStr(kJ) : QString()})
      Type(cell, Qt::Key_Tab);
    Type(first ? FloatToStr(kJ / 400) : QString());
  }
  static constexpr double kJ = 0.0075;
};

TEST_F(StepHeatingTable, TheStepsTypedDrawTheirSpectrumAndAjusterGivesThePlateausAge) {
  ChooseStudy(TStudy::ArAr);
  ASSERT_EQ(table_->Study, TStudy::ArAr);
  // Every column at once: the steps mean nothing without their errors.
  EXPECT_FALSE(table_->Incertitudes1->isEnabled());
  ASSERT_EQ(Grid().ColCount(), 8);
  EXPECT_EQ(Grid().Cell(5, 0), QStringLiteral("39Ar"));
  EXPECT_EQ(Grid().Cell(6, 0), QStringLiteral("J"));
  EXPECT_EQ(table_->Graph1->XAxis().Title(), QStringLiteral("39Ar cumulé (%)"));
  EXPECT_EQ(table_->Label3->text(), QStringLiteral("40Ar*/39Ar ="));

  const double shares[] = {10, 20, 30, 25, 15}, radiogenic[] = {0.6, 0.8, 0.9, 0.95, 0.97};
  for (int i = 0; i < 5; ++i) TypeStep(shares[i], radiogenic[i], 1500, i == 0);
  // Drawn as typed: a box a step, each point in the middle of its share.
  ASSERT_EQ(Points().Count(), 5);
  EXPECT_EQ(table_->Graph1->MarkCount(), 5 * 4);
  const TDataPoint* first = Points().FirstPoint();
  EXPECT_NEAR(first->X, 5, 1e-9);
  EXPECT_NEAR(first->Next->X, 20, 1e-9);
  EXPECT_NEAR(first->Y, 1500, 0.5);
  EXPECT_TRUE(table_->temps->text().isEmpty());

  Trigger("Ajuster1");
  const QString age = table_->temps->text();
  EXPECT_TRUE(age.startsWith(QStringLiteral("1\u00a0500"))) << age.toStdString();
  EXPECT_TRUE(age.contains(QStringLiteral("plateau")));
  const QString said = table_->Ajustement->text();
  EXPECT_TRUE(said.contains(QStringLiteral("Plateau des paliers 1 à 5 (100\u00a0%"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("Spectre plat")));
  EXPECT_TRUE(table_->Calcul->text().contains(QStringLiteral("J = 0,0075")));
  EXPECT_FALSE(table_->PanCalcul->isHidden());
  // The plateau drawn across the whole spectrum at its age, in a colour of its own.
  const TSeries& plateau = table_->Graph1->Series(2);
  ASSERT_EQ(plateau.Count(), 2);
  EXPECT_EQ(plateau.FirstPoint()->X, 0);
  EXPECT_NEAR(plateau.FirstPoint()->Next->X, 100, 1e-9);
  EXPECT_NEAR(plateau.FirstPoint()->Y, 1500, 1);
  EXPECT_EQ(plateau.LineColor(), colors::Red);
  EXPECT_EQ(plateau.SeriesName(), QStringLiteral("Plateau"));
  Trigger("Recadrerlegraphique1");
  EXPECT_EQ(table_->Graph1->XAxis().Min(), 0);
  EXPECT_EQ(table_->Graph1->XAxis().Max(), 100);

  // Another J on a later step: the steps were irradiated together, the fit says so.
  Grid().SetCurrentCell(6, 3);
  Type(QStringLiteral("0,008"));
  EXPECT_FALSE(table_->temps->text().contains(QStringLiteral("Ma")));
  EXPECT_TRUE(table_->Ajustement->text().contains(QStringLiteral("même J")));
  EXPECT_EQ(table_->Graph1->MarkCount(), 0);
  Trigger("Annuler1");
  EXPECT_TRUE(table_->temps->text().contains(QStringLiteral("plateau")));

  // Another study and back: its own columns, the steps kept aside as typed.
  ChooseStudy(TStudy::RbSr);
  EXPECT_TRUE(table_->Incertitudes1->isEnabled());
  EXPECT_EQ(Grid().ColCount(), 2);
  ChooseStudy(TStudy::ArAr);
  EXPECT_EQ(Grid().ColCount(), 8);
  EXPECT_EQ(Grid().Cell(6, 1), FloatToStr(kJ));
  EXPECT_EQ(Points().Count(), 5);
}

}  // namespace
}  // namespace halvora
