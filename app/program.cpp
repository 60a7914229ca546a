#include "app/program.h"

#include <QApplication>

#include "app/main_window.h"

QList<QWidget*> CreateForms() {
  QApplication::setApplicationName(QStringLiteral("Halvora"));
  auto* mainWindow = new halvora::TForm1;
  mainWindow->setAttribute(Qt::WA_DeleteOnClose, false);
  return {mainWindow};
}
