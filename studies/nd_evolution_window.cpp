#include "studies/nd_evolution_window.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/named.h"
#include "studies/model_controls.h"
#include "studies/study_graphs.h"

namespace halvora {

TNdEvolution::TNdEvolution(TDisplay& display, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("EvolutionNd"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window alone ends the program
  setWindowTitle(QStringLiteral("Néodyme et âges modèles"));
  TChromeNames names{nullptr, nullptr, "Copierlegraphique1", "copierlafigure1"};
  names.ViewNames = {"EpsilonNd1", "RapportNd1", "IsochroneNd1"};
  names.ViewTexts = {"εNd au cours du temps", "¹⁴³Nd/¹⁴⁴Nd au cours du temps",
                     "Diagramme isochrone Sm-Nd"};
  const TStudyChrome chrome = BuildStudyChrome(
      *this, display, names,
      {{{"εNd au cours du temps", "t (en Ga)", "εNd"},
        {"143Nd/144Nd au cours du temps", "t (en Ga)", "143Nd/144Nd"},
        {"Les réservoirs dans le diagramme isochrone", "147Sm/144Nd", "143Nd/144Nd"}}},
      {[this] { Quitter1Click(); }, [this] { CopyGraph(*Current()); },
       [this] { SaveGraphPicture(*Current(), windowTitle()); },
       [this](int number) { ShowGraph(number); },
       [this](TPlotGraph*, QPoint at) {
         if (!Running()) position->setText(PlotReadout(*Current(), at, 0));
       }});
  Quitter1 = chrome.Quitter;
  EpsilonNd1 = chrome.Views[0];
  RapportNd1 = chrome.Views[1];
  IsochroneNd1 = chrome.Views[2];
  Copierlegraphique1 = chrome.EditCopy;
  copierlafigure1 = chrome.PopupCopy;
  Enregistrerlegraphique1 = chrome.EditSave;
  Enregistrerlegraphique2 = chrome.PopupSave;
  graphs_ = chrome.Stack;
  Graph1 = chrome.Graphs[0];
  Graph2 = chrome.Graphs[1];
  Graph3 = chrome.Graphs[2];
  // The model ages are marks.
  for (TPlotGraph* graph : {Graph1, Graph2}) graph->Appearance().SetShowMarks(true);

  auto* central = new QWidget;
  auto* left = new QVBoxLayout;
  left->addWidget(chrome.GraphArea, 1);
  left->addWidget(BuildStrip());
  auto* layout = new QHBoxLayout(central);
  layout->addLayout(left, 1);
  layout->addWidget(BuildInputs());
  setCentralWidget(central);

  Timer1.setInterval(40);
  SetUpGraphs(TNdHistory(Settings()));
  ShowGraph(1);
}

QWidget* TNdEvolution::BuildInputs() {
  auto* inputs = Named(new QWidget, QStringLiteral("choix"));
  inputs->setMaximumWidth(400);
  auto* column = new QVBoxLayout(inputs);
  auto* history = new QGroupBox(QStringLiteral("Histoire de la croûte"));
  auto* form = new QFormLayout(history);
  const TNdSettings defaults;
  tCroute = ModelField(QStringLiteral("tCroute"), defaults.CrustGa, 0.1, 4.5, 0.1, 2,
                  QStringLiteral("Âge où la croûte se sépare du manteau appauvri, en milliards "
                                 "d'années"));
  SmNdCroute = ModelField(QStringLiteral("SmNdCroute"), defaults.CrustSmNd, 0.05, 0.19, 0.01, 3,
                     QStringLiteral("Rapport 147Sm/144Nd de la croûte (0,05 à 0,19\u00a0; "
                                    "CHUR\u00a0: 0,1967)"));
  tGranite = ModelField(QStringLiteral("tGranite"), defaults.GraniteGa, 0.01, 4.49, 0.1, 2,
                   QStringLiteral("Âge où la croûte fond et où le granite cristallise, en "
                                  "milliards d'années (plus jeune que la croûte)"));
  SmNdGranite = ModelField(QStringLiteral("SmNdGranite"), defaults.GraniteSmNd, 0.05, 0.2, 0.01, 3,
                      QStringLiteral("Rapport 147Sm/144Nd du granite, que la fusion peut changer "
                                     "(0,05 à 0,2\u00a0; manteau appauvri\u00a0: 0,2137)"));
  form->addRow(QStringLiteral("Croûte extraite (Ga)"), tCroute);
  form->addRow(QStringLiteral("147Sm/144Nd de la croûte"), SmNdCroute);
  form->addRow(QStringLiteral("Granite cristallisé (Ga)"), tGranite);
  form->addRow(QStringLiteral("147Sm/144Nd du granite"), SmNdGranite);
  column->addWidget(history);
  // A setting changed after a run: its results are no longer those of the settings shown.
  for (TNumSpinEdit* field : {tCroute, SmNdCroute, tGranite, SmNdGranite})
    field->OnChange = [this](TNumSpinEdit*) { ClearResults(); };

  auto* shown = new QGroupBox(QStringLiteral("Diagramme"));
  auto* views = new QVBoxLayout(shown);
  Vue = BuildViewChoice(
      *views, *shown,
      {{{"Epsilon", "εNd", "εNd de chaque réservoir au cours du temps (CHUR\u00a0: 0)"},
        {"Rapport", "¹⁴³Nd/¹⁴⁴Nd", "¹⁴³Nd/¹⁴⁴Nd de chaque réservoir au cours du temps"},
        {"Isochrone", "Isochrone Sm-Nd",
         "Les réservoirs à l'instant montré, ¹⁴³Nd/¹⁴⁴Nd en fonction de ¹⁴⁷Sm/¹⁴⁴Nd"}}},
      [this](int number) { ShowGraph(number); });
  column->addWidget(shown);

  Resultats = ConclusionLabel();
  // The conclusion takes the column's height left: a long one is never cut.
  column->addWidget(Resultats, 1);
  return inputs;
}

QFrame* TNdEvolution::BuildStrip() {
  const TRunStrip strip = BuildRunStrip(
      *this, QStringLiteral("Faire vivre le néodyme de la Terre, de sa formation à aujourd'hui"), Timer1,
      [this] { calculClick(); }, [this] { return Step(); });
  position = strip.Position;
  calcul = strip.Buttons.Calcul;
  Continuer = strip.Buttons.Continuer;
  Arreter = strip.Buttons.Arreter;
  player_ = strip.Player;
  return strip.Strip;
}

TPlotGraph* TNdEvolution::Current() const {
  return CurrentGraph == 1 ? Graph1 : CurrentGraph == 2 ? Graph2 : Graph3;
}

void TNdEvolution::ShowGraph(int number) {
  CurrentGraph = number;
  graphs_->setCurrentIndex(number - 1);
  (number == 1 ? EpsilonNd1 : number == 2 ? RapportNd1 : IsochroneNd1)->setChecked(true);
  Vue->button(number - 1)->setChecked(true);
}

TNdSettings TNdEvolution::Settings() const {
  TNdSettings s;
  s.CrustGa = double(tCroute->Value());
  s.CrustSmNd = double(SmNdCroute->Value());
  s.GraniteGa = double(tGranite->Value());
  s.GraniteSmNd = double(SmNdGranite->Value());
  return s;
}

void TNdEvolution::Quitter1Click() {
  close();
}

void TNdEvolution::closeEvent(QCloseEvent* event) {
  // The window hides; a run in progress stops where it is.
  player_->Halt();
  event->accept();
}

}  // namespace halvora
