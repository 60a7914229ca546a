// Shows the main window at a given size in one simulation, the slider at one place, and saves a
// picture of it, to look at it (run under Xvfb):
//   look_at_main_window OUTPUT.png WIDTH HEIGHT MENU_ITEM [SLIDER_POSITION[,POSITION…]]
// With MENU_ITEM "Informations1:N" the picture is of the information window at its page N; with
// "Guide1", of the guide's own browser when no program of the desktop opened the guide, and with
// "Guide1:PAGE.htm" of that browser on that page of html/, at the size given. When an item opens
// another window (the results table, a model), the picture is of that window, at the size given:
// "Grandformat1,ConcordiaUPb1".

#include <QAction>
#include <QDir>
#include <QScrollBar>
#include <QTabWidget>
#include <cstdio>

#include "app/guide_viewer.h"
#include "app/main_window.h"
#include "app/program.h"
#include "platform/application.h"
#include "platform/preferences.h"
#include "tools/window_pictures.h"

int main(int argc, char** argv) {
  halvora::THalvoraApplication application(argc, argv);
  halvora::prefs::SetEnabled(false);  // pictures of the defaults, the user's settings untouched
  application.LoadFrenchTranslation();
  if (argc < 5) {
    std::fprintf(stderr, "usage: look_at_main_window OUTPUT.png WIDTH HEIGHT MENU_ITEM [SLIDER]\n");
    return 2;
  }
  const QList<QWidget*> forms = CreateForms();
  QWidget* window = forms[0];
  window->resize(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt());
  window->show();
  halvora::tools::Wait(200);
  const QStringList item = QString::fromLatin1(argv[4]).split(QLatin1Char(':'));
  for (const QString& name : item[0].split(QLatin1Char(',')))  // several items, in turn
    if (auto* action = window->findChild<QAction*>(name)) action->trigger();
  const bool guidePage = item[0] == QLatin1String("Guide1") && item.size() == 2;
  for (int f = 3; f < forms.size(); ++f)
    if (forms[f]->isVisible()) {
      window = forms[f];
      window->showNormal();
      window->resize(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt());
    }
  if (item.size() == 2 && !guidePage) {
    halvora::tools::Wait(200);
    window = forms[2];
    window->findChild<QTabWidget*>()->setCurrentIndex(item[1].toInt());
  }
  if (argc > 5 && item.size() == 1)  // one position, or several in turn ("12000,0")
    for (const QString& position : QString::fromLatin1(argv[5]).split(QLatin1Char(','))) {
      window->findChild<QScrollBar*>(QStringLiteral("ScrollBar1"))->setValue(position.toInt());
      halvora::tools::Wait(50);
    }
  halvora::tools::Wait(300);
  if (auto* guide = window->findChild<halvora::TGuideViewer*>(); guide && guide->isVisible()) {
    if (guidePage) {
      guide->resize(window->size());
      guide->Open(QDir::current().filePath(QStringLiteral("html/") + item[1]));
      halvora::tools::Wait(300);
    }
    window = guide;
  }
  window->grab().save(QString::fromLocal8Bit(argv[1]));
  qDeleteAll(forms);
  return 0;
}
