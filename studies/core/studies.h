#pragma once

// The studies of the results table, in the order of the menus and dialogs, and what is found
// from them: a study from a file's headings, from an exercise's code or from a settings file;
// exercises made from a code.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>

#include "studies/core/exercise.h"
#include "studies/core/study.h"

namespace halvora {

// Every study, in the order of the menus, the choice dialog and the exercise dialog.
std::span<const TStudyDescriptor> Studies();
const TStudyDescriptor& Describe(TStudy study);

// The study at `index` of the lists (a settings file's number), nothing beyond them.
std::optional<TStudy> StudyAt(int index);

// The study the headings name: the first whose marks one of them holds ("87Rb" or "87Sr" for
// Rb-Sr, "235U" or "238U" for U-Pb, then "206Pb" or "207Pb" for lead isotopes).
std::optional<TStudy> StudyOfHeadings(const QStringList& headings);

// The tooltip of the heading of `column` in `study`'s table: what the column holds, and the order
// typing follows.
QString HeadingTip(const TStudyDescriptor& study, int column);

// Class exercises' codes ("RB-7K3Q": the study's two letters, a dash, four signs of 0–9 and A–Z
// less I, L, O, U). The code in its written form, or nothing when `text` is not one; case, blanks
// and the dash are forgiven, and the signs that look alike (O for 0, I and L for 1) are read as
// the digit.
std::optional<QString> NormalizeCode(const QString& text);
// The study a code is for; nothing for a code of no study.
std::optional<TStudy> StudyOfCode(const QString& code);
// A code for `study` drawn from `entropy`.
QString MakeCode(TStudy study, std::uint64_t entropy);
// The codes of a class: one per student, derived from the class's code.
QStringList ClassCodes(const QString& classCode, int count);

// The exercise of `code` (its study comes from the code) with `settings`; the same code and
// settings give the same samples on every machine and in every version.
TExercise GenerateExercise(const QString& code, TExerciseSettings settings);

// The rows of the results table: X and Y written with the digits the precision deserves, then,
// when `withErrors`, the study's error columns (σ X, σ Y, and ρ where it has one).
QList<QStringList> ExerciseRows(const TExercise& exercise, bool withErrors);

}  // namespace halvora
