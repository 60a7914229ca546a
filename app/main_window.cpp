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

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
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

QAction* TForm1::MenuItem(QWidget* owner, const char* name, const QString& caption,
                          void (TForm1::*slot)()) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  owner->addAction(action);
  if (slot)
    connect(action, &QAction::triggered, this, slot);
  else
    action->setEnabled(false);  // its window or mode is not available in this build
  return action;
}

void TForm1::CreateViewMenu() {
  QMenu* view = Menu1->addMenu(QStringLiteral("Affic&hage"));
  view->setObjectName(QStringLiteral("Affichage1"));
  Couleurscontrastees1 =
      MenuItem(view, "Couleurscontrastees1", QStringLiteral("&Couleurs contrastées"),
               &TForm1::CouleursContrasteesClick);
  Couleurscontrastees1->setCheckable(true);
  Grandformat1 =
      MenuItem(view, "Grandformat1", QStringLiteral("&Grand format"), &TForm1::GrandFormatClick);
  Grandformat1->setCheckable(true);
  view->addSeparator();
  Desintegrationsauhasard1 =
      MenuItem(view, "Desintegrationsauhasard1", QStringLiteral("Désintégrations au &hasard"),
               &TForm1::RandomDecayClick);
  Desintegrationsauhasard1->setCheckable(true);
  Desintegrationsauhasard1->setToolTip(
      QStringLiteral("Dans les lois de décroissance, chaque atome se désintègre au hasard"));
  Recommencer1 = MenuItem(view, "Recommencer1", QStringLiteral("&Recommencer (nouveau tirage)"),
                          &TForm1::RecommencerClick);
  Recommencer1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  Recommencer1->setEnabled(false);
  view->addSeparator();
  Reglagespardefaut1 = MenuItem(view, "Reglagespardefaut1", QStringLiteral("Réglages par &défaut"),
                                &TForm1::RestoreDefaults);
  // The display as the user left it.
  Couleurscontrastees1->setChecked(
      prefs::Flag(QStringLiteral("affichage/couleurs_contrastees"), false));
  Grandformat1->setChecked(prefs::Flag(QStringLiteral("affichage/grand_format"), false));
  SetLargeFormat(Grandformat1->isChecked());
}

void TForm1::CreateMenu() {
  Menu1 = menuBar();
  Menu1->setObjectName(QStringLiteral("Menu1"));
  auto add = [this](QWidget* owner, const char* name, const QString& caption,
                    void (TForm1::*slot)()) { return MenuItem(owner, name, caption, slot); };

  QMenu* laws = Menu1->addMenu(QStringLiteral("&Loi de décroissance"));
  laws->setObjectName(QStringLiteral("Loidedcroissance1"));
  N238U1 = add(laws, "N238U1", QStringLiteral("238 &U"), &TForm1::Loi_U238);
  N235U1 = add(laws, "N235U1", QStringLiteral("&235 U"), &TForm1::Loi_U235);
  N14C1 = add(laws, "N14C1", QStringLiteral("14 &C"), &TForm1::Loi_C);
  N87Rb1 = add(laws, "N87Rb1", QStringLiteral("87 &Rb"), &TForm1::LoiRb);
  N40K1 = add(laws, "N40K1", QStringLiteral("40 &K simpl"), &TForm1::Loi_K);
  N40K2 = add(laws, "N40K2", QStringLiteral("40 K "), &TForm1::N40K2Click);

  QMenu* dating = Menu1->addMenu(QStringLiteral("&Datations"));
  dating->setObjectName(QStringLiteral("Datations1"));
  Avecle14C1 = add(dating, "Avecle14C1", QStringLiteral("Avec le 14&C"), &TForm1::Avecle14C1Click);
  mthodeKAr1 = add(dating, "mthodeKAr1", QStringLiteral("méthode &K-Ar"), &TForm1::mthodeKAr1Click);
  U238etU2351 =
      add(dating, "U238etU2351", QStringLiteral("&Nucléosynthèse de U"), &TForm1::Uranium);
  mthodeRbSr1 =
      add(dating, "mthodeRbSr1", QStringLiteral("méthode &Rb - Sr"), &TForm1::mthodeRbSr1Click);
  MultipleRbSr1 = add(dating, "MultipleRbSr1", QStringLiteral("Multiple Rb Sr"), nullptr);
  UetPb1 = add(dating, "UetPb1", QStringLiteral("avec les rapports isotopiques du &Pb"),
               &TForm1::UretPb);
  ConcordiaUPb1 = add(dating, "ConcordiaUPb1", QStringLiteral("Concordia U-Pb"), nullptr);
  // Each study's table, after the simulation it goes with.
  for (const TStudyDescriptor& study : Studies()) {
    auto* item = new QAction(study.MenuCaption, this);
    item->setObjectName(QString::fromLatin1(study.MenuObjectName));
    item->setEnabled(false);
    const QList<QAction*> items = dating->actions();
    const auto after = std::find_if(items.begin(), items.end(), [&study](const QAction* each) {
      return each->objectName() == QLatin1String(study.MenuAfter);
    });
    dating->insertAction(after == items.end() || after + 1 == items.end() ? nullptr : *(after + 1),
                         item);
    StudyItems.emplace_back(study.Study, item);
  }

  Diffrenciationcrustale1 =
      add(Menu1, "Diffrenciationcrustale1", QStringLiteral("Sr et origine des magmas"), nullptr);
  EvolutionNd1 = add(Menu1, "EvolutionNd1", QStringLiteral("Nd et âges modèles"), nullptr);
  Informations1 = add(Menu1, "Informations1", QStringLiteral("&Informations"), nullptr);
  Calculatrice1 =
      add(Menu1, "Calculatrice1", QStringLiteral("&Calculatrice"), &TForm1::Calculatrice1Click);
  Guide1 = add(Menu1, "Guide1", QStringLiteral("Guide"), &TForm1::Guide1Click);
  CreateViewMenu();
  Aproposde1 = add(Menu1, "Aproposde1", QStringLiteral("&A propos de..."), nullptr);
  Quitter1 = add(Menu1, "Quitter1", QStringLiteral("&Quitter"), &TForm1::Quitte);

  for (QAction* mode : {N238U1, N235U1, N14C1, N87Rb1, N40K1, N40K2, Avecle14C1, mthodeKAr1,
                        U238etU2351, mthodeRbSr1, UetPb1})
    connect(mode, &QAction::triggered, this, [this, mode] { lastModeItem_ = mode; });

  Copie = new QMenu(this);
  Copie->setObjectName(QStringLiteral("Copie"));
  copierlafigure1 =
      add(Copie, "copierlafigure1", QStringLiteral("copier la &figure"), &TForm1::copierClick);
  Enregistrerlafigure1 = add(Copie, "Enregistrerlafigure1",
                             QStringLiteral("&Enregistrer la figure…"), &TForm1::EnregistrerClick);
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

  // The labels lie over the legend surface.
  Label1->raise();
  Lloi->raise();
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
  if (!Grandformat1->isChecked()) return 1;
  // Twice the usual size, more on a window that holds three times the usual picture or more.
  return std::max(2, std::min(ClientSize().width() / 1000, ClientSize().height() / 700));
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
  Age->setMinimumWidth(300 * zoom);
  Age->resize(300 * zoom, QFontMetrics(ageFont).height() + 4);
  Label1->setFont(TimesFont(13 * zoom));
  Label1->adjustSize();
  Lloi->setFont(TimesFont(11 * zoom));
  Lloi->adjustSize();
  Comptes->setFont(TimesFont(zoom == 1 ? 15 : 13 * zoom));
  Comptes->adjustSize();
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
  Image2->setGeometry(image2Left, clientHeight / 3, clientWidth - image2Left - 1, clientHeight / 2);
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
  Playback->AnchorRight(ScrollBar1->x() + ScrollBar1->width(), Age->y() + Age->height() + 4);
  Playback->PanDemiVie->move(ScrollBar1->x(), Age->y() + 2);
  // Under the legend that says what N and No are.
  Comptes->move(Image3->x() + (k == 1 ? 30 : 8 * k), Image3->y() + Image3->height() - 24 * k);
  // A second line (the half-life of a random draw) grows the label upwards, off the graph.
  comptesBottom_ = Comptes->y() + QFontMetrics(Comptes->font()).height();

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
  Comptes->adjustSize();
  Comptes->move(Comptes->x(), comptesBottom_ - Comptes->height());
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
