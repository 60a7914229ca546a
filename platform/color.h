#pragma once

#include <QColor>
#include <cstdint>

namespace halvora {

// A 24-bit colour with red in the low byte, green in the middle and blue in the high byte.
using TColor = std::uint32_t;

constexpr TColor RGB(int red, int green, int blue) {
  return TColor(red & 0xFF) | TColor(green & 0xFF) << 8 | TColor(blue & 0xFF) << 16;
}

inline QColor ToQColor(TColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

inline TColor FromQColor(const QColor& color) {
  return RGB(color.red(), color.green(), color.blue());
}

namespace colors {
constexpr TColor Black = RGB(0, 0, 0);
constexpr TColor White = RGB(255, 255, 255);
constexpr TColor Red = RGB(255, 0, 0);
constexpr TColor Lime = RGB(0, 255, 0);
constexpr TColor Blue = RGB(0, 0, 255);
constexpr TColor Yellow = RGB(255, 255, 0);
constexpr TColor Fuchsia = RGB(255, 0, 255);
constexpr TColor Aqua = RGB(0, 255, 255);
constexpr TColor Maroon = RGB(128, 0, 0);
constexpr TColor Green = RGB(0, 128, 0);
constexpr TColor Orange = RGB(255, 128, 0);
constexpr TColor Gray = RGB(128, 128, 128);
constexpr TColor Silver = RGB(192, 192, 192);
}  // namespace colors

}  // namespace halvora
