// Shows the results table with five samples of each study, fitted, in each of its views, and
// prints its table and graph into PDF files, to look at them (run under Xvfb):
//   look_at_results OUTPUT_FOLDER [WIDTH HEIGHT]
// (the window 1280 × 760 unless a size is given).

#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/preferences.h"
#include "studies/results_window.h"
#include "tools/typed_samples.h"
#include "tools/window_pictures.h"

using namespace halvora;

namespace {

// The desktop of the program, whose printer writes PDF files into the output folder.
class TPdfDesktop final : public TDesktop {
 public:
  TPdfDesktop(TDesktop& qt, QString folder) : qt_(qt), folder_(std::move(folder)) {}
  // Messages are kept to be looked at, and answered Yes.
  TModalResult MessageBox(const QString& text, TMsgIcon, TMsgButtons buttons) override {
    LastMessage = text;
    return buttons == TMsgButtons::Ok ? TModalResult::Ok : TModalResult::Yes;
  }
  bool StartCalculator() override { return false; }
  bool OpenDocument(const QString&) override { return false; }
  QStringList DataFolders() override { return qt_.DataFolders(); }
  void SetClipboardImage(const QImage&) override {}
  void SetClipboardText(const QString&) override {}
  QString ReadClipboardText() override { return QString(); }
  std::optional<QFont> ChooseFont(const QFont&) override { return std::nullopt; }
  std::optional<QColor> ChooseColor(const QColor&) override { return std::nullopt; }
  std::optional<TSaveAnswer> SaveFileName(const TSaveRequest&) override {
    return TSaveAnswer{QDir(folder_).filePath(NextName), 0};
  }
  std::optional<QString> OpenFileName(const QString&, const QStringList&,
                                      const QString&) override {
    return std::nullopt;
  }
  std::unique_ptr<TPrinter> DefaultPrinter() override { return PdfPrinter(NextName); }
  std::unique_ptr<TPrinter> PdfPrinter(const QString& name) override {
    return qt_.PdfPrinter(QDir(folder_).filePath(name));
  }
  bool PreviewPrint(const TPrintPages&) override { return true; }  // printed without a look
  QString NextName, LastMessage;

 private:
  TDesktop& qt_;
  QString folder_;
};

void Save(QWidget& widget, const QString& folder, const QString& name) {
  tools::SaveWindow(widget, folder, name);
}

}  // namespace

int main(int argc, char** argv) {
  THalvoraApplication application(argc, argv);
  halvora::prefs::SetEnabled(false);  // pictures of the defaults, the user's settings untouched
  application.LoadFrenchTranslation();
  const QString folder = tools::OutputFolder(argc, argv, "look_at_results");
  if (folder.isEmpty()) return 2;
  TPdfDesktop desktop(Desktop(), folder);
  InstallDesktop(&desktop);
  const QSize size = argc >= 4 ? QSize(QString::fromLocal8Bit(argv[2]).toInt(),
                                       QString::fromLocal8Bit(argv[3]).toInt())
                               : QSize(1280, 760);

  struct TSampleStudy {
    halvora::TStudy Type;
    const char* Name;
    std::vector<tools::TSample> Samples;
  };
  const TSampleStudy studies[] = {
      {TStudy::RbSr,
       "rbsr",
       {{"0.52", "0.7114", "0.02", "0.0004"},
        {"2.1", "0.7338", "0.06", "0.0005"},
        {"4.9", "0.7736", "0.15", "0.0008"},
        {"9.8", "0.8432", "0.3", "0.001"},
        {"14.6", "0.9114", "0.45", "0.0012"}}},
      {TStudy::PbPb,
       "pb",
       {{"18.2", "15.62", "0.3", "0.2"},
        {"19.9", "16.66", "0.3", "0.2"},
        {"23.4", "18.83", "0.4", "0.25"},
        {"31.7", "23.95", "0.5", "0.3"},
        {"42.5", "30.62", "0.6", "0.35"}}},
  };
  for (const TSampleStudy& study : studies) {
    TTableau table;
    table.resize(size);
    table.Study = study.Type;
    table.ConfigureTable();
    table.show();
    const QString name = QString::fromLatin1(study.Name);
    // With the errors: York's fit, the crosses, the worked calculation.
    table.Incertitudes1->trigger();
    tools::TypeSamples(table, study.Samples);
    Save(table, folder, name + QStringLiteral("_incertitudes"));
    table.Incertitudes1->trigger();
    table.PlotTable();
    Save(table, folder, name + QStringLiteral("_tout"));
    table.Tableau3Click();
    Save(table, folder, name + QStringLiteral("_tableau"));
    table.Graphe1Click();
    Save(table, folder, name + QStringLiteral("_graphe"));
    table.TableauetgrClick();
    desktop.NextName = name + QStringLiteral("_graphique.pdf");
    table.Graphique1Click();
    // Enough rows for two pages.
    TStringGrid& grid = *table.StringGrid1;
    const int rows = grid.RowCount();
    grid.SetRowCount(rows + 60);
    for (int r = rows - 1; r < grid.RowCount() - 1; ++r) {
      grid.SetCell(0, r, QString::number(r));
      grid.SetCell(1, r, QString::number(r * 2));
    }
    desktop.NextName = name + QStringLiteral("_tableau.pdf");
    table.Tout2Click();
  }

  // A class exercise: the dialog, the measurements fitted, the check, the teacher's sheet.
  TTableau table;
  table.resize(size);
  table.ConfigureTable();
  table.show();
  table.Incertitudes1->trigger();
  table.ExerciceDialog->Set(TExerciseSettings{}, QStringLiteral("RB-7K3Q"));
  table.ExerciceDialog->show();
  Save(*table.ExerciceDialog, folder, QStringLiteral("exercice_dialogue"));
  table.ExerciceDialog->hide();
  for (QDialog* dialog : std::initializer_list<QDialog*>{table.Choix_T, table.FeuilleDialog}) {
    dialog->show();
    Save(*dialog, folder, dialog->objectName());
    dialog->hide();
  }
  QTimer::singleShot(0, [&table] {
    table.ExerciceDialog->CodeEdit->setText(QStringLiteral("RB-M4X2"));
    table.ExerciceDialog->OKBtn->click();
  });
  table.Nouvellesmesures1Click();
  table.Ajuster1Click();
  Save(table, folder, QStringLiteral("exercice_ajuste"));
  table.Verifiermonage1Click();
  QMessageBox check(QMessageBox::Information, QStringLiteral("Information"), desktop.LastMessage,
                    QMessageBox::Ok);
  check.show();
  Save(check, folder, QStringLiteral("exercice_verification"));
  check.hide();
  QTimer::singleShot(0, [&table] {
    table.FeuilleDialog->Eleves->setValue(12);
    table.FeuilleDialog->OKBtn->click();
  });
  desktop.NextName = QStringLiteral("exercice_feuille.pdf");
  table.Feuilleduprofesseur1Click();

  // Furnace steps: an Ar-Ar exercise, its spectrum, plateau and worked calculation.
  TTableau steps;
  steps.resize(size);
  steps.Study = TStudy::ArAr;
  steps.ConfigureTable();
  steps.show();
  QTimer::singleShot(0, [&steps] {
    steps.ExerciceDialog->CodeEdit->setText(QStringLiteral("AR-M4X2"));
    steps.ExerciceDialog->OKBtn->click();
  });
  steps.Nouvellesmesures1Click();
  steps.Ajuster1Click();
  steps.Recadrerlegraphique1Click();
  Save(steps, folder, QStringLiteral("arar_exercice"));

  // A cell that is no number, marked, and the editor open on the cell below it.
  TTableau faulty;
  faulty.resize(size);
  faulty.Study = TStudy::RbSr;
  faulty.ConfigureTable();
  faulty.show();
  tools::TypeSamples(faulty, {{"0.52", "0.7114"}, {"2.1x", "0.7338"}, {"4.9", "0.7736"}});
  faulty.StringGrid1->SetCurrentCell(1, 3);
  faulty.StringGrid1->ShowEditor();
  Save(faulty, folder, QStringLiteral("rbsr_case_fausse"));
  InstallDesktop(nullptr);
  return 0;
}
