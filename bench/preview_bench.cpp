// Figures of the preview and the PDF printer on a text of about 100 pages: the time until the
// first page is stored, until every page is and the window shows the first; the memory of the
// open preview; printing the same pages to the PDF printer.
#include "print/printable_text.h"
#include "print/qt_printer_service.h"
#include "print/rich_preview_form.h"
#include "print/run_preview.h"
#include "print/trichprinter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>

namespace {

// Reads the "VmRSS:" line of Linux's /proc/self/status, the current resident memory in kilobytes.
// It returns -1 when the file cannot be opened or has no such line.
long ResidentKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication exists, so the preview window can be shown without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QStringList lines;
    for (int i = 1; i <= 6440; ++i)
        lines << QString("Строка %1: съешь же ещё этих мягких французских булок").arg(i);
    QTextDocument document(lines.join('\n'));
    QtPrinterService service;
    service.SelectPrinter(PdfPrinterName());
    TRichPrinter printer(service);
    printer.FirstPageNumber = 1;
    TDocumentText text(document);

    QElapsedTimer clock;
    qint64 firstPage = -1, allPages = -1;
    int pages = 0;
    // Taken after the document is built, so the later difference counts what the preview adds.
    long before = ResidentKilobytes(), open = 0;
    // The hook runs as each page starts. Page 2 starting means page 1 is stored, and the firstPage
    // < 0 guard keeps only the first time this happens.
    printer.OnNewPage = [&](TRichPrinter& p) {
        if (p.PageNumber() == 2 && firstPage < 0) firstPage = clock.elapsed();
    };
    TPreviewHooks hooks;
    // The preview calls this once its pages are ready. The page count is the last index plus one,
    // because indices start at zero, and the memory is read after the form is shown.
    hooks.show = [&](TRichPreviewForm& form) {
        allPages = clock.elapsed();
        pages = form.LastPageIndex() + 1;
        form.show();
        open = ResidentKilobytes();
    };
    clock.start();
    PreviewText(printer, text, nullptr, hooks);
    std::printf("preview of %d pages: first page stored after %lld ms, all pages and the first "
                "shown after %lld ms\n",
                pages, static_cast<long long>(firstPage), static_cast<long long>(allPages));
    std::printf("memory of the open preview: %ld kB more than before (%ld kB resident)\n",
                open - before, open);

    // Cleared so the printing pass runs without the timing hook.
    printer.OnNewPage = nullptr;
    // The PDF goes into the temporary folder, which is removed with it on exit. Its size is read
    // only after Print returns.
    service.SetOutputFile(folder.filePath("bench.pdf"));
    clock.restart();
    printer.Print(text, 1);
    std::printf("printing the same text to the PDF printer: %lld ms, %lld bytes\n",
                static_cast<long long>(clock.elapsed()),
                static_cast<long long>(QFile(folder.filePath("bench.pdf")).size()));
    return 0;
}
