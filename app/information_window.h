#pragma once

// The information window: short course notes on radiometric dating, one tab a topic. It opens on
// the page of the simulation the main window shows.

#include <QMainWindow>
#include <cstdint>

class QAction;
class QTabWidget;

namespace halvora {

class TForm3 : public QMainWindow {
  Q_OBJECT
 public:
  // Placed centred on `mainWindow`'s size at creation.
  explicit TForm3(QWidget* mainWindow);

  // The main window's simulation mode, copied in before the window is shown.
  std::int32_t InfoMode = 0;

  QTabWidget* TabbedNotebook1 = nullptr;
  QAction* Fermer1 = nullptr;

  // Selects the caption and the page of InfoMode; another mode changes nothing.
  void SelectPage();

 public slots:
  void Fermer();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
};

}  // namespace halvora
