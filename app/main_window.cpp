#include "app/main_window.h"

#include "app/decay_modes.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "app/pixels.h"
#include "app/playback.h"
#include "app/startup_picture.h"
#include "app/surface.h"
#include "platform/format.h"
#include "platform/help.h"
#include "platform/preferences.h"
#include "studies/core/studies.h"
#include "studies/study_graphs.h"
#include "widgets/clamped_spin_box.h"
#include "widgets/time_slider.h"

namespace halvora {

namespace {

constexpr int kScrollBarHeight = 17;

QFont TimesFont(int pixelSize) {
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace

TForm1::TForm1(TDisplay& display, QWidget* parent) : QMainWindow(parent), display_(display) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Halvora"));
  QFont font(QStringLiteral("System"));
  font.setPixelSize(13);
  setFont(font);
  resize(705, 537);
  // Below this the surfaces leave no room for their titles, the slider and the age.
  setMinimumSize(640, 480);

  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  setCentralWidget(client_);
  CreateMenu();
  CreateControls();
  SetGuideOpener([self = QPointer<TForm1>(this)](const QString& page) {
    if (self) self->OpenGuide(page);
  });
  AddHelp(this, [this] { return HelpPage(); });
  Image1->SetPicture(LoadStartupPicture());
  client_->installEventFilter(this);
  initialise();
}

void TForm1::CreateControls() {
  auto image = [this](const char* name, void (TForm1::*handler)(Qt::MouseButton, QPoint)) {
    auto* surface = new TImage(client_);
    surface->setObjectName(QString::fromLatin1(name));
    surface->OnMouseDown = [this, handler](Qt::MouseButton b, QPoint p) { (this->*handler)(b, p); };
    return surface;
  };
  Image1 = image("Image1", &TForm1::Image1MouseDown);
  Image2 = image("Image2", &TForm1::Image2MouseDown);
  Image3 = image("Image3", &TForm1::Image3MouseDown);

  Age = new QLabel(client_);
  Age->setObjectName(QStringLiteral("Age"));
  Age->hide();

  Label1 = new QLabel(QStringLiteral("élément père   élément fils"), client_);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(TimesFont(13));
  Label1->adjustSize();
  Label1->hide();

  Lloi = new QLabel(
      QStringLiteral(
          "No\u00a0: nombre initial d'atomes\nN\u00a0: nombre d'atomes au temps considéré"),
      client_);
  Lloi->setObjectName(QStringLiteral("Lloi"));
  Lloi->setFont(TimesFont(11));
  Lloi->adjustSize();
  Lloi->hide();

  ScrollBar1 = new TTimeSlider(client_);
  ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
  ScrollBar1->setToolTip(QStringLiteral("Faire avancer ou reculer le temps (flèches, Début, Fin)"));
  ScrollBar1->setRange(0, 500);
  // Reached by a click or Tab: the arrows move one step in time, Page Up and Page Down a tenth of
  // the range, Home and End to either end, each running the time step as a drag does.
  ScrollBar1->setFocusPolicy(Qt::StrongFocus);
  ScrollBar1->setInvertedControls(
      false);  // a scroll bar's keys scroll content; here Right is later
  ScrollBar1->installEventFilter(this);
  ScrollBar1->setEnabled(false);
  ScrollBar1->hide();
  connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::temps);
  Playback = new TPlayback(ScrollBar1, client_);
  Playback->hide();
  Comptes = new QLabel(client_);
  Comptes->setObjectName(QStringLiteral("Comptes"));
  Comptes->setFont(TimesFont(15));
  Comptes->setWordWrap(true);  // within the window, whatever its width
  Comptes->hide();
  auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
  connect(space, &QShortcut::activated, Playback, &TPlayback::TogglePlay);

  PanChMax = new QFrame(client_);
  PanChMax->setObjectName(QStringLiteral("PanChMax"));
  PanChMax->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PanChMax->setAutoFillBackground(true);  // opaque over the legend it stands on
  auto* panelLayout = new QVBoxLayout(PanChMax);
  auto* caption = new QLabel(QStringLiteral(" Temps maximum (Ma) "), PanChMax);
  caption->setAlignment(Qt::AlignCenter);
  panelLayout->addWidget(caption);
  TempsMaxi = new TClampedSpinBox(PanChMax);
  TempsMaxi->setObjectName(QStringLiteral("TempsMaxi"));
  TempsMaxi->setToolTip(QStringLiteral("Le temps au bout du curseur, en millions d'années"));
  TempsMaxi->setRange(100, 1500);
  TempsMaxi->setSingleStep(100);
  TempsMaxi->setValue(500);
  connect(TempsMaxi, &QSpinBox::valueChanged, this, &TForm1::TempsMaxiChange);
  panelLayout->addWidget(TempsMaxi);
  PanChMax->resize(220, 64);
  PanChMax->hide();

  CreateHint();

  // The labels lie over the legend surface.
  Label1->raise();
  Lloi->raise();
  Conseil->raise();
}

void TForm1::CreateHint() {
  Conseil = new QLabel(
      QStringLiteral("Pour commencer : choisissez une loi dans « Loi de décroissance » "
                     "(ou une méthode dans « Datations »), puis « Lecture », ou "
                     "faites glisser le curseur du temps."),
      client_);
  Conseil->setObjectName(QStringLiteral("Conseil"));
  Conseil->setWordWrap(true);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    initialise();
    RedrawAfterResize();
  }
  if (watched == ScrollBar1 && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    // The film's buttons come and go with the slider they move.
    Playback->setVisible(event->type() == QEvent::Show);
    if (event->type() == QEvent::Hide) Playback->Pause();
    Playback->raise();
  }
  if (watched == ScrollBar1 && event->type() == QEvent::KeyPress) {
    // A page is a tenth of the range; the scroll bar's own page step would size its handle.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
      const int page = std::max(1, ScrollBar1->maximum() / 10);
      ScrollBar1->setValue(ScrollBar1->value() + (key == Qt::Key_PageUp ? page : -page));
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

QColor TForm1::BackgroundColor() const {
  return palette().color(QPalette::Button);
}

QSize TForm1::ClientSize() const {
  return client_->size();
}

int TForm1::Zoom() const {
  return display_.WholeZoom(ClientSize());
}

QSize TForm1::PictureSize(const TImage* image) const {
  return image->size() / Zoom();
}

void TForm1::ScaleControls(int zoom) {
  // The texts that belong to the picture grow with it; the buttons and fields keep the desktop's
  // size.
  QFont ageFont = font();
  ageFont.setPixelSize(19 * zoom);
  Age->setFont(ageFont);
  Age->resize(300 * zoom, QFontMetrics(ageFont).height() + 4);
  Label1->setFont(TimesFont(13 * zoom));
  Label1->adjustSize();
  Lloi->setFont(TimesFont(11 * zoom));
  Lloi->adjustSize();
}

void TForm1::PlaceCounts() {
  // Its lines whole within the window: the text made smaller where the window is too narrow for
  // it (never below 9 pixels, wrapped beyond), its bottom kept, a second line growing it upwards.
  const int zoom = Zoom();
  QFont font = TimesFont(zoom == 1 ? 15 : 13 * zoom);
  const int room = std::max(1, ClientSize().width() - Comptes->x() - 4);
  const int natural = QFontMetrics(font).size(0, Comptes->text()).width() + 2;
  if (natural > room) font.setPixelSize(std::max(9, font.pixelSize() * room / natural));
  Comptes->setFont(font);
  const int width = std::min(room, QFontMetrics(font).size(0, Comptes->text()).width() + 2);
  const int height = Comptes->heightForWidth(width);
  Comptes->setGeometry(Comptes->x(), comptesBottom_ - height, width, height);
}

void TForm1::initialise() {
  TSimulationState& s = Simulation;
  const int clientWidth = ClientSize().width(), clientHeight = ClientSize().height();
  const int k = Zoom();
  ScaleControls(k);
  // Enlarged, the atoms give up some width to the graph, whose texts need it.
  Image1->setGeometry(10, 10, k == 1 ? clientWidth / 2 + 20 : clientWidth / 3, clientHeight - 20);
  // The start-up picture keeps its size; the atoms of a simulation take the zoom.
  if (ScrollBar1->isEnabled()) Image1->SetScale(k);

  const int image2Left = Image1->x() + Image1->width() + 2;
  // Half the height, less what the slider, the age and the playback controls under it need.
  const int under = 2 + k * kScrollBarHeight + 5 + Age->height() + 4 +
                    Playback->sizeHint().height() + 4;
  Image2->setGeometry(image2Left, clientHeight / 3, clientWidth - image2Left - 1,
                      std::min(clientHeight / 2, clientHeight - clientHeight / 3 - under));
  Image2->SetScale(k);
  QImage graph(PictureSize(Image2), QImage::Format_RGB32);
  graph.fill(BackgroundColor());
  Image2->SetPicture(graph);
  s.Layout.BoxLeft[0] = 0;
  s.Layout.BoxTop[0] = 0;

  Image3->setGeometry(image2Left, 0, clientWidth - image2Left - 1, clientHeight / 3);
  Image3->SetScale(k);
  // The header of the legend's two columns keeps its place over them at any width (at 800
  // pixels, 448 as ever).
  Label1->move(Image3->x() + 16 * k, Label1->y());
  QImage legend(PictureSize(Image3), QImage::Format_RGB32);
  legend.fill(BackgroundColor());
  Image3->SetPicture(legend);

  s.Layout.AxisLeft = 38;
  s.Layout.AxisTop = 25;
  s.Layout.AxisHeight = PictureSize(Image2).height() - 55;
  s.Layout.AxisWidth = PictureSize(Image2).width() - 99;

  // Under the time axis, from a little before its start to a little after its end.
  ScrollBar1->setGeometry(Image2->x() - 12 + k * (s.Layout.AxisLeft - 20),
                          Image2->y() + Image2->height() + 2, k * (s.Layout.AxisWidth + 50),
                          k * kScrollBarHeight);
  // The age stands right of the half-life bar, whatever that bar's width.
  Playback->PanDemiVie->adjustSize();
  Age->move(std::max(ScrollBar1->x() + 150, ScrollBar1->x() + Playback->PanDemiVie->width() + 10),
            ScrollBar1->y() + ScrollBar1->height() + 5);
  // As wide as the window leaves it.
  Age->resize(std::min(300 * k, clientWidth - Age->x() - 4), Age->height());
  Playback->AnchorRight(ScrollBar1->x() + ScrollBar1->width(), Age->y() + Age->height() + 4);
  Playback->PanDemiVie->move(ScrollBar1->x(), Age->y() + 2);
  // The first hint, on the legend's surface, in the picture's size.
  Conseil->setFont(TimesFont(16 * k));
  const int hintWidth = std::max(1, Image3->width() - 32 * k);
  Conseil->setGeometry(Image3->x() + 16 * k, Image3->y() + 16 * k, hintWidth,
                       Conseil->heightForWidth(hintWidth));
  // Under the legend that says what N and No are.
  Comptes->move(Image3->x() + (k == 1 ? 30 : 8 * k), Image3->y() + Image3->height() - 24 * k);
  // A second line (the half-life of a random draw) grows the label upwards, off the graph.
  comptesBottom_ = Comptes->y() + QFontMetrics(TimesFont(k == 1 ? 15 : 13 * k)).height();
  PlaceCounts();

  s.Layout.YTitleX = 0;
  s.Layout.YTitleY = s.Layout.AxisTop - 24;
  s.Layout.XTitleX = s.Layout.AxisLeft + s.Layout.AxisWidth - 20;
  s.Layout.XTitleY = s.Layout.AxisTop + s.Layout.AxisHeight + 10;
  s.Layout.ValueTextX = 130;
  s.Layout.ValueTextY = s.Layout.AxisTop - 24;
  s.Model.StepsPerUnit = 1000;
  PanChMax->move(width() - 50 - PanChMax->width(), 8);
  // The graph surface was cleared: the marker or line kept for erasing is gone with it.
  s.Drawn.CursorDrawn = 0;
}

void TForm1::ClearSurfaces() {
  Image1->SetScale(Zoom());
  QImage atoms(PictureSize(Image1), QImage::Format_RGB32);
  atoms.fill(BackgroundColor());
  Image1->SetPicture(atoms);
  Image2->Picture().fill(BackgroundColor());
  Image3->Picture().fill(BackgroundColor());
}

void TForm1::DrawBoxes() {
  halvora::DrawBoxes(Image1->Picture(), Simulation.Model, Simulation.Layout, random_);
}

void TForm1::DrawIsotopeLegend() {
  halvora::DrawIsotopeLegend(Image3->Picture(), Simulation, BackgroundColor());
  Image3->ShowArea(Image3->Picture().rect());
  if (Simulation.Model.SimulationMode <= smCarbon14) {
    PlaceLawLabel();
    Lloi->show();
  } else {
    Lloi->hide();
  }
}

void TForm1::PlaceLawLabel() {
  Lloi->move(Image3->x() + Zoom() * Simulation.Layout.AxisLeft, Image3->y() + 54 * Zoom());
}

void TForm1::DrawAxes(int yDivisions, int xDivisions) {
  halvora::DrawAxes(Image2->Picture(), Simulation, yDivisions, xDivisions, BackgroundColor());
}

void TForm1::ShowMode() {
  const TModeConstants& m = *mode_;
  TSimulationState& s = Simulation;
  s.Drawn.Busy = 1;
  ClearSurfaces();
  // Beside a box that leaves room for it, the legend's header moves right.
  if (m.Boxes != TBoxArrangement::Whole) Label1->move(Image3->x() + 20 * Zoom(), Label1->y());
  Label1->show();
  PlaceBoxes(m.Boxes);
  s.Layout.BoxesDrawn = m.BoxesDrawn;
  s.Layout.XTitleX = s.Layout.AxisLeft + s.Layout.AxisWidth - m.XTitleInset;
  for (int i = 0; i < 3; ++i) {
    s.Drawn.ShownParent[i] = s.Model.InitialParent[i];
    s.Drawn.ShownParent2[i] = s.Model.InitialParent2[i];
  }
  StartSlider(SliderMax(s.Model));
  DrawBoxes();
  if (m.Scale.Kind == TModeScaleKind::DecayLaw)
    DrawDecayLawAxes(Image2->Picture(), Simulation, BackgroundColor());
  else
    DrawModeAxes(m.Scale.YDivisions, m.Scale.XDivisions);
  FinishSetup();
}

void TForm1::PlaceBoxes(TBoxArrangement arrangement) {
  TSurfaceLayout& l = Simulation.Layout;
  const QSize picture = Image1->size() / Zoom();
  switch (arrangement) {
    case TBoxArrangement::Whole:
      l.BoxLeft[0] = l.BoxTop[0] = 0;
      l.BoxWidth[0] = PictureSize(Image1).width() - 1;
      l.BoxHeight[0] = PictureSize(Image1).height() - 1;
      break;
    case TBoxArrangement::Part:
      l.BoxLeft[0] = l.BoxTop[0] = 0;
      l.BoxWidth[0] = RoundHalfEven(ClientSize().width() * 0.475L / Zoom());
      l.BoxHeight[0] = RoundHalfEven(ClientSize().height() * 5 / 6.0L / Zoom());
      break;
    case TBoxArrangement::Stacked: {
      const int height = picture.height() / 3 - 20;
      for (int i = 0; i < 3; ++i) {
        l.BoxLeft[i] = 0;
        l.BoxTop[i] = i * (height + 10);
        l.BoxWidth[i] = picture.width() - 1;
        l.BoxHeight[i] = height;
      }
      break;
    }
    case TBoxArrangement::Square: {
      const int halfWidth = picture.width() / 2, halfHeight = picture.height() / 2;
      for (int i = 0; i < 4; ++i) {
        l.BoxLeft[i] = i % 2 == 0 ? 0 : halfWidth + 4;
        l.BoxTop[i] = i < 2 ? 0 : halfHeight + 4;
        l.BoxWidth[i] = halfWidth - 5;
        l.BoxHeight[i] = halfHeight - 5;
      }
      break;
    }
  }
}

void TForm1::StartSlider(int maximum) {
  Playback->Pause();  // a new run starts at rest
  ScrollBar1->setEnabled(true);
  ScrollBar1->show();
  ScrollBar1->setMaximum(maximum);
  Playback->JumpTo = [this](int position) { MoveSliderThrough(position); };
  Playback->TimeOf = [this](int position) {
    return FormatFloat(QStringLiteral("0.###"), SliderTime(Simulation.Model, position)) +
           QStringLiteral("\u00a0") + Simulation.Model.TimeUnit;
  };
  Playback->SetHalfLives(HalfLifePositions(Simulation.Model));
  Comptes->setVisible(Simulation.Model.SimulationMode == smDecayLaw);
  Comptes->clear();
  Comptes->raise();
  ScrollBar1->setValue(0);
}

void TForm1::DrawModeAxes(int yDivisions, int xDivisions) {
  TSimulationState& s = Simulation;
  s.Layout.XTitleY = s.Layout.AxisTop + s.Layout.AxisHeight - 16;
  DrawAxes(yDivisions, xDivisions);
  s.Layout.XTitleY = s.Layout.AxisTop + s.Layout.AxisHeight + 10;
}

void TForm1::FinishSetup() {
  DrawIsotopeLegend();
  if (!Simulation.Random.Empty())
    DrawRandomDecayLegend(Image2->Picture(), Simulation, BackgroundColor());
  Image1->ShowArea(Image1->Picture().rect());
  Image2->ShowArea(Image2->Picture().rect());
  Age->setText(QString());
  Age->setEnabled(true);
  Age->show();
  Simulation.Drawn.Busy = 0;
  Simulation.Drawn.CursorDrawn = 0;
}

void TForm1::StartMode(const TModeConstants& mode, int timeMax) {
  Comptes->hide();
  PanChMax->hide();
  LoadMode(mode, timeMax);
}

void TForm1::LoadMode(const TModeConstants& mode, int timeMax) {
  mode_ = &mode;
  Conseil->hide();
  Simulation.Model = SimulationOf(mode, Couleurscontrastees1->isChecked(), timeMax);
  Simulation.Drawn = {};
  // A new run of a decay law draws its decays anew; drawn again at the time shown, it keeps them.
  const bool random =
      Desintegrationsauhasard1->isChecked() && Simulation.Model.SimulationMode == smDecayLaw;
  if (random && !redrawing_) randomSeed_ = QRandomGenerator::global()->generate64();
  Simulation.Random = random ? TDecayDraw(Simulation.Model, randomSeed_) : TDecayDraw{};
  Recommencer1->setEnabled(random);
  // Two daughters start with no argon and every calcium level free.
  if (mode.TwoDaughters) Simulation.Drawn.CalciumLevel = mode.Parents[0];
}

void TForm1::Loi_U238() {
  StartMode(modes::LawU238);
  ShowMode();
}

void TForm1::Loi_U235() {
  StartMode(modes::LawU235);
  ShowMode();
}

void TForm1::Loi_C() {
  StartMode(modes::LawC14);
  ShowMode();
}

void TForm1::LoiRb() {
  StartMode(modes::LawRb87);
  ShowMode();
}

void TForm1::Loi_K() {
  StartMode(modes::LawK40);
  ShowMode();
}

void TForm1::N40K2Click() {
  StartMode(modes::LawK40TwoDaughters);
  ShowMode();
}

void TForm1::RedrawAfterResize() {
  // The surfaces were cleared: a simulation under way is drawn again at the time shown, its
  // curve so far included (a point a pixel column), so that the slider never draws on a bare
  // surface.
  if (!lastModeItem_ || ScrollBar1->isHidden() || !ScrollBar1->isEnabled()) return;
  const int position = ScrollBar1->value();
  redrawing_ = true;
  lastModeItem_->trigger();
  redrawing_ = false;
  MoveSliderThrough(position);
}

void TForm1::MoveSliderThrough(int position) {
  // Forward along a curve, a position a pixel column, as a drag there would go.
  if (Simulation.Model.SimulationMode <= smUraniumNucleosynthesis) {
    const int stride =
        std::max(1, ScrollBar1->maximum() / std::max(1, Simulation.Layout.AxisWidth));
    for (int p = ScrollBar1->value() + stride; p < position; p += stride) ScrollBar1->setValue(p);
  }
  ScrollBar1->setValue(position);
}

void TForm1::temps() {
  if (Simulation.Drawn.Busy == 1) return;
  Simulation.Drawn.Busy = 1;
  const TPlacedStep step = PlaceTimeStep(Simulation, ScrollBar1->value());
  Age->setText(step.AgeText);
  QString counts = AtomCounts(Simulation.Model, step);
  const QString halfLife = MeasuredHalfLifeText(Simulation.Model, Simulation.Random, step.T);
  if (!halfLife.isEmpty()) counts += QStringLiteral("\n") + halfLife;
  Comptes->setText(counts);
  PlaceCounts();
  // The marker runs down to the slider's top edge, which always lies below the graph surface.
  const int markerBottom = (ScrollBar1->y() - 1 - Image2->y()) / Zoom();
  // Only what changed is shown again: a step costs the pixels it moves.
  Image2->ShowArea(
      DrawStepOnGraph(Image2->Picture(), Simulation, step, markerBottom, BackgroundColor()));
  const QRegion atoms =
      RecolourAtoms(Image1->Picture(), Simulation.Model, Simulation.Layout, Simulation.Drawn, step);
  if (!atoms.isEmpty()) Image1->ShowArea(atoms);
  Simulation.Drawn.Busy = 0;
}

}  // namespace halvora
