// Shows the numeric fields and every page of the graph settings dialog and saves a picture of
// each, to look at them (run under Xvfb, with QT_SCALE_FACTOR=2 too):
//   look_at_dialogs OUTPUT_FOLDER

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <cmath>

#include "platform/application.h"
#include "plot/design/plot_edit.h"
#include "tools/window_pictures.h"
#include "widgets/num_spin_edit.h"

using namespace halvora;

namespace {

// Pictures of this tool are taken after 150 ms of the event loop rather than the default 300, and
// kept at their grabbed size since no width is passed.
void Save(QWidget& widget, const QString& folder, const QString& name) {
  tools::SaveWindow(widget, folder, name, 150);
}

}  // namespace

int main(int argc, char** argv) {
  THalvoraApplication application(argc, argv);
  application.LoadFrenchTranslation();
  // OutputFolder has already printed the usage when it returns empty, so the tool only exits with
  // 2.
  const QString folder = tools::OutputFolder(argc, argv, "look_at_dialogs");
  if (folder.isEmpty()) return 2;

  QWidget fields;
  auto* form = new QFormLayout(&fields);
  auto* diagonal = new TNumSpinEdit;
  diagonal->SetValueType(TNumSpinEdit::vtFloat);
  diagonal->SetValue(0.7123);
  auto* stacked = new TNumSpinEdit;
  stacked->SetButtonKind(TNumSpinEdit::bkStandard);
  stacked->SetValue(4550);
  auto* readOnly = new TNumSpinEdit;
  readOnly->SetReadOnly(true);
  readOnly->SetValue(12);
  form->addRow(QStringLiteral("Diagonale (active)"), diagonal);
  form->addRow(QStringLiteral("Deux boutons"), stacked);
  form->addRow(QStringLiteral("Lecture seule"), readOnly);
  fields.show();
  // Focus goes to the first field after the form is shown, so its picture shows the field that the
  // label calls active.
  diagonal->setFocus();
  Save(fields, folder, QStringLiteral("spin_fields"));

  TPlotGraph graph;
  // The whole graph is set up between SetPlotting(false) and SetPlotting(true), so plotting is
  // turned back on only once titles, axes, series and legend are all in place.
  graph.SetPlotting(false);
  graph.Appearance().SetGraphTitle(QStringLiteral("Isochrone Rb-Sr"));
  graph.XAxis().SetTitle(QStringLiteral("87Rb/86Sr"));
  graph.YAxis().SetTitle(QStringLiteral("87Sr/86Sr"));
  graph.XAxis().SetAutoSizing(true);
  graph.YAxis().SetAutoSizing(true);
  for (int n = 1; n <= 2; ++n) {
    TSeries& s = graph.Series(n);
    s.SetShowInLegend(leNameLineAndSymbol);
    // Two rising lines of nine points at X = 0 to 2.4; at i = 8, series 1 ends at 0.70 + 0.02 +
    // 0.112 = 0.832 and series 2 at 0.70 + 0.04 + 0.224 = 0.964.
    for (int i = 0; i <= 8; ++i) s.AddPoint(i * 0.3, 0.70 + 0.02 * n + 0.014 * i * n);
  }
  graph.Legend().Setvisible(true);
  graph.SetPlotting(true);
  TPlotEdit dialog(nullptr, graph);
  dialog.show();
  // Each name labels the notebook page at the same index, and the loop's bound of 6 must match the
  // array's length.
  const char* tabs[] = {"general", "legende", "tous_axes", "axe_x", "axe_y", "second_axe_y"};
  for (int i = 0; i < 6; ++i) {
    dialog.TabbedNotebook1->setCurrentIndex(i);
    Save(dialog, folder, QStringLiteral("dialog_") + QString::fromLatin1(tabs[i]));
  }
  // The dialog is pictured once more after BitBtn3 is clicked, as dialog_voir.
  dialog.BitBtn3->click();
  Save(dialog, folder, QStringLiteral("dialog_voir"));
  return 0;
}
