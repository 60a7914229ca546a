/*
 * A dialog for the results table's title and study kind. It makes one radio button per entry of
 * Studies(), in list order. Each button is paired with its study in Items, so Chosen and SetChosen
 * can map between buttons and studies in both directions.
 */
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
#include "studies/core/studies.h"

namespace halvora {

TChoix_T::TChoix_T(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("Choix_T"));
  AddHelp(this, QStringLiteral("tableau.htm"));
  setWindowTitle(QStringLiteral("Choix concernant le tableau"));
  Titre = Named(new QLineEdit(QStringLiteral("Titre")), "Titre");
  auto* kind = Named(new QGroupBox(QStringLiteral("Choisir le type d'étude")), "RadioGroup1");
  auto* kinds = new QVBoxLayout(kind);
  // The radio buttons share the group box as their parent, so Qt makes them mutually exclusive.
  for (const TStudyDescriptor& study : Studies()) {
    auto* item = Named(new QRadioButton(study.ChoiceCaption), study.ChoiceObjectName);
    item->setToolTip(study.ChoiceTip);
    kinds->addWidget(item);
    Items.emplace_back(study.Study, item);
  }
  // The first study starts checked; Items.front() requires Studies() to be non-empty.
  Items.front().second->setChecked(true);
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
  // The width is the largest of 312, the layout's hint and the title text plus 160 pixels for the
  // title bar's buttons. The height is at least 130. A fixed size prevents resizing.
  setFixedSize(std::max({312, hint.width(), titleWidth}), std::max(130, hint.height()));
  SetToolTips(*this,
              {
                  {"Titre", "Le titre du tableau"},
                  {"OKBtn", "Changer le tableau pour cette étude"},
                  {"CancelBtn", "Garder l'étude en cours"},
              });
}

TStudy TChoix_T::Chosen() const {
  for (const auto& [study, item] : Items)
    if (item->isChecked()) return study;
  // When no button is checked, the first study is returned.
  return Items.front().first;
}

void TChoix_T::SetChosen(TStudy study) {
  // A study not in Items leaves the checked button as it was.
  for (const auto& [each, item] : Items)
    if (each == study) item->setChecked(true);
}

}  // namespace halvora
