#pragma once
// Colour values as the drawing code names them: red in the lowest byte,
// green in the next, blue in the third.
#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor RGB(int Red, int Green, int Blue) {
  return TColor(Red & 0xFF) | (TColor(Green & 0xFF) << 8) | (TColor(Blue & 0xFF) << 16);
}
constexpr int GetRValue(TColor Color) { return int(Color & 0xFF); }
constexpr int GetGValue(TColor Color) { return int((Color >> 8) & 0xFF); }
constexpr int GetBValue(TColor Color) { return int((Color >> 16) & 0xFF); }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clRed = RGB(255, 0, 0);
