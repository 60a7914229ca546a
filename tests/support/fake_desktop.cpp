/*
 * Implements the scripted desktop that tests install in place of the real one. The constructor
 * installs it. The destructor uninstalls it, then fails the test for any queued message-box, save
 * or open answer left unused. Message boxes and file dialogs take answers from the front of their
 * queues in call order and fail the test when none is queued. Font and colour dialogs cancel
 * instead. Printers write into PrintJobs or Previews, which are deques, so each job reference a
 * printer holds stays valid as later jobs are added.
 */
#include "support/fake_desktop.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace halvora::testing {

TFakeDesktop::TFakeDesktop() {
  InstallDesktop(this);
}

TFakeDesktop::~TFakeDesktop() {
  InstallDesktop(nullptr);
  // Any answer still queued means a dialog the test expected was never shown, so these checks fail
  // the test here.
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " expected message box(es) never shown";
  EXPECT_TRUE(saves_.empty()) << saves_.size() << " expected save dialog(s) never shown";
  EXPECT_TRUE(opens_.empty()) << opens_.size() << " expected open dialog(s) never shown";
}

TModalResult TFakeDesktop::MessageBox(const QString& text, TMsgIcon icon, TMsgButtons buttons) {
  // Recorded before the queue is checked, so Messages also lists boxes the test did not expect.
  Messages.push_back({text, icon, buttons});
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected message box: " << text.toStdString();
    // The test fails, but the code under test still gets an answer: Ok when only Ok is offered,
    // Cancel otherwise.
    return buttons == TMsgButtons::Ok ? TModalResult::Ok : TModalResult::Cancel;
  }
  const TModalResult answer = answers_.front();
  answers_.pop_front();
  return answer;
}

bool TFakeDesktop::StartCalculator() {
  ++CalculatorStarts;
  return CalculatorAvailable;
}

bool TFakeDesktop::OpenDocument(const QString& path) {
  OpenedDocuments << path;
  // Recorded even when opening fails; true needs both the DocumentsOpen switch and a file that
  // exists.
  return DocumentsOpen && QFileInfo::exists(path);  // as the shell: a missing one cannot open
}

std::optional<QFont> TFakeDesktop::ChooseFont(const QFont& current) {
  FontsOffered.push_back(current);
  // Unlike message boxes, an empty queue here is a cancel, not a failure.
  if (FontChoices.empty()) return std::nullopt;
  const QFont font = FontChoices.front();
  FontChoices.pop_front();
  return font;
}

std::optional<QColor> TFakeDesktop::ChooseColor(const QColor& current) {
  ColorsOffered.push_back(current);
  if (ColorChoices.empty()) return std::nullopt;
  const QColor colour = ColorChoices.front();
  ColorChoices.pop_front();
  return colour;
}

std::optional<TSaveAnswer> TFakeDesktop::SaveFileName(const TSaveRequest& request) {
  SaveRequests.push_back(request);
  if (saves_.empty()) {
    ADD_FAILURE() << "unexpected save dialog: " << request.Title.toStdString();
    return std::nullopt;
  }
  // A queued nullopt from ExpectSaveCancelled is an expected cancel, unlike the empty queue above,
  // which fails.
  const std::optional<TSaveAnswer> answer = saves_.front();
  saves_.pop_front();
  return answer;
}

// Unlike SaveFileName, the request is not recorded; filters and kind are ignored.
std::optional<QString> TFakeDesktop::OpenFileName(const QString& title, const QStringList&,
                                                  const QString&) {
  if (opens_.empty()) {
    ADD_FAILURE() << "unexpected open dialog: " << title.toStdString();
    return std::nullopt;
  }
  const std::optional<QString> answer = opens_.front();
  opens_.pop_front();
  return answer;
}

std::unique_ptr<TPrinter> TFakeDesktop::DefaultPrinter() {
  if (!PrinterInstalled) return nullptr;
  // emplace_back returns the new job, which the printer keeps by reference.
  return std::make_unique<TRecordingPrinter>(PortraitPage, PrintJobs.emplace_back());
}

std::unique_ptr<TPrinter> TFakeDesktop::PdfPrinter(const QString& path) {
  // A PDF job is made even when PrinterInstalled is false; only PdfPath tells it from a
  // default-printer job.
  TPrintJob& job = PrintJobs.emplace_back();
  job.PdfPath = path;
  return std::make_unique<TRecordingPrinter>(PortraitPage, job);
}

bool TFakeDesktop::PreviewPrint(const TPrintPages& pages) {
  // The preview printer's destructor runs on return and ends any painter the pages left active.
  TRecordingPrinter printer(PortraitPage, Previews.emplace_back());
  pages(printer);
  return PrintFromPreview;
}

}  // namespace halvora::testing
