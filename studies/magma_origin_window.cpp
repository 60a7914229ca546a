#include "studies/magma_origin_window.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/named.h"
#include "plot/design/plot_edit.h"
#include "studies/study_graphs.h"

namespace halvora {

namespace {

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

struct TGraphLook {
  const char* Title;
  const char* XTitle;
  double XMin, XMax;
  const char* YTitle;
  double YMin, YMax;
};
constexpr TGraphLook kLooks[] = {
    {"Variation du rapport isotopique du Strontium", "t (en Ga)", -4.55, 0, "87Sr/86Sr", 0.695,
     0.73},
    {"Variation du Rubidium", "t (en Ga)", -4.55, 0, "87Rb/86Sr", 0, 1.5},
    {"Rapports isotopiques", "87Rb/86Sr", 0, 1.5, "87Sr/86Sr", 0.695, 0.73},
};

}  // namespace

Tdifferenc::Tdifferenc(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("differenc"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window alone ends the program
  setWindowTitle(QStringLiteral("Rapport isotopique du Sr et origine des magmas"));

  // Menus.
  Quitter1 = menuBar()->addAction(QStringLiteral("Quitter"));
  Quitter1->setObjectName(QStringLiteral("Quitter1"));
  connect(Quitter1, &QAction::triggered, this, &Tdifferenc::Quitter1Click);
  QMenu* view = menuBar()->addMenu(QStringLiteral("Affichage"));
  view->setObjectName(QStringLiteral("Affichage1"));
  auto* views = new QActionGroup(this);
  const char* viewNames[] = {"Srft1", "Rbft1", "SrfRb1"};
  const char* viewTexts[] = {"Sr f(t)", "Rb f(t)", "Sr f(Rb)"};
  QAction* viewActions[3];
  for (int i = 0; i < 3; ++i) {
    viewActions[i] = view->addAction(QString::fromUtf8(viewTexts[i]));
    viewActions[i]->setObjectName(QString::fromLatin1(viewNames[i]));
    viewActions[i]->setCheckable(true);
    views->addAction(viewActions[i]);
    connect(viewActions[i], &QAction::triggered, this, [this, i] { ShowGraph(i + 1); });
  }
  Srft1 = viewActions[0];
  Rbft1 = viewActions[1];
  SrfRb1 = viewActions[2];
  QMenu* edit = menuBar()->addMenu(QStringLiteral("Edition"));
  edit->setObjectName(QStringLiteral("Edition1"));
  copierlafigure1 = edit->addAction(QStringLiteral("Copier le graphique"));
  copierlafigure1->setObjectName(QStringLiteral("copierlafigure1"));
  connect(copierlafigure1, &QAction::triggered, this, &Tdifferenc::copierlafigure1Click);
  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  copierlegraphique1 = PopupMenu1->addAction(QStringLiteral("copier le &graphique"));
  copierlegraphique1->setObjectName(QStringLiteral("copierlegraphique1"));
  connect(copierlegraphique1, &QAction::triggered, this, &Tdifferenc::copierlafigure1Click);
  Enregistrerlegraphique1 = edit->addAction(QStringLiteral("&Enregistrer le graphique…"));
  Enregistrerlegraphique1->setObjectName(QStringLiteral("Enregistrerlegraphique1"));
  connect(Enregistrerlegraphique1, &QAction::triggered, this, &Tdifferenc::EnregistrerClick);
  Enregistrerlegraphique2 = PopupMenu1->addAction(QStringLiteral("&Enregistrer le graphique…"));
  Enregistrerlegraphique2->setObjectName(QStringLiteral("Enregistrerlegraphique2"));
  connect(Enregistrerlegraphique2, &QAction::triggered, this, &Tdifferenc::EnregistrerClick);

  // The graphs, one above the other.
  auto* central = new QWidget;
  setCentralWidget(central);
  central->setMouseTracking(true);
  auto* graphArea = new QWidget;
  graphs_ = new QStackedLayout(graphArea);
  TPlotGraph** graphs[] = {&Graph1, &Graph2, &Graph3};
  QWidget** panels[] = {&gr1, &gr2, &gr3};
  const char* graphNames[] = {"Graph1", "Graph2", "Graph3"};
  const char* panelNames[] = {"gr1", "gr2", "gr3"};
  for (int i = 0; i < 3; ++i) {
    *panels[i] = Named(new QWidget, panelNames[i]);
    TPlotGraph* graph = Named(new TPlotGraph, graphNames[i]);
    *graphs[i] = graph;
    auto* layout = new QVBoxLayout(*panels[i]);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(graph);
    graphs_->addWidget(*panels[i]);
    graph->setMouseTracking(true);
    graph->SetDragAllowed(false);
    graph->SetPlotting(false);
    graph->Appearance().SetGraphTitle(QString::fromUtf8(kLooks[i].Title));
    graph->XAxis().SetTitle(QString::fromUtf8(kLooks[i].XTitle));
    graph->YAxis().SetTitle(QString::fromUtf8(kLooks[i].YTitle));
    graph->OnMouseMove = [this](TPlotGraph* over, QMouseEvent* e) {
      Readout(over, e->position().toPoint());
    };
    graph->OnMouseDown = [this](TPlotGraph*, QMouseEvent* e) {
      if (e->button() == Qt::RightButton) PopupMenu1->popup(e->globalPosition().toPoint());
    };
    graph->OnDblClick = [this](TPlotGraph* clicked) { EditGraph(this, *clicked); };
  }
  SetAxes();
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->SetPlotting(true);

  // The bottom strip: the readout, the warning, "calcul".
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
  strip->addWidget(Avert, 1);
  strip->addStretch(0);
  strip->addWidget(calcul);

  // The fractionations, on the right.
  choix = Named(new QWidget, "choix");
  choix->setMouseTracking(true);
  auto* inputs = new QVBoxLayout(choix);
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
  choix->setFixedWidth(std::max(201, choix->sizeHint().width()));

  auto* left = new QVBoxLayout;
  left->addWidget(graphArea, 1);
  left->addWidget(Panel1);
  auto* layout = new QHBoxLayout(central);
  layout->addLayout(left, 1);
  layout->addWidget(choix);
  for (QWidget* w : {static_cast<QWidget*>(Panel1), choix, central}) w->installEventFilter(this);
  ShowGraph(1);
}

void Tdifferenc::SetAxes() {
  TPlotGraph* graphs[] = {Graph1, Graph2, Graph3};
  for (int i = 0; i < 3; ++i) {
    for (TAxis* axis : {&graphs[i]->XAxis(), &graphs[i]->YAxis()}) {
      const bool x = axis == &graphs[i]->XAxis();
      axis->SetAutoStepping(true);
      axis->SetAutoSizing(false);
      axis->SetMin(x ? kLooks[i].XMin : kLooks[i].YMin);
      axis->SetMax(x ? kLooks[i].XMax : kLooks[i].YMax);
    }
  }
}

void Tdifferenc::ShowGraph(int number) {
  CurrentGraph = number;
  graphs_->setCurrentIndex(number - 1);
  QAction* entries[] = {Srft1, Rbft1, SrfRb1};
  entries[number - 1]->setChecked(true);
}

TPlotGraph* Tdifferenc::Current() const {
  TPlotGraph* graphs[] = {Graph1, Graph2, Graph3};
  return graphs[CurrentGraph - 1];
}

TFractionation Tdifferenc::Fractionation(int index) const {
  TNumSpinEdit* fields[3][3] = {{tf1, pc1, RbSr1}, {tf2, pc2, RbSr2}, {tf3, pc3, RbSr3}};
  TFractionation f;
  f.Date = static_cast<double>(fields[index][0]->Value());
  f.Percent = static_cast<double>(fields[index][1]->Value());
  f.RbSr = static_cast<double>(fields[index][2]->Value());
  f.Active = index == 0 || (index == 1 ? Actif2 : Actif3)->isChecked();
  f.Source = index == 0 ? 0 : (index == 1 ? sources2_ : sources3_)->checkedId();
  return f;
}

void Tdifferenc::calculClick() {
  const std::array<TFractionation, 3> fractionations = {Fractionation(0), Fractionation(1),
                                                        Fractionation(2)};
  TPlotGraph* graphs[] = {Graph1, Graph2, Graph3};
  for (TPlotGraph* graph : graphs) {
    graph->SetPlotting(false);
    for (int n = 1; n <= 4; ++n) {
      TSeries& s = graph->Series(n);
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
  for (int n = 0; n < 4; ++n) {
    for (const TReservoirState& state : evolution.Reservoirs[n]) {
      Graph1->Series(n + 1).AddPoint(state.T, state.Sr);
      Graph2->Series(n + 1).AddPoint(state.T, state.Rb);
      Graph3->Series(n + 1).AddPoint(state.Rb, state.Sr);
    }
  }
  if (!evolution.Warning.isEmpty()) {
    Avertis->setText(evolution.Warning);
    Avert->show();
  }
  for (TPlotGraph* graph : graphs) graph->SetPlotting(true);
}

void Tdifferenc::OKClick() {
  Avert->hide();
}

void Tdifferenc::copierlafigure1Click() {
  CopyGraph(*Current());
}

void Tdifferenc::EnregistrerClick() {
  SaveGraphPicture(*Current());
}

void Tdifferenc::Quitter1Click() {
  close();
}

void Tdifferenc::Readout(TPlotGraph*, QPoint at) {
  position->setText(PlotReadout(*Current(), at, 4));
}

bool Tdifferenc::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) position->clear();
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace halvora
