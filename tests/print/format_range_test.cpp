// The document laid out page by page for a printing device: whole lines inside the body, in
// order, each once; the look of the screen (fonts, alignment, indents, tabs, colours) scaled
// to the device.
#include "print/recording_device.h"
#include "richedit/format_range.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

constexpr int kDpi = 600;
// At 600 dpi, 449 and 567 pixels are 19 and 24 mm, and 4015 × 5717 pixels are 170 × 242 mm. These
// match margins of 25, 30, 15 and 25 mm on the fake A4 sheet, less its 6 mm strips.
const QRect kBody(449, 567, 4015, 5717); // the default body at 600 pixels per inch

// Joined by newlines, so setPlainText makes one block per numbered paragraph.
QString Paragraphs(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QString("Абзац номер %1 текста.").arg(i);
    return lines.join('\n');
}

// Every document gets one font family at a chosen size, so line heights and widths repeat from run
// to run.
std::unique_ptr<QTextDocument> Document(const QString& text, int points = 10) {
    auto doc = std::make_unique<QTextDocument>();
    QFont font("Liberation Mono");
    font.setPointSize(points);
    doc->setDefaultFont(font);
    doc->setPlainText(text);
    return doc;
}

// device records what the page drew; first is the position the page began at, and next is what
// FormatRange returned for it.
struct Page {
    std::unique_ptr<RecordingDevice> device;
    int first = 0;
    int next = 0;
};

// Lays the whole document out into pages of `body`.
std::vector<Page> Pages(const QTextDocument& doc, QRect body = kBody, int limit = 1000) {
    TDocumentFormatter formatter(doc);
    std::vector<Page> pages;
    // characterCount includes the final paragraph separator, so the text proper is one shorter:
    // "Привет, мир" counts 12 and ends at 11.
    const int length = doc.characterCount() - 1;
    int first = 0;
    // The do-while gives even an empty document one page.
    do {
        Page page;
        page.device = std::make_unique<RecordingDevice>(kDpi);
        QPainter painter(page.device.get());
        page.first = first;
        page.next = formatter.FormatRange({&painter, body, kDpi, first});
        painter.end();
        first = page.next;
        pages.push_back(std::move(page));
    } while (first < length && first > pages.back().first && int(pages.size()) < limit);
    formatter.Release();
    return pages;
}

TEST(FormatRange, AShortTextFitsOnePage) {
    const auto doc = Document("Привет, мир");
    const auto pages = Pages(*doc);
    ASSERT_EQ(pages.size(), 1u);
    // 11 is the length of the text, so one page reached its end.
    EXPECT_EQ(pages[0].next, 11);
    const RecordingDevice& page = *pages[0].device;
    EXPECT_EQ(page.AllText(), "Привет, мир");
    EXPECT_NEAR(page.texts[0].baseline.x(), kBody.left(), 1.0);
    EXPECT_NEAR(page.texts[0].Top(), kBody.top(), 2.0);
    EXPECT_EQ(page.texts[0].color, QColor(Qt::black));
}

TEST(FormatRange, PagesHoldEveryLineOnceInOrderInsideTheBody) {
    const auto doc = Document(Paragraphs(200));
    const auto pages = Pages(*doc);
    ASSERT_GT(pages.size(), 2u);
    QStringList drawn;
    for (const Page& page : pages) {
        for (const DrawnText& text : page.device->texts) {
            drawn << text.text;
            // The pixel tolerances absorb rounding between line positions and font metrics.
            EXPECT_GE(text.Top(), kBody.top() - 1);
            EXPECT_LE(text.Top() + QFontMetricsF(text.font).height(), kBody.bottom() + 2);
        }
    }
    EXPECT_EQ(drawn.join('\n'), Paragraphs(200));
    // Each page starts where the one before stopped, at the start of a paragraph here.
    for (size_t i = 1; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].first, pages[i - 1].next);
        // findBlock returns the paragraph holding a position, so its position equals first only
        // when the page starts at a paragraph start.
        EXPECT_EQ(doc->findBlock(pages[i].first).position(), pages[i].first);
    }
    EXPECT_EQ(pages.back().next, doc->characterCount() - 1);
}

TEST(FormatRange, AParagraphLongerThanAPageIsSplitBetweenLines) {
    QStringList words;
    // 3000 words with no newline make one paragraph taller than the body.
    for (int i = 0; i < 3000; ++i) words << QString("слово%1").arg(i);
    const auto doc = Document(words.join(' '));
    const auto pages = Pages(*doc);
    ASSERT_GE(pages.size(), 2u);
    // The second page begins inside the paragraph, at the start of a line of the first.
    EXPECT_GT(pages[1].first, 0);
    EXPECT_LT(pages[1].first, doc->characterCount() - 1);
    const QString all = words.join(' ');
    EXPECT_TRUE(all.mid(pages[1].first).startsWith("слово"));
    // A space just before the break means the page starts after a wrapped line, not inside a word.
    EXPECT_EQ(all.at(pages[1].first - 1), ' ');
    // The last line of the first page sits above the body's bottom, a full line high.
    qreal lowest = 0;
    for (const DrawnText& text : pages[0].device->texts)
        lowest = qMax(lowest, text.Top() + QFontMetricsF(text.font).height());
    EXPECT_LE(lowest, kBody.bottom() + 2);
    // The lowest line ends less than two line heights above the bottom, so the page was filled to
    // within one line.
    EXPECT_GT(lowest, kBody.bottom() - 2 * QFontMetricsF(pages[0].device->texts[0].font).height());
    QString joined;
    for (const Page& page : pages)
        for (const DrawnText& text : page.device->texts) joined += text.text;
    // Spaces are dropped on both sides because a wrap may swallow the space at a line end; the
    // rest must match character for character.
    joined.remove(' ');
    const QString expected = QString(all).remove(' ');
    qsizetype at = 0;
    while (at < joined.size() && at < expected.size() && joined[at] == expected[at]) ++at;
    EXPECT_EQ(joined.size(), expected.size()) << joined.mid(at - 20, 60).toStdString() << " / "
                                              << expected.mid(at - 20, 60).toStdString();
}

TEST(FormatRange, FontsIndentsTabsAndAlignmentAreScaledToTheDevice) {
    QTextDocument doc;
    QFont font("Liberation Mono");
    font.setPointSize(12);
    doc.setDefaultFont(font);
    QTextCursor c(&doc);
    QTextBlockFormat indented;
    // 48 px at 96 per inch is half an inch, which is 300 device pixels at 600 dpi.
    indented.setLeftMargin(48); // half an inch in the document's 1/96-inch pixels
    c.setBlockFormat(indented);
    c.insertText("отступ");
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred);
    c.insertText("середина");
    QTextBlockFormat tabbed;
    // 96 px is one inch, so "b" after the tab should start 600 device pixels into the body.
    tabbed.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab)}); // one inch
    c.insertBlock(tabbed);
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 0));
    c.insertText("a\t");
    c.insertText("b", red);

    const auto pages = Pages(doc);
    const RecordingDevice& page = *pages.at(0).device;
    const DrawnText* indent = page.Find("отступ");
    ASSERT_NE(indent, nullptr);
    EXPECT_NEAR(indent->baseline.x(), kBody.left() + kDpi / 2, 1.0);
    // 12 points at 600 pixels per inch are 100 pixels to the em.
    const qreal em = 12.0 * kDpi / 72;
    EXPECT_NEAR(QFontMetricsF(indent->font).height(), em * 1.13, em * 0.15);
    const DrawnText* middle = page.Find("середина");
    ASSERT_NE(middle, nullptr);
    const qreal width = QFontMetricsF(middle->font).horizontalAdvance("середина");
    // The text's middle should sit at the body's middle, 449 + 4015 / 2 = 2456.5.
    EXPECT_NEAR(middle->baseline.x() + width / 2, kBody.left() + kBody.width() / 2.0, 2.0);
    const DrawnText* b = page.Find("b");
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->baseline.x(), kBody.left() + kDpi, 1.0);
    EXPECT_EQ(b->color, QColor(200, 0, 0));
}

TEST(FormatRange, ABulletIsDrawnBeforeItsIndentedParagraph) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("обычный");
    c.insertBlock();
    QTextListFormat list;
    list.setStyle(QTextListFormat::ListDisc);
    c.createList(list);
    c.insertText("пункт");
    const auto pages = Pages(doc);
    const RecordingDevice& page = *pages.at(0).device;
    const DrawnText* plain = page.Find("обычный");
    const DrawnText* item = page.Find("пункт");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(item, nullptr);
    // The list item starts more than 100 pixels right of the plain paragraph.
    EXPECT_GT(item->baseline.x(), plain->baseline.x() + 100);
    bool bullet = false;
    // A bullet is any drawn shape that lies left of the item's text, inside the body and not above
    // the item's line.
    for (const DrawnRect& shape : page.rects)
        bullet |= shape.rect.right() <= item->baseline.x() && shape.rect.left() >= kBody.left() &&
                  shape.rect.top() >= item->Top() - 1;
    EXPECT_TRUE(bullet);
}

TEST(FormatRange, RequestsThatCannotBeServedAndBodiesWithoutRoom) {
    const auto doc = Document("текст");
    TDocumentFormatter formatter(*doc);
    // A zero resolution, a start past the 5 characters and a negative start all give −1.
    EXPECT_EQ(formatter.FormatRange({nullptr, kBody, 0, 0}), -1);     // no resolution
    EXPECT_EQ(formatter.FormatRange({nullptr, kBody, kDpi, 99}), -1); // beyond the text
    EXPECT_EQ(formatter.FormatRange({nullptr, kBody, kDpi, -1}), -1);
    // Starting at the end returns that end.
    EXPECT_EQ(formatter.FormatRange({nullptr, kBody, kDpi, 5}), 5); // nothing left
    // A body with no width, or too low for one line, returns the start unchanged: nothing fitted.
    EXPECT_EQ(formatter.FormatRange({nullptr, QRect(0, 0, 0, 100), kDpi, 0}), 0);
    EXPECT_EQ(formatter.FormatRange({nullptr, QRect(0, 0, 4000, 10), kDpi, 0}), 0); // too low
    // A null painter only measures: the whole text fits, so 5 is returned.
    EXPECT_EQ(formatter.FormatRange({nullptr, kBody, kDpi, 0}), 5);                 // measured only
    QTextDocument empty;
    EXPECT_EQ(TDocumentFormatter(empty).FormatRange({nullptr, kBody, kDpi, 0}), 0);
}

TEST(FormatRange, ANarrowerBodyOrAnEditedTextIsLaidOutAfresh) {
    const auto doc = Document(Paragraphs(300));
    const size_t wide = Pages(*doc).size();
    // A body 600 pixels wide is one inch, so lines wrap more and the pages grow in number.
    const size_t narrow = Pages(*doc, QRect(449, 567, 600, 5717)).size();
    EXPECT_GT(narrow, wide);
    TDocumentFormatter formatter(*doc);
    EXPECT_GT(formatter.FormatRange({nullptr, kBody, kDpi, 0}), 0);
    QTextCursor(doc.get()).insertText("Новый\n");
    RecordingDevice device(kDpi);
    QPainter painter(&device);
    // The same formatter is used again after the edit; the first text drawn is the inserted line,
    // so the earlier layout was not reused.
    formatter.FormatRange({&painter, kBody, kDpi, 0});
    painter.end();
    ASSERT_FALSE(device.texts.empty());
    EXPECT_EQ(device.texts.front().text, "Новый");
}

} // namespace
