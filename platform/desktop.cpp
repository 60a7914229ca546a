/*
 * Implements the desktop through Qt: message boxes, file and font and colour dialogs, the
 * clipboard, the calculator, printing and PDF output. TQtPrinter wraps one QPrinter as a print
 * job; a PDF job writes to a ".part" file beside the target and renames it over the target only
 * after EndDoc finds a complete PDF. TQtDesktop hands out such jobs and shows the preview, whose
 * own printer it wraps per drawing. Desktop() returns the installed fake when there is one, else a
 * static Qt desktop built on first call; ChooseFileToWrite chains the save dialog and the replace
 * question.
 */
#include "platform/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/preferences.h"
#include "platform/print_preview.h"
#include "platform/whole_file.h"

namespace halvora {

namespace {

class TQtPrinter final : public TPrinter {
 public:
  // `pdfPath`: a PDF file written whole or not at all. The pages go to a file of their own beside
  // it, which replaces it only once the job has ended complete.
  explicit TQtPrinter(std::unique_ptr<QPrinter> printer, const QString& pdfPath = {})
      : TQtPrinter(*printer, pdfPath) {
    // The delegating constructor has already set printer_ to this printer; owned_ keeps it alive
    // as long as the job, and is destroyed after painter_, which is declared later.
    owned_ = std::move(printer);
  }
  // A job on a printer owned elsewhere (the preview's).
  explicit TQtPrinter(QPrinter& printer, const QString& pdfPath = {})
      : printer_(&printer), pdfPath_(pdfPath) {
    // 192 dots per inch makes page units match TPrinter's contract of screen pixels doubled on
    // paper.
    printer_->setResolution(kDotsPerInch);
    printer_->setPageOrientation(QPageLayout::Portrait);
    if (!pdfPath_.isEmpty()) {
      // A non-empty partPath_ marks a PDF job not yet ended; the destructor deletes that file.
      partPath_ = pdfPath_ + QStringLiteral(".part");
      printer_->setOutputFormat(QPrinter::PdfFormat);
      printer_->setOutputFileName(partPath_);
    }
  }
  ~TQtPrinter() override {
    if (painter_.isActive()) painter_.end();
    if (!partPath_.isEmpty()) QFile::remove(partPath_);  // a job that did not end
  }

  bool Landscape() const override {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape;
  }
  void SetLandscape(bool landscape) override {
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
  QSize PageSize() const override { return {printer_->width(), printer_->height()}; }
  QPainter* BeginDoc() override {
    if (!painter_.begin(printer_)) return nullptr;
    return &painter_;
  }
  void NewPage() override { printer_->newPage(); }
  bool EndDoc() override {
    const bool ended = painter_.end();
    if (partPath_.isEmpty()) return ended;
    // Clearing partPath_ keeps the destructor from deleting the file once renamed, and makes a
    // second EndDoc return only whether the painter ended.
    const QString part = std::exchange(partPath_, {});
    // The old file is replaced only by a whole PDF, and only when it is a regular file.
    const TSaveTarget target = SaveTarget(pdfPath_);
    // A target SaveTarget refuses is never written; its reason becomes the failure text.
    if (target.Refused) {
      failure_ = *target.Refused;
    } else if (!ended || !EndsComplete(part)) {
      failure_ = DiskFull(part) ? QStringLiteral("le disque est plein")
                                : QStringLiteral("le fichier PDF n'a pas pu être écrit en entier");
    } else if (std::rename(QFile::encodeName(part).constData(),
                           QFile::encodeName(target.Path).constData()) != 0) {
      failure_ = QStringLiteral("le fichier n'a pas pu être remplacé");
    } else {
      return true;
    }
    QFile::remove(part);
    return false;
  }
  QString Failure() const override { return failure_; }

 private:
  // A PDF written to its end closes with "%%EOF".
  static bool EndsComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8) return false;
    // Only the last 64 bytes are searched: for a 100-byte file the read starts at byte 36; files
    // under 8 bytes are rejected before.
    file.seek(std::max<qint64>(0, file.size() - 64));
    return file.readAll().contains("%%EOF");
  }

  QPrinter* printer_;
  std::unique_ptr<QPrinter> owned_;
  QPainter painter_;
  QString pdfPath_, partPath_, failure_;
};

class TQtDesktop final : public TDesktop {
 public:
  TModalResult MessageBox(const QString& text, TMsgIcon icon, TMsgButtons buttons) override {
    // The box is parented to the active window, which may be none.
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    switch (icon) {
      case TMsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Avertissement"));
        break;
      case TMsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Erreur"));
        break;
      case TMsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Information"));
        break;
      case TMsgIcon::Confirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Confirmation"));
        break;
    }
    switch (buttons) {
      case TMsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
      case TMsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
      case TMsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
      case TMsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
      case QMessageBox::Yes:
        return TModalResult::Yes;
      case QMessageBox::No:
        return TModalResult::No;
      case QMessageBox::Cancel:
        return TModalResult::Cancel;
      default:
        // OK, or a box closed without a button: Cancel where there is one.
        return buttons == TMsgButtons::Ok ? TModalResult::Ok : TModalResult::Cancel;
    }
  }

  bool StartCalculator() override {
    static const char* const kCalculators[] = {"gnome-calculator", "kcalc",         "mate-calc",
                                               "galculator",       "qalculate-gtk", "xcalc"};
    // The first program that starts wins; the order sets the preference.
    for (const char* program : kCalculators) {
      if (QProcess::startDetached(QString::fromLatin1(program), {})) return true;
    }
    return false;
  }

  bool OpenDocument(const QString& path) override {
    return QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  }

  QStringList DataFolders() override {
    QStringList folders{QDir(QCoreApplication::applicationDirPath())
                            .absoluteFilePath(QStringLiteral("../share/halvora"))};
#ifdef HALVORA_DATA_DIR
    folders << QStringLiteral(HALVORA_DATA_DIR);
#endif
    return folders;
  }

  void SetClipboardImage(const QImage& image) override {
    QApplication::clipboard()->setImage(image);
  }

  void SetClipboardText(const QString& text) override {
    QApplication::clipboard()->setText(text);
  }
  QString ReadClipboardText() override {
    return QApplication::clipboard()->text();
  }

  std::optional<QFont> ChooseFont(const QFont& current) override {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, QApplication::activeWindow());
    if (!ok) return std::nullopt;
    return font;
  }

  std::optional<QColor> ChooseColor(const QColor& current) override {
    const QColor colour = QColorDialog::getColor(current, QApplication::activeWindow());
    if (!colour.isValid()) return std::nullopt;
    return colour;
  }

  std::optional<TSaveAnswer> SaveFileName(const TSaveRequest& request) override {
    QFileDialog dialog(QApplication::activeWindow(), request.Title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwriting is asked afterwards by MayReplace, in ChooseFileToWrite, so the dialog must not
    // ask as well.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.Filters);
    dialog.setDirectory(prefs::LastFolder(request.Kind));
    // An index outside the filters leaves the dialog's own first filter selected.
    if (request.SelectedFilter >= 0 && request.SelectedFilter < request.Filters.size())
      dialog.selectNameFilter(request.Filters[request.SelectedFilter]);
    // A name without an extension takes that of the filter chosen, when it names one.
    dialog.setDefaultSuffix(request.DefaultSuffix);
    // Each filter the user switches to replaces the default suffix, falling back to the request's
    // when the filter names none, as with "(*)".
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &request](const QString& filter) {
                       const QString suffix = SuffixOfFilter(filter);
                       dialog.setDefaultSuffix(suffix.isEmpty() ? request.DefaultSuffix : suffix);
                     });
    // Set after DefaultSuffix so a preselected filter such as "Fichier SVG (*.svg)" gives "svg"
    // from the start.
    if (request.SelectedFilter >= 0 && request.SelectedFilter < request.Filters.size())
      if (const QString suffix = SuffixOfFilter(request.Filters[request.SelectedFilter]);
          !suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    prefs::SetLastFolder(request.Kind, dialog.selectedFiles().constFirst());
    // Filter is -1 when the selected filter text is not among the request's filters.
    return TSaveAnswer{dialog.selectedFiles().constFirst(),
                       int(request.Filters.indexOf(dialog.selectedNameFilter()))};
  }

  std::optional<QString> OpenFileName(const QString& title, const QStringList& filters,
                                      const QString& kind) override {
    // A folder given with its last separator: without it the dialog takes the folder's own name
    // for the file's.
    const QString path = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), title, prefs::LastFolder(kind) + QLatin1Char('/'),
        filters.join(QStringLiteral(";;")));
    if (path.isEmpty()) return std::nullopt;
    // The whole file path is given; the preference keeps the folder of kind from it.
    prefs::SetLastFolder(kind, path);
    return path;
  }

  std::unique_ptr<TPrinter> DefaultPrinter() override {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    // HighResolution lets the job set its own 192 dots per inch in TQtPrinter's constructor.
    return std::make_unique<TQtPrinter>(std::make_unique<QPrinter>(info, QPrinter::HighResolution));
  }

  std::unique_ptr<TPrinter> PdfPrinter(const QString& path) override {
    return std::make_unique<TQtPrinter>(A4Printer(), path);
  }

  bool PreviewPrint(const TPrintPages& pages) override {
    // The page of the printer the job will go to: the default one's, or A4 for a PDF file.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    std::unique_ptr<QPrinter> printer =
        info.isNull() ? A4Printer() : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    TPrintPreview preview(
        *printer,
        [&pages](QPrinter& target) {
          // Each redraw wraps the preview's printer in a job without a PDF path, so nothing is
          // renamed or removed; the bool pages returns is not used.
          TQtPrinter job(target);
          pages(job);
        },
        QApplication::activeWindow());
    return preview.exec() == QDialog::Accepted;
  }

 private:
  static std::unique_ptr<QPrinter> A4Printer() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
  }
};

TDesktop* g_installed = nullptr;

}  // namespace

TDesktop& Desktop() {
  static TQtDesktop qtDesktop;
  // An installed desktop takes precedence; the Qt one is still built on the first call.
  return g_installed ? *g_installed : qtDesktop;
}

void InstallDesktop(TDesktop* desktop) {
  g_installed = desktop;
}

QString SuffixOfFilter(const QString& filter) {
  // Only the first "*.ext" counts: "Images (*.PNG *.jpg)" gives "png".
  static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
  const QRegularExpressionMatch match = pattern.match(filter);
  return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool MayReplace(const QString& path) {
  // A path that does not exist, or is not a regular file such as a folder, is accepted without
  // asking.
  return !QFileInfo(path).isFile() ||
         Desktop().MessageBox(QStringLiteral("Voulez-vous remplacer le fichier %1 ?").arg(path),
                              TMsgIcon::Warning, TMsgButtons::YesNo) == TModalResult::Yes;
}

std::optional<QString> ChooseFileToWrite(const TSaveRequest& request) {
  const std::optional<TSaveAnswer> answer = Desktop().SaveFileName(request);
  // A dialog that returns an empty path counts as giving up.
  if (!answer || answer->Path.isEmpty() || !MayReplace(answer->Path)) return std::nullopt;
  return answer->Path;
}

}  // namespace halvora
