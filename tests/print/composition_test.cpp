// What a decorated page holds: header and footer lines with their columns, insets and macros,
// the logo and the border lines, read back from a recording of the page's drawing.
#include "print/fake_printer.h"
#include "print/painter_surface.h"
#include "print/printer_errors.h"
#include "print/recording_device.h"
#include "print/trichprinter.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace {

// 10 mm at 600 pixels per inch is 10 / 25.4 × 600 = 236.2, truncated to 236.
constexpr int kMillimetres10At600 = 236; // 10 mm at 600 pixels per inch

// A job on the fake printer whose pages are read back from their pictures.
struct Job {
    // Every job is titled "Отчет" and numbers its pages from 1, and tests change the printer's
    // fields before calling Run.
    explicit Job(int dpi = 600) : service(dpi), printer(service) {
        printer.SetTitle("Отчет");
        printer.StartPageNumber = 1;
    }
    void Run(int pages = 1) {
        printer.BeginDoc();
        // BeginDoc opens the first page and each NewPage adds one, so Run(3) gives three recorded
        // pages.
        for (int i = 1; i < pages; ++i) printer.NewPage();
        printer.EndDoc();
    }
    RecordingDevice& Page(size_t index) {
        // Pages are replayed lazily and in order, then kept: asking for page 2 first replays pages
        // 0, 1 and 2. at() throws for a page that was never printed.
        while (recordings.size() <= index)
            recordings.push_back(
                Replay(*service.pages.at(recordings.size()), service.caps.logPixelsY));
        return *recordings[index];
    }
    // The width of a text in the header and footer font at the printer's resolution.
    int Width(const QString& text) {
        // The measure uses a surface with no device, at the printer's vertical resolution, so it
        // matches the widths the printer laid out with.
        PainterSurface surface(nullptr, service.caps.logPixelsY);
        surface.SetFont(printer.Font_HeaderFooter());
        surface.SetFontResolution(service.caps.logPixelsY);
        return surface.TextWidth(text);
    }
    // The header line is centred in the top band with odd remainders rounded up: a 600-pixel band
    // and a 100-pixel line give (600 − 100 + 1) / 2 = 250.
    int HeaderTop() { return (printer.TopPixels() - printer.LineHeight() + 1) / 2; }
    int FooterTop() {
        // The footer line is centred in the band under the body, with odd remainders rounded down.
        return printer.TopPixels() + printer.BodyHeight() +
               (printer.BottomPixels() - printer.LineHeight()) / 2;
    }

    FakePrinterService service;
    TRichPrinter printer;
    std::vector<std::unique_ptr<RecordingDevice>> recordings;
};

// Positions on a page agree to a pixel (text placement goes through the font's ascent).
void ExpectAt(const DrawnText* text, int x, int top) {
    ASSERT_NE(text, nullptr);
    // baseline.x() is where the text begins. The tolerance of one pixel absorbs rounding of the
    // font's ascent.
    EXPECT_NEAR(text->baseline.x(), x, 1.0) << text->text.toStdString();
    EXPECT_NEAR(text->Top(), top, 1.0) << text->text.toStdString();
}

TEST(Decoration, TheDefaultsCentreTitleAndPageNumberInA160MillimetreColumn) {
    Job job;
    job.Run();
    RecordingDevice& page = job.Page(0);
    const int left = job.printer.LeftPixels();
    // 160 mm at 600 dpi is 160 / 25.4 × 600 = 3779.5, rounded to 3780.
    EXPECT_EQ(job.printer.UnitsToPixelsX(160), 3780);
    // Centred in the column: left edge plus half of what the text leaves free.
    ExpectAt(page.Find("Отчет"), left + (3780 - job.Width("Отчет")) / 2, job.HeaderTop());
    ExpectAt(page.Find("1"), left + (3780 - job.Width("1")) / 2, job.FooterTop());
    // By default the page holds exactly two texts, title and page number, and no lines or images.
    EXPECT_EQ(page.texts.size(), 2u);
    EXPECT_TRUE(page.lines.empty());
    EXPECT_TRUE(page.images.empty());
}

TEST(Decoration, TheHeaderFontIsAsTallOnThePageAsOnPaper) {
    for (int dpi : {300, 600, 1200}) {
        Job job(dpi);
        job.Run();
        const DrawnText* title = job.Page(0).Find("Отчет");
        ASSERT_NE(title, nullptr);
        // 10 points are 10/72 inch.
        EXPECT_EQ(title->font.pixelSize(), qRound(10.0 * dpi / 72)) << dpi;
        const QFontMetrics metrics(title->font);
        // The line height is the font height plus the leading, when the leading is positive.
        EXPECT_EQ(job.printer.LineHeight(), metrics.height() + qMax(0, metrics.leading()));
    }
}

TEST(Decoration, AWhiteFontIsWrittenBlack) {
    Job job;
    TFontAttributes white = job.printer.Font_HeaderFooter();
    // A white header and footer font is stored as black (0), while any other colour, such as
    // 0x0000FF, is kept as given.
    white.Color = 0xFFFFFF;
    job.printer.SetFont_HeaderFooter(white);
    EXPECT_EQ(job.printer.Font_HeaderFooter().Color, 0u);
    white.Color = 0x0000FF;
    job.printer.SetFont_HeaderFooter(white);
    EXPECT_EQ(job.printer.Font_HeaderFooter().Color, 0x0000FFu);
}

TEST(Decoration, ColumnsTakeTheirSegmentsAndALeftOrRightOneKeepsAnInset) {
    Job job;
    // A left-aligned column 50 wide, then a right-aligned one 60 wide. The third segment has no
    // column and is not drawn.
    job.printer.HeaderFormat = "<50|>60";
    job.printer.Header = "раз|два|три";
    job.Run();
    RecordingDevice& page = job.Page(0);
    const int left = job.printer.LeftPixels();
    const int w1 = job.printer.UnitsToPixelsX(50);
    const int w2 = job.printer.UnitsToPixelsX(60);
    ExpectAt(page.Find("раз"), left + 6, job.HeaderTop());
    // The right column ends at left + w1 + w2, and its text stops 6 pixels (the inset at 600 dpi)
    // before that end.
    ExpectAt(page.Find("два"), left + w1 + w2 - job.Width("два") - 6, job.HeaderTop());
    EXPECT_EQ(page.Find("три"), nullptr);
}

TEST(Decoration, ARightAlignedTenUnitColumnPutsThePageNumberAtTheLeft) {
    Job job;
    job.printer.FooterFormat = ">10";
    job.Run();
    // In the 236-pixel column the number ends 6 pixels before the right edge.
    ExpectAt(job.Page(0).Find("1"),
             job.printer.LeftPixels() + kMillimetres10At600 - job.Width("1") - 6, job.FooterTop());
}

TEST(Decoration, AColumnWithoutWidthShowsOnlyTheFirstCharacterAtItsStart) {
    // Each format leaves a column of no width, and only the title's first letter is drawn.
    for (const QString& format : {QString("<"), QString("^"), QString()}) {
        Job job;
        job.printer.HeaderFormat = format;
        job.Run();
        const DrawnText* text = job.Page(0).Find("О");
        ASSERT_NE(text, nullptr) << format.toStdString();
        EXPECT_EQ(text->text, "О");
        // A column of no width: the centred text starts half its width before the column.
        const int x = format == "^" ? job.printer.LeftPixels() - job.Width("О") / 2
                                    : job.printer.LeftPixels();
        EXPECT_NEAR(text->baseline.x(), x, 1.0) << format.toStdString();
    }
}

TEST(Decoration, AWordWiderThanItsColumnIsCutToItsLongestFittingBeginning) {
    Job job;
    job.printer.HeaderFormat = "<10";
    job.printer.Header = "Длинноеслово";
    job.Run();
    const DrawnText* text = job.Page(0).Find("Дл");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(QString("Длинноеслово").startsWith(text->text));
    EXPECT_LT(text->text.size(), 12);
    EXPECT_LE(job.Width(text->text), kMillimetres10At600);
    // The kept prefix fits in 236 pixels and one more letter would not, so it is the longest
    // beginning that fits.
    EXPECT_GT(job.Width(QString("Длинноеслово").left(text->text.size() + 1)), kMillimetres10At600);
}

TEST(Decoration, ATitleHoldingTheTitleMacroStaysUnexpanded) {
    Job job;
    job.printer.SetTitle("Копия {$TITLE}");
    job.Run();
    EXPECT_NE(job.Page(0).Find("{$TITLE}"), nullptr);
    EXPECT_EQ(job.Page(0).Find("Копия"), nullptr);
}

TEST(Decoration, InsetsAndPenWidthsFollowTheResolution) {
    // The inset and pen width scale with resolution: 0 and 0 at 300 dpi, 6 and 2 at 600, 12 and 4
    // at 1200.
    const struct { int dpi, inset, penWidth; } cases[] = {{300, 0, 0}, {600, 6, 2}, {1200, 12, 4}};
    for (const auto& c : cases) {
        Job job(c.dpi);
        job.printer.HeaderFormat = "<160";
        job.printer.PageBorders = pbTop | pbBottom | pbLeft | pbRight;
        job.Run();
        RecordingDevice& page = job.Page(0);
        ExpectAt(page.Find("Отчет"), job.printer.LeftPixels() + c.inset, job.HeaderTop());
        ASSERT_EQ(page.lines.size(), 4u) << c.dpi;
        for (const DrawnLine& line : page.lines) EXPECT_EQ(line.penWidth, c.penWidth) << c.dpi;
    }
}

TEST(Decoration, BordersLieTheOffsetOutsideTheBody) {
    Job job;
    job.printer.PageBorders = pbTop | pbBottom | pbLeft | pbRight;
    job.Run();
    const QRect body = job.printer.BodyRect();
    // 2 / 25.4 × 600 = 47.2, truncated to 47.
    const int b = 47; // 2 mm at 600 pixels per inch
    EXPECT_EQ(job.printer.UnitsToPixelsY(job.printer.BorderOffset), b);
    const int left = body.left(), top = body.top();
    const int right = left + body.width(), bottom = top + body.height();
    // The expected order is top, bottom, left, right, and each line runs b past the corners so the
    // four meet.
    const std::vector<QLineF> expected = {
        {QPointF(left - b, top - b), QPointF(right + b, top - b)},
        {QPointF(left - b, bottom + b), QPointF(right + b, bottom + b)},
        {QPointF(left - b, top - b), QPointF(left - b, bottom + b)},
        {QPointF(right + b, top - b), QPointF(right + b, bottom + b)},
    };
    const RecordingDevice& page = job.Page(0);
    ASSERT_EQ(page.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(page.lines[i].line, expected[i]) << i;
}

TEST(Decoration, OnlyTheBordersAskedForAreDrawn) {
    Job job;
    job.printer.PageBorders = pbLeft;
    job.Run();
    ASSERT_EQ(job.Page(0).lines.size(), 1u);
    // Only the left border is drawn, 47 pixels left of the body.
    EXPECT_EQ(job.Page(0).lines[0].line.x1(), job.printer.LeftPixels() - 47);
}

TEST(Decoration, TheLogoLiesUnderTheHeaderScaledToTheBody) {
    Job job;
    job.printer.BitmapLogo = QImage(40, 30, QImage::Format_RGB32);
    job.printer.BitmapLogo.fill(Qt::red);
    job.printer.LogoTop = 10;
    job.printer.LogoLeft = 20;
    job.Run();
    TRichPrinter& p = job.printer;
    // h is the bottom of the header line. The logo starts there, and its offsets are scaled from
    // the physical page onto the body.
    const int h = (p.TopPixels() - p.LineHeight()) / 2 + p.LineHeight();
    const int top = qRound(10 / p.PhysicalHeight() * p.BodyHeight()) + h;
    const int left = qRound(20 / p.PhysicalWidth() * p.BodyWidth()) + p.LeftPixels();
    // The logo is drawn 25 by 20 in the page's units, scaled the same way, whatever the 40×30
    // image measures.
    const int width = qRound(25 / p.PhysicalWidth() * p.BodyWidth());
    const int height = qRound(20 / p.PhysicalHeight() * p.BodyHeight());
    const RecordingDevice& page = job.Page(0);
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_EQ(page.images[0], QRectF(left, top, width, height));
    ASSERT_EQ(page.rects.size(), 1u); // the focus rectangle around it
    EXPECT_EQ(page.rects[0].style, Qt::DotLine);
}

TEST(Decoration, WithoutAHeaderThereIsNoLogo) {
    Job job;
    job.printer.Header.clear();
    job.printer.BitmapLogo = QImage(4, 4, QImage::Format_RGB32);
    job.Run();
    EXPECT_TRUE(job.Page(0).images.empty());
    // With an empty header no logo is drawn, and the only text left is the footer.
    EXPECT_EQ(job.Page(0).texts.size(), 1u); // the footer
}

TEST(Decoration, ATopBandLowerThanALineHasNeitherHeaderNorLogo) {
    Job job;
    job.printer.SetMarginTop(0); // clamped to the unprintable strip: no band at all
    job.printer.BitmapLogo = QImage(4, 4, QImage::Format_RGB32);
    job.Run();
    // The band is lower than a line, so neither header nor logo is drawn, yet the footer still
    // shows "1".
    EXPECT_EQ(job.printer.TopPixels(), 0);
    EXPECT_EQ(job.Page(0).Find("Отчет"), nullptr);
    EXPECT_TRUE(job.Page(0).images.empty());
    EXPECT_NE(job.Page(0).Find("1"), nullptr);
}

TEST(Decoration, SkippingTheFirstPageNumberLeavesLogoAndBorders) {
    const struct {
        quint32 start;
        size_t bare; // the page without header and footer text
    } cases[] = {{1, 0}, {0, 1}};
    for (const auto& c : cases) {
        Job job;
        job.printer.SkipFirstPageNumber = true;
        job.printer.StartPageNumber = c.start;
        job.printer.PageBorders = pbTop;
        job.printer.BitmapLogo = QImage(4, 4, QImage::Format_RGB32);
        job.Run(3);
        for (size_t i = 0; i < 3; ++i) {
            RecordingDevice& page = job.Page(i);
            EXPECT_EQ(page.texts.empty(), i == c.bare) << c.start << " " << i;
            EXPECT_EQ(page.images.size(), 1u);
            EXPECT_EQ(page.lines.size(), 1u);
        }
        // Page 2 is numbered start + 2, so skipping the text did not skip the count.
        EXPECT_NE(job.Page(2).Find(QString::number(c.start + 2)), nullptr);
    }
}

TEST(Decoration, TheLineMacroCountsTheBodyLinesOfThePageBefore) {
    Job job;
    job.printer.Header = "строк: {$LINE}";
    job.printer.BeginDoc();
    // The body format is set after BeginDoc, and the three lines go to page 0.
    job.printer.LineFormat = "<100";
    for (int i = 0; i < 3; ++i) job.printer.WriteLine("тело");
    EXPECT_EQ(job.printer.LineNumber(), 3u);
    job.printer.NewPage();
    job.printer.NewPage();
    job.printer.EndDoc();
    EXPECT_NE(job.Page(0).Find("строк: 0"), nullptr);
    // Each header shows the line count of the page before it: 0, then 3, then 0 after an empty
    // page.
    EXPECT_NE(job.Page(1).Find("строк: 3"), nullptr);
    EXPECT_NE(job.Page(2).Find("строк: 0"), nullptr);
    // The body lines went one under the other from the body's top.
    const RecordingDevice& first = job.Page(0);
    std::vector<qreal> tops;
    for (const DrawnText& text : first.texts)
        if (text.text == "тело") tops.push_back(text.Top());
    ASSERT_EQ(tops.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(tops[i], job.printer.TopPixels() + i * job.printer.LineHeight(), 1.0);
}

TEST(Decoration, BodyLinesTurnThePageWhenTheNextWouldNotFitAndKeepTheirFormat) {
    Job job;
    job.printer.BeginDoc();
    job.printer.LineFormat = ">100";
    // perPage is the body height divided by the line height, rounded down. Writing that many lines
    // still turns the page once.
    const int perPage = job.printer.BodyHeight() / job.printer.LineHeight();
    for (int i = 0; i < perPage; ++i) job.printer.WriteLine("x");
    job.printer.EndDoc();
    // The last line that would touch the body's bottom goes to a new page.
    EXPECT_EQ(job.service.pages.size(), 2u);
    EXPECT_EQ(job.printer.PageNumber(), 2u);
    // The format survives the page turn, and the second page is decorated with its footer number
    // "2".
    EXPECT_EQ(job.printer.LineFormat, ">100");
    EXPECT_NE(job.Page(1).Find("2"), nullptr); // the new page has its footer
}

} // namespace
