#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QTextBrowser>
#include <QTimer>
#include <QDialog>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>

#include "app/decay_modes.h"
#include "app/guide_viewer.h"
#include "app/main_window.h"
#include "app/playback.h"
#include "app/program.h"
#include "app/simulation_drawing.h"
#include "app/startup_picture.h"
#include "app/surface.h"
#include "forms_fixture.h"
#include "studies/core/studies.h"
#include "platform/format.h"
#include "plot/design/plot_edit.h"
#include "studies/exercise_dialog.h"
#include "studies/results_window.h"
#include "studies/study_graphs.h"
#include "studies/table_choice.h"
#include "support/fake_desktop.h"
#include "support/guards.h"

namespace halvora {
namespace {

QRgb Rgb(TColor color) {
  return ToQColor(color).rgb();
}

class MainWindow : public testing::TFormsTest {
 protected:
  QString AgeText() const { return form_->findChild<QLabel*>(QStringLiteral("Age"))->text(); }
  const QImage& Atoms() const { return form_->Image1->Picture(); }
  const QImage& Graph() const { return form_->Image2->Picture(); }

  // Atoms of box 0 whose squares touch no other atom: their colour can be read from the picture.
  std::vector<int> IsolatedAtoms(int count) const {
    std::vector<int> result;
    const auto &xs = form_->Simulation.Layout.AtomX[0], &ys = form_->Simulation.Layout.AtomY[0];
    for (int k = 0; k < count; ++k) {
      bool alone = true;
      for (int j = 0; j < count && alone; ++j)
        alone = j == k || std::abs(xs[j] - xs[k]) > 5 || std::abs(ys[j] - ys[k]) > 5;
      if (alone) result.push_back(k);
    }
    return result;
  }
  QRgb AtomColour(int k) const {
    return Atoms().pixel(form_->Simulation.Layout.AtomX[0][k] + 2,
                         form_->Simulation.Layout.AtomY[0][k] + 2);
  }
};

TEST_F(MainWindow, MenuItemsCarryTheirNamesAndCaptions) {
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Halvora"));
  const std::pair<const char*, const char*> items[] = {
      {"N238U1", "238 &U"},
      {"N235U1", "&235 U"},
      {"N14C1", "14 &C"},
      {"N87Rb1", "87 &Rb"},
      {"N40K1", "40 &K simpl"},
      {"N40K2", "40 K "},
      {"Avecle14C1", "Avec le 14&C"},
      {"mthodeKAr1", "méthode &K-Ar"},
      {"ArAr1", "⁴⁰Ar/³⁹Ar par paliers"},
      {"U238etU2351", "&Nucléosynthèse de U"},
      {"mthodeRbSr1", "méthode &Rb - Sr"},
      {"Tableau1", "&Tableau Rb -Sr"},
      {"MultipleRbSr1", "Multiple Rb Sr"},
      {"UetPb1", "avec les rapports isotopiques du &Pb"},
      {"TableauPb1", "Tableau Pb"},
      {"Diffrenciationcrustale1", "Sr et origine des magmas"},
      {"EvolutionNd1", "Nd et âges modèles"},
      {"Informations1", "&Informations"},
      {"Calculatrice1", "&Calculatrice"},
      {"Guide1", "Guide"},
      {"Aproposde1", "&A propos de..."},
      {"Quitter1", "&Quitter"},
      {"copierlafigure1", "copier la &figure"},
      {"Enregistrerlafigure1", "&Enregistrer la figure…"},
      {"Couleurscontrastees1", "&Couleurs contrastées"},
      {"Grandformat1", "&Grand format"},
  };
  for (const auto& [name, caption] : items) {
    auto* action = form_->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    EXPECT_EQ(action->text(), QString::fromUtf8(caption)) << name;
  }
}

TEST_F(MainWindow, StartsWithThePictureAndHiddenTimeControls) {
  EXPECT_EQ(Atoms().size(), QSize(448, 498));
  EXPECT_FALSE(form_->ScrollBar1->isVisible());
  EXPECT_FALSE(form_->Age->isVisible());
  EXPECT_FALSE(form_->Label1->isVisible());
  EXPECT_FALSE(form_->PanChMax->isVisible());
  EXPECT_EQ(form_->TempsMaxi->value(), 500);
  // What to do first is said until a simulation is chosen.
  EXPECT_TRUE(form_->Conseil->isVisible());
  EXPECT_TRUE(form_->Conseil->text().contains(QStringLiteral("Loi de décroissance")));
  Trigger("N238U1");
  EXPECT_FALSE(form_->Conseil->isVisible());
}

TEST_F(MainWindow, TheMenuBarFitsA1024PixelScreen) {
  form_->resize(1024, 768);
  QCoreApplication::processEvents();
  auto* more = form_->menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  ASSERT_NE(more, nullptr);
  EXPECT_FALSE(more->isVisible()) << "items hidden behind »";
}

TEST_F(MainWindow, UraniumLawAtOneHalfLife) {
  Trigger("N238U1");
  EXPECT_TRUE(AgeText().isEmpty());
  EXPECT_TRUE(form_->Age->isVisible());
  EXPECT_EQ(form_->ScrollBar1->maximum(), 12000);
  EXPECT_EQ(form_->ScrollBar1->value(), 0);
  EXPECT_EQ(Atoms().size(), form_->Image1->size());
  const std::vector<int> isolated = IsolatedAtoms(250);
  ASSERT_GT(isolated.size(), 100u);
  for (int k : isolated) ASSERT_EQ(AtomColour(k), Rgb(colors::Red)) << k;

  MoveSlider(4468);
  EXPECT_EQ(AgeText(), QStringLiteral("4,468 Ga    "));
  EXPECT_EQ(form_->Simulation.Model.ValueText, QStringLiteral("N/No = 50,0024 %            "));
  const int x = form_->Simulation.Layout.AxisLeft +
                RoundHalfEven(form_->Simulation.Layout.AxisWidth * 4.468L / 12);
  const int y = form_->Simulation.Layout.AxisTop +
                RoundHalfEven(form_->Simulation.Layout.AxisHeight / 2.0L);  // the 1/2 grid line
  EXPECT_EQ(Graph().pixel(x, y), Rgb(colors::Red));
  EXPECT_EQ(Graph().pixel(x + 1, y + 1), Rgb(colors::Red));
  // The time marker: the background inverted, from 4 px under the point to the surface's foot.
  const QRgb background = form_->BackgroundColor().rgb();
  EXPECT_EQ(Graph().pixel(x, y + 4), background ^ 0x00FFFFFFu);
  EXPECT_EQ(Graph().pixel(x, Graph().height() - 1), background ^ 0x00FFFFFFu);
  EXPECT_EQ(Graph().pixel(x, y + 3), background);
  for (int k : isolated) ASSERT_EQ(AtomColour(k), Rgb(k < 125 ? colors::Red : colors::Blue)) << k;
  EXPECT_EQ(form_->Simulation.Drawn.ShownParent[0], 125);

  // The next step moves the marker: the old one is erased without trace.
  MoveSlider(6000);
  EXPECT_EQ(Graph().pixel(x, Graph().height() - 1), background);
}

TEST_F(MainWindow, TheSliderAnswersTheKeyboard) {
  Trigger("N238U1");
  QScrollBar* slider = form_->ScrollBar1;
  EXPECT_EQ(slider->focusPolicy(), Qt::StrongFocus);
  struct TKey {
    Qt::Key Key;
    int Value;
  };
  // One step, a tenth of the range (12000), the ends.
  const TKey keys[] = {{Qt::Key_Right, 1},     {Qt::Key_PageUp, 1201},   {Qt::Key_PageUp, 2401},
                       {Qt::Key_Left, 2400},   {Qt::Key_PageDown, 1200}, {Qt::Key_End, 12000},
                       {Qt::Key_Right, 12000}, {Qt::Key_Home, 0},        {Qt::Key_PageDown, 0}};
  for (const TKey& k : keys) {
    QTest::keyClick(slider, k.Key);
    EXPECT_EQ(slider->value(), k.Value) << k.Key;
  }
  // Each key ran the time step: the text and the atoms are those of a drag to the same place.
  QTest::keyClick(slider, Qt::Key_PageUp);
  const QString age = AgeText();
  const QImage atoms = Atoms();
  EXPECT_FALSE(age.isEmpty());
  MoveSlider(0);
  MoveSlider(1200);
  EXPECT_EQ(AgeText(), age);
  EXPECT_EQ(Atoms(), atoms);
}

TEST_F(MainWindow, TheMaximumTimeFieldClampsAndAnUnchangedValueRestartsNothing) {
  Trigger("mthodeKAr1");
  QSpinBox* field = form_->TempsMaxi;
  auto type = [&](const char* text) {
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(text));
    QTest::keyClick(field, Qt::Key_Return);
  };
  type("99999");
  EXPECT_EQ(field->value(), 1500);
  EXPECT_EQ(form_->Simulation.Model.TimeMax, 1500);
  type("5");
  EXPECT_EQ(field->value(), 100);
  type("700");
  EXPECT_EQ(form_->Simulation.Model.TimeMax, 700);
  MoveSlider(300);
  const QImage drawn = Graph();
  type("700");  // Enter on the same value: the curve stays
  EXPECT_EQ(form_->ScrollBar1->value(), 300);
  EXPECT_EQ(Graph(), drawn);

  // Whatever the range, the Y labels leave the axis and its ticks whole.
  const TSimulationState& s = form_->Simulation;
  for (int range : {100, 123, 700, 777, 999, 1234, 1500}) {
    field->setValue(range);
    for (int y = s.Layout.AxisTop; y <= s.Layout.AxisTop + s.Layout.AxisHeight; ++y)
      ASSERT_EQ(Graph().pixel(s.Layout.AxisLeft, y), Rgb(colors::Black)) << range << " at " << y;
  }
}

TEST_F(MainWindow, TheFilmPlaysToTheEndPausesAndSteps) {
  Trigger("N238U1");
  TPlayback& film = *form_->Playback;
  QScrollBar* slider = form_->ScrollBar1;
  EXPECT_TRUE(film.isVisible());
  // 12000 positions: 10, 30 or 60 seconds of 50 ms ticks.
  const int steps[] = {10, 20, 60};
  for (int speed = 0; speed < 3; ++speed) {
    film.Vitesse->setCurrentIndex(speed);
    EXPECT_EQ(film.StepsPerTick(), steps[speed]) << speed;
  }
  film.Vitesse->setCurrentIndex(1);
  film.PasSuivant->click();
  film.PasSuivant->click();
  film.PasPrecedent->click();
  EXPECT_EQ(slider->value(), 1);

  film.Lecture->click();
  EXPECT_TRUE(film.Playing());
  EXPECT_EQ(film.Lecture->text(), QStringLiteral("Pause"));
  film.Tick();
  film.Tick();
  EXPECT_EQ(slider->value(), 41);
  const QString age = AgeText();
  film.Lecture->click();
  EXPECT_FALSE(film.Playing());
  EXPECT_EQ(film.Lecture->text(), QStringLiteral("Lecture"));
  MoveSlider(0);
  MoveSlider(41);
  EXPECT_EQ(AgeText(), age);  // each tick ran the time step

  // Played with a short interval, the film runs to the end and stops there.
  film.SetInterval(1);
  film.Vitesse->setCurrentIndex(2);
  film.Play();
  QElapsedTimer clock;
  clock.start();
  while (film.Playing() && clock.elapsed() < 20000) QCoreApplication::processEvents();
  EXPECT_FALSE(film.Playing());
  EXPECT_EQ(slider->value(), slider->maximum());
  EXPECT_EQ(film.Lecture->text(), QStringLiteral("Lecture"));
  // Another simulation stops a film that plays.
  film.Play();
  EXPECT_TRUE(film.Playing());
  Trigger("N14C1");
  EXPECT_FALSE(film.Playing());
}

TEST_F(MainWindow, HalfLifeJumpsLandOnTheirPositionsAndTheAtomsAreCounted) {
  struct TCase {
    const char* Item;
    std::array<int, 3> Positions;
  };
  // ln 2 / λ: 238U 4.46834 Ga, 235U 0.703818 Ga, a thousand positions a Ga, the nearest
  // position to 1, 2, 3 of them; 3 × 4.468 Ga lies beyond the slider's 12 Ga: that button is
  // disabled and says so.
  const TCase cases[] = {
      {"N238U1", {4468, 8937, -1}}, {"N235U1", {704, 1408, 2111}}, {"N87Rb1", {-1, -1, -1}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Item);
    Trigger(c.Item);
    TPlayback& film = *form_->Playback;
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(film.DemiVie[k]->isVisible()) << k;
      EXPECT_EQ(film.DemiVie[k]->isEnabled(), c.Positions[k] >= 0) << k;
      if (c.Positions[k] < 0) {
        EXPECT_TRUE(
            film.DemiVie[k]->toolTip().contains(QStringLiteral("durée simulée (12\u00a0Ga)")))
            << film.DemiVie[k]->toolTip().toStdString();
        continue;
      }
      film.DemiVie[k]->click();
      EXPECT_EQ(form_->ScrollBar1->value(), c.Positions[k]) << k;
    }
  }
  // The last case, 87Rb: its first half-life, 48,8 Ga, is four times the simulated 12 Ga.
  EXPECT_EQ(form_->Playback->DemiVie[0]->toolTip(),
            QStringLiteral("1 période (48,813\u00a0Ga) dépasse la durée simulée (12\u00a0Ga)"));
  // At one half-life of 238U, half the atoms of the box are left.
  Trigger("N238U1");
  form_->Playback->DemiVie[0]->click();
  EXPECT_TRUE(form_->Comptes->isVisible());
  EXPECT_EQ(
      form_->Comptes->text(),
      QStringLiteral(
          "Atomes comptés\u00a0: N = 125, No = 250 (50\u00a0%)\u00a0; atomes fils\u00a0: 125"));
  // The dating simulations have neither.
  Trigger("Avecle14C1");
  EXPECT_FALSE(form_->Playback->DemiVie[0]->isVisible());
  EXPECT_FALSE(form_->Comptes->isVisible());
}

TEST_F(MainWindow, AJumpDrawsTheCurveAndTimeZeroLeavesTheAxisWhole) {
  Trigger("N238U1");
  const TSimulationState& s = form_->Simulation;
  const QImage atStart = Graph().copy();
  form_->Playback->DemiVie[1]->click();
  // The curve runs from 0 to 2 T½, as a drag would draw it: at 1 T½ (N/No = 1/2) its column
  // holds the parent's colour near the half-way row.
  const TPlacedStep half = PlaceTimeStep(s, (*HalfLifePositions(s.Model))[0]);
  int curve = 0;
  for (int x = half.CurveX - 3; x <= half.CurveX + 3; ++x)
    for (int y = half.CurveY - 6; y <= half.CurveY + 6; ++y)
      curve += Graph().pixel(x, y) == Rgb(s.Model.ParentColor);
  EXPECT_GT(curve, 0);
  // Home: back to 0, the vertical axis as it was drawn (the point at N/No = 1 aside).
  QTest::keyClick(form_->ScrollBar1, Qt::Key_Home);
  ASSERT_EQ(form_->ScrollBar1->value(), 0);
  for (int y = s.Layout.AxisTop + 6; y < s.Layout.AxisTop + s.Layout.AxisHeight; ++y)
    ASSERT_EQ(Graph().pixel(s.Layout.AxisLeft, y), atStart.pixel(s.Layout.AxisLeft, y)) << y;
}

TEST_F(MainWindow, TabReachesTheFilmsButtonsAndTheHalfLives) {
  Trigger("N238U1");
  QApplication::setActiveWindow(form_);
  form_->ScrollBar1->setFocus();
  QSet<QWidget*> reached;
  for (int i = 0; i < 20; ++i) {
    reached.insert(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  TPlayback& film = *form_->Playback;
  for (QWidget* control :
       std::initializer_list<QWidget*>{film.Lecture, film.PasPrecedent, film.PasSuivant,
                                       film.DemiVie[0], film.DemiVie[1], form_->ScrollBar1})
    EXPECT_TRUE(reached.contains(control)) << control->objectName().toStdString();
}

TEST_F(MainWindow, TheLegendHeaderStaysOverItsColumns) {
  Trigger("N238U1");
  for (int width : {800, 1400, 2560}) {
    form_->resize(width, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(form_->Label1->x() - form_->Image3->x(), 16) << width;
    if (width == 800) {
      EXPECT_EQ(form_->Label1->x(), 448);
    }
  }
}

// CIE lightness L* of an sRGB colour, 0 (black) to 100 (white), and its hue in degrees.
double Lightness(QColor c) {
  auto linear = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const double y =
      0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  return y > 0.008856 ? 116 * std::cbrt(y) - 16 : 903.3 * y;
}

TEST(ContrastedColours, EveryParentIsDarkAndItsDaughterLightAndOfAnotherHue) {
  const TModeConstants* modes[] = {
      &modes::LawU238,           &modes::LawU235,        &modes::LawC14,
      &modes::LawRb87,           &modes::LawK40,         &modes::LawK40TwoDaughters,
      &modes::Carbon14,          &modes::PotassiumArgon, &modes::UraniumNucleosynthesis,
      &modes::RubidiumStrontium, &modes::LeadIsotopes};
  for (const TModeConstants* mode : modes) {
    TSimulationState s;
    s.Model = SimulationOf(*mode, true);
    SCOPED_TRACE(s.Model.ParentName.toStdString() + " → " + s.Model.DaughterName.toStdString());
    std::vector<std::pair<TColor, TColor>> pairs{{s.Model.ParentColor, s.Model.DaughterColor}};
    if (!s.Model.Daughter2Name.isEmpty())
      pairs.push_back({s.Model.Parent2Name.isEmpty() ? s.Model.ParentColor : s.Model.Parent2Color,
                       s.Model.Daughter2Color});
    for (const auto& [parent, daughter] : pairs) {
      const QColor p = QColor::fromRgb(Rgb(parent)), d = QColor::fromRgb(Rgb(daughter));
      EXPECT_LE(Lightness(p), 45);
      EXPECT_GE(Lightness(d), 65);
      const int hues = std::abs(p.hslHue() - d.hslHue());
      EXPECT_GE(std::min(hues, 360 - hues), 20)
          << p.name().toStdString() << " " << d.name().toStdString();
    }
  }
}

TEST_F(MainWindow, ContrastedColoursRecolourTheSimulationAtTheTimeShown) {
  Trigger("U238etU2351");  // four species at once
  const TSimulationState& s = form_->Simulation;
  const std::array<TColor, 4> usual{s.Model.ParentColor, s.Model.DaughterColor,
                                    s.Model.Parent2Color, s.Model.Daughter2Color};
  ASSERT_NE(std::find(usual.begin(), usual.end(), colors::Aqua), usual.end());
  for (int p = 0; p <= 3000; p += 50) MoveSlider(p);
  const QString age = form_->Age->text(), value = s.Model.ValueText;
  // What is drawn on the graph: the axes, the curve so far.
  const auto drawn = [this] {
    int count = 0;
    const QRgb background = form_->BackgroundColor().rgb();
    for (int y = 0; y < Graph().height(); ++y)
      for (int x = 0; x < Graph().width(); ++x) count += Graph().pixel(x, y) != background;
    return count;
  };
  const int before = drawn();
  Trigger("Couleurscontrastees1");
  EXPECT_TRUE(form_->Couleurscontrastees1->isChecked());
  // The same time, the same value, the curve drawn up to it.
  EXPECT_EQ(form_->ScrollBar1->value(), 3000);
  EXPECT_EQ(form_->Age->text(), age);
  EXPECT_EQ(s.Model.ValueText, value);
  EXPECT_GE(drawn(), before * 9 / 10);
  const std::array<TColor, 4> contrasted{s.Model.ParentColor, s.Model.DaughterColor,
                                         s.Model.Parent2Color, s.Model.Daughter2Color};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < i; ++j) EXPECT_NE(contrasted[i], contrasted[j]) << i << " " << j;
    EXPECT_NE(contrasted[i], colors::Aqua);
    EXPECT_NE(contrasted[i], colors::Yellow);
  }
  // The atoms are drawn in them.
  int parents = 0, aqua = 0;
  const QImage atoms = Atoms();
  for (int y = 0; y < atoms.height(); ++y)
    for (int x = 0; x < atoms.width(); ++x) {
      parents += atoms.pixel(x, y) == Rgb(s.Model.ParentColor);
      aqua += atoms.pixel(x, y) == Rgb(colors::Aqua);
    }
  EXPECT_GT(parents, 0);
  EXPECT_EQ(aqua, 0);
  Trigger("Couleurscontrastees1");
  EXPECT_EQ(s.Model.ParentColor, usual[0]);
  EXPECT_EQ(form_->ScrollBar1->value(), 3000);
}

// Whatever the way the slider went, the graph and the legend are those of the same positions
// visited in increasing order, then the last one: nothing the marker or the line crossed is
// left inverted.
TEST_F(MainWindow, AnyWalkOfTheSliderLeavesThePictureOfItsPositions) {
  for (const char* mode : {"N238U1", "N235U1", "N14C1", "N87Rb1", "N40K1", "N40K2", "Avecle14C1",
                           "mthodeKAr1", "U238etU2351", "mthodeRbSr1", "UetPb1"}) {
    SCOPED_TRACE(mode);
    Trigger(mode);
    const int top = form_->ScrollBar1->maximum();
    std::mt19937 random(std::hash<std::string>{}(mode));
    // Small steps back and forth near the start, then jumps anywhere.
    std::vector<int> walk;
    int p = 0;
    for (int i = 0; i < 30; ++i) walk.push_back(p = std::clamp(p + int(random() % 7) - 3, 0, top));
    for (int i = 0; i < 15; ++i) walk.push_back(int(random() % (top + 1)));
    walk.push_back(0);
    walk.push_back(int(random() % (top + 1)));
    for (int position : walk) MoveSlider(position);
    const QImage walked = Graph(), walkedLegend = form_->Image3->Picture();

    Trigger(mode);
    std::vector<int> sorted = walk;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int position : sorted) MoveSlider(position);
    MoveSlider(walk.back());
    EXPECT_EQ(Graph(), walked);
    EXPECT_EQ(form_->Image3->Picture(), walkedLegend);
  }
}

// At the end of the range the marker passes behind the X title and the last label: none of
// their pixels is left inverted, whichever way the slider went.
TEST_F(MainWindow, TheMarkerPassesBehindTheAxisTexts) {
  for (const char* mode : {"N238U1", "Avecle14C1", "mthodeKAr1", "U238etU2351"}) {
    SCOPED_TRACE(mode);
    Trigger(mode);
    const TSimulationState& s = form_->Simulation;
    ASSERT_FALSE(s.Layout.MarkerGaps.empty());
    const QImage before = Graph().copy();
    const int end = form_->ScrollBar1->maximum();
    bool crossed = false;
    for (int position : {end, end - 1, end, 0, end}) {
      MoveSlider(position);
      for (const QRect& text : s.Layout.MarkerGaps) {
        crossed |= text.left() <= s.Drawn.PrevX && s.Drawn.PrevX <= text.right();
        for (int y = text.top(); y <= text.bottom(); ++y)
          for (int x = text.left(); x <= text.right(); ++x)
            ASSERT_NE(Graph().pixel(x, y), before.pixel(x, y) ^ 0x00FFFFFFu)
                << position << " " << x << "," << y;
      }
    }
    EXPECT_TRUE(crossed);  // the marker did reach a text's columns
    // Above and below the texts it is still drawn.
    EXPECT_EQ(Graph().pixel(s.Drawn.PrevX, s.Drawn.PrevY),
              before.pixel(s.Drawn.PrevX, s.Drawn.PrevY) ^ 0x00FFFFFFu);
    EXPECT_EQ(Graph().pixel(s.Drawn.PrevX, Graph().height() - 1),
              before.pixel(s.Drawn.PrevX, Graph().height() - 1) ^ 0x00FFFFFFu);
  }
}

// The large format shows each picture pixel as a 2 × 2 square, texts of the picture twice as
// large, and is drawn again at the time shown when it is turned on or off.
TEST_F(MainWindow, TheLargeFormatDoublesThePictureAndKeepsTheTime) {
  Trigger("N238U1");
  MoveSlider(4468);
  const QString age = AgeText();
  const int ageSize = form_->Age->font().pixelSize();
  Trigger("Grandformat1");
  QCoreApplication::processEvents();
  EXPECT_EQ(form_->Zoom(), 2);
  EXPECT_EQ(form_->ScrollBar1->value(), 4468);
  EXPECT_EQ(AgeText(), age);
  EXPECT_EQ(form_->Age->font().pixelSize(), 2 * ageSize);
  for (TImage* surface : {form_->Image1, form_->Image2, form_->Image3}) {
    EXPECT_EQ(surface->Scale(), 2);
    EXPECT_EQ(surface->Picture().size(), surface->size() / 2);
  }
  const TSimulationState& s = form_->Simulation;
  EXPECT_EQ(s.Layout.AxisWidth, Graph().width() - 99);
  const TPlacedStep now = PlaceTimeStep(s, 4468);
  EXPECT_EQ(Graph().pixel(now.CurveX, now.CurveY), Rgb(s.Model.ParentColor));
  EXPECT_EQ(s.Drawn.ShownParent[0], 125);
  // On screen, each picture pixel is a square of four.
  const QImage screen = form_->Image2->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (QPoint p : {QPoint(now.CurveX, now.CurveY), QPoint(now.CurveX, now.CurveY + 10),
                   QPoint(s.Layout.AxisLeft, s.Layout.AxisTop + 5),
                   QPoint(s.Layout.ValueTextX + 3, s.Layout.ValueTextY + 6)})
    for (QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
      EXPECT_EQ(screen.pixel(2 * p + d), Graph().pixel(p)) << p.x() << "," << p.y();

  // It reaches the graphs of the other windows, at once.
  QList<TPlotGraph*> graphs;
  for (QWidget* window : {forms_[3], forms_[4], forms_[5], forms_[6]})
    graphs << window->findChildren<TPlotGraph*>();
  ASSERT_GE(graphs.size(), 10);
  for (const TPlotGraph* graph : graphs)
    EXPECT_EQ(graph->Zoom(), 2) << graph->objectName().toStdString();
  // And the results table's results and worked calculation, read from afar.
  auto* table = qobject_cast<TTableau*>(forms_[3]);
  ASSERT_TRUE(table);
  const int largeText = QFontInfo(table->temps->font()).pixelSize();

  Trigger("Grandformat1");
  QCoreApplication::processEvents();
  for (const TPlotGraph* graph : graphs) EXPECT_EQ(graph->Zoom(), 1);
  EXPECT_NEAR(largeText, 2 * QFontInfo(table->temps->font()).pixelSize(), 1);
  EXPECT_TRUE(table->temps->font().bold());
  EXPECT_EQ(form_->Image2->Scale(), 1);
  EXPECT_EQ(Graph().size(), form_->Image2->size());
  EXPECT_EQ(form_->Age->font().pixelSize(), ageSize);
  EXPECT_EQ(form_->ScrollBar1->value(), 4468);
}

// The windows' graphs: texts half as large again on a large screen's graph, so that they stay
// readable there; twice as large again in the large format.
TEST(GraphZoom, GrowsWithTheScreenAndDoublesInTheLargeFormat) {
  const struct {
    QSize Size;
    double Normal, Large;
  } cases[] = {{{640, 400}, 1, 2},    {{1100, 700}, 1, 2},    {{1200, 650}, 1.5, 3},
               {{1510, 860}, 1.5, 3}, {{2500, 1300}, 1.5, 3}, {{1600, 500}, 1, 2}};
  for (const auto& c : cases) {
    TDisplay display;
    EXPECT_EQ(display.Zoom(c.Size), c.Normal) << c.Size.width() << "×" << c.Size.height();
    display.SetLarge(true);
    EXPECT_EQ(display.Zoom(c.Size), c.Large) << c.Size.width() << "×" << c.Size.height();
    // Pictures of whole pixels take the same rule, rounded down.
    EXPECT_EQ(display.WholeZoom(c.Size), int(c.Large)) << c.Size.width() << "×" << c.Size.height();
  }
}

TEST_F(MainWindow, ForwardToTheEndAndBackRestoresEveryAtom) {
  Trigger("N235U1");
  const QImage atStart = Atoms().copy();
  MoveSlider(6000);
  MoveSlider(12000);
  EXPECT_NE(Atoms(), atStart);
  MoveSlider(0);
  EXPECT_EQ(Atoms(), atStart);
  // The curve stays drawn: the point at 6 Ga is still there.
  const int x = form_->Simulation.Layout.AxisLeft + form_->Simulation.Layout.AxisWidth / 2;
  const float p = 100 * std::exp(-0.98485f * 6.0f);
  const int y = form_->Simulation.Layout.AxisTop +
                RoundHalfEven((1 - p / 100.0L) * form_->Simulation.Layout.AxisHeight);
  EXPECT_EQ(Graph().pixel(x, y), Rgb(colors::Fuchsia));
}

TEST_F(MainWindow, TwoDaughterLawAtTwelveGa) {
  Trigger("N40K2");
  EXPECT_TRUE(form_->Simulation.Model.TwoDaughters);
  MoveSlider(12000);
  EXPECT_EQ(form_->Simulation.Drawn.ArgonLevel, 63);
  EXPECT_EQ(form_->Simulation.Drawn.CalciumLevel, 64);
  for (int k : IsolatedAtoms(600)) {
    const TColor expected = k < 63 ? colors::Orange : k < 64 ? colors::Blue : colors::Yellow;
    ASSERT_EQ(AtomColour(k), Rgb(expected)) << k;
  }
  MoveSlider(0);
  for (int k : IsolatedAtoms(600)) ASSERT_EQ(AtomColour(k), Rgb(colors::Blue)) << k;
}

TEST_F(MainWindow, CarbonLawAdvancesFiveYearsAStep) {
  Trigger("N14C1");
  EXPECT_EQ(form_->ScrollBar1->maximum(), 20000);
  MoveSlider(1);
  EXPECT_EQ(AgeText(), QStringLiteral("5 années    "));
  MoveSlider(20000);
  EXPECT_EQ(AgeText(), QStringLiteral("100000 années    "));
}

TEST_F(MainWindow, RightClickCopiesThatSurface) {
  testing::TFakeDesktop desktop;
  Trigger("N87Rb1");
  MoveSlider(3000);
  QTest::mouseClick(form_->Image3, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(form_->CopyBitmap.isNull());
  QTest::mouseClick(form_->Image2, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(form_->Copie->isVisible());
  form_->Copie->hide();
  Trigger("copierlafigure1");
  EXPECT_EQ(desktop.ClipboardImage, Graph());

  // The same surface saved as a PNG file, replaced only on Yes.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("figure.png"));
  desktop.ExpectSave(path);
  Trigger("Enregistrerlafigure1");
  QImage saved(path);
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), Graph());
  desktop.ExpectSave(path);
  desktop.ExpectMessage(TModalResult::No);
  Trigger("Enregistrerlafigure1");
  EXPECT_EQ(desktop.Messages.back().Text,
            QStringLiteral("Voulez-vous remplacer le fichier %1 ?").arg(path));
}

TEST_F(MainWindow, TheStudyWindowsAreMadeHiddenInOrderAndOpenMaximised) {
  struct TCase {
    int Form;
    const char* ClassName;
    const char* Item;
  };
  const TCase cases[] = {{3, "halvora::TTableau", "Tableau1"},
                         {3, "halvora::TTableau", "TableauPb1"},
                         {4, "halvora::Tdifferenc", "Diffrenciationcrustale1"},
                         {5, "halvora::TData_mult", "MultipleRbSr1"},
                         {6, "halvora::TConcordia", "ConcordiaUPb1"},
                         {7, "halvora::TNdEvolution", "EvolutionNd1"},
                         {8, "halvora::TArArDating", "ArAr1"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Item);
    QWidget* window = forms_[c.Form];
    EXPECT_EQ(window->metaObject()->className(), std::string(c.ClassName));
    EXPECT_FALSE(window->isVisible());
    Trigger(c.Item);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMaximized());
    window->close();  // only hidden
    EXPECT_FALSE(window->isVisible());
  }
}

TEST_F(MainWindow, EachTableItemSetsItsStudy) {
  auto* results = qobject_cast<TTableau*>(forms_[3]);
  ASSERT_NE(results, nullptr);
  Trigger("TableauPb1");
  EXPECT_EQ(results->Study, TStudy::PbPb);
  EXPECT_EQ(results->StringGrid1->Cell(0, 0), QStringLiteral("206Pb/204Pb"));
  Trigger("Tableau1");
  EXPECT_EQ(results->Study, TStudy::RbSr);
  EXPECT_EQ(results->StringGrid1->Cell(1, 0), QStringLiteral("87Sr/86Sr"));
  // Every study has its item.
  for (const TStudyDescriptor& study : Studies()) {
    SCOPED_TRACE(study.MenuObjectName);
    Trigger(study.MenuObjectName);
    EXPECT_EQ(results->Study, study.Study);
    EXPECT_EQ(results->StringGrid1->Cell(0, 0), study.XName);
    EXPECT_EQ(results->StringGrid1->Cell(1, 0), study.YName);
  }
}

TEST_F(MainWindow, TheInformationPageBeingReadStandsOut) {
  Trigger("Informations1");
  QTabBar* tabs = info_->TabbedNotebook1->tabBar();
  QCoreApplication::processEvents();
  const QImage bar = tabs->grab().toImage();
  const int current = tabs->currentIndex();
  // The share of a tab's pixels that are warm (red well above blue): the page being read only.
  auto warm = [&](int tab) {
    const QRect r = tabs->tabRect(tab) & bar.rect();
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c(bar.pixel(x, y));
        count += c.red() - c.blue() > 40;
      }
    return double(count) / (r.width() * r.height());
  };
  EXPECT_GT(warm(current), 0.5);
  for (int tab = 0; tab < tabs->count(); ++tab)
    if (tab != current) {
      EXPECT_LT(warm(tab), 0.05) << tab;
    }
  EXPECT_GE(info_->width(), 545);
  EXPECT_GE(info_->height(), 352);
}

// F1 opens the guide at the page of the window it is pressed in; in the main window, the page of
// the simulation shown.
TEST_F(MainWindow, F1OpensTheGuideAtThePageOfTheWindow) {
  testing::TFakeDesktop desktop;
  QTemporaryDir installed;
  QDir(installed.path()).mkpath(QStringLiteral("html"));
  for (const char* page :
       {"index.htm", "decroissance.htm", "datations.htm", "isochrones.htm", "tableau.htm",
        "modeles.htm", "menus.htm", "concordia.htm", "graphique.htm"}) {
    QFile file(QDir(installed.path()).filePath(QStringLiteral("html/") + page));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>page</body></html>");
  }
  testing::TCurrentFolderGuard elsewhere(installed.path() + QStringLiteral("/html"));
  desktop.InstalledFolders = {installed.path()};
  auto f1 = [&](QWidget* window) {
    window->show();
    window->activateWindow();
    QCoreApplication::processEvents();
    QTest::keyClick(window, Qt::Key_F1);
    // The page the guide's own browser shows.
    for (QWidget* shown : QApplication::topLevelWidgets())
      if (auto* viewer = qobject_cast<TGuideViewer*>(shown); viewer && viewer->isVisible()) {
        const QUrl source = viewer->Page->source();
        const QString file = QFileInfo(source.toLocalFile()).fileName();
        return source.hasFragment() ? file + QLatin1Char('#') + source.fragment() : file;
      }
    return QString();
  };
  EXPECT_EQ(f1(form_), QStringLiteral("index.htm"));  // no simulation yet
  const std::pair<const char*, const char*> modes[] = {
      {"N238U1", "decroissance.htm"},   {"N40K2", "decroissance.htm"},
      {"Avecle14C1", "datations.htm"},  {"mthodeKAr1", "datations.htm"},
      {"U238etU2351", "datations.htm"}, {"mthodeRbSr1", "isochrones.htm"},
      {"UetPb1", "isochrones.htm"}};
  for (const auto& [item, page] : modes) {
    Trigger(item);
    EXPECT_EQ(f1(form_), QString::fromLatin1(page)) << item;
  }
  const std::pair<QWidget*, const char*> windows[] = {{forms_[3], "tableau.htm"},
                                                      {forms_[4], "modeles.htm"},
                                                      {forms_[5], "modeles.htm"},
                                                      {forms_[6], "concordia.htm"},
                                                      {forms_[7], "modeles.htm#neodyme"},
                                                      {forms_[8], "datations.htm#argon"},
                                                      {info_, "menus.htm"}};
  for (const auto& [window, page] : windows) {
    EXPECT_EQ(f1(window), QString::fromLatin1(page)) << window->objectName().toStdString();
    window->hide();
  }
  // The results table opens the guide at the part of the study it shows.
  for (const auto& [item, page] : {std::pair{"TableauArAr1", "tableau.htm#paliers"},
                                   std::pair{"TableauUPb1", "tableau.htm#zircons"},
                                   std::pair{"Tableau1", "tableau.htm"}}) {
    Trigger(item);
    EXPECT_EQ(f1(forms_[3]), QString::fromLatin1(page)) << item;
    forms_[3]->hide();
  }
  // The dialogs: the graph's settings, the table's study, the class exercises, the about box.
  auto* table = qobject_cast<TTableau*>(forms_[3]);
  ASSERT_TRUE(table);
  TPlotEdit settings(table, *table->Graph1);
  const std::pair<QWidget*, const char*> dialogs[] = {{&settings, "graphique.htm"},
                                                      {table->Choix_T, "tableau.htm"},
                                                      {table->ExerciceDialog, "tableau.htm"},
                                                      {about_, "index.htm"}};
  for (const auto& [dialog, page] : dialogs) {
    EXPECT_EQ(f1(dialog), QString::fromLatin1(page)) << dialog->objectName().toStdString();
    dialog->hide();
  }
  EXPECT_TRUE(desktop.Messages.empty());
}

// F1 in a modal dialog shows the guide above that dialog, usable before it closes; a page asked
// with its part opens at it.
TEST_F(MainWindow, TheGuideOpensAboveTheModalDialogThatAskedForIt) {
  testing::TFakeDesktop desktop;
  QTemporaryDir installed;
  QDir(installed.path()).mkpath(QStringLiteral("html"));
  for (const char* page : {"tableau.htm", "index.htm"}) {
    QFile file(QDir(installed.path()).filePath(QStringLiteral("html/") + page));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p>début</p><h2 id=\"surdispersion\">La règle</h2></body></html>");
  }
  testing::TCurrentFolderGuard elsewhere(installed.path() + QStringLiteral("/html"));
  desktop.InstalledFolders = {installed.path()};
  auto* table = qobject_cast<TTableau*>(forms_[3]);
  ASSERT_NE(table, nullptr);
  table->show();
  QPointer<TGuideViewer> shown;
  QWidget* asked = nullptr;
  QTimer::singleShot(0, [&] {
    asked = QApplication::activeModalWidget();
    ASSERT_NE(asked, nullptr);
    QAction* help = asked->findChild<QAction*>(QStringLiteral("Aide"));
    ASSERT_NE(help, nullptr);
    help->trigger();  // F1
    shown = asked->findChild<TGuideViewer*>();
    QTimer::singleShot(0, [asked] { qobject_cast<QDialog*>(asked)->reject(); });
  });
  table->findChild<QAction*>(QStringLiteral("axesetgrandeurs1"))->trigger();
  ASSERT_NE(shown, nullptr) << "the guide's window belongs to the dialog, above it";
  EXPECT_TRUE(shown->isWindow());
  EXPECT_EQ(QFileInfo(shown->Page->source().toLocalFile()).fileName(), QStringLiteral("tableau.htm"));
  // A part of a page: the browser opens at it.
  form_->OpenGuide(QStringLiteral("tableau.htm#surdispersion"));
  auto* viewer = form_->findChild<TGuideViewer*>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Page->source().fragment(), QStringLiteral("surdispersion"));
  table->hide();
}

// The guide is looked for under the current folder, then in the installed data folders; when
// no program of the desktop can open it, the program's own browser shows it.
TEST_F(MainWindow, TheGuideIsFoundWhereverItIsAndAlwaysShown) {
  testing::TFakeDesktop desktop;
  QTemporaryDir folder, installed;
  auto writePage = [](const QString& root, const QByteArray& html) {
    QDir(root).mkpath(QStringLiteral("html"));
    QFile page(QDir(root).filePath(QStringLiteral("html/index.htm")));
    EXPECT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(html);
    return QFileInfo(page).absoluteFilePath();
  };
  std::optional<testing::TCurrentFolderGuard> inFolder(std::in_place, folder.path());
  desktop.InstalledFolders = {QDir(installed.path()).filePath(QStringLiteral("absent")),
                              installed.path()};
  desktop.ExpectMessage();
  Trigger("Guide1");
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("Fichier non trouvé"));
  EXPECT_EQ(desktop.Messages[0].Icon, TMsgIcon::Warning);

  const QString installedPage =
      writePage(installed.path(),
                "<html><head><title>Sommaire</title></head><body><h1>Guide</h1>"
                "<p><a href=\"lois.htm\">Les lois</a></p></body></html>");
  // The program's own browser shows it, whatever the desktop gives .htm files to.
  Trigger("Guide1");
  auto* viewer = form_->findChild<TGuideViewer*>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->Page->source(), QUrl::fromLocalFile(installedPage));
  EXPECT_TRUE(viewer->Page->toPlainText().contains(QStringLiteral("Les lois")));
  EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Guide de Halvora — Sommaire"));
  EXPECT_TRUE(desktop.OpenedDocuments.isEmpty()) << "no editor opens the raw HTML";
  const QString localPage = writePage(folder.path(), "<html><body>Guide local</body></html>");
  Trigger("Guide1");  // the current folder's guide comes first
  EXPECT_EQ(viewer->Page->source(), QUrl::fromLocalFile(localPage));
  EXPECT_EQ(desktop.Messages.size(), 1u);
  // "Ouvrir dans le navigateur": the page shown, to the desktop; none there says so.
  viewer->Navigateur->trigger();
  EXPECT_EQ(desktop.OpenedDocuments.last(), localPage);
  EXPECT_EQ(desktop.Messages.size(), 1u);
  desktop.DocumentsOpen = false;
  desktop.ExpectMessage();
  viewer->Navigateur->trigger();
  ASSERT_EQ(desktop.Messages.size(), 2u);
  EXPECT_TRUE(desktop.Messages[1].Text.startsWith(QStringLiteral("Aucun navigateur")));
  desktop.Messages.pop_back();
  QFile::remove(localPage);
  viewer->close();
  Trigger("Guide1");  // the same browser again
  EXPECT_EQ(form_->findChildren<TGuideViewer*>().size(), 1);
  EXPECT_TRUE(viewer->isVisible());
  inFolder.reset();

  Trigger("Calculatrice1");
  EXPECT_EQ(desktop.CalculatorStarts, 1);
  EXPECT_EQ(desktop.Messages.size(), 1u);
  desktop.CalculatorAvailable = false;
  desktop.ExpectMessage();
  Trigger("Calculatrice1");
  ASSERT_EQ(desktop.Messages.size(), 2u);
  EXPECT_EQ(desktop.Messages[1].Text, QStringLiteral("Aucune calculatrice n'a été trouvée"));
}

TEST_F(MainWindow, AResizeDrawsThePictureAgainAtTheTimeShown) {
  Trigger("N40K1");
  MoveSlider(5000);
  const QString age = AgeText();
  form_->resize(900, 650);
  QCoreApplication::processEvents();
  EXPECT_EQ(form_->ScrollBar1->maximum(), 12000);
  EXPECT_EQ(form_->ScrollBar1->value(), 5000);
  EXPECT_EQ(AgeText(), age);
  const TSimulationState& s = form_->Simulation;
  // The axes, the curve so far and the marker at the time shown.
  EXPECT_EQ(Graph().pixel(s.Layout.AxisLeft, s.Layout.AxisTop + s.Layout.AxisHeight / 2),
            Rgb(colors::Black));
  const TPlacedStep earlier = PlaceTimeStep(s, 2500), now = PlaceTimeStep(s, 5000);
  EXPECT_EQ(Graph().pixel(earlier.CurveX, earlier.CurveY), Rgb(s.Model.ParentColor));
  EXPECT_EQ(Graph().pixel(now.CurveX, now.CurveY), Rgb(s.Model.ParentColor));
  const QRgb inverted = form_->BackgroundColor().rgb() ^ 0x00FFFFFFu;
  EXPECT_EQ(Graph().pixel(s.Drawn.PrevX, Graph().height() - 1), inverted);
  // The next step erases that marker and draws its own: one inverted column.
  const int oldMarker = s.Drawn.PrevX;
  MoveSlider(9000);
  EXPECT_NE(Graph().pixel(oldMarker, Graph().height() - 1), inverted);
  EXPECT_EQ(Graph().pixel(s.Drawn.PrevX, Graph().height() - 1), inverted);
}

TEST_F(MainWindow, ATinyWindowDoesNotFail) {
  form_->resize(20, 20);
  QCoreApplication::processEvents();
  for (const char* law : {"N238U1", "N235U1", "N14C1", "N87Rb1", "N40K1", "N40K2"}) {
    Trigger(law);
    MoveSlider(form_->ScrollBar1->maximum());
    MoveSlider(0);
  }
}

TEST(StartupPicture, DecodesTheEmbeddedJpegAndRejectsCorruptBytes) {
  const QImage picture = LoadStartupPicture();
  EXPECT_EQ(picture.size(), QSize(448, 498));
  EXPECT_TRUE(DecodeJpeg(QByteArray("not a jpeg at all")).isNull());
  EXPECT_TRUE(DecodeJpeg(QByteArray()).isNull());
  QFile file(QStringLiteral(":/startup.jpg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(DecodeJpeg(file.readAll().left(200)).isNull());  // truncated
}

}  // namespace
}  // namespace halvora

namespace halvora {
namespace {

class RandomDecays : public testing::TFormsTest {
 protected:
  QString Counts() const { return form_->Comptes->text(); }
};

TEST_F(RandomDecays, TheSameDrawShowsTheSameAtomsAtATimeAndANewDrawOthers) {
  Trigger("N238U1");
  const QString lawCounts = (MoveSlider(4468), Counts());
  EXPECT_FALSE(form_->Recommencer1->isEnabled());
  Trigger("Desintegrationsauhasard1");
  EXPECT_TRUE(form_->Recommencer1->isEnabled());
  EXPECT_EQ(form_->ScrollBar1->value(), 0) << "the law starts again from time 0";
  MoveSlider(4468);
  const QString counted = Counts();
  const auto shown = form_->Simulation.Drawn.ShownParent;
  // Forward, back, and forward again: the atoms at a time are the draw's, not the path's.
  MoveSlider(9000);
  MoveSlider(1200);
  MoveSlider(4468);
  EXPECT_EQ(Counts(), counted);
  EXPECT_EQ(form_->Simulation.Drawn.ShownParent, shown) << "the same atoms coloured as parents";
  // The counted curve and its label beside the law's.
  const QImage& graph = form_->Image2->Picture();
  int counted_pixels = 0;
  for (int y = 0; y < graph.height(); ++y)
    for (int x = 0; x < graph.width(); ++x)
      counted_pixels += QColor(graph.pixel(x, y)) == ToQColor(kCountedColor);
  EXPECT_GT(counted_pixels, 20);
  // Past the half the atoms decayed, the half-life of this draw is given against the law's.
  MoveSlider(12000);
  EXPECT_TRUE(Counts().contains(QStringLiteral("T½ mesurée sur ce tirage")))
      << Counts().toStdString();
  EXPECT_TRUE(Counts().contains(QStringLiteral("(loi\u00a0: 4,468\u00a0Ga)")))
      << Counts().toStdString();
  // "Recommencer": another draw from time 0 (the same counts at 4,468 Ga would be a rare chance).
  int different = 0;
  for (int run = 0; run < 3; ++run) {
    form_->Recommencer1->trigger();
    EXPECT_EQ(form_->ScrollBar1->value(), 0);
    MoveSlider(4468);
    different += Counts() != counted;
  }
  EXPECT_GE(different, 2);
  // Off again: the law's own count, at the time shown.
  Trigger("Desintegrationsauhasard1");
  EXPECT_EQ(form_->ScrollBar1->value(), 4468) << "the time is kept";
  EXPECT_EQ(Counts(), lawCounts);
  MoveSlider(4468);
  EXPECT_EQ(Counts(), lawCounts);
  EXPECT_FALSE(form_->Recommencer1->isEnabled());
}

}  // namespace
}  // namespace halvora
