#pragma once

// What the tools that take pictures of the program's windows share (they run under Xvfb): their
// output folder, a wait that lets the windows lay themselves out and paint, and a window saved
// as a PNG file.

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace halvora::tools {

// The output folder a picture tool is given as its first argument, made if missing; empty, after
// the tool's usage is printed, when there is none.
inline QString OutputFolder(int argc, char** argv, const char* tool) {
  if (argc < 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", tool);
    return {};
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  return folder;
}

// Runs the event loop for `ms` milliseconds.
inline void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// After `settle` milliseconds, `widget` as shown, saved as FOLDER/NAME.png (`width` pixels wide
// when not 0). Says so on the error stream when the file cannot be written.
inline void SaveWindow(QWidget& widget, const QString& folder, const QString& name,
                       int settle = 300, int width = 0) {
  Wait(settle);
  QImage picture = widget.grab().toImage();
  if (width > 0) picture = picture.scaledToWidth(width, Qt::SmoothTransformation);
  const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
  if (!picture.save(path)) std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

}  // namespace halvora::tools
