#include "platform/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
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

namespace halvora {

namespace {

class TQtPrinter final : public TPrinter {
 public:
  explicit TQtPrinter(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
    printer_->setResolution(kDotsPerInch);
    printer_->setPageOrientation(QPageLayout::Portrait);
  }

  bool Landscape() const override {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape;
  }
  void SetLandscape(bool landscape) override {
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
  QSize PageSize() const override { return {printer_->width(), printer_->height()}; }
  QPainter* BeginDoc() override {
    if (!painter_.begin(printer_.get())) return nullptr;
    return &painter_;
  }
  void NewPage() override { printer_->newPage(); }
  bool EndDoc() override { return painter_.end(); }

 private:
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
};

class TQtDesktop final : public TDesktop {
 public:
  TModalResult MessageBox(const QString& text, TMsgIcon icon, TMsgButtons buttons) override {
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
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.Filters);
    if (request.SelectedFilter >= 0 && request.SelectedFilter < request.Filters.size())
      dialog.selectNameFilter(request.Filters[request.SelectedFilter]);
    // A name without an extension takes that of the filter chosen, when it names one.
    dialog.setDefaultSuffix(request.DefaultSuffix);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &request](const QString& filter) {
                       const QString suffix = SuffixOfFilter(filter);
                       dialog.setDefaultSuffix(suffix.isEmpty() ? request.DefaultSuffix : suffix);
                     });
    if (request.SelectedFilter >= 0 && request.SelectedFilter < request.Filters.size())
      if (const QString suffix = SuffixOfFilter(request.Filters[request.SelectedFilter]);
          !suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return TSaveAnswer{dialog.selectedFiles().constFirst(),
                       int(request.Filters.indexOf(dialog.selectedNameFilter()))};
  }

  std::optional<QString> OpenFileName(const QString& title, const QStringList& filters) override {
    const QString path = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), title, QString(), filters.join(QStringLiteral(";;")));
    if (path.isEmpty()) return std::nullopt;
    return path;
  }

  std::unique_ptr<TPrinter> DefaultPrinter() override {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<TQtPrinter>(std::make_unique<QPrinter>(info, QPrinter::HighResolution));
  }

  std::unique_ptr<TPrinter> PdfPrinter(const QString& path) override {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return std::make_unique<TQtPrinter>(std::move(printer));
  }
};

TDesktop* g_installed = nullptr;

}  // namespace

TDesktop& Desktop() {
  static TQtDesktop qtDesktop;
  return g_installed ? *g_installed : qtDesktop;
}

void InstallDesktop(TDesktop* desktop) {
  g_installed = desktop;
}

QString SuffixOfFilter(const QString& filter) {
  static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
  const QRegularExpressionMatch match = pattern.match(filter);
  return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool MayReplace(const QString& path) {
  return !QFileInfo(path).isFile() ||
         Desktop().MessageBox(QStringLiteral("Voulez-vous remplacer le fichier %1 ?").arg(path),
                              TMsgIcon::Warning, TMsgButtons::YesNo) == TModalResult::Yes;
}

std::optional<QString> ChooseFileToWrite(const TSaveRequest& request) {
  const std::optional<TSaveAnswer> answer = Desktop().SaveFileName(request);
  if (!answer || answer->Path.isEmpty() || !MayReplace(answer->Path)) return std::nullopt;
  return answer->Path;
}

}  // namespace halvora
