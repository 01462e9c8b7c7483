// What office programs rely on in RTF: lists with levels and numbering of their own, group
// scoping, fallbacks every reader understands, and the smaller things LibreOffice shows.
#include "richedit/format_properties.h"
#include "richedit/rtf_reader.h"
#include "richedit/rtf_writer.h"
#include "rtf_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <vector>

namespace {

// A paragraph as a reader sees it: the marker of its list item, if any, then its text.
QString Shown(const QTextBlock& block) {
    // Bullet styles are spelled out with a fixed glyph. Other styles take the marker the list
    // computes, such as "1." or "(2)", followed by one space.
    const QTextList* list = block.textList();
    if (!list) return block.text();
    switch (list->format().style()) {
    case QTextListFormat::ListDisc: return QString::fromUtf16(u"• ") + block.text();
    case QTextListFormat::ListCircle: return QString::fromUtf16(u"◦ ") + block.text();
    case QTextListFormat::ListSquare: return QString::fromUtf16(u"▪ ") + block.text();
    default: return list->itemText(block) + ' ' + block.text();
    }
}

QStringList Shown(const QTextDocument& doc) {
    QStringList shown;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) shown << Shown(b);
    return shown;
}

// The test texts are kept as char16_t literals, so Cyrillic and other scripts do not depend on the
// encoding of narrow strings.
QStringList FromUtf16(std::initializer_list<const char16_t*> texts) {
    QStringList list;
    for (const char16_t* t : texts) list << QString::fromUtf16(t);
    return list;
}

// Rewrites the document and reads the rewrite back: it must show the same, and writing it
// again must give the same bytes. Returns the rewrite.
QByteArray CheckedRewrite(const QTextDocument& doc, const std::string& what) {
    const QByteArray rewrite = WriteRtf(doc);
    QTextDocument back;
    // The read-back document gets the same default font, so whatever the writer derives from that
    // font is equal on both sides.
    back.setDefaultFont(doc.defaultFont());
    EXPECT_TRUE(ReadRtf(back, rewrite)) << what;
    EXPECT_EQ(Shown(back), Shown(doc)) << what << "\n" << rewrite.toStdString();
    // A second write of the read-back document must reproduce the bytes exactly, so the writer's
    // output is a fixed point of read-then-write.
    EXPECT_EQ(WriteRtf(back), rewrite) << what << ": a second rewrite differs";
    return rewrite;
}

TEST(RtfLists, WordListsKeepTheirLevelsAndNumberingOfTheirOwn) {
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(doc, ReadFile(FixturePath("rtf-fixtures/word-nested-lists.rtf"))));
    // Nested items count on their own and start again under the next item above; a list goes
    // on after a paragraph of text; the second list (\ls2) counts from its own start.
    EXPECT_EQ(Shown(doc),
              FromUtf16({u"План", u"1. один", u"2. два", u"(1) вложенный", u"(2) ещё", u"3. три",
                         u"(1) снова", u"текст", u"4. четыре", u"1. другой", u"2. список"}));
    // Block 1 is "1. один" and block 3 is "(1) вложенный". Block 9, "1. другой", must belong to
    // another QTextList, or its numbering would continue from 4.
    const QTextBlock outer = doc.findBlockByNumber(1), nested = doc.findBlockByNumber(3);
    EXPECT_EQ(nested.textList()->format().intProperty(kListLevel), 1);
    EXPECT_GT(nested.blockFormat().leftMargin(), outer.blockFormat().leftMargin());
    EXPECT_NE(doc.findBlockByNumber(9).textList(), outer.textList());

    const QByteArray rewrite = CheckedRewrite(doc, "word-nested-lists");
    // \leveltext begins with its length (2), then \'00 stands for the level-0 number followed by
    // '.'. \levelnumbers gives that placeholder's 1-based offset, here 1.
    EXPECT_TRUE(rewrite.contains("{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"));
    // For the nested level the text is three long: '(', the level-1 number as \'01, then ')'. The
    // placeholder sits at offset 2.
    EXPECT_TRUE(rewrite.contains("{\\leveltext\\'03(\\'01);}{\\levelnumbers\\'02;}"));
    EXPECT_TRUE(rewrite.contains("\\fi-360\\li1440\\ls1\\ilvl1{\\listtext (2)\\tab}"));
    // "4." shows that the list continues across the plain paragraph "текст" instead of starting
    // again.
    EXPECT_TRUE(rewrite.contains("\\ls1\\ilvl0{\\listtext 4.\\tab}"));
    EXPECT_TRUE(rewrite.contains("\\ls2\\ilvl0{\\listtext 1.\\tab}"));
    // The second list has its own override, with no level overrides, so it counts from its own
    // start.
    EXPECT_TRUE(rewrite.contains("{\\listoverride\\listid2\\listoverridecount0\\ls2}"));
}

TEST(RtfLists, LettersRomanNumeralsBulletsAndLevelsWithoutNumbers) {
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(doc, ReadFile(FixturePath("rtf-fixtures/libreoffice-lists.rtf"))));
    // LibreOffice puts its headings on a list level of no number format: no list at all.
    EXPECT_EQ(Shown(doc), FromUtf16({u"Заголовок", u"a) первый", u"b) второй", u"i. вложенный",
                                     u"ii. ещё", u"c) третий", u"I. Рим", u"A. буква", u"II. два",
                                     u"• точка", u"◦ круг", u"▪ квадрат", u"Конец"}));
    EXPECT_EQ(doc.findBlockByNumber(0).textList(), nullptr);

    const QByteArray rewrite = CheckedRewrite(doc, "libreoffice-lists");
    for (const char* part :
         {"\\levelnfc4\\levelnfcn4", "\\levelnfc2\\levelnfcn2", "\\levelnfc1\\levelnfcn1",
          "\\levelnfc3\\levelnfcn3", "{\\listtext a)\\tab}", "{\\listtext ii.\\tab}",
          "{\\listtext II.\\tab}", "{\\listtext A.\\tab}", "{\\leveltext\\'01\\u9702\\'3f;}",
          "{\\leveltext\\'01\\u9642\\'3f;}"})
        EXPECT_TRUE(rewrite.contains(part)) << part;
    EXPECT_FALSE(rewrite.contains("\\levelnfc255"));
    EXPECT_EQ(rewrite.count("{\\list\\listtemplateid"), 3) << "the three lists, not the heading";
}

// Every fixture, not only the ones inspected above, must pass the rewrite checks.
TEST(RtfLists, EveryFixtureRewritesToTheSameBytesTwice) {
    const QDir dir(FixturePath("rtf-fixtures"));
    for (const QString& name : dir.entryList({"*.rtf"}, QDir::Files)) {
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(doc, ReadFile(dir.filePath(name)))) << name.toStdString();
        CheckedRewrite(doc, name.toStdString());
    }
}

QByteArray NumberedList(int items) {
    // There is one list with a single decimal level (\levelnfc0, text "<number>.") and one
    // override, \ls1. Every generated paragraph refers to that override.
    QByteArray rtf =
        "{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'"
        "00.;}}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}";
    for (int i = 1; i <= items; ++i)
        rtf += "\\pard\\fi-360\\li720\\ls1 item " + QByteArray::number(i) + "\\par\r\n";
    return rtf + "}";
}

TEST(RtfLists, ALongListHasEveryNumberAndStaysEditable) {
    constexpr int kItems = 3000;
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(doc, NumberedList(kItems)));
    QTextList* list = doc.lastBlock().textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), kItems);
    EXPECT_EQ(list->itemText(doc.firstBlock()), "1.");
    // Block numbers start at 0, so block 1499 is the 1500th item.
    EXPECT_EQ(list->itemText(doc.findBlockByNumber(1499)), "1500.");
    EXPECT_EQ(list->itemText(doc.lastBlock()), QString("%1.").arg(kItems));

    // A new item in the middle and a removed one renumber the rest.
    QTextCursor c(doc.findBlockByNumber(1499));
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertBlock();
    c.insertText("new");
    EXPECT_EQ(list->count(), kItems + 1);
    EXPECT_EQ(list->itemText(c.block()), "1501.");
    EXPECT_EQ(list->itemText(doc.lastBlock()), QString("%1.").arg(kItems + 1));
    // Once the first block leaves the list, the old second item becomes "1." and the last item
    // drops back to 3000.
    list->remove(doc.firstBlock());
    EXPECT_EQ(list->itemText(doc.findBlockByNumber(1)), "1.");
    EXPECT_EQ(list->itemText(doc.lastBlock()), QString("%1.").arg(kItems));
}

// Each fragment holds a label for failure messages, an RTF input, the paragraphs Shown must give,
// and substrings the rewrite must contain or must not contain.
struct Fragment {
    const char* what;
    QByteArray rtf;
    QStringList shown;
    std::vector<const char*> rewriteHas;
    std::vector<const char*> rewriteLacks;
};

TEST(RtfOffice, FragmentsReadAndRewrite) {
    const Fragment fragments[] = {
        {"fallbacks every reader understands",
         R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset204 A;}{\f1\fcharset0 B;}}\f0 \'e6\f1 \u1078?\u26085?})",
         FromUtf16({u"жж日"}),
         {"\\u1078\\'e6", "\\u1078\\'3f", "\\u26085\\'3f"},
         {"?"}},
        {"paragraph properties end with their group",
         R"({\rtf1 {\pard\qc Title\par}Body\par})",
         {"Title", "Body"},
         {"\\pard\\qc\\plain\\f0\\fs24 Title\\par", "\\pard\\plain\\f0\\fs24 Body\\par"},
         {}},
        {"values outside Unicode",
         R"({\rtf1 a\u0?b\u65536?c\u-65536?d\u-2147483648?e\u70000?f\u-32768?})",
         FromUtf16({u"abcdef\u8000"}),
         {" abcdef\\u-32768"},
         {"\\u0", "\\u4464", "\\u70000"}},
        {"superscript and subscript",
         R"({\rtf1 m{\super 2} H{\sub 2}O\par})",
         {"m2 H2O"},
         {"\\super 2\\nosupersub\\plain", "\\sub 2\\nosupersub\\plain"},
         {}},
        {"hidden text",
         R"({\rtf1 seen{\v  hidden}\par {\v gone\par}after\par})",
         {"seen", "after"},
         {"seen", "after"},
         {"hidden", "gone"}},
        {"table of contents and index entries",
         R"({\rtf1 Chapter{\tc Chapter 1}{\xe index} text\par})",
         {"Chapter text"},
         {"Chapter text"},
         {"index", "Chapter 1"}},
        {"a footnote leaves its mark",
         R"({\rtf1\ansi\ansicpg1251 \'e7\'e4\'e5\'f1\'fc{\super\chftn}{\footnote\pard\plain{\super\chftn} note}.\par})",
         FromUtf16({u"здесь1."}),
         {"\\super 1\\nosupersub"},
         {"note"}},
        {"optional hyphen",
         R"({\rtf1 pere\-nos\par})",
         FromUtf16({u"pere\u00ADnos"}),
         {"pere\\-nos"},
         {}},
        {"a section after the last paragraph", R"({\rtf1 one\par\sect})", {"one"}, {}, {}},
        {"a section ends its paragraph", R"({\rtf1 one\par two\sect})", {"one", "two"}, {}, {}},
        {"table cells",
         R"({\rtf1\trowd\trgaph108\trleft-108\cellx2000\cellx4000\cellx6000
\pard\intbl A\cell B\cell C\cell\row
\trowd\trgaph108\trleft-108\cellx2000\cellx4000\cellx6000
\pard\intbl longer\cell\cell x\cell\row})",
         {"A\tB\tC", "longer\t\tx"},
         {"\\tx2108\\tx4108\\plain"},
         {}},
    };
    // Each fragment gets a fresh document. A failed read stops the whole test, because the later
    // checks would be meaningless.
    for (const Fragment& f : fragments) {
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(doc, f.rtf)) << f.what;
        EXPECT_EQ(Shown(doc), f.shown) << f.what;
        const QByteArray rewrite = CheckedRewrite(doc, f.what);
        for (const char* part : f.rewriteHas)
            EXPECT_TRUE(rewrite.contains(part)) << f.what << ": lacks " << part;
        for (const char* part : f.rewriteLacks)
            EXPECT_FALSE(rewrite.contains(part)) << f.what << ": has " << part;
    }
}

TEST(RtfOffice, FormattingOfTheFragmentsInTheDocument) {
    QTextDocument scoped;
    // The \pard\qc is inside the first group, so "Body" after the closing brace must not be
    // centered.
    ReadRtf(scoped, R"({\rtf1 {\pard\qc Title\par}Body\par})");
    EXPECT_TRUE(scoped.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(scoped.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHCenter);
    // Inside one paragraph a group's paragraph properties still hold for it.
    ReadRtf(scoped, R"({\rtf1 {\qc Title}\par Body\par})");
    EXPECT_TRUE(scoped.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter);

    QTextDocument raised;
    ReadRtf(raised, R"({\rtf1 m{\super 2} H{\sub 2}O})");
    QTextCursor c(&raised);
    // The cursor reports the format of the character before it. In "m2 H2O", position 2 follows
    // the superscript '2' (index 1), position 5 follows the subscript '2' (index 4), and position
    // 6 follows 'O'.
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    c.setPosition(5);
    EXPECT_EQ(c.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
    c.setPosition(6);
    EXPECT_EQ(c.charFormat().verticalAlignment(), QTextCharFormat::AlignNormal);

    QTextDocument table;
    ReadRtf(table,
            R"({\rtf1\trowd\trleft-108\cellx2000\cellx4000\cellx6000 A\cell B\cell C\cell\row})");
    const QList<QTextOption::Tab> tabs = table.firstBlock().blockFormat().tabPositions();
    // Three cells give two tab stops, one at the start of the second cell and one at the start of
    // the third.
    ASSERT_EQ(tabs.size(), 2);
    // 2108 twips is \cellx2000 shifted by the row's \trleft-108. Dividing by 20 gives points.
    EXPECT_DOUBLE_EQ(tabs[0].position, PointsToPixels(2108 / 20.0)) << "at the second cell";
    EXPECT_DOUBLE_EQ(tabs[1].position, PointsToPixels(4108 / 20.0));
}

TEST(RtfWriter, TextInASymbolFontIsItsBytes) {
    // A symbol font's text reads as U+F0xx; other characters in such a font are written as
    // Unicode, so that a file that named the font only after its text reads back the same.
    QTextDocument doc;
    ReadRtf(
        doc,
        R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset2 Symbol;}}\f1 a\'b7\'d7\u-3913?})");
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    QTextCharFormat symbol = c.charFormat();
    // Taking the format at the end inserts a plain 'S' in the symbol font, a character that is not
    // one of the font's U+F0xx values.
    c.insertText("S", symbol);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf16(u"\uF061\u2022\uF0D7\uF0B7S"));
    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.contains("\\fcharset2 Symbol;}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("a\\u8226\\'b7\\'d7\\u-3913\\'b7\\u83\\'3f")) << rtf.toStdString();
    QTextDocument back;
    ReadRtf(back, rtf);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
}

} // namespace
