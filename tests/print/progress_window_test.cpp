// The progress window of a job: shown while the job runs with its labels, gone when it ends.
#include "print/fake_printer.h"
#include "print/printable_text.h"
#include "print/progress_window.h"
#include "print/trichprinter.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTextDocument>

namespace {

// For both ShowProgress values, prints a short text and looks at the progress display from inside
// OnNewPage, while the job runs. With progress on, the window is visible with the page status,
// "Страница: 1" and the title; with it off, no window exists. Either way the window is gone once
// Print returns.
TEST(ProgressWindow, ShowsTheJobWhileItRunsAndGoesWithIt) {
    for (bool showProgress : {true, false}) {
        FakePrinterService service;
        TRichPrinter printer(service);
        TProgressDisplay progress;
        printer.SetStatusDisplay(&progress);
        printer.ShowProgress = showProgress;
        printer.SetTitle("Письмо.txt");
        QStringList seen;
        printer.OnNewPage = [&](TRichPrinter& p) {
            const TRichPrntProgDlg* window = progress.Window();
            if (!window) {
                seen << "none";
                return;
            }
            seen << QString("%1|%2|%3 %4|%5")
                        .arg(window->isVisible() ? "visible" : "hidden", window->lblStatus->text(),
                             window->lblPageNumDesc->text(), window->lblPageNumber->text(),
                             window->lblTitle->text());
            EXPECT_EQ(window->windowTitle(), "Идет процесс");
            // The page number label must agree with the component's current page at the moment the
            // page is announced.
            EXPECT_EQ(p.PageNumber(), window->lblPageNumber->text().toUInt());
        };
        QTextDocument document("Короткий текст");
        TDocumentText text(document);
        printer.Print(text, 1);
        if (showProgress)
            EXPECT_EQ(seen, QStringList{"visible|Подготовка страниц|Страница: 1|Письмо.txt"});
        else EXPECT_EQ(seen, QStringList{"none"});
        EXPECT_EQ(progress.Window(), nullptr);
    }
}

} // namespace
