// The results table plotted and fitted: the points are the complete rows, wherever they stand;
// the least-squares line or York's, and what they tell, follow every change of the table.

#include <QStatusBar>
#include <cmath>

#include "platform/format.h"
#include "platform/preferences.h"
#include "studies/core/concordia.h"
#include "studies/core/fit_results.h"
#include "studies/core/results_table.h"
#include "studies/core/measured_rows.h"
#include "studies/results_window.h"

namespace halvora {

namespace {

// Series 1 holds the measured points; these numbers name the two other series.
constexpr int kYorkLine = 2;        // the series that draws York's line
constexpr int kConcordiaCurve = 3;  // the concordia, in the U-Pb study

// The background of a cell that is not a number.
const QColor kFaultyCell(255, 210, 200);

}  // namespace

// Keeps an empty last row for typing; a table with only its fixed rows gets one too, as last is
// then below FixedRows and counts as not empty.
void TTableau::KeepAnEntryRow() {
  TStringGrid& grid = *StringGrid1;
  const int last = grid.RowCount() - 1;
  bool empty = last >= grid.FixedRows();
  for (int c = 0; empty && c < grid.ColCount(); ++c) empty = grid.Cell(c, last).trimmed().isEmpty();
  if (empty) return;
  // Only one row is added at each call.
  grid.SetRowCount(grid.RowCount() + 1);
  LayoutTable();
}

// The entry row comes first, so the document is read from the table as it will stay; the change is
// recorded last, once the analysis is shown.
void TTableau::PlotTable() {
  KeepAnEntryRow();
  doc_ = ReadDocument(true);
  changedRows_.clear();
  readAll_ = false;
  analysis_ = Analyse(doc_, &readings_);
  ShowAnalysis();
  edited_ = false;
  RecordChange(std::exchange(pendingChange_, QStringLiteral("Saisie")));
}

void TTableau::ShowAnalysis() {
  // Drawing is suspended until the end, so the series and marks appear in one picture.
  Graph1->SetPlotting(false);
  TSeries& points = Graph1->Series(1);
  points.SetSeriesName(QStringLiteral("Mesures"));
  points.SetDuplicatesAllowed(true);
  points.SetActive(true);
  points.Clear();
  points.SetAutoZero(false);
  points.SetShowLine(false);
  points.SetShowPoints(true);
  // Zircons' squares small enough for their ellipses to show around them.
  points.SetPointSize(analysis_.ErrorMarks == TTableAnalysis::TErrorMarks::Ellipses ? 3 : 6);
  std::vector<std::pair<double, double>> xy;
  xy.reserve(analysis_.Read.Points.size());
  // The data bounds only widen here; the plotted points are gathered into one list added at once.
  ForEachPlotted(analysis_, [&](double x, double y) {
    xy.emplace_back(x, y);
    DataXMax = std::max(DataXMax, x);
    DataXMin = std::min(DataXMin, x);
    DataYMax = std::max(DataYMax, y);
    DataYMin = std::min(DataYMin, y);
  });
  points.AddPoints(xy);
  MarkFaults(analysis_.Read.Faults);
  ShowConcordia();
  // The previous marks' storage is reused; marks are numbered from 1 in order, the concordia's age
  // labels first, then the error segments in the points' colour.
  std::vector<TGraphMark> marks = Graph1->Model().TakeMarkStorage();
  marks.reserve(analysis_.ConcordiaAges.size() + ErrorMarkCount(analysis_));
  for (const TAgeLabel& age : analysis_.ConcordiaAges)
    marks.push_back({int(marks.size()) + 1, age.At.x(), age.At.y(), 2, 0, colors::Black, age.Text,
                     mkSquare, 0});
  const TColor colour = points.PointColor();
  ForEachErrorMark(analysis_, [&](QPointF from, QPointF to) {
    marks.push_back(
        {int(marks.size()) + 1, from.x(), from.y(), to.x(), to.y(), colour, {}, mkSegment, 0});
  });
  Graph1->Model().SetMarks(std::move(marks));
  // York's line is a series of its own; the least-squares line the points' regression.
  points.SetRegressionType(analysis_.LeastSquaresLine ? 1 : 0);
  TSeries& york = Graph1->Series(kYorkLine);
  york.SetSeriesName(analysis_.Spectrum            ? QStringLiteral("Plateau")
                     : analysis_.Concordia.empty() ? QStringLiteral("Droite ajustée")
                                                   : QStringLiteral("Discordia"));
  // York's series is cleared on every replot and refilled only when the analysis gives a line.
  york.Clear();
  if (!analysis_.YorkLine.empty()) {
    york.SetDuplicatesAllowed(true);
    york.SetShowPoints(false);
    york.SetShowLine(true);
    // The plateau stands out from the bars it crosses.
    york.SetLineColor(analysis_.Spectrum ? colors::Red : points.RegressionLineColor());
    york.SetLineStyle(analysis_.Spectrum ? psSolid : points.RegressionLineStyle());
    std::vector<std::pair<double, double>> line;
    for (const QPointF& p : analysis_.YorkLine) line.emplace_back(p.x(), p.y());
    york.AddPoints(line);
  }
  Graph1->XAxis().SetAutoStepping(true);
  Graph1->YAxis().SetAutoStepping(true);
  Graph1->YAxis_Second().SetAutoSizing(true);
  Graph1->YAxis_Second().SetAutoStepping(true);
  if (analysis_.Fit) {
    ShowResults(*analysis_.Fit);
  } else {
    // Without a fit every result label is cleared and the calculation panel hidden.
    for (QLabel* result : {Pente, temps, Y_zero, Ajustement, Calcul}) result->clear();
    PanCalcul->hide();
  }
  // One picture of it all.
  Graph1->SetPlotting(true);
}

void TTableau::ShowConcordia() {
  // The concordia under zircons, with its ages; none under isochrons.
  if (analysis_.Concordia.empty()) {
    // The existing series are searched by number rather than through Series(kConcordiaCurve), and
    // only a concordia series already there is cleared.
    for (int i = 0; i < Graph1->SeriesCount(); ++i)
      if (Graph1->SeriesAt(i).Number() == kConcordiaCurve) Graph1->SeriesAt(i).Clear();
    return;
  }
  TSeries& curve = Graph1->Series(kConcordiaCurve);
  curve.SetSeriesName(QStringLiteral("Concordia"));
  curve.Clear();
  curve.SetDuplicatesAllowed(true);
  curve.SetShowPoints(false);
  curve.SetShowLine(true);
  curve.SetLineColor(colors::Black);
  curve.SetLineStyle(psSolid);
  std::vector<std::pair<double, double>> line;
  for (const QPointF& c : analysis_.Concordia) line.emplace_back(c.x(), c.y());
  curve.AddPoints(line);
}

// The status bar gives the first fault's reason and counts the others: three faults add "(et 2
// autres cases à corriger)", two add "(et 1 autre case à corriger)"; with none the message is
// cleared.
void TTableau::MarkFaults(const std::vector<TCellFault>& faults) {
  std::vector<QPoint> cells;
  cells.reserve(faults.size());
  for (const TCellFault& fault : faults) cells.push_back({fault.Col, fault.Row});
  StringGrid1->MarkCells(std::move(cells), kFaultyCell);
  if (faults.empty()) {
    statusBar()->clearMessage();
    return;
  }
  QString message = faults.front().Reason;
  if (faults.size() > 1)
    message += QStringLiteral(" (et %1 autre%2 case%2 à corriger)")
                   .arg(faults.size() - 1)
                   .arg(faults.size() > 2 ? QStringLiteral("s") : QString());
  statusBar()->showMessage(message);
}

void TTableau::Ajuster1Click() {
  doc_.FitAsked = true;
  PlotTable();
}

void TTableau::ShowResults(const TFitResults& results) {
  Pente->setText(results.Slope);
  temps->setText(results.Age);
  Y_zero->setText(results.Intercept);
  Label2->setVisible(Shown().ShowsInitialRatio);
  Ajustement->setText(results.Quality);
  // The model ages of the selected row follow the calculation text.
  Calcul->setText(results.Calculation + ModelAgesOfCurrentRow());
  // The panel shows only when the fit gives a calculation text.
  PanCalcul->setVisible(!results.Calculation.isEmpty());
}

// The selected grid row is looked up among the rows that gave points, so an incomplete or faulty
// row gives no text, as does a study without model ages.
QString TTableau::ModelAgesOfCurrentRow() const {
  const TStudyDescriptor& study = Shown();
  if (!study.ModelAges) return QString();
  const std::vector<int>& rows = analysis_.Read.RowOfPoint;
  const auto at = std::find(rows.begin(), rows.end(), StringGrid1->Row());
  if (at == rows.end()) return QString();
  const TMeasuredPoint& p = analysis_.Read.Points[std::size_t(at - rows.begin())];
  return study.ModelAges(*at, p.X, p.Y);
}

void TTableau::ResetFit() {
  doc_.FitAsked = false;
  analysis_.Fit.reset();
  // Regression type 0 takes the least-squares line off the points.
  Graph1->Series(1).SetRegressionType(0);
  Graph1->Series(kYorkLine).Clear();
  for (QLabel* result : {Pente, temps, Y_zero, Ajustement, Calcul}) result->clear();
  PanCalcul->hide();
}

void TTableau::Incertitudes1Click() {
  // The choice is stored first, then applied and replotted.
  prefs::SetFlag(QStringLiteral("tableau/incertitudes"), Incertitudes1->isChecked());
  SetUncertaintiesShown(Incertitudes1->isChecked());
  PlotTable();
}

void TTableau::SetUncertaintiesShown(bool shown) {
  // The menu item shows the user's choice even when the study shows its errors anyway.
  Incertitudes1->setChecked(shown);
  shown = shown || Shown().ErrorsAlways;
  TStringGrid& grid = *StringGrid1;
  // More than two columns means the σ columns are showing; when that already matches, nothing
  // changes.
  if (shown == (grid.ColCount() > 2)) return;
  // The document keeps what the σ columns hold while they are hidden.
  doc_.Rows = Document().Rows;
  grid.SetColCount(Shown().Columns(shown));
  WriteHeadings();
  // Shown again, they show what the document kept (its rows, shared).
  if (shown) grid.ReplaceRows(1, doc_.Rows);
  LayoutTable();
}

void TTableau::FrameIfOutside() {
  const TAxis &x = Graph1->XAxis(), &y = Graph1->YAxis();
  bool outside = false;
  // Reframing happens only when a plotted point falls outside the present axes; otherwise the
  // user's framing stays.
  ForEachPlotted(analysis_, [&](double px, double py) {
    outside = outside || px < x.Min() || px > x.Max() || py < y.Min() || py > y.Max();
  });
  if (outside) Recadrerlegraphique1Click();
}

}  // namespace halvora
