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

// Keeps the large buffers the program frees in its heap, as the application object does when it
// starts: a long table allocates and frees the same few megabytes at each keystroke (its points,
// its fit's weights, the lines painted), and pages handed back to the system are faulted in anew
// each time — a third of a keystroke at 100 000 rows.
void KeepFreedBuffers();

// Reports an error the way the application object does (an error box with `text`).
void ReportError(const QString& text);

}  // namespace halvora
