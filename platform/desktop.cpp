#include "platform/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace halvora {

namespace {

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

  void SetClipboardImage(const QImage& image) override {
    QApplication::clipboard()->setImage(image);
  }

  void SetClipboardText(const QString& text) override { QApplication::clipboard()->setText(text); }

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

}  // namespace halvora
