#include "platform/application.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QLibraryInfo>
#include <QTranslator>
#include <exception>
#include <memory>

#include "platform/desktop.h"

namespace halvora {

void KeepFreedBuffers() {
#if defined(__GLIBC__)
  // Blocks up to 32 MB (the most the allocator allows) come from the heap, and the heap's free
  // top is given back only beyond 1 GB.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
#endif
}

THalvoraApplication::THalvoraApplication(int& argc, char** argv) : QApplication(argc, argv) {
  KeepFreedBuffers();
}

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

namespace {

// The texts of Qt's file dialogs that its French catalogue of this version leaves in English.
class TMissingFrench final : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    static const struct {
      const char *Context, *Source, *French;
    } kTexts[] = {
        {"QAbstractFileIconProvider", "Folder", "Dossier"},
        {"QAbstractFileIconProvider", "File", "Fichier"},
        {"QAbstractFileIconProvider", "Drive", "Lecteur"},
        {"QAbstractFileIconProvider", "File Folder", "Dossier"},
        {"QAbstractFileIconProvider", "Alias", "Alias"},
        {"QAbstractFileIconProvider", "Shortcut", "Raccourci"},
        {"QAbstractFileIconProvider", "Unknown", "Inconnu"},
    };
    for (const auto& text : kTexts)
      if (qstrcmp(context, text.Context) == 0 && qstrcmp(source, text.Source) == 0)
        return QString::fromUtf8(text.French);
    return {};
  }
};

}  // namespace

void THalvoraApplication::LoadFrenchTranslation() {
  // Qt's own catalogues, every module's ("qt_fr" gathers them), then what they miss.
  for (const char* catalogue : {"qt_fr", "qtbase_fr"}) {
    auto translator = std::make_unique<QTranslator>(this);
    if (translator->load(QString::fromLatin1(catalogue),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      installTranslator(translator.release());
  }
  installTranslator(new TMissingFrench(this));
}

void ReportError(const QString& text) {
  Desktop().MessageBox(text, TMsgIcon::Error, TMsgButtons::Ok);
}

}  // namespace halvora
