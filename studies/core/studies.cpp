/*
 * Holds the table of studies and the functions that look them up: each dating method is a
 * TStudyDescriptor with its names, menu placement, columns, axes, fit, exercise generator, answer
 * and sheet cells, and kStudies lists them by index. The fit functions check the points, fit a
 * line and turn its slope into an age for the descriptors' Fit field. Exercise codes join a
 * study's two-letter prefix to four signs: MakeCode builds them from entropy, NormalizeCode reads
 * typed ones back, and GenerateExercise seeds its generator from the code, so the draws depend on
 * the code.
 */
#include "studies/core/studies.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/format.h"
#include "studies/core/argon_steps.h"
#include "studies/core/concordia.h"
#include "studies/core/fit_results.h"
#include "studies/core/generator.h"
#include "studies/core/isochron_fit.h"
#include "studies/core/parent_daughter.h"
#include "studies/core/results_table.h"
#include "studies/core/worked_calculation.h"

namespace halvora {

namespace {

// Built on first use and shared by every later lead fit, so the 10000 ratios are computed once.
const TPbSlopeTable& LeadSlopes() {
  static const TPbSlopeTable table;
  return table;
}

TFitResults FitRbSr(const TFitInput& input) {
  // A reason from WhyNoLine ends the fit before any line is tried.
  if (const std::optional<QString> why = WhyNoLine(input.Points)) return NoLine(*why);
  const std::optional<TLineFit> line = FitLine(input);
  if (!line) return NoLine(NoLeastSquaresLine());
  const double m = line->Slope;
  TSlopeAge age;
  // Only a positive slope gives an age, and it gets a 2σ only when the fit is York, so
  // SlopeTwoSigma is dereferenced only then.
  if (m > 0)
    age = SlopeAge(RbSrAge(m),
                   line->York ? std::optional<double>(RbSrAgeSigma(m, *SlopeTwoSigma(*line)))
                              : std::nullopt,
                   QStringLiteral("####0.## Ma"));
  else
    age.Problem = QStringLiteral(
        "Pente négative ou nulle\u00a0: aucun âge ne donne cette droite (sur une isochrone, "
        "87Sr/86Sr croît avec 87Rb/86Sr)");
  // The worked calculation gets the slope even when no age came out.
  return DescribeIsochron(*line, input.ErrorsShown, true, age, WorkedRbSr(m, SlopeTwoSigma(*line)));
}

TFitResults FitLead(const TFitInput& input) {
  if (const std::optional<QString> why = WhyNoLine(input.Points)) return NoLine(*why);
  const std::optional<TLineFit> line = FitLine(input);
  if (!line) return NoLine(NoLeastSquaresLine());
  const TPbSlopeTable& table = LeadSlopes();
  const double m = line->Slope;
  TSlopeAge age;
  // Age is empty both below table[0] and where no age reaches the slope; the message tells the two
  // cases apart.
  if (const std::optional<double> ma = table.Age(m)) {
    age = SlopeAge(*ma,
                   line->York ? std::optional<double>(PbAgeSigma(*ma, *SlopeTwoSigma(*line)))
                              : std::nullopt,
                   QStringLiteral("####0.# Ma"));
  } else {
    age.Text = QStringLiteral("Erreur");
    age.Problem = m < table[0] ? QStringLiteral("Pente inférieure à %1, sa valeur quand l'âge tend "
                                                "vers 0\u00a0: aucun âge ne donne cette droite")
                                     .arg(FormatFloat(QStringLiteral("0.000000"), table[0]))
                               : QStringLiteral("Aucun âge ne donne cette pente");
  }
  return DescribeIsochron(*line, input.ErrorsShown, false, age,
                          WorkedLead(m, SlopeTwoSigma(*line), table));
}

TFitResults FitZircons(const TFitInput& input) {
  if (const std::optional<QString> why = WhyNoLine(input.Points)) return NoLine(*why);
  // Negative ratios are refused before any fit.
  for (const TMeasuredPoint& p : input.Points)
    if (p.X < 0 || p.Y < 0)
      return NoLine(QStringLiteral(
          "Un rapport 207Pb*/235U ou 206Pb*/238U négatif ne vient d'aucun zircon\u00a0: ces "
          "points ne donnent pas d'âge."));
  std::optional<TUPbAnalysis> analysis;
  TLineFit line;
  // Zircons are analysed only when every point has its errors, and a fit from that analysis
  // becomes the line.
  if (input.EveryErrorGiven) {
    analysis = AnalyseZircons(input.Points);
    if (analysis->Fit)
      line = {analysis->Fit->Slope, analysis->Fit->Intercept, analysis->Fit, analysis->Widening};
  }
  // Without a York line, least squares replaces the analysis, unless the analysis found the
  // zircons concordant, in which case DescribeZircons gets it as it is.
  if (!line.York && !(analysis && analysis->Kind == TUPbAnalysis::TKind::Concordant)) {
    analysis.reset();
    const std::optional<TLeastSquaresLine> least = FitLeastSquares(input.Points);
    if (!least) return NoLine(NoLeastSquaresLine());
    line = {least->Slope, least->Intercept, std::nullopt};
  }
  return DescribeZircons(line, analysis);
}

// A study of a parent and its daughter `System`: its names, menu item and the item it follows,
// choice, columns, marks, axes and exercise code; its fit, samples, answer and, with CHUR, model
// ages are the system's.
template <const TParentDaughter& System>
TStudyDescriptor ParentDaughter(TStudy study, int index, const char* shortName, const char* key,
                                const char* menuName, const char* menuAfter, const char* choiceName,
                                const char* x, const char* y, QStringList marks,
                                std::array<double, 4> axes, const char* prefix,
                                const char* exerciseTip) {
  using TModelAges = QString (*)(int, double, double);
  // A captureless lambda converts to a plain function pointer; it can use System because that is a
  // template argument, not a capture.
  const TModelAges modelAges = [](int row, double px, double py) {
    return ModelAgesText(row, px, py, System);
  };
  const QString name = QString::fromUtf8(shortName), method = QStringLiteral("Méthode ") + name;
  const QString xName = QString::fromUtf8(x), yName = QString::fromUtf8(y);
  // ModelAges is set only for a system with CHUR; the Fit, Generate and Answer lambdas bind the
  // system in the same way as modelAges.
  return {
      .Study = study,
      .Name = method,
      .ShortName = name,
      .Key = QString::fromUtf8(key),
      .Index = index,
      .MenuObjectName = menuName,
      .MenuCaption = QStringLiteral("Tableau ") + name,
      .MenuAfter = menuAfter,
      .ChoiceObjectName = choiceName,
      .ChoiceCaption = method,
      .ChoiceTip = QStringLiteral("Colonnes %1, %2, leurs σ et ρ\u00a0: l'isochrone %3")
                       .arg(xName, yName, name),
      .ExerciseCaption = method,
      .ExerciseTip = QString::fromUtf8(exerciseTip),
      .XName = xName,
      .YName = yName,
      .ErrorHeadings = {QStringLiteral("σ X"), QStringLiteral("σ Y"), QStringLiteral("ρ")},
      .HeadingMarks = std::move(marks),
      .HeadingExcludes = {},
      .XMin = axes[0], .XMax = axes[1], .YMin = axes[2], .YMax = axes[3],
      .ShowsInitialRatio = true,
      .OnConcordia = false,
      .GuidePage = QStringLiteral("tableau.htm#autres-isochrones"),
      .Fit = [](const TFitInput& i) { return FitParentDaughter(i, System); },
      .ModelAges = System.Chur ? modelAges : nullptr,
      .CodePrefix = QString::fromLatin1(prefix),
      .Generate = [](TExercise& e, TGenerator& g) { GenerateParentDaughter(e, g, System); },
      .Answer = [](const TExercise& e) { return ParentDaughterAnswer(e, System); },
      .SheetHeadings = {yName + QStringLiteral(" initial")},
      .SheetCells = ParentDaughterSheetCells,
  };
}

// Ordered by Index 0 to 7; each table's MenuAfter names the previous table's MenuObjectName, so
// the menu items follow one another from TableauPb1 to TableauArAr1.
const std::array<TStudyDescriptor, 8> kStudies{{
    {
        .Study = TStudy::RbSr,
        .Name = QStringLiteral("Méthode Rb-Sr"),
        .ShortName = QStringLiteral("Rb-Sr"),
        .Key = QStringLiteral("rbsr"),
        .Index = 0,
        .MenuObjectName = "Tableau1",
        .MenuCaption = QStringLiteral("&Tableau Rb -Sr"),
        .MenuAfter = "mthodeRbSr1",
        .ChoiceObjectName = "RbSr",
        .ChoiceCaption = QStringLiteral("Méthode Rb-Sr"),
        .ChoiceTip = QStringLiteral("Colonnes 87Rb/86Sr, 87Sr/86Sr, leurs σ et ρ\u00a0: l'isochrone Rb-Sr"),
        .ExerciseCaption = QStringLiteral("Méthode Rb-Sr"),
        .ExerciseTip =
            QStringLiteral("Des roches totales ou des minéraux datés par l'isochrone Rb-Sr"),
        .XName = QStringLiteral("87Rb/86Sr"),
        .YName = QStringLiteral("87Sr/86Sr"),
        .ErrorHeadings = {QStringLiteral("σ X"), QStringLiteral("σ Y"), QStringLiteral("ρ")},
        .HeadingMarks = {QStringLiteral("87Rb"), QStringLiteral("87Sr")},
        .XMin = 0, .XMax = 30, .YMin = 0.7, .YMax = 0.85,
        .ShowsInitialRatio = true,
        .OnConcordia = false,
        .GuidePage = QStringLiteral("tableau.htm"),
        .Fit = FitRbSr,
        .CodePrefix = QStringLiteral("RB"),
        .Generate = GenerateRbSrSamples,
        .Answer = RbSrAnswer,
        .SheetHeadings = {QStringLiteral("87Sr/86Sr initial")},
        .SheetCells = RbSrSheetCells,
    },
    {
        .Study = TStudy::PbPb,
        .Name = QStringLiteral("Méthode Pb-Pb"),
        .ShortName = QStringLiteral("Pb-Pb"),
        .Key = QStringLiteral("pbpb"),
        .Index = 1,
        .MenuObjectName = "TableauPb1",
        .MenuCaption = QStringLiteral("Tableau Pb"),
        .MenuAfter = "UetPb1",
        .ChoiceObjectName = "UrPb",
        .ChoiceCaption = QStringLiteral("Méthode Pb-Pb"),
        .ChoiceTip = QStringLiteral("Colonnes 206Pb/204Pb, 207Pb/204Pb, leurs σ et ρ\u00a0: l'isochrone plomb-plomb"),
        .ExerciseCaption = QStringLiteral("Méthode Pb-Pb"),
        .ExerciseTip =
            QStringLiteral("Des échantillons datés par l'isochrone des isotopes du plomb"),
        .XName = QStringLiteral("206Pb/204Pb"),
        .YName = QStringLiteral("207Pb/204Pb"),
        .ErrorHeadings = {QStringLiteral("σ X"), QStringLiteral("σ Y"), QStringLiteral("ρ")},
        .HeadingMarks = {QStringLiteral("206Pb"), QStringLiteral("207Pb")},
        .HeadingExcludes = {QStringLiteral("235U"), QStringLiteral("238U")},
        .XMin = 0, .XMax = 300, .YMin = 0, .YMax = 200,
        .ShowsInitialRatio = false,
        .OnConcordia = false,
        .GuidePage = QStringLiteral("tableau.htm"),
        .Fit = FitLead,
        .CodePrefix = QStringLiteral("PB"),
        .Generate = GenerateLeadSamples,
        .Answer = LeadAnswer,
        .SheetHeadings = {QStringLiteral("206Pb/204Pb init."), QStringLiteral("207Pb/204Pb init.")},
        .SheetCells = LeadSheetCells,
    },
    {
        .Study = TStudy::UPb,
        .Name = QStringLiteral("Méthode U-Pb (concordia)"),
        .ShortName = QStringLiteral("U-Pb"),
        .Key = QStringLiteral("upb"),
        .Index = 2,
        .MenuObjectName = "TableauUPb1",
        .MenuCaption = QStringLiteral("Tableau U-Pb"),
        .MenuAfter = "TableauPb1",
        .ChoiceObjectName = "UPb",
        .ChoiceCaption = QStringLiteral("Méthode U-Pb (concordia)"),
        .ChoiceTip =
            QStringLiteral("Colonnes 207Pb/235U, 206Pb/238U et ρ\u00a0: les zircons et la concordia"),
        .ExerciseCaption = QStringLiteral("Méthode U-Pb (zircons)"),
        .ExerciseTip =
            QStringLiteral("Des zircons qui ont perdu du plomb, datés par la discordia"),
        .XName = QStringLiteral("207Pb/235U"),
        .YName = QStringLiteral("206Pb/238U"),
        .ErrorHeadings = {QStringLiteral("σ X"), QStringLiteral("σ Y"), QStringLiteral("ρ")},
        .HeadingMarks = {QStringLiteral("235U"), QStringLiteral("238U")},
        .XMin = 0, .XMax = 20, .YMin = 0, .YMax = 0.7,
        .ShowsInitialRatio = false,
        .OnConcordia = true,
        .GuidePage = QStringLiteral("tableau.htm#zircons"),
        .Fit = FitZircons,
        .CodePrefix = QStringLiteral("UP"),
        .Generate = GenerateZircons,
        .Answer = ZirconAnswer,
        .SheetHeadings = {QStringLiteral("Perte de Pb (Ma)")},
        .SheetCells = ZirconSheetCells,
    },
    ParentDaughter<kSmNd>(TStudy::SmNd, 3, "Sm-Nd", "smnd", "TableauSmNd1", "TableauUPb1", "SmNd",
                          "147Sm/144Nd", "143Nd/144Nd", {"147Sm", "143Nd"},
                          {0, 0.35, 0.505, 0.52}, "SM",
                          "Des roches ou des minéraux datés par l'isochrone samarium-néodyme"),
    ParentDaughter<kLuHf>(TStudy::LuHf, 4, "Lu-Hf", "luhf", "TableauLuHf1", "TableauSmNd1", "LuHf",
                          "176Lu/177Hf", "176Hf/177Hf", {"176Lu", "176Hf"}, {0, 0.6, 0.28, 0.29},
                          "LU", "Des roches ou des minéraux datés par l'isochrone lutécium-hafnium"),
    ParentDaughter<kReOs>(TStudy::ReOs, 5, "Re-Os", "reos", "TableauReOs1", "TableauLuHf1", "ReOs",
                          "187Re/188Os", "187Os/188Os", {"187Re", "187Os"}, {0, 700, 0, 15}, "RE",
                          "Des sulfures ou des roches datés par l'isochrone rhénium-osmium"),
    ParentDaughter<kKCa>(TStudy::KCa, 6, "K-Ca", "kca", "TableauKCa1", "TableauReOs1", "KCa",
                         "40K/44Ca", "40Ca/44Ca", {"40K", "40Ca"}, {0, 70, 45, 180}, "KC",
                         "Des minéraux riches en potassium datés par l'isochrone potassium-calcium"),
    {
        .Study = TStudy::ArAr,
        .Name = QStringLiteral("Méthode Ar-Ar (paliers)"),
        .ShortName = QStringLiteral("Ar-Ar (paliers)"),
        .Key = QStringLiteral("arar"),
        .Index = 7,
        .MenuObjectName = "TableauArAr1",
        .MenuCaption = QStringLiteral("Tableau Ar-Ar (paliers)"),
        .MenuAfter = "TableauKCa1",
        .ChoiceObjectName = "ArArPaliers",
        .ChoiceCaption = QStringLiteral("Méthode Ar-Ar (paliers)"),
        .ChoiceTip = QStringLiteral(
            "Par palier de chauffe : 39Ar/40Ar, 36Ar/40Ar, leurs σ et ρ, l'39Ar libéré, J et "
            "son σ : le spectre d'âge, son plateau et l'isochrone inverse"),
        .ExerciseCaption = QStringLiteral("Méthode Ar-Ar (paliers)"),
        .ExerciseTip =
            QStringLiteral("Un minéral chauffé palier par palier, daté par le plateau de son spectre"),
        .XName = QStringLiteral("39Ar/40Ar"),
        .YName = QStringLiteral("36Ar/40Ar"),
        .ErrorHeadings = {QStringLiteral("σ X"), QStringLiteral("σ Y"), QStringLiteral("ρ"),
                          QStringLiteral("39Ar"), QStringLiteral("J"), QStringLiteral("σ J")},
        .ErrorsAlways = true,
        .HeadingMarks = {QStringLiteral("39Ar/40Ar"), QStringLiteral("36Ar/40Ar")},
        .HeadingExcludes = {},
        .XMin = 0, .XMax = 100, .YMin = 0, .YMax = 3000,
        .XTitle = QStringLiteral("39Ar cumulé (%)"),
        .YTitle = QStringLiteral("Âge apparent (Ma)"),
        .SlopeCaption = QStringLiteral("40Ar*/39Ar ="),
        .ShowsInitialRatio = false,
        .OnConcordia = false,
        .GuidePage = QStringLiteral("tableau.htm#paliers"),
        .Spectrum = SpectrumOfRows,
        .Fit = FitArgonSteps,
        .CodePrefix = QStringLiteral("AR"),
        .Generate = GenerateArgonSteps,
        .Answer = ArgonStepsAnswer,
        .SheetHeadings = {QStringLiteral("J")},
        .SheetCells = ArgonStepsSheetCells,
    },
}};

constexpr char kSigns[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";  // 32 signs
// Four signs of 5 bits each give 2²⁰ codes per study.
constexpr int kCodeSigns = 4;

}  // namespace

std::span<const TStudyDescriptor> Studies() {
  return kStudies;
}

const TStudyDescriptor& Describe(TStudy study) {
  for (const TStudyDescriptor& d : kStudies)
    if (d.Study == study) return d;
  return kStudies.front();  // every value of TStudy has its descriptor
}

std::optional<TStudy> StudyAt(int index) {
  for (const TStudyDescriptor& d : kStudies)
    if (d.Index == index) return d.Study;
  return std::nullopt;
}

std::optional<TStudy> StudyOfHeadings(const QStringList& headings) {
  const QString all = headings.join(QLatin1Char(' '));
  // A mark counts when it appears anywhere in the joined headings, even inside a longer heading.
  const auto holds = [&all](const QStringList& marks) {
    return std::any_of(marks.begin(), marks.end(),
                       [&all](const QString& mark) { return all.contains(mark); });
  };
  // The first match wins; Pb-Pb excludes 235U and 238U because U-Pb headings such as "207Pb/235U"
  // contain its marks.
  for (const TStudyDescriptor& d : kStudies)
    if (holds(d.HeadingMarks) && !holds(d.HeadingExcludes)) return d.Study;
  return std::nullopt;
}

QString HeadingTip(const TStudyDescriptor& study, int column) {
  QString what;
  switch (column) {
    case 0: what = QStringLiteral("Le rapport %1, en X").arg(study.XName); break;
    case 1: what = QStringLiteral("Le rapport %1, en Y").arg(study.YName); break;
    case 2: what = QStringLiteral("σ X\u00a0: l'écart-type (1σ) de %1, en valeur absolue").arg(study.XName); break;
    case 3: what = QStringLiteral("σ Y\u00a0: l'écart-type (1σ) de %1, en valeur absolue").arg(study.YName); break;
    case 4:
      what = QStringLiteral("ρ\u00a0: la corrélation des erreurs sur X et sur Y, de −1 à 1 (vide\u00a0: 0)");
      break;
    case 5:
      what = QStringLiteral("39Ar\u00a0: l'argon 39 libéré par le palier, en % ou en toute unité (les "
                            "parts du spectre en sont tirées)");
      break;
    case 6:
      what = QStringLiteral("J\u00a0: le facteur de l'irradiation, tapé au premier palier (une ligne "
                            "sans J prend celui du dessus)");
      break;
    default:
      what = QStringLiteral("σ J\u00a0: l'écart-type (1σ) de J, en valeur absolue (vide\u00a0: 0)");
  }
  // The study's headings in typing order, with its X and Y names shortened, e.g. "87Rb/86Sr"
  // becomes "X".
  QString order = study.Headings(true).join(QStringLiteral(", "));
  return what + QStringLiteral(
                    ".\nLa saisie suit l'ordre %1\u00a0; un fichier ou des lignes collées avec "
                    "leurs titres sont lus par le nom de chaque colonne.")
                    .arg(order.replace(study.XName, QStringLiteral("X")).replace(study.YName, QStringLiteral("Y")));
}

std::optional<QString> NormalizeCode(const QString& text) {
  QString code;
  // Upper case, without spaces or hyphens; e.g. "rb-0a1l" becomes "RB0A11" and comes back as
  // "RB-0A11".
  for (QChar c : text.toUpper()) {
    if (c.isSpace() || c == QLatin1Char('-')) continue;
    // The look-alikes read as digits among the signs, not in the study's two letters ("LU").
    if (code.size() >= 2 && c == QLatin1Char('O')) c = QLatin1Char('0');
    if (code.size() >= 2 && (c == QLatin1Char('I') || c == QLatin1Char('L'))) c = QLatin1Char('1');
    code += c;
  }
  // Six characters with a known prefix, then only signs from kSigns.
  if (code.size() != 2 + kCodeSigns || !StudyOfCode(code)) return std::nullopt;
  for (QChar c : code.mid(2))
    if (c.unicode() > 127 || !std::strchr(kSigns, char(c.unicode()))) return std::nullopt;
  return code.left(2) + QLatin1Char('-') + code.mid(2);
}

std::optional<TStudy> StudyOfCode(const QString& code) {
  for (const TStudyDescriptor& d : kStudies)
    if (code.startsWith(d.CodePrefix)) return d.Study;
  return std::nullopt;
}

QString MakeCode(TStudy study, std::uint64_t entropy) {
  QString code = Describe(study).CodePrefix + QLatin1Char('-');
  for (int i = 0; i < kCodeSigns; ++i) {
    // The low 5 bits choose each sign, lowest first, so only 20 bits of entropy are used.
    code += QLatin1Char(kSigns[entropy & 31]);
    entropy >>= 5;
  }
  return code;
}

QStringList ClassCodes(const QString& classCode, int count) {
  QStringList codes;
  const std::optional<TStudy> study = StudyOfCode(classCode);
  // An unknown prefix, or a count of 0 or less, gives an empty list.
  if (!study) return codes;
  // The seed differs from the one GenerateExercise takes from the same code.
  TGenerator generator(SeedOfCode(classCode) ^ 0x5eed);
  while (codes.size() < count) {
    const QString code = MakeCode(*study, generator.Next());
    if (!codes.contains(code)) codes << code;  // 2²⁰ codes: a repeat is rare, and skipped
  }
  return codes;
}

TExercise GenerateExercise(const QString& code, TExerciseSettings settings) {
  // A known prefix in the code overrides the settings' study; an unknown one keeps it.
  settings.Study = StudyOfCode(code).value_or(settings.Study);
  settings.Samples = std::clamp(settings.Samples, 3, 30);
  settings.Precision = std::clamp(settings.Precision, 0.0, 0.02);
  TExercise e;
  e.Code = code;
  e.Settings = settings;
  TGenerator g(SeedOfCode(code));
  // The draws, in this order for good: the age, then the study's samples.
  e.AgeMa = 1000 * (settings.AgeMinGa + (settings.AgeMaxGa - settings.AgeMinGa) * g.Uniform());
  // The study's samples come from the same generator, after the age.
  Describe(settings.Study).Generate(e, g);
  return e;
}

QList<QStringList> ExerciseRows(const TExercise& exercise, bool withErrors) {
  QList<QStringList> rows;
  const double p = exercise.Settings.Precision;
  // Two values, then σ X and σ Y from 4 columns, ρ from 5, and the furnace columns from 8.
  const int columns = Describe(exercise.Settings.Study).Columns(withErrors);
  for (const TGeneratedSample& s : exercise.Samples) {
    QStringList row{MeasuredText(s.X, p), MeasuredText(s.Y, p)};
    if (columns >= 4) row << FloatToStrGeneral(s.SigmaX, 2, 0) << FloatToStrGeneral(s.SigmaY, 2, 0);
    if (columns >= 5) row << FloatToStrGeneral(s.Rho, 4, 0);
    // The furnace steps: each step's ³⁹Ar, and J with its σ on the first.
    if (columns >= 8)
      row << FormatFloat(QStringLiteral("0.00"), s.Ar39)
          << (rows.isEmpty() ? FloatToStrGeneral(exercise.J, 6, 0) : QString())
          << (rows.isEmpty() ? FloatToStrGeneral(exercise.JSigma, 2, 0) : QString());
    // Appending after the row is built keeps rows empty while the first row is formatted, which is
    // what puts J on that row alone.
    rows << row;
  }
  return rows;
}

}  // namespace halvora
