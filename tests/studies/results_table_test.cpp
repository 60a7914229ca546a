/*
 * Checks the results window's table and graph: typing and mending cells, Backspace on rows, the
 * Rb-Sr and Pb-Pb fits and the slope-to-age table, rescaling, the study choice, row deletion,
 * views and the mouse readout, saving the table and the graph, printing, previewing and copying.
 * Each test works through menu actions, keys and mouse events from the ResultsTable fixture. It
 * then reads grid cells, labels and plotted points, and what desktop_ recorded: messages,
 * clipboard, save requests, print jobs and previews. Answers are queued on desktop_ before the
 * action that asks for them. Modal dialogs are handled by QTimer::singleShot(0) callbacks that run
 * inside the dialog's own event loop.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

#include <QStatusBar>

#include "results_fixture.h"
#include "support/small_disk.h"

namespace halvora {
namespace {

TEST_F(ResultsTable, EnterCorrectsTheForeignSeparatorAndPlotsEveryCompleteRow) {
  TypeSample(QStringLiteral("0.5"), QStringLiteral("0.7123"));
  // Cells are addressed (column, row), with row 0 the headings. After one sample the grid holds
  // the heading, the sample and a new entry row, and the caret is at column 0 of row 2.
  EXPECT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ(Grid().Row(), 2);
  EXPECT_EQ(Grid().Col(), 0);
  // The dot typed was turned into the decimal comma.
  EXPECT_EQ(Grid().Cell(0, 1), QStringLiteral("0,5"));
  EXPECT_EQ(Grid().Cell(1, 1), QStringLiteral("0,7123"));
  ASSERT_EQ(Points().Count(), 1);
  EXPECT_DOUBLE_EQ(Points().FirstPoint()->X, 0.5);
  EXPECT_DOUBLE_EQ(Points().FirstPoint()->Y, 0.7123);

  // Only the first foreign separator is corrected; the cell that is still no number is marked
  // and said in the status line, and the rows under it are plotted all the same.
  TypeSample(QStringLiteral("1.2.3"), QStringLiteral("0,75"));
  // "1.2.3" keeps its second dot, so the cell reads 1,2.3 and is no number.
  EXPECT_EQ(Grid().Cell(0, 2), QStringLiteral("1,2.3"));
  TypeSample(QStringLiteral("3"), QStringLiteral("0,8"));
  // Two points: the bad row is skipped, and the row under it is plotted.
  EXPECT_EQ(Points().Count(), 2);
  // The fault goes to the status line only; no message box is opened.
  EXPECT_TRUE(desktop_.Messages.empty());
  EXPECT_EQ(table_->statusBar()->currentMessage().toStdString(),
            "Ligne 2, colonne «\u00a087Rb/86Sr\u00a0»\u00a0: «\u00a01,2.3\u00a0» n'est pas un "
            "nombre\u00a0; la ligne n'est pas tracée.");
  // Background(column, row) is the cell's brush. A non-default brush marks the bad cell, and the
  // row below has none.
  EXPECT_NE(Background(0, 2), QBrush());
  EXPECT_EQ(Background(0, 3), QBrush());

  // Mended, the row is plotted and the mark goes; a complete last row is plotted too, and a
  // new empty row is there to type into.
  Grid().SetCell(0, 2, QStringLiteral("2"));
  // The count of 4 below includes the mended row 2, so the re-plot after typing reads every row,
  // not just the new one.
  Grid().SetCurrentCell(0, 4);
  Type(QStringLiteral("5"), Qt::Key_Tab);
  // Tab after the last column also completes the row and adds a new entry row, giving six rows.
  Type(QStringLiteral("0,9"), Qt::Key_Tab);
  EXPECT_EQ(Points().Count(), 4);
  EXPECT_EQ(Grid().RowCount(), 6);
  EXPECT_TRUE(table_->statusBar()->currentMessage().isEmpty());
  EXPECT_EQ(Background(0, 2), QBrush());
  // The data extremes cover every plotted point: largest x is 5, smallest y is 0.7123.
  EXPECT_DOUBLE_EQ(table_->DataXMax, 5);
  EXPECT_DOUBLE_EQ(table_->DataYMin, 0.7123);
}

TEST_F(ResultsTable, BackspaceKeepsOneRowToTypeInto) {
  TypeSample(QStringLiteral("1"), QStringLiteral("0,71"));
  ASSERT_EQ(Grid().RowCount(), 3);
  // Backspace in the only empty row keeps it, since that row is the one to type into.
  Type(QString(), Qt::Key_Backspace);
  EXPECT_EQ(Grid().RowCount(), 3);  // the empty last row is the one to type into
  // Two empty rows at the end: Backspace in the last one removes it.
  Grid().SetRowCount(4);
  Grid().SetCurrentCell(0, 3);
  Type(QString(), Qt::Key_Backspace);
  EXPECT_EQ(Grid().RowCount(), 3);
  // A filled cell only loses a character.
  Grid().SetCurrentCell(0, 1);
  // End then Backspace deletes the cell's one character, "1", leaving it empty; no row is removed.
  Type(QString(), Qt::Key_End);
  Type(QString(), Qt::Key_Backspace);
  EXPECT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ(Grid().Cell(0, 1), QString());
}

TEST_F(ResultsTable, TheRubidiumStrontiumFitGivesSlopeInterceptAndAgeAndFollowsTheData) {
  TypeSample(QStringLiteral("1"), QStringLiteral("0,7142"));
  TypeSample(QStringLiteral("11"), QStringLiteral("0,8562"));
  // Two points fix the line: slope = (0.8562 − 0.7142) / (11 − 1) = 0.0142, and intercept = 0.7142
  // − 0.0142 × 1 = 0.7.
  Trigger("Ajuster1");
  // ln(1.0142) / 1.42e-11 years.
  EXPECT_EQ(table_->Pente->text(), QStringLiteral("0,0142"));
  EXPECT_EQ(table_->temps->text(), QStringLiteral("992,97\u00a0Ma"));
  EXPECT_EQ(table_->Y_zero->text(), QStringLiteral("0,7"));
  // Label2 is shown here and hidden in the lead study, where Y_zero stays empty.
  EXPECT_FALSE(table_->Label2->isHidden());
  EXPECT_EQ(Points().RegressionType(), 1);

  // A fit once asked is redone at every re-plot.
  TypeSample(QStringLiteral("21"), QStringLiteral("1,1400"));
  // The third point is off the line (0.7 + 0.0142 × 21 = 0.9982, not 1.14), so the automatic refit
  // changes both slope and age.
  EXPECT_NE(table_->Pente->text(), QStringLiteral("0,0142"));
  EXPECT_NE(table_->temps->text(), QStringLiteral("992,97\u00a0Ma"));
}

TEST_F(ResultsTable, TheLeadFitReadsTheAgeFromTheRadiogenicRatio) {
  Open(TStudy::PbPb);
  EXPECT_EQ(Grid().Cell(0, 0), QStringLiteral("206Pb/204Pb"));
  EXPECT_FALSE(table_->Labtemps->isHidden());  // the age keeps its caption
  TypeSample(QStringLiteral("10"), QStringLiteral("10"));
  TypeSample(QStringLiteral("20"), QStringLiteral("16,176"));
  Trigger("Ajuster1");
  // Slope = (16.176 − 10) / (20 − 10) = 0.6176.
  EXPECT_EQ(table_->Pente->text(), QStringLiteral("0,6176"));
  // chopped(3) drops the trailing no-break space and "Ma"; any no-break space left inside the
  // number is removed before StrToFloat parses it.
  const double age = StrToFloat(table_->temps->text().chopped(3).remove(QChar(0xa0)));
  EXPECT_NEAR(age, 4550, 1);
  EXPECT_TRUE(table_->temps->text().endsWith(QStringLiteral("\u00a0Ma")));
  EXPECT_TRUE(table_->Label2->isHidden());
  EXPECT_TRUE(table_->Y_zero->text().isEmpty());

  // The second row's Y becomes 10.4, so the slope is (10.4 − 10) / 10 = 0.04. That is below
  // table[0] = 0.046045, so no age exists.
  Grid().SetCell(1, 2, QStringLiteral("10,4"));  // slope 0.04
  Grid().SetCurrentCell(0, 1);
  // Typing an empty value commits the cell and triggers the re-plot and refit.
  Type(QString());
  EXPECT_EQ(table_->temps->text(), QStringLiteral("Erreur"));
}

TEST(PbSlopeTable, AgesFromSlopes) {
  const TPbSlopeTable table;
  // Entries are indexed by whole age in Ma: table[i] is the slope at i Ma, as the interpolation
  // check below relies on.
  EXPECT_DOUBLE_EQ(table[0], 0.046045);
  // λ235 / (137.88 λ238), the ratio's limit at 0, sits between entry 0 and entry 1.
  EXPECT_NEAR(table[1], 0.04606, 1e-5);
  EXPECT_NEAR(table[TPbSlopeTable::kLastAge], 36.93, 0.01);
  // A slope under entry 0, or NaN, gives no age.
  EXPECT_FALSE(table.Age(0.04));
  EXPECT_FALSE(table.Age(std::nan("")));
  // A slope equal to entry 0 gives an age in [0, 1).
  ASSERT_TRUE(table.Age(0.046045));
  EXPECT_GE(*table.Age(0.046045), 0);
  EXPECT_LT(*table.Age(0.046045), 1);
  EXPECT_NEAR(*table.Age(0.6176), 4550, 1);
  // A slope 0.0004 higher moves the age by about 1 Ma at this point of the table.
  EXPECT_NEAR(*table.Age(0.618), 4551, 1);
  // Interpolated between whole ages: a slope halfway between two entries gives the half age.
  EXPECT_NEAR(*table.Age((table[2000] + table[2001]) / 2), 2000.5, 1e-9);
  // Beyond the table: solved from the ratio itself, to 0.01 Ma.
  for (double slope : {table[TPbSlopeTable::kLastAge], 50.0, 1e6}) {
    SCOPED_TRACE(slope);
    const std::optional<double> age = table.Age(slope);
    ASSERT_TRUE(age);
    EXPECT_GE(*age, TPbSlopeTable::kLastAge);
    // The age is bracketed: 0.01 Ma earlier the ratio is at most the slope, 0.01 Ma later at least
    // the slope.
    EXPECT_LE(RadiogenicLeadRatio(*age - 0.01), slope);
    EXPECT_GE(RadiogenicLeadRatio(*age + 0.01), slope);
  }
  // A slope this large has no age at all.
  EXPECT_FALSE(table.Age(1e300));
}

TEST_F(ResultsTable, RescalingFramesTheRowsThereNow) {
  TypeSample(QStringLiteral("2"), QStringLiteral("0,71"));
  // One point: too few to frame, said in the status line.
  const double before = table_->Graph1->XAxis().Max();
  Trigger("Recadrerlegraphique1");
  EXPECT_EQ(table_->Graph1->XAxis().Max(), before);
  EXPECT_FALSE(table_->statusBar()->currentMessage().isEmpty());

  TypeSample(QStringLiteral("12"), QStringLiteral("0,81"));
  TypeSample(QStringLiteral("100"), QStringLiteral("1,1"));
  Grid().SetCurrentCell(0, 3);
  desktop_.ExpectMessage(TModalResult::Yes);
  // Removes the third sample, (100, 1.1), leaving (2, 0.71) and (12, 0.81).
  Trigger("laligne1");
  Trigger("Recadrerlegraphique1");
  // Each margin here is a tenth of the data range: 10 × 0.1 = 1 on x and 0.1 × 0.1 = 0.01 on y.
  EXPECT_DOUBLE_EQ(table_->Graph1->XAxis().Min(), 2 - 1.0);
  EXPECT_DOUBLE_EQ(table_->Graph1->XAxis().Max(), 12 + 1.0);
  EXPECT_DOUBLE_EQ(table_->Graph1->YAxis().Min(), 0.71 - 0.01);
  EXPECT_DOUBLE_EQ(table_->Graph1->YAxis().Max(), 0.81 + 0.01);

  // Values no axis can hold are said, in French, and the axes stay.
  Grid().SetCell(0, 1, QStringLiteral("1e100"));
  Grid().SetCell(0, 2, QStringLiteral("-1e100"));
  table_->PlotTable();
  Trigger("Recadrerlegraphique1");
  EXPECT_DOUBLE_EQ(table_->Graph1->XAxis().Max(), 12 + 1.0);
  EXPECT_TRUE(table_->statusBar()->currentMessage().contains(QStringLiteral("trop grandes")));

  // Rows typed and not saved: "Enregistrer les modifications ?", answered No, clears them.
  desktop_.ExpectMessage(TModalResult::No);
  // After No is accepted, Touteffacer1 opens a TChoix_T dialog, which this callback confirms with
  // OK.
  QTimer::singleShot(0, [] {
    auto* choice = qobject_cast<TChoix_T*>(QApplication::activeModalWidget());
    ASSERT_NE(choice, nullptr);
    choice->OKBtn->click();
  });
  Trigger("Touteffacer1");
  EXPECT_TRUE(desktop_.Messages.back().Text.endsWith(QStringLiteral("modifications\u00a0?")));
  // The heading and one row to type into, the caret in its first cell.
  EXPECT_EQ(Grid().RowCount(), 2);
  EXPECT_EQ(Grid().FixedRows(), 1);
  EXPECT_EQ(Grid().Cell(0, 0), QStringLiteral("87Rb/86Sr"));
  EXPECT_EQ(Grid().Cell(0, 1), QString());
  EXPECT_EQ(Grid().Row(), 1);
  EXPECT_EQ(Grid().Col(), 0);
  EXPECT_EQ(Points().Count(), 0);
}

TEST_F(ResultsTable, TheChoiceDialogChangesTheStudyOnlyOnOk) {
  auto choose = [this](TStudy index, bool ok) {
    QTimer::singleShot(0, [index, ok] {
      auto* choice = qobject_cast<TChoix_T*>(QApplication::activeModalWidget());
      ASSERT_NE(choice, nullptr);
      EXPECT_EQ(choice->windowTitle(), QStringLiteral("Choix concernant le tableau"));
      // Selects the study in the dialog, then presses OK or Cancel.
      choice->SetChosen(index);
      (ok ? choice->OKBtn : choice->CancelBtn)->click();
    });
    Trigger("axesetgrandeurs1");
  };
  // Cancel leaves Rb-Sr; OK switches to Pb-Pb, with its X-axis title and an X maximum of 300.
  choose(TStudy::PbPb, false);
  EXPECT_EQ(table_->Study, TStudy::RbSr);
  choose(TStudy::PbPb, true);
  EXPECT_EQ(table_->Study, TStudy::PbPb);
  EXPECT_EQ(table_->Graph1->XAxis().Title(), QStringLiteral("206Pb/204Pb"));
  EXPECT_EQ(table_->Graph1->XAxis().Max(), 300);
}

TEST_F(ResultsTable, DeletingALineMovesTheRowsBelowUp) {
  TypeSample(QStringLiteral("1"), QStringLiteral("0,71"));
  TypeSample(QStringLiteral("2"), QStringLiteral("0,72"));
  TypeSample(QStringLiteral("3"), QStringLiteral("0,73"));
  // Places the caret in column 1 of row 2, the second sample.
  Grid().SetCurrentCell(1, 2);
  // No keeps the row: five rows remain (heading, three samples, entry row).
  desktop_.ExpectMessage(TModalResult::No);
  Trigger("laligne1");
  EXPECT_EQ(Grid().RowCount(), 5);
  desktop_.ExpectMessage(TModalResult::Yes);
  // Yes removes row 2. Sample 3 moves up into it, and row 3 becomes the empty entry row.
  Trigger("laligne1");
  EXPECT_EQ(desktop_.Messages.back().Text, QStringLiteral("Voulez-vous supprimer la ligne\u00a0?"));
  EXPECT_EQ(Grid().RowCount(), 4);
  EXPECT_EQ(Grid().Cell(0, 2), QStringLiteral("3"));
  EXPECT_EQ(Grid().Cell(0, 3), QString());
  EXPECT_EQ(Points().Count(), 2);
}

TEST_F(ResultsTable, ViewsAndTheReadout) {
  Trigger("Tableau3");
  EXPECT_TRUE(table_->Graph1->isHidden());
  EXPECT_TRUE(table_->Tableau3->isChecked());
  // ConfigureTable keeps the view that was chosen.
  table_->ConfigureTable();  // keeps the graph hidden
  EXPECT_TRUE(table_->Graph1->isHidden());
  Trigger("Graphe1");
  EXPECT_TRUE(table_->PanTab->isHidden());
  EXPECT_FALSE(table_->Graph1->isHidden());
  Trigger("Tableauetgr");
  EXPECT_FALSE(table_->PanTab->isHidden());
  EXPECT_FALSE(table_->Graph1->isHidden());
  EXPECT_FALSE(table_->Tableau3->isChecked());
  // Lets the layout run before the panel's width is measured.
  QCoreApplication::processEvents();
  EXPECT_LE(table_->PanTab->width(), table_->width() / 2);

  TPlotGraph& graph = *table_->Graph1;
  const TDimensions& d = graph.Dimensions();
  // One pixel inside the plot's top-left margin corner, the readout shows both axis values; 2
  // pixels left of the margin, it is blank.
  QTest::mouseMove(&graph, QPoint(d.LeftMargin() + 1, d.TopMargin() + 1));
  EXPECT_TRUE(table_->Position->text().startsWith(QStringLiteral("87Rb/86Sr : ")));
  EXPECT_TRUE(table_->Position->text().contains(QStringLiteral("   87Sr/86Sr : ")));
  QTest::mouseMove(&graph, QPoint(d.LeftMargin() - 2, d.TopMargin() + 1));
  EXPECT_TRUE(table_->Position->text().isEmpty());
}

TEST_F(ResultsTable, TheTableSavesWholeAndCopiesAsText) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("table.txt"));
  desktop_.ExpectSave(path);
  Trigger("Tout3");
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // An empty table saves as three CRLF-ended lines: the UTF-8 caption, the headings, and the entry
  // row as a lone tab.
  EXPECT_EQ(saved.readAll(), QByteArray("R\xc3\xa9sultats\r\n87Rb/86Sr\t87Sr/86Sr\r\n\t\r\n"));
  saved.close();

  TypeSample(QStringLiteral("1"), QStringLiteral("0,71"));
  Trigger("Tout1");
  // The clipboard copy ends its lines with LF only.
  EXPECT_EQ(desktop_.ClipboardText,
            QStringLiteral("Résultats\n87Rb/86Sr\t87Sr/86Sr\n1\t0,71\n\t\n"));

  // A save that cannot be made says so and leaves what was there.
  desktop_.ExpectSave(folder.path());
  desktop_.ExpectMessage();
  Trigger("Tout3");
  EXPECT_TRUE(desktop_.Messages.back().Text.startsWith(QStringLiteral("Le fichier ")));
  EXPECT_TRUE(QFileInfo(folder.path()).isDir());
  desktop_.ExpectSaveCancelled();
  Trigger("Tout3");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // A cancelled save writes nothing. The file still holds the empty table's three lines, not the
  // four the typed row would give.
  EXPECT_EQ(saved.readAll().count('\n'), 3);
  saved.close();

  // An existing file is replaced only when the student says so; a name without an extension
  // takes ".txt".
  desktop_.ExpectSave(path);
  // Answered No, the replace question leaves the file unchanged.
  desktop_.ExpectMessage(TModalResult::No);
  Trigger("Tout3");
  EXPECT_EQ(desktop_.Messages.back().Text,
            QStringLiteral("Voulez-vous remplacer le fichier %1 ?").arg(path));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll().count('\n'), 3);
  saved.close();
  // A name with no extension is saved with ".txt" added.
  desktop_.ExpectSave(folder.filePath(QStringLiteral("nouveau")));
  Trigger("Tout3");
  EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("nouveau.txt"))));
}

TEST_F(ResultsTable, ADiskFullLeavesTheOldFileAsItWasAndSaysWhy) {
  testing::TSmallDisk disk;
  // The test needs a small file system that can be filled; without one it is skipped.
  if (!disk.Mounted()) GTEST_SKIP() << "no file system can be mounted here";
  const QString table = disk.Path("tableau.txt"), picture = disk.Path("graphique.png");
  for (const QString& path : {table, picture}) {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("ancien");
  }
  disk.Fill();
  // A table larger than the room left.
  for (int i = 0; i < 20; ++i) TypeSample(QString::number(i + 1), QStringLiteral("0,7123456789"));
  desktop_.ExpectSave(table);
  // Queues Yes for the replace question, then the failure message.
  desktop_.ExpectMessage(TModalResult::Yes);  // replace it
  desktop_.ExpectMessage();                   // the failure
  Trigger("Tout3");
  EXPECT_TRUE(desktop_.Messages.back().Text.startsWith(QStringLiteral("Le fichier ")));
  EXPECT_TRUE(desktop_.Messages.back().Text.endsWith(QStringLiteral("le disque est plein")));
  desktop_.ExpectSave(picture);
  desktop_.ExpectMessage(TModalResult::Yes);
  desktop_.ExpectMessage();
  Trigger("leGraphique2");
  EXPECT_TRUE(desktop_.Messages.back().Text.startsWith(QStringLiteral("Le graphique ")));
  // After both failed saves, each old file still holds its old bytes.
  for (const QString& path : {table, picture}) {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("ancien")) << path.toStdString();
  }
}

TEST_F(ResultsTable, TheGraphSavesInTheFormatItsNameSays) {
  QTemporaryDir folder;
  struct TCase {
    // Name is the name chosen, Filter the format index picked in the dialog, Written the file
    // expected on disk, and Magic its leading bytes.
    const char* Name;
    int Filter;
    const char* Written;
    const char* Magic;
  };
  // A known extension decides the format (g.bmp with filter 0 stays BMP). An unknown one, whatever
  // its case, is replaced by the filter's format: filter 0 gives PNG, filter 1 gives BMP.
  const TCase cases[] = {{"g.png", 0, "g.png", "\x89PNG"},
                         {"g.bmp", 0, "g.bmp", "BM"},
                         {"h.Gif", 1, "h.bmp", "BM"},
                         {"k.gif", 0, "k.png", "\x89PNG"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    desktop_.ExpectSave(folder.filePath(QString::fromLatin1(c.Name)), c.Filter);
    Trigger("leGraphique2");
    QFile file(folder.filePath(QString::fromLatin1(c.Written)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(c.Magic));
    QImage picture;
    ASSERT_TRUE(picture.load(file.fileName()));
    // The saved picture has the widget's size in pixels.
    EXPECT_EQ(picture.size(), table_->Graph1->size());
  }
  EXPECT_EQ(desktop_.SaveRequests.back().Title, QStringLiteral("Enregistrement du schéma"));
  // The picture says what it shows: the study and the age.
  TypeSample(QStringLiteral("1"), QStringLiteral("0,7142"));
  TypeSample(QStringLiteral("11"), QStringLiteral("0,8562"));
  Trigger("Ajuster1");
  desktop_.ExpectSave(folder.filePath(QStringLiteral("age.png")));
  Trigger("leGraphique2");
  // The PNG's Description text names the study and, once no-break spaces become spaces, ends with
  // the age.
  const QString described =
      QImage(folder.filePath(QStringLiteral("age.png"))).text(QStringLiteral("Description"));
  EXPECT_TRUE(described.startsWith(QStringLiteral("Méthode Rb-Sr — Temps")));
  EXPECT_TRUE(QString(described).replace(QChar(0xa0), QLatin1Char(' ')).endsWith(QStringLiteral(": 992,97 Ma")))
      << described.toStdString();
  desktop_.ExpectSave(folder.filePath(QStringLiteral("age.svg")));
  Trigger("leGraphique2");
  QFile svg(folder.filePath(QStringLiteral("age.svg")));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  // The SVG carries the same age text, with its no-break spaces.
  EXPECT_TRUE(QString::fromUtf8(svg.readAll()).contains(QStringLiteral("Temps\u00a0: 992,97\u00a0Ma")));
  // An existing file is replaced only on Yes.
  const QString path = folder.filePath(QStringLiteral("g.png"));
  // Shrinks g.png to 3 bytes, so any replacement shows as a larger file.
  QFile::resize(path, 3);
  desktop_.ExpectSave(path);
  desktop_.ExpectMessage(TModalResult::No);
  Trigger("leGraphique2");
  EXPECT_EQ(desktop_.Messages.back().Text,
            QStringLiteral("Voulez-vous remplacer le fichier %1 ?").arg(path));
  EXPECT_EQ(QFileInfo(path).size(), 3);
  desktop_.ExpectSave(path);
  desktop_.ExpectMessage(TModalResult::Yes);
  Trigger("leGraphique2");
  EXPECT_GT(QFileInfo(path).size(), 3);
}

TEST_F(ResultsTable, TheTablePrintsOverAsManyPagesAsItNeeds) {
  // One page: the bare caption; the heading row at pos(0) = 0 and pos(1) = 202.
  Trigger("Tout2");
  ASSERT_EQ(desktop_.PrintJobs.size(), 1u);
  const testing::TPrintJob& one = desktop_.PrintJobs[0];
  EXPECT_TRUE(one.Ended);
  ASSERT_EQ(one.Pages.size(), 1u);
  const testing::TPrintedPage& page = one.Pages[0];
  ASSERT_GE(page.Texts.size(), 3u);
  EXPECT_EQ(page.Texts[0].Text, QStringLiteral("Résultats"));
  // x0 centres the 402-pixel-wide table on the page, with columns starting at 0 and 202.
  const int x0 = (desktop_.PortraitPage.width() - 402) / 2;
  EXPECT_EQ(page.Texts[1].Text, QStringLiteral("87Rb/86Sr"));
  EXPECT_EQ(page.Texts[1].At.x(), x0);
  EXPECT_EQ(page.Texts[2].At.x(), x0 + 202);
  // A rule above the entry row across the table, a rule between the columns.
  ASSERT_EQ(page.Lines.size(), 2u);
  EXPECT_EQ(page.Lines[0].x1(), x0);
  EXPECT_EQ(page.Lines[0].x2(), x0 + 402);
  // The column rule at 201 lies just before the second column's start at 202.
  EXPECT_EQ(page.Lines[1].x1(), x0 + 201);
  // The study at the foot of the page, and the age once there is one.
  EXPECT_EQ(page.Texts.back().Text, QStringLiteral("Méthode Rb-Sr"));
  TypeSample(QStringLiteral("1"), QStringLiteral("0,7142"));
  TypeSample(QStringLiteral("11"), QStringLiteral("0,8562"));
  Trigger("Ajuster1");
  Trigger("Tout2");
  EXPECT_EQ(desktop_.PrintJobs.back().Pages[0].Texts.back().Text,
            QStringLiteral("Méthode Rb-Sr — Temps\u00a0: 992,97\u00a0Ma"));
  desktop_.PrintJobs.pop_back();
  // Empties every cell, so only the row count decides the number of pages.
  for (int r = 1; r < Grid().RowCount(); ++r) Grid().SetCell(0, r, QString());
  for (int r = 1; r < Grid().RowCount(); ++r) Grid().SetCell(1, r, QString());

  // A row more than a page holds: two numbered pages, no blank one. (The heading leaves room for
  // one row less than a page without it.)
  Grid().SetRowCount(RowsPerPage(desktop_.PortraitPage.height(), 0, 50) + 2);
  Trigger("Tout2");
  const testing::TPrintJob& two = desktop_.PrintJobs[1];
  ASSERT_EQ(two.Pages.size(), 2u);
  EXPECT_EQ(two.Pages[0].Texts[0].Text, QStringLiteral("Résultats (p 1 / 2)"));
  EXPECT_EQ(two.Pages[1].Texts[0].Text, QStringLiteral("Résultats (p 2 / 2)"));
  // EndedLandscape is false: the portrait page was wide enough for the table.
  EXPECT_FALSE(two.EndedLandscape);
}

TEST_F(ResultsTable, ANarrowPageTurnsToLandscapeAndATooNarrowOneAsks) {
  // A page 300 wide is narrower than the 402-pixel table; it still prints on one page.
  desktop_.PortraitPage = QSize(300, 2000);
  Trigger("Tout2");
  ASSERT_EQ(desktop_.PrintJobs.size(), 1u);
  EXPECT_EQ(desktop_.PrintJobs[0].Pages.size(), 1u);
  desktop_.PortraitPage = QSize(300, 350);  // too short for one row too: one per page
  // Answered No, nothing is printed: the job has no page.
  desktop_.ExpectMessage(TModalResult::No);
  Trigger("Tout2");
  EXPECT_EQ(desktop_.Messages.back().Text,
            QStringLiteral("Le tableau sélectionné est trop large, imprimer tout de même ?"));
  EXPECT_TRUE(desktop_.PrintJobs[1].Pages.empty());
  desktop_.ExpectMessage(TModalResult::Yes);
  // With one sample typed there are two rows under the heading, and at one row per page that makes
  // two pages.
  TypeSample(QStringLiteral("1"), QStringLiteral("0,71"));
  Trigger("Tout2");
  EXPECT_EQ(desktop_.PrintJobs[2].Pages.size(), 2u);
}

TEST_F(ResultsTable, TheGraphPrintsAcrossThePageAndWithoutAPrinterIntoAPdf) {
  Trigger("Graphique1");
  const testing::TPrintedPage& page = desktop_.PrintJobs.at(0).Pages.at(0);
  ASSERT_EQ(page.Images.size(), 1u);
  const QSize graph = table_->Graph1->size();
  // s scales the graph to the page width less 20; the image sits 50 from the top, centred across
  // the page.
  const double s = (desktop_.PortraitPage.width() - 20.0) / graph.width();
  const QRectF at = page.Images[0];
  EXPECT_EQ(at.top(), 50);
  EXPECT_EQ(at.width(), std::lrint(graph.width() * s));
  EXPECT_EQ(at.height(), std::lrint(graph.height() * s));
  EXPECT_EQ(at.left(), (desktop_.PortraitPage.width() - at.width()) / 2);
  // LastImage is the graph at its own size, before scaling.
  EXPECT_EQ(page.LastImage.size(), graph);
  // Above it, what it is of.
  ASSERT_FALSE(page.Texts.empty());
  EXPECT_TRUE(page.Texts.front().Text.startsWith(QStringLiteral("Méthode Rb-Sr")));

  // With no printer, a question is asked first. No prints nothing; Yes with a save path writes the
  // job to that PDF.
  desktop_.PrinterInstalled = false;
  desktop_.ExpectMessage(TModalResult::No);
  Trigger("Graphique1");
  EXPECT_EQ(desktop_.PrintJobs.size(), 1u);
  desktop_.ExpectMessage(TModalResult::Yes);
  desktop_.ExpectSave(QStringLiteral("/tmp/resultats.pdf"));
  Trigger("Tout2");
  ASSERT_EQ(desktop_.PrintJobs.size(), 2u);
  EXPECT_EQ(desktop_.PrintJobs[1].PdfPath, QStringLiteral("/tmp/resultats.pdf"));
  EXPECT_EQ(desktop_.PrintJobs[1].Pages.size(), 1u);
}

TEST_F(ResultsTable, ThePagesAreSeenBeforeTheyArePrintedAndClosingTheirPreviewPrintsNothing) {
  TypeSample(QStringLiteral("1"), QStringLiteral("0,7142"));
  // With PrintFromPreview off, closing each preview prints nothing. The graph's preview page holds
  // one image.
  desktop_.PrintFromPreview = false;
  Trigger("Tout2");
  Trigger("Graphique1");
  EXPECT_TRUE(desktop_.PrintJobs.empty());
  ASSERT_EQ(desktop_.Previews.size(), 2u);
  EXPECT_EQ(desktop_.Previews[1].Pages.at(0).Images.size(), 1u);

  // Printed, the pages are those that were shown.
  desktop_.PrintFromPreview = true;
  Trigger("Tout2");
  ASSERT_EQ(desktop_.PrintJobs.size(), 1u);
  const testing::TPrintedPage& shown = desktop_.Previews.back().Pages.at(0);
  const testing::TPrintedPage& printed = desktop_.PrintJobs[0].Pages.at(0);
  // The printed page repeats the preview's texts at the same positions.
  ASSERT_EQ(shown.Texts.size(), printed.Texts.size());
  for (std::size_t i = 0; i < shown.Texts.size(); ++i) {
    EXPECT_EQ(shown.Texts[i].Text, printed.Texts[i].Text);
    EXPECT_EQ(shown.Texts[i].At, printed.Texts[i].At);
  }
  EXPECT_TRUE(desktop_.Messages.empty());
}

TEST_F(ResultsTable, TheGraphCopiesAndItsMenuOpensOnTheRightButton) {
  // A right click on the graph opens the Copie menu; copying puts an image of the graph's size on
  // the clipboard.
  QTest::mouseClick(table_->Graph1, Qt::RightButton, {}, QPoint(50, 50));
  EXPECT_TRUE(table_->Copie->isVisible());
  table_->Copie->hide();
  Trigger("copierlafigure1");
  EXPECT_EQ(desktop_.ClipboardImage.size(), table_->Graph1->size());
}

}  // namespace
}  // namespace halvora
