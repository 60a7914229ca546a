/*
 * Ties F1 in each window to the guide page that window names, through one opener kept for the
 * whole program; until SetGuideOpener installs a non-empty one, the action does nothing.
 * SetToolTips sets tooltips on the children it finds by object name.
 */
#include "platform/help.h"

#include <QAction>
#include <QWidget>
#include <utility>

namespace halvora {

namespace {

TGuideOpener& Opener() {
  static TGuideOpener opener;
  return opener;
}

}  // namespace

void SetGuideOpener(TGuideOpener open) {
  Opener() = std::move(open);
}

QAction* AddHelp(QWidget* window, std::function<QString()> page) {
  auto* help = new QAction(QStringLiteral("Aide"), window);
  help->setObjectName(QStringLiteral("Aide"));
  help->setShortcut(QKeySequence::HelpContents);
  help->setShortcutContext(Qt::WindowShortcut);
  window->addAction(help);
  // The page is asked for at each press, not when the action is made; the action is parented to
  // the window and goes with it.
  QObject::connect(help, &QAction::triggered, window, [page = std::move(page)] {
    if (Opener()) Opener()(page());
  });
  return help;
}

QAction* AddHelp(QWidget* window, const QString& page) {
  return AddHelp(window, [page] { return page; });
}

void SetToolTips(QWidget& parent, TToolTips tips) {
  for (const auto& [name, tip] : tips) {
    const QList<QWidget*> named = parent.findChildren<QWidget*>(QString::fromLatin1(name));
    // In debug builds, a name that no child carries stops the program here.
    Q_ASSERT_X(!named.isEmpty(), "SetToolTips", name);
    for (QWidget* control : named) control->setToolTip(QString::fromUtf8(tip));
  }
}

}  // namespace halvora
