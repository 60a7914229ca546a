#pragma once

// F1: the guide at the page of the window or dialog it is pressed in. How a page is opened (the
// desktop's browser, or the program's own viewer) is the program's to say, once; until it is
// said, F1 does nothing.

#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QAction;
class QWidget;

namespace halvora {

// Opens the guide's page `page` ("tableau.htm").
using TGuideOpener = std::function<void(const QString& page)>;

// Installs how pages are opened; an empty opener removes it.
void SetGuideOpener(TGuideOpener open);

// An "Aide" action of `window`, on F1 while the window has the focus, that opens the page
// `page()` names at that moment.
QAction* AddHelp(QWidget* window, std::function<QString()> page);
QAction* AddHelp(QWidget* window, const QString& page);

// The short French sentence shown when the pointer rests on a control, by the control's object
// name: each child of `parent` of that name gets it.
using TToolTips = std::initializer_list<std::pair<const char*, const char*>>;
void SetToolTips(QWidget& parent, TToolTips tips);

}  // namespace halvora
