// The results table plotted and fitted: the points, their error crosses, the least-squares line
// or York's, and what they tell.

#include <cmath>

#include "platform/format.h"
#include "studies/results_window.h"
#include "studies/worked_calculation.h"

namespace halvora {

namespace {

constexpr int kYorkLine = 2;  // the series that draws York's line

// A value rounded to the last digit of its 2σ, then the 2σ: "1500 ± 23".
QString WithError(double value, double twoSigma) {
  return BesideTwoSigma(value, twoSigma) + QStringLiteral(" ± ") + TwoSigmaText(twoSigma);
}

// The text of a cell with its first foreign separator corrected, written back into the cell.
QString CorrectedCell(TStringGrid& grid, int col, int row, const QString& foreign,
                      const QString& decimal) {
  QString text = grid.Cell(col, row);
  const qsizetype at = text.indexOf(foreign);
  if (at >= 0) {
    text.replace(at, 1, decimal);
    grid.SetCell(col, row, text);
  }
  return text;
}

}  // namespace

void TTableau::PlotTable() {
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
  measured_.clear();
  everyErrorGiven_ = UncertaintiesShown();
  for (int r = 1; r <= grid.RowCount() - 2; ++r) {
    std::optional<double> value[4];
    for (int c = 0; c < Columns(); ++c)
      value[c] = TryStrToFloat(CorrectedCell(grid, c, r, ForeignSeparator, DecimalSeparatorText));
    if (!value[0] || !value[1]) break;
    const double x = *value[0], y = *value[1];
    points.AddPoint(x, y);
    DataXMax = std::max(DataXMax, x);
    DataXMin = std::min(DataXMin, x);
    DataYMax = std::max(DataYMax, y);
    DataYMin = std::min(DataYMin, y);
    const double sx = value[2].value_or(0), sy = value[3].value_or(0);
    if (!(std::isfinite(sx) && sx > 0 && std::isfinite(sy) && sy > 0)) everyErrorGiven_ = false;
    measured_.push_back({x, std::abs(sx), y, std::abs(sy)});
  }
  ShowErrorCrosses();
  Graph1->XAxis().SetAutoStepping(true);
  Graph1->YAxis().SetAutoStepping(true);
  Graph1->YAxis_Second().SetAutoSizing(true);
  Graph1->YAxis_Second().SetAutoStepping(true);
  // A fit asked for before is redone with the points, and the graph then painted once, line
  // included. A fit that fails leaves the graph plotting all the same.
  if (points.RegressionType() == 1 || fitAsked_) {
    try {
      Ajuster1Click();
    } catch (...) {
      Graph1->SetPlotting(true);
      throw;
    }
  }
  Graph1->SetPlotting(true);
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
  if (everyErrorGiven_) {
    if (const std::optional<TYorkFit> fit = FitYork(measured_)) return ShowYorkFit(*fit);
  }
  FitLeastSquares();
}

void TTableau::FitLeastSquares() {
  TSeries& points = Graph1->Series(1);
  points.SetRegressionType(1);
  const TCorrelationResults fit = points.GetCorrelation();
  const double m = fit.Slope;
  Graph1->Series(kYorkLine).Clear();
  Pente->setText(FormatFloat(QStringLiteral("##0.####"), m));
  if (StudyType == 0) {
    temps->setText(FormatFloat(QStringLiteral("####0.## Ma"), RbSrAge(m)));
    Label2->show();
    Y_zero->setText(FormatFloat(QStringLiteral("##0.#####"), fit.Intercept));
  } else {
    const std::optional<double> age = PbSlopeTable.Age(m);
    temps->setText(age ? FormatFloat(QStringLiteral("####0.# Ma"), *age)
                       : QStringLiteral("Erreur"));
    Label2->hide();
    Y_zero->clear();
  }
  fittedAge_ = StudyType == 0 ? std::optional<double>(RbSrAge(m)) : PbSlopeTable.Age(m);
  fittedAge2Sigma_.reset();
  Ajustement->setText(UncertaintiesShown()
                          ? QStringLiteral("Moindres carrés\u00a0: des σ X et σ Y sur chaque ligne "
                                           "donneraient un ajustement pondéré (York).")
                          : QString());
  Calcul->setText(WorkedCalculation(StudyType, m, std::nullopt, PbSlopeTable));
  PanCalcul->show();
}

void TTableau::ShowYorkFit(const TYorkFit& fit) {
  const double m = fit.Slope, m2s = 2 * fit.SlopeSigma;
  // York's line replaces the least-squares one, across the points, in one paint (none while the
  // points are being plotted).
  const bool plotting = Graph1->Plotting();
  Graph1->SetPlotting(false);
  Graph1->Series(1).SetRegressionType(0);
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
  line.AddPoint(left, fit.Intercept + m * left);
  line.AddPoint(right, fit.Intercept + m * right);
  Graph1->SetPlotting(plotting);

  Pente->setText(WithError(m, m2s));
  fittedAge_ = StudyType == 0 ? std::optional<double>(RbSrAge(m)) : PbSlopeTable.Age(m);
  fittedAge2Sigma_.reset();
  if (fittedAge_)
    fittedAge2Sigma_ = 2 * (StudyType == 0 ? RbSrAgeSigma(m, fit.SlopeSigma)
                                           : PbAgeSigma(*fittedAge_, fit.SlopeSigma));
  if (StudyType == 0) {
    temps->setText(WithError(RbSrAge(m), *fittedAge2Sigma_) + QStringLiteral(" Ma"));
    Label2->show();
    Y_zero->setText(WithError(fit.Intercept, 2 * fit.InterceptSigma));
  } else {
    const std::optional<double> age = PbSlopeTable.Age(m);
    temps->setText(age ? WithError(*age, *fittedAge2Sigma_) + QStringLiteral(" Ma")
                       : QStringLiteral("Erreur"));
    Label2->hide();
    Y_zero->clear();
  }
  QString quality = QStringLiteral("York, ± 2σ");
  if (fit.Mswd)
    quality +=
        QStringLiteral("\u00a0; MSWD = %1\u00a0; probabilité = %2")
            .arg(FloatToStrGeneral(*fit.Mswd, 3, 0), FloatToStrGeneral(*fit.Probability, 2, 0));
  Ajustement->setText(quality);
  Calcul->setText(WorkedCalculation(StudyType, m, m2s, PbSlopeTable));
  PanCalcul->show();
}

void TTableau::ResetFit() {
  fitAsked_ = false;
  fittedAge_.reset();
  fittedAge2Sigma_.reset();
  Graph1->Series(1).SetRegressionType(0);
  Graph1->Series(kYorkLine).Clear();
  for (QLabel* result : {Pente, temps, Y_zero, Ajustement, Calcul}) result->clear();
  PanCalcul->hide();
}

void TTableau::Incertitudes1Click() {
  SetUncertaintiesShown(Incertitudes1->isChecked());
  PlotTable();
}

void TTableau::SetUncertaintiesShown(bool shown) {
  Incertitudes1->setChecked(shown);
  TStringGrid& grid = *StringGrid1;
  if (shown == (grid.ColCount() == 4)) return;
  if (shown) {
    grid.SetColCount(4);
    grid.SetCell(2, 0, QStringLiteral("σ X"));
    grid.SetCell(3, 0, QStringLiteral("σ Y"));
    for (int r = 1; r < grid.RowCount() && r < hiddenErrors_.size(); ++r)
      for (int c = 0; c < 2 && c < hiddenErrors_[r].size(); ++c)
        grid.SetCell(2 + c, r, hiddenErrors_[r][c]);
    hiddenErrors_.clear();
  } else {
    hiddenErrors_.clear();
    for (int r = 0; r < grid.RowCount(); ++r)
      hiddenErrors_ << QStringList{grid.Cell(2, r), grid.Cell(3, r)};
    grid.SetColCount(2);
  }
  LayoutTable();
}

}  // namespace halvora
