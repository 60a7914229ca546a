#pragma once

// The results table of a study, shown at 1000 × 700 with a decimal comma and the fake desktop,
// typed into as a student does.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "studies/results_window.h"
#include "studies/table_choice.h"
#include "support/fake_desktop.h"
#include "support/guards.h"

namespace halvora {

// The window of a study, shown at 1000 × 700 with a decimal comma, typed into as a student does.
class ResultsTable : public ::testing::Test {
 protected:
  void SetUp() override { Open(TStudy::RbSr); }

  void Open(TStudy study) {
    table_ = std::make_unique<TTableau>();
    table_->Study = study;
    table_->ConfigureTable();
    table_->resize(1000, 700);
    table_->show();
    QCoreApplication::processEvents();
  }
  TStringGrid& Grid() { return *table_->StringGrid1; }
  // The background the grid draws a cell on.
  QBrush Background(int col, int row) {
    const QAbstractItemModel& cells = *Grid().model();
    return qvariant_cast<QBrush>(cells.data(cells.index(row, col), Qt::BackgroundRole));
  }
  QWidget* Editor() {
    Grid().ShowEditor();
    return Grid().indexWidget(Grid().currentIndex());
  }
  // Types into the current cell and presses `key`.
  void Type(const QString& text, Qt::Key key = Qt::Key_Return) {
    QWidget* editor = Editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, key);
    QCoreApplication::processEvents();
  }
  // One sample: X, Tab, Y, Enter in the last cell (a new row to type into).
  void TypeSample(const QString& x, const QString& y) {
    Type(x, Qt::Key_Tab);
    Type(y);
  }
  void Trigger(const char* name) {
    auto* item = table_->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->isEnabled()) << name;
    item->trigger();
  }
  TSeries& Points() { return table_->Graph1->Series(1); }
  // `study` chosen in the choice dialog, as a student does ("Choix", the item, OK).
  void ChooseStudy(TStudy study) {
    QTimer::singleShot(0, [study] {
      auto* choice = qobject_cast<TChoix_T*>(QApplication::activeModalWidget());
      ASSERT_NE(choice, nullptr);
      choice->SetChosen(study);
      choice->OKBtn->click();
    });
    Trigger("axesetgrandeurs1");
  }

  testing::TDecimalSeparatorGuard comma_{QLatin1Char(',')};
  testing::TFakeDesktop desktop_;
  std::unique_ptr<TTableau> table_;
};

}  // namespace halvora
