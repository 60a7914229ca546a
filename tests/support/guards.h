#pragma once

// Guards that put back what a test changes of the process, even when the test fails.

#include <QChar>
#include <QDir>
#include <QString>

#include "platform/format.h"

namespace halvora::testing {

// The decimal separator `separator` for the guard's life, then the system's again.
class TDecimalSeparatorGuard {
 public:
  explicit TDecimalSeparatorGuard(QChar separator) { SetDecimalSeparator(separator); }
  ~TDecimalSeparatorGuard() { SetDecimalSeparator(QChar()); }
  TDecimalSeparatorGuard(const TDecimalSeparatorGuard&) = delete;
  TDecimalSeparatorGuard& operator=(const TDecimalSeparatorGuard&) = delete;
};

// `folder` as the working folder for the guard's life, then the previous one again.
class TCurrentFolderGuard {
 public:
  explicit TCurrentFolderGuard(const QString& folder) : previous_(QDir::currentPath()) {
    QDir::setCurrent(folder);
  }
  ~TCurrentFolderGuard() { QDir::setCurrent(previous_); }
  TCurrentFolderGuard(const TCurrentFolderGuard&) = delete;
  TCurrentFolderGuard& operator=(const TCurrentFolderGuard&) = delete;

 private:
  QString previous_;
};

}  // namespace halvora::testing
