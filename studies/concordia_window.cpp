/*
 * Builds the concordia window: the model window's three graphs with their menu views, a column of
 * inputs, and the reading of those inputs into settings. The constructor draws the empty diagrams
 * for the fields' default ages before any run. The "Calcul" action is routed to calculClick and
 * each of the player's steps to Step. Every later edit of an input clears the last run's results,
 * so the results shown always match the settings shown.
 */
#include "studies/concordia_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/named.h"
#include "studies/study_graphs.h"

namespace halvora {

TConcordia::TConcordia(TDisplay& display, QWidget* parent) : TModelWindow(parent) {
  const std::array<QAction*, 3> views = BuildModelWindow(
      display,
      {"Concordia",
       QStringLiteral("Concordia U-Pb\u00a0: zircons et perte de plomb"),
       {"Wetherill1", "TeraWasserburg1", "Evolution1"},
       {"Concordia de Wetherill", "Diagramme de Tera-Wasserburg", "²⁰⁶Pb*/²³⁸U au cours du temps"},
       {{{"Concordia de Wetherill", "207Pb*/235U", "206Pb*/238U"},
         {"Diagramme de Tera-Wasserburg", "238U/206Pb*", "207Pb*/206Pb*"},
         {"Plomb radiogénique des zircons", "t (en Ga)", "206Pb*/238U"}}},
       QStringLiteral("Faire vivre les zircons de t1 à aujourd'hui")},
      [this] { calculClick(); }, [this] { return Step(); });
  // The actions come back in the order of the graphs: Wetherill is graph 1, Tera-Wasserburg graph
  // 2, and time graph 3.
  Wetherill1 = views[0];
  TeraWasserburg1 = views[1];
  Evolution1 = views[2];
  // The concordia's ages, the chord's ends and the ellipses are marks.
  for (TPlotGraph* graph : {Graph1, Graph2}) graph->Appearance().SetShowMarks(true);
  SetInputs(BuildInputs());
  // The fields hold ages in Ga and the history wants Ma, hence the factor 1000. Drawing the axes
  // and the concordia now means the diagrams are not blank before the first run.
  SetUpGraphs(TZirconHistory{Settings().T1Ga * 1000, Settings().T2Ga * 1000, {}});
  ShowGraph(1);
}

QWidget* TConcordia::BuildInputs() {
  auto* inputs = Named(new QWidget, QStringLiteral("choix"));
  inputs->setMaximumWidth(400);
  auto* column = new QVBoxLayout(inputs);
  auto* history = new QGroupBox(QStringLiteral("Histoire des zircons"));
  auto* form = new QFormLayout(history);
  const TZirconSettings defaults;
  // Each field's default comes from a default-constructed TZirconSettings, so the window and the
  // run agree on their starting values.
  t1 = ModelField(QStringLiteral("t1"), defaults.T1Ga, 0.01, 4.56, 0.1, 2,
             QStringLiteral("Âge de cristallisation des zircons, en milliards d'années"));
  t2 = ModelField(QStringLiteral("t2"), defaults.T2Ga, 0, 4.5, 0.1, 2,
             QStringLiteral("Âge de la perte de plomb, en milliards d'années (0\u00a0: aucune perte)"));
  Zircons = ModelField(QStringLiteral("Zircons"), defaults.Count, 3, 30, 1, 0,
                  QStringLiteral("Nombre de zircons analysés (3 à 30)"));
  form->addRow(QStringLiteral("Cristallisation t1 (Ga)"), t1);
  form->addRow(QStringLiteral("Perte de plomb t2 (Ga)"), t2);
  form->addRow(QStringLiteral("Nombre de zircons"), Zircons);
  Pertes = Named(new QComboBox, QStringLiteral("Pertes"));
  Pertes->addItems({QStringLiteral("réparties régulièrement"), QStringLiteral("au hasard")});
  Pertes->setToolTip(QStringLiteral("Part du plomb radiogénique perdue par chaque zircon à t2"));
  form->addRow(QStringLiteral("Pertes de plomb"), Pertes);
  Code = Named(new QLineEdit(defaults.Code), QStringLiteral("Code"));
  Code->setToolTip(QStringLiteral("Le même code donne les mêmes pertes et les mêmes mesures"));
  // The code only matters for random losses, so it is enabled just while "au hasard" (index 1) is
  // chosen. Settings still reads it whatever the choice.
  Code->setEnabled(false);
  connect(Pertes, &QComboBox::currentIndexChanged, this,
          [this](int index) { Code->setEnabled(index == 1); });
  form->addRow(QStringLiteral("Code du tirage"), Code);
  column->addWidget(history);

  auto* analysis = new QGroupBox(QStringLiteral("Analyse"));
  auto* a = new QFormLayout(analysis);
  // The field shows a percentage and Settings divides it by 100: 0.5 in the field gives a
  // precision of 0.005.
  Precision = ModelField(QStringLiteral("Precision"), defaults.Precision * 100, 0.01, 5, 0.1, 2,
                    QStringLiteral("Précision des rapports mesurés\u00a0: 1σ relatif, en\u00a0%"));
  a->addRow(QStringLiteral("Précision (1σ, %)"), Precision);
  // A setting changed after a run: its results are no longer those of the settings shown.
  for (TNumSpinEdit* field : {t1, t2, Zircons, Precision})
    field->OnChange = [this](TNumSpinEdit*) { ClearResults(); };
  connect(Pertes, &QComboBox::currentIndexChanged, this, [this] { ClearResults(); });
  connect(Code, &QLineEdit::textEdited, this, [this] { ClearResults(); });
  // One view a line: their names are never cut in the column's width.
  auto* views = new QVBoxLayout;
  // The three views of the Affichage menu: the choice always says which one is shown.
  Vue = BuildViewChoice(*views, *analysis,
                        {{{"Wetherill", "Wetherill", "²⁰⁶Pb*/²³⁸U en fonction de ²⁰⁷Pb*/²³⁵U"},
                          {"TeraWasserburg", "Tera-Wasserburg",
                           "²⁰⁷Pb*/²⁰⁶Pb* en fonction de ²³⁸U/²⁰⁶Pb*"},
                          {"Evolution", "Temps", "²⁰⁶Pb*/²³⁸U de chaque zircon au cours du temps"}}},
                        [this](int number) { ShowGraph(number); });
  a->addRow(QStringLiteral("Diagramme"), views);
  column->addWidget(analysis);

  Resultats = ConclusionLabel();
  // The conclusion takes the column's height left: a long one is never cut.
  column->addWidget(Resultats, 1);
  return inputs;
}

TZirconSettings TConcordia::Settings() const {
  TZirconSettings s;
  // Each Value() is read directly; as the header says, a field that holds no number raises here,
  // before any setting is used.
  s.T1Ga = double(t1->Value());
  s.T2Ga = double(t2->Value());
  s.Count = int(Zircons->Value());
  s.RandomLosses = Pertes->currentIndex() == 1;
  // A blank or all-space code is read as "1", so it draws the same losses as the code "1".
  s.Code = Code->text().trimmed().isEmpty() ? QStringLiteral("1") : Code->text().trimmed();
  s.Precision = double(Precision->Value()) / 100;
  return s;
}

}  // namespace halvora
