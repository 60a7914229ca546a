/*
 * Works on a study's table of rows: whether two tables match and hold values, undo and redo as
 * spliced row ranges, the headings and cells shown, and the analysis the graph draws. Analyse
 * reads the rows with the study's column count, asks the study for its spectrum and then its fit
 * (which reuses that spectrum), and chooses what is drawn: a plateau segment, York's line or a
 * least-squares flag, the concordia, and the kind of error marks. FrameOf then bounds what is
 * plotted.
 */
#include "studies/core/table_document.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "studies/core/concordia.h"
#include "studies/core/constants.h"
#include "studies/core/studies.h"

namespace halvora {

namespace {

// True for a row with no cells too, and for one whose cells are all blanks.
bool Empty(const QStringList& cells) {
  for (const QString& cell : cells)
    if (!cell.trimmed().isEmpty()) return false;
  return true;
}

// The concordia from 0 to beyond the oldest point and the intercepts, its ages every 500 Ma.
void DrawConcordia(TTableAnalysis& analysis, const std::vector<double>& interceptAges) {
  // Ages start at a 1000 Ma floor; a point's age is log1p(Y) over ²³⁸U's decay constant, and Y >
  // -1 keeps log1p defined. Example: an oldest point at 2000 Ma gives 2000 × 1.2 + 200 = 2600 Ma,
  // capped at 5000.
  double oldest = 1000;
  for (const TMeasuredPoint& p : analysis.Read.Points)
    if (p.Y > -1)
      oldest = std::max(oldest, std::log1p(p.Y) / constants::kU238PerYear / constants::kYearsPerMa);
  oldest = oldest * 1.2 + 200;
  for (double age : interceptAges) oldest = std::max(oldest, age + 200);
  oldest = std::min(oldest, 5000.0);
  // 201 points, from age 0 to `oldest` inclusive.
  for (int i = 0; i <= 200; ++i) analysis.Concordia.push_back(ConcordiaPoint(oldest * i / 200));
  for (double age = 500; age < oldest; age += 500)
    analysis.ConcordiaAges.push_back(
        {ConcordiaPoint(age), FormatFloat(QStringLiteral("0"), age) + QStringLiteral(" Ma")});
}

// York's line across the points, and for zircons on to where it meets the concordia.
std::vector<QPointF> YorkLine(const TYorkFit& fit, const std::vector<TMeasuredPoint>& points,
                              const std::vector<double>& interceptAges) {
  // `points` must not be empty, since front() is read first.
  double left = points.front().X, right = left;
  for (const TMeasuredPoint& p : points) {
    left = std::min(left, p.X);
    right = std::max(right, p.X);
  }
  std::vector<QPointF> line{{left, fit.Intercept + fit.Slope * left},
                            {right, fit.Intercept + fit.Slope * right}};
  // Each intercept age adds a point of the line at the concordia's X there, so the line reaches
  // past the data to the concordia.
  for (double age : interceptAges) {
    const double x = ConcordiaPoint(age).x();
    line.push_back({x, fit.Intercept + fit.Slope * x});
  }
  return line;
}

}  // namespace

bool TTableDocument::SameTable(const TTableDocument& other) const {
  // Exercises compare by code only; no exercise counts as the empty code.
  const auto code = [](const std::optional<TExercise>& e) { return e ? e->Code : QString(); };
  return Study == other.Study && Rows == other.Rows && code(Exercise) == code(other.Exercise);
}

bool TTableDocument::HasValues() const {
  for (const QStringList& row : Rows)
    if (!Empty(row)) return true;
  return false;
}

QList<QStringList> WithoutEmptyEnd(QList<QStringList> rows) {
  while (!rows.isEmpty() && Empty(rows.last())) rows.removeLast();
  return rows;
}

// The change is the rows between the common head and the common tail. Example: [a,b,c] to [a,x,c]
// gives First 1, Before [b], After [x]. The tail loop is bounded by `shorter - first` so head and
// tail never overlap: [a,a] to [a] gives First 1, Before [a], After [].
TRowsChange RowsChange(const QList<QStringList>& before, const QList<QStringList>& after) {
  const qsizetype shorter = std::min(before.size(), after.size());
  qsizetype first = 0;
  while (first < shorter && before[first] == after[first]) ++first;
  qsizetype same = 0;  // rows alike at the end, after the first change
  while (same < shorter - first &&
         before[before.size() - 1 - same] == after[after.size() - 1 - same])
    ++same;
  return {first, before.mid(first, before.size() - first - same),
          after.mid(first, after.size() - first - same)};
}

namespace {

QList<QStringList> Replaced(QList<QStringList> rows, qsizetype first, qsizetype count,
                            const QList<QStringList>& by) {
  // Rows this change's range does not fit are returned unchanged.
  if (first > rows.size() || count > rows.size() - first) return rows;  // not this change's rows
  QList<QStringList> result;
  result.reserve(rows.size() - count + by.size());
  result << rows.mid(0, first) << by << rows.mid(first + count);
  return result;
}

}  // namespace

// Puts Before back where After was; on the rows the change was computed to, this restores the rows
// before it.
QList<QStringList> Undone(QList<QStringList> rows, const TRowsChange& change) {
  return Replaced(std::move(rows), change.First, change.After.size(), change.Before);
}

// The reverse of Undone: After replaces Before at First.
QList<QStringList> Redone(QList<QStringList> rows, const TRowsChange& change) {
  return Replaced(std::move(rows), change.First, change.Before.size(), change.After);
}

QStringList Headings(const TTableDocument& document) {
  return Describe(document.Study).Headings(document.ErrorsShown);
}

// Rows shorter than the shown columns stay short; mid does not pad them.
QList<QStringList> ShownRows(const TTableDocument& document) {
  const int columns = Describe(document.Study).Columns(document.ErrorsShown);
  QList<QStringList> rows;
  rows.reserve(document.Rows.size());
  for (const QStringList& row : document.Rows) rows << row.mid(0, columns);
  return rows;
}

// The spectrum is worked out before the fit because the fit is handed a pointer to it.
TTableAnalysis Analyse(const TTableDocument& document, TRowReadings* readings) {
  const TStudyDescriptor& study = Describe(document.Study);
  const int columns = study.Columns(document.ErrorsShown);
  TTableAnalysis analysis;
  analysis.Read = ReadMeasuredRows(document.Rows, Headings(document), columns, readings);
  const std::vector<TMeasuredPoint>& points = analysis.Read.Points;
  if (study.Spectrum) analysis.Spectrum = study.Spectrum(analysis.Read);
  if (document.FitAsked)
    analysis.Fit = study.Fit({points, analysis.Read.EveryErrorGiven, document.ErrorsShown,
                              analysis.Read.More,
                              analysis.Spectrum ? &*analysis.Spectrum : nullptr});
  if (study.Spectrum) {
    // A spectrum study whose rows give no spectrum gets no marks and no line.
    if (!analysis.Spectrum) return analysis;
    analysis.ErrorMarks = TTableAnalysis::TErrorMarks::Bars;
    // The plateau drawn once a fit is asked for: across its steps at its age.
    if (const std::optional<TPlateau>& p = analysis.Spectrum->Plateau; p && document.FitAsked) {
      const std::vector<TSpectrumBar>& bars = analysis.Spectrum->Spectrum;
      analysis.YorkLine = {{bars[std::size_t(p->First)].From, p->Age.AgeMa},
                           {bars[std::size_t(p->Last)].To, p->Age.AgeMa}};
    } else {
      // Without a fit asked for, the plateau is dropped so it is not drawn.
      analysis.Spectrum->Plateau.reset();
    }
    return analysis;
  }
  if (analysis.Fit) {
    const TFitResults& fit = *analysis.Fit;
    // A fit without York's results only raises the least-squares flag.
    if (fit.HasLine && fit.Line) {
      if (fit.Line->York)
        analysis.YorkLine = YorkLine(*fit.Line->York, points, fit.InterceptAges);
      else
        analysis.LeastSquaresLine = true;
    }
  }
  if (study.OnConcordia) {
    DrawConcordia(analysis, analysis.Fit ? analysis.Fit->InterceptAges : std::vector<double>{});
    // Error marks only when the σ columns are shown: ellipses for zircons, crosses otherwise.
    if (document.ErrorsShown) analysis.ErrorMarks = TTableAnalysis::TErrorMarks::Ellipses;
  } else if (document.ErrorsShown) {
    analysis.ErrorMarks = TTableAnalysis::TErrorMarks::Crosses;
  }
  return analysis;
}

std::optional<TFrame> FrameOf(const TTableAnalysis& analysis) {
  double xMin = HUGE_VAL, xMax = -HUGE_VAL, yMin = HUGE_VAL, yMax = -HUGE_VAL;
  const auto take = [&](double x, double y) {
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
  };
  std::size_t count = 0;
  ForEachPlotted(analysis, [&](double x, double y) {
    take(x, y);
    ++count;
  });
  // Fewer than two plotted points give no frame.
  if (count < 2) return std::nullopt;
  // A spectrum: the whole of the ³⁹Ar released, and the bars' 2σ.
  if (analysis.Spectrum)
    for (const TSpectrumBar& bar : analysis.Spectrum->Spectrum) {
      take(0, bar.Age.AgeMa - bar.Age.TwoSigma);
      take(100, bar.Age.AgeMa + bar.Age.TwoSigma);
    }
  // Zircons: the discordia's ends on the concordia too.
  if (analysis.Fit)
    for (double age : analysis.Fit->InterceptAges) {
      const QPointF c = ConcordiaPoint(std::max(age, 0.0));
      take(c.x(), c.y());
    }
  // A tenth of the range on either side; a tenth of the value when all are equal.
  const auto margin = [](double low, double high) {
    const double range = high - low;
    // Example: all X equal to 5 gives a margin of 0.5; all equal to 0 gives 0.001.
    return range > 0 ? range / 10 : std::max(std::abs(low) / 10, 1e-3);
  };
  const double dx = margin(xMin, xMax), dy = margin(yMin, yMax);
  TFrame frame{xMin - dx, xMax + dx, yMin - dy, yMax + dy};
  if (analysis.Spectrum) {
    // The spectrum's X axis is pinned to 0–100 whatever the margin gave.
    frame.XMin = 0;
    frame.XMax = 100;
  }
  // Infinite or huge bounds, such as those left by a NaN or a far outlier, give no frame.
  for (double b : {frame.XMin, frame.XMax, frame.YMin, frame.YMax})
    if (!std::isfinite(b) || std::abs(b) > 1e100) return std::nullopt;
  return frame;
}

}  // namespace halvora
