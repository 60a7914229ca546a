#pragma once

// The main window: menus that choose a simulation or open another window, three drawing surfaces
// (atom boxes, graph, legend), the time slider that drives the simulation and the time label.

#include <QImage>
#include <QMainWindow>

#include "app/simulation.h"
#include "app/simulation_drawing.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QSpinBox;

namespace halvora {

class TAboutBox;
class TForm3;
class TImage;

class TForm1 : public QMainWindow, public TSimulationState {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);

  // Controls, named as their object names.
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TImage* Image3 = nullptr;
  QLabel* Age = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Lloi = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  QFrame* PanChMax = nullptr;
  QSpinBox* TempsMaxi = nullptr;
  QMenu* Copie = nullptr;
  QAction* copierlafigure1 = nullptr;
  QMenuBar* Menu1 = nullptr;

  QAction *N238U1, *N235U1, *N14C1, *N87Rb1, *N40K1, *N40K2;
  QAction *Avecle14C1, *mthodeKAr1, *U238etU2351, *mthodeRbSr1, *Tableau1, *MultipleRbSr1, *UetPb1,
      *TableauPb1;
  QAction *Diffrenciationcrustale1, *Informations1, *Calculatrice1, *Guide1, *Aproposde1, *Quitter1;

  // The picture chosen by the last right click, for "copier la figure".
  QImage CopyBitmap;

  // The windows the menu opens; their menu items stay disabled until they are connected.
  void ConnectWindows(TForm3* information, TAboutBox* about);

  // The surfaces' background: the window's button-face colour.
  QColor BackgroundColor() const;
  // The client area in which the layout routine places the controls.
  QSize ClientSize() const;

  // Shared simulation machinery.
  void SetupCurveSimulation();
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

  void temps();
  void initialise();
  void copierClick();
  void Calculatrice1Click();
  void Guide1Click();
  void Quitte();

  void Image1MouseDown(Qt::MouseButton button, QPoint point);
  void Image2MouseDown(Qt::MouseButton button, QPoint point);
  void Image3MouseDown(Qt::MouseButton button, QPoint point);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateMenu();
  void CreateControls();
  // Clears everything a mode sets, so that no value of the previous mode carries over.
  void ResetSimulation();
  // The fields shared by the six decay laws, before SetupCurveSimulation.
  void StartDecayLaw(const QString& parent, TColor parentColor, const QString& daughter,
                     TColor daughterColor, float lambda, int timeMax, const QString& unit);
  void CopySurface(TImage* image, Qt::MouseButton button, QPoint point);
  void PlaceLawLabel();
  // The atom species of a mode, in the legend's order.
  void SetSpecies(const QString& parent, TColor parentColor, const QString& daughter,
                  TColor daughterColor);
  void SetSecondSpecies(const QString& parent2, TColor parent2Color, const QString& daughter2,
                        TColor daughter2Color);
  // Axes of the dating modes, with the x title just above the right end of the time axis.
  void DrawModeAxes(int yDivisions, int xDivisions);
  void ApplyScale(const TAxisScale& scale);
  void StartSlider(int maximum);
  void FinishSetup();
  void SetupIsochron();

  TForm3* information_ = nullptr;
  TAboutBox* about_ = nullptr;

  QWidget* client_ = nullptr;
  TRandom random_;
};

}  // namespace halvora
