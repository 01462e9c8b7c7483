// The print job over a text: the page loop, the order of the events and statuses, a job given
// up after a failure, and the stored page settings the window applies before every job.
#include "print/fake_printer.h"
#include "print/printable_text.h"
#include "print/printer_errors.h"
#include "print/recording_device.h"
#include "print/status_display.h"
#include "print/stored_pages.h"
#include "print/trichprinter.h"
#include "settings/settings_schema.h"
#include "settings/tregistry.h"

#include <gtest/gtest.h>

#include <QTextDocument>

namespace {

// A text whose pages end where the test says: FormatRange from a page's start returns the
// next entry of `pageEnds`.
struct ScriptedText : TPrintableText {
    // FormatRange records each start and returns the matching entry of `pageEnds`; at() throws if
    // more pages are asked for than were scripted.
    ScriptedText(int textLength, std::vector<int> ends) : length(textLength), pageEnds(ends) {}
    int TextLength() const override { return length; }
    int FormatRange(const TFormatRange* range) override {
        // A null range is the release call: it is counted, and no start is recorded.
        if (!range) {
            ++releases;
            return 0;
        }
        starts.push_back(range->first);
        return pageEnds.at(starts.size() - 1);
    }
    int length;
    std::vector<int> pageEnds;
    std::vector<int> starts;
    int releases = 0;
};

// Keeps every status shown and whether the display is open.
struct StatusLog : TStatusDisplay {
    void Show(const QString& status, const QString&, quint32) override {
        // Empty statuses and immediate repeats are skipped, so `shown` changes only when the
        // status does; any Show marks the display open.
        if (!status.isEmpty() && (shown.isEmpty() || shown.back() != status)) shown << status;
        open = true;
    }
    void Close() override {
        // "(closed)" is logged only while the display is open, so closing twice adds it once.
        if (open) shown << "(closed)";
        open = false;
    }
    QStringList shown;
    bool open = false;
};

struct Job {
    // Every printer event is logged in order; the end event also records whether the status
    // display was still open at that moment.
    Job() {
        printer.SetStatusDisplay(&status);
        printer.OnBeginDoc = [this](TRichPrinter&) { events << "begin"; };
        printer.OnNewPage = [this](TRichPrinter& p) {
            // Page events carry the page number, so the log shows where numbering started.
            events << QString("page %1").arg(p.PageNumber());
        };
        printer.OnEndDoc = [this](TRichPrinter&) {
            events << (status.open ? "end (progress open)" : "end");
        };
        printer.OnAbortDoc = [this](TRichPrinter&) { events << "abort"; };
    }
    FakePrinterService service;
    TRichPrinter printer{service};
    StatusLog status;
    QStringList events;
};

TEST(PrintJob, EventsAndPagesFollowTheTextsLayout) {
    const struct {
        const char* name;
        int length;
        std::vector<int> ends;
        QStringList events;
        size_t pages;
    } cases[] = {
        {"one page", 40, {40}, {"begin", "page 1", "end"}, 1},
        {"three pages", 90, {30, 60, 90}, {"begin", "page 1", "page 2", "page 3", "end"}, 3},
        {"empty text", 0, {0}, {"begin", "page 1", "end"}, 1},
        // Nothing fits on the second page: one more page is begun, then the job ends.
        {"nothing fits", 90, {30, 30}, {"begin", "page 1", "page 2", "page 3", "end"}, 3},
        {"the text refuses", 90, {-1}, {"begin", "page 1", "end"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Job job;
        ScriptedText text(c.length, c.ends);
        // The second argument is the number given to the first page.
        job.printer.Print(text, 1);
        EXPECT_EQ(job.events, c.events);
        EXPECT_EQ(job.service.pages.size(), c.pages);
        EXPECT_EQ(job.service.jobsEnded, 1);
        EXPECT_FALSE(job.printer.Printing());
        EXPECT_EQ(text.releases, 2); // before the first page and after the last
        ASSERT_FALSE(text.starts.empty());
        // The first page is always laid out from position 0.
        EXPECT_EQ(text.starts.front(), 0);
    }
}

// Starts 0, 30 and 60 are the previous pages' ends, and pages printed from 5 are numbered 5, 6 and
// 7.
TEST(PrintJob, EachPageStartsWhereThePreviousEndedAndNumbersFollowTheStart) {
    Job job;
    ScriptedText text(90, {30, 60, 90});
    job.printer.Print(text, 5);
    EXPECT_EQ(text.starts, (std::vector<int>{0, 30, 60}));
    EXPECT_EQ(job.events, (QStringList{"begin", "page 5", "page 6", "page 7", "end"}));
}

TEST(PrintJob, StatusesComeInOrderAndTheProgressClosesBeforeTheEnd) {
    Job job;
    ScriptedText text(90, {30, 60, 90});
    job.printer.Print(text, 1);
    // Three statuses in order, and the display closes before OnEndDoc fires, which is why the last
    // event is a plain "end".
    EXPECT_EQ(job.status.shown, (QStringList{"Подготовка к печати", "Подготовка страниц",
                                             "Заверщение печати", "(closed)"}));
    EXPECT_EQ(job.events.back(), "end");
}

// A failure of either kind when the second page is begun must abort the job, not end it, close the
// status display, still release the text twice and leave the printer idle.
TEST(PrintJob, AFailureInsideThePageLoopGivesTheJobUpCleanly) {
    for (auto failure :
         {FakePrinterService::Failure::Printer, FakePrinterService::Failure::InOut}) {
        Job job;
        // The fake fails at its NewPage step; the log shows "page 1" and no "page 2", so the
        // failure comes when the second page is begun.
        job.service.failures[FakePrinterService::Step::NewPage] = failure;
        ScriptedText text(90, {30, 60, 90});
        QString message;
        try {
            job.printer.Print(text, 1);
        } catch (const ELinePrinter& e) {
            message = e.Message();
        }
        // The message depends on the kind of failure: a printer failure and an input/output
        // failure are told differently.
        EXPECT_EQ(message, failure == FakePrinterService::Failure::Printer
                               ? "Не удается напечатать новую страницу"
                               : "Не удается подготовить новую страницу");
        EXPECT_EQ(job.events, (QStringList{"begin", "page 1", "abort"}));
        EXPECT_EQ(job.service.jobsAborted, 1);
        EXPECT_EQ(job.service.jobsEnded, 0);
        EXPECT_FALSE(job.printer.Printing());
        EXPECT_FALSE(job.status.open);
        EXPECT_EQ(text.releases, 2);
        // Idle again: the next job prints on the printer.
        job.service.failures.clear();
        job.events.clear();
        ScriptedText again(40, {40});
        job.printer.Print(again, 1);
        EXPECT_EQ(job.events, (QStringList{"begin", "page 1", "end"}));
        EXPECT_EQ(job.service.jobsEnded, 1);
    }
}

// A failing BeginDoc fires OnBeginDoc and then an abort with no page; a failing EndDoc fires
// OnEndDoc while the progress is still open and no abort; either way the display ends closed and
// the printer idle.
TEST(PrintJob, AFailingBeginOrEndIsToldAndLeavesNothingOpen) {
    const struct {
        FakePrinterService::Step step;
        QString message;
        QStringList events;
    } cases[] = {
        {FakePrinterService::Step::BeginDoc, "Не удается начать печать", {"begin", "abort"}},
        {FakePrinterService::Step::EndDoc,
         "Не удается закончить печать",
         {"begin", "page 1", "end (progress open)"}},
    };
    for (const auto& c : cases) {
        Job job;
        job.service.failures[c.step] = FakePrinterService::Failure::Printer;
        ScriptedText text(40, {40});
        QString message;
        try {
            job.printer.Print(text, 1);
        } catch (const ELinePrinter& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(job.events, c.events);
        EXPECT_FALSE(job.printer.Printing());
        EXPECT_FALSE(job.status.open);
    }
}

// A real QTextDocument through TDocumentText, with the header and footer empty, so every drawn
// word is body text.
TEST(PrintJob, ARealTextIsPrintedInOrderOverItsPages) {
    QStringList lines;
    for (int i = 1; i <= 150; ++i) lines << QString("Строка номер %1").arg(i);
    QTextDocument document(lines.join('\n'));
    TDocumentText text(document);
    Job job;
    job.printer.Footer.clear();
    job.printer.Header.clear();
    job.printer.Print(text, 1);
    ASSERT_GE(job.service.pages.size(), 2u);
    QStringList drawn;
    for (const auto& page : job.service.pages) {
        const auto recorded = Replay(*page, 600);
        for (const DrawnText& t : recorded->texts) drawn << t.text;
    }
    // Joined and with whitespace simplified, the replayed pages must equal the lines in order, so
    // no line is lost or repeated at page breaks.
    EXPECT_EQ(drawn.join(' ').simplified(), lines.join(' '));
}

// ---- The stored page settings ----

struct Applied {
    // The printer fields ApplyStoredPages writes, plus its return value, compared as a whole
    // through the defaulted ==.
    QString header, footer, headerFormat, footerFormat;
    bool noNumbers, skipFirst;
    quint32 firstNumber;
    TPageBorders borders;
    bool black;
    bool operator==(const Applied&) const = default;
};

// Lets gtest print an Applied when a case fails; noNumbers and skipFirst print as adjacent 0 or 1
// digits.
void PrintTo(const Applied& a, std::ostream* os) {
    *os << a.header.toStdString() << "|" << a.footer.toStdString() << "|"
        << a.headerFormat.toStdString() << "|" << a.footerFormat.toStdString() << "|" << a.noNumbers
        << a.skipFirst << "|" << a.firstNumber << "|" << int(a.borders) << "|" << a.black;
}

TEST(StoredPages, SetNumbersHeaderFooterBordersAndBlack) {
    // Builds a stored record by letting the lambda fill chosen fields; the fields it leaves alone
    // stay unset.
    auto with = [](auto fill) {
        TStoredPages p;
        fill(p);
        return std::optional<TStoredPages>(p);
    };
    // The formats start as the test sets them, to see which ones are left alone.
    const QString kept = "<7";
    const struct {
        const char* name;
        std::optional<TStoredPages> stored;
        TPrinterOrientation orientation;
        Applied expected;
    } cases[] = {
        {"no Pages key",
         std::nullopt,
         TPrinterOrientation::poPortrait,
         {"", "{$PAGE}", kept, "^160", false, true, 1, 0, false}},
        {"no Pages key, landscape",
         std::nullopt,
         TPrinterOrientation::poLandscape,
         {"", "{$PAGE}", kept, "^230", false, true, 1, 0, false}},
        {"empty key",
         TStoredPages{},
         TPrinterOrientation::poPortrait,
         {"", "{$PAGE}", kept, "^160", false, true, 1, 0, false}},
        {"top left",
         with([](TStoredPages& p) { p.Position = 0, p.Allign = 0; }),
         TPrinterOrientation::poPortrait,
         {"{$PAGE}", "", ">10", kept, false, true, 1, 0, false}},
        {"top, no Allign",
         with([](TStoredPages& p) { p.Position = 0; }),
         TPrinterOrientation::poPortrait,
         {"{$PAGE}", "", kept, "^160", false, true, 1, 0, false}},
        {"bottom right",
         with([](TStoredPages& p) { p.Allign = 2; }),
         TPrinterOrientation::poLandscape,
         {"", "{$PAGE}", kept, ">230", false, true, 1, 0, false}},
        {"Allign 5 keeps the format",
         with([](TStoredPages& p) { p.Allign = 5; }),
         TPrinterOrientation::poPortrait,
         {"", "{$PAGE}", kept, kept, false, true, 1, 0, false}},
        {"PrintN 0 clears both",
         with([](TStoredPages& p) { p.PrintN = 0, p.Position = 0; }),
         TPrinterOrientation::poPortrait,
         {"", "", kept, "^160", true, true, 1, 0, false}},
        {"BeginN 5, first page numbered",
         with([](TStoredPages& p) { p.BeginN = 5, p.FirstPageN = 1; }),
         TPrinterOrientation::poPortrait,
         {"", "{$PAGE}", kept, "^160", false, false, 5, 0, false}},
        {"borders and black",
         with([](TStoredPages& p) {
             // A border flag of 1 turns its side on; BottomBorder 2 leaves pbBottom out, and the
             // pbBottom set before the call is not kept.
             p.TopBorder = 1, p.BottomBorder = 2, p.LeftBorder = 1, p.RightBorder = 1;
             // BlackWhite 1 makes ApplyStoredPages return true; the next case shows 2 does not.
             p.BlackWhite = 1;
         }),
         TPrinterOrientation::poPortrait,
         {"", "{$PAGE}", kept, "^160", false, true, 1, pbTop | pbLeft | pbRight, true}},
        {"BlackWhite 2 is not black",
         with([](TStoredPages& p) { p.BlackWhite = 2; }),
         TPrinterOrientation::poPortrait,
         {"", "{$PAGE}", kept, "^160", false, true, 1, 0, false}},
    };
    // Without the key, and with an empty key, the number goes to the footer, centred with "^160"
    // in portrait and "^230" in landscape; the header is cleared, the first page's number is
    // skipped, and borders go to none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrinterService service;
        TRichPrinter printer(service);
        // The orientation is set first because the formats written depend on it, as the portrait
        // and landscape cases show.
        printer.SetOrientation(c.orientation);
        // Each start value differs from its expected one, so every field the call writes shows in
        // the result, and a format it leaves alone stays "<7".
        printer.Header = "старый";
        printer.HeaderFormat = kept;
        printer.FooterFormat = kept;
        printer.PageBorders = pbBottom;
        const bool black = ApplyStoredPages(c.stored, printer);
        const Applied got{
            printer.Header,          printer.Footer,        printer.HeaderFormat,
            printer.FooterFormat,    printer.NoPageNumbers, printer.SkipFirstPageNumber,
            printer.FirstPageNumber, printer.PageBorders,   black};
        EXPECT_EQ(got, c.expected);
    }
}

// ReadStoredPages gives nullopt when the key is absent; a key with only some values gives those
// values and leaves the rest unset.
TEST(StoredPages, AreReadFromTheStoreAndAMissingKeyIsNone) {
    {
        TRegistry reg;
        // Each TRegistry lives in its own block, so it is destroyed before ReadStoredPages reads
        // the store.
        reg.DeleteKey(pages::key);
    }
    EXPECT_FALSE(ReadStoredPages().has_value());
    {
        TRegistry reg;
        reg.OpenKey(pages::key, true);
        reg.WriteInteger("BeginN", 5);
        reg.WriteInteger("Allign", 2);
        reg.CloseKey();
    }
    const auto stored = ReadStoredPages();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->BeginN, 5);
    EXPECT_EQ(stored->Allign, 2);
    EXPECT_FALSE(stored->PrintN.has_value());
    // Deletes the key again, so later tests find no stored pages.
    TRegistry().DeleteKey(pages::key);
}

} // namespace
