/*
 * Builds the neodymium evolution window by passing BuildModelWindow its name, title, three view
 * names, graph titles and two callbacks, then adds its own input column and graph setup.
 * BuildInputs creates the four crust and granite fields from the TNdSettings defaults, plus the
 * view choice and the conclusion label. Settings reads those fields back into a TNdSettings. Any
 * edit to a field clears the shown results, so a conclusion on screen always belongs to the values
 * in the fields.
 */
#include "studies/nd_evolution_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/named.h"
#include "studies/model_controls.h"
#include "studies/study_graphs.h"

namespace halvora {

TNdEvolution::TNdEvolution(TDisplay& display, QWidget* parent) : TModelWindow(parent) {
  // The returned actions come in the order of the view names given here, so views[0] to views[2]
  // line up with EpsilonNd1, RapportNd1 and IsochroneNd1. The two lambdas hand calculClick and
  // Step over as the window's run callbacks.
  const std::array<QAction*, 3> views = BuildModelWindow(
      display,
      {"EvolutionNd",
       QStringLiteral("Néodyme et âges modèles"),
       {"EpsilonNd1", "RapportNd1", "IsochroneNd1"},
       {"εNd au cours du temps", "¹⁴³Nd/¹⁴⁴Nd au cours du temps", "Diagramme isochrone Sm-Nd"},
       {{{"εNd au cours du temps", "t (en Ga)", "εNd"},
         {"143Nd/144Nd au cours du temps", "t (en Ga)", "143Nd/144Nd"},
         {"Les réservoirs dans le diagramme isochrone", "147Sm/144Nd", "143Nd/144Nd"}}},
       QStringLiteral("Faire vivre le néodyme de la Terre, de sa formation à aujourd'hui")},
      [this] { calculClick(); }, [this] { return Step(); });
  EpsilonNd1 = views[0];
  RapportNd1 = views[1];
  IsochroneNd1 = views[2];
  // The model ages are marks.
  for (TPlotGraph* graph : {Graph1, Graph2}) graph->Appearance().SetShowMarks(true);
  // BuildInputs must come before Settings on the next line, because Settings reads the four fields
  // it creates. On this first call those fields still hold the TNdSettings defaults.
  SetInputs(BuildInputs());
  // The graphs get their axes and curve names from a history of the default settings, so they are
  // set up before any run.
  SetUpGraphs(TNdHistory(Settings()));
  // Graph 1, the εNd view, is shown first.
  ShowGraph(1);
}

QWidget* TNdEvolution::BuildInputs() {
  auto* inputs = Named(new QWidget, QStringLiteral("choix"));
  inputs->setMaximumWidth(400);
  auto* column = new QVBoxLayout(inputs);
  auto* history = new QGroupBox(QStringLiteral("Histoire de la croûte"));
  auto* form = new QFormLayout(history);
  // A default-constructed TNdSettings gives each field its start value, so the fields and
  // Settings() begin by describing the same history.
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
  // Picking an entry calls ShowGraph with the number BuildViewChoice gives it. The entries are
  // listed in the order of graphs 1 to 3.
  Vue = BuildViewChoice(
      *views, *shown,
      {{{"Epsilon", "εNd", "εNd de chaque réservoir au cours du temps (CHUR\u00a0: 0)"},
        {"Rapport", "¹⁴³Nd/¹⁴⁴Nd", "¹⁴³Nd/¹⁴⁴Nd de chaque réservoir au cours du temps"},
        {"Isochrone", "Isochrone Sm-Nd",
         "Les réservoirs à l'instant montré, ¹⁴³Nd/¹⁴⁴Nd en fonction de ¹⁴⁷Sm/¹⁴⁴Nd"}}},
      [this](int number) { ShowGraph(number); });
  column->addWidget(shown);

  // Resultats is the label that receives the conclusion text.
  Resultats = ConclusionLabel();
  // The conclusion takes the column's height left: a long one is never cut.
  column->addWidget(Resultats, 1);
  return inputs;
}

// Reads the four fields afresh on each call and converts each value to double. A field that raises
// while being read stops the function before return, so a caller gets either a complete
// TNdSettings or the exception, never a partly filled one.
TNdSettings TNdEvolution::Settings() const {
  TNdSettings s;
  s.CrustGa = double(tCroute->Value());
  s.CrustSmNd = double(SmNdCroute->Value());
  s.GraniteGa = double(tGranite->Value());
  s.GraniteSmNd = double(SmNdGranite->Value());
  return s;
}

}  // namespace halvora
