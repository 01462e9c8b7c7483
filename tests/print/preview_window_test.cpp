// The preview: its page files while the window is open and none after, the pages' numbers, the
// page field, the keys, the zooms and the scale, and printing a range as one job.
#include "print/fake_printer.h"
#include "print/preview_pages.h"
#include "print/printable_text.h"
#include "print/recording_device.h"
#include "print/rich_preview_form.h"
#include "print/run_preview.h"
#include "print/trichprinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

// A text of `pages` pages of 30 positions each; nothing is drawn for the body.
struct PagedText : TPrintableText {
    // Each page holds 30 positions, so a text of N pages is 30 * N long.
    explicit PagedText(int pages) : count(pages) {}
    int TextLength() const override { return 30 * count; }
    // A null range is the release call and returns 0; otherwise a page ends 30 positions on,
    // capped at the end, so three pages break at 30, 60 and 90.
    int FormatRange(const TFormatRange* range) override {
        return range ? qMin(range->first + 30, TextLength()) : 0;
    }
    int count;
};

struct Preview : ::testing::Test {
    Preview() {
        // With the header empty, a replayed page draws only its footer, so its text is just the
        // page number.
        printer.Header.clear();
        printer.SetTitle("Отчет");
        printer.FirstPageNumber = 1;
    }
    // Runs a preview of `pages` pages and calls `look` while its window is open.
    void Run(int pages, const std::function<void(TRichPreviewForm&)>& look) {
        PagedText text(pages);
        TPreviewHooks hooks;
        // The checks run inside the show hook, while the window and its page files still exist,
        // before PreviewText returns.
        hooks.show = [&](TRichPreviewForm& form) {
            form.show();
            look(form);
        };
        // Any message the preview would show the user fails the test.
        hooks.tell = [](const QString& message) { ADD_FAILURE() << message.toStdString(); };
        // Printing from the preview goes to the fake service, so tests can count its jobs and
        // replay its pages.
        hooks.printPages = [this](const TPreviewPageFiles& files, QSize size, int from, int to) {
            PrintPageFiles(service, files, size, from, to);
        };
        PreviewText(printer, text, nullptr, hooks);
    }
    FakePrinterService service;
    TRichPrinter printer{service};
};

QStringList PageFiles(const QString& folder) {
    // File names only, sorted by name, so the comparison does not depend on directory order.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

TEST_F(Preview, KeepsOneFilePerPageWhileOpenAndNoneAfter) {
    QString folder;
    bool shown = false;
    Run(3, [&](TRichPreviewForm& form) {
        shown = true;
        EXPECT_EQ(form.windowTitle(), "Предварительный просмотр Отчет");
        EXPECT_EQ(form.LastPageIndex(), 2);
        // The pages' folder is the preview's own under the program's temporary folder.
        for (const QString& base :
             {qEnvironmentVariable("XDG_RUNTIME_DIR") + "/quorvane", QDir::tempPath()}) {
            for (const QString& sub : QDir(base).entryList({"preview-*"}, QDir::Dirs))
                folder = base + "/" + sub;
        }
        // One file per page, numbered from zero with six digits.
        EXPECT_EQ(PageFiles(folder), (QStringList{"~t000000.prn", "~t000001.prn", "~t000002.prn"}));
    });
    EXPECT_TRUE(shown);
    ASSERT_FALSE(folder.isEmpty());
    // After Run returns the window has closed, and its folder must be gone with it.
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_FALSE(printer.Previewing());
}

TEST_F(Preview, NumbersPagesFromTheFirstPageNumberWhileTheFieldCountsFromOne) {
    // Printed numbers start at 5, while the page field keeps counting from 1.
    printer.FirstPageNumber = 5;
    printer.SkipFirstPageNumber = true;
    QStringList footers, fields;
    Run(3, [&](TRichPreviewForm& form) {
        for (int i = 0; i < 3; ++i) {
            fields << form.ePage->text();
            QPicture page;
            QString folder;
            // Only the runtime folder is searched here.
            for (const QString& sub : QDir(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/quorvane")
                                          .entryList({"preview-*"}, QDir::Dirs))
                folder = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/quorvane/" + sub;
            ASSERT_TRUE(page.load(folder + "/" + PreviewPageFileName(i)));
            // Replaying at 600 dpi collects all drawn text; with the header empty, that is the
            // footer's number alone.
            footers << Replay(page, 600)->AllText();
            form.sbNextClick();
        }
    });
    EXPECT_EQ(footers, (QStringList{"5", "6", "7"}));
    EXPECT_EQ(fields, (QStringList{"1", "2", "3"}));
}

TEST_F(Preview, ThePageFieldAndTheKeysMoveBetweenPages) {
    Run(3, [&](TRichPreviewForm& form) {
        const struct {
            QString typed;
            int index;
            QString shown;
        } cases[] = {{"7", 2, "3"}, {"0", 0, "1"}, {"2", 1, "2"}, {"", 0, "1"}, {"-4", 0, "1"}};
        for (const auto& c : cases) {
            form.ePage->setText(c.typed);
            QTest::keyClick(form.ePage, Qt::Key_Return);
            EXPECT_EQ(form.PageIndex, c.index) << c.typed.toStdString();
            EXPECT_EQ(form.ePage->text(), c.shown) << c.typed.toStdString();
        }
        // Text that is not a number behaves like an empty field and goes to page 1.
        form.ePage->setText("два");
        QTest::keyClick(form.ePage, Qt::Key_Return);
        EXPECT_EQ(form.PageIndex, 0);
        EXPECT_EQ(form.ePage->text(), "1");

        // End and Home jump to the last and first page; PageDown on the last page and PageUp on
        // the first stay put, with the matching button disabled.
        QTest::keyClick(&form, Qt::Key_End);
        EXPECT_EQ(form.PageIndex, 2);
        EXPECT_FALSE(form.sbNext->isEnabled());
        QTest::keyClick(&form, Qt::Key_PageDown);
        EXPECT_EQ(form.PageIndex, 2);
        EXPECT_EQ(form.ePage->text(), "3");
        QTest::keyClick(&form, Qt::Key_PageUp);
        EXPECT_EQ(form.PageIndex, 1);
        QTest::keyClick(&form, Qt::Key_Home);
        EXPECT_EQ(form.PageIndex, 0);
        EXPECT_FALSE(form.sbPrev->isEnabled());
        QTest::keyClick(&form, Qt::Key_PageUp);
        EXPECT_EQ(form.PageIndex, 0);
        // ePageBottomClick and ePageTopClick move to the last and first page, and the field
        // follows.
        form.ePageBottomClick();
        EXPECT_EQ(form.ePage->text(), "3");
        form.ePageTopClick();
        EXPECT_EQ(form.ePage->text(), "1");
    });
}

TEST_F(Preview, ZoomsSizeTheImageAndTheScaleFollows) {
    // 7016 pixels at 600 dpi is 11.69 inches; 434 pixels at 96 dpi is 4.52 inches; the ratio 0.387
    // shows as "39 %".
    EXPECT_EQ(PreviewScaleText(600, 434, 96, 7016), "39 %");
    Run(1, [&](TRichPreviewForm& form) {
        EXPECT_TRUE(form.sbHeight->isChecked());
        // The window opens fitted to the height, which is ZoomMode 1.
        EXPECT_EQ(form.ZoomMode, 1);
        const int dpi = form.logicalDpiY();
        EXPECT_EQ(form.Label1->text(), PreviewScaleText(600, form.Image1->height(), dpi, 7016));
        form.sb100Click();
        EXPECT_TRUE(form.sb100->isChecked());
        EXPECT_FALSE(form.sbHeight->isChecked());
        // At 96 dpi, 100 % is A4 in screen pixels: 210 / 25.4 * 96 ≈ 793.7 gives 794, and 297 /
        // 25.4 * 96 ≈ 1122.5 gives 1123.
        if (dpi == 96) {
            EXPECT_EQ(form.Image1->size(), QSize(794, 1123));
            EXPECT_EQ(form.Label1->text(), "100 %");
        }
        form.sbWidthClick();
        // Fitting the width leaves 20 pixels of the viewport free.
        EXPECT_EQ(form.Image1->width(), form.ScrollBox1->viewport()->width() - 20);
        // The redraw counter shows whether choosing a zoom repainted the image.
        const int redraws = form.Redraws();
        form.sbWidthClick(); // the zoom already in use: nothing is redrawn
        EXPECT_EQ(form.Redraws(), redraws);
        EXPECT_TRUE(form.sbWidth->isChecked());
    });
}

TEST_F(Preview, PrintsTheChosenRangeAsOneJob) {
    Run(3, [&](TRichPreviewForm& form) {
        int asked = 0;
        // Stands in for the range dialog: it receives the page count and returns pages 2 to 3,
        // counted from 1.
        form.askRange = [&](int count) -> std::optional<std::pair<int, int>> {
            asked = count;
            return std::pair{2, 3};
        };
        form.sbPrintClick();
        EXPECT_EQ(asked, 3);
    });
    // Both pages go out in a single job, and each replays to its own page number.
    EXPECT_EQ(service.jobsEnded, 1);
    ASSERT_EQ(service.pages.size(), 2u);
    EXPECT_EQ(Replay(*service.pages[0], 600)->AllText(), "2");
    EXPECT_EQ(Replay(*service.pages[1], 600)->AllText(), "3");
}

} // namespace
