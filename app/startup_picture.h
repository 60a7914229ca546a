#pragma once

#include <QByteArray>
#include <QImage>

namespace halvora {

// Decodes a JPEG stream with libjpeg; a null image when the stream is not a readable JPEG.
QImage DecodeJpeg(const QByteArray& data);

// The start-up picture embedded in the program (448 × 498), or a null image if it is missing
// or corrupt.
QImage LoadStartupPicture();

}  // namespace halvora
