#pragma once

// "Choix concernant le tableau": the title and the kind of study of the results table.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>
#include <vector>

#include "studies/core/study.h"

namespace halvora {

class TChoix_T : public QDialog {
  Q_OBJECT
 public:
  explicit TChoix_T(QWidget* owner);

  // The study chosen: one item a study, in the order of the list of studies.
  TStudy Chosen() const;
  void SetChosen(TStudy study);

  QLineEdit* Titre;
  std::vector<std::pair<TStudy, QRadioButton*>> Items;
  QPushButton *OKBtn, *CancelBtn;
};

}  // namespace halvora
