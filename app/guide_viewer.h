#pragma once

// The program's guide: French HTML pages whose entry is html/index.htm, looked for under the
// current folder first, then in the folders where the program is installed. When no program of
// the desktop can open them they are shown in a small browser of the program's own.

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;
class QTextBrowser;

namespace halvora {

// The first of `folders`/html/`page` that exists; empty when none does.
QString FindGuidePage(const QStringList& folders,
                      const QString& page = QStringLiteral("index.htm"));

class TGuideViewer : public QMainWindow {
  Q_OBJECT
 public:
  explicit TGuideViewer(QWidget* parent = nullptr);

  // Shows `page` (an HTML file) at `anchor`, and the pages it links to.
  void Open(const QString& page, const QString& anchor = QString());

  QTextBrowser* Page = nullptr;
  QAction *Precedent = nullptr, *Suivant = nullptr, *Sommaire = nullptr, *Fermer = nullptr;
  // "Ouvrir dans le navigateur": the page in the desktop's browser.
  QAction* Navigateur = nullptr;
};

}  // namespace halvora
