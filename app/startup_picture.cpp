#include "app/startup_picture.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

// Resources of a static library must be registered by hand, outside any namespace.
static void RegisterResources() {
  Q_INIT_RESOURCE(halvora);
}

namespace halvora {

namespace {

struct TJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<TJpegError*>(info->err)->Jump, 1);
}

void IgnoreJpegMessage(j_common_ptr) {}

// Decodes into `rgb` (3 bytes a pixel). Kept free of C++ objects with destructors, because a
// libjpeg error leaves it by longjmp.
bool DecodeRgb(const unsigned char* data, unsigned long size, std::vector<unsigned char>& rgb,
               int& width, int& height) {
  jpeg_decompress_struct info;
  TJpegError error;
  info.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = OnJpegError;
  error.Manager.output_message = IgnoreJpegMessage;
  if (setjmp(error.Jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  rgb.resize(static_cast<size_t>(width) * height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb.data() + static_cast<size_t>(info.output_scanline) * width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  // A warning means damaged data (a truncated stream is padded with grey): not the picture.
  const bool intact = info.err->num_warnings == 0;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return intact;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data) {
  if (data.isEmpty()) return {};
  std::vector<unsigned char> rgb;
  int width = 0, height = 0;
  if (!DecodeRgb(reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()), rgb, width, height) ||
      width <= 0 || height <= 0)
    return {};
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const unsigned char* source = rgb.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x)
      row[x] = qRgb(source[3 * x], source[3 * x + 1], source[3 * x + 2]);
  }
  return image;
}

QImage LoadStartupPicture() {
  RegisterResources();
  QFile file(QStringLiteral(":/startup.jpg"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return DecodeJpeg(file.readAll());
}

}  // namespace halvora
