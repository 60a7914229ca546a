// Draws the start-up picture: three screens of the simulator in a cascade under the program's
// title, written as the JPEG that resources/startup.jpg holds. Run it offscreen:
//   QT_QPA_PLATFORM=offscreen build/tools/make_startup_picture resources/startup.jpg

#include <QAction>
#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <cstdio>
#include <memory>

#include "app/main_window.h"

namespace {

// Each screen comes from a new main form, and the form is destroyed when the function returns. The
// slider is stepped up from 0 in steps of end / 400, with at least 1, rather than set at once;
// with an end of 9000 and a fraction of 0.45, that is steps of 22 up to 4050. The last setValue
// lands exactly on the target, which the stepping can pass over. Only the central widget is
// grabbed, so the menus are left out of the picture.
QImage Screen(const char* action, double fraction) {
  auto form = std::make_unique<halvora::TForm1>();
  form->resize(1000, 700);
  form->show();
  // Events are processed once the form is shown, so it has laid itself out before the menu action
  // runs.
  QApplication::processEvents();
  form->findChild<QAction*>(QString::fromLatin1(action))->trigger();
  const int end = form->ScrollBar1->maximum();
  const int target = static_cast<int>(end * fraction);
  for (int p = 0; p <= target; p += std::max(1, end / 400)) form->ScrollBar1->setValue(p);
  form->ScrollBar1->setValue(target);
  QApplication::processEvents();
  return form->centralWidget()->grab().toImage();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_startup_picture OUTPUT.jpg\n");
    return 2;
  }
  const QImage screens[] = {Screen("N238U1", 0.45), Screen("mthodeKAr1", 0.6),
                            Screen("mthodeRbSr1", 1.0)};

  // The canvas is 448 × 498 and is painted over in full by the gradient, so its first pixels never
  // show.
  QImage picture(448, 498, QImage::Format_RGB32);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QLinearGradient sky(0, 0, 0, 498);
  sky.setColorAt(0, QColor(18, 38, 78));
  sky.setColorAt(1, QColor(60, 96, 150));
  painter.fillRect(picture.rect(), sky);

  // 330 × 231 keeps the 1000 × 700 shape of the grabbed screens (330 / 231 = 10 / 7), so the
  // screens are shrunk without being stretched.
  const QSize thumb(330, 231);
  // Each screen sits about 48 px right of and 70 px below the one before. The last ends at x = 436
  // and y = 483, within the canvas even with its 5 px shadow.
  const QPoint origins[] = {{12, 110}, {60, 180}, {106, 252}};
  for (int i = 0; i < 3; ++i) {
    const QRect frame(origins[i], thumb);
    // The translucent shadow is drawn before the screen, so only a 5 px strip of it shows, below
    // and to the right.
    painter.fillRect(frame.translated(5, 5), QColor(0, 0, 0, 90));
    painter.drawImage(frame, screens[i]);
    painter.setPen(QPen(QColor(235, 235, 235), 2));
    painter.drawRect(frame);
  }

  QFont title(QStringLiteral("Times New Roman"));
  title.setPixelSize(58);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(QColor(255, 214, 102));
  // The title band runs from y = 14 to 78 and the subtitle's from 76 to 100, both above the first
  // screen at y = 110.
  painter.drawText(QRect(0, 14, 448, 64), Qt::AlignCenter, QStringLiteral("Halvora"));
  QFont subtitle(QStringLiteral("Times New Roman"));
  subtitle.setPixelSize(18);
  subtitle.setItalic(true);
  painter.setFont(subtitle);
  painter.setPen(QColor(230, 236, 245));
  painter.drawText(QRect(0, 76, 448, 24), Qt::AlignCenter,
                   QStringLiteral("Simulation des datations radiométriques"));
  painter.end();
  // The picture is saved as a JPEG at quality 90; the exit code is 1 when it cannot be written.
  return picture.save(QString::fromLocal8Bit(argv[1]), "JPG", 90) ? 0 : 1;
}
