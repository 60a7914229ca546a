// The results table's results along the bottom (the fitted values, the fit's kind and quality,
// the pointer's position) and the age worked out by hand, laid out for the window's size.

#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/named.h"
#include "studies/results_window.h"
#include "studies/study_graphs.h"

namespace halvora {

namespace {

QLabel* Caption(const char* name, const char* text) {
  return Named(new QLabel(QString::fromUtf8(text)), name);
}

// The graph keeps at least this share of the window's height.
constexpr double kGraphShare = 0.5;

}  // namespace

void TTableau::BuildResults() {
  // The results along the bottom, the pointer's position at the right.
  Pan_position = Named(new QFrame, "Pan_position");
  Pan_position->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Label2 = Caption("Label2", "Y0 =");
  Y_zero = Caption("Y_zero", "");
  Label3 = Caption("Label3", "Pente =");
  Pente = Caption("Pente", "");
  Labtemps = Caption("Labtemps", "Temps :");
  temps = Caption("temps", "");
  Position = Caption("Position", "");
  Position->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  QFont bold = Y_zero->font();
  bold.setBold(true);
  for (QLabel* result : {Y_zero, Pente, temps}) {
    result->setFont(bold);
    result->setMinimumWidth(90);
  }
  Ajustement = Caption("Ajustement", "");
  // The fit's kind and the pointer's position under the values: the quality line wraps.
  Ajustement->setWordWrap(true);
  Ajustement->setMinimumWidth(0);
  Position->setMinimumWidth(240);
  auto* results = new QVBoxLayout(Pan_position);
  results->setSpacing(2);
  values_ = new QGridLayout;
  values_->setHorizontalSpacing(6);
  auto* below = new QHBoxLayout;
  below->addWidget(Ajustement, 1);
  below->addWidget(Position);
  results->addLayout(values_);
  results->addLayout(below);

  // The age worked out by hand, once a fit was asked for.
  PanCalcul = Named(new QFrame, "PanCalcul");
  PanCalcul->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* calculTitle = Caption("LabCalcul", "Calcul détaillé");
  calculTitle->setFont(bold);
  Calcul = Caption("Calcul", "");
  Calcul->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Calcul->setWordWrap(true);
  auto* calcul = new QVBoxLayout(PanCalcul);
  calcul->addWidget(calculTitle);
  calcul->addWidget(Calcul);
  PanCalcul->hide();

  auto* panels = new QWidget;
  auto* column = new QVBoxLayout(panels);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(Pan_position);
  column->addWidget(PanCalcul);
  resultsArea_ = Named(new QScrollArea, "ResultatsDefilement");
  resultsArea_->setWidget(panels);
  resultsArea_->setWidgetResizable(true);
  resultsArea_->setFrameShape(QFrame::NoFrame);
  resultsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  panels->installEventFilter(this);
  valuesStacked_ = true;  // arranged on one line below
  ArrangeResults();
  connect(&display_, &TDisplay::Changed, this, &TTableau::ScaleResults);
  ScaleResults(display_.Large());
}

void TTableau::ScaleResults(bool large) {
  ScaleTexts(Pan_position->findChildren<QLabel*>() + PanCalcul->findChildren<QLabel*>(),
             large ? 2 : 1);
}

void TTableau::ArrangeResults() {
  if (!resultsArea_) return;
  // One line while it fits the window's width.
  const std::pair<QLabel*, QLabel*> pairs[] = {{Label2, Y_zero}, {Label3, Pente}, {Labtemps, temps}};
  int line = 0;
  for (const auto& [caption, value] : pairs)
    line += caption->sizeHint().width() + value->sizeHint().width() + 3 * values_->horizontalSpacing();
  const int room = resultsArea_->viewport()->width() - 2 * Pan_position->frameWidth() - 24;
  const bool stacked = line > room && resultsArea_->viewport()->width() > 0;
  if (stacked != valuesStacked_) {
    valuesStacked_ = stacked;
    for (const auto& [caption, value] : pairs) {
      values_->removeWidget(caption);
      values_->removeWidget(value);
    }
    for (int i = 0; i < 3; ++i) {
      const int row = stacked ? i : 0, col = stacked ? 0 : 2 * i;
      values_->addWidget(pairs[i].first, row, col);
      values_->addWidget(pairs[i].second, row, col + 1);
    }
    for (int c = 0; c < 7; ++c) values_->setColumnStretch(c, 0);
    values_->setColumnStretch(stacked ? 2 : 6, 1);
  }
  // As high as the panels, within what the graph leaves.
  QWidget* panels = resultsArea_->widget();
  const int width = resultsArea_->viewport()->width();
  const int wanted = panels->hasHeightForWidth() && width > 0 ? panels->heightForWidth(width)
                                                              : panels->sizeHint().height();
  int bars = menuBar() ? menuBar()->height() : 0;
  if (const auto* status = findChild<QStatusBar*>(); status && status->isVisibleTo(this))
    bars += status->height();
  const int cap = std::max(40, int(height() * (1 - kGraphShare)) - bars - 2);
  resultsArea_->setFixedHeight(std::min(wanted, cap));
}

}  // namespace halvora
