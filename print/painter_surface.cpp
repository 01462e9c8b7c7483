/*
 * Draws text, lines, focus rectangles and images through a QPainter that may be absent, and
 * measures text with a pixel font built from the current font attributes. Every font change goes
 * through UpdatePixelFont, so measuring and drawing use the same pixelFont_. Drawing calls get the
 * painter from DrawingPainter, which throws EPrinter when there is none or it is not active.
 * Measuring works without a painter.
 */
#include "print/painter_surface.h"

#include "print/printer_errors.h"
#include "print/rounding.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

// SetFont and SetFontResolution both fall back to this fixed value.
int ScreenFontResolution() { return 96; }

// The font resolution starts equal to the device's, so the default font is sized for the device
// until SetFont resets it to the screen resolution.
PainterSurface::PainterSurface(QPainter* painter, int deviceResolutionY)
    : painter_(painter), deviceResolutionY_(deviceResolutionY), fontResolution_(deviceResolutionY) {
    UpdatePixelFont();
}

void PainterSurface::SetFont(const TFontAttributes& font) {
    font_ = font;
    // A newly set font is taken to come at screen resolution; SetFontResolution must follow to
    // size it for another device.
    fontResolution_ = ScreenFontResolution();
    UpdatePixelFont();
}

void PainterSurface::SetFontResolution(int pixelsPerInch) {
    // A zero or negative resolution falls back to the screen's.
    fontResolution_ = pixelsPerInch > 0 ? pixelsPerInch : ScreenFontResolution();
    UpdatePixelFont();
}

void PainterSurface::UpdatePixelFont() {
    QFont font(font_.Name);
    // A size of 0 or less counts as 10 points. Example: 10 points at 600 ppi gives 10*600/72 =
    // 83.33, rounded to 83 pixels; at 96 ppi, 13.33 becomes 13. qMax keeps the font at least 1
    // pixel high.
    const int points = font_.Size > 0 ? font_.Size : 10;
    font.setPixelSize(qMax(1, int(RoundHalfEven(double(points) * double(fontResolution_) / 72.0))));
    font.setBold(font_.Style & fsBold);
    font.setItalic(font_.Style & fsItalic);
    font.setUnderline(font_.Style & fsUnderline);
    font.setStrikeOut(font_.Style & fsStrikeOut);
    pixelFont_ = font;
}

int PainterSurface::TextWidth(const QString& text) {
    return QFontMetrics(pixelFont_).horizontalAdvance(text);
}

// The text is ignored: the height is the font's line height.
int PainterSurface::TextHeight(const QString&) { return QFontMetrics(pixelFont_).height(); }

TTextMetrics PainterSurface::Metrics() {
    const QFontMetrics metrics(pixelFont_);
    // A negative leading is clamped to 0.
    return {metrics.height(), qMax(0, metrics.leading())};
}

QPainter& PainterSurface::DrawingPainter() {
    if (!painter_ || !painter_->isActive()) throw EPrinter("Принтер не печатает");
    return *painter_;
}

void PainterSurface::TextOut(int x, int y, const QString& text) {
    QPainter& painter = DrawingPainter();
    painter.setFont(pixelFont_);
    painter.setPen(QColor(RedOf(font_.Color), GreenOf(font_.Color), BlueOf(font_.Color)));
    // drawText places text on its baseline, so adding the ascent puts the top of the text at y.
    painter.drawText(QPoint(x, y + QFontMetrics(pixelFont_).ascent()), text);
}

void PainterSurface::Line(const QPoint& from, const QPoint& to) {
    QPainter& painter = DrawingPainter();
    // Pen width 0 is a cosmetic one-pixel pen; flat caps keep the line from running past its ends.
    painter.setPen(QPen(Qt::black, penWidth_, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(from, to);
}

void PainterSurface::DrawFocusRect(const QRect& rect) {
    QPainter& painter = DrawingPainter();
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a pen covers one more pixel to the right and bottom, so shrinking by one keeps
    // the outline inside rect.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void PainterSurface::StretchDraw(const QRect& rect, const QImage& picture) {
    DrawingPainter().drawImage(rect, picture);
}
