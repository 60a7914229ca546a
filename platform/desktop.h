#pragma once

// The program's only way to the desktop: message boxes, the save dialog, the shell, the clipboard
// and the printer. The program uses the Qt implementation; tests install a scripted fake so that
// no real dialog ever opens and nothing is printed.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace halvora {

enum class TMsgIcon { Warning, Error, Information, Confirmation };
enum class TMsgButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class TModalResult { Ok, Yes, No, Cancel };

// What a save dialog asks: its title, its filters ("texte (*.TXT)"), the filter preselected, the
// extension added to a name typed without one, and the kind of file ("tableaux", "figures",
// "pdf"), whose last folder it opens in.
struct TSaveRequest {
  QString Title;
  QStringList Filters;
  int SelectedFilter = 0;
  QString DefaultSuffix;
  QString Kind;
};

// The name chosen and the filter selected when it was.
struct TSaveAnswer {
  QString Path;
  int Filter = 0;
};

// One print job: pages in device units (printer dots), painted through one painter from
// BeginDoc to EndDoc. Screen pixels are doubled on paper, so a printer's device has 192 dots per
// inch: a table prints at its size on screen.
class TPrinter {
 public:
  static constexpr int kDotsPerInch = 192;

  virtual ~TPrinter() = default;
  virtual bool Landscape() const = 0;
  virtual void SetLandscape(bool landscape) = 0;
  // The printable area of a page in the current orientation.
  virtual QSize PageSize() const = 0;
  // Starts the job; nullptr when it could not start.
  virtual QPainter* BeginDoc() = 0;
  virtual void NewPage() = 0;
  // Ends the job; false when the pages could not be written.
  virtual bool EndDoc() = 0;
  // Why the job ended without its pages, in French ("le disque est plein"); empty when the
  // printer does not say.
  virtual QString Failure() const { return {}; }
};

// Draws the pages of a print job on `printer`, from BeginDoc to EndDoc; false when they could not
// be.
using TPrintPages = std::function<bool(TPrinter& printer)>;

class TDesktop {
 public:
  virtual ~TDesktop() = default;

  // Shows a modal message box and returns the button pressed.
  virtual TModalResult MessageBox(const QString& text, TMsgIcon icon, TMsgButtons buttons) = 0;
  // Starts the desktop calculator; false when none could be started.
  virtual bool StartCalculator() = 0;
  // Opens a document with its default application; false when that failed.
  virtual bool OpenDocument(const QString& path) = 0;
  // The folders where the installed program keeps its data (its guide), nearest first: beside
  // the program (…/bin/../share/halvora), then the folder it was built to be installed in.
  virtual QStringList DataFolders() = 0;
  virtual void SetClipboardImage(const QImage& image) = 0;
  virtual void SetClipboardText(const QString& text) = 0;
  virtual QString ReadClipboardText() = 0;
  // The platform's font and colour choosers, opened on the current choice; nothing when the
  // user cancels.
  virtual std::optional<QFont> ChooseFont(const QFont& current) = 0;
  virtual std::optional<QColor> ChooseColor(const QColor& current) = 0;
  // The save dialog: nothing when the user cancels. An existing file is not questioned here.
  virtual std::optional<TSaveAnswer> SaveFileName(const TSaveRequest& request) = 0;
  // The open dialog, in the last folder of `kind`: an existing file's name, nothing when the
  // user cancels.
  virtual std::optional<QString> OpenFileName(const QString& title, const QStringList& filters,
                                              const QString& kind) = 0;
  // A job on the default printer, none when no printer is installed.
  virtual std::unique_ptr<TPrinter> DefaultPrinter() = 0;
  // A job whose pages go to a PDF file (A4, the printer's resolution).
  virtual std::unique_ptr<TPrinter> PdfPrinter(const QString& path) = 0;
  // Shows the pages `pages` draws in a print preview, on the default printer's page (A4 without
  // a printer); true when the user asks to print them.
  virtual bool PreviewPrint(const TPrintPages& pages) = 0;
};

// The extension a filter such as "Fichier SVG (*.svg)" names, in lower case; empty for "(*)".
QString SuffixOfFilter(const QString& filter);

// Whether `path` may be written: it does not exist, or the user answers Yes to "Voulez-vous
// remplacer le fichier … ?".
bool MayReplace(const QString& path);

// The save dialog, then the replace question: the name to write, nothing when the user gave up.
std::optional<QString> ChooseFileToWrite(const TSaveRequest& request);

// The desktop in use: the installed one, or the Qt implementation.
TDesktop& Desktop();

// Installs `desktop` (not owned) until it is removed; nullptr restores the Qt implementation.
void InstallDesktop(TDesktop* desktop);

}  // namespace halvora
