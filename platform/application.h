#pragma once

#include <QApplication>

namespace halvora {

// The application object. An exception that escapes an event handler is reported in an error
// message box and the program goes on: the operation that raised is abandoned, nothing else.
class THalvoraApplication : public QApplication {
  Q_OBJECT
 public:
  THalvoraApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // Loads Qt's French translation so that its own buttons and dialogs speak French.
  void LoadFrenchTranslation();
};

// Reports an error the way the application object does (an error box with `text`).
void ReportError(const QString& text);

}  // namespace halvora
