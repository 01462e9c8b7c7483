/*
 * Derives the page's pixel size and the printer's vertical resolution, renders the text through
 * the printer into page files, and runs the window over them. The files, the window and the print
 * callback share the try block's scope and end together.
 */
#include "print/run_preview.h"

#include "print/preview_pages.h"
#include "print/rich_preview_form.h"
#include "print/rounding.h"
#include "print/trichprinter.h"

#include <exception>

void PreviewText(TRichPrinter& printer, TPrintableText& text, QWidget* owner,
                 const TPreviewHooks& hooks) {
    try {
        const QSize pagePixels(printer.UnitsToPixelsX(printer.PhysicalWidth()),
                               printer.UnitsToPixelsY(printer.PhysicalHeight()));
        // The resolution is page pixels over page inches: a 297 mm sheet is 11.69 inches, so 7016
        // pixels give 600 dpi; a height of 0 or less gives 0.
        const double inches = printer.MeasureUnit() == TMeasureUnit::muMillimeters
                                  ? printer.PhysicalHeight() / 25.4
                                  : printer.PhysicalHeight();
        const int deviceDpi = inches > 0 ? int(RoundHalfEven(pagePixels.height() / inches)) : 0;
        TPreviewPageFiles pages(deviceDpi, printer.Font_HeaderFooter(), [&hooks] {
            if (hooks.tell) hooks.tell(QStringLiteral("Невозможно подготовить страницу на диске"));
        });
        TRichPreviewForm form(pages, pagePixels, deviceDpi, owner);
        form.setWindowTitle(QStringLiteral("Предварительный просмотр ") + printer.Title());
        form.printRange = [&](int from, int to) {
            if (hooks.printPages) hooks.printPages(pages, pagePixels, from, to);
        };
        // Preview rendering must be on before Print so the pages land in the files, and
        // FirstPageShow follows so there is a page to draw.
        printer.BeginPreviewRendering(pages);
        printer.Print(text, printer.FirstPageNumber);
        form.FirstPageShow();
        if (hooks.show) hooks.show(form);
        else form.exec();
    } catch (const std::exception&) {
        // The pages written so far went with their folder; the preview just ends.
    }
}
