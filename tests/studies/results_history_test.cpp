#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/preferences.h"
#include "results_fixture.h"
#include "studies/exercise_dialog.h"

namespace halvora {
namespace {

class ResultsHistory : public ResultsTable {
 protected:
  void SetUp() override {
    ResultsTable::SetUp();
    table_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(table_.get()));
  }
  // The grid's rows under its heading, the empty ones at its end left out.
  QList<QStringList> Typed() const {
    QList<QStringList> rows = table_->Rows();
    rows.removeFirst();
    while (!rows.isEmpty() && rows.last().join(QString()).trimmed().isEmpty()) rows.removeLast();
    return rows;
  }
  // A key as the user presses it in the cell being typed.
  void Press(QKeyCombination key) {
    QTest::keyClick(Editor(), key.key(), key.keyboardModifiers());
    QCoreApplication::processEvents();
  }
};

TEST_F(ResultsHistory, EveryChangeIsUndoneAndRedoneWithItsPointsAndFit) {
  TypeSample(QStringLiteral("1"), QStringLiteral("0,7142"));
  TypeSample(QStringLiteral("11"), QStringLiteral("0,8562"));
  Trigger("Ajuster1");
  const QString age = table_->temps->text();
  ASSERT_FALSE(age.isEmpty());
  const QList<QStringList> two = Typed();
  // Typing a third row, then Ctrl+Z in the cell being typed: the row goes, and the fit with it.
  TypeSample(QStringLiteral("6"), QStringLiteral("0,80"));
  ASSERT_EQ(Points().Count(), 3);
  const QString third = table_->temps->text();
  Press(Qt::CTRL | Qt::Key_Z);
  Press(Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(Typed(), two);
  EXPECT_EQ(Points().Count(), 2);
  EXPECT_EQ(table_->temps->text(), age);
  Press(Qt::CTRL | Qt::Key_Y);
  Press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
  EXPECT_EQ(Points().Count(), 3);
  EXPECT_EQ(table_->temps->text(), third);

  // Pasting, deleting a row and clearing, each one step back, named in the Edition menu.
  desktop_.ClipboardText = QStringLiteral("2\t0,73\n3\t0,74\n");
  Grid().SetCurrentCell(0, 4);
  Trigger("Coller1");
  ASSERT_EQ(Points().Count(), 5);
  EXPECT_EQ(table_->Annuler1->text(), QStringLiteral("A&nnuler\u00a0: Coller"));
  const QList<QStringList> five = Typed();
  desktop_.ExpectMessage(TModalResult::Yes);
  Grid().SetCurrentCell(0, 1);
  Trigger("laligne1");
  EXPECT_EQ(Points().Count(), 4);
  desktop_.ExpectMessage(TModalResult::No);  // not saved, and cleared
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  Trigger("Touteffacer1");
  EXPECT_EQ(Points().Count(), 0);
  Trigger("Annuler1");
  EXPECT_EQ(Points().Count(), 4);
  Trigger("Annuler1");
  EXPECT_EQ(Typed(), five);
  EXPECT_EQ(Points().Count(), 5);
  Trigger("Annuler1");
  EXPECT_EQ(Points().Count(), 3);
  EXPECT_EQ(table_->temps->text(), third);
  EXPECT_TRUE(table_->Retablir1->text().startsWith(QStringLiteral("&Rétablir\u00a0: Coller")));
  // Back to the first row: one point, the fit said impossible; back to nothing: no fit at all.
  while (table_->History().canUndo()) Trigger("Annuler1");
  EXPECT_EQ(Points().Count(), 0);
  EXPECT_TRUE(table_->temps->text().isEmpty());
  EXPECT_TRUE(table_->Ajustement->text().isEmpty());
}

TEST_F(ResultsHistory, OpeningAndNewMeasurementsAreUndoneTooAndTheTablesAreRemembered) {
  prefs::SetEnabled(true);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("granite.txt"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Résultats\r\n87Rb/86Sr\t87Sr/86Sr\r\n0,52\t0,7114\r\n2,1\t0,7338\r\n");
  }
  TypeSample(QStringLiteral("1"), QStringLiteral("0,7142"));
  const QList<QStringList> typed = Typed();
  desktop_.ExpectMessage(TModalResult::No);  // the row typed is not saved
  desktop_.ExpectOpen(path);
  Trigger("Ouvrir1");
  EXPECT_EQ(Points().Count(), 2);
  EXPECT_FALSE(table_->Unsaved()) << "the table is the file's";
  EXPECT_EQ(table_->RecentTables().value(0), QFileInfo(path).absoluteFilePath());
  // Listed at once, not after a restart.
  EXPECT_TRUE(table_->Recents1->isEnabled());
  ASSERT_NE(table_->findChild<QAction*>(QStringLiteral("Recent1")), nullptr);
  EXPECT_EQ(table_->findChild<QAction*>(QStringLiteral("Recent1"))->toolTip(),
            QFileInfo(path).absoluteFilePath());
  Trigger("Annuler1");
  EXPECT_EQ(Typed(), typed);
  Trigger("Retablir1");
  EXPECT_EQ(Points().Count(), 2);

  // New measurements, undone: the table and its title as they were.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TExercice*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->CodeEdit->setText(QStringLiteral("RB-7K3Q"));
    dialog->OKBtn->click();
  });
  desktop_.ExpectMessage(TModalResult::Yes);  // the file's values replaced
  Trigger("Nouvellesmesures1");
  ASSERT_TRUE(table_->Exercise());
  Trigger("Annuler1");
  EXPECT_FALSE(table_->Exercise());
  EXPECT_EQ(table_->windowTitle(), TTableau::kCaption);
  EXPECT_EQ(Points().Count(), 2);

  // A recent table gone since is taken off the list, with a word.
  QFile::remove(path);
  table_->Recents1->aboutToShow();
  QAction* recent = table_->findChild<QAction*>(QStringLiteral("Recent1"));
  ASSERT_NE(recent, nullptr);
  recent->trigger();
  EXPECT_TRUE(table_->statusBar()->currentMessage().contains(QStringLiteral("n'existe plus")));
  EXPECT_TRUE(table_->RecentTables().isEmpty());
  prefs::SetEnabled(false);
}

TEST_F(ResultsHistory, ClosingATableTypedAndNotSavedAsksFirst) {
  TypeSample(QStringLiteral("1"), QStringLiteral("0,7142"));
  desktop_.ExpectMessage(TModalResult::Cancel);
  table_->close();
  EXPECT_TRUE(table_->isVisible());
  EXPECT_EQ(desktop_.Messages.back().Text,
            QStringLiteral("Méthode Rb-Sr — Le tableau a été modifié. Enregistrer les "
                           "modifications\u00a0?"));
  // Saved: closing asks nothing.
  QTemporaryDir folder;
  desktop_.ExpectMessage(TModalResult::Yes);
  desktop_.ExpectSave(folder.filePath(QStringLiteral("t.txt")));
  table_->close();
  EXPECT_FALSE(table_->isVisible());
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("t.txt"))));
  table_->show();
  table_->close();
  EXPECT_FALSE(table_->isVisible());
}

}  // namespace
}  // namespace halvora

namespace halvora {
namespace {

// Undo and redo of every kind of change leave the heading row as the study has it, in the grid
// and in the saved file.
TEST_F(ResultsHistory, HeadingsBelongToTheStudyNeverToTheHistory) {
  TypeSample(QStringLiteral("1"), QStringLiteral("0,7142"));
  TypeSample(QStringLiteral("11"), QStringLiteral("0,8562"));
  desktop_.ClipboardText = QStringLiteral("2\t0,73\n");
  Grid().SetCurrentCell(0, 3);
  Trigger("Coller1");
  desktop_.ExpectMessage(TModalResult::Yes);
  Grid().SetCurrentCell(0, 1);
  Trigger("laligne1");
  const QStringList headings{QStringLiteral("87Rb/86Sr"), QStringLiteral("87Sr/86Sr")};
  while (table_->History().canUndo()) {
    Trigger("Annuler1");
    EXPECT_EQ(table_->Rows().front(), headings) << "after an undo";
  }
  while (table_->History().canRedo()) {
    Trigger("Retablir1");
    EXPECT_EQ(table_->Rows().front(), headings) << "after a redo";
  }
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("t.txt"));
  desktop_.ExpectSave(path);
  Trigger("Tout3");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().split('\n').value(1), QByteArray("87Rb/86Sr\t87Sr/86Sr\r"));
}

// A table typed is never left, replaced or closed without the question naming its study: not
// when another study is chosen and the program ends, not when a file of its study is dropped.
TEST_F(ResultsHistory, ATableKeptAsideIsOfferedBeforeItIsLost) {
  TypeSample(QStringLiteral("1"), QStringLiteral("0,7142"));
  TypeSample(QStringLiteral("11"), QStringLiteral("0,8562"));
  TypeSample(QStringLiteral("6"), QStringLiteral("0,80"));
  const QList<QStringList> rbsr = Typed();
  table_->Study = TStudy::UPb;
  table_->ConfigureTable();
  EXPECT_TRUE(Typed().isEmpty());
  // The program ends: the Rb-Sr rows kept aside are asked about, and Cancel keeps them.
  desktop_.ExpectMessage(TModalResult::Cancel);
  EXPECT_FALSE(table_->MayCloseAll());
  ASSERT_FALSE(desktop_.Messages.empty());
  EXPECT_TRUE(desktop_.Messages.back().Text.startsWith(QStringLiteral("Méthode Rb-Sr")));
  // A Rb-Sr file opened while U-Pb is shown would replace them: asked too; Cancel, nothing moves.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("granite.txt"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Résultats\r\n87Rb/86Sr\t87Sr/86Sr\r\n0,52\t0,7114\r\n2,1\t0,7338\r\n");
  }
  desktop_.ExpectMessage(TModalResult::Cancel);
  table_->OpenTable(path);
  EXPECT_EQ(table_->Study, TStudy::UPb);
  table_->Study = TStudy::RbSr;
  table_->ConfigureTable();
  EXPECT_EQ(Typed(), rbsr) << "the rows kept aside come back whole";
  EXPECT_TRUE(table_->Unsaved()) << "and still not saved";
  // Answered No once, the program may end.
  desktop_.ExpectMessage(TModalResult::No);
  EXPECT_TRUE(table_->MayCloseAll());
}

// "Tout effacer" undone brings back the rows, their fit and a graph that shows them all; new
// measurements declined change nothing; a cleared U-Pb table keeps its concordia.
TEST_F(ResultsHistory, UndoingAndDecliningLeaveTheTableWhole) {
  TypeSample(QStringLiteral("1"), QStringLiteral("0,7142"));
  TypeSample(QStringLiteral("40"), QStringLiteral("1,2"));  // above the default Y axis
  TypeSample(QStringLiteral("11"), QStringLiteral("0,8562"));
  Trigger("Ajuster1");
  const QString age = table_->temps->text();
  ASSERT_FALSE(age.isEmpty());
  desktop_.ExpectMessage(TModalResult::No);
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  Trigger("Touteffacer1");
  ASSERT_EQ(Points().Count(), 0);
  Trigger("Annuler1");
  EXPECT_EQ(Points().Count(), 3);
  EXPECT_EQ(table_->temps->text(), age);
  const TAxis &x = table_->Graph1->XAxis(), &y = table_->Graph1->YAxis();
  for (const TMeasuredPoint& p : table_->Analysis().Read.Points) {
    EXPECT_TRUE(p.X >= x.Min() && p.X <= x.Max() && p.Y >= y.Min() && p.Y <= y.Max())
        << p.X << " " << p.Y;
  }

  // New measurements declined (the rows typed are not saved: Cancel): rows, fit and graph as
  // they were.
  const double xMax = x.Max();
  const QList<QStringList> rows = Typed();
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TExercice*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->CodeEdit->setText(QStringLiteral("RB-7K3Q"));
    dialog->OKBtn->click();
  });
  desktop_.ExpectMessage(TModalResult::Cancel);
  Trigger("Nouvellesmesures1");
  EXPECT_EQ(Typed(), rows);
  EXPECT_EQ(table_->temps->text(), age);
  EXPECT_EQ(x.Max(), xMax);
  EXPECT_FALSE(table_->Exercise());

  // Zircons cleared: the empty graph still shows the concordia.
  Open(TStudy::UPb);
  TypeSample(QStringLiteral("5"), QStringLiteral("0,3"));
  desktop_.ExpectMessage(TModalResult::No);
  QTimer::singleShot(0, [] {
    auto* choice = qobject_cast<TChoix_T*>(QApplication::activeModalWidget());
    ASSERT_NE(choice, nullptr);
    choice->OKBtn->click();
  });
  Trigger("Touteffacer1");
  EXPECT_EQ(Points().Count(), 0);
  EXPECT_FALSE(table_->Analysis().Concordia.empty());
  bool curve = false;
  for (int i = 0; i < table_->Graph1->SeriesCount(); ++i)
    curve = curve || (table_->Graph1->SeriesAt(i).Number() == 3 &&
                      table_->Graph1->SeriesAt(i).Count() > 100);
  EXPECT_TRUE(curve);
}

// An exercise made with the σ columns hidden shows its σ when they are shown, and showing them is
// no change to save.
TEST_F(ResultsHistory, HiddenErrorsOfAnExerciseAreShownWithoutBeingAChange) {
  ASSERT_FALSE(table_->UncertaintiesShown());
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TExercice*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->CodeEdit->setText(QStringLiteral("RB-7K3Q"));
    dialog->OKBtn->click();
  });
  Trigger("Nouvellesmesures1");
  ASSERT_TRUE(table_->Exercise());
  Trigger("Incertitudes1");
  ASSERT_EQ(Grid().ColCount(), 5);
  for (int r = 1; r < Grid().RowCount() - 1; ++r) {
    EXPECT_FALSE(Grid().Cell(2, r).isEmpty()) << r;
    EXPECT_FALSE(Grid().Cell(3, r).isEmpty()) << r;
  }
  EXPECT_FALSE(table_->Unsaved());
  Trigger("Incertitudes1");
  EXPECT_FALSE(table_->Unsaved());
}

}  // namespace
}  // namespace halvora
