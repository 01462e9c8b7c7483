// The print job: the text laid out page by page into the body of each page.
#include "print/page_surfaces.h"
#include "print/printable_text.h"
#include "print/printer_service.h"
#include "print/surface.h"
#include "print/trichprinter.h"

namespace {

// Lets the text go of its print layout when the job ends, however it ends.
class LayoutRelease {
public:
    explicit LayoutRelease(TPrintableText& text) : text_(text) { text_.FormatRange(nullptr); }
    ~LayoutRelease() { text_.FormatRange(nullptr); }
    LayoutRelease(const LayoutRelease&) = delete;
    LayoutRelease& operator=(const LayoutRelease&) = delete;

private:
    TPrintableText& text_;
};

} // namespace

void TRichPrinter::Print(TPrintableText& text, quint32 startPageNumber) {
    StartPageNumber = startPageNumber;
    try {
        BeginDoc();
        const int length = text.TextLength();
        LayoutRelease release(text);
        int first = 0;
        int start = 0;
        int next = 0;
        do {
            start = first;
            TSurface& surface = Surface();
            const TFormatRange range{surface.Painter(), BodyRect(), surface.DeviceResolutionY(),
                                     first};
            next = text.FormatRange(&range);
            if (next < length && next != -1) {
                NewPage();
                first = next;
            }
        } while (next < length && next != -1 && next > start);
    } catch (...) {
        AbandonJob();
        throw;
    }
    try {
        EndDoc();
    } catch (...) {
        // The printer could not end its job: give it up, so nothing stays open.
        if (Printing()) printer_.Abort();
        ShowStatus(QString());
        throw;
    }
}

void TRichPrinter::AbandonJob() {
    if (Printing()) printer_.Abort();
    if (pages_) {
        TPageSurfaces* pages = pages_;
        pages_ = nullptr;
        pageSurface_ = nullptr;
        pages->AbandonPage();
    }
    ShowStatus(QString());
    if (OnAbortDoc) OnAbortDoc(*this);
}
