// The main window's menus: the laws, the datations (each study's table after the simulation it
// goes with), the models, "Affichage" and the others, each item made by one member.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "app/main_window.h"
#include "platform/preferences.h"
#include "studies/core/studies.h"
#include "studies/study_graphs.h"

namespace halvora {

// Makes an item owned by the window and added to `owner`, which may be a menu or the menu bar. An
// item without a slot stays disabled; ConnectWindows connects and enables those whose windows
// exist.
QAction* TForm1::MenuItem(QWidget* owner, const char* name, const QString& caption,
                          void (TForm1::*slot)()) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  owner->addAction(action);
  if (slot)
    connect(action, &QAction::triggered, this, slot);
  else
    action->setEnabled(false);  // its window or mode is not available in this build
  return action;
}

// Setting the saved states with setChecked does not emit triggered, so loading them runs neither
// CouleursContrasteesClick nor GrandFormatClick.
void TForm1::CreateViewMenu() {
  QMenu* view = Menu1->addMenu(QStringLiteral("Affic&hage"));
  view->setObjectName(QStringLiteral("Affichage1"));
  Couleurscontrastees1 =
      MenuItem(view, "Couleurscontrastees1", QStringLiteral("&Couleurs contrastées"),
               &TForm1::CouleursContrasteesClick);
  Couleurscontrastees1->setCheckable(true);
  Grandformat1 =
      MenuItem(view, "Grandformat1", QStringLiteral("&Grand format"), &TForm1::GrandFormatClick);
  Grandformat1->setCheckable(true);
  view->addSeparator();
  Desintegrationsauhasard1 =
      MenuItem(view, "Desintegrationsauhasard1", QStringLiteral("Désintégrations au &hasard"),
               &TForm1::RandomDecayClick);
  Desintegrationsauhasard1->setCheckable(true);
  Desintegrationsauhasard1->setToolTip(
      QStringLiteral("Dans les lois de décroissance, chaque atome se désintègre au hasard"));
  Recommencer1 = MenuItem(view, "Recommencer1", QStringLiteral("&Recommencer (nouveau tirage)"),
                          &TForm1::RecommencerClick);
  Recommencer1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  // Enabled only by RandomDecayClick, with random decays on in a decay law.
  Recommencer1->setEnabled(false);
  view->addSeparator();
  Reglagespardefaut1 = MenuItem(view, "Reglagespardefaut1", QStringLiteral("Réglages par &défaut"),
                                &TForm1::RestoreDefaults);
  // The display as the user left it.
  Couleurscontrastees1->setChecked(
      prefs::Flag(QStringLiteral("affichage/couleurs_contrastees"), false));
  // Done before the connection below, so the layout and redraw of the lambda are not run for the
  // starting state.
  display_.SetLarge(prefs::Flag(QStringLiteral("affichage/grand_format"), false));
  // Checked from the display itself rather than from the saved flag, so the item always says what
  // the display does.
  Grandformat1->setChecked(display_.Large());
  // However Grand format is chosen, the item says it and the window is laid out again at the
  // new zoom, a simulation under way drawn again at the time shown.
  connect(&display_, &TDisplay::Changed, this, [this](bool large) {
    // setChecked does not emit triggered, so GrandFormatClick and SetLarge are not called again
    // from here.
    Grandformat1->setChecked(large);
    initialise();
    RedrawAfterResize();
  });
}

// The menu bar's order is the order of creation: laws, Datations, the magma model, Informations,
// Calculatrice, Guide, Affichage, A propos and Quitter.
void TForm1::CreateMenu() {
  Menu1 = menuBar();
  Menu1->setObjectName(QStringLiteral("Menu1"));
  auto add = [this](QWidget* owner, const char* name, const QString& caption,
                    void (TForm1::*slot)()) { return MenuItem(owner, name, caption, slot); };

  QMenu* laws = Menu1->addMenu(QStringLiteral("&Loi de décroissance"));
  laws->setObjectName(QStringLiteral("Loidedcroissance1"));
  N238U1 = add(laws, "N238U1", QStringLiteral("238 &U"), &TForm1::Loi_U238);
  N235U1 = add(laws, "N235U1", QStringLiteral("&235 U"), &TForm1::Loi_U235);
  N14C1 = add(laws, "N14C1", QStringLiteral("14 &C"), &TForm1::Loi_C);
  N87Rb1 = add(laws, "N87Rb1", QStringLiteral("87 &Rb"), &TForm1::LoiRb);
  N40K1 = add(laws, "N40K1", QStringLiteral("40 &K simpl"), &TForm1::Loi_K);
  N40K2 = add(laws, "N40K2", QStringLiteral("40 K "), &TForm1::N40K2Click);

  QMenu* dating = Menu1->addMenu(QStringLiteral("&Datations"));
  dating->setObjectName(QStringLiteral("Datations1"));
  Avecle14C1 = add(dating, "Avecle14C1", QStringLiteral("Avec le 14&C"), &TForm1::Avecle14C1Click);
  mthodeKAr1 = add(dating, "mthodeKAr1", QStringLiteral("méthode &K-Ar"), &TForm1::mthodeKAr1Click);
  // Its modern successor, step heating, after it.
  ArAr1 = add(dating, "ArAr1", QStringLiteral("⁴⁰Ar/³⁹Ar par paliers"), nullptr);
  U238etU2351 =
      add(dating, "U238etU2351", QStringLiteral("&Nucléosynthèse de U"), &TForm1::Uranium);
  mthodeRbSr1 =
      add(dating, "mthodeRbSr1", QStringLiteral("méthode &Rb - Sr"), &TForm1::mthodeRbSr1Click);
  MultipleRbSr1 = add(dating, "MultipleRbSr1", QStringLiteral("Multiple Rb Sr"), nullptr);
  UetPb1 = add(dating, "UetPb1", QStringLiteral("avec les rapports isotopiques du &Pb"),
               &TForm1::UretPb);
  ConcordiaUPb1 = add(dating, "ConcordiaUPb1", QStringLiteral("Concordia U-Pb"), nullptr);
  // Each study's table, after the simulation it goes with.
  for (const TStudyDescriptor& study : Studies()) {
    auto* item = new QAction(study.MenuCaption, this);
    item->setObjectName(QString::fromLatin1(study.MenuObjectName));
    item->setEnabled(false);
    // Read again on each pass, so a study may be placed after one inserted earlier in this loop.
    const QList<QAction*> items = dating->actions();
    const auto after = std::find_if(items.begin(), items.end(), [&study](const QAction* each) {
      return each->objectName() == QLatin1String(study.MenuAfter);
    });
    // insertAction puts the item before the action given, so the item goes before the action that
    // follows the match. If MenuAfter is "mthodeRbSr1", the table lands between mthodeRbSr1 and
    // MultipleRbSr1; with no match, or with the last item matched, nullptr appends it at the end.
    dating->insertAction(after == items.end() || after + 1 == items.end() ? nullptr : *(after + 1),
                         item);
    // Kept with its study for ConnectWindows, which connects these only when the results window
    // exists.
    StudyItems.emplace_back(study.Study, item);
  }
  // Neodymium's model after the Sm-Nd table, as the other models after their method.
  EvolutionNd1 = new QAction(QStringLiteral("Nd et âges modèles"), this);
  EvolutionNd1->setObjectName(QStringLiteral("EvolutionNd1"));
  EvolutionNd1->setEnabled(false);
  // Read after every study is in, so it finds the Sm-Nd table; without an item of that name, the
  // model goes last.
  const QList<QAction*> items = dating->actions();
  const auto smNd = std::find_if(items.begin(), items.end(), [](const QAction* each) {
    return each->objectName() == QLatin1String("TableauSmNd1");
  });
  dating->insertAction(smNd == items.end() || smNd + 1 == items.end() ? nullptr : *(smNd + 1),
                       EvolutionNd1);

  Diffrenciationcrustale1 =
      add(Menu1, "Diffrenciationcrustale1", QStringLiteral("Sr et origine des magmas"), nullptr);
  Informations1 = add(Menu1, "Informations1", QStringLiteral("&Informations"), nullptr);
  Calculatrice1 =
      add(Menu1, "Calculatrice1", QStringLiteral("&Calculatrice"), &TForm1::Calculatrice1Click);
  Guide1 = add(Menu1, "Guide1", QStringLiteral("Guide"), &TForm1::Guide1Click);
  CreateViewMenu();
  Aproposde1 = add(Menu1, "Aproposde1", QStringLiteral("&A propos de..."), nullptr);
  Quitter1 = add(Menu1, "Quitter1", QStringLiteral("&Quitter"), &TForm1::Quitte);

  // Connected after each item's own slot, and Qt calls slots in connection order, so lastModeItem_
  // changes only after the mode has started. The items that open windows are not listed, so the
  // simulation shown stays the one that is remembered.
  for (QAction* mode : {N238U1, N235U1, N14C1, N87Rb1, N40K1, N40K2, Avecle14C1, mthodeKAr1,
                        U238etU2351, mthodeRbSr1, UetPb1})
    connect(mode, &QAction::triggered, this, [this, mode] { lastModeItem_ = mode; });

  // Not in the menu bar: CopySurface pops it up at a right click on a surface.
  Copie = new QMenu(this);
  Copie->setObjectName(QStringLiteral("Copie"));
  copierlafigure1 =
      add(Copie, "copierlafigure1", QStringLiteral("copier la &figure"), &TForm1::copierClick);
  Enregistrerlafigure1 = add(Copie, "Enregistrerlafigure1",
                             QStringLiteral("&Enregistrer la figure…"), &TForm1::EnregistrerClick);
}

}  // namespace halvora
