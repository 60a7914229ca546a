#include "app/main_window.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/about_box.h"
#include "app/information_window.h"
#include "app/pixels.h"
#include "app/startup_picture.h"
#include "app/surface.h"
#include "platform/desktop.h"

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

  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  setCentralWidget(client_);
  CreateMenu();
  CreateControls();
  Image1->SetPicture(LoadStartupPicture());
  client_->installEventFilter(this);
  initialise();
}

void TForm1::CreateMenu() {
  Menu1 = menuBar();
  Menu1->setObjectName(QStringLiteral("Menu1"));
  auto add = [this](QWidget* owner, const char* name, const QString& caption, auto slot) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    owner->addAction(action);
    if constexpr (!std::is_same_v<decltype(slot), std::nullptr_t>)
      connect(action, &QAction::triggered, this, slot);
    else
      action->setEnabled(false);  // its window or mode is not available in this build
    return action;
  };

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
  Tableau1 = add(dating, "Tableau1", QStringLiteral("&Tableau Rb -Sr"), nullptr);
  MultipleRbSr1 = add(dating, "MultipleRbSr1", QStringLiteral("Multiple Rb Sr"), nullptr);
  UetPb1 = add(dating, "UetPb1", QStringLiteral("avec les rapports isotopiques du &Pb"),
               &TForm1::UretPb);
  TableauPb1 = add(dating, "TableauPb1", QStringLiteral("Tableau Pb"), nullptr);

  Diffrenciationcrustale1 =
      add(Menu1, "Diffrenciationcrustale1", QStringLiteral("Sr et origine des magmas"), nullptr);
  Informations1 = add(Menu1, "Informations1", QStringLiteral("&Informations"), nullptr);
  Calculatrice1 =
      add(Menu1, "Calculatrice1", QStringLiteral("&Calculatrice"), &TForm1::Calculatrice1Click);
  Guide1 = add(Menu1, "Guide1", QStringLiteral("Guide"), &TForm1::Guide1Click);
  Aproposde1 = add(Menu1, "Aproposde1", QStringLiteral("&A propos de..."), nullptr);
  Quitter1 = add(Menu1, "Quitter1", QStringLiteral("&Quitter"), &TForm1::Quitte);

  Copie = new QMenu(this);
  Copie->setObjectName(QStringLiteral("Copie"));
  copierlafigure1 =
      add(Copie, "copierlafigure1", QStringLiteral("copier la &figure"), &TForm1::copierClick);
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
  QFont ageFont = font();
  ageFont.setPixelSize(19);
  Age->setFont(ageFont);
  Age->setMinimumWidth(300);
  Age->hide();

  Label1 = new QLabel(QStringLiteral("élément père   élément fils"), client_);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(TimesFont(13));
  Label1->adjustSize();
  Label1->hide();

  Lloi = new QLabel(
      QStringLiteral("No : nombre initial d'atomes\nN : nombre d'atomes au temps considéré"),
      client_);
  Lloi->setObjectName(QStringLiteral("Lloi"));
  Lloi->setFont(TimesFont(11));
  Lloi->adjustSize();
  Lloi->hide();

  ScrollBar1 = new QScrollBar(Qt::Horizontal, client_);
  ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
  ScrollBar1->setRange(0, 500);
  ScrollBar1->setEnabled(false);
  ScrollBar1->hide();
  connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::temps);

  PanChMax = new QFrame(client_);
  PanChMax->setObjectName(QStringLiteral("PanChMax"));
  PanChMax->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* panelLayout = new QVBoxLayout(PanChMax);
  auto* caption = new QLabel(QStringLiteral(" Temps maximum (Ma) "), PanChMax);
  caption->setAlignment(Qt::AlignCenter);
  panelLayout->addWidget(caption);
  TempsMaxi = new QSpinBox(PanChMax);
  TempsMaxi->setObjectName(QStringLiteral("TempsMaxi"));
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
  if (watched == client_ && event->type() == QEvent::Resize) initialise();
  return QMainWindow::eventFilter(watched, event);
}

QColor TForm1::BackgroundColor() const {
  return palette().color(QPalette::Button);
}

QSize TForm1::ClientSize() const {
  return client_->size();
}

void TForm1::initialise() {
  const int clientWidth = ClientSize().width(), clientHeight = ClientSize().height();
  Image1->setGeometry(10, 10, clientWidth / 2 + 20, clientHeight - 20);
  Label1->move(RoundHalfEven(clientWidth * 448.0L / 800), Label1->y());

  const int image2Left = Image1->x() + Image1->width() + 2;
  Image2->setGeometry(image2Left, clientHeight / 3, clientWidth - image2Left - 1, clientHeight / 2);
  QImage graph(Image2->size(), QImage::Format_RGB32);
  graph.fill(BackgroundColor());
  Image2->SetPicture(graph);
  BoxLeft[0] = 0;
  BoxTop[0] = 0;

  Image3->setGeometry(image2Left, 0, clientWidth - image2Left - 1, clientHeight / 3);
  QImage legend(Image3->size(), QImage::Format_RGB32);
  legend.fill(BackgroundColor());
  Image3->SetPicture(legend);

  AxisLeft = 38;
  AxisTop = 25;
  AxisHeight = Image2->height() - 55;
  AxisWidth = Image2->width() - 99;

  ScrollBar1->setGeometry(Image1->width() + AxisLeft - 20, Image2->y() + Image2->height() + 2,
                          AxisWidth + 50, kScrollBarHeight);
  Age->move(ScrollBar1->x() + 150, ScrollBar1->y() + ScrollBar1->height() + 5);

  YTitleX = 0;
  YTitleY = AxisTop - 24;
  XTitleX = AxisLeft + AxisWidth - 20;
  XTitleY = AxisTop + AxisHeight + 10;
  ValueTextX = 130;
  ValueTextY = AxisTop - 24;
  StepsPerUnit = 1000;
  PanChMax->move(width() - 270, 8);
  // The graph surface was cleared: the marker or line kept for erasing is gone with it.
  CursorDrawn = 0;
}

void TForm1::ResetSimulation() {
  TSimulationState& s = *this;
  s.ParentName = s.DaughterName = s.Parent2Name = s.Daughter2Name = s.ReferenceName = QString();
  s.ParentColor = s.DaughterColor = s.Parent2Color = s.Daughter2Color = s.ReferenceColor = 0;
  s.Lambda1 = s.Lambda2 = 0;
  s.TwoDaughters = false;
  s.InitialParent = s.InitialParent2 = s.InitialDaughter = s.InitialDaughter2 = s.InitialReference =
      TBoxInts{};
  s.ShownParent = s.ShownParent2 = {};
  s.ArgonLevel = s.CalciumLevel = 0;
  s.YLabels = s.XLabels = {};
  s.ValueText = QString();
  PanChMax->hide();
}

void TForm1::ClearSurfaces() {
  QImage atoms(Image1->size(), QImage::Format_RGB32);
  atoms.fill(BackgroundColor());
  Image1->SetPicture(atoms);
  Image2->Picture().fill(BackgroundColor());
  Image3->Picture().fill(BackgroundColor());
}

void TForm1::DrawBoxes() {
  halvora::DrawBoxes(Image1->Picture(), *this, random_);
}

void TForm1::DrawIsotopeLegend() {
  halvora::DrawIsotopeLegend(Image3->Picture(), *this, BackgroundColor());
  Image3->update();
  if (SimulationMode <= smCarbon14) {
    PlaceLawLabel();
    Lloi->show();
  } else {
    Lloi->hide();
  }
}

void TForm1::PlaceLawLabel() {
  Lloi->move(Image3->x() + AxisLeft, Image3->y() + 54);
}

void TForm1::DrawAxes(int yDivisions, int xDivisions) {
  halvora::DrawAxes(Image2->Picture(), *this, yDivisions, xDivisions, BackgroundColor());
}

void TForm1::SetupCurveSimulation() {
  Busy = 1;
  ClearSurfaces();
  ReferenceName = QString();
  switch (SimulationMode) {
    case smDecayLaw:
      YTitle = QStringLiteral("N/No");
      XTitle = QStringLiteral("temps");
      XTitleX = AxisLeft + AxisWidth - 10;
      break;
    case smCarbon14:
      XTitleX = AxisLeft + AxisWidth - 20;
      XTitle = QStringLiteral("temps (années)");
      YTitle = QStringLiteral("Rad. en cpm/g");
      break;
    case smPotassiumArgon:
      XTitleX = AxisLeft + AxisWidth - 15;
      XTitle = QStringLiteral("temps (Ma)");
      YTitle = QStringLiteral("40 Ar/ 40 K");
      break;
  }
  Label1->show();
  BoxLeft[0] = BoxTop[0] = 0;
  BoxWidth[0] = Image1->width() - 1;
  BoxHeight[0] = Image1->height() - 1;
  ShownParent[0] = InitialParent[0];
  ShownParent2[0] = InitialParent2[0];
  StartSlider(SliderMax(*this));

  PlotXMin = 0;
  PlotXMax = TimeMax;
  PlotYMin = 0;
  PlotYMax = 100;

  ClearSurfaces();
  BoxCount = 1;
  DrawBoxes();
  switch (SimulationMode) {
    case smDecayLaw:
      DrawDecayLawAxes(Image2->Picture(), *this, BackgroundColor());
      break;
    case smCarbon14:
      ApplyScale(EvenScale(0, 14, 12500, 5));
      DrawModeAxes(4, 4);
      break;
    case smPotassiumArgon:
      ApplyScale(PotassiumArgonScale(TempsMaxi->value()));
      DrawModeAxes(4, 4);
      break;
  }
  FinishSetup();
}

void TForm1::StartSlider(int maximum) {
  ScrollBar1->setEnabled(true);
  ScrollBar1->show();
  ScrollBar1->setMaximum(maximum);
  ScrollBar1->setValue(0);
}

void TForm1::ApplyScale(const TAxisScale& scale) {
  PlotYMin = scale.PlotYMin;
  PlotYMax = scale.PlotYMax;
  YLabels = scale.YLabels;
  XLabels = scale.XLabels;
}

void TForm1::DrawModeAxes(int yDivisions, int xDivisions) {
  XTitleY = AxisTop + AxisHeight - 16;
  DrawAxes(yDivisions, xDivisions);
  XTitleY = AxisTop + AxisHeight + 10;
}

void TForm1::FinishSetup() {
  DrawIsotopeLegend();
  Image1->update();
  Image2->update();
  Age->setText(QString());
  Age->setEnabled(true);
  Age->show();
  Busy = 0;
  CursorDrawn = 0;
}

void TForm1::SetSpecies(const QString& parent, TColor parentColor, const QString& daughter,
                        TColor daughterColor) {
  ParentName = parent;
  ParentColor = parentColor;
  DaughterName = daughter;
  DaughterColor = daughterColor;
}

void TForm1::SetSecondSpecies(const QString& parent2, TColor parent2Color, const QString& daughter2,
                              TColor daughter2Color) {
  Parent2Name = parent2;
  Parent2Color = parent2Color;
  Daughter2Name = daughter2;
  Daughter2Color = daughter2Color;
}

void TForm1::StartDecayLaw(const QString& parent, TColor parentColor, const QString& daughter,
                           TColor daughterColor, float lambda, int timeMax, const QString& unit) {
  ResetSimulation();
  SimulationMode = smDecayLaw;
  ValueText = QStringLiteral("N/No = 100 %");
  SetSpecies(parent, parentColor, daughter, daughterColor);
  Lambda1 = lambda;
  TimeMax = timeMax;
  TimeUnit = unit;
  InitialParent[0] = 250;
}

void TForm1::Loi_U238() {
  StartDecayLaw(QStringLiteral("238 U"), colors::Red, QStringLiteral("206 Pb"), colors::Blue,
                0.155125f, 12, QStringLiteral("Ga"));
  SetupCurveSimulation();
}

void TForm1::Loi_U235() {
  StartDecayLaw(QStringLiteral("235 U"), colors::Fuchsia, QStringLiteral("207 Pb"), colors::Aqua,
                0.98485f, 12, QStringLiteral("Ga"));
  SetupCurveSimulation();
}

void TForm1::Loi_C() {
  StartDecayLaw(QStringLiteral("14 C"), colors::Maroon, QStringLiteral("14 N"), colors::Lime,
                1.20968e-4f, 100000, QStringLiteral("années"));
  SetupCurveSimulation();
}

void TForm1::LoiRb() {
  StartDecayLaw(QStringLiteral("87 Rb"), colors::Red, QStringLiteral("87 Sr"), colors::Yellow,
                0.0142f, 12, QStringLiteral("Ga"));
  SetupCurveSimulation();
}

void TForm1::Loi_K() {
  StartDecayLaw(QStringLiteral("40 K"), colors::Blue, QStringLiteral("40 Ar"), colors::Orange,
                0.0581f, 12, QStringLiteral("Ga"));
  SetupCurveSimulation();
}

void TForm1::N40K2Click() {
  StartDecayLaw(QStringLiteral("40 K"), colors::Blue, QStringLiteral("40 Ar"), colors::Orange,
                0.0581f, 12, QStringLiteral("Ga"));
  SetSecondSpecies(QStringLiteral("40 K"), colors::Blue, QStringLiteral("40 Ca"), colors::Yellow);
  Lambda2 = 0.4962f;
  InitialParent[0] = 600;
  TwoDaughters = true;
  ArgonLevel = 0;
  CalciumLevel = 600;
  SetupCurveSimulation();
}

void TForm1::temps() {
  if (Busy == 1) return;
  Busy = 1;
  const TTimeStep step = ComputeTimeStep(*this, ScrollBar1->value());
  Age->setText(step.AgeText);
  // The marker runs down to the slider's top edge, which always lies below the graph surface.
  const int markerBottom = ScrollBar1->y() - 1 - Image2->y();
  DrawStepOnGraph(Image2->Picture(), *this, step, markerBottom, BackgroundColor());
  Image2->update();
  RecolourAtoms(Image1->Picture(), *this, step);
  Image1->update();
  Busy = 0;
}

void TForm1::CopySurface(TImage* image, Qt::MouseButton button, QPoint point) {
  if (button != Qt::RightButton) return;
  CopyBitmap = image->Picture().copy();
  Copie->popup(image->mapToGlobal(point));
}

void TForm1::Image1MouseDown(Qt::MouseButton button, QPoint point) {
  CopySurface(Image1, button, point);
}

void TForm1::Image2MouseDown(Qt::MouseButton button, QPoint point) {
  CopySurface(Image2, button, point);
}

void TForm1::Image3MouseDown(Qt::MouseButton button, QPoint point) {
  CopySurface(Image3, button, point);
}

void TForm1::copierClick() {
  Desktop().SetClipboardImage(CopyBitmap);
}

void TForm1::Calculatrice1Click() {
  Desktop().StartCalculator();
}

void TForm1::Guide1Click() {
  const QString folder = QDir(QDir::currentPath()).filePath(QStringLiteral("html"));
  if (!Desktop().OpenDocument(QDir(folder).filePath(QStringLiteral("index.htm"))))
    Desktop().MessageBox(QStringLiteral("Fichier non trouvé"), TMsgIcon::Warning, TMsgButtons::Ok);
}

void TForm1::Quitte() {
  close();
}

void TForm1::ConnectWindows(TForm3* information, TAboutBox* about) {
  information_ = information;
  about_ = about;
  connect(Informations1, &QAction::triggered, this, &TForm1::Info);
  connect(Aproposde1, &QAction::triggered, this, &TForm1::app);
  Informations1->setEnabled(true);
  Aproposde1->setEnabled(true);
}

void TForm1::Info() {
  information_->InfoMode = SimulationMode;
  information_->show();
  information_->raise();
  information_->activateWindow();
  information_->SelectPage();
}

void TForm1::app() {
  about_->show();
  about_->raise();
  about_->activateWindow();
}

}  // namespace halvora
