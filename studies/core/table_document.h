#pragma once

// The results table as a document: what the user edits (the study, the rows as typed, whether the
// σ columns are shown, the exercise, whether a fit was asked for), and what a document shows — its
// headings, its points and the cells that are no numbers, its fit and texts, the curves and marks
// of its graph. The window keeps its grid and this value in step and shows what `Analyse` returns;
// undo and redo swap documents, and each study's table kept aside is a document.

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "studies/core/exercise.h"
#include "studies/core/fit_results.h"
#include "studies/core/measured_rows.h"
#include "studies/core/study.h"

namespace halvora {

struct TTableDocument {
  TStudy Study = TStudy::RbSr;
  // Each row's cells as typed — the two ratios, then the study's error columns, kept while they
  // are hidden — without the empty rows that end the grid.
  QList<QStringList> Rows;
  bool ErrorsShown = false;
  std::optional<TExercise> Exercise;
  bool FitAsked = false;

  // The same table: rows, study and exercise (the fit follows the rows; showing the σ columns is
  // a view of the table, no change of it).
  bool SameTable(const TTableDocument& other) const;
  // Whether it holds a value typed.
  bool HasValues() const;
};

// `rows` without the empty rows at their end.
QList<QStringList> WithoutEmptyEnd(QList<QStringList> rows);

// The grid's heading row: the study's columns, with its error columns when they are shown.
QStringList Headings(const TTableDocument& document);

// The rows as the grid shows them: the columns shown of each row.
QList<QStringList> ShownRows(const TTableDocument& document);

// A segment of the graph's marks, or a labelled point of it.
struct TMarkSegment {
  QPointF From, To;
};
struct TAgeLabel {
  QPointF At;
  QString Text;
};

// What a document shows.
struct TTableAnalysis {
  TMeasuredRows Read;
  // The fit and its texts, when one was asked for.
  std::optional<TFitResults> Fit;
  // The concordia under zircons from 0 to beyond the oldest point and the intercepts, its ages
  // labelled every 500 Ma; empty for the isochrons.
  std::vector<QPointF> Concordia;
  std::vector<TAgeLabel> ConcordiaAges;
  // 2σ of the points: across and up (isochrons) or their ellipses (zircons), while the σ
  // columns are shown.
  std::vector<TMarkSegment> ErrorMarks;
  // York's line across the points (to both intercepts for zircons); empty for least squares,
  // which the points' series draws as its regression.
  std::vector<QPointF> YorkLine;
  bool LeastSquaresLine = false;
};

TTableAnalysis Analyse(const TTableDocument& document);

// The rectangle that frames the points (and a discordia's ends on the concordia), a tenth of
// its size wider on every side; nothing with fewer than two points or values no graph can place.
struct TFrame {
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};
std::optional<TFrame> FrameOf(const TTableAnalysis& analysis);

}  // namespace halvora
