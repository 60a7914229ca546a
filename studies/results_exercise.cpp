// Class exercises in the results table: new measurements from a code, the student's age checked
// against the hidden one, the answer revealed, and the teacher's sheet of a class.

#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <cmath>

#include "platform/desktop.h"
#include "platform/format.h"
#include "studies/results_window.h"
#include "studies/core/worked_calculation.h"

namespace halvora {

namespace {

// Every age the exercise messages show, the student's and the hidden one, goes through this one
// formatting, so both read alike.
QString Ma(double age) {
  return ExerciseAgeText(age);
}

// The answer's one-line summary of the settings; the precision is held as a fraction and
// multiplied by 100, so 0.005 prints as 0.5 %, and the age range is in Ga with at most two
// decimals.
QString Settings(const TExercise& e) {
  const TExerciseSettings& s = e.Settings;
  return QStringLiteral("%1, %2 échantillons, précision %3\u00a0%, âge tiré entre %4 et %5\u00a0Ga")
      .arg(Describe(s.Study).ShortName)
      .arg(s.Samples)
      .arg(FormatFloat(QStringLiteral("0.###"), s.Precision * 100),
           FormatFloat(QStringLiteral("0.##"), s.AgeMinGa),
           FormatFloat(QStringLiteral("0.##"), s.AgeMaxGa));
}

}  // namespace

// An empty optional leaves no exercise, and the title falls back to the bare caption; otherwise
// the title carries the exercise's code.
void TTableau::SetExercise(std::optional<TExercise> exercise) {
  doc_.Exercise = std::move(exercise);
  setWindowTitle(doc_.Exercise
                     ? QStringLiteral("%1 — exercice %2").arg(kCaption, doc_.Exercise->Code)
                     : kCaption);
}

void TTableau::Nouvellesmesures1Click() {
  // The dialog starts from the running exercise's settings, or its own when there is none, always
  // for the shown study, with a fresh random code.
  TExerciseSettings settings = doc_.Exercise ? doc_.Exercise->Settings : ExerciceDialog->Settings();
  settings.Study = Study;
  ExerciceDialog->Set(settings, MakeCode(Study, QRandomGenerator::global()->generate64()));
  if (ExerciceDialog->exec() != QDialog::Accepted) return;
  // The exercise goes into the table of its study: another study's table shown is kept aside.
  // Nothing changes until the table it replaces may go.
  const TStudy study = StudyOfCode(*ExerciceDialog->Code()).value_or(Study);
  // A study other than the shown one is judged by its kept table, and one with no kept table
  // counts as empty and saved.
  const auto kept = kept_.find(study);
  const bool hasValues = study == shownStudy_
                             ? Document().HasValues()
                             : kept != kept_.end() && kept->second.Document.HasValues();
  const bool unsaved = study == shownStudy_ ? Unsaved()
                                            : kept != kept_.end() && kept->second.Unsaved;
  // Unsaved values go through the leave or replace check; saved values only need a yes; an empty
  // table is replaced with no question.
  if (unsaved) {
    if (!(study == shownStudy_ ? MayLeaveTable() : MayReplaceKept(study))) return;
  } else if (hasValues &&
             Desktop().MessageBox(QStringLiteral("Les valeurs du tableau seront remplacées par "
                                                 "les nouvelles mesures. Continuer\u00a0?"),
                                  TMsgIcon::Confirmation, TMsgButtons::YesNo) != TModalResult::Yes) {
    return;
  }
  // The exercise is generated only after every confirmation, from the dialog's final code and
  // settings.
  const TExercise exercise = GenerateExercise(*ExerciceDialog->Code(), ExerciceDialog->Settings());
  // Study is switched before the table is configured and the fit reset, so both act on the new
  // study's table.
  Study = study;
  ConfigureTable();
  ResetFit();
  // Every column of the measurements: the σ columns hold theirs while they are hidden.
  Load(TTableDocument{.Study = study, .Rows = ExerciseRows(exercise, true), .Exercise = exercise});
  // PlotTable records its change under this name, then sets the name back to "Saisie".
  pendingChange_ = QStringLiteral("Nouvelles mesures");
  PlotTable();
  // Marked clean after the change is recorded, so the fresh measurements do not count as unsaved
  // work.
  history_->setClean();  // the measurements are the exercise's
  keptUnsaved_ = false;
  // The axes are framed on the new points.
  Recadrerlegraphique1Click();
}

void TTableau::Verifiermonage1Click() {
  if (!doc_.Exercise) {
    Desktop().MessageBox(QStringLiteral("Aucun exercice en cours\u00a0: «\u00a0Exercice › Nouvelles "
                                        "mesures…\u00a0» en prépare un."),
                         TMsgIcon::Information, TMsgButtons::Ok);
    return;
  }
  // Both stay empty when there is no fit; an age may also come without its 2σ.
  const std::optional<double> fittedAge = analysis_.Fit ? analysis_.Fit->AgeMa : std::nullopt;
  const std::optional<double> fittedAge2Sigma =
      analysis_.Fit ? analysis_.Fit->AgeTwoSigma : std::nullopt;
  if (!fittedAge) {
    Desktop().MessageBox(QStringLiteral("Ajustez d'abord la droite («\u00a0Ajuster la pente aux "
                                        "valeurs\u00a0»)\u00a0: c'est elle qui donne votre âge."),
                         TMsgIcon::Information, TMsgButtons::Ok);
    return;
  }
  // Distance, in Ma, between the student's fitted age and the hidden one.
  const double gap = std::abs(*fittedAge - doc_.Exercise->AgeMa);
  const double tolerance = doc_.Exercise->Settings.ToleranceMa;
  QString verdict, note;
  bool right = false;
  // The fit's own uncertainty is the yardstick only when the table's errors are the exercise's as
  // written; otherwise the settings' tolerance is.
  if (fittedAge2Sigma && ErrorsAsWritten(*doc_.Exercise, analysis_.Read.Points)) {
    // York's 2σ, or 3σ: an honest fit misses its 2σ one time in twenty.
    for (const int k : {2, 3}) {
      // The bound is the 2σ itself at k = 2 and 1.5 times it at k = 3: with a 2σ of 10 Ma, a gap
      // of 12 Ma fails 10, passes 15 and reads "à 3σ près (± 15 Ma)".
      if (gap > *fittedAge2Sigma / 2 * k) continue;
      right = true;
      verdict = QStringLiteral("à %1σ près (± %2\u00a0Ma)")
                    .arg(k)
                    .arg(TwoSigmaText(*fittedAge2Sigma / 2 * k));
      break;
    }
    // Failing both, the message quotes the wider 3σ bound the age missed.
    if (!right)
      verdict = QStringLiteral("à 3σ près (± %1\u00a0Ma)").arg(TwoSigmaText(*fittedAge2Sigma * 1.5));
  } else {
    right = gap <= tolerance;
    verdict = QStringLiteral("à %1 près").arg(Ma(tolerance));
    // The note is added only when the fit has a 2σ that was set aside.
    if (fittedAge2Sigma)
      note = QStringLiteral(" (Les incertitudes du tableau ne sont pas celles des mesures de "
                            "l'exercice\u00a0: votre âge est comparé à la tolérance.)");
  }
  if (right)
    Desktop().MessageBox(
        QStringLiteral("Bravo\u00a0: votre âge, %1, est celui de la roche %2.").arg(Ma(*fittedAge), verdict) +
            note,
        TMsgIcon::Information, TMsgButtons::Ok);
  else
    Desktop().MessageBox(QStringLiteral("Votre âge, %1, n'est pas celui de la roche, même %2. "
                                        "Vérifiez le tableau et l'ajustement.")
                                 .arg(Ma(*fittedAge), verdict) +
                             note,
                         TMsgIcon::Warning, TMsgButtons::Ok);
}

void TTableau::Revelerlareponse1Click() {
  if (!doc_.Exercise) {
    Desktop().MessageBox(QStringLiteral("Aucun exercice en cours."), TMsgIcon::Information,
                         TMsgButtons::Ok);
    return;
  }
  const TExercise& e = *doc_.Exercise;
  // Nothing is shown unless the user confirms.
  if (Desktop().MessageBox(QStringLiteral("Révéler la réponse de l'exercice %1\u00a0?").arg(e.Code),
                           TMsgIcon::Confirmation, TMsgButtons::YesNo) != TModalResult::Yes)
    return;
  QString answer = QStringLiteral("Exercice %1 (%2)\n\nÂge de la roche\u00a0: %3\n")
                       .arg(e.Code, Settings(e), Ma(e.AgeMa));
  // The study adds its own part of the answer after the hidden age.
  answer += Describe(e.Settings.Study).Answer(e);
  Desktop().MessageBox(answer, TMsgIcon::Information, TMsgButtons::Ok);
}

void TTableau::Feuilleduprofesseur1Click() {
  // Every student's exercise is generated with these settings: the running exercise's, or the
  // dialog's.
  const TExerciseSettings settings = doc_.Exercise ? doc_.Exercise->Settings : ExerciceDialog->Settings();
  // The class code offered is the running exercise's, or a fresh random one; the user may change
  // it in the dialog.
  FeuilleDialog->CodeClasse->setText(
      doc_.Exercise ? doc_.Exercise->Code : MakeCode(Study, QRandomGenerator::global()->generate64()));
  if (FeuilleDialog->exec() != QDialog::Accepted) return;
  const QString classCode = FeuilleDialog->CodeClasse->text();
  const std::optional<QString> path = ChooseFileToWrite({QStringLiteral("Feuille du professeur"),
                                                         {QStringLiteral("Fichier PDF (*.pdf)")},
                                                         0,
                                                         QStringLiteral("pdf"),
                                                         QStringLiteral("pdf")});
  // Choosing no file ends here, before anything is generated.
  if (!path) return;

  // One row a student: the code, the hidden age, the initial ratio(s).
  const TStudyDescriptor& study = Describe(StudyOfCode(classCode).value_or(Study));
  QList<QStringList> rows{QStringList{QStringLiteral("Code"), QStringLiteral("Âge (Ma)")} +
                          study.SheetHeadings};
  // One code for each student, as many as the dialog's student count, each turned into its
  // exercise.
  for (const QString& code : ClassCodes(classCode, FeuilleDialog->Eleves->value())) {
    const TExercise e = GenerateExercise(code, settings);
    // The hidden age with two decimals and its thousands grouped.
    rows << QStringList{code, GroupThousands(FormatFloat(QStringLiteral("0.00"), e.AgeMa))} +
                study.SheetCells(e);
  }
  std::unique_ptr<TPrinter> printer = Desktop().PdfPrinter(*path);
  QPainter* painter = printer ? printer->BeginDoc() : nullptr;
  // A printer that cannot be made or cannot begin its document ends here with an error.
  if (!painter) {
    Desktop().MessageBox(QStringLiteral("Le fichier %1 n'a pas pu être écrit.").arg(*path),
                         TMsgIcon::Error, TMsgButtons::Ok);
    return;
  }
  painter->setFont(StringGrid1->font());
  // Every column gets the same width of 120.
  const std::vector<int> widths(rows[0].size(), 120);
  // The settings head the sheet: the students' exercises are made with the same.
  const QString caption = QStringLiteral("Corrigé %1 — %2 éch., %3\u00a0%, %4–%5\u00a0Ga")
                              .arg(classCode)
                              .arg(settings.Samples)
                              .arg(FormatFloat(QStringLiteral("0.###"), settings.Precision * 100),
                                   FormatFloat(QStringLiteral("0.##"), settings.AgeMinGa),
                                   FormatFloat(QStringLiteral("0.##"), settings.AgeMaxGa));
  PrintTablePages(*painter, printer->PageSize(), caption, rows,
                  PrintLayout(widths, StringGrid1->DefaultRowHeight()),
                  [&printer] { printer->NewPage(); });
  // The error gives the printer's reason when it has one.
  if (!printer->EndDoc())
    Desktop().MessageBox(
        printer->Failure().isEmpty()
            ? QStringLiteral("Le fichier %1 n'a pas pu être écrit.").arg(*path)
            : QStringLiteral("Le fichier %1 n'a pas pu être écrit\u00a0: %2. S'il existait, il "
                             "reste tel qu'il était.")
                  .arg(*path, printer->Failure()),
        TMsgIcon::Error, TMsgButtons::Ok);
}

}  // namespace halvora
