#pragma once

// "Choix concernant le graphique": the modal dialog in which the user changes the look of one
// graph. It works on a copy of the graph, shown on its preview page and changed at once by every
// control; the copy goes back to the graph only on OK.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <map>

#include "plot/design/axis_panel.h"
#include "plot/graph/plot_graph.h"

namespace halvora {

class TPlotEdit : public QDialog {
  Q_OBJECT
 public:
  // A dialog on a copy of `graph`.
  TPlotEdit(QWidget* owner, const TPlotGraph& graph);

  // The preview: the copy every control edits.
  TPlotGraph* fGraph;
  // False while the controls are being filled: nothing reaches the preview then.
  bool Ready = false;
  TAxis* CurrentAxis() const { return AxisPanel->CurrentAxis(); }

  QStackedWidget* Notebook1;
  QTabWidget* TabbedNotebook1;
  QPushButton *BitBtn2, *BitBtn1, *BitBtn3;
  // Général.
  QLineEdit* Edit1;
  QPushButton *Button3, *Button7, *Button11;
  QSpinBox *SpinEdit1, *SpinEdit8, *SpinEdit9, *SpinEdit10, *SpinEdit11, *SpinEdit2, *SpinEdit3,
      *SpinEdit4;
  QCheckBox *CheckBox3, *CheckBox4;
  // Légende.
  QCheckBox *CheckBox15, *CheckBox16;
  QSpinBox *SpinEdit16, *SpinEdit17, *SpinEdit18, *SpinEdit19, *SpinEdit20, *SpinEdit21,
      *SpinEdit22;
  QRadioButton *RadioButton4, *RadioButton5;
  QPushButton *Button15, *Button6;
  QListWidget* ListBox1;
  QComboBox* ComboBox8;
  // Tous Axes.
  QPushButton *Button9, *Button1, *Button2, *Button10, *Button5;
  QCheckBox *CheckBox5, *CheckBox6, *CheckBox12;
  QSpinBox *SpinEdit5, *SpinEdit6, *SpinEdit7, *SpinEdit14;
  QComboBox* gridstyle;
  // The three axis tabs.
  TAxisPanel* AxisPanel;
  // The conversion error of a numeric box, under the controls.
  QLabel* ErrorLine;

 public slots:
  // Refused, with the message, while a numeric box does not hold a number.
  void accept() override;

 private:
  QWidget* GeneralPage();
  QWidget* LegendPage();
  // The series listed, and what the legend shows of the one chosen.
  QGridLayout* LegendSeriesList();
  QWidget* AllAxesPage();
  void AddToolTips();
  void Fill();
  void FillSeriesList();
  void TabChanged(int index);
  void MarkInvalid(QLineEdit* box, const QString& message);
  // A spin box whose changes go to `apply` once the dialog is ready.
  QSpinBox* Spin(const char* name, int low, int high, std::function<void(int)> apply);
  QCheckBox* Check(const char* name, const QString& text, std::function<void(bool)> apply);
  QPushButton* ColorButton(const char* name, const QString& text, std::function<TColor()> get,
                           std::function<void(TColor)> set);
  QPushButton* FontButton(const char* name, const QString& text, std::function<QFont()> get,
                          std::function<void(const QFont&)> set);

  // The boxes refused, each with why.
  std::map<QLineEdit*, QString> invalid_;
  QWidget* axisPages_[3];
};

// Opens the dialog on `graph`, owned by `owner`; on OK the edited copy goes back into `graph`.
// Always true.
bool EditGraph(QWidget* owner, TPlotGraph& graph);

}  // namespace halvora
