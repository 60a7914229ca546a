/*
 * Builds the 40Ar/39Ar window: a model-window frame with three views (age spectrum, inverse
 * isochron, argon in the grain), a column of inputs and a conclusion label. Any input change
 * clears the results through ClearResults. Settings reads the fields back into a TArgonSettings.
 * It serves both for the empty graphs shown on opening and for each run that calculClick starts.
 */
#include "studies/argon_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/named.h"
#include "studies/study_graphs.h"

namespace halvora {

TArArDating::TArArDating(TDisplay& display, QWidget* parent) : TModelWindow(parent) {
  // The frame gets the three views' names, titles and axis labels, calculClick as the action of
  // the calculation, and Step as the function that advances a run. The actions it returns are kept
  // as the three view entries.
  const std::array<QAction*, 3> views = BuildModelWindow(
      display,
      {"ArAr",
       QStringLiteral("⁴⁰Ar/³⁹Ar par paliers"),
       {"Spectre1", "Isochrone1", "Profil1"},
       {"Spectre d'âges", "Isochrone inverse", "Argon dans le grain"},
       {{{"Spectre d'âges", "39Ar libéré (%)", "âge apparent (Ma)"},
         {"Isochrone inverse", "39Ar/40Ar", "36Ar/40Ar"},
         {"Argon radiogénique dans le grain", "position (0\u00a0: bord, 1\u00a0: cœur)",
          "âge apparent (Ma)"}}},
       QStringLiteral("Faire vivre le minéral de t1 à aujourd'hui, puis le chauffer au four")},
      [this] { calculClick(); }, [this] { return Step(); });
  Spectre1 = views[0];
  Isochrone1 = views[1];
  Profil1 = views[2];
  // The bars, air's point and the furnace depth are all drawn as marks, so every graph must show
  // marks.
  for (TPlotGraph* graph : {Graph1, Graph2, Graph3}) graph->Appearance().SetShowMarks(true);
  SetInputs(BuildInputs());
  // The graphs are sized from the default history, so the window opens on ready axes before any
  // run.
  SetUpGraphs(TArgonHistory(Settings()));
  ShowGraph(1);
}

QWidget* TArArDating::BuildInputs() {
  auto* inputs = Named(new QWidget, QStringLiteral("choix"));
  inputs->setMaximumWidth(400);
  auto* column = new QVBoxLayout(inputs);
  // Default-built settings give every field its starting value.
  const TArgonSettings d;
  auto* history = new QGroupBox(QStringLiteral("Histoire du minéral"));
  auto* form = new QFormLayout(history);
  t1 = ModelField(QStringLiteral("t1"), d.T1Ga, 0.01, 4.5, 0.1, 2,
                  QStringLiteral("Âge de cristallisation du minéral, en milliards d'années"));
  t2 = ModelField(QStringLiteral("t2"), d.T2Ga, 0, 4.49, 0.1, 2,
                  QStringLiteral("Âge du réchauffement, en milliards d'années (0\u00a0: aucun)"));
  // Loss is shown in percent but kept as a share, hence ×100 here and /100 in Settings: 0.3 shows
  // as 30. Precision is handled the same way.
  Perte = ModelField(QStringLiteral("Perte"), 100 * d.LossShare, 0, 100, 5, 0,
                     QStringLiteral("Part de l'argon radiogénique perdue au réchauffement, en\u00a0%"));
  Exces = Named(new QCheckBox(QStringLiteral("Argon en excès")), QStringLiteral("Exces"));
  Exces->setToolTip(QStringLiteral("Le minéral a piégé de l'⁴⁰Ar venu d'ailleurs"));
  form->addRow(QStringLiteral("Cristallisation t1 (Ga)"), t1);
  form->addRow(QStringLiteral("Réchauffement t2 (Ga)"), t2);
  form->addRow(QStringLiteral("Argon perdu à t2 (%)"), Perte);
  form->addRow(Exces);
  column->addWidget(history);

  auto* measure = new QGroupBox(QStringLiteral("Irradiation et mesure"));
  auto* m = new QFormLayout(measure);
  J = ModelField(QStringLiteral("J"), d.J, 0.0001, 0.05, 0.0005, 4,
                 QStringLiteral("Le paramètre d'irradiation J, trouvé grâce au standard"));
  IncertitudeJ = ModelField(QStringLiteral("IncertitudeJ"), d.JPercent, 0.01, 5, 0.05, 2,
                            QStringLiteral("L'incertitude de J (1σ), en\u00a0%"));
  Paliers = ModelField(QStringLiteral("Paliers"), d.Steps, 3, 40, 1, 0,
                       QStringLiteral("Nombre de paliers de chauffage (3 à 40)"));
  Code = Named(new QLineEdit(d.Code), QStringLiteral("Code"));
  Code->setToolTip(QStringLiteral("Le même code donne les mêmes mesures"));
  Precision = ModelField(QStringLiteral("Precision"), 100 * d.Precision, 0.01, 5, 0.1, 2,
                         QStringLiteral("Précision des mesures des isotopes\u00a0: 1σ relatif, en\u00a0%"));
  m->addRow(QStringLiteral("J"), J);
  m->addRow(QStringLiteral("Incertitude de J (1σ, %)"), IncertitudeJ);
  m->addRow(QStringLiteral("Paliers"), Paliers);
  m->addRow(QStringLiteral("Code du tirage"), Code);
  m->addRow(QStringLiteral("Précision (1σ, %)"), Precision);
  column->addWidget(measure);
  // A change to any number, to the excess box or to the code drops the current results.
  // ClearResults ignores changes while a run plays.
  for (TNumSpinEdit* field : {t1, t2, Perte, J, IncertitudeJ, Paliers, Precision})
    field->OnChange = [this](TNumSpinEdit*) { ClearResults(); };
  connect(Exces, &QCheckBox::toggled, this, [this] { ClearResults(); });
  connect(Code, &QLineEdit::textEdited, this, [this] { ClearResults(); });

  auto* shown = new QGroupBox(QStringLiteral("Diagramme"));
  auto* views = new QVBoxLayout(shown);
  Vue = BuildViewChoice(
      *views, *shown,
      {{{"Spectre", "Spectre d'âges", "L'âge apparent de chaque palier, en fonction de l'³⁹Ar libéré"},
        {"Isochrone", "Isochrone inverse",
         "³⁶Ar/⁴⁰Ar en fonction de ³⁹Ar/⁴⁰Ar\u00a0: l'âge et l'argon piégé"},
        {"Profil", "Argon dans le grain", "L'âge apparent de l'argon du bord au cœur des grains"}}},
      [this](int number) { ShowGraph(number); });
  column->addWidget(shown);

  Resultats = ConclusionLabel();
  // The column's settings leave it less room than the other models': an 800 × 600 screen holds
  // it all, the conclusion taking the height left.
  Resultats->setMinimumHeight(80);
  // The stretch factor of 1 gives the conclusion whatever height the settings leave.
  column->addWidget(Resultats, 1);
  return inputs;
}

TArgonSettings TArArDating::Settings() const {
  TArgonSettings s;
  s.T1Ga = double(t1->Value());
  s.T2Ga = double(t2->Value());
  s.LossShare = double(Perte->Value()) / 100;
  s.Excess = Exces->isChecked();
  s.J = double(J->Value());
  s.JPercent = double(IncertitudeJ->Value());
  s.Steps = int(Paliers->Value());
  // A blank code falls back to "1". Since the same code gives the same measures, leaving it empty
  // repeats code 1's draw.
  s.Code = Code->text().trimmed().isEmpty() ? QStringLiteral("1") : Code->text().trimmed();
  s.Precision = double(Precision->Value()) / 100;
  return s;
}

}  // namespace halvora
