/*
 * Performs an all-or-nothing file write. SaveTarget refuses any existing path that is not a
 * regular file once its links are followed. WriteWholeFile then writes through a QSaveFile, and
 * Reason turns each failure into a French sentence. A failure at open, write, flush or commit
 * returns that sentence, and failures during writing or the flush cancel the temporary file before
 * returning.
 */
#include "platform/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <filesystem>

namespace halvora {

namespace {

// Why a write failed, in French: the usual reasons by name, Qt's own words otherwise.
QString Reason(const QSaveFile& file) {
  const QString qt = file.errorString();
  const struct {
    const char* Said;
    const char* French;
  } known[] = {{"No space left", "le disque est plein"},
               {"Disk quota", "le quota du disque est atteint"},
               {"Permission denied", "l'accès au dossier est refusé"},
               {"Read-only file system", "le disque est en lecture seule"},
               {"Is a directory", "ce nom est celui d'un dossier"},
               {"No such file or directory", "le dossier n'existe pas"}};
  // The first known fragment found in Qt's message wins, ignoring case, so the table's order
  // decides when a message holds several.
  for (const auto& k : known)
    if (qt.contains(QLatin1String(k.Said), Qt::CaseInsensitive))
      return QString::fromUtf8(k.French);
  // A flush refused on a full disk may say no more than that it failed.
  if (DiskFull(file.fileName())) return QStringLiteral("le disque est plein");
  // An empty message or Qt's generic "Unknown error" gets only the plain French phrase; any other
  // message is kept in parentheses after it.
  return qt.isEmpty() || qt == QLatin1String("Unknown error")
             ? QStringLiteral("erreur d'écriture")
             : QStringLiteral("erreur d'écriture (%1)").arg(qt);
}

}  // namespace

bool DiskFull(const QString& path) {
  const QStorageInfo storage(QFileInfo(path).absolutePath());
  // Less than 64 KiB free counts as full; a path whose volume cannot be queried is never reported
  // as full.
  return storage.isValid() && storage.bytesAvailable() < 64 * 1024;
}

TSaveTarget SaveTarget(const QString& path) {
  const QFileInfo there(path);
  // Nothing is there, not even a dangling link, so the save creates `path` itself with nothing
  // refused.
  if (!there.exists() && !there.isSymLink()) return {path, std::nullopt};
  if (const std::optional<QString> why = WhyNotARegularFile(path))
    return {path, *why + QStringLiteral(", qui n'est jamais remplacé")};
  // For an existing regular file, possibly reached through links, the canonical path of that file
  // is reported.
  return {there.canonicalFilePath(), std::nullopt};
}

std::optional<QString> WhyNotARegularFile(const QString& path) {
  std::error_code error;
  const std::filesystem::file_status status =
      std::filesystem::status(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
  switch (status.type()) {
    case std::filesystem::file_type::regular: return std::nullopt;
    case std::filesystem::file_type::not_found:
      return QFileInfo(path).isSymLink() ? QStringLiteral("ce lien ne mène à aucun fichier")
                                         : QStringLiteral("il n'existe pas");
    case std::filesystem::file_type::directory: return QStringLiteral("c'est un dossier");
    case std::filesystem::file_type::fifo: return QStringLiteral("c'est un tube nommé");
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character: return QStringLiteral("c'est un périphérique");
    case std::filesystem::file_type::socket: return QStringLiteral("c'est une socket");
    default: return QStringLiteral("ce n'est pas un fichier ordinaire");
  }
}

std::optional<QString> WriteWholeFile(const QString& path,
                                      const std::function<bool(QIODevice&)>& write) {
  // A file there already is replaced only when it is a regular one.
  if (const std::optional<QString> refused = SaveTarget(path).Refused) return refused;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Reason(file);
  // The last buffer reaches the disk at the flush: its failure is the file's too.
  if (!write(file) || !file.flush() || file.error() != QFileDevice::NoError) {
    const QString why = Reason(file);
    file.cancelWriting();
    return why;
  }
  if (!file.commit()) return Reason(file);
  return std::nullopt;
}

}  // namespace halvora
