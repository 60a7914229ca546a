#include "studies/exercise.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/format.h"
#include "studies/concordia.h"
#include "studies/generator.h"
#include "studies/magma_origin.h"
#include "studies/reservoir.h"
#include "studies/results_table.h"

namespace halvora {

namespace {

constexpr char kSigns[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";  // 32 signs
constexpr int kCodeSigns = 4;

using namespace isochron;
constexpr double kEarthAgeYears = 4.55e9;
// Canyon Diablo troilite, the lead of the Earth's formation.
constexpr double kPrimordial206 = 9.307;
constexpr double kPrimordial207 = 10.294;

QString Measured(double value, double precision) {
  // Two digits beyond the precision, five at least, ten for exact values.
  const int digits =
      precision > 0 ? std::clamp(3 + int(std::ceil(-std::log10(precision))), 5, 10) : 10;
  return FloatToStrGeneral(value, digits, 0);
}

}  // namespace

std::optional<QString> NormalizeCode(const QString& text) {
  QString code;
  for (QChar c : text.toUpper()) {
    if (c.isSpace() || c == QLatin1Char('-')) continue;
    if (c == QLatin1Char('O')) c = QLatin1Char('0');
    if (c == QLatin1Char('I') || c == QLatin1Char('L')) c = QLatin1Char('1');
    code += c;
  }
  // The method's two letters went through the look-alike table too: "PB", "RB" and "UP" have
  // none.
  if (code.size() != 2 + kCodeSigns) return std::nullopt;
  const QString method = code.left(2);
  if (method != QLatin1String("RB") && method != QLatin1String("PB") &&
      method != QLatin1String("UP"))
    return std::nullopt;
  for (QChar c : code.mid(2))
    if (c.unicode() > 127 || !std::strchr(kSigns, char(c.unicode()))) return std::nullopt;
  return method + QLatin1Char('-') + code.mid(2);
}

int StudyOfCode(const QString& code) {
  if (code.startsWith(QLatin1String("UP"))) return 2;
  return code.startsWith(QLatin1String("PB")) ? 1 : 0;
}

QString MakeCode(int studyType, std::uint64_t entropy) {
  QString code = studyType == 2   ? QStringLiteral("UP-")
                 : studyType == 1 ? QStringLiteral("PB-")
                                  : QStringLiteral("RB-");
  for (int i = 0; i < kCodeSigns; ++i) {
    code += QLatin1Char(kSigns[entropy & 31]);
    entropy >>= 5;
  }
  return code;
}

QStringList ClassCodes(const QString& classCode, int count) {
  QStringList codes;
  TGenerator generator(SeedOfCode(classCode) ^ 0x5eed);
  while (codes.size() < count) {
    const QString code = MakeCode(StudyOfCode(classCode), generator.Next());
    if (!codes.contains(code)) codes << code;  // 2²⁰ codes: a repeat is rare, and skipped
  }
  return codes;
}

TInitialSrRange InitialSrRange(double ageMa) {
  const double elapsed = std::max(0.0, magma::kEarthAge - ageMa / 1000);  // Ga since the Earth formed
  const TReservoir mantle{magma::kInitialSrRatio, magma::kInitialRbSrRatio, 0};
  const TReservoir crust{magma::kInitialSrRatio, kCrustRbSr, 0};
  return {mantle.Sr(elapsed), crust.Sr(elapsed)};
}

namespace {

// Zircons of the exercise's age that lost lead later: the loss's age (a tenth to a half of the
// crystallisation's), each zircon's loss, then each one's scatter, drawn in this order for good.
TExercise GenerateZircons(TExercise& e, TGenerator& g) {
  e.LossAgeMa = e.AgeMa * (0.1 + 0.4 * g.Uniform());
  TZirconHistory history{e.AgeMa, e.LossAgeMa, {}};
  for (int i = 0; i < e.Settings.Samples; ++i) history.Losses.push_back(0.05 + 0.9 * g.Uniform());
  const std::vector<TMeasuredPoint> measured =
      MeasureZircons(history, std::max(e.Settings.Precision, 1e-6), g.Next());
  for (std::size_t i = 0; i < measured.size(); ++i) {
    const QPointF truth = ZirconAt(history, history.Losses[i], 0);
    const TMeasuredPoint& p = measured[i];
    TGeneratedSample s{p.X, p.Y, truth.x(), truth.y(), p.SigmaX, p.SigmaY, p.Rho};
    if (e.Settings.Precision == 0) s = {truth.x(), truth.y(), truth.x(), truth.y(), 0, 0, 0};
    e.Samples.push_back(s);
  }
  return e;
}

}  // namespace

TExercise GenerateExercise(const QString& code, TExerciseSettings settings) {
  settings.StudyType = StudyOfCode(code);
  settings.Samples = std::clamp(settings.Samples, 3, 30);
  settings.Precision = std::clamp(settings.Precision, 0.0, 0.02);
  TExercise e;
  e.Code = code;
  e.Settings = settings;
  TGenerator g(SeedOfCode(code));
  // The draws, in this order for good: the age, the initial ratio (or the source), then each
  // sample's parent/daughter ratio, then each sample's scatter in X and in Y.
  e.AgeMa = 1000 * (settings.AgeMinGa + (settings.AgeMaxGa - settings.AgeMinGa) * g.Uniform());
  if (settings.StudyType == 2) return GenerateZircons(e, g);
  const double t = e.AgeMa * 1e6;
  std::vector<double> parent(settings.Samples);
  if (settings.StudyType == 0) {
    const TInitialSrRange range = InitialSrRange(e.AgeMa);
    e.Initial = range.Mantle + (range.Crust - range.Mantle) * g.Uniform();
    for (double& x : parent) {
      const double u = g.Uniform();
      x = 0.1 + 19.9 * u * u;  // 87Rb/86Sr, most samples poor in rubidium
    }
    const double growth = std::expm1(kRb87PerYear * t);
    for (double x : parent) e.Samples.push_back({x, 0, x, e.Initial + x * growth, 0, 0});
  } else {
    e.SourceMu = 7.5 + 2 * g.Uniform();
    const double e238 = std::expm1(kU238PerYear * t), e235 = std::expm1(kU235PerYear * t);
    e.Initial206 = kPrimordial206 + e.SourceMu * (std::expm1(kU238PerYear * kEarthAgeYears) - e238);
    e.Initial = kPrimordial207 +
                e.SourceMu / kU238PerU235 * (std::expm1(kU235PerYear * kEarthAgeYears) - e235);
    for (double& mu : parent) {
      const double u = g.Uniform();
      mu = 5 + 195 * u * u;  // 238U/204Pb of each sample
    }
    for (double mu : parent) {
      const double x = e.Initial206 + mu * e238;
      e.Samples.push_back({x, 0, x, e.Initial + mu / kU238PerU235 * e235, 0, 0});
    }
  }
  for (TGeneratedSample& s : e.Samples) {
    s.X = s.TrueX * (1 + settings.Precision * g.Normal());
    s.Y = s.TrueY * (1 + settings.Precision * g.Normal());
    s.SigmaX = settings.Precision * std::abs(s.X);
    s.SigmaY = settings.Precision * std::abs(s.Y);
  }
  return e;
}

QList<QStringList> ExerciseRows(const TExercise& exercise, bool withErrors) {
  QList<QStringList> rows;
  const double p = exercise.Settings.Precision;
  for (const TGeneratedSample& s : exercise.Samples) {
    QStringList row{Measured(s.X, p), Measured(s.Y, p)};
    if (withErrors) row << FloatToStrGeneral(s.SigmaX, 2, 0) << FloatToStrGeneral(s.SigmaY, 2, 0);
    if (withErrors && exercise.Settings.StudyType == 2) row << FloatToStrGeneral(s.Rho, 4, 0);
    rows << row;
  }
  return rows;
}

}  // namespace halvora
