#pragma once

// "Aperçu avant impression": the pages of a print job shown before they are printed, on the page
// of the printer they will go to. The dialog only shows them; printing is left to its caller, so
// that the program's own path to a printer or to a PDF file stays the one used.

#include <QDialog>
#include <functional>

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace halvora {

class TPrintPreview : public QDialog {
  Q_OBJECT
 public:
  // `paint` draws every page on the printer it is given, from the first to the last.
  TPrintPreview(QPrinter& printer, std::function<void(QPrinter&)> paint, QWidget* parent = nullptr);

  QPrintPreviewWidget* Pages = nullptr;
  QAction *Precedente = nullptr, *Suivante = nullptr, *PageEntiere = nullptr,
          *LargeurPage = nullptr, *Agrandir = nullptr, *Reduire = nullptr;
  QLabel* Position = nullptr;
  QPushButton *Imprimer = nullptr, *Fermer = nullptr;

 private:
  void ShowPosition();
};

}  // namespace halvora
