/*
 * Tests TNumSpinEdit through its editor and button, as a user drives it. The tests cover which
 * keys each value type accepts under either decimal separator and how values are formatted,
 * rounded and read back. They also cover clamping to limits, how the button's halves and held
 * presses step, and how Enter and Escape reach the dialog. Separators are set through
 * TDecimalSeparatorGuard, so the system's separator is put back even when a test fails. Tests that
 * need focus or timing show their windows first.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>

#include "platform/errors.h"
#include "support/guards.h"
#include "widgets/num_spin_edit.h"

namespace halvora {
namespace {

using testing::TDecimalSeparatorGuard;

TEST(NumSpinEdit, KeyFilterWithEitherSeparator) {
  // Each case types one character after Before; Accepted says whether the text grows by it. Floats
  // refuse a second separator, the other separator and a second exponent, while integers refuse
  // separators, exponents and spaces.
  struct {
    TNumSpinEdit::TValueType Type;
    const char* Before;
    char Typed;  // ',' and '.' stand for this case's separator and the other one
    bool Accepted;
  } const cases[] = {
      {TNumSpinEdit::vtFloat, "1", ',', true},    {TNumSpinEdit::vtFloat, "1,5", ',', false},
      {TNumSpinEdit::vtFloat, "1", '.', false},   {TNumSpinEdit::vtFloat, "1", 'e', true},
      {TNumSpinEdit::vtFloat, "1e5", 'E', false}, {TNumSpinEdit::vtFloat, "2", 'x', false},
      {TNumSpinEdit::vtFloat, "2", '-', true},    {TNumSpinEdit::vtFloat, "2", '+', true},
      {TNumSpinEdit::vtInteger, "1", ',', false}, {TNumSpinEdit::vtInteger, "1", 'e', false},
      {TNumSpinEdit::vtInteger, "1", '7', true},  {TNumSpinEdit::vtInteger, "1", ' ', false},
  };
  // Every case runs under both separators; Before's commas become the separator in force, so "1,5"
  // is typed as "1.5" under '.'.
  for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
    const TDecimalSeparatorGuard guard(separator);
    const QChar other = separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    for (const auto& c : cases) {
      TNumSpinEdit field;
      field.SetValueType(c.Type);
      QString before = QString::fromLatin1(c.Before);
      before.replace(QLatin1Char(','), separator);
      field.SetText(before);
      // The cursor goes to the end, so an accepted character appends, as before + typed expects.
      field.Editor()->setCursorPosition(before.size());
      QChar typed = QLatin1Char(c.Typed);
      if (typed == QLatin1Char(','))
        typed = separator;
      else if (typed == QLatin1Char('.'))
        typed = other;
      QTest::keyClicks(field.Editor(), QString(typed));
      EXPECT_EQ(field.Text(), c.Accepted ? before + typed : before)
          << "separator " << separator.toLatin1() << ", '" << c.Before << "' + '" << c.Typed << "'";
    }
  }
  // With the editor disabled, typing and Backspace leave "12", while Key_Up still steps it to 13.
  TNumSpinEdit locked;
  locked.SetEditorEnabled(false);
  locked.SetText(QStringLiteral("12"));
  locked.Editor()->setCursorPosition(2);
  QTest::keyClicks(locked.Editor(), QStringLiteral("3"));
  QTest::keyClick(locked.Editor(), Qt::Key_Backspace);
  EXPECT_EQ(locked.Text(), QStringLiteral("12"));
  QTest::keyClick(locked.Editor(), Qt::Key_Up);  // the steps still work
  EXPECT_EQ(locked.Text(), QStringLiteral("13"));
}

TEST(NumSpinEdit, ValuesShownAndRead) {
  const TDecimalSeparatorGuard comma(QLatin1Char(','));
  TNumSpinEdit field;
  EXPECT_EQ(field.Text(), QStringLiteral("0"));
  field.SetValueType(TNumSpinEdit::vtFloat);
  field.SetValue(2.5);
  // Two decimals before SetDecimal, with the comma set by the guard.
  EXPECT_EQ(field.Text(), QStringLiteral("2,50"));
  EXPECT_EQ(field.Value(), 2.5L);
  field.SetDecimal(3);
  EXPECT_EQ(field.Text(), QStringLiteral("2,500"));
  // The Qt property "value" reads and writes the same number as Value and SetValue.
  EXPECT_EQ(field.property("value").toDouble(), 2.5);
  field.setProperty("value", 0.125);
  EXPECT_EQ(field.Text(), QStringLiteral("0,125"));

  field.SetIncrement(0.4);
  field.SetValueType(TNumSpinEdit::vtInteger);  // the increment rounds to 0: it becomes 1
  EXPECT_EQ(field.Increment(), 1);
  // The expected texts round halves to the even neighbour: 2.5→2, 3.5→4, -2.5→-2, and 7.49→7.
  for (auto [value, text] :
       {std::pair{2.5, "2"}, std::pair{3.5, "4"}, std::pair{-2.5, "-2"}, std::pair{7.49, "7"}}) {
    field.SetValue(value);
    EXPECT_EQ(field.Text(), QString::fromLatin1(text)) << value;
  }
  field.SetText(QStringLiteral("2,5"));  // not an integer
  // Value throws EConvertError with a French message quoting the text.
  try {
    field.Value();
    ADD_FAILURE() << "no conversion error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("'2,5' n'est pas une valeur numérique correcte"));
  }
  // The property reads NaN instead of throwing.
  EXPECT_TRUE(std::isnan(field.property("value").toDouble()));
}

TEST(NumSpinEdit, ClampsWhenSetAndOnLeavingUnlessTheLimitsAreEqual) {
  QWidget window;
  auto* field = new TNumSpinEdit(&window);
  auto* other = new TNumSpinEdit(&window);
  new QVBoxLayout(&window);
  window.layout()->addWidget(field);
  window.layout()->addWidget(other);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // With no limits nothing is clamped, and 1e9 shows in full.
  field->SetValue(1e9);  // no limits
  EXPECT_EQ(field->Text(), QStringLiteral("1000000000"));
  field->SetMinValue(0);
  field->SetMaxValue(10);
  // Setting clamps at once: -3 becomes the minimum 0.
  field->SetValue(-3);
  EXPECT_EQ(field->Text(), QStringLiteral("0"));
  field->setFocus();
  field->SetText(QStringLiteral("15"));  // typed beyond the maximum
  // Leaving the field clamps the typed 15 to 10; the window was made active so that focus can
  // move.
  other->setFocus();
  EXPECT_EQ(field->Text(), QStringLiteral("10"));
  // A step up at the maximum stays at 10.
  field->StepUp();
  EXPECT_EQ(field->Text(), QStringLiteral("10"));
}

TEST(NumSpinEdit, ButtonHalvesStepsAndRepeat) {
  TNumSpinEdit field;
  field.resize(120, 24);
  field.show();
  int ups = 0, downs = 0, changes = 0;
  field.OnTopClick = [&](TNumSpinEdit*) { ++ups; };
  field.OnBottomClick = [&](TNumSpinEdit*) { ++downs; };
  field.OnChange = [&](TNumSpinEdit*) { ++changes; };
  QWidget* button = field.Button();
  // The diagonal runs from (0,h) to (w,0); at x = w−2 it lies only 2h/w below the top, so h/3
  // falls under it and counts as down.
  const int w = button->width(), h = button->height();
  // Diagonal: above the line from the bottom-left to the top-right corner is up.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(w / 4, h / 4));
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3 * w / 4, 3 * h / 4));
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(w - 2, h / 3));  // right of the middle
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(downs, 2);
  // One up and two downs from 0 give -1; each step fires OnChange, hence 3.
  EXPECT_EQ(field.Text(), QStringLiteral("-1"));
  EXPECT_EQ(changes, 3);
  field.SetButtonKind(TNumSpinEdit::bkStandard);
  // With the standard kind, a click near the top-left steps up, from -1 to 0.
  QTest::mouseClick(field.Button(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(field.Text(), QStringLiteral("0"));

  // After the immediate step, holding for 120 ms must repeat at least twice more; timing varies,
  // so only a lower bound is checked.
  field.SetRepeatIntervals(20, 5);
  QTest::mousePress(field.Button(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(field.Text(), QStringLiteral("1"));  // one step at once
  QTest::qWait(120);
  QTest::mouseRelease(field.Button(), Qt::LeftButton, {}, QPoint(2, 2));
  const int held = field.Text().toInt();
  EXPECT_GT(held, 3);
  QTest::qWait(40);
  // The value is unchanged 40 ms after release, so repeating stops on release.
  EXPECT_EQ(field.Text().toInt(), held);  // released: no more steps

  field.SetReadOnly(true);
  // Read-only also blocks StepUp called from code.
  field.StepUp();
  EXPECT_EQ(field.Text().toInt(), held);
}

TEST(NumSpinEdit, EnterAndEscapeGoToTheWindow) {
  QDialog dialog;
  auto* field = new TNumSpinEdit(&dialog);
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setDefault(true);
  int clicks = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
  dialog.show();
  field->setFocus();
  // Return in the editor reaches the dialog's default button, clicking it once.
  QTest::keyClick(field->Editor(), Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  QTest::keyClick(field->Editor(), Qt::Key_Escape);
  // Escape rejects the dialog, which hides it.
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace halvora
