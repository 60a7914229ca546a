#pragma once

// The main window: menus that choose a simulation or open another window, three drawing surfaces
// (atom boxes, graph, legend), the time slider that drives the simulation and the time label.

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

#include "app/decay_modes.h"
#include "app/simulation_drawing.h"
#include "studies/core/study.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QSpinBox;

#include "widgets/display.h"

namespace halvora {

class TAboutBox;
class TForm3;
class TGuideViewer;
class TImage;
class Tdifferenc;
class TData_mult;
class TConcordia;
class TNdEvolution;
class TArArDating;
class TTableau;
class TPlayback;
struct TModeConstants;

// The windows the main window's menu opens, once they exist; their menu items stay disabled until
// then.
struct TProgramWindows {
  TForm3* Information = nullptr;
  TAboutBox* About = nullptr;
  TTableau* Results = nullptr;
  Tdifferenc* MagmaOrigin = nullptr;
  TData_mult* Reopened = nullptr;
  TConcordia* Concordia = nullptr;
  TNdEvolution* NdEvolution = nullptr;
  TArArDating* ArAr = nullptr;
};

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // Its pictures zoom as `display` says, and its Grand format item chooses for every window.
  explicit TForm1(TDisplay& display = TDisplay::Program(), QWidget* parent = nullptr);

  // The state of the simulation shown, shared by every mode and the time step.
  TSimulationState Simulation;

  // Controls, named as their object names.
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TImage* Image3 = nullptr;
  QLabel* Age = nullptr;
  // Play, pause and step of the time slider.
  TPlayback* Playback = nullptr;
  // The atoms counted at the time shown, in a decay law.
  QLabel* Comptes = nullptr;
  // What to do first, on the start screen until a simulation is chosen.
  QLabel* Conseil = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Lloi = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  QFrame* PanChMax = nullptr;
  QSpinBox* TempsMaxi = nullptr;
  QMenu* Copie = nullptr;
  QAction* copierlafigure1 = nullptr;
  QAction* Enregistrerlafigure1 = nullptr;
  // "Affichage": colours that every reader tells apart (off: the colours as ever), and a large
  // format for a projector (off: one screen pixel a picture pixel).
  QAction* Couleurscontrastees1 = nullptr;
  QAction* Grandformat1 = nullptr;
  // "Affichage": the decay laws' atoms decay at random (off: the law's count, rounded), and a new
  // draw of the same law from time 0.
  QAction* Desintegrationsauhasard1 = nullptr;
  QAction* Recommencer1 = nullptr;
  // Forgets what the program remembers and shows its defaults.
  QAction* Reglagespardefaut1 = nullptr;
  QMenuBar* Menu1 = nullptr;

  QAction *N238U1, *N235U1, *N14C1, *N87Rb1, *N40K1, *N40K2;
  QAction *Avecle14C1, *mthodeKAr1, *U238etU2351, *mthodeRbSr1, *MultipleRbSr1, *UetPb1,
      *ConcordiaUPb1;
  // "Datations": each study's table ("Tableau1", "TableauPb1", …), made from the list of studies.
  std::vector<std::pair<TStudy, QAction*>> StudyItems;
  QAction *ArAr1, *Diffrenciationcrustale1, *EvolutionNd1, *Informations1, *Calculatrice1, *Guide1, *Aproposde1, *Quitter1;

  // The picture chosen by the last right click, for "copier la figure".
  QImage CopyBitmap;

  // The windows the menu opens; their menu items stay disabled until they are connected.
  void ConnectWindows(const TProgramWindows& windows);

  // The surfaces' background: the window's button-face colour.
  QColor BackgroundColor() const;
  // The client area in which the layout routine places the controls.
  QSize ClientSize() const;
  // Screen pixels a pixel of the surfaces' pictures spans: 1, or in the large format 2 and more
  // on very large windows. Texts, atoms and lines grow with it.
  int Zoom() const;

  // Shared simulation machinery: the mode started shown at time 0, from its description.
  void ShowMode();
  void ClearSurfaces();
  void DrawBoxes();
  void DrawIsotopeLegend();
  void DrawAxes(int yDivisions, int xDivisions);

 public slots:
  void Loi_U238();
  void Loi_U235();
  void Loi_C();
  void LoiRb();
  void Loi_K();
  void N40K2Click();

  void Avecle14C1Click();
  void mthodeKAr1Click();
  void Uranium();
  void mthodeRbSr1Click();
  void UretPb();
  void TempsMaxiChange();

  void Info();
  void app();
  void Diffrenciationcrustale1Click();
  void MultipleRbSr1Click();
  // The results table set for `study`, shown.
  void ShowTable(TStudy study);
  void ConcordiaUPb1Click();
  void EvolutionNd1Click();
  void ArAr1Click();

  void temps();
  void initialise();
  void copierClick();
  // Saves the surface right-clicked as a PNG file.
  void EnregistrerClick();
  void CouleursContrasteesClick();
  void GrandFormatClick();
  void RandomDecayClick();
  void RecommencerClick();
  void RestoreDefaults();
  void Calculatrice1Click();
  void Guide1Click();
  // The guide at `name` (a page of html/), in the desktop's browser or the program's own.
  void OpenGuide(const QString& name);
  // The guide's page of what the main window shows.
  QString HelpPage() const;
  void Quitte();

  void Image1MouseDown(Qt::MouseButton button, QPoint point);
  void Image2MouseDown(Qt::MouseButton button, QPoint point);
  void Image3MouseDown(Qt::MouseButton button, QPoint point);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The program ends with this window: every table typed and not saved is offered first.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenu();
  // "Affichage": the display choices, the random decays and the defaults.
  void CreateViewMenu();
  // A menu item of `owner` that calls `slot`; without one, disabled.
  QAction* MenuItem(QWidget* owner, const char* name, const QString& caption,
                    void (TForm1::*slot)());
  void CreateControls();
  // The picture a surface shows at the window's zoom.
  QSize PictureSize(const TImage* image) const;
  // The labels' and panels' fonts and sizes at the window's zoom.
  void ScaleControls(int zoom);
  // A mode from its description, nothing of the previous mode kept; a mode without a time range
  // of its own takes `timeMax`.
  void StartMode(const TModeConstants& mode, int timeMax = 0);
  // The simulation of `mode` at time 0, and surfaces that show nothing of it yet.
  void LoadMode(const TModeConstants& mode, int timeMax);
  // The boxes of atoms on the atoms surface.
  void PlaceBoxes(TBoxArrangement arrangement);
  void CopySurface(TImage* image, Qt::MouseButton button, QPoint point);
  void PlaceLawLabel();
  // Axes of the dating modes, with the x title just above the right end of the time axis.
  void DrawModeAxes(int yDivisions, int xDivisions);
  void StartSlider(int maximum);
  // The slider moved to `position`; forward along a curve, through a position a pixel column, so
  // that the curve is drawn there as a drag would draw it.
  void MoveSliderThrough(int position);
  void RedrawAfterResize();
  void FinishSetup();

  TProgramWindows windows_;
  // The guide's own browser, made the first time no program of the desktop can open the guide.
  // The guide's browser, made at its first page; a child of the window or dialog that last asked
  // (a dialog that goes takes it with it).
  QPointer<TGuideViewer> guideViewer_;
  // The menu item of the simulation shown, to start it again in other colours.
  QAction* lastModeItem_ = nullptr;
  // The seed of the random decays of the run shown; a redraw at the time shown keeps it.
  std::uint64_t randomSeed_ = 0;
  bool redrawing_ = false;
  // Where the counts' label ends, below its last line.
  int comptesBottom_ = 0;
  TDisplay& display_;
  // What to do first, on the start screen.
  void CreateHint();
  // The counter placed for its text: its bottom at comptesBottom_, within the window.
  void PlaceCounts();
  // The description of the mode shown.
  const TModeConstants* mode_ = &modes::LawU238;

  QWidget* client_ = nullptr;
  TRandom random_;
};

}  // namespace halvora
