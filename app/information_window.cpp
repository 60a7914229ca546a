/*
 * Builds the information window, a set of tabs of HTML course notes, each shown in its own
 * read-only QTextBrowser. Three drawn pictures are registered in each page's document under
 * "picture:" URLs. The constructor sizes and places the window, adds a menu action that only hides
 * it, and fills the tab widget. Changing tabs retitles the window from kPageCaptions. Each time
 * the window is shown or activated, SelectPage maps InfoMode through kModePages to a tab and
 * caption, so the notes open on the topic of the main window's current mode.
 */
#include "app/information_window.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <vector>

#include "app/information_pictures.h"

namespace halvora {

namespace {

// Default stylesheet of every page; the p.title rule styles the paragraphs that Page puts in place
// of each h1 heading.
const char* const kStyle =
    "p.title { font-family: 'Liberation Sans', 'Arial'; font-size: 15px; font-weight: bold; }"
    "p { margin-top: 4px; margin-bottom: 6px; }";

// Pages are UTF-8 raw strings, read with QString::fromUtf8 in Page; the "picture:formula" image
// resolves only because Page registers a resource under that exact URL.
const char* const kLawPage = R"(
<h1>Loi de décroissance de la radioactivité</h1>
<p>Le nombre d'atomes d'un isotope radioactif diminue au cours du temps selon une loi
exponentielle&nbsp;: il est divisé par deux chaque fois que s'écoule une même durée, appelée
<b>période</b> (T). Après une période il reste la moitié des atomes de départ, après deux périodes
le quart, après trois périodes le huitième, et ainsi de suite.</p>
<p>Formule :</p>
<p><img src="picture:formula"></p>
<p><i>λ</i>&nbsp;: constante de radioactivité.</p>
<p><b>N</b> est le nombre d'atomes de l'isotope radioactif au temps t considéré et <b>No</b> le
nombre d'atomes au temps 0. La constante et la période sont liées&nbsp;: T = ln 2 / λ.</p>
<p>Plus la période est longue, plus les événements que l'on peut dater sont anciens&nbsp;:
l'uranium 238, dont la période est de 4,47&nbsp;milliards d'années, date des roches de plusieurs
milliards d'années, alors que le carbone 14, de période 5&nbsp;730&nbsp;ans, ne permet de remonter que
quelques dizaines de milliers d'années. Les constantes des principaux isotopes utilisés sont
réunies à la page «&nbsp;Constantes&nbsp;».</p>
)";

// References no picture, so Page registers no image resource in this page's document.
const char* const kNucleosynthesisPage = R"(
<h1>Datation de la nucléosynthèse de l’élément Uranium du système solaire</h1>
<p><b>Données</b></p>
<p>L'uranium n'est pas produit par la fusion de noyaux plus légers, qui s'arrête vers le fer&nbsp;:
il se forme par captures rapides de neutrons (processus r) lors de l'explosion de certaines
étoiles (supernovae) et de la fusion d'étoiles à neutrons. Au moment de cette formation, le
rapport des deux isotopes de l'uranium vaut <b><sup>238</sup>U / <sup>235</sup>U = 1,505</b>.</p>
<p>Les deux isotopes se désintègrent ensuite à des vitesses différentes&nbsp;: l'uranium 235, de
période plus courte, disparaît plus vite que l'uranium 238, si bien que le rapport <sup>238</sup>U / <sup>235</sup>U
augmente avec le temps.</p>
<p>Les mesures effectuées sur des roches terrestres, sur des roches lunaires et sur des
météorites donnent aujourd'hui, pour le Système solaire, un rapport moyen
<b><sup>238</sup>U / <sup>235</sup>U = 137,88</b>.</p>
<p><b>Question : Quel est l’âge de l’élément U du système solaire ?</b></p>
)";

const char* const kAge1Page = R"(
<h1>Détermination de l'âge du système solaire</h1>
<p>La méthode plomb-plomb utilise les deux désintégrations de l'uranium&nbsp;:
l'uranium 238 se transforme en plomb 206 et l'uranium 235 en plomb 207.</p>
<p>Deux inconnues gênent le calcul d'un âge. La première est la quantité de plomb présente dès
la formation de la roche&nbsp;: on la connaît grâce aux minéraux de météorites riches en plomb et
pauvres en uranium, qui ont conservé le plomb initial, dit primordial. La seconde est la teneur
en uranium de l'échantillon&nbsp;: on l'élimine en utilisant ensemble les deux désintégrations, dont
le rapport ne dépend que du temps.</p>
<p>Pour comparer des roches entre elles, les quantités de plomb 206 et de plomb 207 sont
rapportées à celle du plomb 204, isotope stable non radiogénique dont la quantité ne change pas
au cours du temps&nbsp;: on place chaque échantillon dans le plan (<sup>206</sup>Pb/<sup>204</sup>Pb, <sup>207</sup>Pb/<sup>204</sup>Pb).</p>
)";

// Has no h1, so the title replacement in Page leaves it unchanged; its only image is
// "picture:geochron".
const char* const kAge2Page = R"(
<p><b>Les points représentant toutes les roches de même âge sont situés sur une droite.</b></p>
<p><img src="picture:geochron"></p>
<p><b>Pente de la géochrone&nbsp;: 0,6176</b></p>
<p>Cette droite, la géochrone, passe par le plomb primordial de la troïlite (sulfure de fer) de la
météorite de Canyon Diablo. Sa pente ne dépend que du temps écoulé depuis la formation des
roches&nbsp;: elle donne l'âge du Système solaire.</p>
)";

// Styled inline in a table rather than through kStyle's title rule; it has no h1 and no picture,
// so Page only sets its fonts and HTML.
const char* const kCarbonPage = R"(
<table width="100%" cellpadding="8" style="background-color: #f4f4f4; border: 1px inset gray;">
<tr><td>
<p style="font-size: 16px; font-weight: bold; text-decoration: underline;">Principe de la datation
au Carbone 14</p>
<p>Le carbone 14 se forme en permanence dans la haute atmosphère, où les neutrons produits par
le rayonnement cosmique transforment l'azote 14 en carbone 14.</p>
<p>Sa production compense à peu près sa désintégration&nbsp;: la proportion <sup>14</sup>C/<sup>12</sup>C du dioxyde de
carbone atmosphérique reste voisine d'une valeur constante, et il en est de même dans les tissus
des êtres vivants, qui échangent sans cesse du carbone avec leur milieu.</p>
<p>À la mort de l'organisme, les échanges cessent&nbsp;: le carbone 14 n'est plus renouvelé et le
rapport <sup>14</sup>C/<sup>12</sup>C diminue selon la loi de décroissance radioactive.</p>
<p>On calcule l'âge à partir de la radioactivité de l'échantillon, mesurée en coups par minute
et par gramme de carbone (cpm/g). La référence est celle du carbone des êtres vivants
actuels&nbsp;: 13,56&nbsp;cpm/g.</p>
<p>L'âge obtenu doit être corrigé, car la teneur de l'atmosphère en carbone 14 a varié au cours
du temps&nbsp;: sa production change avec le champ magnétique terrestre et l'activité du Soleil, et
les échanges avec l'océan, puis la combustion du charbon et du pétrole et les essais nucléaires
l'ont modifiée. On étalonne donc les âges (on dit qu'on les calibre) avec des courbes de
référence (IntCal) établies sur des cernes d'arbres et des coraux datés par ailleurs.</p>
<p style="font-family: 'Arial'; font-weight: bold;">Déterminer l'âge d'un fragment de bois dont
la radioactivité est de 8,56 cpm/g .</p>
</td></tr></table>
)";

const char* const kPotassiumArgonPage = R"(
<h1>Méthode Potassium Argon</h1>
<p>L'argon 40 apparaît dans les roches à partir du potassium 40, par capture électronique&nbsp;:
le noyau de potassium capture un électron d'une couche interne de l'atome (la couche K)&nbsp;; un
proton du noyau devient un neutron et le noyau devient un noyau d'argon.</p>
<p>La mesure de l'argon 40 par rapport au potassium 40 donne le temps écoulé depuis que les gaz
comme l'argon ne peuvent plus s'échapper de la roche, par exemple depuis la solidification d'un
magma&nbsp;: tant que la roche est fondue, l'argon s'échappe et l'horloge reste à zéro.</p>
<p>On extrait l'argon de la roche en la fondant sous un vide poussé. Mais l'argon est aussi
présent dans l'air (environ 1&nbsp;%) et une partie de l'argon extrait vient de l'air&nbsp;: on la
retranche grâce à l'argon 36, qui n'est pas radiogénique (dans l'air,
<sup>40</sup>Ar/<sup>36</sup>Ar = 298,56, Lee et al. 2006). La méthode est donc délicate.</p>
<p>Le potassium 40 se transforme aussi en calcium 40, bien plus souvent qu'en argon&nbsp;: la formule
classique de la décroissance ne s'applique pas directement, il faut tenir compte des deux
désintégrations.</p>
)";

const char* const kRubidiumStrontiumPage = R"(
<h1>Méthode Rubidium Strontium</h1>
<p>Le rubidium 87 se transforme en strontium 87, isotope stable. Le strontium 86, stable et non
radiogénique, sert de référence&nbsp;: sa quantité ne change pas au cours du temps.</p>
<p>Les mesures faites sur des roches de même origine, ou sur les différents minéraux d'une même
roche, sont placées dans un plan où X = <sup>87</sup>Rb/<sup>86</sup>Sr et Y = <sup>87</sup>Sr/<sup>86</sup>Sr.</p>
<p>Si les points sont alignés sur une droite, l'isochrone, la pente de cette droite mesure le
temps écoulé depuis que ces objets évoluent séparément, sans échange de matière entre eux&nbsp;:
plus la pente est forte, plus les roches sont anciennes.</p>
)";

// The whole page is the drawn constants table, registered under "constants".
const char* const kConstantsPage = R"(
<p><img src="picture:constants"></p>
)";

// Pairs a resource name with the image drawn for it; the constructor builds one list of these and
// hands it to every page.
struct TPicture {
  QString Name;  // as the pages refer to it: <img src="picture:NAME">
  QImage Image;
};

// Returns a new QTextBrowser with no parent; addTab in the constructor reparents it to the tab
// widget. Resources are added before setHtml so that the img tags find their images when the HTML
// is laid out.
QTextBrowser* Page(const char* html, const std::vector<TPicture>& pictures) {
  auto* page = new QTextBrowser;
  // Link clicks leave the page as it is instead of navigating the browser away from the notes.
  page->setOpenLinks(false);
  QTextDocument* document = page->document();
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(13);
  document->setDefaultFont(font);
  document->setDefaultStyleSheet(QString::fromLatin1(kStyle));
  const QString text = QString::fromUtf8(html);
  // A picture is added only if its URL appears in the text. For example, the "Loi" page gets only
  // "formula", "Age (2)" gets only "geochron", and "Nucléosynthèse" gets none.
  for (const TPicture& picture : pictures) {
    const QString url = QStringLiteral("picture:") + picture.Name;
    if (text.contains(url))
      document->addResource(QTextDocument::ImageResource, QUrl(url), picture.Image);
  }
  // Titles as bold paragraphs: Qt's headings ignore a smaller font size.
  page->setHtml(QString(text)
                    .replace(QStringLiteral("<h1>"), QStringLiteral("<p class=\"title\">"))
                    .replace(QStringLiteral("</h1>"), QStringLiteral("</p>")));
  return page;
}

// Maps a simulation mode to a caption and a tab. The array index is InfoMode, and Page is an index
// into the constructor's pages array (0 to 7). For example, mode 3 gives tab 1, "Nucléosynthèse".
struct TModePage {
  const char* Caption;
  int Page;
};

// Caption and page for each simulation mode of the main window.
const TModePage kModePages[] = {
    {"Loi de décroissance de la radioactivité", 0},
    {"Datation par mesure de la radioactivité du Carbone 14", 4},
    {"Méthode Potassium Argon", 5},
    {"Datation de la nucléosynthèse de l'Uranium", 1},
    {"Méthode Rubidium Strontium", 6},
    {"Détermination de l'âge du système solaire", 2},
};

// The window's caption for each page, so that it names the page shown: the captions of the
// modes' pages, and titles of their own for the others.
const char* const kPageCaptions[] = {
    "Loi de décroissance de la radioactivité",
    "Datation de la nucléosynthèse de l'Uranium",
    "Détermination de l'âge du système solaire",
    "Détermination de l'âge du système solaire",
    "Datation par mesure de la radioactivité du Carbone 14",
    "Méthode Potassium Argon",
    "Méthode Rubidium Strontium",
    "Constantes radioactives des principaux couples d'isotopes",
};

}  // namespace

// The window is built with no parent; mainWindow is read only for its size when placing the
// window, and may be null.
TForm3::TForm3(QWidget* mainWindow) {
  setObjectName(QStringLiteral("Form3"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window alone ends the program
  setWindowTitle(QStringLiteral("Form3"));
  // 545 × 352 at the least; on a larger screen, room for the pages to be read without scrolling.
  QSize size(545, 352);
  // primaryScreen can return null; then the 545 × 352 minimum stays.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    // expandedTo keeps the larger of each dimension. An available 1920 × 1040 gives min(960, 1000)
    // × min(624, 800) = 960 × 624. An available 1000 × 700 gives 500 × 420, which expands to 545 ×
    // 420.
    size = size.expandedTo(
        QSize(std::min(available.width() / 2, 1000), std::min(available.height() * 3 / 5, 800)));
  }
  resize(size);
  // Only the main window's size is used, not its position: each offset is half the difference of
  // the two sizes. For example, 1200 × 800 against 960 × 624 gives (120, 88).
  if (mainWindow) {
    move(qRound((mainWindow->width() - size.width()) / 2.0),
         qRound((mainWindow->height() - size.height()) / 2.0));
  }

  // Owned by the window; triggering it runs Fermer, which hides the window rather than destroying
  // it.
  Fermer1 = new QAction(QStringLiteral("&Fermer"), this);
  Fermer1->setObjectName(QStringLiteral("Fermer1"));
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  menuBar()->addAction(Fermer1);
  connect(Fermer1, &QAction::triggered, this, &TForm3::Fermer);

  // Parented to the window and then made its central widget, so the window owns it along with
  // every page added to it.
  TabbedNotebook1 = new QTabWidget(this);
  TabbedNotebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
  QFont tabFont(QStringLiteral("Times New Roman"));
  tabFont.setPixelSize(13);
  tabFont.setBold(true);
  TabbedNotebook1->tabBar()->setFont(tabFont);
  // Narrow tabs, so that the eight topics fit the window's width side by side; the page being
  // read stands out from the others, raised and coloured.
  TabbedNotebook1->setStyleSheet(QStringLiteral(
      "QTabBar::tab { padding: 3px 5px; background: #d8d8d8; color: #404040;"
      " border: 1px solid #a0a0a0; border-bottom: none; margin-top: 3px; }"
      "QTabBar::tab:selected { background: #fff4c8; color: #000000; border: 1px solid #806000;"
      " border-bottom: 3px solid #c05000; margin-top: 0px; }"));
  // Shows arrows when the eight tabs are wider than the bar, instead of squeezing their labels.
  TabbedNotebook1->setUsesScrollButtons(true);
  // The order here fixes the tab indexes that kModePages and kPageCaptions rely on: 0 "Loi"
  // through 7 "Constantes". Reordering it means updating both tables.
  const std::pair<const char*, const char*> pages[] = {
      {"Loi", kLawPage},
      {"Nucléosynthèse", kNucleosynthesisPage},
      {"Age (1)", kAge1Page},
      {"Age (2)", kAge2Page},
      {"Carbone 14", kCarbonPage},
      {"K Ar", kPotassiumArgonPage},
      {"Rb Sr", kRubidiumStrontiumPage},
      {"Constantes", kConstantsPage},
  };
  // Each picture is drawn once and given to the pages that show it.
  const std::vector<TPicture> pictures = {{QStringLiteral("formula"), DrawFormulaPicture()},
                                          {QStringLiteral("geochron"), DrawGeochronPicture()},
                                          {QStringLiteral("constants"), DrawConstantsPicture()}};
  // Every page receives the full picture list, and Page keeps only the pictures its HTML names.
  for (const auto& [caption, html] : pages)
    TabbedNotebook1->addTab(Page(html, pictures), QString::fromUtf8(caption));
  setCentralWidget(TabbedNotebook1);
  // Connected after the tabs are added, so adding them does not retitle the window; its title
  // stays "Form3" until SelectPage or a tab change sets one. For the mode pages, kPageCaptions
  // repeats the captions in kModePages, so a tab change made by SelectPage sets the same title it
  // has just set.
  connect(TabbedNotebook1, &QTabWidget::currentChanged, this, [this](int page) {
    // The range check skips an index with no caption, such as -1, which currentChanged reports
    // when no tab is current.
    if (page >= 0 && page < static_cast<int>(std::size(kPageCaptions)))
      setWindowTitle(QString::fromUtf8(kPageCaptions[page]));
  });
}

// Needs TabbedNotebook1 already built; the constructor does this before the window can be shown.
// If the index does not change, no currentChanged signal fires, and the title set here stands.
void TForm3::SelectPage() {
  // An InfoMode outside 0 to 5 leaves both the title and the current tab as they were.
  if (InfoMode < 0 || InfoMode >= static_cast<int>(std::size(kModePages))) return;
  setWindowTitle(QString::fromUtf8(kModePages[InfoMode].Caption));
  // For example, InfoMode 1 (Carbone 14) selects tab 4 and sets its caption as the title.
  TabbedNotebook1->setCurrentIndex(kModePages[InfoMode].Page);
}

// Hiding keeps the window and its pages, so the next showEvent only has to select the page again.
void TForm3::Fermer() {
  hide();
}

// Selects the page before the base show handling, so a mode copied into InfoMode since the last
// showing decides the tab on every show.
void TForm3::showEvent(QShowEvent* event) {
  SelectPage();
  QMainWindow::showEvent(event);
}

// Runs only when the window becomes active, not when it loses focus. Coming back to it returns to
// the mode's page, replacing any tab the reader had chosen.
void TForm3::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) SelectPage();
  QMainWindow::changeEvent(event);
}

}  // namespace halvora
