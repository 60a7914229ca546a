#pragma once

// The about box: the program's name, version and credits.

#include <QDialog>

class QLabel;
class QPushButton;

namespace halvora {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  // Centred on `mainWindow` whenever it is shown or activated.
  explicit TAboutBox(QWidget* mainWindow);

  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QPushButton* OKButton = nullptr;

  // Centres the box on the main window.
  void active();

 public slots:
  void OKButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QWidget* mainWindow_;
};

}  // namespace halvora
