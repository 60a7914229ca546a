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

constexpr int kYorkLine = 2;        // the series that draws York's line
constexpr int kConcordiaCurve = 3;  // the concordia, in the U-Pb study

// The background of a cell that is not a number.
const QColor kFaultyCell(255, 210, 200);

// The text of a cell with its first foreign separator corrected, written back into the cell;
// once corrected, a cell holds the decimal separator and is left alone.
QString CorrectedCell(TStringGrid& grid, int col, int row, const QString& foreign,
                      const QString& decimal) {
  QString text = grid.Cell(col, row);
  const qsizetype at = text.indexOf(foreign);
  if (at >= 0 && !text.contains(decimal)) {
    text.replace(at, 1, decimal);
    grid.SetCell(col, row, text);
  }
  return text;
}

}  // namespace

void TTableau::KeepAnEntryRow() {
  TStringGrid& grid = *StringGrid1;
  const int last = grid.RowCount() - 1;
  bool empty = last >= grid.FixedRows();
  for (int c = 0; empty && c < grid.ColCount(); ++c) empty = grid.Cell(c, last).trimmed().isEmpty();
  if (empty) return;
  grid.SetRowCount(grid.RowCount() + 1);
  LayoutTable();
}

void TTableau::PlotTable() {
  KeepAnEntryRow();
  Graph1->SetPlotting(false);
  TSeries& points = Graph1->Series(1);
  points.SetDuplicatesAllowed(true);
  points.SetActive(true);
  points.Clear();
  points.SetAutoZero(false);
  points.SetShowLine(false);
  points.SetShowPoints(true);
  points.SetPointSize(6);
  TStringGrid& grid = *StringGrid1;
  QList<QStringList> rows;
  rows.reserve(grid.RowCount());
  for (int r = 1; r < grid.RowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < Columns(); ++c)
      cells << CorrectedCell(grid, c, r, ForeignSeparator, DecimalSeparatorText);
    rows << cells;
  }
  QStringList headings;
  for (int c = 0; c < Columns(); ++c) headings << grid.Cell(c, 0);
  const TMeasuredRows read =
      ReadMeasuredRows(rows, headings, UncertaintiesShown(), Columns() == 5);
  MarkFaults(read.Faults);
  measured_ = read.Points;
  everyErrorGiven_ = read.EveryErrorGiven;
  for (const TMeasuredPoint& p : measured_) {
    points.AddPoint(p.X, p.Y);
    DataXMax = std::max(DataXMax, p.X);
    DataXMin = std::min(DataXMin, p.X);
    DataYMax = std::max(DataYMax, p.Y);
    DataYMin = std::min(DataYMin, p.Y);
  }
  if (Shown().OnConcordia) {
    ShowConcordia();
  } else {
    // The concordia of the U-Pb study goes with it.
    for (int i = 0; i < Graph1->SeriesCount(); ++i)
      if (Graph1->SeriesAt(i).Number() == kConcordiaCurve) Graph1->SeriesAt(i).Clear();
    ShowErrorCrosses();
  }
  Graph1->XAxis().SetAutoStepping(true);
  Graph1->YAxis().SetAutoStepping(true);
  Graph1->YAxis_Second().SetAutoSizing(true);
  Graph1->YAxis_Second().SetAutoStepping(true);
  // A fit asked for before is redone with the points, and the graph then painted once, line
  // included.
  if (fitAsked_) Refit();
  Graph1->SetPlotting(true);
  edited_ = false;
  RecordChange(std::exchange(pendingChange_, QStringLiteral("Saisie")));
}

void TTableau::MarkFaults(const std::vector<TCellFault>& faults) {
  TStringGrid& grid = *StringGrid1;
  for (const QPoint& cell : std::exchange(faultyCells_, {}))
    if (QTableWidgetItem* item = grid.item(cell.y(), cell.x())) item->setBackground(QBrush());
  for (const TCellFault& fault : faults) {
    if (QTableWidgetItem* item = grid.item(fault.Row, fault.Col)) {
      item->setBackground(kFaultyCell);
      faultyCells_.push_back({fault.Col, fault.Row});
    }
  }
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

void TTableau::ShowErrorCrosses() {
  // 2σ on either side of each point, across and up.
  std::vector<TGraphMark> crosses;
  if (UncertaintiesShown()) {
    const TColor colour = Graph1->Series(1).PointColor();
    for (const TMeasuredPoint& p : measured_) {
      const int number = int(crosses.size()) + 1;
      if (p.SigmaX > 0)
        crosses.push_back(
            {number, p.X - 2 * p.SigmaX, p.Y, p.X + 2 * p.SigmaX, p.Y, colour, {}, mkSegment, 0});
      if (p.SigmaY > 0)
        crosses.push_back({number + int(p.SigmaX > 0),
                           p.X,
                           p.Y - 2 * p.SigmaY,
                           p.X,
                           p.Y + 2 * p.SigmaY,
                           colour,
                           {},
                           mkSegment,
                           0});
    }
  }
  Graph1->Model().SetMarks(std::move(crosses));
}

void TTableau::Ajuster1Click() {
  fitAsked_ = true;
  PlotTable();
}

void TTableau::Refit() {
  TSeries& points = Graph1->Series(1);
  points.SetRegressionType(0);
  Graph1->Series(kYorkLine).Clear();
  const TFitResults results =
      Shown().Fit({measured_, everyErrorGiven_, UncertaintiesShown()});
  interceptAges_ = results.InterceptAges;
  // The concordia reaches the upper intercept.
  if (Shown().OnConcordia && !interceptAges_.empty()) ShowConcordia();
  if (results.HasLine && results.Line) {
    if (const std::optional<TYorkFit>& york = results.Line->York) {
      DrawYorkLine(*york);
      // The discordia reaches the concordia at both its ages.
      for (double age : interceptAges_) {
        const double x = ConcordiaPoint(age).x();
        Graph1->Series(kYorkLine).AddPoint(x, york->Intercept + york->Slope * x);
      }
    } else {
      // The least-squares line is the series' own regression.
      points.SetRegressionType(1);
    }
  }
  ShowResults(results);
}

void TTableau::ShowConcordia() {
  // The concordia from 0 to beyond the oldest point, its ages every 500 Ma, and each point's 2σ
  // error ellipse when it has its errors.
  double oldest = 1000;
  for (const TMeasuredPoint& p : measured_)
    if (p.Y > -1) oldest = std::max(oldest, std::log1p(p.Y) / constants::kU238PerYear / 1e6);
  oldest = oldest * 1.2 + 200;
  for (double age : interceptAges_) oldest = std::max(oldest, age + 200);
  oldest = std::min(oldest, 5000.0);
  TSeries& curve = Graph1->Series(kConcordiaCurve);
  curve.Clear();
  curve.SetDuplicatesAllowed(true);
  curve.SetShowPoints(false);
  curve.SetShowLine(true);
  curve.SetLineColor(colors::Black);
  curve.SetLineStyle(psSolid);
  for (int i = 0; i <= 200; ++i) {
    const QPointF c = ConcordiaPoint(oldest * i / 200);
    curve.AddPoint(c.x(), c.y());
  }
  std::vector<TGraphMark> marks;
  for (double age = 500; age < oldest; age += 500) {
    const QPointF c = ConcordiaPoint(age);
    marks.push_back({int(marks.size()) + 1, c.x(), c.y(), 2, 0, colors::Black,
                     FormatFloat(QStringLiteral("0"), age) + QStringLiteral(" Ma"), mkSquare, 0});
  }
  if (UncertaintiesShown()) {
    const TColor colour = Graph1->Series(1).PointColor();
    for (const TMeasuredPoint& p : measured_) {
      if (!(p.SigmaX > 0 && p.SigmaY > 0)) continue;
      const std::vector<QPointF> e = ErrorEllipse(p, 2, 36);
      for (std::size_t i = 0; i + 1 < e.size(); ++i)
        marks.push_back({int(marks.size()) + 1, e[i].x(), e[i].y(), e[i + 1].x(), e[i + 1].y(),
                         colour, {}, mkSegment, 0});
    }
  }
  Graph1->Model().SetMarks(std::move(marks));
}

void TTableau::DrawYorkLine(const TYorkFit& fit) {
  // York's line replaces the least-squares one, across the points.
  TSeries& line = Graph1->Series(kYorkLine);
  line.Clear();
  line.SetDuplicatesAllowed(true);
  line.SetShowPoints(false);
  line.SetShowLine(true);
  line.SetLineColor(Graph1->Series(1).RegressionLineColor());
  line.SetLineStyle(Graph1->Series(1).RegressionLineStyle());
  double left = measured_.front().X, right = left;
  for (const TMeasuredPoint& p : measured_) {
    left = std::min(left, p.X);
    right = std::max(right, p.X);
  }
  line.AddPoint(left, fit.Intercept + fit.Slope * left);
  line.AddPoint(right, fit.Intercept + fit.Slope * right);
}

void TTableau::ShowResults(const TFitResults& results) {
  Pente->setText(results.Slope);
  temps->setText(results.Age);
  Y_zero->setText(results.Intercept);
  Label2->setVisible(Shown().ShowsInitialRatio);
  Ajustement->setText(results.Quality);
  Calcul->setText(results.Calculation);
  PanCalcul->setVisible(!results.Calculation.isEmpty());
  fittedAge_ = results.AgeMa;
  fittedAge2Sigma_ = results.AgeTwoSigma;
}

void TTableau::ResetFit() {
  fitAsked_ = false;
  fittedAge_.reset();
  fittedAge2Sigma_.reset();
  interceptAges_.clear();
  Graph1->Series(1).SetRegressionType(0);
  Graph1->Series(kYorkLine).Clear();
  for (QLabel* result : {Pente, temps, Y_zero, Ajustement, Calcul}) result->clear();
  PanCalcul->hide();
}

void TTableau::Incertitudes1Click() {
  prefs::SetFlag(QStringLiteral("tableau/incertitudes"), Incertitudes1->isChecked());
  SetUncertaintiesShown(Incertitudes1->isChecked());
  PlotTable();
}

void TTableau::SetUncertaintiesShown(bool shown) {
  Incertitudes1->setChecked(shown);
  TStringGrid& grid = *StringGrid1;
  if (shown == (grid.ColCount() > 2)) return;
  if (shown) {
    grid.SetColCount(Columns());
    grid.SetCell(2, 0, QStringLiteral("σ X"));
    grid.SetCell(3, 0, QStringLiteral("σ Y"));
    if (Columns() == 5) grid.SetCell(4, 0, QStringLiteral("ρ"));
    for (int r = 1; r < grid.RowCount() && r < hiddenErrors_.size(); ++r)
      for (int c = 0; c + 2 < Columns() && c < hiddenErrors_[r].size(); ++c)
        grid.SetCell(2 + c, r, hiddenErrors_[r][c]);
    hiddenErrors_.clear();
  } else {
    hiddenErrors_.clear();
    for (int r = 0; r < grid.RowCount(); ++r) {
      QStringList errors;
      for (int c = 2; c < grid.ColCount(); ++c) errors << grid.Cell(c, r);
      hiddenErrors_ << errors;
    }
    grid.SetColCount(2);
  }
  LayoutTable();
}

}  // namespace halvora
