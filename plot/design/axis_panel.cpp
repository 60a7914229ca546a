/*
 * Builds the axis page, four groups of controls, and wires each control to the setter of the axis
 * it currently shows, so edits reach the preview graph at once. Every handler that writes checks
 * Applying(): the owner's ready flag must be set and filling_ must be clear. Fill sets filling_
 * while it loads an axis into the controls, so loading never writes back. Numeric boxes are
 * checked as they are typed, and each verdict goes to the owner's invalid callback, which marks or
 * clears the box. Bounds reach the axis only as a valid pair. Whenever the axis may have changed
 * its automatic step, the step box is refreshed with filling_ set.
 */
#include "plot/design/axis_panel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "platform/errors.h"
#include "platform/format.h"
#include "platform/named.h"

namespace halvora {

namespace {

// An axis' default title, as streams store it ("Second Y axis"), shown in French.
QString ShownTitle(const QString& title) {
  // Titles other than these three stored defaults are shown unchanged.
  if (title == QLatin1String("X axis")) return QStringLiteral("Axe X");
  if (title == QLatin1String("Y axis")) return QStringLiteral("Axe Y");
  if (title == QLatin1String("Second Y axis")) return QStringLiteral("Second axe Y");
  return title;
}

// The date format's field: its codes are the stored ones, said in French.
QLineEdit* DateFormatEdit() {
  auto* edit = Named(new QLineEdit, "Edit7");
  edit->setToolTip(QStringLiteral(
      "Format des dates et heures\u00a0: dd jour, mm mois (mmm abrégé, mmmm en entier), yy ou "
      "yyyy année, hh heure, nn minutes, ss secondes"));
  return edit;
}

// Beyond this an axis' bounds and steps leave nothing to draw.
constexpr double kLargestBound = 1e100;

// The buddy lets the label's shortcut move focus to its control.
QLabel* Label(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  return label;
}

// The division counts the log table offers, in the order of ComboBox3.
constexpr int kDivisions[] = {0, 1, 2, 5, 7, 9};

// The text of a range box: two decimals, two significant digits, exponent notation beyond.
QString RangeText(double value) {
  return FloatToStrFixed(value, 2, 2);
}

}  // namespace

// `ready` is held by reference, so the owner can turn writing on after construction and the panel
// sees it. axis_ starts at the X axis, so IsX and the handlers have an axis before the first Fill.
TAxisPanel::TAxisPanel(TPlotGraph& graph, const bool& ready,
                       std::function<void(QLineEdit*, const QString&)> invalid, QWidget* parent)
    : QWidget(parent),
      graph_(graph),
      ready_(ready),
      invalid_(std::move(invalid)),
      axis_(&graph.XAxis()) {
  setObjectName(QStringLiteral("AxisPanel"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The groups sit two by two. Stretch in the empty third row keeps them at the top.
  layout->addWidget(BuildGeneral(), 0, 0);
  layout->addWidget(BuildScale(), 0, 1);
  layout->addWidget(BuildKind(), 1, 0);
  layout->addWidget(BuildPlace(), 1, 1);
  layout->setRowStretch(2, 1);

  // The connections refer to the controls, so they are made after every Build step has created
  // them.
  ConnectGeneral();
  ConnectScale();
}

QGroupBox* TAxisPanel::BuildGeneral() {
  // Général.
  auto* general = new QGroupBox(QStringLiteral("Général"));
  CheckBox7 = Named(new QCheckBox(QStringLiteral("Montrer cet axe")), "CheckBox7");
  CheckBox9 = Named(new QCheckBox(QStringLiteral(" Montrer quadrillage")), "CheckBox9");
  Edit3 = Named(new QLineEdit, "Edit3");
  SpinEdit12 = Named(new QSpinBox, "SpinEdit12");
  SpinEdit13 = Named(new QSpinBox, "SpinEdit13");
  // The two offsets are in pixels and may be negative.
  for (QSpinBox* box : {SpinEdit12, SpinEdit13}) box->setRange(-500, 500);
  auto* g = new QGridLayout(general);
  g->addWidget(CheckBox7, 0, 0, 1, 2);
  g->addWidget(CheckBox9, 0, 2, 1, 2);
  g->addWidget(Label(QStringLiteral("Titre"), Edit3), 1, 0);
  g->addWidget(Edit3, 1, 1, 1, 3);
  g->addWidget(Label(QStringLiteral("Décalages - Titre"), SpinEdit12), 2, 0);
  g->addWidget(SpinEdit12, 2, 1);
  g->addWidget(Label(QStringLiteral("étiquette"), SpinEdit13), 2, 2);
  g->addWidget(SpinEdit13, 2, 3);
  return general;
}

QGroupBox* TAxisPanel::BuildScale() {
  // Echelle.
  auto* scale = new QGroupBox(QStringLiteral("Echelle"));
  CheckBox10 = Named(new QCheckBox(QStringLiteral(" Echelle automatique")), "CheckBox10");
  Edit4 = Named(new QLineEdit, "Edit4");
  Edit5 = Named(new QLineEdit, "Edit5");
  CheckBox11 = Named(new QCheckBox(QStringLiteral("Pas des repères automatique")), "CheckBox11");
  Edit6 = Named(new QLineEdit, "Edit6");
  CheckBox13 =
      Named(new QCheckBox(QStringLiteral("Ajuster automatiquement les décimales")), "CheckBox13");
  auto* s = new QGridLayout(scale);
  s->addWidget(CheckBox10, 0, 0, 1, 4);
  s->addWidget(Label(QStringLiteral("Minimum"), Edit4), 1, 0);
  s->addWidget(Edit4, 1, 1);
  s->addWidget(Label(QStringLiteral("Maximum"), Edit5), 1, 2);
  s->addWidget(Edit5, 1, 3);
  s->addWidget(CheckBox11, 2, 0, 1, 4);
  s->addWidget(Label(QStringLiteral("Pas"), Edit6), 3, 0);
  s->addWidget(Edit6, 3, 1);
  s->addWidget(CheckBox13, 4, 0, 1, 4);
  return scale;
}

QGroupBox* TAxisPanel::BuildKind() {
  // Type d'axe.
  auto* kind = new QGroupBox(QStringLiteral("Type d'axe"));
  RadioButton1 = Named(new QRadioButton(QStringLiteral("Normal")), "RadioButton1");
  RadioButton2 = Named(new QRadioButton(QStringLiteral("Echelle Log")), "RadioButton2");
  RadioButton3 = Named(new QRadioButton(QStringLiteral("Date/Temps")), "RadioButton3");
  ComboBox3 = Named(new QComboBox, "ComboBox3");
  // Items follow kDivisions, so an item's index picks the division count back out of the table.
  for (int n : kDivisions) ComboBox3->addItem(QString::number(n));
  ComboBox4 = Named(new QComboBox, "ComboBox4");
  // The chosen index is cast straight to TDateticks, so this order must match that enum's order.
  ComboBox4->addItems({QStringLiteral("1 minute"), QStringLiteral("5 minutes"),
                       QStringLiteral("30 minutes"), QStringLiteral("1 heure"),
                       QStringLiteral("1 jour"), QStringLiteral("1 semaine"),
                       QStringLiteral("1 mois"), QStringLiteral("2 mois"), QStringLiteral("3 mois"),
                       QStringLiteral("1 an"), QStringLiteral("10 ans"), QStringLiteral("100 ans"),
                       QStringLiteral("Autre")});
  Edit7 = DateFormatEdit();
  auto* k = new QGridLayout(kind);
  k->addWidget(RadioButton1, 0, 0);
  k->addWidget(RadioButton2, 1, 0);
  k->addWidget(Label(QStringLiteral("Divisions"), ComboBox3), 1, 1);
  k->addWidget(ComboBox3, 1, 2);
  k->addWidget(RadioButton3, 2, 0);
  k->addWidget(Label(QStringLiteral("Type"), ComboBox4), 2, 1);
  k->addWidget(ComboBox4, 2, 2);
  k->addWidget(Label(QStringLiteral("Format"), Edit7), 3, 1);
  k->addWidget(Edit7, 3, 2);
  return kind;
}

QGroupBox* TAxisPanel::BuildPlace() {
  // Emplacement.
  auto* place = new QGroupBox(QStringLiteral("Emplacement"));
  ComboBox2 = Named(new QComboBox, "ComboBox2");
  // The index is cast to TAxisOffsetType, so this order must match that enum's order.
  ComboBox2->addItems({QStringLiteral("au minimum"), QStringLiteral("au maximum"),
                       QStringLiteral("à un %"), QStringLiteral("à une valeur")});
  Edit2 = Named(new QLineEdit, "Edit2");
  CheckBox8 = Named(new QCheckBox(QStringLiteral("Etiquette du côté opposé")), "CheckBox8");
  auto* p = new QGridLayout(place);
  p->addWidget(Label(QStringLiteral("Placer les axes"), ComboBox2), 0, 0);
  p->addWidget(ComboBox2, 0, 1);
  p->addWidget(Edit2, 0, 2);
  p->addWidget(CheckBox8, 1, 0, 1, 3);
  return place;
}

void TAxisPanel::ConnectGeneral() {
  // Changes reach the preview at once, through the axis' setters.
  connect(CheckBox7, &QCheckBox::toggled, this, [this](bool on) {
    if (Applying()) axis_->SetShowAxis(on);
  });
  connect(CheckBox9, &QCheckBox::toggled, this, [this](bool on) {
    if (Applying()) axis_->SetGridlines(on);
  });
  connect(Edit3, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (Applying()) axis_->SetTitle(text);
  });
  // The Y axes share their offsets.
  connect(SpinEdit12, &QSpinBox::valueChanged, this, [this](int v) {
    if (!Applying()) return;
    TDimensions& d = graph_.Dimensions();
    IsX() ? d.SetXAxisTitleOffset(v) : d.SetYAxisTitleOffset(v);
  });
  connect(SpinEdit13, &QSpinBox::valueChanged, this, [this](int v) {
    if (!Applying()) return;
    TDimensions& d = graph_.Dimensions();
    IsX() ? d.SetXAxisLabelOffset(v) : d.SetYAxisLabelOffset(v);
  });
  connect(CheckBox10, &QCheckBox::toggled, this, [this](bool on) {
    // Enabling happens before the Applying check so that it also follows changes made while
    // filling.
    Edit4->setEnabled(!on);
    Edit5->setEnabled(!on);
    if (!Applying()) return;
    axis_->SetAutoSizing(on);
    // With automatic sizing the axis sets its own bounds, and these are shown back in the boxes.
    // The step is refreshed too, when it is automatic.
    ShowRange(CheckBox11->isChecked());
  });
  connect(CheckBox11, &QCheckBox::toggled, this, [this](bool on) {
    Edit6->setEnabled(!on);
    if (!Applying()) return;
    axis_->SetAutoStepping(on);
    // RangeText rounds the step. Without filling_, the rounded text would be written back into the
    // axis as a fixed step.
    filling_ = true;
    Edit6->setText(RangeText(axis_->StepSize()));
    filling_ = false;
  });
  connect(CheckBox13, &QCheckBox::toggled, this, [this](bool on) {
    if (Applying()) axis_->SetAutoLabelDecimals(on);
  });
  auto* kinds = new QButtonGroup(this);
  for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3}) {
    kinds->addButton(button);
    // clicked fires only on a user's click, not on setChecked. Fill therefore calls
    // ScaleKindChosen itself.
    connect(button, &QRadioButton::clicked, this, [this] { ScaleKindChosen(); });
  }
  connect(ComboBox3, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The index is −1 when the combo has no current item, and kDivisions must not be read there.
    if (Applying() && index >= 0) axis_->SetLogCycleDivisions(kDivisions[index]);
  });
  connect(ComboBox4, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (Applying() && index >= 0) axis_->SetDateTickType(static_cast<TDateticks>(index));
  });
  connect(Edit7, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (Applying()) axis_->SetDateTimeFormat(text);
  });
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The offset box is enabled for ao_percentage and every entry after it.
    Edit2->setEnabled(index >= ao_percentage);
    if (Applying() && index >= 0) axis_->SetOffsetType(static_cast<TAxisOffsetType>(index));
  });
  connect(CheckBox8, &QCheckBox::toggled, this, [this](bool on) {
    if (Applying()) axis_->SetReversed(on);
  });
}

void TAxisPanel::ConnectScale() {
  // A numeric box: its number goes to the axis; a new range refreshes an automatic step.
  auto rangeBox = [this](QLineEdit* box, std::function<void(TAxis&, double)> apply, bool range) {
    connect(box, &QLineEdit::textChanged, this, [this, box, apply, range] {
      const std::optional<double> value = Number(box);
      if (!Applying() || !value) return;
      apply(*axis_, *value);
      if (range && CheckBox11->isChecked()) {
        filling_ = true;
        Edit6->setText(RangeText(axis_->StepSize()));
        filling_ = false;
      }
    });
  };
  // The bounds go to the axis together, once both are numbers an axis can hold and the minimum
  // lies below the maximum; until then the box typed into says why.
  for (QLineEdit* box : {Edit4, Edit5})
    connect(box, &QLineEdit::textChanged, this, [this, box] { RangeTyped(box); });
  // A step of zero or less is not passed to the axis.
  rangeBox(
      Edit6,
      [this](TAxis& a, double v) {
        if (v > 0) a.SetStepSize(v);
      },
      false);
  // Slots run in connection order, so this runs after rangeBox's Number() has cleared the mark for
  // a numeric text. It then puts back a mark when the number is out of range: "0" or "-2" is
  // marked, "0.5" is not.
  connect(Edit6, &QLineEdit::textChanged, this, [this] {
    const std::optional<double> step = TryStrToFloat(Edit6->text());
    if (step && !(*step > 0 && *step <= kLargestBound))
      invalid_(Edit6, QStringLiteral("Le pas doit être un nombre positif."));
  });
  rangeBox(
      Edit2, [](TAxis& a, double v) { a.SetOffset(v); }, false);
}

// Both boxes are read whichever one was typed into, since a bound is valid only relative to the
// other.
void TAxisPanel::RangeTyped(QLineEdit* typed) {
  if (!Applying()) return;
  const std::optional<double> low = TryStrToFloat(Edit4->text()),
                              high = TryStrToFloat(Edit5->text());
  const auto held = [](std::optional<double> v) {
    // Rejects infinities, NaN and magnitudes beyond kLargestBound, any of which text such as
    // "1e400" or "nan" can yield.
    return v && std::isfinite(*v) && std::abs(*v) <= kLargestBound;
  };
  QString reason;
  QLineEdit* wrong = typed;
  if (!low || !high) {
    // When both fail, the minimum box is the one reported.
    wrong = !low ? Edit4 : Edit5;
    reason = NotANumberMessage(wrong->text());
  } else if (!held(low) || !held(high)) {
    wrong = !held(low) ? Edit4 : Edit5;
    reason = QStringLiteral("Une borne d'axe doit être comprise entre -1E100 et 1E100.");
  } else if (!(*low < *high)) {
    reason = QStringLiteral("Le minimum doit être inférieur au maximum.");
  }
  // Only the faulty box gets a message, and the other box is cleared. A corrected pair therefore
  // clears both.
  for (QLineEdit* box : {Edit4, Edit5}) invalid_(box, box == wrong ? reason : QString());
  if (!reason.isEmpty()) return;
  // The one that keeps min below max first.
  if (*low >= axis_->Max()) {
    axis_->SetMax(*high);
    axis_->SetMin(*low);
  } else {
    axis_->SetMin(*low);
    axis_->SetMax(*high);
  }
  // A new range can change the automatic step, so the step box is refreshed.
  if (CheckBox11->isChecked()) {
    filling_ = true;
    Edit6->setText(RangeText(axis_->StepSize()));
    filling_ = false;
  }
}

// An empty message clears the box's mark.
std::optional<double> TAxisPanel::Number(QLineEdit* box) {
  const std::optional<double> number = TryStrToFloat(box->text());
  invalid_(box, number ? QString() : NotANumberMessage(box->text()));
  return number;
}

void TAxisPanel::ScaleKindChosen() {
  const bool log = RadioButton2->isChecked(), date = RadioButton3->isChecked();
  // The log division and date controls are enabled only for their kind, even while filling.
  ComboBox3->setEnabled(log);
  ComboBox4->setEnabled(date);
  Edit7->setEnabled(date);
  if (!Applying()) return;
  // The other kind is switched off before the chosen kind is switched on, so the axis is never
  // told both at once.
  if (log) {
    axis_->SetShowAsTime(false);
    axis_->SetLogScale(true);
  } else if (date) {
    axis_->SetLogScale(false);
    axis_->SetShowAsTime(true);
  } else {
    axis_->SetLogScale(false);
    axis_->SetShowAsTime(false);
  }
}

void TAxisPanel::ShowRange(bool step) {
  // The previous value of filling_ is restored rather than cleared, so ShowRange can run inside
  // Fill without ending Fill's guard early.
  const bool filling = filling_;
  filling_ = true;
  Edit4->setText(RangeText(axis_->Min()));
  Edit5->setText(RangeText(axis_->Max()));
  if (step) Edit6->setText(RangeText(axis_->StepSize()));
  filling_ = filling;
}

void TAxisPanel::Fill(TAxis& axis) {
  // axis_ is switched first, so IsX and every handler that fires during the fill refer to the new
  // axis.
  axis_ = &axis;
  filling_ = true;
  const TDimensions& d = graph_.Dimensions();
  CheckBox7->setChecked(axis.ShowAxis());
  CheckBox9->setChecked(axis.Gridlines());
  Edit3->setText(ShownTitle(axis.Title()));
  SpinEdit12->setValue(IsX() ? d.XAxisTitleOffset() : d.YAxisTitleOffset());
  SpinEdit13->setValue(IsX() ? d.XAxisLabelOffset() : d.YAxisLabelOffset());
  CheckBox10->setChecked(axis.AutoSizing());
  CheckBox11->setChecked(axis.AutoStepping());
  // Marks left by the previously shown axis are cleared before the new values go in.
  for (QLineEdit* box : {Edit4, Edit5, Edit6, Edit2}) invalid_(box, QString());
  ShowRange(true);
  // setChecked emits no signal when the state does not change, so the handlers may not have set
  // the enabling. It is set here directly.
  Edit4->setEnabled(!axis.AutoSizing());
  Edit5->setEnabled(!axis.AutoSizing());
  Edit6->setEnabled(!axis.AutoStepping());
  CheckBox13->setChecked(axis.AutoLabelDecimals());
  ComboBox2->setCurrentIndex(axis.OffsetType());
  Edit2->setText(FloatToStr(axis.Offset()));
  // As in the ComboBox2 handler, the offset box is enabled for ao_percentage and later entries.
  Edit2->setEnabled(axis.OffsetType() >= ao_percentage);
  (axis.LogScale()     ? RadioButton2
   : axis.ShowAsTime() ? RadioButton3
                       : RadioButton1)
      ->setChecked(true);
  // Called directly, since setChecked does not emit clicked.
  ScaleKindChosen();
  // If no entry matches the axis' division count, the combo keeps its previous index.
  for (int i = 0; i < static_cast<int>(std::size(kDivisions)); ++i)
    if (kDivisions[i] == axis.LogCycleDivisions()) ComboBox3->setCurrentIndex(i);
  Edit7->setText(axis.DateTimeFormat());
  ComboBox4->setCurrentIndex(axis.DateTickType());
  CheckBox8->setChecked(axis.Reversed());
  // From here on, edits reach the axis again, provided the owner's ready flag is set.
  filling_ = false;
}

}  // namespace halvora
