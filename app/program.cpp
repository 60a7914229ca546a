/*
 * Sets the application's name, desktop entry and icon, then builds every window once against the
 * shared display setting. The main window is created first and sized to the primary screen's
 * available area; the other windows follow, and the main window receives them all through
 * ConnectWindows. Each window's saved geometry is then restored, and the list goes back to the
 * caller with the main window at its head.
 */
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
#include "studies/argon_window.h"
#include "studies/reopened_window.h"
#include "studies/results_window.h"

QList<QWidget*> CreateForms() {
  QApplication::setApplicationName(QStringLiteral("Halvora"));
  QGuiApplication::setDesktopFileName(QStringLiteral("halvora"));  // its desktop entry
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(halvora::DrawProgramIcon(64, 64))));
  // How large every window draws, chosen in the main window's Affichage menu.
  halvora::TDisplay& display = halvora::TDisplay::Program();
  auto* mainWindow = new halvora::TForm1(display);
  // The main window opens maximised: the other windows are placed against that size.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    mainWindow->setGeometry(screen->availableGeometry());
  // Only the about box and the information window take the main window as parent; the others are
  // built from the display setting alone.
  auto* about = new halvora::TAboutBox(mainWindow);
  auto* information = new halvora::TForm3(mainWindow);
  auto* results = new halvora::TTableau(display);
  auto* magmaOrigin = new halvora::Tdifferenc(display);
  auto* reopened = new halvora::TData_mult(display);
  auto* concordia = new halvora::TConcordia(display);
  auto* ndEvolution = new halvora::TNdEvolution(display);
  auto* arAr = new halvora::TArArDating(display);
  mainWindow->ConnectWindows({.Information = information,
                              .About = about,
                              .Results = results,
                              .MagmaOrigin = magmaOrigin,
                              .Reopened = reopened,
                              .Concordia = concordia,
                              .NdEvolution = ndEvolution,
                              .ArAr = arAr});
  // Each window where the user left it.
  for (QWidget* window : std::initializer_list<QWidget*>{mainWindow, information, results,
                                                         magmaOrigin, reopened, concordia,
                                                         ndEvolution, arAr})
    halvora::prefs::KeepGeometry(window);
  // The order is the order of creation, with the about box second.
  return {mainWindow, about, information, results, magmaOrigin,
          reopened,   concordia, ndEvolution, arAr};
}
