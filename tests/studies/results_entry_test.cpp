// The results table driven as a student drives it — keys in the cell editor, menu items — with,
// after every step, the points plotted equal to the complete rows and the results shown equal
// to a fresh fit of them, or to the reason there is none.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <cmath>
#include <functional>

#include "platform/format.h"
#include "plot/model/data_series.h"
#include "plot/model/scale_engine.h"
#include "results_fixture.h"
#include "studies/core/fit_results.h"
#include "support/qt_printers.h"

namespace halvora {
namespace {

class ResultsEntry : public ResultsTable {
 protected:
  // The rows whose two ratios are numbers, in order.
  std::vector<TMeasuredPoint> CompleteRows() {
    std::vector<TMeasuredPoint> rows;
    for (int r = 1; r < Grid().RowCount(); ++r) {
      const std::optional<double> x = TryStrToFloat(Grid().Cell(0, r).trimmed());
      const std::optional<double> y = TryStrToFloat(Grid().Cell(1, r).trimmed());
      if (x && y) rows.push_back({*x, 0, *y, 0});
    }
    return rows;
  }

  // Points, line and results are those of the complete rows.
  void ExpectFollowsTheRows(const std::string& step) {
    SCOPED_TRACE(step);
    const std::vector<TMeasuredPoint> rows = CompleteRows();
    ASSERT_EQ(Points().Count(), int(rows.size()));
    const TDataPoint* point = Points().FirstPoint();
    for (std::size_t i = 0; i < rows.size() && point; ++i, point = point->Next) {
      EXPECT_DOUBLE_EQ(point->X, rows[i].X);
      EXPECT_DOUBLE_EQ(point->Y, rows[i].Y);
    }
    // One empty row to type into, at the end.
    const int last = Grid().RowCount() - 1;
    for (int c = 0; c < Grid().ColCount(); ++c) EXPECT_TRUE(Grid().Cell(c, last).isEmpty());
    if (!fitAsked_) {
      EXPECT_TRUE(table_->temps->text().isEmpty());
      return;
    }
    if (rows.size() < 2) {
      EXPECT_TRUE(table_->Pente->text().isEmpty());
      EXPECT_TRUE(table_->temps->text().isEmpty());
      EXPECT_TRUE(table_->Ajustement->text().contains(QStringLiteral("au moins deux points")));
      return;
    }
    // The least-squares line of the complete rows, by its textbook formula.
    double mx = 0, my = 0;
    for (const TMeasuredPoint& p : rows) {
      mx += p.X / double(rows.size());
      my += p.Y / double(rows.size());
    }
    double sxy = 0, sxx = 0;
    for (const TMeasuredPoint& p : rows) {
      sxy += (p.X - mx) * (p.Y - my);
      sxx += (p.X - mx) * (p.X - mx);
    }
    const TFitResults expected = Describe(table_->Study).Fit({rows, false, false});
    EXPECT_EQ(expected.Slope, FormatFloat(QStringLiteral("##0.####"), sxy / sxx));
    EXPECT_EQ(table_->Pente->text(), expected.Slope);
    EXPECT_EQ(table_->temps->text(), expected.Age);
    EXPECT_EQ(table_->Y_zero->text(), expected.Intercept);
    EXPECT_EQ(Points().RegressionType(), 1);
  }

  void Fit() {
    Trigger("Ajuster1");
    fitAsked_ = true;
  }
  void DeleteRow(int row) {
    Grid().SetCurrentCell(0, row);
    desktop_.ExpectMessage(TModalResult::Yes);
    Trigger("laligne1");
  }
  void Paste(const char* text) {
    desktop_.ClipboardText = QString::fromUtf8(text);
    Trigger("Coller1");
  }
  // Runs `item`, answering the choice dialog it opens with `study`.
  void ChooseStudy(const char* item, TStudy study) {
    QTimer::singleShot(0, [study] {
      auto* choice = qobject_cast<TChoix_T*>(QApplication::activeModalWidget());
      ASSERT_NE(choice, nullptr);
      choice->SetChosen(study);
      choice->OKBtn->click();
    });
    Trigger(item);
  }
  void ClearAll() {
    // Rows typed and not saved are cleared without saving them; else the clearing is confirmed.
    desktop_.ExpectMessage(table_->Unsaved() ? TModalResult::No : TModalResult::Yes);
    ChooseStudy("Touteffacer1", table_->Study);
    fitAsked_ = false;
  }

  bool fitAsked_ = false;
};

TEST_F(ResultsEntry, EditingSequencesKeepThePointsAndResultsThoseOfTheCompleteRows) {
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"three samples", [&] {
         TypeSample(QStringLiteral("0,5"), QStringLiteral("0,7104"));
         TypeSample(QStringLiteral("1,5"), QStringLiteral("0,7246"));
         TypeSample(QStringLiteral("3"), QStringLiteral("0,7459"));
       }},
      {"fit", [&] { Fit(); }},
      {"delete the entry row", [&] { DeleteRow(Grid().RowCount() - 1); }},
      {"a fourth sample", [&] { TypeSample(QStringLiteral("6"), QStringLiteral("0,789")); }},
      {"delete a middle row", [&] { DeleteRow(2); }},
      {"delete the first row", [&] { DeleteRow(1); }},
      {"delete another: one point", [&] { DeleteRow(1); }},
      {"a cell edited and left without Enter", [&] {
         Grid().SetCurrentCell(1, 1);
         QTest::keyClick(Editor(), Qt::Key_End);
         QTest::keyClicks(Editor(), QStringLiteral("5"));
         Grid().SetCurrentCell(0, 2);
       }},
      {"rows pasted with semicolons", [&] { Paste("2;0,7317\n4;0,7601\n"); }},
      {"rows pasted with commas and points", [&] { Paste("8.5,0.81\n"); }},
      {"Tab from the last cell of the last row", [&] {
         Grid().SetCurrentCell(1, Grid().RowCount() - 1);
         Type(QString(), Qt::Key_Tab);
         TypeSample(QStringLiteral("10"), QStringLiteral("0,85"));
       }},
      {"clear all, then one row and fit", [&] {
         ClearAll();
         TypeSample(QStringLiteral("1"), QStringLiteral("0,71"));
         Fit();
       }},
      {"a second row", [&] { TypeSample(QStringLiteral("2"), QStringLiteral("0,72")); }},
  };
  for (const auto& [name, step] : steps) {
    step();
    QCoreApplication::processEvents();
    ExpectFollowsTheRows(name);
  }
}

TEST_F(ResultsEntry, KeysMoveAsInASpreadsheetAndNeverTypeOverAnotherRow) {
  TypeSample(QStringLiteral("1"), QStringLiteral("0,71"));
  TypeSample(QStringLiteral("2"), QStringLiteral("0,72"));
  // Tab from the last cell of the last row: a new row, its first cell; the next sample goes
  // there, not over row 1.
  Grid().SetCurrentCell(1, 3);
  Type(QStringLiteral("0,73"), Qt::Key_Tab);
  EXPECT_EQ(Grid().Row(), 4);
  EXPECT_EQ(Grid().Col(), 0);
  TypeSample(QStringLiteral("4"), QStringLiteral("0,74"));
  EXPECT_EQ(Grid().Cell(0, 1), QStringLiteral("1"));
  EXPECT_EQ(Grid().Cell(0, 4), QStringLiteral("4"));
  // Enter in an earlier row moves down; the next value goes into the cell below, not after the
  // one just typed.
  Grid().SetCurrentCell(1, 1);
  Type(QString());
  EXPECT_EQ(Grid().Row(), 2);
  EXPECT_EQ(Grid().Col(), 1);
  // Shift+Enter and Shift+Tab go back; → at the end of the text goes right.
  Type(QString(), Qt::Key_Up);
  EXPECT_EQ(Grid().Row(), 1);
  QTest::keyClick(Editor(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Grid().Row(), 1);  // already on the first row
  QTest::keyClick(Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Grid().Col(), 0);
  QTest::keyClick(Editor(), Qt::Key_End);
  QTest::keyClick(Editor(), Qt::Key_Right);
  EXPECT_EQ(Grid().Col(), 1);
  // Escape gives the cell back what it held.
  QTest::keyClick(Editor(), Qt::Key_End);
  QTest::keyClicks(Editor(), QStringLiteral("99"));
  EXPECT_EQ(Grid().Cell(1, 1), QStringLiteral("0,7199"));
  QTest::keyClick(Editor(), Qt::Key_Escape);
  EXPECT_EQ(Grid().Cell(1, 1), QStringLiteral("0,71"));
  // With the error columns: Enter in the σ columns moves down too.
  Trigger("Incertitudes1");
  Grid().SetCurrentCell(3, 1);
  Type(QStringLiteral("0,0001"));
  EXPECT_EQ(Grid().Row(), 2);
  Type(QStringLiteral("0,0001"));
  EXPECT_EQ(Grid().Cell(3, 1), QStringLiteral("0,0001"));
  EXPECT_EQ(Grid().Cell(3, 2), QStringLiteral("0,0001"));
  // A cell of the last column of the last row clicked, then Enter: a new row, down that column.
  Trigger("Incertitudes1");
  const int entry = Grid().RowCount() - 1;
  Grid().SetCurrentCell(1, entry);
  Type(QStringLiteral("0,751"));
  EXPECT_EQ(Grid().Row(), entry + 1);
  EXPECT_EQ(Grid().Col(), 1);
  // Typed across with Tab from its first cell, a row's Enter goes back to that cell.
  Grid().SetCurrentCell(0, entry + 1);
  TypeSample(QStringLiteral("6"), QStringLiteral("0,76"));
  EXPECT_EQ(Grid().Row(), entry + 2);
  EXPECT_EQ(Grid().Col(), 0);
}

TEST_F(ResultsEntry, YorksFitIgnoresTheEmptyRowToTypeInto) {
  Trigger("Incertitudes1");
  const char* rows[][4] = {
      {"0,5", "0,7104", "0,005", "0,0001"},
      {"1,5", "0,7247", "0,015", "0,0001"},
      {"3", "0,7458", "0,03", "0,0001"},
  };
  for (const auto& row : rows) {
    Type(QString::fromLatin1(row[0]), Qt::Key_Tab);
    Type(QString::fromLatin1(row[1]), Qt::Key_Tab);
    Type(QString::fromLatin1(row[2]), Qt::Key_Tab);
    Type(QString::fromLatin1(row[3]));
  }
  ASSERT_EQ(Points().Count(), 3);
  Trigger("Ajuster1");
  EXPECT_TRUE(table_->Ajustement->text().startsWith(QStringLiteral("York")));
  EXPECT_TRUE(table_->temps->text().contains(QStringLiteral("±")));
}

TEST_F(ResultsEntry, OnA1024PixelScreenEveryResultStaysWhole) {
  table_->resize(1024, 768);
  Trigger("Incertitudes1");
  const char* rows[][4] = {
      {"0,52", "0,7114", "0,02", "0,0004"},   {"2,1", "0,7338", "0,06", "0,0005"},
      {"4,9", "0,7736", "0,15", "0,0008"},    {"9,8", "0,8432", "0,3", "0,001"},
      {"14,6", "0,9114", "0,45", "0,0012"},
  };
  for (const auto& row : rows)
    for (int c = 0; c < 4; ++c)
      Type(QString::fromLatin1(row[c]), c < 3 ? Qt::Key_Tab : Qt::Key_Return);
  Trigger("Ajuster1");
  QCoreApplication::processEvents();
  EXPECT_LE(table_->width(), 1024);
  for (QLabel* label : {table_->Y_zero, table_->Pente, table_->temps, table_->Calcul}) {
    EXPECT_FALSE(label->text().isEmpty());
    EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
  }
  // On a window of 800 × 600 the σ columns scroll across, and the heading row stays in sight.
  table_->resize(800, 600);
  QCoreApplication::processEvents();
  Grid().SetCurrentCell(3, Grid().RowCount() - 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(Grid().rowViewportPosition(0), 0);
  // The choice dialog is wide enough for its title.
  EXPECT_GT(table_->Choix_T->width(),
            QFontMetrics(QApplication::font()).horizontalAdvance(table_->Choix_T->windowTitle()));
}

TEST_F(ResultsEntry, EveryGraphShowsAScaleAndFramesItsData) {
  for (const TStudyDescriptor& study : Studies()) {
    SCOPED_TRACE(study.Name.toStdString());
    Open(study.Study);
    for (TAxis* axis : {&table_->Graph1->XAxis(), &table_->Graph1->YAxis()}) {
      table_->Graph1->Model().UpdateScales(true);
      const TScaleDiv div = table_->Graph1->Model().DivideScale(*axis);
      int labelled = 0;
      for (const TScaleTick& t : div.Ticks) labelled += t.Labelled;
      EXPECT_GE(labelled, 3) << axis->Title().toStdString();
    }
  }
  Open(TStudy::RbSr);
  TypeSample(QStringLiteral("2"), QStringLiteral("0,71"));
  TypeSample(QStringLiteral("12"), QStringLiteral("0,81"));
  Trigger("Recadrerlegraphique1");
  const TAxis& y = table_->Graph1->YAxis();
  EXPECT_LT(y.Min(), 0.71);
  EXPECT_GT(y.Min(), 0.69);
  EXPECT_GT(y.Max(), 0.81);
  EXPECT_LT(y.Max(), 0.83);
}

TEST_F(ResultsEntry, NoAccessKeyOpensTwoMenus) {
  // In the menu bar and in each menu, an access key belongs to one entry.
  std::vector<QList<QAction*>> levels{table_->menuBar()->actions()};
  for (QMenu* menu : table_->menuBar()->findChildren<QMenu*>()) levels.push_back(menu->actions());
  for (const QList<QAction*>& actions : levels) {
    QSet<QChar> keys;
    for (const QAction* action : actions) {
      const QString text = action->text();
      const qsizetype at = text.indexOf(QLatin1Char('&'));
      if (at < 0 || at + 1 >= text.size()) continue;
      const QChar key = text[at + 1].toLower();
      EXPECT_FALSE(keys.contains(key)) << text.toStdString();
      keys.insert(key);
    }
  }
}

TEST_F(ResultsEntry, EachStudyKeepsItsOwnTableExerciseAndResults) {
  TypeSample(QStringLiteral("1"), QStringLiteral("0,7142"));
  TypeSample(QStringLiteral("11"), QStringLiteral("0,8562"));
  Trigger("Ajuster1");
  EXPECT_EQ(table_->temps->text(), QStringLiteral("992,97\u00a0Ma"));

  ChooseStudy("axesetgrandeurs1", TStudy::PbPb);
  EXPECT_EQ(Grid().Cell(0, 0), QStringLiteral("206Pb/204Pb"));
  EXPECT_EQ(Grid().RowCount(), 2);
  EXPECT_EQ(Points().Count(), 0);
  EXPECT_TRUE(table_->temps->text().isEmpty());
  EXPECT_TRUE(table_->Calcul->text().isEmpty());
  TypeSample(QStringLiteral("10"), QStringLiteral("10"));
  TypeSample(QStringLiteral("20"), QStringLiteral("16,176"));
  Trigger("Ajuster1");
  EXPECT_TRUE(table_->temps->text().startsWith(QStringLiteral("4\u00a0550")));
  EXPECT_TRUE(table_->Labtemps->isVisibleTo(table_.get()));

  ChooseStudy("axesetgrandeurs1", TStudy::RbSr);
  EXPECT_EQ(Grid().Cell(0, 0), QStringLiteral("87Rb/86Sr"));
  EXPECT_EQ(Grid().Cell(1, 2), QStringLiteral("0,8562"));
  EXPECT_EQ(Points().Count(), 2);
  EXPECT_EQ(table_->temps->text(), QStringLiteral("992,97\u00a0Ma"));
  EXPECT_TRUE(table_->Calcul->text().startsWith(QStringLiteral("t = ln(1 + m)")));
}

TEST_F(ResultsEntry, SlopesNoAgeGivesAreSaidNotShownAsAges) {
  struct TCase {
    TStudy Study;
    std::vector<std::pair<const char*, const char*>> Rows;
    const char* Says;     // in the quality line
    bool AgeShown;
  };
  const TCase cases[] = {
      {TStudy::RbSr, {{"1", "0,8"}, {"2", "0,7"}}, "Pente négative", false},
      {TStudy::RbSr, {{"1", "0,7"}, {"2", "0,7"}}, "Pente négative ou nulle", false},
      {TStudy::RbSr, {{"1", "0,7"}, {"2", "1,7"}}, "dépasse celui du système solaire", true},
      {TStudy::PbPb, {{"10", "10"}, {"20", "10,4"}}, "aucun âge", false},
      {TStudy::PbPb, {{"10", "10"}, {"20", "21"}}, "dépasse celui du système solaire", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Says);
    Open(c.Study);
    for (const auto& [x, y] : c.Rows) TypeSample(QString::fromLatin1(x), QString::fromUtf8(y));
    Trigger("Ajuster1");
    EXPECT_TRUE(table_->Ajustement->text().contains(QString::fromUtf8(c.Says)))
        << table_->Ajustement->text().toStdString();
    EXPECT_EQ(table_->temps->text().contains(QStringLiteral("Ma")), c.AgeShown);
    EXPECT_FALSE(table_->temps->text().contains(QLatin1Char('-')));
    if (c.AgeShown) {
      EXPECT_TRUE(table_->Calcul->text().contains(QStringLiteral("dépasse celui du système solaire")));
    }
  }
}

TEST_F(ResultsEntry, FitsThatCannotBeMadeSayWhyAndShowOnlyFiniteNumbers) {
  struct TCase {
    const char* Name;
    std::vector<std::vector<const char*>> Rows;  // two cells, or four with the errors
    const char* Says;                            // in the quality line; empty: a line is fitted
  };
  const TCase cases[] = {
      {"no rows", {}, "au moins deux points"},
      {"one row", {{"1", "0,7"}}, "au moins deux points"},
      {"all X equal", {{"1", "0,7"}, {"1", "0,8"}, {"1", "0,9"}}, "même X"},
      {"all X equal with errors",
       {{"1", "0,7", "0,01", "0,001"}, {"1", "0,8", "0,01", "0,001"}},
       "même X"},
      {"slope -1", {{"0", "1"}, {"1", "0"}}, "Pente négative"},
      {"slope -4", {{"0", "4"}, {"1", "0"}}, "Pente négative"},
      {"tiny values", {{"1e-300", "2e-300"}, {"2e-300", "3e-300"}, {"3e-300", "5e-300"}},
       "trop grandes ou trop petites"},
      {"huge values", {{"1e99", "2e99"}, {"2e99", "3e99"}, {"3e99", "5e99"}}, "échelle"},
      {"huge residual for York",
       {{"1", "0,7", "1e-9", "1e-9"}, {"2", "0,8", "1e-9", "1e-9"}, {"3", "50", "1e-9", "1e-9"}},
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Open(TStudy::RbSr);
    for (const auto& row : c.Rows) {
      if (row.size() == 4 && !table_->UncertaintiesShown()) Trigger("Incertitudes1");
      for (std::size_t i = 0; i < row.size(); ++i)
        Type(QString::fromLatin1(row[i]), i + 1 < row.size() ? Qt::Key_Tab : Qt::Key_Return);
    }
    Trigger("Ajuster1");
    Trigger("Ajuster1");  // a second press shows the same
    const QString quality = table_->Ajustement->text();
    if (*c.Says) {
      EXPECT_TRUE(quality.contains(QString::fromUtf8(c.Says))) << quality.toStdString();
    }
    static const QRegularExpression notFinite(QStringLiteral("\\b(inf|nan)\\b"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    for (QLabel* label : {table_->Pente, table_->temps, table_->Y_zero, table_->Ajustement,
                          table_->Calcul}) {
      EXPECT_FALSE(label->text().contains(notFinite)) << label->text().toStdString();
      EXPECT_LT(label->text().size(), 1000);
    }
    EXPECT_FALSE(quality.contains(QStringLiteral("Invalid")));
  }
  EXPECT_TRUE(desktop_.Messages.empty());
}

}  // namespace
}  // namespace halvora
