#pragma once

#include <cstdint>

// Small value types that the window, the text control and the settings all pass around.

// A colour as the settings keep it: 0x00BBGGRR (red in the lowest byte).
using TColor = std::uint32_t;

constexpr TColor MakeTColor(int red, int green, int blue) {
    return TColor(red & 0xFF) | (TColor(green & 0xFF) << 8) | (TColor(blue & 0xFF) << 16);
}
constexpr int RedOf(TColor c) { return int(c & 0xFF); }
constexpr int GreenOf(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(TColor c) { return int((c >> 16) & 0xFF); }

// Font style bits.
enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
