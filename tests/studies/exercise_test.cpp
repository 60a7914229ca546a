/*
 * Checks the exercise feature from end to end. Codes are normalized and derived for a class, and
 * GenerateExercise turns a code and its settings into eight samples of a hidden age. ExerciseRows
 * writes those samples as table text, and fitting them must give the age back, with scatter that
 * is normal at the precision chosen. The results table's menu items then create, fit, check and
 * reveal an exercise. Each item that shows a message needs desktop_.ExpectMessage queued first,
 * and each modal dialog is driven from a zero-delay timer set before the item is triggered.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

#include "plot/model/data_series.h"
#include "results_fixture.h"
#include "studies/core/exercise.h"
#include "studies/core/isochron_fit.h"
#include "studies/core/worked_calculation.h"
#include "support/qt_printers.h"

namespace halvora {
namespace {

// The least-squares line of the rows as written in the table.
TCorrelationResults LineOfRows(const QList<QStringList>& rows) {
  TDataSeries series;
  series.SetDuplicatesAllowed(true);
  // StrToFloat reads the text with the current decimal separator, so the rows round-trip under
  // whatever separator guard the test has set.
  for (const QStringList& row : rows) series.AddPoint(StrToFloat(row[0]), StrToFloat(row[1]));
  series.SetRegressionType(1);
  return series.GetCorrelation();
}

TEST(ExerciseCodes, WrittenOneWayAndDerivedForAClass) {
  // Normalization trims the spaces, upper-cases the letters and puts the dash after the study's
  // two letters.
  EXPECT_EQ(NormalizeCode(QStringLiteral(" rb 7k3q ")), QStringLiteral("RB-7K3Q"));
  EXPECT_EQ(NormalizeCode(QStringLiteral("PB-7KIO")), QStringLiteral("PB-7K10"));
  // Wrong length, an unknown study prefix and characters outside the code alphabet are each
  // refused.
  for (const char* wrong : {"", "RB-7K3", "RB-7K3QQ", "XX-7K3Q", "RB-7K3U", "RB-7K3É"})
    EXPECT_FALSE(NormalizeCode(QString::fromUtf8(wrong))) << wrong;
  EXPECT_EQ(StudyOfCode(QStringLiteral("PB-0000")), TStudy::PbPb);
  EXPECT_FALSE(StudyOfCode(QStringLiteral("XX-0000")));
  // The same base code and count always give the same list of distinct codes, each already in
  // normalized form, and each keeping the base's study prefix.
  const QStringList codes = ClassCodes(QStringLiteral("RB-7K3Q"), 30);
  EXPECT_EQ(codes.size(), 30);
  EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 30);
  EXPECT_EQ(codes, ClassCodes(QStringLiteral("RB-7K3Q"), 30));
  for (const QString& code : codes) EXPECT_EQ(NormalizeCode(code), code);
  EXPECT_TRUE(ClassCodes(QStringLiteral("PB-7K3Q"), 3)[0].startsWith(QStringLiteral("PB-")));
}

TEST(ExerciseGenerator, ExactMeasurementsGiveBackTheHiddenAge) {
  // The rows are written with a comma separator and read back through it, so the exact round-trip
  // is also tested under a comma locale.
  testing::TDecimalSeparatorGuard comma(QLatin1Char(','));
  const TPbSlopeTable table;
  TExerciseSettings exact;
  // A precision of zero means no scatter: the samples lie exactly on the isochron, so a plain
  // least-squares line gives the age back to within 0.01 Ma.
  exact.Precision = 0;
  for (const char* code : {"RB-7K3Q", "RB-0000", "RB-ZZZZ", "PB-7K3Q", "PB-M4X2", "PB-1234"}) {
    SCOPED_TRACE(code);
    const TExercise e = GenerateExercise(QString::fromLatin1(code), exact);
    EXPECT_EQ(e.Samples.size(), 8u);
    EXPECT_GE(e.AgeMa, 500);
    EXPECT_LE(e.AgeMa, 4500);
    const TCorrelationResults line = LineOfRows(ExerciseRows(e, false));
    if (e.Settings.Study == TStudy::RbSr) {
      // For Rb-Sr the slope gives the age and the intercept gives the initial 87Sr/86Sr.
      EXPECT_NEAR(RbSrAge(line.Slope), e.AgeMa, 0.01);
      EXPECT_NEAR(line.Intercept, e.Initial, 1e-6);
    } else {
      // For Pb-Pb the slope is turned into an age by looking it up in TPbSlopeTable.
      ASSERT_TRUE(table.Age(line.Slope));
      EXPECT_NEAR(*table.Age(line.Slope), e.AgeMa, 0.01);
      // The rock's initial lead grew from the primordial lead in one stage, from 4.55 Ga to the
      // rock's age.
      const double t0 = 4.55e9, t = e.AgeMa * 1e6, l235 = 9.8485e-10, l238 = 1.55125e-10;
      // The ratio of the 207Pb/204Pb growth to the 206Pb/204Pb growth must equal the one-stage
      // uranium decay ratio between t0 and t. 137.88 is the 238U/235U ratio.
      EXPECT_NEAR((e.Initial - 10.294) / (e.Initial206 - 9.307),
                  (std::exp(l235 * t0) - std::exp(l235 * t)) /
                      (137.88 * (std::exp(l238 * t0) - std::exp(l238 * t))),
                  1e-9);
    }
  }
}

TEST(ExerciseGenerator, InitialStrontiumIsOneTheEarthModelAllowsAtThatAge) {
  // Between the mantle's 87Sr/86Sr at the rock's date and that of a crust as old as the Earth:
  // never below the mantle, and near 0.699 for the oldest rocks.
  const TInitialSrRange oldest = InitialSrRange(4550), young = InitialSrRange(500);
  EXPECT_DOUBLE_EQ(oldest.Mantle, 0.699);
  EXPECT_DOUBLE_EQ(oldest.Crust, 0.699);
  // 0.699 + 0.085 (1 − e^(−0.0142 × 4.05)) and the same with 87Rb/86Sr = 0.5.
  EXPECT_NEAR(young.Mantle, 0.703750, 1e-6);
  // With 87Rb/86Sr = 0.5: 0.5 × 0.05589 = 0.027944, and adding 0.699 gives 0.726944.
  EXPECT_NEAR(young.Crust, 0.726944, 1e-6);
  TExerciseSettings settings;
  // Widening the age range to the whole history of the Earth checks the bounds from the youngest
  // rocks to the oldest.
  settings.AgeMinGa = 0.01;
  settings.AgeMaxGa = 4.55;
  double highest = 0;
  for (const QString& code : ClassCodes(QStringLiteral("RB-SR00"), 400)) {
    const TExercise e = GenerateExercise(code, settings);
    const TInitialSrRange range = InitialSrRange(e.AgeMa);
    ASSERT_GE(e.Initial, range.Mantle) << code.toStdString() << " at " << e.AgeMa << " Ma";
    ASSERT_LE(e.Initial, range.Crust) << code.toStdString() << " at " << e.AgeMa << " Ma";
    if (e.AgeMa > 4000) highest = std::max(highest, e.Initial);
    EXPECT_EQ(GenerateExercise(code, settings).Initial, e.Initial);  // the same code, the same rock
  }
  EXPECT_LT(highest, 0.7045);  // a rock of 4 Ga and more cannot start crustal
}

// With a precision of 0.01, each measured X and Y should differ from its true value by a normal
// error whose 1σ is 1 % of that value. This makes 16000 z-scores over 1000 codes.
TEST(ExerciseGenerator, ScatterIsNormalWithThePrecisionChosen) {
  TExerciseSettings settings;
  settings.Precision = 0.01;
  double sum = 0, squares = 0, mswd = 0;
  int n = 0, covered = 0;
  const QStringList codes = ClassCodes(QStringLiteral("RB-2024"), 1000);
  for (const QString& code : codes) {
    const TExercise e = GenerateExercise(code, settings);
    std::vector<TMeasuredPoint> points;
    for (const TGeneratedSample& s : e.Samples) {
      for (double z : {(s.X - s.TrueX) / (0.01 * s.TrueX), (s.Y - s.TrueY) / (0.01 * s.TrueY)}) {
        sum += z;
        squares += z * z;
        ++n;
      }
      // TMeasuredPoint takes the values in the order X, σX, Y, σY.
      points.push_back({s.X, s.SigmaX, s.Y, s.SigmaY});
    }
    const std::optional<TYorkFit> fit = FitYork(points);
    ASSERT_TRUE(fit);
    // MSWD near 1 means the errors the exercise reports match its actual scatter.
    mswd += *fit->Mswd;
    // The age's 2σ holds the hidden age about 19 times in 20.
    if (std::abs(RbSrAge(fit->Slope) - e.AgeMa) <= 2 * RbSrAgeSigma(fit->Slope, fit->SlopeSigma))
      ++covered;
  }
  // A 2σ interval should hold the age in about 950 of 1000 cases; the bounds allow for sampling
  // noise.
  EXPECT_GT(covered, 900);
  EXPECT_LT(covered, 990);
  const double mean = sum / n;
  EXPECT_NEAR(mean, 0, 0.05);
  // The standard deviation is taken as the square root of E[z²] − mean².
  EXPECT_NEAR(std::sqrt(squares / n - mean * mean), 1, 0.05);
  EXPECT_NEAR(mswd / codes.size(), 1, 0.1);
}

TEST(ExerciseGenerator, ACodeGivesTheSameSamplesInEveryVersion) {
  // Pinned: changing these breaks every code already handed out. (The Rb-Sr codes' initial ratio
  // follows the Earth model: their 87Sr/86Sr changed with that rule.)
  testing::TDecimalSeparatorGuard point(QLatin1Char('.'));
  struct TGolden {
    const char* Code;
    const char* AgeMa;
    const char* FirstX;
    const char* FirstY;
  };
  const TGolden golden[] = {{"RB-7K3Q", "3791.020", "3.829693", "0.9125154"},
                            {"PB-7K3Q", "1226.442", "21.98086", "16.18634"},
                            {"RB-M4X2", "4487.426", "0.613004", "0.7389517"}};
  for (const TGolden& g : golden) {
    SCOPED_TRACE(g.Code);
    const TExercise e = GenerateExercise(QString::fromLatin1(g.Code), TExerciseSettings{});
    // The age is compared to three decimals, and the first row's X and Y as the table text prints
    // them.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.000"), e.AgeMa), QString::fromLatin1(g.AgeMa));
    const QStringList first = ExerciseRows(e, false)[0];
    EXPECT_EQ(first[0], QString::fromLatin1(g.FirstX));
    EXPECT_EQ(first[1], QString::fromLatin1(g.FirstY));
  }
}

// ResultsTable provides the table window, Grid(), Trigger and the fake desktop. Grid cells are
// addressed as (column, row), with row 0 as the heading.
class ExerciseInTheTable : public ResultsTable {
 protected:
  // Runs `item` while the modal dialog it opens is driven by `drive`.
  template <typename TDialog>
  void WithDialog(const char* item, std::function<void(TDialog&)> drive) {
    // Trigger does not return while the modal dialog runs its own event loop, so the timer must be
    // queued first; it fires inside that loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [drive] {
      auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      drive(*dialog);
      if (dialog->isVisible()) dialog->reject();  // a failed drive must not hang the test
    });
    Trigger(item);
  }
  void NewExercise(const char* code) {
    WithDialog<TExercice>("Nouvellesmesures1", [code](TExercice& d) {
      d.CodeEdit->setText(QString::fromLatin1(code));
      d.OKBtn->click();
    });
  }
  // Messages.back() needs at least one recorded message, so each call follows an action that was
  // preceded by ExpectMessage.
  QString LastMessage() const { return desktop_.Messages.back().Text; }
};

TEST_F(ExerciseInTheTable, MeasurementsOfAHiddenAgeAreFittedAndChecked) {
  desktop_.ExpectMessage();
  Trigger("Verifiermonage1");
  // Checking an age with no exercise loaded is refused before anything else.
  EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Aucun exercice en cours")));

  // The lower-case code is normalized before it names the exercise, as the window title shows.
  NewExercise("rb-7k3q");
  ASSERT_TRUE(table_->Exercise());
  EXPECT_EQ(table_->windowTitle(), QStringLiteral("Résultats — exercice RB-7K3Q"));
  EXPECT_EQ(Grid().RowCount(), 10);  // heading, 8 samples, the row to type into
  EXPECT_EQ(Points().Count(), 8);
  // This is the first sample's X of RB-7K3Q, the golden 3.829693 written with the comma of the
  // fixture.
  EXPECT_EQ(Grid().Cell(0, 1), QStringLiteral("3,829693"));
  // The age is nowhere to be read before a fit.
  EXPECT_TRUE(table_->temps->text().isEmpty());
  desktop_.ExpectMessage();
  Trigger("Verifiermonage1");
  EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Ajustez d'abord la droite")));

  Trigger("Ajuster1");
  desktop_.ExpectMessage();
  Trigger("Verifiermonage1");
  // Without error columns the check uses a fixed tolerance of 50 Ma, which the message states.
  EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Bravo\u00a0: votre âge, ")))
      << LastMessage().toStdString();
  EXPECT_TRUE(LastMessage().endsWith(QStringLiteral("à 50,00\u00a0Ma près.")));
  // A wrong value: the line, and the age, move away.
  Grid().SetCell(1, 1, QStringLiteral("1,2"));
  table_->PlotTable();
  desktop_.ExpectMessage();
  Trigger("Verifiermonage1");
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("n'est pas celui de la roche")));

  // Two answers are queued: Yes to the confirmation to reveal, then the message that shows the
  // answer.
  desktop_.ExpectMessage(TModalResult::Yes);
  desktop_.ExpectMessage();
  Trigger("Revelerlareponse1");
  // This matches the golden age 3791.020, grouped by thousands with a non-breaking space.
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("Âge de la roche\u00a0: 3\u00a0791,02\u00a0Ma")));
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("87Sr/86Sr initial\u00a0: ")));
}

TEST_F(ExerciseInTheTable, WithErrorsTheCheckUsesTheFitsTwoSigma) {
  // Incertitudes1 is turned on before the exercise is created, so the table gets σ columns and the
  // fit is York's.
  Trigger("Incertitudes1");
  NewExercise("PB-7K3Q");
  EXPECT_EQ(table_->Study, TStudy::PbPb);
  EXPECT_EQ(Grid().Cell(0, 0), QStringLiteral("206Pb/204Pb"));
  EXPECT_FALSE(Grid().Cell(2, 1).isEmpty());
  Trigger("Ajuster1");
  EXPECT_TRUE(table_->Ajustement->text().startsWith(QStringLiteral("York")));
  desktop_.ExpectMessage();
  Trigger("Verifiermonage1");
  // An honest fit is accepted either within its own 2σ or within 3σ, and the message says which.
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("à 2σ près")) ||
              LastMessage().contains(QStringLiteral("à 3σ près")))
      << LastMessage().toStdString();

  // Errors enlarged at will no longer make an altered table right: the tolerance decides.
  for (int r = 1; r < Grid().RowCount() - 1; ++r) {
    Grid().SetCell(2, r, QStringLiteral("50"));
    Grid().SetCell(3, r, QStringLiteral("50"));
  }
  // The first X is moved by 3 %. With errors of 50 its 2σ would cover this, so only the tolerance
  // can reject it.
  Grid().SetCell(1, 1, FloatToStr(StrToFloat(Grid().Cell(1, 1)) * 1.03));
  table_->PlotTable();
  ASSERT_TRUE(table_->Ajustement->text().startsWith(QStringLiteral("York")));
  desktop_.ExpectMessage();
  Trigger("Verifiermonage1");
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("n'est pas celui de la roche")))
      << LastMessage().toStdString();
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("comparé à la tolérance")));

  // New measurements replace values typed and not saved only when the student agrees.
  desktop_.ExpectMessage(TModalResult::Cancel);
  NewExercise("PB-0000");
  EXPECT_TRUE(LastMessage().endsWith(QStringLiteral("modifications\u00a0?")));
  EXPECT_EQ(table_->Exercise()->Code, QStringLiteral("PB-7K3Q"));
}

TEST_F(ExerciseInTheTable, ZirconsOfAHiddenHistoryAreCheckedOnTheirUpperIntercept) {
  Trigger("Incertitudes1");
  // The method chosen in the dialog writes the code's letters.
  WithDialog<TExercice>("Nouvellesmesures1", [](TExercice& d) {
    // Choosing the UPb method rewrites the code's prefix to UP- before the code is typed.
    d.findChild<QRadioButton*>(QStringLiteral("UPb"))->click();
    EXPECT_TRUE(d.CodeEdit->text().startsWith(QStringLiteral("UP-")));
    d.CodeEdit->setText(QStringLiteral("up-7k3q"));
    d.OKBtn->click();
  });
  ASSERT_TRUE(table_->Exercise());
  EXPECT_EQ(table_->Study, TStudy::UPb);
  EXPECT_EQ(Grid().ColCount(), 5);
  EXPECT_EQ(Grid().Cell(4, 1), QStringLiteral("0,7071"));
  Trigger("Ajuster1");
  desktop_.ExpectMessage();
  Trigger("Verifiermonage1");
  EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Bravo"))) << LastMessage().toStdString();
  // Checked against the fit's own 2σ: the exercise's errors are the table's.
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("σ près"))) << LastMessage().toStdString();
  // The U-Pb check is stated in σ only, with no tolerance.
  EXPECT_FALSE(LastMessage().contains(QStringLiteral("tolérance")));
  desktop_.ExpectMessage(TModalResult::Yes);
  desktop_.ExpectMessage();
  Trigger("Revelerlareponse1");
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("perte de plomb"))) << LastMessage().toStdString();
}

// How far York's age of an exercise's rows, as the table shows them, falls from the hidden age,
// in σ of the age.
double MissInSigmas(const QString& code) {
  const TExercise e = GenerateExercise(code, TExerciseSettings{});
  std::vector<TMeasuredPoint> points;
  // With errors, a row holds X, Y, σX, σY, reordered here into TMeasuredPoint's order X, σX, Y,
  // σY.
  for (const QStringList& row : ExerciseRows(e, true))
    points.push_back(
        {StrToFloat(row[0]), StrToFloat(row[2]), StrToFloat(row[1]), StrToFloat(row[3])});
  const TYorkFit fit = *FitYork(points);
  return std::abs(RbSrAge(fit.Slope) - e.AgeMa) / RbSrAgeSigma(fit.Slope, fit.SlopeSigma);
}

TEST_F(ExerciseInTheTable, HonestYorkFitsAreAcceptedWithinThreeSigma) {
  // One honest fit in twenty misses its 2σ: such a fit is accepted at 3σ, and said so.
  QString between;
  for (const QString& code : ClassCodes(QStringLiteral("RB-3SIG"), 200)) {
    const double miss = MissInSigmas(code);
    // The margins of 0.05 keep the chosen code clear of both the 2σ and the 3σ thresholds.
    if (miss > 2.05 && miss < 2.95) {
      between = code;
      break;
    }
  }
  // None of the 200 codes falling between 2σ and 3σ fails the test rather than passing without a
  // check.
  ASSERT_FALSE(between.isEmpty());
  Trigger("Incertitudes1");
  NewExercise(qPrintable(between));
  Trigger("Ajuster1");
  desktop_.ExpectMessage();
  Trigger("Verifiermonage1");
  EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Bravo"))) << LastMessage().toStdString();
  EXPECT_TRUE(LastMessage().contains(QStringLiteral("à 3σ près")));
}

TEST_F(ExerciseInTheTable, AWrongCodeIsSaidAndTheDialogStays) {
  WithDialog<TExercice>("Nouvellesmesures1", [this](TExercice& d) {
    d.CodeEdit->setText(QStringLiteral("RB-7K3"));
    // The error message appears during the OK click, so it is expected inside the drive.
    desktop_.ExpectMessage();
    d.OKBtn->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("n'est pas un code d'exercice")));
    d.CancelBtn->click();
  });
  // Cancelling after a refused code leaves no exercise loaded.
  EXPECT_FALSE(table_->Exercise());
}

TEST_F(ExerciseInTheTable, TheTeachersSheetListsEachStudentsCodeAndAnswer) {
  NewExercise("RB-7K3Q");
  // The sheet dialog is opened by Trigger below, so it is driven from a timer queued first, in the
  // same way as WithDialog.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TFeuilleProfesseur*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->CodeClasse->text(), QStringLiteral("RB-7K3Q"));
    // A class of three students gives three codes from the current exercise's code.
    d->Eleves->setValue(3);
    d->OKBtn->click();
  });
  // The save path is queued before Trigger, because the save prompt comes after the dialog closes.
  desktop_.ExpectSave(QStringLiteral("/tmp/corrige.pdf"));
  Trigger("Feuilleduprofesseur1");
  ASSERT_EQ(desktop_.PrintJobs.size(), 1u);
  const testing::TPrintJob& job = desktop_.PrintJobs[0];
  EXPECT_EQ(job.PdfPath, QStringLiteral("/tmp/corrige.pdf"));
  ASSERT_EQ(job.Pages.size(), 1u);
  QStringList texts;
  for (const testing::TPrintedText& t : job.Pages[0].Texts) texts << t.Text;
  // The heading repeats the exercise settings: eight samples, a precision of 0,05 % and an age
  // range of 0,5–4,5 Ga.
  EXPECT_EQ(texts[0], QStringLiteral("Corrigé RB-7K3Q — 8 éch., 0,05\u00a0%, 0,5–4,5\u00a0Ga"));
  for (const QString& code : ClassCodes(QStringLiteral("RB-7K3Q"), 3)) {
    const TExercise e = GenerateExercise(code, table_->Exercise()->Settings);
    const qsizetype at = texts.indexOf(code);
    ASSERT_GE(at, 0) << code.toStdString();
    // Each code is followed by its age to two decimals, grouped by thousands, then by its initial
    // ratio to six decimals.
    EXPECT_EQ(texts[at + 1], GroupThousands(FormatFloat(QStringLiteral("0.00"), e.AgeMa)));
    EXPECT_EQ(texts[at + 2], FormatFloat(QStringLiteral("0.000000"), e.Initial));
  }
}

}  // namespace
}  // namespace halvora
