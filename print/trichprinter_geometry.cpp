// Units, the sheet, the bands around the text body and the body itself.
#include "print/printer_errors.h"
#include "print/printer_messages.h"
#include "print/printer_service.h"
#include "print/rounding.h"
#include "print/trichprinter.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kFallbackResolution = 600; // pixels per inch when there is no printer
constexpr double kMillimetresPerInch = 25.4;

// Clamps to the int range before narrowing, so an oversized product saturates instead of wrapping.
int ToInt(long long value) { return int(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

} // namespace

// Any printer error gives an empty result, and every caller then falls back to 600 dpi or the
// default sheet values.
std::optional<TDeviceCaps> TRichPrinter::Caps() const {
    try {
        return printer_.Caps();
    } catch (const EPrinter&) {
        return std::nullopt;
    }
}

// For example, 25.4 mm is 1 inch, which is 600 px at 600 dpi. Halves round to even.
int TRichPrinter::UnitsToPixelsX(double length) const {
    const double inches =
        measureUnit_ == TMeasureUnit::muInches ? length : length / kMillimetresPerInch;
    const auto caps = Caps();
    return ToInt(RoundHalfEven((caps ? caps->logPixelsX : kFallbackResolution) * inches));
}

int TRichPrinter::UnitsToPixelsY(double length) const {
    const double inches =
        measureUnit_ == TMeasureUnit::muInches ? length : length / kMillimetresPerInch;
    const auto caps = Caps();
    return ToInt(RoundHalfEven((caps ? caps->logPixelsY : kFallbackResolution) * inches));
}

double TRichPrinter::PixelsToUnitsX(quint32 pixels) const {
    const auto caps = Caps();
    // A zero resolution is replaced as well as a missing one, because it is the divisor here.
    const int resolution = caps && caps->logPixelsX != 0 ? caps->logPixelsX : kFallbackResolution;
    const double inches = double(pixels) / resolution;
    return measureUnit_ == TMeasureUnit::muInches ? inches : inches * kMillimetresPerInch;
}

double TRichPrinter::PixelsToUnitsY(quint32 pixels) const {
    const auto caps = Caps();
    const int resolution = caps && caps->logPixelsY != 0 ? caps->logPixelsY : kFallbackResolution;
    const double inches = double(pixels) / resolution;
    return measureUnit_ == TMeasureUnit::muInches ? inches : inches * kMillimetresPerInch;
}

// Picks the default that matches the current unit.
double TRichPrinter::SheetValue(double millimetres, double inches) const {
    return measureUnit_ == TMeasureUnit::muInches ? inches : millimetres;
}

double TRichPrinter::PhysicalWidth() const {
    const auto caps = Caps();
    return caps ? PixelsToUnitsX(quint32(caps->physicalWidth)) : SheetValue(210, 8.5);
}

double TRichPrinter::PhysicalHeight() const {
    const auto caps = Caps();
    return caps ? PixelsToUnitsY(quint32(caps->physicalHeight)) : SheetValue(297, 11);
}

double TRichPrinter::PageWidth() const {
    const auto caps = Caps();
    return caps ? PixelsToUnitsX(quint32(caps->pageWidth)) : SheetValue(198, 8);
}

double TRichPrinter::PageHeight() const {
    const auto caps = Caps();
    return caps ? PixelsToUnitsY(quint32(caps->pageHeight)) : SheetValue(284, 10.5);
}

double TRichPrinter::GutterLeft() const {
    const auto caps = Caps();
    return caps ? PixelsToUnitsX(quint32(caps->physicalOffsetX)) : SheetValue(6, 0.25);
}

double TRichPrinter::GutterTop() const {
    const auto caps = Caps();
    return caps ? PixelsToUnitsY(quint32(caps->physicalOffsetY)) : SheetValue(6, 0.25);
}

double TRichPrinter::GutterRight() const { return PhysicalWidth() - PageWidth() - GutterLeft(); }

double TRichPrinter::GutterBottom() const { return PhysicalHeight() - PageHeight() - GutterTop(); }

// Margins are measured from the sheet edge, but body pixels are measured from the printable
// origin, so the gutter is taken off. For example, 1 inch with a 0.25 gutter at 600 dpi gives 450
// px.
int TRichPrinter::LeftPixels() const { return UnitsToPixelsX(marginLeft_ - GutterLeft()); }
int TRichPrinter::RightPixels() const { return UnitsToPixelsX(marginRight_ - GutterRight()); }
int TRichPrinter::TopPixels() const { return UnitsToPixelsY(marginTop_ - GutterTop()); }

// The bottom band always holds at least one line, for the footer.
int TRichPrinter::BottomPixels() const {
    return std::max(UnitsToPixelsY(marginBottom_ - GutterBottom()), lineHeight_);
}

int TRichPrinter::BodyWidth() const {
    // Computed in 64 bits and floored at 0, so margins wider than the page give an empty body.
    const long long width = qint64(UnitsToPixelsX(PageWidth())) - LeftPixels() - RightPixels();
    return ToInt(std::max(0LL, width));
}

int TRichPrinter::BodyHeight() const {
    const long long height = qint64(UnitsToPixelsY(PageHeight())) - TopPixels() - BottomPixels();
    return ToInt(std::max(0LL, height));
}

QRect TRichPrinter::BodyRect() const {
    return QRect(LeftPixels(), TopPixels(), BodyWidth(), BodyHeight());
}

// 1440 twips per inch, truncated. For example, 450 px at 600 dpi gives 1080 twips.
TTwipsRect TRichPrinter::BodyRectTwips() const {
    const auto caps = Caps();
    const int dpiX = caps && caps->logPixelsX ? caps->logPixelsX : kFallbackResolution;
    const int dpiY = caps && caps->logPixelsY ? caps->logPixelsY : kFallbackResolution;
    auto twips = [](long long pixels, int dpi) { return ToInt(Truncate(pixels * 1440.0 / dpi)); };
    const int left = twips(LeftPixels(), dpiX);
    const int top = twips(TopPixels(), dpiY);
    const int right = twips(qint64(LeftPixels()) + BodyWidth(), dpiX);
    const int bottom = twips(qint64(TopPixels()) + BodyHeight(), dpiY);
    return {left, top, right, bottom};
}

// Throws when the body cannot take one line in either direction.
void TRichPrinter::RequireRoomForText() const {
    if (BodyWidth() < lineHeight_ || BodyHeight() < lineHeight_)
        throw ELinePrinter(printer_messages::NoRoomForText());
}
