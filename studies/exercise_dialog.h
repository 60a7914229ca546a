#pragma once

// The dialogs of the class exercises: new measurements from a code, and the teacher's sheet of a
// class.

#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <utility>
#include <vector>

#include "studies/core/exercise.h"
#include "studies/core/studies.h"

namespace halvora {

// "Nouvelles mesures": the method, the samples, the precision, the range of the hidden age, the
// tolerance of a check without errors, and the code.
class TExercice : public QDialog {
  Q_OBJECT
 public:
  explicit TExercice(QWidget* owner);

  // Shows `settings` and `code`.
  void Set(const TExerciseSettings& settings, const QString& code);
  TExerciseSettings Settings() const;
  // The code typed, in its written form; nothing when it is not a code.
  std::optional<QString> Code() const { return NormalizeCode(CodeEdit->text()); }

  // The methods, one a study in the order of the list of studies, and the one chosen.
  std::vector<std::pair<TStudy, QRadioButton*>> Methods;
  TStudy Method() const;
  void SetMethod(TStudy study);
  QSpinBox* Echantillons;
  QDoubleSpinBox *Precision, *AgeMin, *AgeMax, *Tolerance;
  QLineEdit* CodeEdit;
  QPushButton *NouveauCode, *OKBtn, *CancelBtn;

 public slots:
  // Accepts only a valid code and an age range in order; otherwise says why and stays open.
  void accept() override;

 private:
  void MethodChanged();
};

// "Feuille du professeur": the class's code and the number of students.
class TFeuilleProfesseur : public QDialog {
  Q_OBJECT
 public:
  explicit TFeuilleProfesseur(QWidget* owner);

  QLineEdit* CodeClasse;
  QSpinBox* Eleves;
  QPushButton *OKBtn, *CancelBtn;

 public slots:
  void accept() override;
};

}  // namespace halvora
