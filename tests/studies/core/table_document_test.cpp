// The results table as a document, without a window: what each document shows, and each study
// as its descriptor describes it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/format.h"
#include "studies/core/studies.h"
#include "studies/core/table_document.h"
#include "support/guards.h"

namespace halvora {
namespace {

// Designated initialisers leave every field not named here at its default. errors sets ErrorsShown
// and fit sets FitAsked.
TTableDocument Document(TStudy study, QList<QStringList> rows, bool errors, bool fit) {
  return TTableDocument{.Study = study, .Rows = std::move(rows), .ErrorsShown = errors,
                        .FitAsked = fit};
}

TEST(TableDocument, WhatEachDocumentShows) {
  testing::TDecimalSeparatorGuard comma(QLatin1Char(','));
  // Rb-Sr rows on an isochron of slope 0.0142 (992.97 Ma) and intercept 0.7.
  const QList<QStringList> isochron{{"1", "0,7142", "0,01", "0,0001"},
                                    {"11", "0,8562", "0,1", "0,0001"},
                                    {"6", "0,7852", "0,05", "0,0001"}};
  struct TCase {
    const char* Name;
    TTableDocument Document;
    int Points, Faults;
    bool Fitted, York, LeastSquares, Concordia;
    int ErrorMarks;
    double AgeMa;  // NaN: no age
  };
  const double none = std::nan("");
  // With σ hidden a fit is a least-squares line with no error marks. With σ shown it is York's
  // fit, and each of the three points gives two marks, hence 6.
  const TCase cases[] = {
      {"typed, no fit", Document(TStudy::RbSr, isochron, false, false), 3, 0, false, false, false,
       false, 0, none},
      {"least squares: the σ hidden are not used", Document(TStudy::RbSr, isochron, false, true),
       3, 0, true, false, true, false, 0, std::log(1.0142) / 1.42e-11 / 1e6},
      {"York's fit and crosses with the σ shown", Document(TStudy::RbSr, isochron, true, true), 3,
       0, true, true, false, false, 6, std::log(1.0142) / 1.42e-11 / 1e6},
      {"a cell that is no number: its row is left out and said",
       Document(TStudy::RbSr, {{"1", "0,7142"}, {"deux", "0,8"}, {"11", "0,8562"}}, false, true),
       2, 1, true, false, true, false, 0, std::log(1.0142) / 1.42e-11 / 1e6},
      {"one point gives no line", Document(TStudy::RbSr, {{"1", "0,7142"}}, false, true), 1, 0,
       true, false, false, false, 0, none},
      {"zircons: the concordia under them, even with no row",
       Document(TStudy::UPb, {}, true, true), 0, 0, true, false, false, true, 0, none},
  };
  // Each case is checked on one Analyse call. Points and Faults count the rows read, and the other
  // fields say which lines and curves the analysis built.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTableAnalysis a = Analyse(c.Document);
    EXPECT_EQ(int(a.Read.Points.size()), c.Points);
    EXPECT_EQ(int(a.Read.Faults.size()), c.Faults);
    EXPECT_EQ(bool(a.Fit), c.Fitted);
    EXPECT_EQ(!a.YorkLine.empty(), c.York);
    EXPECT_EQ(a.LeastSquaresLine, c.LeastSquares);
    EXPECT_EQ(!a.Concordia.empty(), c.Concordia);
    int marks = 0;
    // ForEachErrorMark calls back once per mark with its two end points, so counting the calls
    // gives the number of marks.
    ForEachErrorMark(a, [&marks](QPointF, QPointF) { ++marks; });
    EXPECT_EQ(marks, c.ErrorMarks);
    if (std::isnan(c.AgeMa)) {
      // A NaN age means that any fit produced must carry no age.
      EXPECT_FALSE(a.Fit && a.Fit->AgeMa);
    } else {
      ASSERT_TRUE(a.Fit && a.Fit->AgeMa);
      EXPECT_NEAR(*a.Fit->AgeMa, c.AgeMa, 1e-6);
    }
  }
}

TEST(TableDocument, HiddenErrorsStayInTheDocumentAndOutOfTheGrid) {
  const TTableDocument d =
      Document(TStudy::UPb, {{"5", "0,3", "0,05", "0,003", "0,7"}, {}, {}}, false, false);
  EXPECT_EQ(Headings(d), (QStringList{"207Pb/235U", "206Pb/238U"}));
  EXPECT_EQ(ShownRows(d).front(), (QStringList{"5", "0,3"}));
  TTableDocument shown = d;
  shown.ErrorsShown = true;
  EXPECT_EQ(Headings(shown).size(), 5);
  EXPECT_EQ(ShownRows(shown).front().size(), 5);
  // Showing the σ is a view of the same table; a cell typed is another table.
  EXPECT_TRUE(shown.SameTable(d));
  shown.Rows[0][1] = QStringLiteral("0,31");
  EXPECT_FALSE(shown.SameTable(d));
  EXPECT_EQ(WithoutEmptyEnd(d.Rows).size(), 1);
}

// What an analysis reads, as numbers and faults, to compare two reads of the same rows.
std::vector<double> Reading(const TTableAnalysis& a) {
  std::vector<double> numbers;
  for (const TMeasuredPoint& p : a.Read.Points)
    numbers.insert(numbers.end(), {p.X, p.SigmaX, p.Y, p.SigmaY, p.Rho});
  // Each fault adds its column and row negated, and EveryErrorGiven is added as 0 or 1, so two
  // reads compare with one vector equality.
  for (const TCellFault& f : a.Read.Faults) numbers.insert(numbers.end(), {-1.0 * f.Col, -1.0 * f.Row});
  numbers.push_back(a.Read.EveryErrorGiven);
  return numbers;
}

TEST(TableDocument, RowsReadBeforeAreReadAgainAsIfAfresh) {
  testing::TDecimalSeparatorGuard comma(QLatin1Char(','));
  TTableDocument d = Document(TStudy::PbPb,
                              {{"18,1", "15,6", "0,02", "0,01", "0,99"},
                               {"22,4", "16,2", "x", "0,01", ""},
                               {"30,2", "17,3", "0,03", "0,02", "1,5"}},
                              true, true);
  // The same readings object is passed to every Analyse call below. Each step requires that
  // reading through it gives what a fresh Analyse of the same document gives.
  TRowReadings readings;
  // Each step changes what the last read saw: a row, a new row, the σ hidden and shown again, the
  // separator; the rows kept are shared with the document before, as the window's are.
  const std::function<void(TTableDocument&)> steps[] = {
      [](TTableDocument&) {},
      [](TTableDocument& t) { t.Rows[1][2] = QStringLiteral("0,025"); },
      [](TTableDocument& t) { t.Rows << QStringList{"45,7", "19,5", "0,05", "0,02", "0,9"}; },
      [](TTableDocument& t) { t.ErrorsShown = false; },
      [](TTableDocument& t) { t.ErrorsShown = true; },
      [](TTableDocument& t) { t.Rows[0][0] = QStringLiteral("18.1"); },
      [](TTableDocument& t) { t.Rows.removeFirst(); },
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    steps[i](d);
    // Step 5 types 18.1 with a point, and the separator then becomes a point. The read through
    // readings must therefore parse that cell under the new separator, as a fresh read does.
    if (i == 5) SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(Reading(Analyse(d, &readings)), Reading(Analyse(d))) << "step " << i;
  }
}

TEST(TableDocument, AChangeKeepsOnlyTheRowsItReplacedAndGivesBothTablesBack) {
  const QList<QStringList> table{{"1", "0,71"}, {"2", "0,72"}, {"3", "0,73"}, {"4", "0,74"}};
  const auto with = [&table](const std::function<void(QList<QStringList>&)>& edit) {
    QList<QStringList> rows = table;
    edit(rows);
    return rows;
  };
  struct TCase {
    const char* Name;
    QList<QStringList> Before, After;
    qsizetype Kept;  // rows the change keeps, before and after together
  } cases[] = {
      {"one cell typed", table, with([](auto& r) { r[2][1] = QStringLiteral("0,735"); }), 2},
      {"a row added", table, with([](auto& r) { r << QStringList{"5", "0,75"}; }), 1},
      {"a row deleted", table, with([](auto& r) { r.removeAt(1); }), 1},
      {"two rows alike, one deleted", with([](auto& r) { r[2] = r[1]; }),
       with([](auto& r) { r.removeAt(2); }), 1},
      {"everything cleared", table, {}, 4},
      {"rows pasted into an empty table", {}, table, 4},
      {"nothing changed", table, table, 0},
  };
  // Before and After count only the rows the change records. Typing one cell keeps 2, the old and
  // new third row, and clearing the table keeps all four rows of before. From either table plus
  // the change, Undone and Redone must rebuild the other.
  for (const TCase& c : cases) {
    const TRowsChange change = RowsChange(c.Before, c.After);
    EXPECT_EQ(change.Before.size() + change.After.size(), c.Kept) << c.Name;
    EXPECT_EQ(Undone(c.After, change), c.Before) << c.Name;
    EXPECT_EQ(Redone(c.Before, change), c.After) << c.Name;
  }
}

TEST(TableDocument, TheFrameHoldsThePointsAndTheDiscordiasEnds) {
  testing::TDecimalSeparatorGuard comma(QLatin1Char(','));
  TTableAnalysis a = Analyse(Document(TStudy::RbSr, {{"1", "0,7"}, {"11", "0,9"}}, false, false));
  const std::optional<TFrame> frame = FrameOf(a);
  ASSERT_TRUE(frame);
  // Points at x 1 and 11 and y 0,7 and 0,9 give a frame 10% wider each side. The x span of 10
  // becomes 0 to 12, and the y span of 0,2 becomes 0,68 to 0,92.
  EXPECT_DOUBLE_EQ(frame->XMin, 0);
  EXPECT_DOUBLE_EQ(frame->XMax, 12);
  EXPECT_NEAR(frame->YMin, 0.68, 1e-12);
  EXPECT_NEAR(frame->YMax, 0.92, 1e-12);
  a.Read.Points.pop_back();
  EXPECT_FALSE(FrameOf(a)) << "one point frames nothing";
}

// Every study is reached by its descriptor alone: its code, its headings, its exercise, and an
// exercise measured exactly gives its hidden age back through the study's own fit.
TEST(StudyDescriptors, EachStudyIsFoundAndDatesItsOwnExercise) {
  testing::TDecimalSeparatorGuard comma(QLatin1Char(','));
  // Each descriptor must be found again from its study, its index, its headings and a code made
  // with seed 12345, and that code must already be in normal form.
  for (const TStudyDescriptor& study : Studies()) {
    SCOPED_TRACE(study.Name.toStdString());
    EXPECT_EQ(Describe(study.Study).Name, study.Name);
    EXPECT_EQ(StudyAt(study.Index), study.Study);
    EXPECT_EQ(StudyOfHeadings(study.Headings(true)), study.Study);
    const QString code = MakeCode(study.Study, 12345);
    EXPECT_EQ(NormalizeCode(code), code);
    EXPECT_EQ(StudyOfCode(code), study.Study);
    TExerciseSettings exact;
    // Precision 0 asks for exact measurements, so the study's own fit must return the hidden age
    // within 0,05 Ma.
    exact.Precision = 0;
    const TExercise e = GenerateExercise(code, exact);
    EXPECT_EQ(e.Settings.Study, study.Study);
    const TTableAnalysis a =
        Analyse(TTableDocument{.Study = study.Study, .Rows = ExerciseRows(e, false),
                               .FitAsked = true});
    ASSERT_TRUE(a.Fit && a.Fit->AgeMa) << a.Fit->Quality.toStdString();
    EXPECT_NEAR(*a.Fit->AgeMa, e.AgeMa, 0.05);
    EXPECT_FALSE(study.Answer(e).isEmpty());
    EXPECT_EQ(study.SheetCells(e).size(), study.SheetHeadings.size());
  }
  // An unknown code, and an index one past the last study, give empty results.
  EXPECT_FALSE(StudyOfCode(QStringLiteral("ZZ-0000")));
  EXPECT_FALSE(NormalizeCode(QStringLiteral("ZZ-0000")));
  EXPECT_FALSE(StudyAt(int(Studies().size())));
}

}  // namespace
}  // namespace halvora
