// The guide says what the program shows: every number a page states that the program also shows
// or computes is worked out here from the program's own constants and windows, and every page is
// set in French typography (no line can break before « : ; ? ! », inside « », a grouped number or
// between a number and its unit).

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <cmath>

#include "app/decay_modes.h"
#include "forms_fixture.h"
#include "plot/model/data_series.h"
#include "studies/core/isochron_fit.h"
#include "studies/core/nd_evolution.h"
#include "studies/core/reservoir.h"
#include "studies/core/concordia.h"
#include "studies/core/results_table.h"
#include "studies/core/worked_calculation.h"
#include "support/qt_printers.h"

#ifndef HALVORA_GUIDE_DIR
#error "HALVORA_GUIDE_DIR names the guide's folder"
#endif

namespace halvora {
namespace {

const QChar kNoBreak(0x00a0);

// A page as a reader sees it: tags gone, entities read, superscripts as superscript signs.
QString Reading(QString html) {
  static const QRegularExpression sup(QStringLiteral("<sup>([^<]*)</sup>"));
  const QString plain = QStringLiteral("0123456789−+");
  const QString raised = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁻⁺");
  for (auto m = sup.match(html); m.hasMatch(); m = sup.match(html)) {
    QString text = m.captured(1);
    for (QChar& c : text)
      if (const qsizetype at = plain.indexOf(c); at >= 0) c = raised[at];
    html.replace(m.capturedStart(), m.capturedLength(), text);
  }
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  html.remove(tag);
  html.replace(QStringLiteral("&nbsp;"), QString(kNoBreak));
  html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  return html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

QString Page(const char* name) {
  QFile file(QStringLiteral(HALVORA_GUIDE_DIR "/") + QString::fromLatin1(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return QString::fromUtf8(file.readAll());
}

// Blanks of any kind as one ordinary space, to compare words and numbers.
QString Spaced(QString text) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return text.replace(kNoBreak, QLatin1Char(' ')).replace(blanks, QStringLiteral(" "));
}

// The places a line may break where French typography forbids it.
QStringList TypographyFaults(const QString& text) {
  static const QRegularExpression faults(
      QStringLiteral("[ \\n][:;?!»]|«[ \\n]|\\d[ \\n]\\d{3}(?!\\d)|\\d[ "
                     "\\n](Ga|Ma|ans?|cpm/g|%)(?!\\w)|⁻¹[ \\n]an"));
  QStringList found;
  for (auto m = faults.globalMatch(text); m.hasNext();) {
    const auto match = m.next();
    found << text.mid(std::max<qsizetype>(0, match.capturedStart() - 20), 40);
  }
  return found;
}

TEST(Guide, EveryPageKeepsItsNumbersAndSignsTogether) {
  const QStringList pages = QDir(QStringLiteral(HALVORA_GUIDE_DIR)).entryList({"*.htm"});
  ASSERT_GE(pages.size(), 8);
  for (const QString& page : pages) {
    const QStringList faults = TypographyFaults(Reading(Page(qPrintable(page))));
    EXPECT_TRUE(faults.isEmpty()) << page.toStdString() << ":\n"
                                  << faults.join(QStringLiteral("\n")).toStdString();
  }
}

class GuideNumbers : public testing::TFormsTest {
 protected:
  // The value line of a simulation at a slider position.
  QString ValueAt(const char* item, int position) {
    Trigger(item);
    return Spaced(PlaceTimeStep(form_->Simulation, position).ValueText).trimmed();
  }
  void ExpectOnPage(const char* page, const QString& quantity, const QString& value) {
    EXPECT_TRUE(Spaced(Reading(Page(page))).contains(Spaced(value)))
        << page << ", " << quantity.toStdString() << ": " << Spaced(value).toStdString();
  }
};

QString Fixed(const char* pattern, double value) {
  return FormatFloat(QString::fromLatin1(pattern), value);
}

QString Grouped(const char* pattern, double value) {
  return GroupThousands(Fixed(pattern, value));
}

TEST_F(GuideNumbers, DecayLawsTheirHalfLivesAndCounts) {
  const double ln2 = std::log(2.0);
  const struct {
    const char* Quantity;
    QString Value;
  } halfLives[] = {
      {"238U", Fixed("0.000", ln2 / lambda::U238PerGa) + " Ga"},
      {"235U", Fixed("0.000", ln2 / lambda::U235PerGa) + " Ga"},
      {"14C", Grouped("0", ln2 / lambda::C14PerYear) + " ans"},
      {"87Rb", Fixed("0.0", ln2 / lambda::Rb87PerGa) + " Ga"},
      {"40K towards argon alone", Fixed("0.0", ln2 / lambda::K40ToArgonPerGa) + " Ga"},
      {"40K", Fixed("0.00", ln2 / (lambda::K40ToArgonPerGa + lambda::K40ToCalciumPerGa)) + " Ga"},
  };
  for (const auto& h : halfLives) ExpectOnPage("decroissance.htm", h.Quantity, h.Value);
  const double argonShare =
      100 * lambda::K40ToArgonPerGa / (lambda::K40ToArgonPerGa + lambda::K40ToCalciumPerGa);
  ExpectOnPage("decroissance.htm", "argon share", Fixed("0.0", argonShare) + " %");
  ExpectOnPage("decroissance.htm", "calcium share", Fixed("0.0", 100 - argonShare) + " %");
  ExpectOnPage("decroissance.htm", "14C range", Grouped("0", modes::LawC14.TimeMax) + " ans");

  // Exercise 1: the counter at two half-lives of 238U, and the law's value.
  Trigger("N238U1");
  const int twoHalfLives = (*HalfLifePositions(form_->Simulation.Model))[1];
  const QString counted =
      AtomCounts(form_->Simulation.Model, PlaceTimeStep(form_->Simulation, twoHalfLives));
  ExpectOnPage("exercices.htm", "counter at 2 T½",
               counted.section(QLatin1Char(','), 0, 0).section(QStringLiteral(": "), 1));
  ExpectOnPage("exercices.htm", "law at 2 T½", QStringLiteral("250 / 4 = 62,5"));
}

TEST_F(GuideNumbers, DatingCurvesShowWhatThePagesSay) {
  // Carbon 14: the activity of living carbon, and that after two half-lives (11 460 years).
  ExpectOnPage("datations.htm", "living carbon",
               ValueAt("Avecle14C1", 0).section(QStringLiteral(" = "), 1));
  const QString twoHalfLives = ValueAt("Avecle14C1", 11460 / 5).section(QStringLiteral(" = "), 1);
  ExpectOnPage("datations.htm", "two half-lives", twoHalfLives);
  ExpectOnPage("exercices.htm", "two half-lives", twoHalfLives);
  ExpectOnPage("datations.htm", "two half-lives, years",
               Grouped("0", 2 * std::log(2.0) / lambda::C14PerYear) + " ans");
  // Potassium-argon at 500 Ma, the end of its first range.
  Trigger("mthodeKAr1");
  ExpectOnPage(
      "datations.htm", "40Ar/40K at 500 Ma",
      ValueAt("mthodeKAr1", SliderMax(form_->Simulation.Model)).section(QStringLiteral(" = "), 1));
  // Uranium: the ratio the simulation starts from, and today's.
  ExpectOnPage(
      "datations.htm", "starting ratio",
      QStringLiteral("rapport de ") + ValueAt("U238etU2351", 0).section(QStringLiteral(" = "), 1));
  ExpectOnPage("datations.htm", "today's ratio", Fixed("0.00", constants::kU238PerU235));
  // Isochrons: the Rb-Sr slope after 1 Ga, the lead slope at 4.55 Ga.
  ExpectOnPage("isochrones.htm", "Rb-Sr slope at 1 Ga",
               "= " + ValueAt("mthodeRbSr1", 1000).section(QStringLiteral(" = "), 1));
  ExpectOnPage("isochrones.htm", "lead slope at 4.55 Ga",
               ValueAt("UetPb1", 4550).section(QStringLiteral(" = "), 1));
}

TEST_F(GuideNumbers, ExerciseAnswersAreThePrograms) {
  const TPbSlopeTable table;
  // Exercise 2: the age of the charcoal.
  ExpectOnPage("exercices.htm", "charcoal age",
               Grouped("0", std::log(13.56 / 3.39) / lambda::C14PerYear) + " ans");
  // Exercise 3: the lava, 40Ar/40K = 0.0334.
  const double k = double(lambda::K40ToArgonPerGa) + lambda::K40ToCalciumPerGa;
  ExpectOnPage("exercices.htm", "lava age",
               Fixed("0", std::log1p(k / lambda::K40ToArgonPerGa * 0.0334) / k * 1000) + " Ma");
  // Exercise 4: the granite's three minerals fitted as the results table fits them.
  const double rows[3][2] = {{0.5, 0.7104}, {1.5, 0.7246}, {3.0, 0.7459}};
  TDataSeries granite;
  for (const auto& row : rows) {
    granite.AddPoint(row[0], row[1]);
    ExpectOnPage("exercices.htm", "granite row", Fixed("0.0###", row[1]));
  }
  granite.SetRegressionType(1);
  const TCorrelationResults fit = granite.GetCorrelation();
  ExpectOnPage("exercices.htm", "granite",
               QStringLiteral("Pente %1, rapport initial %2, âge %3 Ma")
                   .arg(Fixed("##0.####", fit.Slope), Fixed("##0.#####", fit.Intercept),
                        Fixed("####0.##", RbSrAge(fit.Slope))));
  // The mantle of the magma-origin model when the granite crystallised.
  const double elapsed = 4.55 - RbSrAge(fit.Slope) / 1000;
  const TReservoir mantle{0.699, 0.085, 0};
  ExpectOnPage("exercices.htm", "mantle then", "= " + Fixed("0.0000", mantle.Sr(elapsed)));
  EXPECT_LE(std::abs(fit.Intercept - mantle.Sr(elapsed)), 0.0005) << "a granite from the mantle";
  // Exercise 5: the geochron's slope in the lead table.
  ExpectOnPage("exercices.htm", "Earth's age", Grouped("0", *table.Age(0.6176)) + " Ma");
  // Exercise 6: when the uranium ratio reaches today's.
  const double uranium = std::log(constants::kU238PerU235 / double(kUraniumRatioAtFormation)) /
                         (double(lambda::U235PerGa) - lambda::U238PerGa);
  ExpectOnPage("exercices.htm", "uranium age", "= " + Fixed("0.000", uranium) + " Ga :");
  // Exercise 7: the ages of the two present isochrons.
  ExpectOnPage("exercices.htm", "crystallisation",
               Fixed("0.00", std::log1p(0.05544) / 0.0142) + " Ga");
  ExpectOnPage("exercices.htm", "reheating", Fixed("0.00", std::log1p(0.00856) / 0.0142) + " Ga");
}

TEST_F(GuideNumbers, TheWorkedCalculationIsTheTables) {
  const TPbSlopeTable table;
  ExpectOnPage("tableau.htm", "worked calculation",
               WorkedRbSr(0.0142, std::nullopt));
  ExpectOnPage("exercices.htm", "the same by hand", "= " + Fixed("0", RbSrAge(0.0142)) + " Ma");
}

TEST_F(GuideNumbers, TheConcordiaExerciseIsTheProgramsConcordia) {
  const QPointF old = ConcordiaPoint(2000), loss = ConcordiaPoint(500);
  for (const auto& [name, p] : {std::pair("2000 Ma", old), std::pair("500 Ma", loss),
                                std::pair("1000 Ma", ConcordiaPoint(1000))})
    ExpectOnPage("concordia.htm", name,
                 "(" + Fixed("0.00000", p.x()) + "\u00a0; " + Fixed("0.00000", p.y()) + ")");
  const QPointF zircon = 0.6 * old + 0.4 * loss;
  ExpectOnPage("concordia.htm", "zircon today",
               "(" + Fixed("0.0000", zircon.x()) + "\u00a0; " + Fixed("0.0000", zircon.y()) + ")");
  const double b = (old.y() - loss.y()) / (old.x() - loss.x()), a = old.y() - b * old.x();
  ExpectOnPage("concordia.htm", "slope", "= " + Fixed("0.000000", b));
  ExpectOnPage("concordia.htm", "intercept", "= " + Fixed("0.000000", a));
  const std::vector<double> ages = ConcordiaIntersections(a, b);
  ASSERT_EQ(ages.size(), 2u);
  EXPECT_NEAR(ages[0], 500, 0.01);
  EXPECT_NEAR(ages[1], 2000, 0.01);
}

TEST_F(GuideNumbers, TheNeodymiumSectionIsTheModelsDefaultHistory) {
  const TNdHistory h{TNdSettings{}};
  const auto epsilon = [&h](TNdReservoir rock) {
    return "εNd = " + SignedText(Fixed("0.0", h.At(rock, 0)->Epsilon));
  };
  ExpectOnPage("modeles.htm", "crust's εNd", epsilon(TNdReservoir::Crust));
  ExpectOnPage("modeles.htm", "granite's εNd", epsilon(TNdReservoir::Granite));
  const TNdModelAges crust = h.ModelAges(TNdReservoir::Crust);
  ExpectOnPage("modeles.htm", "crust's T_DM", "vaut " + WholeMa(*crust.DepletedMa));
  ExpectOnPage("modeles.htm", "crust's T_CHUR", "(" + WholeMa(*crust.ChurMa) + ")");
  ExpectOnPage("modeles.htm", "granite's T_DM",
               "de " + WholeMa(*h.ModelAges(TNdReservoir::Granite).DepletedMa));
  // The exercise's answers too.
  ExpectOnPage("exercices.htm", "crust's εNd", epsilon(TNdReservoir::Crust));
  ExpectOnPage("exercices.htm", "crust's T_CHUR", "= " + WholeMa(*crust.ChurMa));
  ExpectOnPage("exercices.htm", "granite's T_DM",
               "= " + WholeMa(*h.ModelAges(TNdReservoir::Granite).DepletedMa));
}

TEST_F(GuideNumbers, InformationPagesKeepNumbersAndSignsTogether) {
  // Their titles and the captions quoted word for word stay as they are written.
  const QStringList quoted = {
      QStringLiteral("Formule :"),
      QStringLiteral("Question : Quel est l’âge de l’élément U du système solaire ?"),
      QStringLiteral("de 8,56 cpm/g .")};
  for (QTextBrowser* page : info_->findChildren<QTextBrowser*>()) {
    QString text = page->document()->toRawText();  // no-break spaces kept
    for (const QString& q : quoted) text.remove(q);
    const QStringList faults = TypographyFaults(text);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
  }
}

}  // namespace
}  // namespace halvora
