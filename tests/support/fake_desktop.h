#pragma once

// A scripted desktop for tests: message boxes answer from a queue (an unexpected one fails the
// test with its text), the shell and the clipboard are recorded.

#include <QImage>
#include <QString>
#include <QStringList>
#include <deque>

#include "platform/desktop.h"
#include "support/recording_printer.h"

namespace halvora::testing {

struct TShownMessage {
  QString Text;
  TMsgIcon Icon;
  TMsgButtons Buttons;
};

class TFakeDesktop final : public TDesktop {
 public:
  TFakeDesktop();            // installs itself
  ~TFakeDesktop() override;  // restores the Qt desktop

  // The next message box is expected and answers `answer`.
  void ExpectMessage(TModalResult answer = TModalResult::Ok) { answers_.push_back(answer); }

  TModalResult MessageBox(const QString& text, TMsgIcon icon, TMsgButtons buttons) override;
  bool StartCalculator() override;
  bool OpenDocument(const QString& path) override;
  QStringList DataFolders() override { return InstalledFolders; }
  void SetClipboardImage(const QImage& image) override { ClipboardImage = image; }
  void SetClipboardText(const QString& text) override { ClipboardText = text; }
  QString ReadClipboardText() override { return ClipboardText; }
  // Answer with the next queued choice, or cancel when none is queued (recorded either way).
  std::optional<QFont> ChooseFont(const QFont& current) override;
  std::optional<QColor> ChooseColor(const QColor& current) override;
  // Answers with the next queued choice (nothing = cancel); an unexpected dialog fails the test.
  std::optional<TSaveAnswer> SaveFileName(const TSaveRequest& request) override;
  std::optional<QString> OpenFileName(const QString& title, const QStringList& filters,
                                      const QString& kind) override;
  // The next open dialog answers `path`, or is cancelled.
  void ExpectOpen(const QString& path) { opens_.push_back(path); }
  // Jobs are recorded in PrintJobs; no default printer while PrinterInstalled is false.
  std::unique_ptr<TPrinter> DefaultPrinter() override;
  std::unique_ptr<TPrinter> PdfPrinter(const QString& path) override;
  // Draws the pages into Previews, on the default printer's page, and answers PrintFromPreview.
  bool PreviewPrint(const TPrintPages& pages) override;

  // The next save dialog answers `path` with filter `filter`, or is cancelled.
  void ExpectSave(const QString& path, int filter = 0) {
    saves_.push_back(TSaveAnswer{path, filter});
  }
  void ExpectSaveCancelled() { saves_.push_back(std::nullopt); }
  std::vector<TSaveRequest> SaveRequests;

  bool PrinterInstalled = true;
  QSize PortraitPage{1587, 2245};  // A4 at the printer's resolution
  std::deque<TPrintJob> PrintJobs;
  std::deque<TPrintJob> Previews;
  bool PrintFromPreview = true;

  std::deque<QFont> FontChoices;
  std::deque<QColor> ColorChoices;
  std::vector<QFont> FontsOffered;
  std::vector<QColor> ColorsOffered;

  std::vector<TShownMessage> Messages;
  // Whether a calculator starts, and whether an existing document opens.
  bool CalculatorAvailable = true;
  bool DocumentsOpen = true;
  // The installation's data folders the program is told of (none: not installed).
  QStringList InstalledFolders;
  int CalculatorStarts = 0;
  QStringList OpenedDocuments;
  QImage ClipboardImage;
  QString ClipboardText;

 private:
  std::deque<TModalResult> answers_;
  std::deque<std::optional<TSaveAnswer>> saves_;
  std::deque<std::optional<QString>> opens_;
};

}  // namespace halvora::testing
