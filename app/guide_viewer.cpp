/*
 * Finds the guide's HTML pages on disk and shows them in a window of their own. FindGuidePage
 * returns the first folder's html/ copy of a page that exists. TGuideViewer wraps a QTextBrowser
 * with toolbar actions for back, forward, home, opening the page in the desktop's browser, and
 * closing. Signal connections keep back and forward enabled only while the browser's history
 * allows them, and keep the window title on the current page's title. Open resets the history,
 * loads a page, optionally at an anchor, and brings the window forward.
 */
#include "app/guide_viewer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include "platform/desktop.h"

namespace halvora {

QString FindGuidePage(const QStringList& folders, const QString& page) {
  for (const QString& folder : folders) {
    // An empty entry would make QDir use the current folder, so empty folders are skipped rather
    // than searched.
    if (folder.isEmpty()) continue;
    const QString path = QDir(folder).filePath(QStringLiteral("html/") + page);
    // The absolute path is returned, so the result still holds if the current folder changes
    // later.
    if (QFileInfo(path).isFile()) return QFileInfo(path).absoluteFilePath();
  }
  return QString();
}

TGuideViewer::TGuideViewer(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("GuideViewer"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window alone ends the program
  setWindowTitle(QStringLiteral("Guide de Halvora"));
  Page = new QTextBrowser(this);
  Page->setObjectName(QStringLiteral("Page"));
  Page->setOpenExternalLinks(true);  // pages on the web go to the desktop's browser
  setCentralWidget(Page);

  QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
  bar->setObjectName(QStringLiteral("Navigation"));
  bar->setMovable(false);
  auto add = [&](const char* name, const QString& text, const QKeySequence& key) {
    QAction* action = bar->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    return action;
  };
  Precedent = add("Precedent", QStringLiteral("◀ Précédent"), QKeySequence::Back);
  Suivant = add("Suivant", QStringLiteral("Suivant ▶"), QKeySequence::Forward);
  // home() returns to the first page in the browser's history, which Open makes the page it
  // opened.
  Sommaire = add("Sommaire", QStringLiteral("Sommaire"), QKeySequence(Qt::ALT | Qt::Key_Home));
  Navigateur = add("Navigateur", QStringLiteral("Ouvrir dans le navigateur"), QKeySequence());
  Navigateur->setToolTip(QStringLiteral("La page dans le navigateur du bureau, s'il y en a un"));
  Fermer = add("Fermer", QStringLiteral("Fermer"), QKeySequence::Close);
  // Both stay disabled until the browser reports that it has history in that direction.
  Precedent->setEnabled(false);
  Suivant->setEnabled(false);
  connect(Precedent, &QAction::triggered, Page, &QTextBrowser::backward);
  connect(Suivant, &QAction::triggered, Page, &QTextBrowser::forward);
  connect(Sommaire, &QAction::triggered, Page, &QTextBrowser::home);
  connect(Fermer, &QAction::triggered, this, &QWidget::close);
  connect(Navigateur, &QAction::triggered, this, [this] {
    // toLocalFile drops the URL's fragment, so the desktop's browser opens the page at its top.
    // When nothing can open it, the page stays in this viewer and a message says so.
    if (!Desktop().OpenDocument(Page->source().toLocalFile()))
      Desktop().MessageBox(QStringLiteral("Aucun navigateur n'a pu ouvrir la page\u00a0: elle reste "
                                          "affichée ici."),
                           TMsgIcon::Information, TMsgButtons::Ok);
  });
  connect(Page, &QTextBrowser::backwardAvailable, Precedent, &QAction::setEnabled);
  connect(Page, &QTextBrowser::forwardAvailable, Suivant, &QAction::setEnabled);
  // Pages without a title leave only the program's guide name in the title bar.
  connect(Page, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = Page->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Guide de Halvora")
                                   : QStringLiteral("Guide de Halvora — ") + title);
  });

  // A page of text a comfortable width, most of the screen's height.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, a 1024 × 768 screen is assumed.
  const QSize available = screen ? screen->availableSize() : QSize(1024, 768);
  // At 1920 × 1080 available, the size is min(900, 1728) × min(1000, 918) = 900 × 918. At 1024 ×
  // 768 it is 900 × 652.
  resize(std::min(900, available.width() * 9 / 10), std::min(1000, available.height() * 85 / 100));
}

void TGuideViewer::Open(const QString& page, const QString& anchor) {
  // Clearing first means Back cannot return to pages of an earlier Open, and home() leads to this
  // page.
  Page->clearHistory();
  // Relative links and images resolve from the opened page's own folder.
  Page->setSearchPaths({QFileInfo(page).absolutePath()});
  QUrl url = QUrl::fromLocalFile(page);
  // An empty anchor leaves the URL without a fragment, so the page opens at its top.
  if (!anchor.isEmpty()) url.setFragment(anchor);
  Page->setSource(url);
  // A viewer that is already open but hidden or behind other windows is shown, raised and focused
  // as well.
  show();
  raise();
  activateWindow();
}

}  // namespace halvora
