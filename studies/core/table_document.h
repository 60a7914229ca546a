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

#include "studies/core/argon.h"
#include "studies/core/concordia.h"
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

// What a change did to a table's rows, kept small: the rows from `First` on that it replaced
// (`Before`) and those it put instead (`After`), the rows around them left out.
struct TRowsChange {
  qsizetype First = 0;
  QList<QStringList> Before, After;
};
// The change from `before` to `after` (rows shared by the two compare at no cost).
TRowsChange RowsChange(const QList<QStringList>& before, const QList<QStringList>& after);
// `rows` with the change undone (they are its `after`) or made again (they are its `before`).
QList<QStringList> Undone(QList<QStringList> rows, const TRowsChange& change);
QList<QStringList> Redone(QList<QStringList> rows, const TRowsChange& change);

// The grid's heading row: the study's columns, with its error columns when they are shown.
QStringList Headings(const TTableDocument& document);

// The rows as the grid shows them: the columns shown of each row.
QList<QStringList> ShownRows(const TTableDocument& document);

// The segments of each error ellipse drawn: 36, fewer for many zircons, whose ellipses are then
// a few pixels wide (a long table keeps its memory and its speed).
constexpr int kEllipseSegments = 36;
constexpr int EllipseSegments(std::size_t points) {
  return points <= 1000 ? kEllipseSegments : points <= 10000 ? 24 : points <= 30000 ? 12 : 8;
}

// A labelled point of the graph.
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
  // The age spectrum, for a study whose graph is one: its bars, and its plateau once a fit is
  // asked for; the points drawn are then the bars' middles.
  std::optional<TArgonAnalysis> Spectrum;
  // 2σ of the points while the σ columns are shown: across and up (isochrons), their ellipses
  // (zircons) or the spectrum's bars; `ForEachErrorMark` gives their segments.
  enum class TErrorMarks { None, Crosses, Ellipses, Bars };
  TErrorMarks ErrorMarks = TErrorMarks::None;
  // York's line across the points (to both intercepts for zircons), or the spectrum's plateau;
  // empty for least squares, which the points' series draws as its regression.
  std::vector<QPointF> YorkLine;
  bool LeastSquaresLine = false;
};

// `readings`, when given, keeps what each row was read as, for the next analysis of the same
// rows to read only those that changed.
TTableAnalysis Analyse(const TTableDocument& document, TRowReadings* readings = nullptr);

// How many segments `ForEachErrorMark` gives at most (to make room for them once).
inline std::size_t ErrorMarkCount(const TTableAnalysis& analysis) {
  const std::size_t points = analysis.Read.Points.size();
  switch (analysis.ErrorMarks) {
    case TTableAnalysis::TErrorMarks::Crosses: return 2 * points;
    case TTableAnalysis::TErrorMarks::Ellipses: return std::size_t(EllipseSegments(points)) * points;
    case TTableAnalysis::TErrorMarks::Bars: return 4 * analysis.Spectrum->Spectrum.size();
    default: return 0;
  }
}

// Each segment of the 2σ marks of `analysis`'s points, to `segment`, in the order of the points.
template <typename TSegment>
void ForEachErrorMark(const TTableAnalysis& analysis, TSegment&& segment) {
  using TKind = TTableAnalysis::TErrorMarks;
  if (analysis.ErrorMarks == TKind::Bars) {
    // Each step a box: its share of the ³⁹Ar across, its age ± 2σ up.
    for (const TSpectrumBar& bar : analysis.Spectrum->Spectrum) {
      const double low = bar.Age.AgeMa - bar.Age.TwoSigma, high = bar.Age.AgeMa + bar.Age.TwoSigma;
      segment(QPointF(bar.From, low), QPointF(bar.To, low));
      segment(QPointF(bar.To, low), QPointF(bar.To, high));
      segment(QPointF(bar.To, high), QPointF(bar.From, high));
      segment(QPointF(bar.From, high), QPointF(bar.From, low));
    }
    return;
  }
  const std::vector<QPointF> circle =
      analysis.ErrorMarks == TKind::Ellipses
          ? ScaledCircle(2, EllipseSegments(analysis.Read.Points.size()))
          : std::vector<QPointF>{};
  std::vector<QPointF> e;
  for (const TMeasuredPoint& p : analysis.Read.Points) {
    if (analysis.ErrorMarks == TKind::Crosses) {
      if (p.SigmaX > 0) segment({p.X - 2 * p.SigmaX, p.Y}, {p.X + 2 * p.SigmaX, p.Y});
      if (p.SigmaY > 0) segment({p.X, p.Y - 2 * p.SigmaY}, {p.X, p.Y + 2 * p.SigmaY});
    } else if (analysis.ErrorMarks == TKind::Ellipses && p.SigmaX > 0 && p.SigmaY > 0) {
      ErrorEllipse(p, circle, e);
      for (std::size_t i = 0; i + 1 < e.size(); ++i) segment(e[i], e[i + 1]);
    }
  }
}

// Each point the graph draws, to `point`: the rows' points, or the middles of the spectrum's bars.
template <typename TPoint>
void ForEachPlotted(const TTableAnalysis& analysis, TPoint&& point) {
  if (analysis.Spectrum) {
    for (const TSpectrumBar& bar : analysis.Spectrum->Spectrum)
      point((bar.From + bar.To) / 2, bar.Age.AgeMa);
    return;
  }
  for (const TMeasuredPoint& p : analysis.Read.Points) point(p.X, p.Y);
}

// The rectangle that frames the points (and a discordia's ends on the concordia), a tenth of
// its size wider on every side; nothing with fewer than two points or values no graph can place.
struct TFrame {
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};
std::optional<TFrame> FrameOf(const TTableAnalysis& analysis);

}  // namespace halvora
