#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace halvora::testing {

// A small file system of its own, when the tests may mount one (as root); removed at the end.
class TSmallDisk {
 public:
  TSmallDisk() {
    if (!folder_.isValid()) return;
    mounted_ = QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                  QStringLiteral("-o"), QStringLiteral("size=64k"),
                                  QStringLiteral("tmpfs"), folder_.path()}) == 0;
  }
  ~TSmallDisk() {
    if (mounted_) QProcess::execute(QStringLiteral("umount"), {folder_.path()});
  }
  bool Mounted() const { return mounted_; }
  QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }
  // Fills what is left of the disk.
  void Fill() const {
    QFile filler(Path("plein"));
    if (!filler.open(QIODevice::WriteOnly)) return;
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }

 private:
  QTemporaryDir folder_;
  bool mounted_ = false;
};

}  // namespace halvora::testing
