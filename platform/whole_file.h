#pragma once

// Every file the program writes goes through here: into a temporary file beside it, every write
// and the final flush checked, the old file replaced only once all of it is written. A disk that
// fills up on the way leaves the old file as it was.

#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

namespace halvora {

// Writes `path` with `write` (false when it could not write all it had to); nothing, or why the
// file could not be written, in French.
std::optional<QString> WriteWholeFile(const QString& path,
                                      const std::function<bool(QIODevice&)>& write);

}  // namespace halvora
