// The margin setters with their clamping, and the unit that converts every length.
#include "print/page_setup_request.h"
#include "print/printer_messages.h"
#include "print/trichprinter.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;

// The lower bound is tested first.
double Clamp(double value, double lower, double upper) {
    // When the bounds cross, the lower one wins. For example, lower 6, upper 4, value 5 gives 6.
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

} // namespace

void TRichPrinter::SetMarginTop(double value) {
    RefuseWhilePrinting(printer_messages::MarginsWhilePrinting());
    // Runs only after the refusal check; the top ranges from its gutter to the sheet height less
    // the bottom gutter.
    marginTop_ = Clamp(value, GutterTop(), PhysicalHeight() - GutterBottom());
}

void TRichPrinter::SetMarginBottom(double value) {
    RefuseWhilePrinting(printer_messages::MarginsWhilePrinting());
    marginBottom_ = Clamp(value, GutterBottom(), PhysicalHeight() - GutterTop());
}

void TRichPrinter::SetMarginLeft(double value) {
    RefuseWhilePrinting(printer_messages::MarginsWhilePrinting());
    marginLeft_ = Clamp(value, GutterLeft(), PhysicalWidth() - GutterRight());
}

void TRichPrinter::SetMarginRight(double value) {
    RefuseWhilePrinting(printer_messages::MarginsWhilePrinting());
    marginRight_ = Clamp(value, GutterRight(), PhysicalWidth() - GutterLeft());
}

void TRichPrinter::ApplyMargins() {
    // Re-clamps the stored margins against the current sheet. It is skipped during printing, where
    // the setters would refuse.
    if (Printing()) return;
    SetMarginTop(marginTop_);
    SetMarginBottom(marginBottom_);
    SetMarginLeft(marginLeft_);
    SetMarginRight(marginRight_);
}

void TRichPrinter::SetMeasureUnit(TMeasureUnit unit) {
    RefuseWhilePrinting(printer_messages::MarginsWhilePrinting());
    const TMeasureUnit old = measureUnit_;
    // The unit is set before converting, so the setters clamp against gutters in the new unit. For
    // example, 25.4 mm becomes 1 inch.
    measureUnit_ = unit;
    if (unit != old) {
        const bool toInches = unit == TMeasureUnit::muInches;
        auto convert = [toInches](double value) {
            return toInches ? value / kMillimetresPerInch : value * kMillimetresPerInch;
        };
        SetMarginTop(convert(marginTop_));
        SetMarginBottom(convert(marginBottom_));
        SetMarginLeft(convert(marginLeft_));
        SetMarginRight(convert(marginRight_));
        // Every other length held in the unit is converted the same way.
        BorderOffset = convert(BorderOffset);
        DefaultColumnWidth = convert(DefaultColumnWidth);
        // The logo is placed in the unit as well; left alone it would grow or shrink 25.4 times.
        LogoTop = convert(LogoTop);
        LogoLeft = convert(LogoLeft);
        LogoWidth = convert(LogoWidth);
        LogoHeight = convert(LogoHeight);
    }
    ApplyMargins();
}

void TRichPrinter::SetOptions_Dialog(TPageOptions options) {
    // If both are set, poDisableMargins clears poMargins, so the second test finds nothing to
    // clear.
    if (options & poDisableMargins) options &= TPageOptions(~poMargins);
    if (options & poMargins) options &= TPageOptions(~poDisableMargins);
    options_ = options;
    // Each kept option maps onto its own dialog flag.
    quint32 flags = 0;
    if (options & poDisableMargins) flags |= psdDisableMargins;
    if (options & poMargins) flags |= psdMargins;
    if (options & poDisableOrientation) flags |= psdDisableOrientation;
    if (options & poDisablePaper) flags |= psdDisablePaper;
    if (options & poDisablePrinter) flags |= psdDisablePrinter;
    dialogFlags_ = flags;
}
