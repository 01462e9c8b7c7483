// The steps of a job: begin, turn a page, end; on the printer or on preview pages.
#include "print/page_surfaces.h"
#include "print/printer_errors.h"
#include "print/printer_messages.h"
#include "print/printer_service.h"
#include "print/status_display.h"
#include "print/surface.h"
#include "print/trichprinter.h"

#include <exception>

void TRichPrinter::BeginPreviewRendering(TPageSurfaces& pages) {
    // Opens the first preview surface and keeps the collection for NewPage, EndDoc and AbandonJob.
    pageSurface_ = &pages.StartPage();
    pages_ = &pages;
}

void TRichPrinter::BeginDoc() {
    // Stored margins are loaded before OnBeginDoc, so the handler sees them.
    if (SaveMargins) LoadMargins();
    if (OnBeginDoc) OnBeginDoc(*this);
    try {
        if (!Previewing()) printer_.BeginDoc();
        SetFont_HeaderFooter(Font_HeaderFooter());
        AdjustFontResolution();
        UpdateLineHeight();
    } catch (const EInOutError& e) {
        throw ELinePrinter(e.Message());
    } catch (const ELinePrinter&) {
        throw;
    } catch (const EPrinter&) {
        throw ELinePrinter(printer_messages::CannotBeginJob());
    }
    ShowStatus(Previewing() ? printer_messages::PreparingPreview()
                            : printer_messages::PreparingPrint());
    // The counters are set before DecoratePage, which prints the first header with pageNumber_.
    lineNumber_ = 0;
    pageNumber_ = StartPageNumber;
    DecoratePage();
}

quint32 TRichPrinter::NewPage() {
    if (!Previewing()) {
        try {
            // The printer's page is turned first; its failure leaves pageNumber_ as it was.
            printer_.NewPage();
        } catch (const EInOutError&) {
            throw ELinePrinter(printer_messages::CannotPrepareNewPage());
        } catch (const EPrinter&) {
            throw ELinePrinter(printer_messages::CannotPrintNewPage());
        }
    }
    // Incremented before decorating, so the header shows the new page's number.
    ++pageNumber_;
    if (Previewing()) {
        // false marks a page that is not the last.
        pages_->FinishPage(false);
        pageSurface_ = &pages_->StartPage();
    }
    DecoratePage();
    return pageNumber_;
}

void TRichPrinter::EndDoc() {
    // A failure is held so that the closing steps below always run, then rethrown.
    std::exception_ptr failure;
    try {
        ShowStatus(Previewing() ? printer_messages::EndingPreview()
                                : printer_messages::EndingPrint());
        if (!Previewing()) {
            try {
                printer_.EndDoc();
            } catch (const EInOutError&) {
                throw ELinePrinter(printer_messages::CannotPrepareFile());
            } catch (const EPrinter&) {
                throw ELinePrinter(printer_messages::CannotEndJob());
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The job is over whatever happened above.
    if (Previewing()) {
        // The pointers are cleared before the last FinishPage.
        TPageSurfaces* pages = pages_;
        pages_ = nullptr;
        pageSurface_ = nullptr;
        pages->FinishPage(true);
    }
    ShowStatus(QString());
    if (OnEndDoc) OnEndDoc(*this);
    if (failure) std::rethrow_exception(failure);
}

void TRichPrinter::ShowStatus(const QString& text) {
    // Shows only during a job with ShowProgress set; otherwise the display is closed, as after
    // EndDoc clears its text.
    if (!statusDisplay_) return;
    if (ShowProgress && (Printing() || Previewing()))
        statusDisplay_->Show(text, Title(), pageNumber_);
    else statusDisplay_->Close();
}
