/*
 * Sets up the Sr-isotope window and plots, for up to three fractionations of the mantle, how the
 * mantle and its fractions evolve. The constructor takes its menus, the stacked graphs and the
 * callbacks from BuildStudyChrome, then builds the bottom strip and the input column, and fixes
 * each graph's axes from kLooks. calculClick reads the three input panels through Fractionation
 * and passes them to ComputeMagmaEvolution. It then plots each reservoir's states as Sr against
 * time, Rb against time and Sr against Rb. CurrentGraph (1 to 3) picks the graph that copy, save
 * and the readout act on, and ShowGraph keeps it in step with the stack and the ticked menu entry.
 */
#include "studies/magma_origin_window.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/named.h"
#include "plot/design/plot_edit.h"
#include "studies/study_graphs.h"

namespace halvora {

namespace {

// Builds a named float field with two decimals, bounded to [low, high] and stepping by `step`. The
// value is set only after the bounds and the increment.
TNumSpinEdit* Field(const char* name, double value, double low, double high, double step) {
  auto* field = Named(new TNumSpinEdit, name);
  field->SetValueType(TNumSpinEdit::vtFloat);
  field->SetDecimal(2);
  field->SetMinValue(low);
  field->SetMaxValue(high);
  field->SetIncrement(step);
  field->SetValue(value);
  return field;
}

// Titles and fixed axis ranges for one graph. Times run from -4.55 to 0 Ga, so the past is
// negative.
struct TGraphLook {
  const char* Title;
  const char* XTitle;
  double XMin, XMax;
  const char* YTitle;
  double YMin, YMax;
};
// The order matters: entry i styles Graph(i+1), the view numbered i+1 in ShowGraph and the titles
// handed to the chrome.
constexpr TGraphLook kLooks[] = {
    {"Variation du rapport isotopique du Strontium", "t (en Ga)", -4.55, 0, "87Sr/86Sr", 0.695,
     0.73},
    {"Variation du Rubidium", "t (en Ga)", -4.55, 0, "87Rb/86Sr", 0, 1.5},
    {"Rapports isotopiques", "87Rb/86Sr", 0, 1.5, "87Sr/86Sr", 0.695, 0.73},
};

}  // namespace

Tdifferenc::Tdifferenc(TDisplay& display, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("differenc"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window alone ends the program
  setWindowTitle(QStringLiteral("Rapport isotopique du Sr et origine des magmas"));

  // Menus and the graphs, one above the other.
  std::array<TGraphTitles, 3> titles{};
  // Only the titles go to the chrome; the axis ranges of the same entries are applied by SetAxes.
  for (int i = 0; i < 3; ++i) titles[i] = {kLooks[i].Title, kLooks[i].XTitle, kLooks[i].YTitle};
  // The callbacks wire Quitter, copy, save, the choice of view and the pointer readout back to
  // this window. The readout callback's graph argument is ignored by Readout.
  const TStudyChrome chrome = BuildStudyChrome(
      *this, display, {"Affichage1", "Edition1", "copierlafigure1", "copierlegraphique1"}, titles,
      {[this] { Quitter1Click(); }, [this] { copierlafigure1Click(); },
       [this] { EnregistrerClick(); }, [this](int number) { ShowGraph(number); },
       [this](TPlotGraph* over, QPoint at) { Readout(over, at); }});
  Quitter1 = chrome.Quitter;
  Srft1 = chrome.Views[0];
  Rbft1 = chrome.Views[1];
  SrfRb1 = chrome.Views[2];
  copierlafigure1 = chrome.EditCopy;
  copierlegraphique1 = chrome.PopupCopy;
  Enregistrerlegraphique1 = chrome.EditSave;
  Enregistrerlegraphique2 = chrome.PopupSave;
  PopupMenu1 = chrome.Popup;
  graphs_ = chrome.Stack;
  auto* graphArea = chrome.GraphArea;
  gr1 = chrome.Panels[0];
  gr2 = chrome.Panels[1];
  gr3 = chrome.Panels[2];
  Graph1 = chrome.Graphs[0];
  Graph2 = chrome.Graphs[1];
  Graph3 = chrome.Graphs[2];
  auto* central = new QWidget;
  setCentralWidget(central);
  central->setMouseTracking(true);
  // The axes are set before plotting is switched on, which is the same order calculClick uses
  // around its own changes.
  SetAxes();
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(true);

  // BuildStrip and BuildInputs must run before the layouts below, which place Panel1 and choix and
  // read choix's width.
  BuildStrip();
  BuildInputs();

  auto* left = new QVBoxLayout;
  left->addWidget(graphArea, 1);
  left->addWidget(Panel1);
  // The inputs scroll on a screen too short for them; the graphs take what is left.
  auto* inputsArea = Named(new QScrollArea, "choixDefilement");
  inputsArea->setWidget(choix);
  inputsArea->setWidgetResizable(true);
  inputsArea->setFrameShape(QFrame::NoFrame);
  inputsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area is exactly as wide as the fixed-width inputs plus a vertical scroll bar. The
  // bar then never covers the fields, and the horizontal bar is turned off.
  inputsArea->setFixedWidth(choix->width() + inputsArea->verticalScrollBar()->sizeHint().width());
  auto* layout = new QHBoxLayout(central);
  layout->addLayout(left, 1);
  layout->addWidget(inputsArea);
  // The filter is also installed on each group box in BuildInputs. Any mouse move over these
  // widgets clears the readout, so a figure left over from the graphs does not stay once the
  // pointer moves off them.
  for (QWidget* w : {static_cast<QWidget*>(Panel1), choix, central}) w->installEventFilter(this);
  // Each tooltip is matched to a widget by the object name that Named gave it.
  SetToolTips(*this,
              {
                  {"calcul", "Calculer l'évolution du manteau et des fractions formées"},
                  {"OK", "Fermer cet avertissement"},
                  {"tf1", "Date du premier fractionnement, en Ga (négative\u00a0: avant aujourd'hui)"},
                  {"tf2", "Date du deuxième fractionnement, en Ga (négative\u00a0: avant aujourd'hui)"},
                  {"tf3", "Date du troisième fractionnement, en Ga (négative\u00a0: avant aujourd'hui)"},
                  {"pc1", "Pourcentage du manteau qui fond pour former la fraction"},
                  {"pc2", "Pourcentage du réservoir source qui fond pour former la fraction"},
                  {"pc3", "Pourcentage du réservoir source qui fond pour former la fraction"},
                  {"RbSr1", "Rapport 87Rb/86Sr de la fraction formée"},
                  {"RbSr2", "Rapport 87Rb/86Sr de la fraction formée"},
                  {"RbSr3", "Rapport 87Rb/86Sr de la fraction formée"},
                  {"Actif2", "Décochée, le deuxième fractionnement n'a pas lieu"},
                  {"Actif3", "Décochée, le troisième fractionnement n'a pas lieu"},
              });
  // Shows "Sr f(t)" first and ticks its entry, which matches the default CurrentGraph of 1.
  ShowGraph(1);
}

// The strip holds the readout, the warning frame and "calcul". The warning frame stays hidden
// until calculClick gets a warning and is hidden again by OK.
void Tdifferenc::BuildStrip() {
  Panel1 = Named(new QFrame, "Panel1");
  Panel1->setMouseTracking(true);
  position = Named(new QLabel, "position");
  position->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  position->setMinimumWidth(360);
  Avert = Named(new QFrame, "Avert");
  Avert->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Avertis = Named(new QLabel, "Avertis");
  Avertis->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  QFont bold = Avertis->font();
  bold.setBold(true);
  Avertis->setFont(bold);
  Avertis->setWordWrap(true);
  OK = Named(new QPushButton(QStringLiteral("OK")), "OK");
  connect(OK, &QPushButton::clicked, this, &Tdifferenc::OKClick);
  auto* warning = new QHBoxLayout(Avert);
  warning->addWidget(Avertis, 1);
  warning->addWidget(OK);
  Avert->hide();
  calcul = Named(new QPushButton(QStringLiteral("calcul")), "calcul");
  connect(calcul, &QPushButton::clicked, this, &Tdifferenc::calculClick);
  auto* strip = new QHBoxLayout(Panel1);
  strip->addWidget(position);
  // The warning takes the stretch, so it fills the space between the readout and "calcul".
  strip->addWidget(Avert, 1);
  strip->addStretch(0);
  strip->addWidget(calcul);
}

void Tdifferenc::BuildInputs() {
  choix = Named(new QWidget, "choix");
  choix->setMouseTracking(true);
  auto* inputs = new QVBoxLayout(choix);
  // Builds the group box of one fractionation with the date, percent and ratio fields in rows 0 to
  // 2. It returns the grid so the second and third panels can add rows 3 and 4.
  auto panel = [&](const char* caption, TNumSpinEdit* date, TNumSpinEdit* percent,
                   TNumSpinEdit* ratio) {
    auto* box = new QGroupBox(QString::fromUtf8(caption));
    box->setMouseTracking(true);
    box->installEventFilter(this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Date ( en Ga)")), 0, 0);
    grid->addWidget(date, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pourcentage ")), 1, 0);
    grid->addWidget(percent, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("87Rb/86Sr")), 2, 0);
    grid->addWidget(ratio, 2, 1);
    inputs->addWidget(box);
    return grid;
  };
  // Dates range over the same -4.55 to 0 Ga as the time axes, and percentages go from 0 to 99.
  tf1 = Field("tf1", -3.8, -4.55, 0, 0.05);
  pc1 = Field("pc1", 0, 0, 99, 0.1);
  RbSr1 = Field("RbSr1", 0.4, 0, 5, 0.05);
  panel("Premier fractionnement :", tf1, pc1, RbSr1);
  tf2 = Field("tf2", -0.6, -4.55, 0, 0.05);
  pc2 = Field("pc2", 5, 0, 99, 0.1);
  RbSr2 = Field("RbSr2", 0.7, 0, 5, 0.1);
  QGridLayout* second = panel("Deuxième fractionnement :", tf2, pc2, RbSr2);
  tf3 = Field("tf3", -0.3, -4.55, 0, 0.05);
  pc3 = Field("pc3", 1, 0, 99, 0.1);
  RbSr3 = Field("RbSr3", 1.2, 0, 5, 0.1);
  QGridLayout* third = panel("Troisième fractionnement :", tf3, pc3, RbSr3);
  // Adds an "Actif" box, checked by default, in row 3 and a radio group of possible sources in row
  // 4. The buttons get ids 0, 1, … in the order of `items`, and Fractionation reads that id as the
  // source. `checked` must be a valid id; for example, 1 selects "1ère fraction" for the second
  // panel.
  auto sources = [&](QGridLayout* grid, const char* checkName, QCheckBox*& active,
                     const char* groupName, QGroupBox*& group, QButtonGroup*& buttons,
                     QStringList items, int checked) {
    active = Named(new QCheckBox(QStringLiteral("Actif")), checkName);
    active->setChecked(true);
    grid->addWidget(active, 3, 0, 1, 2);
    group = Named(new QGroupBox(QStringLiteral("A partir de ...")), groupName);
    buttons = new QButtonGroup(group);
    auto* column = new QVBoxLayout(group);
    for (int i = 0; i < items.size(); ++i) {
      auto* button = new QRadioButton(items[i]);
      buttons->addButton(button, i);
      column->addWidget(button);
    }
    buttons->button(checked)->setChecked(true);
    grid->addWidget(group, 4, 0, 1, 2);
  };
  sources(second, "Actif2", Actif2, "apartir2", apartir2, sources2_,
          {QStringLiteral("manteau"), QStringLiteral("1ère fraction")}, 1);
  sources(
      third, "Actif3", Actif3, "apartir3", apartir3, sources3_,
      {QStringLiteral("manteau"), QStringLiteral("1ère fraction"), QStringLiteral("2ème fraction")},
      0);
  inputs->addStretch(1);
  // The column is at least 201 px wide, or wider if its contents need it, and the scroll area's
  // width is based on this value.
  choix->setFixedWidth(std::max(201, choix->sizeHint().width()));
}

// Applies kLooks[i] to graph i+1 with a fixed range and automatic steps. calculClick calls it
// again so each calculation starts from these ranges.
void Tdifferenc::SetAxes() {
  TPlotGraph* graphs[] = {Graph1, Graph2, Graph3};
  for (int i = 0; i < 3; ++i) {
    for (TAxis* axis : {&graphs[i]->XAxis(), &graphs[i]->YAxis()}) {
      // Tells the X axis from the Y axis by comparing addresses, since both go through the same
      // loop.
      const bool x = axis == &graphs[i]->XAxis();
      axis->SetAutoStepping(true);
      axis->SetAutoSizing(false);
      axis->SetMin(x ? kLooks[i].XMin : kLooks[i].YMin);
      axis->SetMax(x ? kLooks[i].XMax : kLooks[i].YMax);
    }
  }
}

// `number` must be 1 to 3; it is turned into the 0-based index of the stack and of the menu
// entries.
void Tdifferenc::ShowGraph(int number) {
  CurrentGraph = number;
  graphs_->setCurrentIndex(number - 1);
  QAction* entries[] = {Srft1, Rbft1, SrfRb1};
  entries[number - 1]->setChecked(true);
}

// Relies on CurrentGraph staying within 1 to 3, which ShowGraph keeps.
TPlotGraph* Tdifferenc::Current() const {
  TPlotGraph* graphs[] = {Graph1, Graph2, Graph3};
  return graphs[CurrentGraph - 1];
}

// `index` 0 to 2 selects a row of fields. The first fractionation is always active and always
// takes the mantle (source 0) as its source.
TFractionation Tdifferenc::Fractionation(int index) const {
  TNumSpinEdit* fields[3][3] = {{tf1, pc1, RbSr1}, {tf2, pc2, RbSr2}, {tf3, pc3, RbSr3}};
  TFractionation f;
  f.Date = static_cast<double>(fields[index][0]->Value());
  f.Percent = static_cast<double>(fields[index][1]->Value());
  f.RbSr = static_cast<double>(fields[index][2]->Value());
  f.Active = index == 0 || (index == 1 ? Actif2 : Actif3)->isChecked();
  // The source is the id of the checked radio button; for example, 2 means the third panel starts
  // from the second fraction.
  f.Source = index == 0 ? 0 : (index == 1 ? sources2_ : sources3_)->checkedId();
  return f;
}

// All three panels are read before any graph is touched.
void Tdifferenc::calculClick() {
  const std::array<TFractionation, 3> fractionations = {Fractionation(0), Fractionation(1),
                                                        Fractionation(2)};
  TPlotGraph* graphs[] = {Graph1, Graph2, Graph3};
  for (TPlotGraph* graph : graphs) {
    graph->SetPlotting(false);
    // On every graph, series 1 is the mantle and series 2 to 4 are fractions 1 to 3. Their points
    // are cleared so each calculation replaces the last one.
    for (int n = 1; n <= 4; ++n) {
      TSeries& s = graph->Series(n);
      // Named as the graph's settings list them.
      s.SetSeriesName(n == 1 ? QStringLiteral("Manteau") : QStringLiteral("Fraction %1").arg(n - 1));
      s.SetDuplicatesAllowed(true);
      s.SetActive(true);
      s.Clear();
      s.SetAutoZero(false);
      s.SetShowLine(false);
      s.SetShowPoints(true);
      s.SetPointShape(pt_Circle);
      s.SetPointSize(4);
    }
  }
  SetAxes();
  const TMagmaEvolution evolution = ComputeMagmaEvolution(fractionations);
  // Reservoir n goes to series n+1 on all three graphs. Each state adds (T, Sr), (T, Rb) and (Rb,
  // Sr) respectively.
  for (int n = 0; n < 4; ++n) {
    for (const TReservoirState& state : evolution.Reservoirs[n]) {
      Graph1->Series(n + 1).AddPoint(state.T, state.Sr);
      Graph2->Series(n + 1).AddPoint(state.T, state.Rb);
      Graph3->Series(n + 1).AddPoint(state.Rb, state.Sr);
    }
  }
  // A warning is shown only when the computation returns one. It stays visible until OK hides it.
  if (!evolution.Warning.isEmpty()) {
    Avertis->setText(evolution.Warning);
    Avert->show();
  }
  for (TPlotGraph* graph : graphs) graph->SetPlotting(true);
}

void Tdifferenc::OKClick() {
  Avert->hide();
}

// Copy and save act on the graph in front, not on the graph that opened the pop-up menu.
void Tdifferenc::copierlafigure1Click() {
  CopyGraph(*Current());
}

void Tdifferenc::EnregistrerClick() {
  SaveGraphPicture(*Current());
}

void Tdifferenc::Quitter1Click() {
  close();
}

// Reads the position from the graph in front, whichever graph reported the move.
void Tdifferenc::Readout(TPlotGraph*, QPoint at) {
  position->setText(PlotReadout(*Current(), at, 4));
}

// Any mouse move over a watched widget clears the readout. The event is then passed on unchanged.
bool Tdifferenc::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) position->clear();
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace halvora
