/*
 * Builds the common frame of a model window: chrome from BuildStudyChrome, the run strip from
 * BuildRunStrip, and a horizontal layout with the graphs and strip on the left. A subclass calls
 * BuildModelWindow with its `start` and `step` callbacks before SetInputs, Running or Player.
 * Until then layout_ and player_ are null. ShowGraph keeps the stack, the menu views and the
 * optional Vue radio buttons in agreement. Closing halts any run.
 */
#include "studies/model_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace halvora {

std::array<QAction*, 3> TModelWindow::BuildModelWindow(TDisplay& display, const TModelLook& look,
                                                       std::function<void()> start,
                                                       std::function<TRunWait()> step) {
  setObjectName(QString::fromLatin1(look.ObjectName));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window alone ends the program
  setWindowTitle(look.Title);
  TChromeNames names{nullptr, nullptr, "Copierlegraphique1", "copierlafigure1"};
  names.ViewNames = look.ViewNames;
  names.ViewTexts = look.ViewTexts;
  const TStudyChrome chrome = BuildStudyChrome(
      *this, display, names, look.Graphs,
      {[this] { Quitter1Click(); }, [this] { CopyGraph(*Current()); },
       [this] { SaveGraphPicture(*Current(), windowTitle()); },
       [this](int number) { ShowGraph(number); },
       [this](TPlotGraph*, QPoint at) {
         // During a run the readout is left alone, because the label shows the run's stage text
         // then.
         if (!Running()) position->setText(PlotReadout(*Current(), at, 0));
       }});
  Quitter1 = chrome.Quitter;
  views_ = chrome.Views;
  Copierlegraphique1 = chrome.EditCopy;
  copierlafigure1 = chrome.PopupCopy;
  Enregistrerlegraphique1 = chrome.EditSave;
  Enregistrerlegraphique2 = chrome.PopupSave;
  graphs_ = chrome.Stack;
  Graph1 = chrome.Graphs[0];
  Graph2 = chrome.Graphs[1];
  Graph3 = chrome.Graphs[2];

  const TRunStrip strip = BuildRunStrip(*this, look.CalculTip, Timer1, std::move(start),
                                        std::move(step));
  position = strip.Position;
  calcul = strip.Buttons.Calcul;
  Continuer = strip.Buttons.Continuer;
  Arreter = strip.Buttons.Arreter;
  player_ = strip.Player;
  // While steps return Tick, one step is played every 40 ms.
  Timer1.setInterval(40);

  auto* central = new QWidget;
  auto* left = new QVBoxLayout;
  left->addWidget(chrome.GraphArea, 1);
  left->addWidget(strip.Strip);
  layout_ = new QHBoxLayout(central);
  layout_->addLayout(left, 1);
  setCentralWidget(central);
  return views_;
}

// Needs BuildModelWindow to have created layout_; the settings go to the right of the graphs.
void TModelWindow::SetInputs(QWidget* inputs) {
  layout_->addWidget(inputs);
}

TPlotGraph* TModelWindow::Current() const {
  // Any value other than 1 or 2 gives Graph3.
  return CurrentGraph == 1 ? Graph1 : CurrentGraph == 2 ? Graph2 : Graph3;
}

void TModelWindow::ShowGraph(int number) {
  CurrentGraph = number;
  graphs_->setCurrentIndex(number - 1);
  views_[std::size_t(number - 1)]->setChecked(true);
  // Vue is optional; when present, its button number-1 is checked so it matches the graph shown.
  if (Vue) Vue->button(number - 1)->setChecked(true);
}

void TModelWindow::Quitter1Click() {
  close();
}

void TModelWindow::closeEvent(QCloseEvent* event) {
  // The window hides; a run in progress stops where it is.
  player_->Halt();
  event->accept();
}

}  // namespace halvora
