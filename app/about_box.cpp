/*
 * Builds a fixed-size dialog: a sunken frame holding a raised one, and inside it the drawn program
 * icon, the name, the version and four credit lines, with an OK button below that hides the box
 * rather than destroying it. Each time the box is shown or becomes the active window, active()
 * moves it to the centre of the main window given to the constructor. With no main window it stays
 * where it was put.
 */
#include "app/about_box.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/information_pictures.h"
#include "platform/help.h"

namespace halvora {

namespace {

// Sizes are in pixels, like every geometry this dialog sets, so the text keeps its place in the
// fixed layout.
QFont SansFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* mainWindow) : mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("AboutBox"));
  AddHelp(this, QStringLiteral("index.htm"));
  // Closing or hiding the box is not counted when Qt decides whether the last window has closed
  // and the application should quit.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("A propos"));
  // The panel at x 8, 282 wide, leaves 8-pixel margins (8 + 282 + 8 = 298). The OK button at x
  // 111, 75 wide, has its centre at 148.5, about half of 298.
  setFixedSize(298, 212);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(8, 8, 282, 162);
  auto* inner = new QFrame(panel);
  inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // Offset by 2 and 4 pixels smaller than the panel (282 − 4 = 278), so the raised frame sits just
  // inside the sunken border.
  inner->setGeometry(2, 2, 278, 158);

  ProgramIcon = new QLabel(inner);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setGeometry(8, 8, 65, 57);
  ProgramIcon->setScaledContents(true);
  // The image is drawn at the label's own size. Scaled contents only matter if the label is ever
  // resized.
  ProgramIcon->setPixmap(QPixmap::fromImage(DrawProgramIcon(65, 57)));

  // Every label is a child of the inner frame, so Qt deletes it with the dialog.
  auto label = [inner](const char* name, const QString& text, const QFont& font, QRect where) {
    auto* item = new QLabel(text, inner);
    item->setObjectName(QString::fromLatin1(name));
    item->setFont(font);
    item->setGeometry(where);
    return item;
  };
  ProductName =
      label("ProductName", QStringLiteral("Halvora"), SansFont(19, true), QRect(88, 12, 180, 26));
  Version = label("Version", QStringLiteral("Version 4.0 (2008)"), SansFont(11, true),
                  QRect(88, 42, 180, 16));
  const char* const credits[] = {
      "Simulation des datations radiométriques",
      "pour l'enseignement des sciences de la Terre.",
      "Conception et programmation\u00a0:",
      "l'équipe de développement de Halvora.",
  };
  // Rows sit 18 pixels apart at y 78, 96, 114 and 132. The last ends at 148, inside the inner
  // frame's 158-pixel height. The first line alone is named "Comments".
  for (int i = 0; i < 4; ++i)
    label(i == 0 ? "Comments" : "Copyright", QString::fromUtf8(credits[i]), SansFont(11, false),
          QRect(8, 78 + 18 * i, 262, 16));

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setToolTip(QStringLiteral("Fermer"));
  OKButton->setFont(SansFont(11, true));
  OKButton->setGeometry(111, 178, 75, 25);
  // As the default button, Enter in the dialog presses OK.
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

// For a main window at (100, 50), 800 × 600: x = 100 + qRound(502 / 2.0) = 351, and y = 50 +
// qRound(388 / 2.0) = 244.
void TAboutBox::active() {
  if (!mainWindow_) return;
  const QRect main = mainWindow_->geometry();
  move(main.x() + qRound((main.width() - width()) / 2.0),
       main.y() + qRound((main.height() - height()) / 2.0));
}

void TAboutBox::OKButtonClick() {
  // Hiding keeps the dialog and its widgets alive for the next time it is shown.
  hide();
}

void TAboutBox::showEvent(QShowEvent* event) {
  // Centring before the base handler places the box before it first appears.
  active();
  QDialog::showEvent(event);
}

void TAboutBox::changeEvent(QEvent* event) {
  // ActivationChange arrives on losing focus as well as on gaining it, so only gaining it
  // recentres. A box the user has moved snaps back on its next activation.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) active();
  QDialog::changeEvent(event);
}

}  // namespace halvora
