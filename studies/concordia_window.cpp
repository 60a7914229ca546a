#include "studies/concordia_window.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/named.h"
#include "studies/study_graphs.h"

namespace halvora {

TConcordia::TConcordia(TDisplay& display, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Concordia"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window alone ends the program
  setWindowTitle(QStringLiteral("Concordia U-Pb\u00a0: zircons et perte de plomb"));
  TChromeNames names{nullptr, nullptr, "Copierlegraphique1", "copierlafigure1"};
  names.ViewNames = {"Wetherill1", "TeraWasserburg1", "Evolution1"};
  names.ViewTexts = {"Concordia de Wetherill", "Diagramme de Tera-Wasserburg",
                     "²⁰⁶Pb*/²³⁸U au cours du temps"};
  const TStudyChrome chrome = BuildStudyChrome(
      *this, display, names,
      {{{"Concordia de Wetherill", "207Pb*/235U", "206Pb*/238U"},
        {"Diagramme de Tera-Wasserburg", "238U/206Pb*", "207Pb*/206Pb*"},
        {"Plomb radiogénique des zircons", "t (en Ga)", "206Pb*/238U"}}},
      {[this] { Quitter1Click(); }, [this] { CopyGraph(*Current()); },
       [this] { SaveGraphPicture(*Current(), windowTitle()); },
       [this](int number) { ShowGraph(number); },
       [this](TPlotGraph*, QPoint at) {
         if (!Running()) position->setText(PlotReadout(*Current(), at, 0));
       }});
  Quitter1 = chrome.Quitter;
  Wetherill1 = chrome.Views[0];
  TeraWasserburg1 = chrome.Views[1];
  Evolution1 = chrome.Views[2];
  Copierlegraphique1 = chrome.EditCopy;
  copierlafigure1 = chrome.PopupCopy;
  Enregistrerlegraphique1 = chrome.EditSave;
  Enregistrerlegraphique2 = chrome.PopupSave;
  graphs_ = chrome.Stack;
  Graph1 = chrome.Graphs[0];
  Graph2 = chrome.Graphs[1];
  Graph3 = chrome.Graphs[2];
  // The concordia's ages, the chord's ends and the ellipses are marks.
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
  Code->setEnabled(false);
  connect(Pertes, &QComboBox::currentIndexChanged, this,
          [this](int index) { Code->setEnabled(index == 1); });
  form->addRow(QStringLiteral("Code du tirage"), Code);
  column->addWidget(history);

  auto* analysis = new QGroupBox(QStringLiteral("Analyse"));
  auto* a = new QFormLayout(analysis);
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

QFrame* TConcordia::BuildStrip() {
  const TRunStrip strip = BuildRunStrip(
      *this, QStringLiteral("Faire vivre les zircons de t1 à aujourd'hui"), Timer1,
      [this] { calculClick(); }, [this] { return Step(); });
  position = strip.Position;
  calcul = strip.Buttons.Calcul;
  Continuer = strip.Buttons.Continuer;
  Arreter = strip.Buttons.Arreter;
  player_ = strip.Player;
  return strip.Strip;
}

TPlotGraph* TConcordia::Current() const {
  return CurrentGraph == 1 ? Graph1 : CurrentGraph == 2 ? Graph2 : Graph3;
}

void TConcordia::ShowGraph(int number) {
  CurrentGraph = number;
  graphs_->setCurrentIndex(number - 1);
  (number == 1 ? Wetherill1 : number == 2 ? TeraWasserburg1 : Evolution1)->setChecked(true);
  Vue->button(number - 1)->setChecked(true);
}

TZirconSettings TConcordia::Settings() const {
  TZirconSettings s;
  s.T1Ga = double(t1->Value());
  s.T2Ga = double(t2->Value());
  s.Count = int(Zircons->Value());
  s.RandomLosses = Pertes->currentIndex() == 1;
  s.Code = Code->text().trimmed().isEmpty() ? QStringLiteral("1") : Code->text().trimmed();
  s.Precision = double(Precision->Value()) / 100;
  return s;
}

void TConcordia::Quitter1Click() {
  close();
}

void TConcordia::closeEvent(QCloseEvent* event) {
  // The window hides; a run in progress stops where it is.
  player_->Halt();
  event->accept();
}

}  // namespace halvora
