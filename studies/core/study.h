#pragma once

// A study of the results table, described once: what it is called, what its columns hold, the
// graph it starts on, how it turns a fit into an age and works the age out by hand, the
// exercises it makes and checks, how its headings are recognised in a file, and its guide page.
// Code asks the descriptor; nothing compares a study with a number.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace halvora {

enum class TStudy { RbSr, PbPb, UPb, SmNd, LuHf, ReOs, KCa, ArAr };

struct TMeasuredPoint;
struct TMeasuredRows;
struct TFitResults;
struct TArgonAnalysis;
struct TExercise;
class TGenerator;

// The values of a row beyond its ratios and their errors, for the studies that have them (the
// ³⁹Ar of a furnace step, J and its σ); NaN where a cell is empty.
using TMoreValues = std::array<double, 3>;

// What a fit is given: the points plotted, whether each has both its errors, whether the σ
// columns are shown (a least-squares fit then says why it is not York's), and each point's
// further values when its study has them; the age spectrum when the graph has worked it out
// already (its plateau is not searched twice).
struct TFitInput {
  const std::vector<TMeasuredPoint>& Points;
  bool EveryErrorGiven = false;
  bool ErrorsShown = false;
  std::span<const TMoreValues> More = {};
  const TArgonAnalysis* Spectrum = nullptr;
};

struct TStudyDescriptor {
  TStudy Study;
  // Its name where a study is named ("Méthode Rb-Sr"), its short name ("Rb-Sr"), the word of a
  // settings file and its place in the lists of the dialogs (kept for files already written).
  QString Name, ShortName, Key;
  int Index;
  // The main window's item that shows the table set for the study, and the item it follows in
  // the "Datations" menu.
  const char* MenuObjectName;
  QString MenuCaption;
  const char* MenuAfter;
  // The choice dialog's and the exercise dialog's items: object name, caption, tooltip.
  const char* ChoiceObjectName;
  QString ChoiceCaption, ChoiceTip, ExerciseCaption, ExerciseTip;
  // The columns: the two ratios, then the σ columns (and ρ where the errors are correlated), then
  // the further values of a row, which are shown with the σ columns.
  QString XName, YName;
  QStringList ErrorHeadings;
  // The σ columns are always shown: the study means nothing without them (a furnace step's
  // ³⁹Ar and J sit beside them).
  bool ErrorsAlways = false;
  // What the headings of a file hold when they are this study's: its ratios' isotopes, and none
  // of those that would make them another's (lead ratios over uranium are U-Pb's).
  QStringList HeadingMarks, HeadingExcludes;
  // The graph's axes when the study is chosen, and their titles when they are not the ratios.
  double XMin, XMax, YMin, YMax;
  QString XTitle = {}, YTitle = {};
  // The caption of the line's first result ("Pente =").
  QString SlopeCaption = QStringLiteral("Pente =");
  // The intercept is an initial ratio, shown as "Y0 =".
  bool ShowsInitialRatio;
  // The points are zircons: the concordia under them and their 2σ ellipses.
  bool OnConcordia;
  QString GuidePage;
  // The graph is the age spectrum of the rows, not the points: its bars and, once fitted, its
  // plateau; null for the isochrons.
  std::optional<TArgonAnalysis> (*Spectrum)(const TMeasuredRows& read) = nullptr;

  // The fit of the points and what it shows, as French texts.
  TFitResults (*Fit)(const TFitInput& input);
  // A sample's model ages said in French, for the studies that have them (the row of the grid,
  // its X and its Y); null for the others.
  QString (*ModelAges)(int row, double x, double y) = nullptr;

  // Class exercises: the two letters of a code ("RB"), the samples drawn after the age, the
  // answer revealed, and the columns of the teacher's sheet beside the code and the age.
  QString CodePrefix;
  void (*Generate)(TExercise& exercise, TGenerator& generator);
  QString (*Answer)(const TExercise& exercise);
  QStringList SheetHeadings;
  QStringList (*SheetCells)(const TExercise& exercise);

  // The number of columns of the grid: 2, or with the errors.
  int Columns(bool withErrors) const {
    return withErrors || ErrorsAlways ? 2 + int(ErrorHeadings.size()) : 2;
  }
  QStringList Headings(bool withErrors) const {
    return withErrors || ErrorsAlways ? QStringList{XName, YName} + ErrorHeadings
                                      : QStringList{XName, YName};
  }
};

}  // namespace halvora
