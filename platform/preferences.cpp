#include "platform/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "platform/whole_file.h"

namespace halvora::prefs {

namespace {

bool g_enabled = true;
QString g_folder;  // empty: the user's configuration folder

// A settings file larger than this is no file of ours: it is not read.
constexpr qint64 kLargestFile = 1024 * 1024;
// How long a choice waits for another Halvora to write the file.
constexpr int kLockWaitMs = 200;
// A remembered text: a path, as long as a path can be.
constexpr qsizetype kLongestText = 4096;
// The groups of the program's own keys; the others are not read, and not written back.
const char* const kGroups[] = {"affichage/", "lecture/", "tableau/",
                               "exercice/",  "dossiers/", "fenetres/"};

using TValues = QMap<QString, QVariant>;

bool Ours(const QString& key) {
  for (const char* group : kGroups)
    if (key.startsWith(QLatin1String(group))) return true;
  return false;
}

// The program's keys in the file at `path`: none when it is no regular file of a sane size.
TValues ReadFile(const QString& path) {
  if (WhyNotARegularFile(path) || QFileInfo(path).size() > kLargestFile) return {};
  QSettings file(path, QSettings::IniFormat);
  TValues values;
  for (const QString& key : file.allKeys())
    if (Ours(key)) values.insert(key, file.value(key));
  return values;
}

// `values` written at `path` whole: into a file beside it, renamed over it once complete; what is
// there and is not a regular file (even behind a symbolic link) is left alone.
bool WriteFile(const QString& path, const TValues& values) {
  const TSaveTarget target = SaveTarget(path);
  if (target.Refused) return false;
  QTemporaryFile part(QFileInfo(target.Path).absolutePath() + QStringLiteral("/.halvora-XXXXXX.ini"));
  if (!part.open()) return false;
  part.close();
  {
    QSettings out(part.fileName(), QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it) out.setValue(it.key(), it.value());
    out.sync();
    if (out.status() != QSettings::NoError) return false;
  }
  return std::rename(QFile::encodeName(part.fileName()).constData(),
                     QFile::encodeName(target.Path).constData()) == 0;
}

struct TStore {
  QString Path;  // the file the values come from
  TValues Values;
  bool Read = false;
  bool Writable = true;  // false once the file could not be written: the session forgets
};

TStore& Store() {
  static TStore store;
  return store;
}

// The values, read from the settings file once (again when the folder changed).
TValues& Values() {
  TStore& store = Store();
  const QString path = FilePath();
  if (!store.Read || store.Path != path) {
    store.Values = ReadFile(path);
    store.Path = path;
    store.Read = true;
    store.Writable = true;
  }
  return store.Values;
}

// `change` made to the values, and to the file: read again first (another Halvora may have
// written since), written back whole, under its lock.
void Change(const std::function<void(TValues&)>& change) {
  if (!g_enabled) return;
  TValues& values = Values();
  change(values);
  TStore& store = Store();
  if (!store.Writable) return;
  if (!QDir().mkpath(QFileInfo(store.Path).absolutePath())) {
    store.Writable = false;
    return;
  }
  QLockFile lock(store.Path + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockWaitMs)) {
    store.Writable = false;
    return;
  }
  TValues fresh = ReadFile(store.Path);
  change(fresh);
  if (!WriteFile(store.Path, fresh)) {
    store.Writable = false;
    return;
  }
  values = std::move(fresh);
}

// The value of a key, nothing when remembering is off or the key is missing.
std::optional<QVariant> Value(const QString& key) {
  if (!g_enabled) return std::nullopt;
  const TValues& values = Values();
  const auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return *it;
}

// The raw text of a key, nothing when remembering is off or the key is not a single text.
std::optional<QString> Raw(const QString& key) {
  const std::optional<QVariant> value = Value(key);
  if (!value || value->typeId() != QMetaType::QString) return std::nullopt;
  return value->toString();
}

void Write(const QString& key, const QVariant& value) {
  Change([&](TValues& values) { values.insert(key, value); });
}

// Moves and shrinks `window` so that it lies, frame included, within its screen's free area.
void FitScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen || window.isMaximized() || window.isFullScreen()) return;
  const QRect free = screen->availableGeometry();
  const QRect frame = window.frameGeometry(), inner = window.geometry();
  const QSize margins = frame.size() - inner.size();
  QRect place = inner;
  place.setSize(inner.size().boundedTo(free.size() - margins));
  const QPoint offset = inner.topLeft() - frame.topLeft();
  const int left = std::clamp(frame.left(), free.left(),
                              std::max(free.left(), free.right() + 1 - place.width() - margins.width()));
  const int top = std::clamp(frame.top(), free.top(),
                             std::max(free.top(), free.bottom() + 1 - place.height() - margins.height()));
  place.moveTopLeft(QPoint(left, top) + offset);
  if (place != inner) window.setGeometry(place);
}

// The geometry `saved` describes, made to fit the screen: read on a widget of its own, shrunk to
// the screen before the window is painted at a size no screen has, then fitted with its frame
// once the frame is known.
void RestoreFitted(QWidget& window, const QByteArray& saved) {
  QWidget probe;
  if (!probe.restoreGeometry(saved)) return;
  const QScreen* screen = window.screen();
  const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  QRect place = probe.geometry();
  place.setSize(place.size().boundedTo(free.size()));
  window.setGeometry(place);
  if (probe.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
  QTimer::singleShot(0, &window, [&window] { FitScreen(window); });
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
    const std::optional<QVariant> saved = Value(Key());
    if (saved && saved->typeId() == QMetaType::QByteArray)
      RestoreFitted(*window_, saved->toByteArray());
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
  const QString folder =
      g_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         : g_folder;
  return folder + QStringLiteral("/Halvora/halvora.ini");
}

void SetFolder(const QString& folder) {
  g_folder = folder;
  Store().Read = false;  // read again, as a program that starts would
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
  return raw && raw->size() <= kLongestText ? *raw : fallback;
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
  Write(QStringLiteral("dossiers/") + kind, QFileInfo(path).absolutePath());
}

void KeepGeometry(QWidget* window) {
  new TGeometryKeeper(window);
}

void RestoreDefaults() {
  Change([](TValues& values) { values.clear(); });
}

}  // namespace halvora::prefs
