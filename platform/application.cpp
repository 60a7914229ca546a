#include "platform/application.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <exception>
#include <memory>

#include "platform/desktop.h"

namespace halvora {

THalvoraApplication::THalvoraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool THalvoraApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportError(QString::fromStdString(error.what()));
  } catch (...) {
    ReportError(QStringLiteral("Erreur inattendue"));
  }
  return false;
}

void THalvoraApplication::LoadFrenchTranslation() {
  auto translator = std::make_unique<QTranslator>();
  if (translator->load(QStringLiteral("qtbase_fr"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    translator->setParent(this);
    installTranslator(translator.release());
  }
}

void ReportError(const QString& text) {
  Desktop().MessageBox(text, TMsgIcon::Error, TMsgButtons::Ok);
}

}  // namespace halvora
