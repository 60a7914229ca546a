#pragma once

// "Choix concernant le tableau": the title and the kind of study of the results table.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace halvora {

class TChoix_T : public QDialog {
  Q_OBJECT
 public:
  explicit TChoix_T(QWidget* owner);

  // The study chosen: 0 "Méthode Rb-Sr", 1 "Méthode Ur-Pb".
  int ItemIndex() const { return UrPb->isChecked() ? 1 : 0; }
  void SetItemIndex(int index) { (index == 1 ? UrPb : RbSr)->setChecked(true); }

  QLineEdit* Titre;
  QRadioButton *RbSr, *UrPb;
  QPushButton *OKBtn, *CancelBtn;
};

}  // namespace halvora
