#pragma once

#include "core/font_attributes.h"

#include <QString>

class QImage;
class QPainter;
class QPoint;
class QRect;

// The height of a line of the surface's font: the character cell and the gap the font asks for
// between lines, in device pixels.
struct TTextMetrics {
    int height = 0;
    int externalLeading = 0;
};

// A drawing surface of the printer component: the printer's canvas, or a page picture drawn in
// the printer's coordinates. Coordinates are device pixels from the top-left corner of the
// printable area. Every operation may fail with EPrinter when there is nothing to draw on.
class TSurface {
public:
    virtual ~TSurface() = default;

    // The font, its size in points; the pixel height follows the font's resolution.
    virtual TFontAttributes Font() const = 0;
    // Takes the font as the screen has it: at the screen's resolution until told otherwise.
    virtual void SetFont(const TFontAttributes& font) = 0;
    virtual int FontResolution() const = 0;
    virtual void SetFontResolution(int pixelsPerInch) = 0;
    // Vertical pixels per inch of the device behind the surface.
    virtual int DeviceResolutionY() const = 0;

    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;
    virtual TTextMetrics Metrics() = 0;

    // Writes the text with the top-left corner of its cell at (x, y).
    virtual void TextOut(int x, int y, const QString& text) = 0;
    // Pen width 0 is the device's thinnest line.
    virtual void SetPenWidth(int width) = 0;
    virtual void Line(const QPoint& from, const QPoint& to) = 0;
    virtual void DrawFocusRect(const QRect& rect) = 0;
    virtual void StretchDraw(const QRect& rect, const QImage& picture) = 0;

    // The painter the text control draws the body with; none when nothing can be drawn.
    virtual QPainter* Painter() = 0;
};
