/*
 * Sets up the printer component and forwards its shared settings to the printer service. Calls to
 * the service or surface that throw EPrinter are caught and turned into fallbacks: portrait, an
 * unknown title, an empty font, a 10-pixel line. The title and orientation setters throw
 * ELinePrinter during a job. Surface() draws on the current preview page when there is one and on
 * the printer's canvas otherwise.
 */
#include "print/trichprinter.h"

#include "print/printer_errors.h"
#include "print/printer_messages.h"
#include "print/printer_service.h"
#include "print/surface.h"

TRichPrinter::TRichPrinter(TPrinterService& printer) : printer_(printer) {
    // A surface that cannot take the font is passed over; UpdateLineHeight then falls back to 10
    // pixels if measuring fails too.
    try {
        Surface().SetFont(
            TFontAttributes{QStringLiteral("Courier New"), 10, 0, kRussianCharset, 0});
    } catch (const EPrinter&) {}
    UpdateLineHeight();
    SetOrientation(TPrinterOrientation::poPortrait);
    SetTitle(QString());
    // The margins start as stored above, unclamped; the unit's setter clamps them.
    SetMeasureUnit(TMeasureUnit::muMillimeters);
    SetOptions_Dialog(poMargins);
    if (SaveMargins) LoadMargins();
}

TRichPrinter::~TRichPrinter() = default;

TSurface& TRichPrinter::Surface() const {
    if (pageSurface_) return *pageSurface_;
    return printer_.Canvas();
}

// A failing service counts as not printing, so RefuseWhilePrinting lets the change through and the
// setter's own try swallows the failure.
bool TRichPrinter::Printing() const {
    try {
        return printer_.Printing();
    } catch (const EPrinter&) {
        return false;
    }
}

void TRichPrinter::RefuseWhilePrinting(const QString& message) const {
    if (Printing()) throw ELinePrinter(message);
}

TFontAttributes TRichPrinter::Font_HeaderFooter() const {
    try {
        return Surface().Font();
    } catch (const EPrinter&) {
        return TFontAttributes{};
    }
}

void TRichPrinter::SetFont_HeaderFooter(const TFontAttributes& font) {
    TFontAttributes copy = font;
    // Pure white 0xFFFFFF turns black, so header and footer text stays visible on white paper.
    if (copy.Color == 0xFFFFFF) copy.Color = 0;
    try {
        Surface().SetFont(copy);
    } catch (const EPrinter&) {}
    UpdateLineHeight();
}

void TRichPrinter::AdjustFontResolution() {
    try {
        TSurface& surface = Surface();
        surface.SetFontResolution(surface.DeviceResolutionY());
    } catch (const EPrinter&) {}
}

// During a job or a preview the height is the font's cell plus its external leading; otherwise it
// is the height of "M". Any surface failure leaves 10.
void TRichPrinter::UpdateLineHeight() {
    try {
        if (Printing() || Previewing()) {
            const TTextMetrics metrics = Surface().Metrics();
            lineHeight_ = metrics.height + metrics.externalLeading;
        } else {
            lineHeight_ = Surface().TextHeight(QStringLiteral("M"));
        }
    } catch (const EPrinter&) {
        lineHeight_ = 10;
    }
}

TPrinterOrientation TRichPrinter::Orientation() const {
    try {
        return printer_.Orientation();
    } catch (const EPrinter&) {
        return TPrinterOrientation::poPortrait;
    }
}

void TRichPrinter::SetOrientation(TPrinterOrientation orientation) {
    // The refusal is thrown before the service is asked, so nothing changes during a job.
    RefuseWhilePrinting(printer_messages::OrientationWhilePrinting());
    try {
        printer_.SetOrientation(orientation);
    } catch (const EPrinter&) {}
}

QString TRichPrinter::Title() const {
    try {
        return printer_.Title();
    } catch (const EPrinter&) {
        return printer_messages::UnknownTitle();
    }
}

void TRichPrinter::SetTitle(const QString& title) {
    RefuseWhilePrinting(printer_messages::TitleWhilePrinting());
    try {
        printer_.SetTitle(title);
    } catch (const EPrinter&) {}
}
