#include "platform/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <cmath>
#include <memory>
#include <optional>

namespace halvora::prefs {

namespace {

bool g_enabled = true;

std::unique_ptr<QSettings> Store() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("Halvora"), QStringLiteral("halvora"));
}

// The raw text of a key, nothing when remembering is off or the key is not a single text.
std::optional<QString> Raw(const QString& key) {
  if (!g_enabled) return std::nullopt;
  const QVariant value = Store()->value(key);
  if (!value.isValid() || value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}

void Write(const QString& key, const QVariant& value) {
  if (g_enabled) Store()->setValue(key, value);
}

// Saves the window's geometry when it hides and when the program quits; restores it once, at its
// first show.
class TGeometryKeeper : public QObject {
 public:
  explicit TGeometryKeeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
      if (window_->isVisible()) Save();
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show && !restored_) {
      restored_ = true;
      Restore();
    } else if (event->type() == QEvent::Hide && restored_) {
      Save();
    }
    return false;
  }

 private:
  QString Key() const { return QStringLiteral("fenetres/") + window_->objectName(); }
  void Restore() {
    if (!g_enabled) return;
    const QVariant saved = Store()->value(Key());
    // restoreGeometry refuses what it cannot read and keeps the window on a screen there now.
    if (saved.typeId() == QMetaType::QByteArray) window_->restoreGeometry(saved.toByteArray());
  }
  void Save() { Write(Key(), window_->saveGeometry()); }

  QWidget* window_;
  bool restored_ = false;
};

}  // namespace

bool Enabled() {
  return g_enabled;
}

void SetEnabled(bool enabled) {
  g_enabled = enabled;
}

QString FilePath() {
  return Store()->fileName();
}

bool Flag(const QString& key, bool fallback) {
  const std::optional<QString> raw = Raw(key);
  if (raw == QLatin1String("true")) return true;
  if (raw == QLatin1String("false")) return false;
  return fallback;
}

void SetFlag(const QString& key, bool value) {
  Write(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

int Choice(const QString& key, int fallback, int low, int high) {
  const std::optional<QString> raw = Raw(key);
  bool ok = false;
  const int value = raw ? raw->toInt(&ok) : 0;
  return ok && value >= low && value <= high ? value : fallback;
}

void SetChoice(const QString& key, int value) {
  Write(key, QString::number(value));
}

double Number(const QString& key, double fallback, double low, double high) {
  const std::optional<QString> raw = Raw(key);
  bool ok = false;
  const double value = raw ? raw->toDouble(&ok) : 0;
  return ok && std::isfinite(value) && value >= low && value <= high ? value : fallback;
}

void SetNumber(const QString& key, double value) {
  Write(key, QString::number(value, 'g', 17));
}

QString Text(const QString& key, const QString& fallback) {
  const std::optional<QString> raw = Raw(key);
  return raw && raw->size() <= 64 ? *raw : fallback;
}

void SetText(const QString& key, const QString& value) {
  Write(key, value);
}

QString LastFolder(const QString& kind) {
  const QString folder = Raw(QStringLiteral("dossiers/") + kind).value_or(QString());
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void SetLastFolder(const QString& kind, const QString& path) {
  if (kind.isEmpty() || path.isEmpty()) return;
  // A folder's path may be longer than a remembered text: it is written whole.
  Write(QStringLiteral("dossiers/") + kind, QFileInfo(path).absolutePath());
}

void KeepGeometry(QWidget* window) {
  new TGeometryKeeper(window);
}

void RestoreDefaults() {
  if (g_enabled) Store()->clear();
}

}  // namespace halvora::prefs
