/*
 * Exercises the application and desktop layer. An exception escaping an event handler is shown as
 * an error message and the program carries on. PDF output replaces its target only after a
 * finished job and reports why when it cannot. French translations cover texts that Qt's own
 * catalogues leave out, and a file-dialog filter yields its extension. TFakeDesktop records the
 * messages shown to the user, and TSmallDisk gives a small file system that can be filled.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPainter>
#include <QTemporaryDir>
#include <stdexcept>

#include "platform/application.h"
#include "platform/errors.h"
#include "support/fake_desktop.h"
#include "support/small_disk.h"

namespace halvora {
namespace {

class TThrowingObject : public QObject {
 public:
  bool event(QEvent* event) override {
    // Thrown during event dispatch, so it must be caught somewhere between the handler and the
    // caller of sendEvent.
    if (event->type() == QEvent::User) throw EPlotError("Invalid axis range");
    return QObject::event(event);
  }
};

TEST(Application, ReportsAnEscapingErrorAndGoesOn) {
  testing::TFakeDesktop desktop;
  desktop.ExpectMessage();
  TThrowingObject object;
  QEvent event(QEvent::User);
  // sendEvent returns false for the event whose handler threw. The message shown carries the
  // error's own text and the error icon.
  EXPECT_FALSE(QApplication::sendEvent(&object, &event));
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("Invalid axis range"));
  EXPECT_EQ(desktop.Messages[0].Icon, TMsgIcon::Error);
}

// Empty when the file cannot be opened, so a missing file and an empty one compare alike.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Desktop, APdfFileIsReplacedOnlyByAJobThatEnded) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("impression.pdf"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("ancien");
  }
  {
    // A job given up half-way: the old file as it was, nothing left beside it.
    const std::unique_ptr<TPrinter> printer = Desktop().PdfPrinter(path);
    // The printer leaves scope without EndDoc, so the job is abandoned. The old contents must
    // stay, and the folder must hold a single file, with nothing left beside it.
    QPainter* painter = printer->BeginDoc();
    ASSERT_NE(painter, nullptr);
    painter->drawText(100, 100, QStringLiteral("Résultats"));
  }
  EXPECT_EQ(Contents(path), QByteArray("ancien"));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
  {
    const std::unique_ptr<TPrinter> printer = Desktop().PdfPrinter(path);
    QPainter* painter = printer->BeginDoc();
    ASSERT_NE(painter, nullptr);
    painter->drawText(100, 100, QStringLiteral("Résultats"));
    EXPECT_TRUE(printer->EndDoc());
  }
  // Every PDF file opens with %PDF. The count of one shows that the finished job left no extra
  // file next to the target.
  EXPECT_TRUE(Contents(path).startsWith("%PDF"));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

TEST(Desktop, APdfFileOnAFullDiskLeavesTheOldOneAndSaysWhy) {
  testing::TSmallDisk disk;
  if (!disk.Mounted()) GTEST_SKIP() << "no file system can be mounted here";
  const QString path = disk.Path("impression.pdf");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("ancien");
  }
  disk.Fill();
  const std::unique_ptr<TPrinter> printer = Desktop().PdfPrinter(path);
  QPainter* painter = printer->BeginDoc();
  ASSERT_NE(painter, nullptr);
  // Two hundred lines give the output more bytes than the filled disk can take.
  for (int i = 0; i < 200; ++i) painter->drawText(100, 100 + i, QStringLiteral("Résultats %1").arg(i));
  EXPECT_FALSE(printer->EndDoc());
  EXPECT_EQ(printer->Failure(), QStringLiteral("le disque est plein"));
  EXPECT_EQ(Contents(path), QByteArray("ancien"));
}

TEST(Desktop, APdfNeverReplacesWhatIsNoRegularFile) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("impression.pdf"));
  // The target is a symbolic link to a device. The job must fail, name the device in its message
  // and leave the link itself in place.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path));
  const std::unique_ptr<TPrinter> printer = Desktop().PdfPrinter(path);
  QPainter* painter = printer->BeginDoc();
  ASSERT_NE(painter, nullptr);
  painter->drawText(100, 100, QStringLiteral("Résultats"));
  EXPECT_FALSE(printer->EndDoc());
  EXPECT_TRUE(printer->Failure().contains(QStringLiteral("périphérique")));
  EXPECT_TRUE(QFileInfo(path).isSymLink());
  // QDir::System is added so that the link to a device file is counted, which QDir::Files alone
  // would not list.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System).size(), 1);
}

TEST(Application, SpeaksFrenchEvenWhereQtsCataloguesDoNot) {
  auto* application = static_cast<THalvoraApplication*>(QCoreApplication::instance());
  application->LoadFrenchTranslation();
  // Qt's own catalogue, and the file dialog's "Folder" column it leaves in English.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Ouvrir"));
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"),
            QStringLiteral("Dossier"));
  // A text with no translation comes back as given.
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Nothing known"),
            QStringLiteral("Nothing known"));
}

TEST(Desktop, AFilterNamesTheExtensionOfANameWithout) {
  EXPECT_EQ(SuffixOfFilter(QStringLiteral("Fichier SVG (*.svg)")), QStringLiteral("svg"));
  // The first pattern's extension is returned in the case it is written. A bare * names no
  // extension at all.
  EXPECT_EQ(SuffixOfFilter(QStringLiteral("texte (*.txt *.TXT)")), QStringLiteral("txt"));
  EXPECT_EQ(SuffixOfFilter(QStringLiteral("autre (*)")), QString());
}

}  // namespace
}  // namespace halvora
