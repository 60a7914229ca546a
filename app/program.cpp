#include "app/program.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include "app/about_box.h"
#include "app/information_pictures.h"
#include "app/information_window.h"
#include "app/main_window.h"
#include "platform/preferences.h"
#include "studies/concordia_window.h"
#include "studies/magma_origin_window.h"
#include "studies/nd_evolution_window.h"
#include "studies/reopened_window.h"
#include "studies/results_window.h"

QList<QWidget*> CreateForms() {
  QApplication::setApplicationName(QStringLiteral("Halvora"));
  QGuiApplication::setDesktopFileName(QStringLiteral("halvora"));  // its desktop entry
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(halvora::DrawProgramIcon(64, 64))));
  auto* mainWindow = new halvora::TForm1;
  // The main window opens maximised: the other windows are placed against that size.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    mainWindow->setGeometry(screen->availableGeometry());
  auto* about = new halvora::TAboutBox(mainWindow);
  auto* information = new halvora::TForm3(mainWindow);
  auto* results = new halvora::TTableau;
  auto* magmaOrigin = new halvora::Tdifferenc;
  auto* reopened = new halvora::TData_mult;
  auto* concordia = new halvora::TConcordia;
  auto* ndEvolution = new halvora::TNdEvolution;
  mainWindow->ConnectWindows({.Information = information,
                              .About = about,
                              .Results = results,
                              .MagmaOrigin = magmaOrigin,
                              .Reopened = reopened,
                              .Concordia = concordia,
                              .NdEvolution = ndEvolution});
  // Each window where the user left it.
  for (QWidget* window : std::initializer_list<QWidget*>{mainWindow, information, results,
                                                         magmaOrigin, reopened, concordia,
                                                         ndEvolution})
    halvora::prefs::KeepGeometry(window);
  return {mainWindow, about, information, results, magmaOrigin, reopened, concordia, ndEvolution};
}
