// Every window at the screen sizes a class meets, in normal and in Grand format: no text cut, no
// control outside its window, every graph at least half of its window's height.

#include "forms_fixture.h"
#include "support/layout_faults.h"

namespace halvora {
namespace {

class LayoutSweep : public testing::TFormsTest {};

TEST_F(LayoutSweep, EveryWindowAtEverySizeInBothFormats) {
  const QSize sizes[] = {{800, 600}, {1024, 768}, {1366, 768}, {1920, 1080}};
  struct TWindow {
    int Form;
    const char* Item;  // the menu item that fills it, if any
  };
  const TWindow windows[] = {{0, "N238U1"}, {0, "mthodeRbSr1"}, {3, "TableauUPb1"}, {3, "Tableau1"},
                             {4, nullptr},  {5, nullptr},       {6, nullptr},       {7, nullptr},
                             {8, nullptr}};
  for (bool large : {false, true}) {
    if (large) Trigger("Grandformat1");
    for (const TWindow& each : windows) {
      QWidget* window = forms_[each.Form];
      if (each.Item) Trigger(each.Item);
      if (each.Form == 0) MoveSlider(2000);  // the counter and the age filled
      for (const QSize& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1 %2 at %3×%4%5")
                         .arg(window->objectName(), QString::fromLatin1(each.Item ? each.Item : ""))
                         .arg(size.width())
                         .arg(size.height())
                         .arg(large ? QStringLiteral(", Grand format") : QString())
                         .toStdString());
        window->showNormal();
        window->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->size(), size) << "the window's least size is larger";
        const QStringList faults = testing::LayoutFaults(window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
      }
      if (each.Form != 0) window->hide();
    }
  }
}

}  // namespace
}  // namespace halvora
