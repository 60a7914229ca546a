#pragma once

// The program's only way to the desktop: message boxes, the shell, the clipboard. The program uses
// the Qt implementation; tests install a scripted fake so that no real dialog ever opens.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <optional>

namespace halvora {

enum class TMsgIcon { Warning, Error, Information, Confirmation };
enum class TMsgButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class TModalResult { Ok, Yes, No, Cancel };

class TDesktop {
 public:
  virtual ~TDesktop() = default;

  // Shows a modal message box and returns the button pressed.
  virtual TModalResult MessageBox(const QString& text, TMsgIcon icon, TMsgButtons buttons) = 0;
  // Starts the desktop calculator; false when none could be started.
  virtual bool StartCalculator() = 0;
  // Opens a document with its default application; false when that failed.
  virtual bool OpenDocument(const QString& path) = 0;
  virtual void SetClipboardImage(const QImage& image) = 0;
  virtual void SetClipboardText(const QString& text) = 0;
  // The platform's font and colour choosers, opened on the current choice; nothing when the
  // user cancels.
  virtual std::optional<QFont> ChooseFont(const QFont& current) = 0;
  virtual std::optional<QColor> ChooseColor(const QColor& current) = 0;
};

// The desktop in use: the installed one, or the Qt implementation.
TDesktop& Desktop();

// Installs `desktop` (not owned) until it is removed; nullptr restores the Qt implementation.
void InstallDesktop(TDesktop* desktop);

}  // namespace halvora
