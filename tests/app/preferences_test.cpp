#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "app/main_window.h"
#include "app/playback.h"
#include "app/program.h"
#include "platform/preferences.h"
#include "studies/exercise_dialog.h"
#include "studies/results_window.h"
#include "support/guards.h"

namespace halvora {
namespace {

// The program's windows made and unmade as at a start and a quit, remembering on, over a settings
// folder of the test's own.
class Remembering : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs::SetFolder(folder_.path());
    prefs::SetEnabled(true);
  }
  void TearDown() override {
    Quit();
    prefs::SetEnabled(false);
  }
  void Start() {
    Quit();
    prefs::SetFolder(folder_.path());  // a program that starts reads its settings
    forms_ = CreateForms();
    main_ = qobject_cast<TForm1*>(forms_[0]);
    results_ = qobject_cast<TTableau*>(forms_[3]);
  }
  void Quit() {
    for (QWidget* form : forms_) form->hide();  // as at a quit: each window says where it was
    qDeleteAll(forms_);
    forms_.clear();
  }
  testing::TDecimalSeparatorGuard comma_{QLatin1Char(',')};
  QTemporaryDir folder_;
  QList<QWidget*> forms_;
  TForm1* main_ = nullptr;
  TTableau* results_ = nullptr;
};

TEST_F(Remembering, TheChoicesOfASessionComeBackAtTheNext) {
  Start();
  EXPECT_FALSE(main_->Grandformat1->isChecked());
  main_->Couleurscontrastees1->trigger();
  main_->Grandformat1->trigger();
  main_->Playback->Vitesse->setCurrentIndex(2);
  results_->Incertitudes1->trigger();
  results_->show();
  results_->setGeometry(40, 50, 700, 500);
  TExerciseSettings settings;
  settings.Study = TStudy::UPb;
  settings.Samples = 12;
  results_->ExerciceDialog->Set(settings, QStringLiteral("UP-1234"));
  results_->ExerciceDialog->accept();
  Start();
  EXPECT_TRUE(main_->Couleurscontrastees1->isChecked());
  EXPECT_TRUE(main_->Grandformat1->isChecked());
  EXPECT_EQ(main_->Playback->Vitesse->currentIndex(), 2);
  EXPECT_TRUE(results_->UncertaintiesShown());
  EXPECT_EQ(results_->ExerciceDialog->Settings().Study, TStudy::UPb);
  EXPECT_EQ(results_->ExerciceDialog->Settings().Samples, 12);
  results_->show();
  EXPECT_EQ(results_->geometry().size(), QSize(700, 500));
  // "Réglages par défaut": the defaults at once, and at the next start.
  main_->Reglagespardefaut1->trigger();
  EXPECT_FALSE(main_->Couleurscontrastees1->isChecked());
  EXPECT_FALSE(main_->Grandformat1->isChecked());
  EXPECT_EQ(main_->Playback->Vitesse->currentIndex(), 1);
  EXPECT_FALSE(results_->UncertaintiesShown());
  forms_.removeAll(results_);  // the results window closes without saying where it was
  delete results_;
  Start();
  EXPECT_FALSE(main_->Grandformat1->isChecked());
  EXPECT_EQ(main_->Playback->Vitesse->currentIndex(), 1);
  EXPECT_FALSE(results_->UncertaintiesShown());
  EXPECT_EQ(results_->ExerciceDialog->Settings().Samples, TExerciseSettings{}.Samples);
}

TEST_F(Remembering, ACorruptOrForeignSettingsFileGivesTheDefaults) {
  const QByteArray files[] = {
      QByteArray("\x00\xff\xfe garbage \x01\x02[[[=\n", 20),
      "[affichage]\ngrand_format=peut-etre\ncouleurs_contrastees=1\n[lecture]\nvitesse=7\n"
      "[tableau]\nincertitudes=@Variant(\\0\\0\\0\\x7f)\n[fenetres]\nTableau=@ByteArray(xyz)\n"
      "[exercice]\nechantillons=1000\nprecision=nan\nage_min=9\n",
      "[autre]\nprogramme=inconnu\n"};
  for (const QByteArray& bytes : files) {
    Quit();
    QDir().mkpath(QFileInfo(prefs::FilePath()).absolutePath());
    QFile file(prefs::FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    Start();
    EXPECT_FALSE(main_->Grandformat1->isChecked());
    EXPECT_FALSE(main_->Couleurscontrastees1->isChecked());
    EXPECT_EQ(main_->Playback->Vitesse->currentIndex(), 1);
    EXPECT_FALSE(results_->UncertaintiesShown());
    const TExerciseSettings s = results_->ExerciceDialog->Settings();
    EXPECT_EQ(s.Samples, TExerciseSettings{}.Samples);
    EXPECT_DOUBLE_EQ(s.Precision, TExerciseSettings{}.Precision);
    EXPECT_LE(s.AgeMinGa, s.AgeMaxGa);
    results_->resize(640, 480);
    results_->show();
    EXPECT_EQ(results_->size(), QSize(640, 480)) << "an unreadable place is not restored";
  }
}

// Writes `bytes` as the settings file.
void WriteSettings(const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(prefs::FilePath()).absolutePath());
  QFile file(prefs::FilePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

QByteArray SettingsBytes() {
  QFile file(prefs::FilePath());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(Remembering, AWindowSavedLargerThanTheScreenOpensWithinIt) {
  // A window as wide as another screen was, or as no screen is.
  for (const QSize saved : {QSize(3840, 2160), QSize(1000000, 1000000)}) {
    QWidget wide;
    wide.setGeometry(QRect(QPoint(200, 400), saved));
    const QByteArray geometry = wide.saveGeometry();
    Quit();
    {
      // The geometry written as the program writes it.
      QSettings file(prefs::FilePath(), QSettings::IniFormat);
      file.setValue(QStringLiteral("fenetres/Tableau"), geometry);
    }
    Start();
    results_->show();
    QCoreApplication::processEvents();
    const QRect screen = results_->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(results_->frameGeometry())) << saved.width();
  }
}

TEST_F(Remembering, ALongPathIsRememberedAmongTheRecentTables) {
  Start();
  QTemporaryDir documents;
  const QString folder = documents.filePath(QStringLiteral("Documents/SVT/TP datation"));
  QDir().mkpath(folder);
  const QString path = folder + QStringLiteral("/granite_rubidium_strontium_de_la_sortie.txt");
  ASSERT_GT(path.size(), 64);
  QFile table(path);
  ASSERT_TRUE(table.open(QIODevice::WriteOnly));
  table.write("87Rb/86Sr\t87Sr/86Sr\n0,52\t0,7114\n2,1\t0,7338\n");
  table.close();
  results_->OpenTable(path);
  Start();
  EXPECT_EQ(results_->RecentTables().value(0), path);
}

// Settings files that once hung, filled the memory or destroyed what they pointed to: the program
// starts on its defaults, remembers what it can, and replaces nothing that is not its own file.
TEST_F(Remembering, ASettingsFileThatIsNoFileOrTooLargeIsNeverReadAndNeverReplaced) {
  const QString path = prefs::FilePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  // A named pipe: reading it would wait for ever.
  ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  Start();
  EXPECT_FALSE(main_->Grandformat1->isChecked());
  main_->Grandformat1->trigger();
  EXPECT_TRUE(main_->Grandformat1->isChecked()) << "remembered for the session";
  QFileInfo pipe(path);
  EXPECT_FALSE(pipe.isFile()) << "the pipe is still there";
  Quit();
  QFile::remove(path);

  // A link to something that is no regular file.
  const QString fifo = folder_.filePath(QStringLiteral("tube"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(fifo, path));
  Start();
  main_->Couleurscontrastees1->trigger();
  Quit();
  EXPECT_TRUE(QFileInfo(path).isSymLink());
  EXPECT_EQ(QFileInfo(path).symLinkTarget(), fifo);
  QFile::remove(path);

  // 2 MB of keys of another program: not read, and only the program's keys written back.
  QByteArray junk("[affichage]\ngrand_format=true\n[autre]\n");
  for (int i = 0; junk.size() < 2 * 1024 * 1024; ++i) junk += "cle" + QByteArray::number(i) + "=x\n";
  WriteSettings(junk);
  Start();
  EXPECT_FALSE(main_->Grandformat1->isChecked()) << "a file that large is not read";
  main_->Couleurscontrastees1->trigger();
  Quit();
  const QByteArray written = SettingsBytes();
  EXPECT_LT(written.size(), 1024);
  EXPECT_TRUE(written.contains("couleurs_contrastees=true"));
  EXPECT_FALSE(written.contains("cle1"));

  // A file of ours with a key of another program in it: that key is not written back.
  WriteSettings("[affichage]\ngrand_format=true\n[autre]\nprogramme=inconnu\n");
  Start();
  EXPECT_TRUE(main_->Grandformat1->isChecked());
  main_->Couleurscontrastees1->trigger();
  Quit();
  EXPECT_TRUE(SettingsBytes().contains("grand_format=true"));
  EXPECT_FALSE(SettingsBytes().contains("programme"));
}

TEST_F(Remembering, ALockThatCannotBeTakenLeavesTheSessionWithoutRemembering) {
  // The lock's place taken by a folder: the lock is never had.
  QDir().mkpath(prefs::FilePath() + QStringLiteral(".lock"));
  WriteSettings("[affichage]\ngrand_format=true\n");
  Start();
  EXPECT_TRUE(main_->Grandformat1->isChecked());
  main_->Couleurscontrastees1->trigger();
  main_->Grandformat1->trigger();
  EXPECT_FALSE(main_->Grandformat1->isChecked());
  Quit();
  EXPECT_EQ(SettingsBytes(), QByteArray("[affichage]\ngrand_format=true\n"));
  Start();
  EXPECT_TRUE(main_->Grandformat1->isChecked());
}

TEST_F(Remembering, EachKindOfFileOpensInItsLastFolder) {
  QTemporaryDir tables, figures;
  prefs::SetLastFolder(QStringLiteral("tableaux"), tables.filePath(QStringLiteral("a.txt")));
  prefs::SetLastFolder(QStringLiteral("figures"), figures.filePath(QStringLiteral("b.png")));
  EXPECT_EQ(prefs::LastFolder(QStringLiteral("tableaux")), tables.path());
  EXPECT_EQ(prefs::LastFolder(QStringLiteral("figures")), figures.path());
  // A folder gone since: the documents, or home.
  const QString gone = tables.path();
  tables.remove();
  EXPECT_NE(prefs::LastFolder(QStringLiteral("tableaux")), gone);
  EXPECT_FALSE(prefs::LastFolder(QStringLiteral("pdf")).isEmpty());
}

}  // namespace
}  // namespace halvora
