/*
 * Exercises the results window's uncertainty columns, file input and clipboard: samples typed with
 * their σ, the York fit, error crosses read back from graph pixels, then tables opened, dropped,
 * refused and pasted. Each test drives the window through menu actions, keys and events from the
 * ResultsTable fixture. It then reads grid cells, plotted points and what desktop_ recorded:
 * messages, clipboard text, open and save requests. Answers and chosen paths are queued on
 * desktop_ before the action that uses them. Dialogs opened inside an action are answered by
 * QTimer::singleShot(0) callbacks, which run once the dialog's modal loop starts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QStatusBar>
#include <QUrl>
#include <sys/stat.h>

#include "platform/color.h"
#include "platform/preferences.h"
#include "results_fixture.h"

namespace halvora {
namespace {

// Five whole-rock samples with their 1σ (the isochron of the York fit tests).
const char* const kSamples[][4] = {{"0,52", "0,71140", "0,001", "0,00002"},
                                   {"2,1", "0,73380", "0,004", "0,00002"},
                                   {"4,9", "0,77360", "0,01", "0,00003"},
                                   {"9,8", "0,84320", "0,02", "0,00004"},
                                   {"14,6", "0,91140", "0,03", "0,00005"}};

// Adds two helpers to the fixture: one types rows of kSamples with their errors, the other writes
// raw bytes to a file.
class ResultsLab : public ResultsTable {
 protected:
  // Types the first count rows of kSamples into the five-column grid. The first three cells each
  // end with Tab to reach the next column; the fourth uses Type's default key. A count above 5
  // would read past kSamples.
  void TypeWithErrors(int count) {
    for (int i = 0; i < count; ++i) {
      for (int c = 0; c < 3; ++c) Type(QString::fromUtf8(kSamples[i][c]), Qt::Key_Tab);
      Type(QString::fromUtf8(kSamples[i][3]));
    }
  }
  // Writes bytes as given, replacing any file at path. ASSERT_TRUE inside a void helper only
  // leaves the helper, so a failed open does not stop the calling test.
  void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
};

TEST_F(ResultsLab, ErrorsMakeTheFitYorksWithTwoSigmaAndTheMswd) {
  // From the default two columns, Incertitudes1 shows the σ X, σ Y and ρ columns, giving five.
  Trigger("Incertitudes1");
  ASSERT_EQ(Grid().ColCount(), 5);
  EXPECT_EQ(Grid().Cell(2, 0), QStringLiteral("σ X"));
  EXPECT_EQ(Grid().Cell(3, 0), QStringLiteral("σ Y"));
  EXPECT_EQ(Grid().Cell(4, 0), QStringLiteral("ρ"));
  TypeWithErrors(5);
  ASSERT_EQ(Points().Count(), 5);
  // Every point's 2σ cross: 0.52 ± 0.002 across.
  ASSERT_EQ(table_->Graph1->MarkCount(), 10);
  // Ten marks for five points is two per point. Mark 0 is the first point's horizontal bar, from x
  // − 2σX to x + 2σX.
  EXPECT_DOUBLE_EQ(table_->Graph1->MarkAt(0).X1, 0.52 - 0.002);
  EXPECT_DOUBLE_EQ(table_->Graph1->MarkAt(0).X2, 0.52 + 0.002);

  Trigger("Ajuster1");
  // b = 0.0141990 ± 2 × 1.7205e-5; t = 992.90 ± 2 × 1.1947 Ma; MSWD 0.1142, Q = 0.95.
  // Each value rounded to the last digit of its 2σ.
  EXPECT_EQ(table_->Pente->text(), QStringLiteral("0,014199\u00a0±\u00a00,000034"));
  // The age's 2σ is 2 × 1.1947 = 2.39, whose last digit is the first decimal, so 992.90 shows as
  // 992,9 and the error as 2,4.
  EXPECT_EQ(table_->temps->text(), QStringLiteral("992,9\u00a0±\u00a02,4\u00a0Ma"));
  // Compared as std::string so that a failure prints readable text.
  EXPECT_EQ(table_->Y_zero->text().toStdString(), "0,704012\u00a0±\u00a00,000055");
  // The MSWD 0.1142 shows to three decimals and the probability to two; the French text separates
  // them with no-break spaces.
  EXPECT_EQ(table_->Ajustement->text(),
            QStringLiteral("York, ± 2σ\u00a0; MSWD = 0,114\u00a0; probabilité = 0,95"));
  // No ρ was typed, so the fit takes X and Y errors as uncorrelated, and the age error is quoted
  // as 2σ(t).
  EXPECT_TRUE(table_->Calcul->text().contains(QStringLiteral("2σ(t)")));
  EXPECT_TRUE(table_->Calcul->text().contains(QStringLiteral("non corrélées (ρ = 0)")));
  EXPECT_EQ(table_->Graph1->Series(1).RegressionType(), 0);  // York's line, not the other

  // One error missing: least squares, said in one line.
  Grid().SetCell(3, 3, QString());
  // SetCell emptied σ Y of the third sample (column 3, row 3); PlotTable is called directly to
  // re-plot and refit from the grid as it now is.
  table_->PlotTable();
  // Type 1 is the least-squares line, the value the plain Rb-Sr fit also has.
  EXPECT_EQ(table_->Graph1->Series(1).RegressionType(), 1);
  // The slope loses its ±, while the Ajustement line still names York.
  EXPECT_FALSE(table_->Pente->text().contains(QStringLiteral("±")));
  EXPECT_TRUE(table_->Ajustement->text().contains(QStringLiteral("York")));
}

// One point at (10, 0.78) with σX = 2 and σY = 0.01 must draw its cross in the point colour on the
// graph's backing image.
TEST_F(ResultsLab, EachPointShowsItsErrorCross) {
  Trigger("Incertitudes1");
  for (const char* cell : {"10", "0,78", "2"}) Type(QString::fromLatin1(cell), Qt::Key_Tab);
  Type(QStringLiteral("0,01"));
  TPlotGraph& graph = *table_->Graph1;
  ASSERT_EQ(Points().Count(), 1);
  // Converts the point colour to a QRgb so it can be compared with what image.pixel returns.
  const QRgb colour = QColor(ToQColor(Points().PointColor())).rgb();
  const QImage& image = graph.BackingImage();
  // 2σ = 4 across and 0.02 up, well beyond the point's own 6 pixels.
  EXPECT_EQ(image.pixel(graph.XToPixel(13), graph.YToPixel(0.78)), colour);
  // x = 7 and 13 lie 3 from the point, inside the ±4 bar; y = 0.795 lies 0.015 above, inside
  // ±0.02.
  EXPECT_EQ(image.pixel(graph.XToPixel(7), graph.YToPixel(0.78)), colour);
  EXPECT_EQ(image.pixel(graph.XToPixel(10), graph.YToPixel(0.795)), colour);
  // x = 15 lies 5 from the point, past the bar's end at 14.
  EXPECT_NE(image.pixel(graph.XToPixel(15), graph.YToPixel(0.78)), colour);
}

TEST_F(ResultsLab, HiddenErrorsLeaveTheTableAsItWasAndComeBack) {
  Trigger("Incertitudes1");
  TypeWithErrors(2);
  Trigger("Incertitudes1");
  // Hiding the σ columns leaves two columns and draws no crosses.
  EXPECT_EQ(Grid().ColCount(), 2);
  EXPECT_EQ(table_->Graph1->MarkCount(), 0);
  // Tout1 copies the caption, headings, the two typed rows and the empty entry row as a lone tab;
  // none of the hidden σ values is copied.
  Trigger("Tout1");
  EXPECT_EQ(desktop_.ClipboardText,
            QStringLiteral("Résultats\n87Rb/86Sr\t87Sr/86Sr\n0,52\t0,71140\n"
                           "2,1\t0,73380\n\t\n"));
  Trigger("Ajuster1");
  // With the σ hidden, the fit of the two points leaves the Ajustement line empty: no York fit.
  EXPECT_TRUE(table_->Ajustement->text().isEmpty());
  Trigger("Incertitudes1");
  // Shown again, the σ typed earlier are back in their cells: the second sample's σX, the first
  // sample's σY.
  EXPECT_EQ(Grid().Cell(2, 2), QStringLiteral("0,004"));
  EXPECT_EQ(Grid().Cell(3, 1), QStringLiteral("0,00002"));
}

// Three samples with errors are saved, the grid is cleared, and the file is read back in a window
// set for lead. The study comes from the file's headings, and the grid matches cell for cell.
TEST_F(ResultsLab, ASavedTableOpensAsTheSameGrid) {
  Trigger("Incertitudes1");
  TypeWithErrors(3);
  const QList<QStringList> before = table_->Rows();
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("mesures.txt"));
  desktop_.ExpectSave(path);
  Trigger("Tout3");
  // The Yes answers the question Touteffacer1 asks; the timer then rejects the TChoix_T dialog
  // that follows it.
  desktop_.ExpectMessage(TModalResult::Yes);
  QTimer::singleShot(0,
                     [] { qobject_cast<TChoix_T*>(QApplication::activeModalWidget())->reject(); });
  Trigger("Touteffacer1");

  Open(TStudy::PbPb);  // another window, set for lead
  desktop_.ExpectOpen(path);
  Trigger("Ouvrir1");
  EXPECT_EQ(table_->Study, TStudy::RbSr);  // from the headings
  EXPECT_EQ(table_->Rows(), before);
  EXPECT_EQ(Points().Count(), 3);
}

// A semicolon-separated file is read under the study's own headings; a text that is no table is
// refused with a message and leaves the grid untouched.
TEST_F(ResultsLab, ASpreadsheetFileAndAFileThatIsNoTable) {
  TypeSample(QStringLiteral("7"), QStringLiteral("0,8"));
  QTemporaryDir folder;
  const QString csv = folder.filePath(QStringLiteral("classe.csv"));
  WriteFile(csv, "Echantillon X;Echantillon Y\r\n0,52;0,7114\r\n2,1;0,7338\r\n4,9;0,7736\r\n");
  desktop_.ExpectMessage(TModalResult::No);  // the sample typed is not saved
  desktop_.ExpectOpen(csv);
  Trigger("Ouvrir1");
  // Five rows: heading, three data rows and the entry row. Cell(1, 3) is the third row's Y.
  EXPECT_EQ(Grid().RowCount(), 5);
  EXPECT_EQ(Grid().Cell(0, 0), QStringLiteral("87Rb/86Sr"));
  EXPECT_EQ(Grid().Cell(1, 3), QStringLiteral("0,7736"));
  EXPECT_EQ(Points().Count(), 3);

  const QList<QStringList> before = table_->Rows();
  const QString letter = folder.filePath(QStringLiteral("lettre.txt"));
  WriteFile(letter, "Chers parents,\nla sortie géologique aura lieu jeudi.\n");
  desktop_.ExpectOpen(letter);
  // Only one message is queued, with no answer: the refusal.
  desktop_.ExpectMessage();
  Trigger("Ouvrir1");
  EXPECT_TRUE(desktop_.Messages.back().Text.startsWith(
      QStringLiteral("Ce fichier n'est pas un tableau de mesures")));
  EXPECT_EQ(table_->Rows(), before);
}

// A file dropped on the window: a table opens as "Ouvrir un tableau" opens it, a file that is no
// table is said and leaves the grid, and a drag of several files or of no file is refused.
TEST_F(ResultsLab, ATableFileDroppedOnTheWindowOpensAsOuvrirDoes) {
  QTemporaryDir folder;
  // Sends a drag-enter and, only if the window accepts it, a drop at the same point; the result
  // tells whether the drag was accepted. A QEvent starts out accepted, so ignore() comes first and
  // isAccepted then reports the window's own answer.
  auto drag = [&](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(table_.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table_.get(), &drop);
    return true;
  };
  const QString csv = folder.filePath(QStringLiteral("classe.csv"));
  WriteFile(csv, "Echantillon X;Echantillon Y\r\n0,52;0,7114\r\n2,1;0,7338\r\n4,9;0,7736\r\n");
  // Two URLs are refused even when both name the same file.
  EXPECT_FALSE(drag({QUrl::fromLocalFile(csv), QUrl::fromLocalFile(csv)}));
  // A URL that is not a local file is refused too; neither drag reached the grid.
  EXPECT_FALSE(drag({QUrl(QStringLiteral("https://example.org/classe.csv"))}));
  EXPECT_EQ(Points().Count(), 0);
  ASSERT_TRUE(drag({QUrl::fromLocalFile(csv)}));
  EXPECT_EQ(Grid().Cell(1, 3), QStringLiteral("0,7736"));
  EXPECT_EQ(Points().Count(), 3);

  const QList<QStringList> before = table_->Rows();
  const QString letter = folder.filePath(QStringLiteral("lettre.txt"));
  WriteFile(letter, "Chers parents,\nla sortie géologique aura lieu jeudi.\n");
  desktop_.ExpectMessage();
  ASSERT_TRUE(drag({QUrl::fromLocalFile(letter)}));
  EXPECT_TRUE(desktop_.Messages.back().Text.startsWith(
      QStringLiteral("Ce fichier n'est pas un tableau de mesures")));
  EXPECT_EQ(table_->Rows(), before);
  desktop_.ExpectMessage();
  // A local file that does not exist is still accepted as a drag; the open then fails with a
  // message starting "Le fichier" and the grid stays.
  ASSERT_TRUE(drag({QUrl::fromLocalFile(folder.filePath(QStringLiteral("absent.txt")))}));
  EXPECT_TRUE(desktop_.Messages.back().Text.startsWith(QStringLiteral("Le fichier ")));
  EXPECT_EQ(table_->Rows(), before);
}

// What is not a regular file (a named pipe, a folder, a device) is refused before it is opened,
// whichever way it comes: a pipe opened would hold the window until someone writes into it.
TEST_F(ResultsLab, APipeAFolderOrADeviceIsRefusedBeforeItIsOpened) {
  QTemporaryDir folder;
  const QString pipe = folder.filePath(QStringLiteral("tube.txt"));
  // mkfifo returns 0 once the named pipe exists on disk; the rest of the test needs a real pipe.
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  // The typed row makes the table unsaved, so Ouvrir1 asks about it before opening.
  TypeSample(QStringLiteral("1"), QStringLiteral("0,71"));
  const QList<QStringList> before = table_->Rows();
  // Each refused path comes with the words its message must contain.
  const struct {
    QString Path;
    const char* Said;
  } refused[] = {{pipe, "c'est un tube nommé"},
                 {folder.path(), "c'est un dossier"},
                 {QStringLiteral("/dev/null"), "c'est un périphérique"}};
  for (const auto& r : refused) {
    // Through Ouvrir1 the path is chosen, the unsaved question is answered No, and then the
    // refusal is shown.
    desktop_.ExpectOpen(r.Path);
    desktop_.ExpectMessage(TModalResult::No);  // the typed row not saved
    desktop_.ExpectMessage();
    Trigger("Ouvrir1");
    EXPECT_TRUE(desktop_.Messages.back().Text.contains(QString::fromUtf8(r.Said)))
        << desktop_.Messages.back().Text.toStdString();
    EXPECT_EQ(table_->Rows(), before);
    // Dropped: said before any question.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(r.Path)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table_.get(), &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Only the refusal is queued: for a drop no unsaved question comes before it.
    desktop_.ExpectMessage();
    QApplication::sendEvent(table_.get(), &drop);
    EXPECT_TRUE(desktop_.Messages.back().Text.contains(QString::fromUtf8(r.Said)));
    EXPECT_EQ(table_->Rows(), before);
  }
  // A recent table that became a pipe is there, but no table: said so, and taken off the list.
  prefs::SetEnabled(true);
  // Stores the pipe's path as the first recent table. Emitting aboutToShow by hand rebuilds the
  // Recents1 menu, so the Recent1 action exists to trigger.
  prefs::SetText(QStringLiteral("tableau/recents0"), pipe);
  table_->Recents1->aboutToShow();
  table_->findChild<QAction*>(QStringLiteral("Recent1"))->trigger();
  const QString said = table_->statusBar()->currentMessage();
  EXPECT_TRUE(said.contains(QStringLiteral("n'est plus un fichier de tableau"))) << said.toStdString();
  // The message must say the file is no longer a table file, not that it is gone.
  EXPECT_FALSE(said.contains(QStringLiteral("n'existe plus")));
  EXPECT_TRUE(table_->RecentTables().isEmpty());
  EXPECT_EQ(table_->Rows(), before);
  // Turns preferences off again, as they were when the test began.
  prefs::SetEnabled(false);
}

// Rows pasted with dots or commas and CRLF endings land under the typed row with decimal commas; a
// selection copies as tab- and newline-separated text.
TEST_F(ResultsLab, RowsPastedFromASpreadsheetAndCellsCopied) {
  TypeSample(QStringLiteral("1"), QStringLiteral("0,71"));
  desktop_.ClipboardText = QStringLiteral("2.1\t0.7338\r\n4,9\t0,7736\r\n9.8\t0.8432\r\n");
  QTest::keySequence(Editor(), QKeySequence::Paste);
  // Six rows: heading, the typed row, three pasted rows and the entry row.
  EXPECT_EQ(Grid().RowCount(), 6);
  EXPECT_EQ(Grid().Cell(0, 2), QStringLiteral("2,1"));
  EXPECT_EQ(Grid().Cell(1, 4), QStringLiteral("0,8432"));
  // Row 5 is the new empty entry row.
  EXPECT_EQ(Grid().Cell(0, 5), QString());
  EXPECT_EQ(Points().Count(), 4);

  Grid().clearSelection();
  // Selects model rows 2 and 3, columns 0 and 1: the first two pasted rows.
  Grid().selectionModel()->select(
      QItemSelection(Grid().model()->index(2, 0), Grid().model()->index(3, 1)),
      QItemSelectionModel::Select);
  QTest::keySequence(&Grid(), QKeySequence::Copy);
  // Cells are joined by tabs, each row ends with a newline, and there is no CR.
  EXPECT_EQ(desktop_.ClipboardText, QStringLiteral("2,1\t0,7338\n4,9\t0,7736\n"));
}

}  // namespace
}  // namespace halvora
