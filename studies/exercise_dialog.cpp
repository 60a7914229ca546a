/*
 * Builds the two class-exercise dialogs with Qt widgets: one takes the method, sample count,
 * precision, age range, tolerance and code, the other a class code and a student count. Both check
 * their code through TakeCode, which writes the normalized form back into the field or warns and
 * keeps the dialog open. TExercice starts from the settings last accepted, read from preferences
 * under "exercice/", and stores them again on accept. The method buttons and the code's two
 * letters follow each other: choosing a method rewrites the prefix, and accepting a code selects
 * its method.
 */
#include "studies/exercise_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "platform/desktop.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/preferences.h"

namespace halvora {

namespace {

// Each field gets an object name so SetToolTips can find it. The suffix is read as UTF-8.
QDoubleSpinBox* Number(const char* name, double low, double high, double step, int decimals,
                       const char* suffix) {
  auto* field = Named(new QDoubleSpinBox, name);
  field->setRange(low, high);
  field->setSingleStep(step);
  field->setDecimals(decimals);
  field->setSuffix(QString::fromUtf8(suffix));
  return field;
}

// OK is the default button, so Enter presses it. A pointer to the virtual QDialog::accept
// dispatches to the override, so OK runs the subclass's checks before closing.
void Buttons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, QBoxLayout* into) {
  ok = Named(new QPushButton(QStringLiteral("OK")), "OKBtn");
  ok->setDefault(true);
  cancel = Named(new QPushButton(QStringLiteral("Annuler")), "CancelBtn");
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  into->addLayout(row);
}

// The code typed into `field`, written back in its written form; when it is not one, says so
// ("… n'est pas <kind> …") and gives nothing.
std::optional<QString> TakeCode(QLineEdit* field, const char* kind) {
  // NormalizeCode forgives case, blanks, dashes and look-alike letters: "rb 7k3o" gives "RB-7K30".
  const std::optional<QString> code = NormalizeCode(field->text());
  if (!code) {
    // The two letters of every study, from the list of studies.
    QStringList prefixes;
    for (const TStudyDescriptor& study : Studies()) prefixes << study.CodePrefix + QLatin1Char('-');
    Desktop().MessageBox(
        QStringLiteral("«\u00a0%1\u00a0» n'est pas %2\u00a0: il s'écrit comme RB-7K3Q, deux "
                       "lettres de méthode (%3), un tiret et quatre signes.")
            .arg(field->text(), QString::fromUtf8(kind), prefixes.join(QStringLiteral(", "))),
        TMsgIcon::Warning, TMsgButtons::Ok);
    return std::nullopt;
  }
  // Writing the normalized form back shows the student the code that will actually be used.
  field->setText(*code);
  return code;
}

}  // namespace

TExercice::TExercice(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("Exercice"));
  AddHelp(this, QStringLiteral("tableau.htm"));
  setWindowTitle(QStringLiteral("Nouvelles mesures"));
  for (const TStudyDescriptor& study : Studies()) {
    auto* method = Named(new QRadioButton(study.ExerciseCaption), study.ChoiceObjectName);
    method->setToolTip(study.ExerciseTip);
    // Methods is still empty for the first study only, so exactly the first button starts checked.
    method->setChecked(Methods.empty());
    // toggled fires on the button turning off as well as the one turning on. Reacting only to `on`
    // runs MethodChanged once per change.
    connect(method, &QRadioButton::toggled, this, [this](bool on) {
      if (on) MethodChanged();
    });
    Methods.emplace_back(study.Study, method);
  }
  Echantillons = Named(new QSpinBox, "Echantillons");
  Echantillons->setRange(3, 30);
  Precision = Number("Precision", 0, 2, 0.1, 3, " %");
  AgeMin = Number("AgeMin", 0.01, 4.55, 0.1, 2, " Ga");
  AgeMax = Number("AgeMax", 0.01, 4.55, 0.1, 2, " Ga");
  Tolerance = Number("Tolerance", 0.1, 1000, 5, 1, " Ma");
  CodeEdit = Named(new QLineEdit, "CodeEdit");
  CodeEdit->setMaxLength(12);
  NouveauCode = Named(new QPushButton(QStringLiteral("Nouveau code")), "NouveauCode");
  connect(NouveauCode, &QPushButton::clicked, this, [this] {
    // A new random code for the method currently checked, so its prefix matches the choice.
    CodeEdit->setText(MakeCode(Method(), QRandomGenerator::global()->generate64()));
  });

  // The methods in rows of four: the dialog keeps to a small screen whatever their number.
  auto* methods = new QGridLayout;
  constexpr int kAcross = 4;
  for (std::size_t i = 0; i < Methods.size(); ++i)
    methods->addWidget(Methods[i].second, int(i) / kAcross, int(i) % kAcross);
  auto* ages = new QHBoxLayout;
  ages->addWidget(AgeMin);
  ages->addWidget(new QLabel(QStringLiteral("à")));
  ages->addWidget(AgeMax);
  auto* code = new QHBoxLayout;
  code->addWidget(CodeEdit, 1);
  code->addWidget(NouveauCode);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Méthode\u00a0:"), methods);
  form->addRow(QStringLiteral("Nombre d'échantillons\u00a0:"), Echantillons);
  form->addRow(QStringLiteral("Précision des mesures (1σ)\u00a0:"), Precision);
  form->addRow(QStringLiteral("Âge caché tiré entre\u00a0:"), ages);
  form->addRow(QStringLiteral("Tolérance sans incertitudes\u00a0:"), Tolerance);
  form->addRow(QStringLiteral("Code de l'exercice\u00a0:"), code);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  Buttons(this, OKBtn, CancelBtn, all);
  SetToolTips(*this, {
                         {"Echantillons", "Le nombre de lignes de mesures tirées"},
                         {"Precision", "L'incertitude relative (1σ) de chaque mesure tirée"},
                         {"AgeMin", "L'âge caché est tiré au hasard entre ces deux âges"},
                         {"AgeMax", "L'âge caché est tiré au hasard entre ces deux âges"},
                         {"Tolerance",
                          "L'écart à l'âge caché accepté quand l'âge est donné sans incertitude"},
                         {"CodeEdit", "Le même code redonne les mêmes mesures à chaque élève"},
                         {"NouveauCode", "Tirer un autre code, donc d'autres mesures"},
                         {"OKBtn", "Remplir le tableau avec ces mesures"},
                         {"CancelBtn", "Garder le tableau tel qu'il est"},
                     });
  // The settings of the last exercise made, as they were accepted.
  TExerciseSettings last;
  const QString key = QStringLiteral("exercice/");
  // The method is kept as its place in the lists.
  last.Study = StudyAt(prefs::Choice(key + QStringLiteral("methode"), Describe(last.Study).Index, 0,
                                     int(Studies().size()) - 1))
                   .value_or(last.Study);
  last.Samples = prefs::Choice(key + QStringLiteral("echantillons"), last.Samples, 3, 30);
  last.Precision = prefs::Number(key + QStringLiteral("precision"), last.Precision, 0, 0.02);
  last.AgeMinGa = prefs::Number(key + QStringLiteral("age_min"), last.AgeMinGa, 0.01, 4.55);
  last.AgeMaxGa = prefs::Number(key + QStringLiteral("age_max"), last.AgeMaxGa, 0.01, 4.55);
  // accept refuses a minimum above the maximum, so a stored pair out of order is swapped before it
  // is shown.
  if (last.AgeMinGa > last.AgeMaxGa) std::swap(last.AgeMinGa, last.AgeMaxGa);
  last.ToleranceMa = prefs::Number(key + QStringLiteral("tolerance"), last.ToleranceMa, 0.1, 1000);
  // The code is not stored: each opening draws a fresh one for the restored method.
  Set(last, MakeCode(last.Study, QRandomGenerator::global()->generate64()));
}

void TExercice::Set(const TExerciseSettings& settings, const QString& code) {
  SetMethod(settings.Study);
  Echantillons->setValue(settings.Samples);
  // The field shows percent while the settings hold a fraction: 0.0005 is shown as 0.05 %.
  Precision->setValue(settings.Precision * 100);
  AgeMin->setValue(settings.AgeMinGa);
  AgeMax->setValue(settings.AgeMaxGa);
  Tolerance->setValue(settings.ToleranceMa);
  CodeEdit->setText(code);
}

TExerciseSettings TExercice::Settings() const {
  TExerciseSettings settings;
  settings.Study = Method();
  settings.Samples = Echantillons->value();
  // Divides back by 100, the inverse of Set, so Set(Settings()) leaves the fields unchanged.
  settings.Precision = Precision->value() / 100;
  settings.AgeMinGa = AgeMin->value();
  settings.AgeMaxGa = AgeMax->value();
  settings.ToleranceMa = Tolerance->value();
  return settings;
}

void TExercice::MethodChanged() {
  // The code carries the method: its two letters follow the choice.
  const std::optional<QString> code = Code();
  // This only acts when the field holds a valid code. MakeCode(…, 0).left(2) supplies just the
  // method's letters and mid(2) keeps the dash and four signs: "RB-7K3Q" becomes "PB-7K3Q" when
  // lead is chosen.
  if (code) CodeEdit->setText(MakeCode(Method(), 0).left(2) + code->mid(2));
}

void TExercice::accept() {
  // The code is checked first, then the age order. Each failure has already shown its message and
  // returns with the dialog still open.
  const std::optional<QString> code = TakeCode(CodeEdit, "un code d'exercice");
  if (!code) return;
  if (AgeMin->value() > AgeMax->value()) {
    Desktop().MessageBox(QStringLiteral("L'âge le plus petit dépasse le plus grand."),
                         TMsgIcon::Warning, TMsgButtons::Ok);
    return;
  }
  // A code names its method: the choice follows it.
  SetMethod(StudyOfCode(*code).value_or(Method()));
  const TExerciseSettings s = Settings();
  const QString key = QStringLiteral("exercice/");
  // The method is stored as its index in the list of studies, the form the constructor reads back.
  prefs::SetChoice(key + QStringLiteral("methode"), Describe(s.Study).Index);
  prefs::SetChoice(key + QStringLiteral("echantillons"), s.Samples);
  prefs::SetNumber(key + QStringLiteral("precision"), s.Precision);
  prefs::SetNumber(key + QStringLiteral("age_min"), s.AgeMinGa);
  prefs::SetNumber(key + QStringLiteral("age_max"), s.AgeMaxGa);
  prefs::SetNumber(key + QStringLiteral("tolerance"), s.ToleranceMa);
  // The dialog closes as accepted only after every setting is stored.
  QDialog::accept();
}

TFeuilleProfesseur::TFeuilleProfesseur(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FeuilleProfesseur"));
  AddHelp(this, QStringLiteral("tableau.htm"));
  setWindowTitle(QStringLiteral("Feuille du professeur"));
  CodeClasse = Named(new QLineEdit, "CodeClasse");
  Eleves = Named(new QSpinBox, "Eleves");
  Eleves->setRange(1, 60);
  Eleves->setValue(30);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Code de la classe\u00a0:"), CodeClasse);
  form->addRow(QStringLiteral("Nombre d'élèves\u00a0:"), Eleves);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  Buttons(this, OKBtn, CancelBtn, all);
  SetToolTips(*this, {
                         {"CodeClasse", "Le code de la classe\u00a0: un code par élève en est tiré"},
                         {"Eleves", "Le nombre de codes d'élèves sur la feuille"},
                         {"OKBtn", "Écrire en PDF le corrigé de toute la classe"},
                         {"CancelBtn", "Ne pas faire la feuille"},
                     });
}

void TFeuilleProfesseur::accept() {
  // Only the class code is checked here. The spin box already holds the student count within 1 to
  // 60.
  if (TakeCode(CodeClasse, "un code")) QDialog::accept();
}

TStudy TExercice::Method() const {
  for (const auto& [study, method] : Methods)
    if (method->isChecked()) return study;
  // If no button is checked, the first study stands in, so the result is always a study of the
  // list.
  return Methods.front().first;
}

void TExercice::SetMethod(TStudy study) {
  // Checking a button emits toggled, so MethodChanged rewrites the code's prefix as well.
  for (const auto& [each, method] : Methods)
    if (each == study) method->setChecked(true);
}

}  // namespace halvora
