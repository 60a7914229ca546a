// Every control a user can press, tick, type in or drag says what it does when the pointer rests
// on it: the program's windows and dialogs are walked and each named control without a tooltip is
// listed.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>

#include "forms_fixture.h"
#include "plot/design/plot_edit.h"
#include "studies/exercise_dialog.h"
#include "studies/results_window.h"
#include "studies/table_choice.h"
#include "widgets/num_spin_edit.h"

namespace halvora {
namespace {

bool IsControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QListWidget*>(w) ||
         qobject_cast<const TNumSpinEdit*>(w);
}

// A part of another control (a spin box's line, a tab bar's arrows) is that control's business.
bool IsPartOfAControl(const QWidget* w) {
  for (const QWidget* up = w->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
    if (IsControl(up) || qobject_cast<const QTabBar*>(up)) return true;
  return false;
}

QStringList WithoutTooltip(const QWidget& window) {
  QStringList missing;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    const QString name = w->objectName();
    if (w->window() != &window || name.isEmpty() || name.startsWith(QStringLiteral("qt_")) ||
        !IsControl(w) || IsPartOfAControl(w))
      continue;
    if (w->toolTip().trimmed().isEmpty()) missing << window.objectName() + QLatin1Char('.') + name;
  }
  return missing;
}

class Tooltips : public testing::TFormsTest {};

TEST_F(Tooltips, EveryControlOfEveryWindowAndDialogHasOne) {
  auto* table = qobject_cast<TTableau*>(forms_[3]);
  ASSERT_TRUE(table);
  TPlotEdit settings(table, *table->Graph1);
  QList<const QWidget*> windows(forms_.begin(), forms_.end());
  windows << &settings << table->Choix_T << table->ExerciceDialog << table->FeuilleDialog;
  QStringList missing;
  for (const QWidget* window : windows) missing << WithoutTooltip(*window);
  EXPECT_TRUE(missing.isEmpty()) << missing.size() << " without a tooltip: "
                                 << missing.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace halvora
