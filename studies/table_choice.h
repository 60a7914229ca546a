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

  // The study chosen: 0 "Méthode Rb-Sr", 1 "Méthode Ur-Pb", 2 "Méthode U-Pb (concordia)".
  int ItemIndex() const { return UPb->isChecked() ? 2 : UrPb->isChecked() ? 1 : 0; }
  void SetItemIndex(int index) { (index == 2 ? UPb : index == 1 ? UrPb : RbSr)->setChecked(true); }

  QLineEdit* Titre;
  QRadioButton *RbSr, *UrPb, *UPb;
  QPushButton *OKBtn, *CancelBtn;
};

}  // namespace halvora
