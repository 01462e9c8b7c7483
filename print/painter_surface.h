#pragma once

#include "print/surface.h"

#include <QFont>

// A surface over a painter on the printer or on a page picture. Without a painter it can still
// measure text (in pixels of its font's resolution) but refuses to draw.
class PainterSurface : public TSurface {
public:
    // `painter` may be null; it is not owned and must outlive its use here.
    PainterSurface(QPainter* painter, int deviceResolutionY);

    void SetPainter(QPainter* painter) { painter_ = painter; }
    void SetDeviceResolutionY(int pixelsPerInch) { deviceResolutionY_ = pixelsPerInch; }

    TFontAttributes Font() const override { return font_; }
    void SetFont(const TFontAttributes& font) override;
    int FontResolution() const override { return fontResolution_; }
    void SetFontResolution(int pixelsPerInch) override;
    int DeviceResolutionY() const override { return deviceResolutionY_; }

    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;
    TTextMetrics Metrics() override;

    void TextOut(int x, int y, const QString& text) override;
    void SetPenWidth(int width) override { penWidth_ = width; }
    void Line(const QPoint& from, const QPoint& to) override;
    void DrawFocusRect(const QRect& rect) override;
    void StretchDraw(const QRect& rect, const QImage& picture) override;

    QPainter* Painter() override { return painter_; }

    // The font as it is drawn: its pixel height at the font's resolution.
    QFont PixelFont() const { return pixelFont_; }

private:
    QPainter& DrawingPainter();
    void UpdatePixelFont();

    QPainter* painter_;
    int deviceResolutionY_;
    TFontAttributes font_;
    int fontResolution_;
    int penWidth_ = 0;
    QFont pixelFont_;
};

// The resolution a font taken from the screen comes with.
int ScreenFontResolution();
