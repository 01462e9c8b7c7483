#pragma once

#include <cstdint>

// The unit of every length the printer component is given or gives back.
enum class TMeasureUnit : std::uint8_t { muMillimeters, muInches };

// Border lines around the text body, one bit each.
enum TPageBorderStyle : std::uint8_t { pbTop = 1, pbBottom = 2, pbLeft = 4, pbRight = 8 };
using TPageBorders = std::uint8_t;

// Options of the page setup dialog, one bit each.
enum TPageSetupFlag : std::uint8_t {
    poDisableMargins = 1,
    poMargins = 2,
    poDisableOrientation = 4,
    poDisablePaper = 8,
    poDisablePrinter = 16,
};
using TPageOptions = std::uint8_t;

enum class TPrinterOrientation { poPortrait, poLandscape };

// What the printer's device tells about itself, in device pixels: resolution, the sheet, where
// the printable area begins on it, and the printable area.
struct TDeviceCaps {
    int logPixelsX = 0;
    int logPixelsY = 0;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
    int pageWidth = 0;
    int pageHeight = 0;
};
