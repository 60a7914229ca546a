/*
 * Builds and drives the Rb-Sr window for a system reopened by two fractionations. The model starts
 * from a magma, splits it into four fractions at each of two dates, and lets the user choose which
 * first fractions mix before the second split. The constructor gets the menus and three graphs
 * from BuildStudyChrome, puts the inputs in a scroll area and builds a bottom strip holding the
 * readout, warning and run buttons. FormActivate names and styles the series and sets the default
 * axes. calculClick builds a run from Inputs() and starts the TRunPlayer created with Timer1 and
 * Step. readout_ decides whether mouse moves over a graph write coordinates to position.
 */
#include "studies/reopened_window.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/named.h"
#include "plot/design/plot_edit.h"
#include "studies/study_graphs.h"

namespace halvora {

namespace {

// Takes name, start value, minimum, maximum, increment and decimals. The range is set before the
// value.
TNumSpinEdit* Field(const QString& name, double value, double low, double high, double step,
                    int decimals) {
  auto* field = Named(new TNumSpinEdit, name);
  field->SetValueType(TNumSpinEdit::vtFloat);
  field->SetDecimal(decimals);
  field->SetMinValue(low);
  field->SetMaxValue(high);
  field->SetIncrement(step);
  field->SetValue(value);
  return field;
}

// Read-only fields show what the run derives: Frac 4's share and ratio, and each fractionation's
// initial 87Sr/86Sr.
QLineEdit* Output(const char* name) {
  auto* edit = Named(new QLineEdit, QString::fromLatin1(name));
  edit->setReadOnly(true);
  return edit;
}

// A fractionation's box: its date, the shares and 87Rb/86Sr of Frac 1 to 3 typed, those of Frac 4
// and the initial 87Sr/86Sr shown.
QGridLayout* Fractionation(QVBoxLayout* column, const char* caption, int n, TNumSpinEdit*& date,
                           double dateValue, std::array<TNumSpinEdit*, 3>& percent,
                           const std::array<double, 3>& percents,
                           std::array<TNumSpinEdit*, 3>& ratio, const std::array<double, 3>& ratios,
                           QLineEdit*& srOut, QLineEdit*& pcOut, QLineEdit*& rbOut) {
  auto* box = new QGroupBox(QString::fromUtf8(caption));
  auto* g = new QGridLayout(box);
  // Dates run from -4.55 Ga up to today, 0, with two decimals.
  date = Field(QStringLiteral("tf%1").arg(n), dateValue, -4.55, 0, 0.01, 2);
  g->addWidget(new QLabel(QStringLiteral("Date ( en Ga)")), 0, 0);
  g->addWidget(date, 0, 1);
  for (int i = 0; i < 4; ++i)
    g->addWidget(new QLabel(QStringLiteral("Frac %1").arg(i + 1)), 1, i + 1);
  g->addWidget(new QLabel(QStringLiteral("Pourcentage ")), 2, 0);
  g->addWidget(new QLabel(QStringLiteral("87Rb/86Sr")), 3, 0);
  for (int i = 0; i < 3; ++i) {
    // Each typed share runs from 0 to 99 %. The names pc<n>_f<i> and RbSr<n>_f<i> are looked up
    // again in AddToolTips.
    percent[i] = Field(QStringLiteral("pc%1_f%2").arg(n).arg(i + 1), percents[i], 0, 99, 0.1, 2);
    ratio[i] = Field(QStringLiteral("RbSr%1_f%2").arg(n).arg(i + 1), ratios[i], 0, 5, 0.005, 3);
    g->addWidget(percent[i], 2, i + 1);
    g->addWidget(ratio[i], 3, i + 1);
  }
  // The three outputs go in column 4, the Frac 4 column, next to the typed fractions.
  pcOut = Output(n == 1 ? "pc1_f4" : "pc2_f4");
  rbOut = Output(n == 1 ? "RbSr1_f4" : "RbSr2_f4");
  srOut = Output(n == 1 ? "Sr_0_1" : "Sr_0_2");
  g->addWidget(pcOut, 2, 4);
  g->addWidget(rbOut, 3, 4);
  g->addWidget(new QLabel(QStringLiteral("Rapport isotopique initial du Sr (87Sr/86Sr) : ")), 4, 0,
               1, 3);
  g->addWidget(srOut, 4, 3, 1, 2);
  column->addWidget(box);
  return g;
}

constexpr TColor kBlue = 16711680, kRed = 255;

}  // namespace

TData_mult::TData_mult(TDisplay& display, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Data_mult"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window alone ends the program
  setWindowTitle(QStringLiteral(
      "Datation avec la méthode Rb-Sr après réouverture partielle ou complète du système"));

  const TStudyChrome chrome = BuildStudyChrome(
      *this, display, {nullptr, nullptr, "Copierlegraphique1", "copierlafigure1"},
      {{{"Variation du rapport isotopique du Sr", "t (en Ga)", "87Sr/86Sr"},
        {"Variation du Rubidium", "t (en Ga)", "87Rb/86Sr"},
        {"Variation des rapports isotopiques", "87Rb/86Sr", "87Sr/86Sr"}}},
      {[this] { Quitter1Click(); }, [this] { copierlafigure1Click(); },
       [this] { EnregistrerClick(); }, [this](int number) { ShowGraph(number); },
       [this](TPlotGraph*, QPoint at) {
         // While a run holds the readout, readout_ is false and mouse moves leave position to the
         // run's stage texts.
         if (!readout_) return;
         // The graph comes from CurrentGraph, the one shown; the graph passed in as the first
         // argument is ignored.
         TPlotGraph* current = CurrentGraph == 1 ? Graph1 : CurrentGraph == 2 ? Graph2 : Graph3;
         position->setText(PlotReadout(*current, at, 0));
       }});
  Quitter1 = chrome.Quitter;
  Srft1 = chrome.Views[0];
  Rbft1 = chrome.Views[1];
  SrfRb1 = chrome.Views[2];
  Copierlegraphique1 = chrome.EditCopy;
  copierlafigure1 = chrome.PopupCopy;
  Enregistrerlegraphique1 = chrome.EditSave;
  Enregistrerlegraphique2 = chrome.PopupSave;
  PopupMenu1 = chrome.Popup;
  graphs_ = chrome.Stack;
  auto* graphArea = chrome.GraphArea;
  Graph1 = chrome.Graphs[0];
  Graph2 = chrome.Graphs[1];
  Graph3 = chrome.Graphs[2];
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(true);

  // The inputs and the strip are built after the graphs have been taken from the chrome.
  QWidget* inputs = BuildInputs();
  QFrame* strip = BuildStrip();
  auto* central = new QWidget;
  auto* left = new QVBoxLayout;
  left->addWidget(graphArea, 1);
  left->addWidget(strip);
  // The inputs scroll on a screen too short for them; the graphs take what is left.
  auto* inputsArea = Named(new QScrollArea, QStringLiteral("choixDefilement"));
  inputsArea->setWidget(inputs);
  inputsArea->setWidgetResizable(true);
  inputsArea->setFrameShape(QFrame::NoFrame);
  inputsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area is as wide as the inputs' minimum plus a vertical scroll bar, so that bar
  // never covers the fields and no horizontal bar is needed.
  inputsArea->setFixedWidth(inputs->minimumSizeHint().width() +
                            inputsArea->verticalScrollBar()->sizeHint().width());
  auto* layout = new QHBoxLayout(central);
  layout->addLayout(left, 1);
  layout->addWidget(inputsArea);
  setCentralWidget(central);
  // Mouse tracking plus this window's event filter let mouse moves over the strip, the inputs and
  // the central widget clear the readout while it is attached.
  for (QWidget* w : {static_cast<QWidget*>(strip), inputs, central}) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }

  AddToolTips();
  // Timer1 fires every 150 ms while a run is timed.
  Timer1.setInterval(150);
  // Graph 3, the isochron diagram, is shown first.
  ShowGraph(3);
  // FormActivate comes last and gives the series their names and looks and the axes their
  // defaults.
  FormActivate();
}

void TData_mult::AddToolTips() {
  SetToolTips(
      *this,
      {
          {"Continuer", "Reprendre le calcul après l'événement"},
          {"OK", "Fermer cet avertissement"},
          {"Rb_0", "Rapport 87Rb/86Sr du magma au départ"},
          {"Sr_0", "Rapport 87Sr/86Sr du magma au départ"},
          {"td", "Date de départ, en Ga (négative\u00a0: avant aujourd'hui)"},
          {"tf1", "Date du premier fractionnement, en Ga (négative\u00a0: avant aujourd'hui)"},
          {"tf2", "Date du deuxième fractionnement, en Ga (négative\u00a0: avant aujourd'hui)"},
          {"pc1_f4", "Part de la fraction 4\u00a0: ce que laissent les trois autres"},
          {"pc2_f4", "Part de la fraction 4\u00a0: ce que laissent les trois autres"},
          {"RbSr1_f4", "87Rb/86Sr de la fraction 4\u00a0: le rubidium que les autres ne prennent pas"},
          {"RbSr2_f4", "87Rb/86Sr de la fraction 4\u00a0: le rubidium que les autres ne prennent pas"},
          {"Sr_0_1", "Rapport 87Sr/86Sr des fractions à la date du premier fractionnement"},
          {"Sr_0_2", "Rapport 87Sr/86Sr des fractions à la date du deuxième fractionnement"},
          {"isochrones", "Montrer la droite de chaque groupe qui tourne pendant le calcul"},
          {"isochronact", "Tracer les isochrones des points d'aujourd'hui"},
          {"recadrer", "Ajuster les échelles des graphiques à ce qui est tracé"},
      });
  // These names must match those set in Fractionation, because findChild finds the fields by name.
  for (int n = 1; n <= 2; ++n)
    for (int f = 1; f <= 3; ++f) {
      findChild<QWidget*>(QStringLiteral("pc%1_f%2").arg(n).arg(f))
          ->setToolTip(QStringLiteral("Part de la fraction %1, en %").arg(f));
      findChild<QWidget*>(QStringLiteral("RbSr%1_f%2").arg(n).arg(f))
          ->setToolTip(QStringLiteral("Rapport 87Rb/86Sr de la fraction %1").arg(f));
    }
}

QWidget* TData_mult::BuildInputs() {
  auto* inputs = Named(new QWidget, QStringLiteral("choix"));
  auto* column = new QVBoxLayout(inputs);
  auto* start = new QGroupBox(QStringLiteral("Conditions initiales"));
  // A default-constructed TReopenedInputs gives the fields their start values; it is the same
  // structure that Inputs() fills from them.
  const TReopenedInputs defaults;
  Rb_0 = Field(QStringLiteral("Rb_0"), defaults.Rb0, 0, 5, 0.001, 3);
  Sr_0 = Field(QStringLiteral("Sr_0"), defaults.Sr0, 0, 1, 0.001, 3);
  td = Field(QStringLiteral("td"), defaults.Start, -4.55, 0, 0.01, 2);
  auto* s = new QGridLayout(start);
  s->addWidget(new QLabel(QStringLiteral("87Rb/86Sr")), 0, 0);
  s->addWidget(Rb_0, 0, 1);
  s->addWidget(new QLabel(QStringLiteral("87Sr/86Sr")), 0, 2);
  s->addWidget(Sr_0, 0, 3);
  s->addWidget(new QLabel(QStringLiteral("à la date ( en Ga)")), 1, 0, 1, 2);
  s->addWidget(td, 1, 3);
  column->addWidget(start);
  Fractionation(column, "Premier fractionnement :", 1, tf1, defaults.Dates[0], pc1,
                defaults.Percents[0], RbSr1, defaults.Ratios[0], Sr_0_1, pc1_f4, RbSr1_f4);
  // The second box's grid is kept so the mix choice can take a row of its own beneath it.
  QGridLayout* second =
      Fractionation(column, "Deuxième fractionnement :", 2, tf2, defaults.Dates[1], pc2,
                    defaults.Percents[1], RbSr2, defaults.Ratios[1], Sr_0_2, pc2_f4, RbSr2_f4);
  auto* sources =
      Named(new QGroupBox(QStringLiteral("A partir de ...")), QStringLiteral("apartir2"));
  auto* row = new QHBoxLayout(sources);
  apartir2 = new QButtonGroup(sources);
  const char* mixes[] = {"Tout", "F2+F3+F4", "F3+F4", "F4"};
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(mixes[i]));
    // Button ids 0 to 3 follow the order of mixes; checkedId reports them to Inputs().
    apartir2->addButton(button, i);
    row->addWidget(button);
  }
  // defaults.Mix must be 0 to 3, because button() gives a button only for an existing id.
  apartir2->button(defaults.Mix)->setChecked(true);
  second->addWidget(sources, 5, 0, 1, 5);
  isochrones = Named(new QCheckBox(QStringLiteral("Tracer les isochrones au fil du temps")),
                     QStringLiteral("isochrones"));
  isochrones->setChecked(defaults.Moving);
  column->addWidget(isochrones);
  isochronact = Named(new QPushButton(QStringLiteral("Tracer les isochrones actuels ")),
                      QStringLiteral("isochronact"));
  recadrer =
      Named(new QPushButton(QStringLiteral("Recadrer les graphiques")), QStringLiteral("recadrer"));
  column->addWidget(isochronact);
  column->addWidget(recadrer);
  column->addStretch(1);
  // Both buttons stay hidden until a run ends; recadrer also appears when a run is stopped.
  isochronact->hide();
  recadrer->hide();
  connect(isochronact, &QPushButton::clicked, this, &TData_mult::isochronactClick);
  connect(recadrer, &QPushButton::clicked, this, &TData_mult::recadrerClick);
  // The fields are the input panel's: it has no parent yet.
  for (TNumSpinEdit* field : inputs->findChildren<TNumSpinEdit*>())
    field->OnChange = [this](TNumSpinEdit*) { ClearOutputs(); };
  // A mix click, like a field edit, empties the derived outputs, so they never show the results of
  // other inputs.
  connect(apartir2, &QButtonGroup::idClicked, this, [this] { ClearOutputs(); });

  return inputs;
}

QFrame* TData_mult::BuildStrip() {
  auto* strip = Named(new QFrame, QStringLiteral("Panel1"));
  position = Named(new QLabel, QStringLiteral("position"));
  position->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Room for the stage texts, wrapped, without keeping the window wider than an 800-pixel screen.
  position->setMinimumWidth(200);
  position->setWordWrap(true);
  Avert = Named(new QFrame, QStringLiteral("Avert"));
  Avert->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Avertis = Named(new QLabel, QStringLiteral("Avertis"));
  QFont bold = Avertis->font();
  bold.setBold(true);
  Avertis->setFont(bold);
  Avertis->setWordWrap(true);
  OK = Named(new QPushButton(QStringLiteral("OK")), QStringLiteral("OK"));
  auto* warning = new QHBoxLayout(Avert);
  warning->addWidget(Avertis, 1);
  warning->addWidget(OK);
  // The warning strip stays hidden until Warn or isochronactClick shows it; OK hides it again.
  Avert->hide();
  const TRunButtons buttons = MakeRunButtons(
      QStringLiteral("calcul"),
      QStringLiteral("Lancer le calcul depuis la date de départ jusqu'à aujourd'hui"));
  calcul = buttons.Calcul;
  Continuer = buttons.Continuer;
  Arreter = buttons.Arreter;
  connect(calcul, &QPushButton::clicked, this, &TData_mult::calculClick);
  // The player reaches Step through this lambda, and Step returns what to wait for next.
  player_ = new TRunPlayer(this, buttons, Timer1, [this] { return Step(); });
  // Stopped at the step reached: what is drawn stays, the window is usable again.
  player_->OnStopped = [this] {
    position->setText(QStringLiteral("Calcul arrêté."));
    SetReadout(true);
    recadrer->show();
  };
  connect(OK, &QPushButton::clicked, this, &TData_mult::OKClick);
  // The warning takes a row of its own, above the readout and the buttons.
  auto* bottom = new QGridLayout(strip);
  bottom->addWidget(Avert, 0, 0, 1, 3);
  bottom->addWidget(position, 1, 0);
  bottom->setColumnStretch(1, 1);
  bottom->addWidget(calcul, 1, 2);
  // calcul and Continuer share one cell of the grid.
  bottom->addWidget(Continuer, 1, 2);
  bottom->addWidget(Arreter, 1, 3);

  return strip;
}

// Keeps CurrentGraph, the zero-based stack page and the checked view action in step. number must
// be 1 to 3.
void TData_mult::ShowGraph(int number) {
  CurrentGraph = number;
  graphs_->setCurrentIndex(number - 1);
  (number == 1 ? Srft1 : number == 2 ? Rbft1 : SrfRb1)->setChecked(true);
}

// Clears only the six derived outputs; the graphs stay as drawn.
void TData_mult::ClearOutputs() {
  for (QLineEdit* out : {Sr_0_1, Sr_0_2, pc1_f4, pc2_f4, RbSr1_f4, RbSr2_f4}) out->clear();
}

// When detached (false), the run owns position and mouse moves write nothing there.
void TData_mult::SetReadout(bool attached) {
  readout_ = attached;
}

bool TData_mult::eventFilter(QObject* watched, QEvent* event) {
  // Clears position on any mouse move over a filtered widget while the readout is attached, then
  // passes the event on unchanged.
  if (event->type() == QEvent::MouseMove && readout_) position->clear();
  return QMainWindow::eventFilter(watched, event);
}

void TData_mult::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A run in progress, or its result, is never emptied by the window's coming back.
  if (!Running() && !event->spontaneous()) FormActivate();
}

// Resets every series to its name and look, and the axes to the default range: -4.55 Ga to today
// for time, 0.695 to 0.73 for 87Sr/86Sr and 0 to 0.5 for 87Rb/86Sr.
void TData_mult::FormActivate() {
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) {
    graph->SetPlotting(false);
    // names has ten entries, so Graph1 and Graph2 use only the first four.
    const int count = graph == Graph3 ? 10 : 4;
    // Named as the graph's settings list them.
    const char* const names[] = {"Système entier",          "Quatre fractions",
                                 "Après le deuxième fractionnement",
                                 "Isochrone actuelle (nouvelles fractions)",
                                 "Isochrone actuelle (premier fractionnement)",
                                 "Isochrone au premier fractionnement",
                                 "Isochrone des quatre fractions",
                                 "Isochrone au deuxième fractionnement",
                                 "Isochrone des nouvelles fractions",
                                 "Isochrone des fractions restées closes"};
    for (int n = 1; n <= count; ++n) {
      TSeries& s = graph->Series(n);
      s.SetSeriesName(QString::fromUtf8(names[n - 1]));
      s.Clear();
      s.SetShowLine(false);
      s.SetPointSize(1);  // raised to 2
      // Series 4 and 5 hold the present isochrons, whose fitted lines are drawn in kRed.
      if (n == 4 || n == 5) {
        s.SetRegressionLineColor(kRed);
        s.SetRegressionLineStyle(psSolid);
      }
      // Series 6 to 10 are the isochron lines drawn during a run: dotted, with circles of size 4,
      // kBlue for 6 and 7 and kRed for 8 to 10.
      if (n >= 6) {
        const TColor colour = n <= 7 ? kBlue : kRed;
        s.SetShowLine(true);
        s.SetLineStyle(psDot);
        s.SetLineColor(colour);
        s.SetPointColor(colour);
        s.SetPointShape(pt_Circle);
        s.SetPointSize(4);
      }
    }
  }
  auto range = [](TAxis& axis, double low, double high) {
    axis.SetAutoSizing(false);
    axis.SetAutoStepping(true);
    axis.SetMin(low);
    axis.SetMax(high);
  };
  range(Graph1->XAxis(), -4.55, 0);
  range(Graph1->YAxis(), 0.695, 0.73);
  range(Graph2->XAxis(), -4.55, 0);
  range(Graph2->YAxis(), 0, 0.5);
  range(Graph3->XAxis(), 0, 0.5);
  range(Graph3->YAxis(), 0.695, 0.73);
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(true);
}

void TData_mult::closeEvent(QCloseEvent* event) {
  // The window hides; a run in progress stops where it is.
  player_->Halt();
  event->accept();
}

// After a warning, hides the strip and gives back calcul and the readout.
void TData_mult::OKClick() {
  Avert->hide();
  calcul->show();
  SetReadout(true);
}

void TData_mult::Warn(const QString& text) {
  Avertis->setText(text);
  Avert->show();
}

void TData_mult::Quitter1Click() {
  close();
}

void TData_mult::copierlafigure1Click() {
  CopyGraph(CurrentGraph == 1 ? *Graph1 : CurrentGraph == 2 ? *Graph2 : *Graph3);
}

void TData_mult::EnregistrerClick() {
  SaveGraphPicture(CurrentGraph == 1 ? *Graph1 : CurrentGraph == 2 ? *Graph2 : *Graph3);
}

// Only ever widens the axis: a value not above rbMax_, NaN included, leaves it unchanged. The
// 87Rb/86Sr axis is Graph3's x axis and Graph2's y axis.
void TData_mult::GrowRb(double value) {
  if (!(value > rbMax_)) return;
  rbMax_ = value;
  Graph3->XAxis().SetMax(rbMax_);
  Graph2->YAxis().SetMax(rbMax_);
}

// Works like GrowRb for 87Sr/86Sr, which is the y axis of both Graph3 and Graph1.
void TData_mult::GrowSr(double value) {
  if (!(value > srMax_)) return;
  srMax_ = value;
  Graph3->YAxis().SetMax(srMax_);
  Graph1->YAxis().SetMax(srMax_);
}

// One state becomes one point in each graph under the same series number: Sr and Rb against date,
// and Sr against Rb.
void TData_mult::AddState(int series, double date, double s, double r) {
  Graph1->Series(series).AddPoint(date, s);
  Graph2->Series(series).AddPoint(date, r);
  Graph3->Series(series).AddPoint(r, s);
}

void TData_mult::calculClick() {
  // A click during a run is ignored.
  if (Running()) return;
  // Every field read before anything changes: a field that holds no number is said (by its
  // own message) and the window stays as it was.
  for (TNumSpinEdit* field : findChildren<TNumSpinEdit*>()) (void)field->Value();
  // A new run starts without the last one's results.
  Avert->hide();
  Avertis->clear();
  // emplace destroys any previous run before building the new one from the current fields.
  run_.emplace(Inputs());
  // The graphs are reset from the new run's reaches before its first step, and firstStep_ lets
  // that step set the date axes.
  ResetGraphs(*run_);
  firstStep_ = true;
  player_->Start();
}

}  // namespace halvora
