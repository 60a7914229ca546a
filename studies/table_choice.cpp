#include "studies/table_choice.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/help.h"
#include "platform/named.h"

namespace halvora {

TChoix_T::TChoix_T(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("Choix_T"));
  AddHelp(this, QStringLiteral("tableau.htm"));
  setWindowTitle(QStringLiteral("Choix concernant le tableau"));
  Titre = Named(new QLineEdit(QStringLiteral("Titre")), "Titre");
  auto* kind = Named(new QGroupBox(QStringLiteral("Choisir le type d'étude")), "RadioGroup1");
  RbSr = Named(new QRadioButton(QStringLiteral("Méthode Rb-Sr")), "RbSr");
  UrPb = Named(new QRadioButton(QStringLiteral("Méthode Ur-Pb")), "UrPb");
  UPb = Named(new QRadioButton(QStringLiteral("Méthode U-Pb (concordia)")), "UPb");
  RbSr->setChecked(true);
  auto* kinds = new QVBoxLayout(kind);
  kinds->addWidget(RbSr);
  kinds->addWidget(UrPb);
  kinds->addWidget(UPb);
  OKBtn = Named(new QPushButton(QStringLiteral("OK")), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = Named(new QPushButton(QStringLiteral("Annuler")), "CancelBtn");
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* title = new QFormLayout;
  title->addRow(QStringLiteral("Titre :"), Titre);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addStretch();
  auto* left = new QVBoxLayout;
  left->addLayout(title);
  left->addWidget(kind);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addLayout(buttons);
  // A fixed dialog border, at least its designed size and wide enough for its title beside the
  // title bar's buttons.
  const int titleWidth =
      QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(windowTitle()) +
      160;
  const QSize hint = sizeHint();
  setFixedSize(std::max({312, hint.width(), titleWidth}), std::max(130, hint.height()));
  SetToolTips(*this,
              {
                  {"Titre", "Le titre du tableau"},
                  {"RbSr", "Colonnes 87Rb/86Sr et 87Sr/86Sr : l'isochrone Rb-Sr"},
                  {"UrPb", "Colonnes 206Pb/204Pb et 207Pb/204Pb : l'isochrone plomb-plomb"},
                  {"UPb", "Colonnes 207Pb/235U, 206Pb/238U et ρ : les zircons et la concordia"},
                  {"OKBtn", "Changer le tableau pour cette étude"},
                  {"CancelBtn", "Garder l'étude en cours"},
              });
}

}  // namespace halvora
