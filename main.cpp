/*
 * Starts the program: refuses without a display unless a Qt platform is chosen, then loads French,
 * shows the first form maximized, runs the event loop and frees the forms.
 */
#include <cstdio>
#include <cstdlib>

#include "app/program.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  const bool platformChosen = std::getenv("QT_QPA_PLATFORM") != nullptr;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty DISPLAY or WAYLAND_DISPLAY counts as unset.
  if (!platformChosen && (!display || !*display) && (!wayland || !*wayland)) {
    std::fprintf(stderr,
                 "halvora: no display found (DISPLAY is not set); start it from a desktop "
                 "session or under xvfb-run\n");
    return 1;
  }
  halvora::THalvoraApplication application(argc, argv);
  application.LoadFrenchTranslation();
  const QList<QWidget*> forms = CreateForms();
  forms.front()->showMaximized();
  const int result = application.exec();
  qDeleteAll(forms);
  return result;
}
