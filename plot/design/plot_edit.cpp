/*
 * Runs the graph settings dialog on a copy of a graph. The copy, fGraph, is also the widget shown
 * by the "Voir" page, so every change made through the tabs shows in the preview. Each control's
 * handler writes to the copy only while Ready is set. Fill and the code that loads the legend and
 * axis controls clear Ready for the time they change controls, so loading never writes back. One
 * TAxisPanel is shared by the three axis tabs and is moved into whichever axis tab is current and
 * filled from that axis. Numeric boxes reported invalid are kept in invalid_. OK is refused while
 * any remain, and EditGraph copies the edited graph back into the caller's graph only when the
 * dialog is accepted.
 */
#include "plot/design/plot_edit.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/help.h"
#include "platform/named.h"

namespace halvora {

namespace {

// A series' default name, as streams store it ("Series 3"), shown in French ("Série 3").
QString ShownSeriesName(const QString& name) {
  // Only an exact "Series " followed by digits is translated: "Series 12" becomes "Série 12".
  // Other names, such as "Series A", are shown as they are.
  static const QRegularExpression byDefault(QStringLiteral("^Series (\\d+)$"));
  const QRegularExpressionMatch match = byDefault.match(name);
  return match.hasMatch() ? QStringLiteral("Série ") + match.captured(1) : name;
}

QLabel* Label(const QString& text, QWidget* buddy = nullptr) {
  auto* label = new QLabel(text);
  // Labels without a buddy are plain text, such as the unit note beside the print size.
  if (buddy) label->setBuddy(buddy);
  return label;
}

// The pen styles in the order of the grid style list: dot comes before dash.
constexpr TPenStyle kGridStyles[] = {psSolid, psDot, psDash, psDashDot, psDashDotDot};

}  // namespace

TPlotEdit::TPlotEdit(QWidget* owner, const TPlotGraph& graph) : QDialog(owner) {
  setObjectName(QStringLiteral("PlotEdit"));
  AddHelp(this, QStringLiteral("graphique.htm"));
  setWindowTitle(QStringLiteral("Choix concernant le graphique"));
  setMinimumSize(467, 377);
  // The dialog edits this copy. The caller's graph stays as it was unless the dialog is accepted.
  fGraph = Named(new TPlotGraph, "fGraph");
  fGraph->Assign(graph);

  Notebook1 = Named(new QStackedWidget, "Notebook1");
  TabbedNotebook1 = Named(new QTabWidget, "TabbedNotebook1");
  TabbedNotebook1->addTab(GeneralPage(), QStringLiteral("Général"));
  TabbedNotebook1->addTab(LegendPage(), QStringLiteral("Légende"));
  TabbedNotebook1->addTab(AllAxesPage(), QStringLiteral("Tous Axes"));
  // The panel holds a reference to Ready, so setting Ready at the end of the constructor also
  // turns on the panel's writes.
  AxisPanel = new TAxisPanel(*fGraph, Ready, [this](QLineEdit* box, const QString& message) {
    MarkInvalid(box, message);
  });
  const char* axisTabs[] = {"Axe X", "Axe Y", "Second Axe Y"};
  // Tabs 3 to 5 each get an empty page with a layout. TabChanged moves the shared AxisPanel into
  // the current one.
  for (int i = 0; i < 3; ++i) {
    axisPages_[i] = new QWidget;
    new QVBoxLayout(axisPages_[i]);
    TabbedNotebook1->addTab(axisPages_[i], QString::fromUtf8(axisTabs[i]));
  }
  // Hidden until TabChanged places it in an axis tab and shows it.
  AxisPanel->hide();
  auto* editing = new QWidget;
  editing->setObjectName(QStringLiteral("editer"));
  auto* editingLayout = new QVBoxLayout(editing);
  editingLayout->setContentsMargins(0, 0, 0, 0);
  editingLayout->addWidget(TabbedNotebook1);
  ErrorLine = Named(new QLabel, "ErrorLine");
  ErrorLine->setStyleSheet(QStringLiteral("color: #b00000"));
  ErrorLine->setWordWrap(true);
  editingLayout->addWidget(ErrorLine);
  auto* preview = new QWidget;
  preview->setObjectName(QStringLiteral("voir"));
  auto* previewLayout = new QVBoxLayout(preview);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  // The edited copy itself is the preview, so it always shows the current settings.
  previewLayout->addWidget(fGraph);
  Notebook1->addWidget(editing);
  Notebook1->addWidget(preview);

  BitBtn3 = Named(new QPushButton(QStringLiteral("Voir")), "BitBtn3");
  BitBtn2 = Named(new QPushButton(QStringLiteral("OK")), "BitBtn2");
  BitBtn1 = Named(new QPushButton(QStringLiteral("Abandon")), "BitBtn1");
  BitBtn2->setDefault(true);
  connect(BitBtn2, &QPushButton::clicked, this, &TPlotEdit::accept);
  connect(BitBtn1, &QPushButton::clicked, this, &TPlotEdit::reject);
  // Switches between the tabs (index 0) and the preview (index 1), and the button text names the
  // page it will switch to.
  connect(BitBtn3, &QPushButton::clicked, this, [this] {
    const bool toPreview = Notebook1->currentIndex() == 0;
    Notebook1->setCurrentIndex(toPreview ? 1 : 0);
    BitBtn3->setText(toPreview ? QStringLiteral("Editer") : QStringLiteral("Voir"));
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn3);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Notebook1, 1);
  layout->addLayout(buttons);

  // Connected after all the tabs are added.
  connect(TabbedNotebook1, &QTabWidget::currentChanged, this, &TPlotEdit::TabChanged);
  AddToolTips();
  // Fill runs while Ready is still false, so loading the controls writes nothing. Only then are
  // edits let through.
  Fill();
  Ready = true;
}

void TPlotEdit::AddToolTips() {
  // Tips are matched to the controls by object name, which is why each control is created through
  // Named with these names.
  SetToolTips(
      *this,
      {
          {"Edit1", "Le titre écrit au-dessus du graphique"},
          {"Button3", "La fonte du titre"},
          {"SpinEdit1", "Distance du titre au-dessus du cadre (pixels)"},
          {"SpinEdit8", "Marge au-dessus du cadre (pixels)"},
          {"SpinEdit9", "Marge au-dessous du cadre (pixels)"},
          {"SpinEdit10", "Marge à gauche du cadre (pixels)"},
          {"SpinEdit11", "Marge à droite du cadre (pixels)"},
          {"Button7", "La couleur du fond, dans le cadre"},
          {"Button11", "La couleur des marges, autour du cadre"},
          {"CheckBox3", "Cochée, les points hors des axes restent dessinés dans les marges"},
          {"CheckBox4", "Imprimer le fond et les couleurs, ou en noir sur blanc"},
          {"SpinEdit2", "La taille du graphique imprimé, en % de la page"},
          {"SpinEdit3", "Décalage du graphique imprimé vers la droite, en % de la page"},
          {"SpinEdit4", "Décalage du graphique imprimé vers le bas, en % de la page"},
          {"CheckBox15", "Montrer ou cacher la légende"},
          {"SpinEdit16", "Position du bord gauche de la légende (pixels)"},
          {"SpinEdit17", "Position du bord haut de la légende (pixels)"},
          {"SpinEdit18", "Largeur de la légende (pixels)"},
          {"SpinEdit19", "Hauteur de la légende (pixels)"},
          {"SpinEdit20", "Marge horizontale dans la légende (pixels)"},
          {"SpinEdit21", "Marge verticale dans la légende (pixels)"},
          {"SpinEdit22", "Place du trait ou du symbole devant chaque nom (pixels)"},
          {"RadioButton4", "Les séries côte à côte"},
          {"RadioButton5", "Les séries l'une sous l'autre"},
          {"CheckBox16", "Un cadre autour de la légende"},
          {"Button15", "La fonte des noms dans la légende"},
          {"Button6", "La couleur du fond de la légende"},
          {"ListBox1",
           "Les séries du graphique\u00a0: choisissez celle dont la légende se règle"},
          {"ComboBox8", "Ce que la légende montre de la série choisie"},
          {"Button9", "La couleur de tous les axes"},
          {"Button1", "La fonte des titres des axes"},
          {"Button2", "La fonte des nombres le long des axes"},
          {"CheckBox5", "Montrer les étiquettes du graphique\u00a0: titres et graduations"},
          {"CheckBox6", "Marquer les subdivisions entre les repères"},
          {"SpinEdit5", "Longueur des marques des repères (pixels)"},
          {"SpinEdit6", "Nombre maximum de repères sur un axe"},
          {"SpinEdit7", "Nombre minimum de repères sur un axe"},
          {"gridstyle", "Le trait du quadrillage"},
          {"Button10", "La couleur du quadrillage"},
          {"CheckBox12", "Une croix à l'origine des axes"},
          {"SpinEdit14", "La taille de la croix (pixels)"},
          {"Button5", "La couleur de la croix"},
          {"BitBtn3", "Voir le graphique tel qu'il est réglé, ou revenir aux onglets"},
          {"BitBtn2", "Garder ces réglages"},
          {"BitBtn1", "Laisser le graphique comme il était"},
      });
}

// Every spin box made here forwards its value only while Ready is set. This lets Fill set values
// freely.
QSpinBox* TPlotEdit::Spin(const char* name, int low, int high, std::function<void(int)> apply) {
  auto* box = Named(new QSpinBox, name);
  box->setRange(low, high);
  connect(box, &QSpinBox::valueChanged, this, [this, apply](int value) {
    if (Ready) apply(value);
  });
  return box;
}

QCheckBox* TPlotEdit::Check(const char* name, const QString& text,
                            std::function<void(bool)> apply) {
  auto* box = Named(new QCheckBox(text), name);
  connect(box, &QCheckBox::toggled, this, [this, apply](bool on) {
    if (Ready) apply(on);
  });
  return box;
}

QPushButton* TPlotEdit::ColorButton(const char* name, const QString& text,
                                    std::function<TColor()> get, std::function<void(TColor)> set) {
  auto* button = Named(new QPushButton(text), name);
  connect(button, &QPushButton::clicked, this, [this, get, set] {
    // The chooser opens with the current colour and may be cancelled, in which case nothing is
    // set.
    if (const std::optional<QColor> chosen = Desktop().ChooseColor(ToQColor(get()));
        chosen && Ready)
      set(FromQColor(*chosen));
  });
  return button;
}

QPushButton* TPlotEdit::FontButton(const char* name, const QString& text,
                                   std::function<QFont()> get,
                                   std::function<void(const QFont&)> set) {
  auto* button = Named(new QPushButton(text), name);
  connect(button, &QPushButton::clicked, this, [this, get, set] {
    // As with colours, a cancelled font chooser leaves the font unchanged.
    if (const std::optional<QFont> chosen = Desktop().ChooseFont(get()); chosen && Ready)
      set(*chosen);
  });
  return button;
}

QWidget* TPlotEdit::GeneralPage() {
  TAppearance& a = fGraph->Appearance();
  TDimensions& d = fGraph->Dimensions();
  auto* page = new QWidget;
  Edit1 = Named(new QLineEdit, "Edit1");
  // These handlers hold references into fGraph's parts, so they write to the copy and never to the
  // caller's graph.
  connect(Edit1, &QLineEdit::textChanged, this, [this, &a](const QString& text) {
    if (Ready) a.SetGraphTitle(text);
  });
  Button3 = FontButton(
      "Button3", QStringLiteral("Fonte"), [&a] { return a.CaptionFont(); },
      [&a](const QFont& f) { a.SetCaptionFont(f); });
  SpinEdit1 = Spin("SpinEdit1", -400, 400, [&d](int v) { d.SetGraphTitleOffset(v); });
  auto* title = new QHBoxLayout;
  title->addWidget(Label(QStringLiteral("Titre"), Edit1));
  title->addWidget(Edit1, 1);
  title->addWidget(Button3);
  title->addWidget(Label(QStringLiteral("Décalage"), SpinEdit1));
  title->addWidget(SpinEdit1);

  auto* margins = new QGroupBox(QStringLiteral("Marges"));
  // The margins range from 2 to 400 pixels.
  SpinEdit8 = Spin("SpinEdit8", 2, 400, [&d](int v) { d.SetTopMargin(v); });
  SpinEdit9 = Spin("SpinEdit9", 2, 400, [&d](int v) { d.SetBottomMargin(v); });
  SpinEdit10 = Spin("SpinEdit10", 2, 400, [&d](int v) { d.SetLeftMargin(v); });
  SpinEdit11 = Spin("SpinEdit11", 2, 400, [&d](int v) { d.SetRightMargin(v); });
  auto* m = new QGridLayout(margins);
  m->addWidget(Label(QStringLiteral("en haut"), SpinEdit8), 0, 0);
  m->addWidget(SpinEdit8, 0, 1);
  m->addWidget(Label(QStringLiteral("en bas"), SpinEdit9), 1, 0);
  m->addWidget(SpinEdit9, 1, 1);
  m->addWidget(Label(QStringLiteral("gauche"), SpinEdit10), 2, 0);
  m->addWidget(SpinEdit10, 2, 1);
  m->addWidget(Label(QStringLiteral("droite"), SpinEdit11), 3, 0);
  m->addWidget(SpinEdit11, 3, 1);

  auto* colours = new QGroupBox(QStringLiteral("Couleurs"));
  Button7 = ColorButton(
      "Button7", QStringLiteral("Couleur du graphe"), [&a] { return a.BackgroundColor(); },
      [&a](TColor c) { a.SetBackgroundColor(c); });
  Button11 = ColorButton(
      "Button11", QStringLiteral("Couleur des marges"), [&a] { return a.MarginColor(); },
      [&a](TColor c) { a.SetMarginColor(c); });
  CheckBox3 = Check("CheckBox3", QStringLiteral("Points dans le cadre"),
                    [&a](bool on) { a.SetPlotOffGraph(on); });
  auto* c = new QVBoxLayout(colours);
  c->addWidget(Button7);
  c->addWidget(Button11);
  c->addWidget(CheckBox3);
  c->addStretch(1);

  auto* print = new QGroupBox(QStringLiteral("Impression"));
  CheckBox4 = Check("CheckBox4", QStringLiteral("Imprimer en couleurs"),
                    [&a](bool on) { a.SetPrintBkgndColor(on); });
  // The print size ranges from 20% to 100% of the page, and the offsets from 0% to 100%.
  SpinEdit2 = Spin("SpinEdit2", 20, 100, [&d](int v) { d.SetPrintScalePct(v); });
  SpinEdit3 = Spin("SpinEdit3", 0, 100, [&d](int v) { d.SetPrintXOffsetPct(v); });
  SpinEdit4 = Spin("SpinEdit4", 0, 100, [&d](int v) { d.SetPrintYOffsetPct(v); });
  auto* p = new QGridLayout(print);
  p->addWidget(CheckBox4, 0, 0, 1, 4);
  p->addWidget(Label(QStringLiteral("Taille"), SpinEdit2), 1, 0);
  p->addWidget(SpinEdit2, 1, 1);
  p->addWidget(Label(QStringLiteral("(% page)")), 1, 2, 1, 2);
  p->addWidget(Label(QStringLiteral("Décalages (%)  X"), SpinEdit3), 2, 0);
  p->addWidget(SpinEdit3, 2, 1);
  p->addWidget(Label(QStringLiteral("Y"), SpinEdit4), 2, 2);
  p->addWidget(SpinEdit4, 2, 3);

  auto* layout = new QGridLayout(page);
  layout->addLayout(title, 0, 0, 1, 2);
  layout->addWidget(margins, 1, 0, 2, 1);
  layout->addWidget(colours, 1, 1);
  layout->addWidget(print, 2, 1);
  layout->setRowStretch(3, 1);
  return page;
}

QGridLayout* TPlotEdit::LegendSeriesList() {
  ListBox1 = Named(new QListWidget, "ListBox1");
  ComboBox8 = Named(new QComboBox, "ComboBox8");
  ComboBox8->addItems({QStringLiteral("Non affiché"), QStringLiteral("Afficher les noms"),
                       QStringLiteral("Afficher des points"), QStringLiteral("Afficher des lignes"),
                       QStringLiteral("Afficher des points & lignes")});
  // A row of −1 comes from the list being cleared or left with no current row, and is ignored.
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;
    const bool ready = Ready;
    // Ready is cleared so that showing the series' setting in the combo does not write the same
    // value back through the combo's handler.
    Ready = false;
    ComboBox8->setCurrentIndex(
        fGraph->Series(ListBox1->item(row)->data(Qt::UserRole).toInt()).ShowInLegend());
    Ready = ready;
  });
  connect(ComboBox8, &QComboBox::currentIndexChanged, this, [this](int index) {
    QListWidgetItem* item = ListBox1->currentItem();
    if (!Ready || !item || index < 0) return;
    // The combo index is stored as the series' legend mode, so the item order must match those
    // modes.
    fGraph->Series(item->data(Qt::UserRole).toInt()).SetShowInLegend(index);
  });
  auto* series = new QGridLayout;
  series->addWidget(Label(QStringLiteral("Séries"), ListBox1), 0, 0);
  series->addWidget(ListBox1, 1, 0);
  series->addWidget(Label(QStringLiteral("Légende pour les séries actuelles :"), ComboBox8), 2, 0);
  series->addWidget(ComboBox8, 3, 0);
  return series;
}

QWidget* TPlotEdit::LegendPage() {
  TLegend& l = fGraph->Legend();
  auto* page = new QWidget;
  CheckBox15 = Check("CheckBox15", QStringLiteral("Afficher la légende"),
                     [&l](bool on) { l.Setvisible(on); });
  auto* geometry = new QGroupBox;
  SpinEdit16 = Spin("SpinEdit16", -5000, 5000, [&l](int v) { l.Setleft(v); });
  SpinEdit17 = Spin("SpinEdit17", -5000, 5000, [&l](int v) { l.Settop(v); });
  SpinEdit18 = Spin("SpinEdit18", 0, 5000, [&l](int v) { l.Setwidth(v); });
  SpinEdit19 = Spin("SpinEdit19", 0, 5000, [&l](int v) { l.Setheight(v); });
  SpinEdit20 = Spin("SpinEdit20", 0, 500, [&l](int v) { l.SetXMargin(v); });
  SpinEdit21 = Spin("SpinEdit21", 0, 500, [&l](int v) { l.SetYMargin(v); });
  SpinEdit22 = Spin("SpinEdit22", 0, 500, [&l](int v) { l.SetSymbolSpace(v); });
  auto* g = new QGridLayout(geometry);
  g->addWidget(Label(QStringLiteral("gauche"), SpinEdit16), 0, 0);
  g->addWidget(SpinEdit16, 0, 1);
  g->addWidget(Label(QStringLiteral("haut"), SpinEdit17), 0, 2);
  g->addWidget(SpinEdit17, 0, 3);
  g->addWidget(Label(QStringLiteral("largeur"), SpinEdit18), 1, 0);
  g->addWidget(SpinEdit18, 1, 1);
  g->addWidget(Label(QStringLiteral("hauteur"), SpinEdit19), 1, 2);
  g->addWidget(SpinEdit19, 1, 3);
  g->addWidget(Label(QStringLiteral("Marge X"), SpinEdit20), 2, 0);
  g->addWidget(SpinEdit20, 2, 1);
  g->addWidget(Label(QStringLiteral("Marge Y"), SpinEdit21), 2, 2);
  g->addWidget(SpinEdit21, 2, 3);
  g->addWidget(Label(QStringLiteral("Espaces lignes points"), SpinEdit22), 3, 0, 1, 3);
  g->addWidget(SpinEdit22, 3, 3);

  RadioButton4 = Named(new QRadioButton(QStringLiteral("au travers")), "RadioButton4");
  RadioButton5 = Named(new QRadioButton(QStringLiteral("en dessous")), "RadioButton5");
  // The two buttons share a parent and are exclusive, so RadioButton4's toggled signal alone
  // covers both choices: on means across, off means down.
  connect(RadioButton4, &QRadioButton::toggled, this, [this, &l](bool across) {
    if (Ready) l.SetLayout(across ? lsAcross : lsDown);
  });
  CheckBox16 = Check("CheckBox16", QStringLiteral("Bordure"),
                     [&l](bool on) { l.SetborderStyle(on ? bsSingle : bsNone); });
  Button15 = FontButton(
      "Button15", QStringLiteral("Fonte légendes"), [&l] { return l.font(); },
      [&l](const QFont& f) { l.Setfont(f); });
  Button6 = ColorButton(
      "Button6", QStringLiteral("Couleur de fond"), [&l] { return l.color(); },
      [&l](TColor c) { l.Setcolor(c); });
  auto* look = new QVBoxLayout;
  look->addWidget(RadioButton4);
  look->addWidget(RadioButton5);
  look->addWidget(CheckBox16);
  look->addWidget(Button15);
  look->addWidget(Button6);
  look->addStretch(1);

  QGridLayout* series = LegendSeriesList();

  auto* layout = new QGridLayout(page);
  layout->addWidget(CheckBox15, 0, 0, 1, 2);
  layout->addWidget(geometry, 1, 0);
  layout->addLayout(look, 1, 1);
  layout->addLayout(series, 0, 2, 3, 1);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(2, 1);
  return page;
}

QWidget* TPlotEdit::AllAxesPage() {
  TAppearance& a = fGraph->Appearance();
  TDimensions& d = fGraph->Dimensions();
  auto* page = new QGroupBox(QStringLiteral("Choix qui s'appliquent à tous les axes"));
  Button9 = ColorButton(
      "Button9", QStringLiteral("Couleurs axes"), [&a] { return a.AxesColor(); },
      [&a](TColor c) { a.SetAxesColor(c); });
  Button1 = FontButton(
      "Button1", QStringLiteral("Fonte du titre"), [&a] { return a.TitleFont(); },
      [&a](const QFont& f) { a.SetTitleFont(f); });
  Button2 = FontButton(
      "Button2", QStringLiteral("Fonte des étiquettes"), [&a] { return a.LabelFont(); },
      [&a](const QFont& f) { a.SetLabelFont(f); });
  CheckBox5 =
      Check("CheckBox5", QStringLiteral("étiquettes"), [&a](bool on) { a.SetShowGraphLabels(on); });
  CheckBox6 =
      Check("CheckBox6", QStringLiteral("Subdivisions"), [&a](bool on) { a.SetShowTicks(on); });
  SpinEdit5 = Spin("SpinEdit5", 0, 30, [&d](int v) { d.SetTickLength(v); });
  // The maximum tick count ranges from 4 to 200, and the minimum below from 1 to 10.
  SpinEdit6 = Spin("SpinEdit6", 4, 200, [&a](int v) { a.SetMaxSteps(v); });
  SpinEdit7 = Spin("SpinEdit7", 1, 10, [&a](int v) { a.SetMinSteps(v); });
  gridstyle = Named(new QComboBox, "gridstyle");
  gridstyle->addItems({QStringLiteral("ligne"), QStringLiteral("Points"), QStringLiteral("Tirets"),
                       QStringLiteral("Tiret point"), QStringLiteral("Tiret point point")});
  connect(gridstyle, &QComboBox::currentIndexChanged, this, [this, &a](int index) {
    // The index is mapped through kGridStyles, whose order matches the list's items.
    if (Ready && index >= 0) a.SetGridStyle(kGridStyles[index]);
  });
  Button10 = ColorButton(
      "Button10", QStringLiteral("Couleur"), [&a] { return a.GridColor(); },
      [&a](TColor c) { a.SetGridColor(c); });
  CheckBox12 =
      Check("CheckBox12", QStringLiteral("Croix à zéro"), [&a](bool on) { a.SetCrossAtZero(on); });
  SpinEdit14 = Spin("SpinEdit14", 0, 100, [&a](int v) { a.SetCrosslength(v); });
  Button5 = ColorButton(
      "Button5", QStringLiteral("Couleur"), [&a] { return a.CrossColor(); },
      [&a](TColor c) { a.SetCrossColor(c); });

  auto* layout = new QGridLayout(page);
  layout->addWidget(Button9, 0, 0);
  layout->addWidget(Button1, 0, 1);
  layout->addWidget(Button2, 0, 2, 1, 2);
  layout->addWidget(CheckBox5, 1, 0);
  layout->addWidget(CheckBox6, 1, 1);
  layout->addWidget(Label(QStringLiteral("longueur marques"), SpinEdit5), 1, 2);
  layout->addWidget(SpinEdit5, 1, 3);
  layout->addWidget(Label(QStringLiteral("Max / Min marques"), SpinEdit6), 2, 0);
  layout->addWidget(SpinEdit6, 2, 1);
  layout->addWidget(SpinEdit7, 2, 2);
  auto* grid = new QGroupBox(QStringLiteral("Quadrillage"));
  auto* g = new QHBoxLayout(grid);
  g->addWidget(Label(QStringLiteral("Style"), gridstyle));
  g->addWidget(gridstyle, 1);
  g->addWidget(Button10);
  layout->addWidget(grid, 3, 0, 1, 4);
  auto* cross = new QGroupBox;
  auto* c = new QHBoxLayout(cross);
  c->addWidget(CheckBox12);
  c->addWidget(Label(QStringLiteral("longueur"), SpinEdit14));
  c->addWidget(SpinEdit14);
  c->addWidget(Button5);
  layout->addWidget(cross, 4, 0, 1, 4);
  layout->setRowStretch(5, 1);
  return page;
}

void TPlotEdit::Fill() {
  // Ready is saved and restored, so Fill works both from the constructor, where Ready is false,
  // and at any later call.
  const bool ready = Ready;
  Ready = false;
  const TAppearance& a = fGraph->Appearance();
  const TDimensions& d = fGraph->Dimensions();
  const TLegend& l = fGraph->Legend();
  Edit1->setText(a.GraphTitle());
  SpinEdit1->setValue(d.GraphTitleOffset());
  CheckBox3->setChecked(a.PlotOffGraph());
  SpinEdit8->setValue(d.TopMargin());
  SpinEdit9->setValue(d.BottomMargin());
  SpinEdit10->setValue(d.LeftMargin());
  SpinEdit11->setValue(d.RightMargin());
  CheckBox4->setChecked(a.PrintBkgndColor());
  SpinEdit2->setValue(d.PrintScalePct());
  SpinEdit3->setValue(d.PrintXOffsetPct());
  SpinEdit4->setValue(d.PrintYOffsetPct());

  CheckBox15->setChecked(l.visible());
  SpinEdit16->setValue(l.left());
  SpinEdit17->setValue(l.top());
  SpinEdit18->setValue(l.width());
  SpinEdit19->setValue(l.height());
  SpinEdit20->setValue(l.XMargin());
  SpinEdit21->setValue(l.YMargin());
  SpinEdit22->setValue(l.SymbolSpace());
  (l.Layout() == lsAcross ? RadioButton4 : RadioButton5)->setChecked(true);
  CheckBox16->setChecked(l.borderStyle() == bsSingle);
  FillSeriesList();

  CheckBox5->setChecked(a.ShowGraphLabels());
  CheckBox6->setChecked(a.ShowTicks());
  SpinEdit5->setValue(d.TickLength());
  SpinEdit6->setValue(a.MaxSteps());
  SpinEdit7->setValue(a.MinSteps());
  // If the graph's grid style is not in the table, the list keeps its current entry.
  for (int i = 0; i < static_cast<int>(std::size(kGridStyles)); ++i)
    if (kGridStyles[i] == a.GridStyle()) gridstyle->setCurrentIndex(i);
  CheckBox12->setChecked(a.CrossAtZero());
  SpinEdit14->setValue(a.Crosslength());
  // The panel is filled from the X axis here. TabChanged refills it with the axis of the tab that
  // is opened.
  AxisPanel->Fill(fGraph->XAxis());
  Ready = ready;
}

void TPlotEdit::FillSeriesList() {
  // Clearing makes the current row −1, so the selection below always goes back to the first series
  // when there is one.
  ListBox1->clear();
  for (int i = 0; i < fGraph->SeriesCount(); ++i) {
    const TSeries& s = fGraph->SeriesAt(i);
    auto* item = new QListWidgetItem(ShownSeriesName(s.SeriesName()), ListBox1);
    item->setData(Qt::UserRole, s.Number());
  }
  // With no series, the legend mode combo has nothing to apply to and is disabled.
  ComboBox8->setEnabled(fGraph->SeriesCount() > 0);
  // Selecting row 0 fires currentRowChanged, which loads that series' legend mode into ComboBox8.
  if (ListBox1->count() > 0 && ListBox1->currentRow() < 0) ListBox1->setCurrentRow(0);
}

// Tabs 0 to 2 are General, Legend and All axes. Tabs 3 to 5 are the X, Y and second Y axes, in the
// order they were added.
void TPlotEdit::TabChanged(int index) {
  if (index < 3) {
    AxisPanel->hide();
    return;
  }
  QWidget* page = axisPages_[index - 3];
  // addWidget takes the panel from the previously shown axis page into this one.
  page->layout()->addWidget(AxisPanel);
  TAxis* axes[] = {&fGraph->XAxis(), &fGraph->YAxis(), &fGraph->YAxis_Second()};
  const bool ready = Ready;
  // Ready is cleared on top of the panel's own filling_ guard, so loading the axis reaches the
  // graph through neither check.
  Ready = false;
  AxisPanel->Fill(*axes[index - 3]);
  Ready = ready;
  AxisPanel->show();
}

// An empty message clears the box's mark and entry, and a non-empty one records it and tints the
// box.
void TPlotEdit::MarkInvalid(QLineEdit* box, const QString& message) {
  if (message.isEmpty()) {
    invalid_.erase(box);
    box->setStyleSheet(QString());
  } else {
    invalid_[box] = message;
    box->setStyleSheet(QStringLiteral("background: #ffd8d8"));
  }
  // The line shows the new message. After a clearing, it shows the first message still recorded,
  // or nothing when no box is marked.
  ErrorLine->setText(!message.isEmpty() ? message
                     : invalid_.empty() ? QString()
                                        : invalid_.begin()->second);
}

// While any box is marked, OK is refused: the first recorded message is shown, the dialog beeps
// and focus goes to that box.
void TPlotEdit::accept() {
  if (!invalid_.empty()) {
    const auto& [box, message] = *invalid_.begin();
    ErrorLine->setText(message);
    QApplication::beep();
    box->setFocus();
    return;
  }
  QDialog::accept();
}

bool EditGraph(QWidget* owner, TPlotGraph& graph) {
  TPlotEdit dialog(owner, graph);
  // Only an accepted dialog copies the edited graph back, so "Abandon" or closing the dialog
  // leaves the caller's graph untouched.
  if (dialog.exec() == QDialog::Accepted) graph.Assign(*dialog.fGraph);
  return true;
}

}  // namespace halvora
