#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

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
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
    prefs::SetEnabled(true);
  }
  void TearDown() override {
    Quit();
    prefs::SetEnabled(false);
  }
  void Start() {
    Quit();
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
