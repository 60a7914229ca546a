// The main window's commands that reach beyond its simulations: the surfaces copied and saved,
// the calculator, the guide, the other windows.

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMenu>
#include <QScrollBar>

#include "app/about_box.h"
#include "app/guide_viewer.h"
#include "app/information_window.h"
#include "app/main_window.h"
#include "app/playback.h"
#include "app/surface.h"
#include "platform/desktop.h"
#include "platform/help.h"
#include "studies/study_graphs.h"
#include "platform/preferences.h"
#include "platform/whole_file.h"
#include "studies/magma_origin_window.h"
#include "studies/concordia_window.h"
#include "studies/nd_evolution_window.h"
#include "studies/argon_window.h"
#include "studies/reopened_window.h"
#include "studies/results_window.h"

namespace halvora {

void TForm1::CopySurface(TImage* image, Qt::MouseButton button, QPoint point) {
  if (button != Qt::RightButton) return;
  CopyBitmap = image->Picture().copy();
  Copie->popup(image->mapToGlobal(point));
}

void TForm1::Image1MouseDown(Qt::MouseButton button, QPoint point) {
  CopySurface(Image1, button, point);
}

void TForm1::Image2MouseDown(Qt::MouseButton button, QPoint point) {
  CopySurface(Image2, button, point);
}

void TForm1::Image3MouseDown(Qt::MouseButton button, QPoint point) {
  CopySurface(Image3, button, point);
}

void TForm1::copierClick() {
  Desktop().SetClipboardImage(CopyBitmap);
}

void TForm1::EnregistrerClick() {
  const std::optional<QString> path = ChooseFileToWrite({QStringLiteral("Enregistrer la figure"),
                                                         {QStringLiteral("Fichier PNG (*.png)")},
                                                         0,
                                                         QStringLiteral("png"),
                                                         QStringLiteral("figures")});
  if (!path) return;
  // Written whole or not at all.
  if (const std::optional<QString> why =
          WriteWholeFile(*path, [this](QIODevice& file) { return CopyBitmap.save(&file, "PNG"); }))
    Desktop().MessageBox(
        QStringLiteral("La figure n'a pas pu être enregistrée dans %1\u00a0: %2").arg(*path, *why),
        TMsgIcon::Error, TMsgButtons::Ok);
}

void TForm1::Calculatrice1Click() {
  if (!Desktop().StartCalculator())
    Desktop().MessageBox(QStringLiteral("Aucune calculatrice n'a été trouvée"), TMsgIcon::Warning,
                         TMsgButtons::Ok);
}

void TForm1::Guide1Click() {
  OpenGuide(QStringLiteral("index.htm"));
}

QString TForm1::HelpPage() const {
  if (!lastModeItem_) return QStringLiteral("index.htm");
  switch (Simulation.Model.SimulationMode) {
    case smDecayLaw:
      return QStringLiteral("decroissance.htm");
    case smRubidiumStrontium:
    case smLeadIsotopes:
      return QStringLiteral("isochrones.htm");
    default:
      return QStringLiteral("datations.htm");
  }
}

void TForm1::OpenGuide(const QString& name) {
  // The guide beside the current folder first (a copy of the teacher's own), then the installed
  // one; "page.htm#part" opens at that part.
  const QString file = name.section(QLatin1Char('#'), 0, 0);
  const QString anchor = name.section(QLatin1Char('#'), 1);
  const QString page =
      FindGuidePage(QStringList{QDir::currentPath()} + Desktop().DataFolders(), file);
  if (page.isEmpty()) {
    Desktop().MessageBox(QStringLiteral("Fichier non trouvé"), TMsgIcon::Warning, TMsgButtons::Ok);
    return;
  }
  // The program's own browser: always the right page, whatever program the desktop gives .htm
  // files to. Above a modal dialog that asked for it, as its own window, so that it can be read
  // and used before the dialog closes.
  QWidget* above = QApplication::activeModalWidget();
  if (!above) above = this;
  if (!guideViewer_) guideViewer_ = new TGuideViewer(above);
  if (guideViewer_->parentWidget() != above) guideViewer_->setParent(above, Qt::Window);
  guideViewer_->Open(page, anchor);
}

void TForm1::Quitte() {
  close();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (windows_.Results && !windows_.Results->MayCloseAll()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TForm1::ConnectWindows(const TProgramWindows& windows) {
  windows_ = windows;
  auto enable = [this](QAction* item, QWidget* window, void (TForm1::*handler)()) {
    if (!window) return;
    connect(item, &QAction::triggered, this, handler);
    item->setEnabled(true);
  };
  enable(Informations1, windows_.Information, &TForm1::Info);
  enable(Aproposde1, windows_.About, &TForm1::app);
  enable(Diffrenciationcrustale1, windows_.MagmaOrigin, &TForm1::Diffrenciationcrustale1Click);
  enable(MultipleRbSr1, windows_.Reopened, &TForm1::MultipleRbSr1Click);
  if (windows_.Results)
    for (const auto& [study, item] : StudyItems) {
      connect(item, &QAction::triggered, this, [this, study = study] { ShowTable(study); });
      item->setEnabled(true);
    }
  enable(ConcordiaUPb1, windows_.Concordia, &TForm1::ConcordiaUPb1Click);
  enable(EvolutionNd1, windows_.NdEvolution, &TForm1::EvolutionNd1Click);
  enable(ArAr1, windows_.ArAr, &TForm1::ArAr1Click);
  // F1 in each window opens the guide at its page.
  if (TTableau* results = windows_.Results)
    AddHelp(results, [results] { return Describe(results->Study).GuidePage; });
  const std::pair<QWidget*, const char*> pages[] = {{windows_.MagmaOrigin, "modeles.htm"},
                                                    {windows_.Reopened, "modeles.htm"},
                                                    {windows_.Concordia, "concordia.htm"},
                                                    {windows_.NdEvolution, "modeles.htm#neodyme"},
                                                    {windows_.ArAr, "datations.htm#argon"},
                                                    {windows_.Information, "menus.htm"}};
  for (const auto& [window, page] : pages)
    if (window) AddHelp(window, QString::fromLatin1(page));
}

void TForm1::ShowTable(TStudy study) {
  windows_.Results->Study = study;
  windows_.Results->ConfigureTable();
  windows_.Results->showMaximized();
  windows_.Results->raise();
  windows_.Results->activateWindow();
}

namespace {

void ShowModel(QWidget* window) {
  window->showMaximized();
  window->raise();
  window->activateWindow();
}

}  // namespace

void TForm1::ConcordiaUPb1Click() {
  ShowModel(windows_.Concordia);
}

void TForm1::EvolutionNd1Click() {
  ShowModel(windows_.NdEvolution);
}

void TForm1::ArAr1Click() {
  ShowModel(windows_.ArAr);
}

void TForm1::MultipleRbSr1Click() {
  ShowModel(windows_.Reopened);
}

void TForm1::Diffrenciationcrustale1Click() {
  ShowModel(windows_.MagmaOrigin);
}

void TForm1::Info() {
  TForm3& information = *windows_.Information;
  information.InfoMode = Simulation.Model.SimulationMode;
  information.show();
  information.raise();
  information.activateWindow();
  information.SelectPage();
}

void TForm1::app() {
  windows_.About->show();
  windows_.About->raise();
  windows_.About->activateWindow();
}

void TForm1::RestoreDefaults() {
  prefs::RestoreDefaults();
  for (QAction* choice : {Couleurscontrastees1, Grandformat1})
    if (choice->isChecked()) choice->trigger();  // unchecked, and the window drawn so
  Playback->Vitesse->setCurrentIndex(1);
  if (windows_.Results) windows_.Results->RestoreDefaults();
  // What was just written back by the choices above goes too.
  prefs::RestoreDefaults();
}

void TForm1::CouleursContrasteesClick() {
  prefs::SetFlag(QStringLiteral("affichage/couleurs_contrastees"),
                 Couleurscontrastees1->isChecked());
  // The simulation shown is drawn again in the colours chosen, at the time shown, its curve
  // included, as after a resize.
  if (!lastModeItem_) return;
  if (ScrollBar1->isHidden() || !ScrollBar1->isEnabled())
    lastModeItem_->trigger();
  else
    RedrawAfterResize();
}

void TForm1::RandomDecayClick() {
  // A decay law shown: a new draw starts from time 0; chance turned off, the law is drawn again
  // at the time shown, its curve included.
  if (lastModeItem_ && Simulation.Model.SimulationMode == smDecayLaw) {
    if (Desintegrationsauhasard1->isChecked())
      lastModeItem_->trigger();
    else
      RedrawAfterResize();
  }
  Recommencer1->setEnabled(Desintegrationsauhasard1->isChecked() &&
                           Simulation.Model.SimulationMode == smDecayLaw);
}

void TForm1::RecommencerClick() {
  if (lastModeItem_ && !Simulation.Random.Empty()) lastModeItem_->trigger();
}

void TForm1::GrandFormatClick() {
  prefs::SetFlag(QStringLiteral("affichage/grand_format"), Grandformat1->isChecked());
  display_.SetLarge(Grandformat1->isChecked());
}

}  // namespace halvora
