// Page composition: the line writer with its columns and macros, and the decoration of a page
// (header, logo, footer, borders).
#include "print/column_format.h"
#include "print/fit_text.h"
#include "print/macros.h"
#include "print/printer_errors.h"
#include "print/printer_messages.h"
#include "print/printer_service.h"
#include "print/rounding.h"
#include "print/surface.h"
#include "print/trichprinter.h"

#include <QPoint>

namespace {

// Resolution assumed when Caps() yields nothing. The inset and the pen widths below are whole
// multiples of 600 dpi.
constexpr int kFallbackResolution = 600;

// Restores the line format when it goes, also when a step fails.
class LineFormatKeeper {
public:
    // Takes a copy of the referenced format and writes it back in the destructor. The header and
    // footer formats that DecoratePage puts into LineFormat are therefore undone even if WriteLine
    // throws.
    explicit LineFormatKeeper(QString& format) : format_(format), saved_(format) {}
    ~LineFormatKeeper() { format_ = saved_; }
    LineFormatKeeper(const LineFormatKeeper&) = delete;
    LineFormatKeeper& operator=(const LineFormatKeeper&) = delete;

private:
    QString& format_;
    QString saved_;
};

} // namespace

// Fills the macro values from the current line, page and title, so a macro shows the line being
// written at the moment of expansion.
QString TRichPrinter::ExpandMacros(const QString& text) const {
    TMacroValues values;
    values.line = lineNumber_;
    values.page = pageNumber_;
    values.title = Title();
    return ::ExpandMacros(text, values);
}

// Shortens text to the pixel width, using the surface's own text measure for each candidate part.
QString TRichPrinter::FitText(const QString& text, int width) {
    return ::FitText(text, width,
                     [this](const QString& part) { return Surface().TextWidth(part); });
}

void TRichPrinter::WriteLine(const QString& text) {
    // LineFormat and the text are split the same way. Each spec makes one column; a segment with
    // no spec is never drawn, and a spec with no segment prints an empty column.
    const QStringList specs = SplitColumns(LineFormat);
    const QStringList segments = SplitColumns(text);
    const auto caps = Caps();
    // Integer division makes the inset step in whole multiples of 600 dpi: 600 gives 6 px, 1200
    // gives 12, and 300 gives 0.
    const int inset = ((caps ? caps->logPixelsX : kFallbackResolution) / 600) * 6;
    curX_ = LeftPixels();
    for (qsizetype i = 0; i < specs.size(); ++i) {
        const TColumnSpec column = ParseColumnSpec(specs[i], DefaultColumnWidth);
        const int w = UnitsToPixelsX(column.width);
        QString segment = i < segments.size() ? segments[i] : QString();
        // Expansion runs only when a macro marker is present, and it runs before fitting, so the
        // expanded text is what gets shortened.
        if (segment.contains(QLatin1String("{$"))) segment = ExpandMacros(segment);
        segment = FitText(segment, w);
        int t = 0;
        // If measuring fails, t stays 0 and the segment is aligned as if it were empty.
        try {
            t = Surface().TextWidth(segment);
        } catch (const EPrinter&) {}
        int offset = 0;
        if (column.alignment == TColumnAlignment::Right) offset = w - t;
        else if (column.alignment == TColumnAlignment::Centre) offset = (w - t) / 2;
        // The inset applies only when the text leaves room for it. For example, w=600, t=500,
        // inset 6: since 500 < 594, a right-aligned offset becomes 100-6 = 94. Centred text never
        // moves.
        if (t < w - inset) {
            if (column.alignment == TColumnAlignment::Right) offset -= inset;
            else if (column.alignment == TColumnAlignment::Left) offset += inset;
        }
        try {
            Surface().TextOut(curX_ + offset, TopPixels() + curY_, segment);
        } catch (const EPrinter&) {}
        // The next column starts after the full column width, whatever was drawn.
        curX_ += w;
    }
    // The header is written with a negative curY_ and the footer with curY_ at or past
    // BodyHeight(), so those writes neither count a line nor turn the page.
    if (curY_ >= 0 && curY_ < BodyHeight()) NewLine();
}

quint32 TRichPrinter::NewLine() {
    curX_ = 0;
    curY_ += lineHeight_;
    ++lineNumber_;
    if (qint64(curY_) + lineHeight_ >= BodyHeight()) NewPage();
    return lineNumber_;
}

// The line height is recomputed here because the band placement in DecoratePage depends on it.
void TRichPrinter::RefreshFont() {
    SetFont_HeaderFooter(Font_HeaderFooter());
    AdjustFontResolution();
    UpdateLineHeight();
}

void TRichPrinter::DecoratePage() {
    ShowStatus(printer_messages::PreparingPages());
    // On a skipped first page, the header and footer text are left out, but the logo, the reset
    // and the borders still happen.
    const bool withoutText = SkipFirstPageNumber && pageNumber_ == 1;
    {
        LineFormatKeeper keeper(LineFormat);
        if (!Header.isEmpty()) {
            RefreshFont();
            const int top = TopPixels();
            // A header is placed only when the top band can hold a whole line.
            if (top >= lineHeight_) {
                // curY_ is relative to the body top, so this centres the line in the top band. For
                // example, top=300, line=100: 100-300 = -200, and WriteLine draws at 300-200 =
                // 100.
                curY_ = int(RoundHalfEven((top - lineHeight_) / 2.0)) - top;
                LineFormat = HeaderFormat;
                if (!withoutText) WriteLine(Header);
                if (!BitmapLogo.isNull()) {
                    // h is the bottom of the header line; the logo is offset below it.
                    const int h = (top - lineHeight_) / 2 + lineHeight_;
                    // Logo lengths in the unit are scaled from the physical sheet onto the body.
                    // For example, LogoTop 10 on a 297 sheet with a 6000 px body gives 202 px,
                    // plus h.
                    const int logoTop =
                        int(RoundHalfEven(LogoTop / PhysicalHeight() * BodyHeight())) + h;
                    const int logoLeft =
                        int(RoundHalfEven(LogoLeft / PhysicalWidth() * BodyWidth())) + LeftPixels();
                    const int right =
                        logoLeft + int(RoundHalfEven(LogoWidth / PhysicalWidth() * BodyWidth()));
                    const int bottom =
                        logoTop + int(RoundHalfEven(LogoHeight / PhysicalHeight() * BodyHeight()));
                    // QRect's corner form is inclusive, so 1 is taken off to keep the width at
                    // right-logoLeft.
                    const QRect rect(QPoint(logoLeft, logoTop), QPoint(right - 1, bottom - 1));
                    try {
                        Surface().DrawFocusRect(rect);
                        Surface().StretchDraw(rect, BitmapLogo);
                    } catch (const EPrinter&) {}
                }
            }
        }
        if (!Footer.isEmpty()) {
            RefreshFont();
            // The footer is centred in the bottom band; BottomPixels() is never below the line
            // height, so the offset is not negative.
            curY_ = BodyHeight() + (BottomPixels() - lineHeight_) / 2;
            LineFormat = FooterFormat;
            if (!withoutText) WriteLine(Footer);
        }
    }
    // Runs after the keeper has restored LineFormat. Position and line count restart at the body
    // top, and OnNewPage sees this reset state.
    curX_ = 0;
    curY_ = 0;
    lineNumber_ = 0;
    if (OnNewPage) OnNewPage(*this);
    DrawBorders();
}

void TRichPrinter::DrawBorders() {
    if (!PageBorders) return;
    const auto caps = Caps();
    const int left = LeftPixels();
    const int top = TopPixels();
    const int right = left + BodyWidth();
    const int bottom = top + BodyHeight();
    try {
        TSurface& surface = Surface();
        // Horizontal lines take their width from the vertical resolution: 600 dpi gives 2 px, 1200
        // gives 4, and below 600 gives 0.
        surface.SetPenWidth(((caps ? caps->logPixelsY : kFallbackResolution) / 600) * 2);
        // The offset pushes each line outward from the body edge. Vertical lines use the X
        // conversion of the same offset.
        const int b = UnitsToPixelsY(BorderOffset);
        if (PageBorders & pbTop) surface.Line({left - b, top - b}, {right + b, top - b});
        if (PageBorders & pbBottom) surface.Line({left - b, bottom + b}, {right + b, bottom + b});
        surface.SetPenWidth(((caps ? caps->logPixelsX : kFallbackResolution) / 600) * 2);
        const int d = UnitsToPixelsX(BorderOffset);
        if (PageBorders & pbLeft) surface.Line({left - d, top - d}, {left - d, bottom + d});
        if (PageBorders & pbRight) surface.Line({right + d, top - d}, {right + d, bottom + d});
    } catch (const EPrinter&) {}
}
