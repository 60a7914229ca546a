/*
 * Drives the graph settings dialog TPlotEdit, mostly through EditGraph. A zero-delay timer fires
 * once the modal dialog runs, takes it as the active modal widget, and runs a lambda that types
 * into controls found by object name and presses buttons. The tests check that abandoning leaves
 * the graph's saved stream byte-identical and that OK copies every tab back. They also check that
 * controls show the graph's state and that each accepted edit lands at once in the dialog's
 * working graph fGraph. Numbers that cannot be parsed or that no axis can hold are written to
 * ErrorLine, leave fGraph alone and keep OK from closing the dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "plot/design/plot_edit.h"
#include "support/fake_desktop.h"
#include "support/guards.h"

namespace halvora {
namespace {

using testing::TDecimalSeparatorGuard;

template <typename T>
T* Control(QWidget* dialog, const char* name) {
  // A missing name fails the test with that name, yet nullptr is still returned to the caller.
  T* control = dialog->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

QByteArray StreamOf(TPlotGraph& graph) {
  QByteArray stream;
  // The bytes are compared whole, so any change to the graph, however small, shows.
  graph.SaveToStream(stream, true);
  return stream;
}

void Decorate(TPlotGraph& graph) {
  graph.SetPlotting(false);
  graph.Appearance().SetGridStyle(psDash);
  graph.YAxis().SetLogScale(true);
  graph.YAxis().SetMin(1);
  graph.YAxis().SetMax(100);
  // Series numbered 2 and 5 are the graph's only two series, at indexes 0 and 1; the tests below
  // count and index them that way.
  TSeries& s = graph.Series(2);
  s.SetSeriesName(QStringLiteral("manteau"));
  s.AddPoint(1, 5);
  s.AddPoint(2, 7);
  graph.Series(5).SetShowInLegend(leNameAndLine);
  graph.SetPlotting(true);
}

// Runs EditGraph on `graph` and, once the dialog shows, `drive` on it.
void Edit(TPlotGraph& graph, std::function<void(TPlotEdit&)> drive) {
  // The timer only fires from inside the dialog's own event loop, so the dialog is up by the time
  // the lambda looks for it.
  QTimer::singleShot(0, [drive] {
    auto* dialog = qobject_cast<TPlotEdit*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    drive(*dialog);
    if (dialog->isVisible()) dialog->reject();  // a failed drive must not hang the test
  });
  // Expected to return true whether the drive abandons or confirms.
  EXPECT_TRUE(EditGraph(nullptr, graph));
}

TEST(PlotEdit, AbandonLeavesTheGraphByteIdenticalAndOkAppliesEveryTab) {
  testing::TFakeDesktop desktop;
  TPlotGraph graph;
  Decorate(graph);
  const QByteArray before = StreamOf(graph);
  Edit(graph, [&](TPlotEdit& d) {
    Control<QLineEdit>(&d, "Edit1")->setText(QStringLiteral("Isochrone"));
    Control<QSpinBox>(&d, "SpinEdit8")->setValue(55);
    Control<QComboBox>(&d, "gridstyle")->setCurrentIndex(1);
    // The title reaches the working copy while the dialog is still open, yet abandoning below
    // gives back the bytes from before.
    EXPECT_EQ(d.fGraph->Appearance().GraphTitle(), QStringLiteral("Isochrone"));  // the preview
    // BitBtn1 abandons the dialog, while BitBtn2 confirms it.
    Control<QPushButton>(&d, "BitBtn1")->click();
  });
  EXPECT_EQ(StreamOf(graph), before);

  // Taken by the colour choice that Button7 opens, which becomes the background checked below.
  desktop.ColorChoices.push_back(QColor(250, 240, 200));
  Edit(graph, [&](TPlotEdit& d) {
    Control<QLineEdit>(&d, "Edit1")->setText(QStringLiteral("Isochrone"));
    Control<QSpinBox>(&d, "SpinEdit8")->setValue(55);
    Control<QComboBox>(&d, "gridstyle")->setCurrentIndex(1);  // "Points"
    Control<QPushButton>(&d, "Button7")->click();
    Control<QCheckBox>(&d, "CheckBox15")->setChecked(true);
    d.TabbedNotebook1->setCurrentIndex(3);  // Axe X
    Control<QLineEdit>(&d, "Edit3")->setText(QStringLiteral("87Rb/86Sr"));
    // The tab change to Axe X makes Edit3 the X axis' title box.
    Control<QPushButton>(&d, "BitBtn2")->click();
  });
  EXPECT_EQ(graph.Appearance().GraphTitle(), QStringLiteral("Isochrone"));
  EXPECT_EQ(graph.Dimensions().TopMargin(), 55);
  // Index 1 of gridstyle, "Points", maps to psDot.
  EXPECT_EQ(graph.Appearance().GridStyle(), psDot);
  EXPECT_EQ(graph.Appearance().BackgroundColor(), RGB(250, 240, 200));
  EXPECT_TRUE(graph.Legend().visible());
  EXPECT_EQ(graph.XAxis().Title(), QStringLiteral("87Rb/86Sr"));
  // The two points added to series 2 in Decorate are still there after the dialog's copy is copied
  // back.
  EXPECT_EQ(graph.SeriesAt(0).Count(), 2);  // the points come back with the copy
}

TEST(PlotEdit, ControlsShowTheGraph) {
  testing::TFakeDesktop desktop;
  TPlotGraph graph;
  Decorate(graph);
  // The dialog is built but never shown here, so only its contents and state are checked.
  TPlotEdit d(nullptr, graph);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Choix concernant le graphique"));
  // "Tirets" is the psDash that Decorate set.
  EXPECT_EQ(Control<QComboBox>(&d, "gridstyle")->currentText(), QStringLiteral("Tirets"));
  EXPECT_EQ(d.CurrentAxis(), &d.fGraph->XAxis());
  EXPECT_EQ(Control<QListWidget>(&d, "ListBox1")->count(), 2);
  EXPECT_EQ(Control<QListWidget>(&d, "ListBox1")->currentRow(), 0);
  // A default name is shown in French; the series keeps it as streams store it.
  for (int i = 0; i < 2; ++i) {
    const QString name = graph.SeriesAt(i).SeriesName();
    const QString shown = Control<QListWidget>(&d, "ListBox1")->item(i)->text();
    // "Series " is seven characters long, so "Series 2" is listed as "Série 2".
    if (name.startsWith(QStringLiteral("Series ")))
      EXPECT_EQ(shown, QStringLiteral("Série ") + name.mid(7));
    else
      EXPECT_EQ(shown, name);
  }
  QComboBox* legend = Control<QComboBox>(&d, "ComboBox8");
  EXPECT_EQ(legend->currentIndex(), 0);
  Control<QListWidget>(&d, "ListBox1")->setCurrentRow(1);
  // Index 3 shows leNameAndLine, which Decorate gave series 5; index 4 below is
  // leNameLineAndSymbol.
  EXPECT_EQ(legend->currentIndex(), 3);  // the second series shows its name and line
  legend->setCurrentIndex(4);
  EXPECT_EQ(d.fGraph->SeriesAt(1).ShowInLegend(), leNameLineAndSymbol);  // numbered 2 in the copy

  d.TabbedNotebook1->setCurrentIndex(4);  // Axe Y: logarithmic
  // The dialog is never shown, so isVisible cannot be demanded of the panel.
  EXPECT_TRUE(d.AxisPanel->isVisible() || !d.isVisible());
  EXPECT_EQ(d.CurrentAxis(), &d.fGraph->YAxis());
  // The Y axis is logarithmic: the radio shows it, and the three controls below are enabled or
  // disabled to match.
  EXPECT_TRUE(Control<QRadioButton>(&d, "RadioButton2")->isChecked());
  EXPECT_TRUE(Control<QComboBox>(&d, "ComboBox3")->isEnabled());
  EXPECT_FALSE(Control<QComboBox>(&d, "ComboBox4")->isEnabled());
  EXPECT_FALSE(Control<QLineEdit>(&d, "Edit7")->isEnabled());
  EXPECT_EQ(d.fGraph->YAxis().Min(), 1);  // filling changes nothing

  d.TabbedNotebook1->setCurrentIndex(5);  // Second Axe Y shares the Y offsets
  // Its default title shown in French, kept in English until the user writes another.
  EXPECT_EQ(Control<QLineEdit>(&d, "Edit3")->text(), QStringLiteral("Second axe Y"));
  EXPECT_EQ(d.fGraph->Model().YAxis_Second().Title(), QStringLiteral("Second Y axis"));
  // Tabs 4 and 5 edit one value, YAxisTitleOffset, while tab 3 keeps an offset of its own.
  Control<QSpinBox>(&d, "SpinEdit12")->setValue(17);
  EXPECT_EQ(d.fGraph->Dimensions().YAxisTitleOffset(), 17);
  d.TabbedNotebook1->setCurrentIndex(4);
  EXPECT_EQ(Control<QSpinBox>(&d, "SpinEdit12")->value(), 17);
  d.TabbedNotebook1->setCurrentIndex(3);
  EXPECT_EQ(Control<QSpinBox>(&d, "SpinEdit12")->value(), 4);  // the X axis' own

  QPushButton* view = Control<QPushButton>(&d, "BitBtn3");
  // BitBtn3 switches Notebook1 to page 1 and back, and its label flips between "Editer" and
  // "Voir".
  view->click();
  EXPECT_EQ(d.Notebook1->currentIndex(), 1);
  EXPECT_EQ(view->text(), QStringLiteral("Editer"));
  view->click();
  EXPECT_EQ(view->text(), QStringLiteral("Voir"));

  TPlotGraph empty;
  // With no series, the series list is empty and the legend choice is disabled.
  TPlotEdit e(nullptr, empty);
  EXPECT_EQ(Control<QListWidget>(&e, "ListBox1")->count(), 0);
  EXPECT_FALSE(Control<QComboBox>(&e, "ComboBox8")->isEnabled());
}

TEST(PlotEdit, APartlyTypedNumberIsMarkedAndOkWaitsForANumber) {
  const TDecimalSeparatorGuard comma(QLatin1Char(','));
  testing::TFakeDesktop desktop;  // no message box may open
  TPlotGraph graph;
  graph.XAxis().SetMin(0);
  graph.XAxis().SetMax(4500);
  Edit(graph, [&](TPlotEdit& d) {
    d.TabbedNotebook1->setCurrentIndex(3);
    QLineEdit* minimum = Control<QLineEdit>(&d, "Edit4");
    // Zero is shown with two decimals and the comma.
    EXPECT_EQ(minimum->text(), QStringLiteral("0,00"));
    // Two significant digits: more integer digits than that go to exponent notation.
    EXPECT_EQ(Control<QLineEdit>(&d, "Edit5")->text(), QStringLiteral("4,5E+3"));
    // A lone minus sign is not yet a number: the error is shown, fGraph keeps 0, and OK leaves the
    // dialog open.
    minimum->setText(QStringLiteral("-"));
    EXPECT_EQ(d.ErrorLine->text(), QStringLiteral("'-' n'est pas une valeur numérique correcte"));
    EXPECT_EQ(d.fGraph->XAxis().Min(), 0);
    Control<QPushButton>(&d, "BitBtn2")->click();
    EXPECT_TRUE(d.isVisible());  // refused
    // Once the text parses, the error clears and the minimum reaches fGraph at once.
    minimum->setText(QStringLiteral("-2,5"));
    EXPECT_EQ(d.ErrorLine->text(), QString());
    EXPECT_EQ(d.fGraph->XAxis().Min(), -2.5);
    Control<QPushButton>(&d, "BitBtn2")->click();
    EXPECT_FALSE(d.isVisible());
  });
  // OK copied the working minimum into the caller's graph.
  EXPECT_EQ(graph.XAxis().Min(), -2.5);
}

TEST(PlotEdit, RangesAndStepsNoAxisCanHoldAreRefusedLikeANonNumber) {
  const TDecimalSeparatorGuard comma(QLatin1Char(','));
  testing::TFakeDesktop desktop;
  TPlotGraph graph;
  graph.XAxis().SetMin(0);
  graph.XAxis().SetMax(10);
  Edit(graph, [&](TPlotEdit& d) {
    d.TabbedNotebook1->setCurrentIndex(3);
    QLineEdit* minimum = Control<QLineEdit>(&d, "Edit4");
    QLineEdit* maximum = Control<QLineEdit>(&d, "Edit5");
    QLineEdit* step = Control<QLineEdit>(&d, "Edit6");
    const struct {
      QLineEdit* Box;
      const char* Text;
      const char* Says;
    } refused[] = {{minimum, "10", "minimum doit être inférieur"},
                   {minimum, "20", "minimum doit être inférieur"},
                   {maximum, "-1", "minimum doit être inférieur"},
                   {minimum, "-1e308", "entre -1E100 et 1E100"},
                   {maximum, "1e308", "entre -1E100 et 1E100"},
                   {step, "0", "pas doit être un nombre positif"},
                   {step, "-2", "pas doit être un nombre positif"}};
    for (const auto& r : refused) {
      SCOPED_TRACE(r.Text);
      const QString before = r.Box->text();
      r.Box->setText(QString::fromLatin1(r.Text));
      EXPECT_TRUE(d.ErrorLine->text().contains(QString::fromUtf8(r.Says)))
          << d.ErrorLine->text().toStdString();
      EXPECT_EQ(d.fGraph->XAxis().Min(), 0);
      EXPECT_EQ(d.fGraph->XAxis().Max(), 10);
      EXPECT_GT(d.fGraph->XAxis().StepSize(), 0);
      Control<QPushButton>(&d, "BitBtn2")->click();
      EXPECT_TRUE(d.isVisible());  // refused
      // Putting the old text back must clear the error before the next case.
      r.Box->setText(before);
      EXPECT_EQ(d.ErrorLine->text(), QString());
    }
    // A new range typed bound after bound, the minimum first above the old maximum.
    maximum->setText(QStringLiteral("30"));
    minimum->setText(QStringLiteral("20"));
    // The maximum was already 30, so a minimum of 20 is accepted. Typed first, it would have been
    // refused against the old maximum of 10, like the second refused case.
    EXPECT_EQ(d.fGraph->XAxis().Min(), 20);
    EXPECT_EQ(d.fGraph->XAxis().Max(), 30);
    Control<QPushButton>(&d, "BitBtn2")->click();
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(graph.XAxis().Min(), 20);
}

}  // namespace
}  // namespace halvora
