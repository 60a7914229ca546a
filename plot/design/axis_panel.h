#pragma once

// The panel of the graph settings dialog shared by its three axis tabs: it shows and edits one
// axis of the preview graph at a time.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>
#include <functional>
#include <optional>

#include "plot/graph/plot_graph.h"

namespace halvora {

class TAxisPanel : public QWidget {
  Q_OBJECT
 public:
  // `graph` is the preview; `ready` says whether changes may reach it; `invalid` reports a
  // numeric box whose text is not a number (with its message) or that is one again (empty).
  TAxisPanel(TPlotGraph& graph, const bool& ready,
             std::function<void(QLineEdit*, const QString&)> invalid, QWidget* parent = nullptr);

  // Shows `axis` of the preview in every control; nothing reaches the graph meanwhile.
  void Fill(TAxis& axis);
  TAxis* CurrentAxis() const { return axis_; }

  QCheckBox *CheckBox7, *CheckBox9, *CheckBox10, *CheckBox11, *CheckBox13, *CheckBox8;
  QLineEdit *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit2;
  QSpinBox *SpinEdit12, *SpinEdit13;
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
  QComboBox *ComboBox3, *ComboBox4, *ComboBox2;

 private:
  bool Applying() const { return ready_ && !filling_; }
  bool IsX() const { return axis_ == &graph_.XAxis(); }
  // Min, max and step as the boxes show them: two decimals, two significant digits.
  void ShowRange(bool step);
  // The number of a numeric box, or nothing (the box is marked and the message shown).
  std::optional<double> Number(QLineEdit* box);
  void ScaleKindChosen();
  // A bound typed: both bounds checked, and given to the axis when they make a range.
  void RangeTyped(QLineEdit* typed);
  // The page's four groups, made and filled with their controls.
  QGroupBox* BuildGeneral();
  QGroupBox* BuildScale();
  QGroupBox* BuildKind();
  QGroupBox* BuildPlace();
  // Changes reach the preview at once, through the axis' setters: the title, offsets, kind and
  // place; the bounds and step.
  void ConnectGeneral();
  void ConnectScale();

  TPlotGraph& graph_;
  const bool& ready_;
  std::function<void(QLineEdit*, const QString&)> invalid_;
  TAxis* axis_;
  bool filling_ = false;
};

}  // namespace halvora
