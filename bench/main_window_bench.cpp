// The time step of the main window, as the slider drives it; the program's start to its first
// paint.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <memory>

#include <QTemporaryDir>
#include <malloc.h>

#include "app/main_window.h"
#include "app/program.h"
#include "platform/preferences.h"

namespace {

using halvora::TForm1;

std::unique_ptr<TForm1> FormWith(const char* action) {
  auto form = std::make_unique<TForm1>();
  form->resize(1280, 800);
  form->show();
  form->findChild<QAction*>(QString::fromLatin1(action))->trigger();
  return form;
}

// One step in the middle of the uranium 238 law: at most one atom changes colour.
void BM_TimeStepMidLaw(benchmark::State& state) {
  auto form = FormWith("N238U1");
  int position = 6000;
  for (auto _ : state) {
    position = position == 6000 ? 6001 : 6000;
    form->ScrollBar1->setValue(position);
  }
}
BENCHMARK(BM_TimeStepMidLaw)->Unit(benchmark::kMicrosecond);

// The same step as the user sees it: the slider moved one position, then the pending paint of
// the window processed.
void BM_DisplayedTimeStep(benchmark::State& state) {
  auto form = FormWith("N238U1");
  QCoreApplication::processEvents();
  int position = 6000;
  for (auto _ : state) {
    position = position == 6000 ? 6001 : 6000;
    form->ScrollBar1->setValue(position);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_DisplayedTimeStep)->Unit(benchmark::kMicrosecond);

// One step of an isochron: three boxes, four points and the XOR line.
void BM_IsochronStep(benchmark::State& state) {
  auto form = FormWith(state.range(0) == 0 ? "mthodeRbSr1" : "UetPb1");
  int position = 2000;
  for (auto _ : state) {
    position = position == 2000 ? 2001 : 2000;
    form->ScrollBar1->setValue(position);
  }
  state.SetLabel(state.range(0) == 0 ? "Rb-Sr" : "Pb");
}
BENCHMARK(BM_IsochronStep)->Arg(0)->Arg(1)->ArgNames({"lead"})->Unit(benchmark::kMicrosecond);

// Slider jumps over the whole two-daughter law: 600 atoms change colour each way; the paint
// that shows them included.
void BM_TwoDaughterJump(benchmark::State& state) {
  const bool forward = state.range(0) == 1;
  auto form = FormWith("N40K2");
  const int end = form->ScrollBar1->maximum();
  for (auto _ : state) {
    state.PauseTiming();
    form->ScrollBar1->setValue(forward ? 0 : end);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    form->ScrollBar1->setValue(forward ? end : 0);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_TwoDaughterJump)->Arg(1)->Arg(0)->ArgNames({"forward"})->Unit(benchmark::kMicrosecond);

// A resize in the middle of a law: the picture drawn again at the time shown, the curve so far
// included, and painted.
void BM_ResizeMidLaw(benchmark::State& state) {
  auto form = FormWith("N238U1");
  form->ScrollBar1->setValue(6000);
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    form->resize(wide ? 1300 : 1280, 800);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_ResizeMidLaw)->Unit(benchmark::kMillisecond);

// The program's windows made as at a start, with the settings of a past session restored (every
// window's place, the display choices), and the main window shown maximised and painted.
void BM_StartToFirstPaint(benchmark::State& state) {
  QTemporaryDir settings;
  halvora::prefs::SetFolder(settings.path());
  halvora::prefs::SetEnabled(true);
  {
    // A past session: the windows shown and hidden, a speed and the σ columns chosen.
    const QList<QWidget*> forms = CreateForms();
    for (QWidget* form : forms) form->show();
    halvora::prefs::SetChoice(QStringLiteral("lecture/vitesse"), 2);
    halvora::prefs::SetFlag(QStringLiteral("tableau/incertitudes"), true);
    for (QWidget* form : forms) form->hide();
    qDeleteAll(forms);
  }
  for (auto _ : state) {
    const QList<QWidget*> forms = CreateForms();
    forms.front()->showMaximized();
    QCoreApplication::processEvents();
    state.PauseTiming();
    qDeleteAll(forms);
    state.ResumeTiming();
  }
  halvora::prefs::SetEnabled(false);
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond);

// One remembered choice over a settings file holding `range(0)` MB of another program's keys: the
// file is read at the start and written at the choice (a file over 1 MB is neither read nor kept).
// The heap it leaves in use is reported too.
void BM_RememberAChoiceOverForeignKeys(benchmark::State& state) {
  QTemporaryDir settings;
  halvora::prefs::SetFolder(settings.path());
  halvora::prefs::SetEnabled(true);
  const QString path = halvora::prefs::FilePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QByteArray junk("[autre]\n");
  for (int i = 0; junk.size() < state.range(0) * 1024 * 1024; ++i)
    junk += "cle" + QByteArray::number(i) + "=une valeur d'un autre programme\n";
  const std::size_t before = mallinfo2().uordblks;
  bool on = false;
  for (auto _ : state) {
    state.PauseTiming();
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(junk);
    file.close();
    halvora::prefs::SetFolder(settings.path());  // read again, as at a start
    state.ResumeTiming();
    halvora::prefs::SetFlag(QStringLiteral("affichage/grand_format"), on = !on);
  }
  state.counters["heap_MB"] = (double(mallinfo2().uordblks) - double(before)) / (1024 * 1024);
  halvora::prefs::SetEnabled(false);
}
BENCHMARK(BM_RememberAChoiceOverForeignKeys)->Arg(0)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
