// Pages composed on the built-in PDF printer and read back from the PDF with pdftotext: where
// header, footer and body text really land on the sheet.
#include "print/printer_errors.h"
#include "print/qt_printer_service.h"
#include "print/surface.h"
#include "print/trichprinter.h"
#include "richedit/format_range.h"
#include "settings/settings_schema.h"
#include "settings/tregistry.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// Converts millimetres to PDF points (72 points per inch over 25.4 mm per inch), so 25 mm is about
// 70.87 points; every band check below multiplies millimetres by this.
constexpr double kPointsPerMillimetre = 72 / 25.4;

// One word of pdftotext's bounding-box output; y grows downward, so a larger yMin lies lower on
// the sheet.
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax; // points from the sheet's top-left corner
    // Horizontal middle of the box, used to check that the header and footer are centred whatever
    // their width.
    double CentreX() const { return (xMin + xMax) / 2; }
};
using PdfPage = std::vector<Word>;

// The words of each page as `pdftotext -bbox` finds them.
std::vector<PdfPage> ReadBack(const QString& pdf) {
    // Runs pdftotext synchronously, waiting at most 60 seconds, and reads its stdout as HTML; if
    // the tool fails, the output is empty and the result has no pages.
    QProcess process;
    process.start("pdftotext", {"-bbox", pdf, "-"});
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<PdfPage> pages;
    // One alternation matches either a page opening tag or a whole word element: captures 1 to 4
    // are the box and 5 the text; being static, it is compiled once.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)")re"
                       R"re( yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        // A page tag starts a new, empty page; each following word is appended to the latest page.
        if (match.captured(0) == "<page ") {
            pages.emplace_back();
            continue;
        }
        // Words met before any page tag are dropped, so back() is never called on an empty vector.
        if (pages.empty()) continue;
        pages.back().push_back({match.captured(5), match.captured(1).toDouble(),
                                match.captured(2).toDouble(), match.captured(3).toDouble(),
                                match.captured(4).toDouble()});
    }
    return pages;
}

// Returns the first word with exactly this text, or null; if a text repeats on the page, only its
// first occurrence is found.
const Word* FindWord(const PdfPage& page, const QString& text) {
    for (const Word& word : page)
        if (word.text == text) return &word;
    return nullptr;
}

// 150 numbered lines, enough to overflow one A4 body at 10 points so the paging loop runs more
// than once; the first word of each line is unique.
QString LongText() {
    QStringList lines;
    for (int i = 1; i <= 150; ++i) lines << QString("Строка%1 текста для печати").arg(i);
    return lines.join('\n');
}

struct PdfPrinter : ::testing::Test {
    void SetUp() override {
        // A machine without the tool skips the tests rather than failing them.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        // Deleting the marges key keeps stored values from shifting the bands, which the checks
        // compute from margins of 30, 25, 25 and 15 mm.
        TRegistry().DeleteKey(marges::key);
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

// With no CUPS printers the service lists only the PDF file printer, makes it current, and rejects
// any other name with EPrinter.
TEST_F(PdfPrinter, IsListedAndCurrentWhenCupsHasNoPrinters) {
    QtPrinterService service;
    EXPECT_EQ(service.Printers(), QStringList{"Печать в файл PDF"});
    EXPECT_EQ(service.CurrentPrinter(), "Печать в файл PDF");
    EXPECT_TRUE(service.PrintsToFile());
    EXPECT_THROW(service.SelectPrinter("Нет такого"), EPrinter);
    const TDeviceCaps caps = service.Caps();
    // The PDF device reports 1200 dpi, so 210 mm is 210 / 25.4 * 1200 ≈ 9921 pixels; the tolerance
    // of 6 absorbs rounding of the point size.
    EXPECT_EQ(caps.logPixelsX, 1200);
    EXPECT_NEAR(caps.physicalWidth, 210 / 25.4 * 1200, 6); // A4 is 595 points wide
    EXPECT_NEAR(caps.physicalHeight, 297 / 25.4 * 1200, 6);
    EXPECT_EQ(caps.pageWidth, caps.physicalWidth); // a file has no unprintable strips
    // Switching to landscape must swap the reported sheet, so the width then exceeds the height.
    service.SetOrientation(TPrinterOrientation::poLandscape);
    EXPECT_GT(service.Caps().physicalWidth, service.Caps().physicalHeight);
}

// Prints a long text under a title header, a page-number footer and four borders, then reads the
// PDF back to check where every word landed.
TEST_F(PdfPrinter, HeaderFooterAndBodyLandInTheirBands) {
    const QString pdf = dir.filePath("страницы.pdf");
    QtPrinterService service;
    service.SetOutputFile(pdf);
    TRichPrinter printer(service);
    printer.SetTitle("Отчет");
    printer.PageBorders = pbTop | pbBottom | pbLeft | pbRight;
    printer.StartPageNumber = 1;

    QTextDocument doc;
    QFont font("Liberation Mono");
    font.setPointSize(10);
    doc.setDefaultFont(font);
    doc.setPlainText(LongText());
    // characterCount counts the closing paragraph separator, so the last position the pages must
    // reach is one less.
    const int length = doc.characterCount() - 1;
    TDocumentFormatter formatter(doc);

    printer.BeginDoc();
    int first = 0;
    for (;;) {
        // Each call lays text out from `first` into the body rectangle of the current page and
        // returns where the next page starts; the ASSERT_GT stops the loop if a page makes no
        // progress.
        const int next = formatter.FormatRange(
            {printer.Surface().Painter(), printer.BodyRect(), service.Caps().logPixelsY, first});
        ASSERT_GT(next, first);
        // The loop checks for the end before starting a page, so no trailing blank page is begun.
        if (next >= length) break;
        printer.NewPage();
        first = next;
    }
    printer.EndDoc();
    formatter.Release();

    const std::vector<PdfPage> pages = ReadBack(pdf);
    // The PDF must hold exactly as many pages as the printer counted.
    ASSERT_EQ(int(pages.size()), int(printer.PageNumber()));
    ASSERT_GE(pages.size(), 2u);
    const double mm = kPointsPerMillimetre;
    QStringList body;
    for (size_t i = 0; i < pages.size(); ++i) {
        const PdfPage& page = pages[i];
        const Word* header = FindWord(page, "Отчет");
        ASSERT_NE(header, nullptr) << i;
        EXPECT_GT(header->yMin, 0);
        EXPECT_LT(header->yMax, 30 * mm); // in the top band
        const QString number = QString::number(i + 1);
        const Word* footer = nullptr;
        for (const Word& word : page)
            if (word.text == number && word.yMin > (297 - 25) * mm) footer = &word;
        ASSERT_NE(footer, nullptr) << i;
        EXPECT_LT(footer->yMax, 297 * mm); // in the bottom band
        // Centred in the 160 mm column from the left margin: under the middle of the sheet.
        EXPECT_NEAR(footer->CentreX(), (25 + 80) * mm, 1.5) << i;
        EXPECT_NEAR(header->CentreX(), (25 + 80) * mm, 1.5) << i;
        for (const Word& word : page) {
            // The header and footer sit in the margins, so they are left out of the body bounds.
            if (&word == header || &word == footer) continue;
            // Body bounds in points: left 25 mm ≈ 70.9, right 195 mm ≈ 552.8, top 30 mm ≈ 85.0,
            // bottom 272 mm ≈ 771.0, each with half a point of slack.
            EXPECT_GE(word.xMin, 25 * mm - 0.5) << word.text.toStdString();
            EXPECT_LE(word.xMax, (210 - 15) * mm + 0.5) << word.text.toStdString();
            EXPECT_GE(word.yMin, 30 * mm - 0.5) << word.text.toStdString();
            EXPECT_LE(word.yMax, (297 - 25) * mm + 0.5) << word.text.toStdString();
            // Only the first word of each line has this prefix, so `body` gets one entry per line
            // in reading order.
            if (word.text.startsWith("Строка")) body << word.text;
        }
    }
    // Every line once, in order, none lost between pages.
    ASSERT_EQ(body.size(), 150);
    for (int i = 0; i < 150; ++i) EXPECT_EQ(body[i], QString("Строка%1").arg(i + 1));
}

// The output path's folders do not exist, so the job must fail with ELinePrinter naming the file.
TEST_F(PdfPrinter, AnUnwritableFileIsTheComponentsFailure) {
    QtPrinterService service;
    service.SetOutputFile(dir.filePath("нет/такой/папки/x.pdf"));
    TRichPrinter printer(service);
    try {
        printer.BeginDoc();
        printer.EndDoc();
        // Reached only if both BeginDoc and EndDoc succeed.
        FAIL() << "the job began";
    } catch (const ELinePrinter& e) {
        EXPECT_TRUE(e.Message().contains("x.pdf")) << e.Message().toStdString();
    }
    // Even after the throw the printer must be idle, ready for another job.
    EXPECT_FALSE(printer.Printing());
}

} // namespace
