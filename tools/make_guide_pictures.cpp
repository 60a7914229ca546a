// Makes the pictures of the guide from the program's own windows (run under Xvfb, from the
// project's root):
//   make_guide_pictures html/images
// Each picture is a window as a user sees it, in one simulation or study, at 1000 × 700 and
// saved 800 pixels wide.

#include <QAction>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "app/main_window.h"
#include "app/program.h"
#include "platform/application.h"
#include "platform/format.h"
#include "platform/preferences.h"
#include "studies/argon_window.h"
#include "studies/concordia_window.h"
#include "studies/core/exercise.h"
#include "studies/magma_origin_window.h"
#include "studies/nd_evolution_window.h"
#include "studies/reopened_window.h"
#include "studies/results_window.h"
#include "tools/typed_samples.h"
#include "tools/window_pictures.h"

using namespace halvora;

namespace {

void Save(QWidget& window, const QString& folder, const char* name) {
  tools::SaveWindow(window, folder, QString::fromLatin1(name), 300, 800);
}

}  // namespace

int main(int argc, char** argv) {
  THalvoraApplication application(argc, argv);
  halvora::prefs::SetEnabled(false);  // pictures of the defaults, the user's settings untouched
  application.LoadFrenchTranslation();
  const QString folder = tools::OutputFolder(argc, argv, "make_guide_pictures");
  if (folder.isEmpty()) return 2;
  SetDecimalSeparator(QLatin1Char(','));  // as on a French desktop

  const QList<QWidget*> forms = CreateForms();
  auto* main = qobject_cast<TForm1*>(forms[0]);
  main->resize(1000, 700);
  main->show();
  tools::Wait(200);
  struct TShot {
    const char* Item;
    int Position;
    const char* Name;
  } shots[] = {
      {"N238U1", 4468, "loi_uranium238"},      {"N40K2", 5000, "loi_potassium40"},
      {"Avecle14C1", 2292, "carbone14"},       {"mthodeKAr1", 5000, "potassium_argon"},
      {"U238etU2351", 5449, "nucleosynthese"}, {"mthodeRbSr1", 1000, "rubidium_strontium"},
      {"UetPb1", 4550, "plomb_plomb"},
  };
  for (const TShot& shot : shots) {
    main->findChild<QAction*>(QString::fromLatin1(shot.Item))->trigger();
    main->ScrollBar1->setValue(shot.Position);
    Save(*main, folder, shot.Name);
  }

  // The uranium law with its atoms decaying at random, past two half-lives.
  main->Desintegrationsauhasard1->trigger();
  main->N238U1->trigger();
  for (int p = 0; p <= 9000; p += 30) main->ScrollBar1->setValue(p);
  Save(*main, folder, "loi_hasard");
  main->Desintegrationsauhasard1->trigger();

  // The results table: five samples of a granite, fitted.
  auto* table = qobject_cast<TTableau*>(forms[3]);
  table->resize(1000, 700);
  table->Study = TStudy::RbSr;
  table->ConfigureTable();
  table->show();
  tools::TypeSamples(*table, {{"0,52", "0,7114"},
                              {"2,1", "0,7338"},
                              {"4,9", "0,7736"},
                              {"9,8", "0,8432"},
                              {"14,6", "0,9114"}});
  Save(*table, folder, "tableau_resultats");
  // The zircons of a class exercise, with their errors and ρ, fitted.
  table->Study = TStudy::UPb;
  table->ConfigureTable();
  table->Incertitudes1->trigger();
  const TExercise zircons = GenerateExercise(QStringLiteral("UP-4Z8K"), 
      TExerciseSettings{.Study = TStudy::UPb, .Samples = 8, .Precision = 0.003});
  std::vector<QByteArray> cells;
  for (const QStringList& row : ExerciseRows(zircons, true))
    for (const QString& cell : row) cells.push_back(cell.toLatin1());
  std::vector<tools::TSample> samples;
  for (std::size_t i = 0; i + 4 < cells.size(); i += 5) {
    samples.emplace_back();
    for (std::size_t c = 0; c < 5; ++c) samples.back().push_back(cells[i + c].constData());
  }
  tools::TypeSamples(*table, samples);
  Save(*table, folder, "tableau_zircons");
  table->hide();

  auto* magma = qobject_cast<Tdifferenc*>(forms[4]);
  magma->resize(1000, 700);
  magma->show();
  magma->calcul->click();
  Save(*magma, folder, "origine_magmas");
  magma->SrfRb1->trigger();
  Save(*magma, folder, "origine_magmas_isochrone");
  magma->hide();

  // The reopened systems, run to their end, "Continuer" pressed at each pause.
  auto* reopened = qobject_cast<TData_mult*>(forms[5]);
  reopened->resize(1000, 700);
  reopened->show();
  reopened->Timer1.setInterval(0);
  QTimer presser;
  presser.setInterval(5);
  QObject::connect(&presser, &QTimer::timeout, [reopened] {
    if (reopened->Continuer->isVisible()) reopened->Continuer->click();
  });
  presser.start();
  reopened->calcul->click();
  while (reopened->Running()) tools::Wait(5);
  presser.stop();
  Save(*reopened, folder, "reouverture");

  // The zircons of the concordia window: at the loss, then measured, in both diagrams.
  auto* concordia = qobject_cast<TConcordia*>(forms[6]);
  concordia->resize(1000, 700);
  concordia->show();
  concordia->Timer1.setInterval(0);
  concordia->calcul->click();
  while (!concordia->Continuer->isVisible()) tools::Wait(5);
  concordia->Continuer->click();
  while (!concordia->Continuer->isVisible()) tools::Wait(5);
  Save(*concordia, folder, "concordia_perte");
  concordia->Player().Halt();
  concordia->calcul->click();
  QObject::connect(&presser, &QTimer::timeout, [concordia] {
    if (concordia->Continuer->isVisible()) concordia->Continuer->click();
  });
  presser.start();
  while (concordia->Running()) tools::Wait(5);
  presser.stop();
  Save(*concordia, folder, "concordia_wetherill");
  concordia->TeraWasserburg1->trigger();
  Save(*concordia, folder, "concordia_tera_wasserburg");
  concordia->hide();
  presser.disconnect();

  // Neodymium's history, run to its model ages, in εNd and in the isochron diagram.
  auto* neodymium = qobject_cast<TNdEvolution*>(forms[7]);
  neodymium->resize(1000, 700);
  neodymium->show();
  neodymium->Timer1.setInterval(0);
  QObject::connect(&presser, &QTimer::timeout, [neodymium] {
    if (neodymium->Continuer->isVisible()) neodymium->Continuer->click();
  });
  presser.start();
  neodymium->calcul->click();
  while (neodymium->Running()) tools::Wait(5);
  presser.stop();
  Save(*neodymium, folder, "neodyme");
  neodymium->IsochroneNd1->trigger();
  Save(*neodymium, folder, "neodyme_isochrone");
  neodymium->hide();
  presser.disconnect();

  // A mineral reheated at 0,3 Ga: its staircase spectrum and its inverse isochron.
  auto* argon = qobject_cast<TArArDating*>(forms[8]);
  argon->resize(1000, 700);
  argon->show();
  argon->Timer1.setInterval(0);
  QObject::connect(&presser, &QTimer::timeout, [argon] {
    if (argon->Continuer->isVisible()) argon->Continuer->click();
  });
  presser.start();
  argon->calcul->click();
  while (argon->Running()) tools::Wait(5);
  presser.stop();
  Save(*argon, folder, "argon_spectre");
  argon->Isochrone1->trigger();
  Save(*argon, folder, "argon_isochrone");

  qDeleteAll(forms);
  return 0;
}
