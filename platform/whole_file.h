#pragma once

// Every file the program writes goes through here: into a temporary file beside it, every write
// and the final flush checked, the old file replaced only once all of it is written. A disk that
// fills up on the way leaves the old file as it was; what is not a regular file (a device, a pipe,
// a folder, even behind a symbolic link) is never replaced.

#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

namespace halvora {

// Why `path` is no regular file to read or to replace, in French ("c'est un dossier", "c'est un
// tube nommé", "c'est un périphérique", "il n'existe pas"…), after any symbolic link; nothing when
// it is one.
// A pipe or a device opened as a file would block the program or be destroyed by a save.
std::optional<QString> WhyNotARegularFile(const QString& path);

// The file a save to `path` replaces: `path` itself, or what its symbolic link leads to; or why
// nothing may be replaced there (what is there is no regular file), in French.
struct TSaveTarget {
  QString Path;
  std::optional<QString> Refused;
};
TSaveTarget SaveTarget(const QString& path);

// The disk holding `path` has (almost) no room left.
bool DiskFull(const QString& path);

// Writes `path` with `write` (false when it could not write all it had to); nothing, or why the
// file could not be written, in French.
std::optional<QString> WriteWholeFile(const QString& path,
                                      const std::function<bool(QIODevice&)>& write);

}  // namespace halvora
