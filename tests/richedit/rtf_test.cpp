#include "richedit/format_properties.h"
#include "richedit/rtf_reader.h"
#include "richedit/rtf_writer.h"
#include "rtf_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

QString TextOf(const QByteArray& rtf) {
    QTextDocument doc;
    if (!ReadRtf(doc, rtf)) return "<not RTF>";
    return Paragraphs(doc).join(u'\n');
}

QTextCharFormat FormatAt(const QTextDocument& doc, int block, int offset = 0) {
    QTextCursor c(doc.findBlockByNumber(block));
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, offset + 1);
    return c.charFormat();
}

TEST(RtfReader, ControlWordsAndCharacters) {
    const struct {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {R"({\rtf1 a\u1078?b})", u"aжb"},
        {R"({\rtf1\uc2 \u1078??x})", u"жx"},
        {R"({\rtf1 {\uc2 \u1078??}\u1078?y})", u"жжy"}, // \uc scoped to its group
        {R"({\rtf1\uc3 {\u1078?}z})", u"жz"},           // never past a closing brace
        {R"({\rtf1\uc1 \u1078\'3fz})", u"жz"},          // \'hh is one fallback
        {R"({\rtf1\uc1 \u1078\tab z})", u"жz"},         // so is a control word
        {R"({\rtf1\uc0 \u1078 z})", u"жz"},
        {R"({\rtf1 \u-10179?\u-9047?!})", u"\U0001F4A9!"}, // surrogate pair joined
        {R"({\rtf1 \u-10179?x})", u"\uFFFDx"},             // unpaired
        {R"({\rtf1 a{\*\unknown hidden {nested}}b})", u"ab"},
        {R"({\rtf1 a\unknownword123 b\zz c})", u"abc"},
        {R"({\rtf1 \{\}\\})", u"{}\\"},
        {R"({\rtf1 a\line b\tab c\~d\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
         u"a\u2028b\tc\u00A0d\u2014\u2013\u2022\u2018\u2019\u201C\u201D"},
        {R"({\rtf1 one\par two\par})", u"one\ntwo"},
        {R"({\rtf1 one\par\par})", u"one\n"},
        {R"({\rtf1 one
two\
three})",
         u"onetwo\nthree"},                // line breaks are no text
        {R"({\rtf1 a\'zzb\'4})", u"azzb"}, // broken escapes
        {R"({\rtf1 a\'00b})", u"ab"},      // no NUL in the text
        {R"({\rtf1 {\info{\title T}{\author A}}{\stylesheet{\s1 Heading;}}text})", u"text"},
        {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt shown}}})", u"shown"},
        {R"({\rtf1 a{\pntext 1.\tab}{\listtext 2.\tab}b})", u"ab"},
        {R"({\rtf1 x\cell y\row z})", u"x\ty\nz"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOf(c.rtf), QString::fromUtf16(c.text)) << c.rtf;
}

TEST(RtfReader, CodePageOfTheFontThenTheDocument) {
    const struct {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset204 A;}{\f1\fcharset0 B;}}\f0\'e0\f1\'e0})",
         u"аà"},
        {R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 A;}}\f0\'e0\'b8})", u"аё"},
        {R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset1 A;}}\f0\'e0})", u"а"},
        {R"({\rtf1 \'e0})", u"à"},
        {R"({\rtf1\ansi\ansicpg1250 \'b9})", u"ą"},
        {R"({\rtf1{\fonttbl{\f0\fcharset238 A;}}\f0\'b9})", u"ą"},
        {R"({\rtf1{\fonttbl{\f0\fcharset161 A;}}\f0\'e1})", u"α"},
        {R"({\rtf1{\fonttbl{\f0\fcharset2 Symbol;}}\f0\'b7})", u"•"},
        {R"({\rtf1\ansi\ansicpg1251\deff1{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}}\'e0})",
         u"а"},
        {R"({\rtf1\pc \'f1\'f2\'f3})", u"±≥≤"},
        {R"({\rtf1\ansicpg0 abc})", u"abc"},
        {R"({\rtf1{\fonttbl{\f0\fcharset128 A;}}\f0\'93\'fa\'96\'7b})", u"日本"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOf(c.rtf), QString::fromUtf16(c.text)) << c.rtf;
}

TEST(RtfReader, DamagedInputIsReadAsFarAsItGoes) {
    const struct {
        QByteArray rtf;
        const char16_t* text;
    } cases[] = {
        {R"({\rtf1 abc{\b def)", u"abcdef"}, // cut off inside groups
        {R"({\rtf1 a}}b)", u"a"},            // text after the end
        {R"({\rtf1 a}b}c})", u"a"},
        {R"(/{\rtf1 junk before})", u"junk before"},
        {R"({\rtf1 a\)", u"a"},
        {R"({\rtf1 a\u)", u"a"},
        {R"({\rtf1 a\')", u"a"},
        {R"({\rtf1 a\bin999999 xyz})", u"a"}, // \bin longer than the input
        {R"({\rtf1 a\bin-5 b})", u"ab"},
        {"{\\rtf1 a{\\*\\pict\\bin6 " + QByteArray("}{\\\0\xFF}", 6) + "}b}", u"ab"}, // raw
        {R"({\rtf1 \f99999999999\fs-4 x\u99999999999?})", u"x"}, // no such character
        {R"({\rtf1{\fonttbl{\f0\fcharset204 )", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextOf(c.rtf), QString::fromUtf16(c.text)) << c.rtf.toStdString();
}

TEST(RtfReader, NotRtfIsRefusedAndTheDocumentKept) {
    for (const QByteArray& input : {QByteArray(), QByteArray("plain text"), QByteArray("{\\rt")}) {
        QTextDocument doc;
        QTextCursor(&doc).insertText("kept");
        EXPECT_FALSE(ReadRtf(doc, input));
        EXPECT_EQ(doc.toPlainText(), "kept");
    }
}

TEST(RtfReader, DeepNestingNeitherCrashesNorHangs) {
    constexpr int kDepth = 100000;
    const QByteArray rtf =
        "{\\rtf1 a" + QByteArray(kDepth, '{') + "\\b deep" + QByteArray(kDepth, '}') + "z}";
    EXPECT_EQ(TextOf(rtf), "adeepz");
    EXPECT_EQ(TextOf("{\\rtf1 " + QByteArray(kDepth, '{') + "x"), "x"); // never closed
}

TEST(RtfReader, WordPadOutput) {
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(doc, ReadFile(FixturePath("rtf-fixtures/wordpad.rtf"))));
    EXPECT_EQ(Paragraphs(doc),
              QStringList({QString::fromUtf16(u"Приказ № 5"), QString::fromUtf16(u"Во исполнение"),
                           QString::fromUtf16(u"первый"), QString::fromUtf16(u"второй"),
                           QString::fromUtf16(u"Latin text € euro")}));
    EXPECT_TRUE(doc.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(FormatAt(doc, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(doc, 0).fontPointSize(), 14);
    EXPECT_EQ(FormatAt(doc, 0).fontFamilies().toStringList().value(0), "Courier New");
    EXPECT_EQ(FormatAt(doc, 0).intProperty(kCharset), 204);
    const QTextBlockFormat indented = doc.findBlockByNumber(1).blockFormat();
    EXPECT_EQ(indented.doubleProperty(kFirstIndentPt), 18); // \li720\fi-360
    EXPECT_EQ(indented.doubleProperty(kLeftIndentPt), 18);
    EXPECT_EQ(indented.doubleProperty(kRightIndentPt), 18);
    EXPECT_EQ(FormatAt(doc, 1).foreground().color(), QColor(255, 0, 0));
    const QTextList* list = doc.findBlockByNumber(2).textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, doc.findBlockByNumber(3).textList()) << "one list";
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
    EXPECT_TRUE(FormatAt(doc, 2).fontItalic());
    EXPECT_TRUE(FormatAt(doc, 3).fontUnderline());
    EXPECT_EQ(doc.findBlockByNumber(4).textList(), nullptr);
    EXPECT_TRUE(doc.findBlockByNumber(4).blockFormat().alignment() & Qt::AlignRight);
    EXPECT_EQ(FormatAt(doc, 4).intProperty(kCharset), 0);
}

TEST(RtfReader, WordListTablesAndUpr) {
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(doc, ReadFile(FixturePath("rtf-fixtures/word-lists.rtf"))));
    EXPECT_EQ(Paragraphs(doc),
              QStringList({QString::fromUtf16(u"Список"), QString::fromUtf16(u"кофе"),
                           QString::fromUtf16(u"чай"), QString::fromUtf16(u"первый пункт"),
                           QString::fromUtf16(u"ссылка")}));
    EXPECT_EQ(FormatAt(doc, 0).fontWeight(), QFont::Bold);
    ASSERT_NE(doc.findBlockByNumber(1).textList(), nullptr);
    EXPECT_EQ(doc.findBlockByNumber(1).textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(doc.findBlockByNumber(1).textList(), doc.findBlockByNumber(2).textList());
    ASSERT_NE(doc.findBlockByNumber(3).textList(), nullptr);
    EXPECT_EQ(doc.findBlockByNumber(3).textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_TRUE(FormatAt(doc, 4).fontUnderline());
    EXPECT_EQ(FormatAt(doc, 4).foreground().color(), QColor(0, 128, 0));
    EXPECT_TRUE(doc.findBlockByNumber(4).blockFormat().alignment() & Qt::AlignJustify);
}

TEST(RtfReader, LibreOfficeAndPandocOutput) {
    QTextDocument lo;
    ASSERT_TRUE(ReadRtf(lo, ReadFile(FixturePath("rtf-fixtures/libreoffice.rtf"))));
    EXPECT_EQ(Paragraphs(lo),
              QStringList({QString::fromUtf16(u"Заголовок"), QString::fromUtf16(u"Текст — text"),
                           QString::fromUtf16(u"Ёжик")}));
    EXPECT_TRUE(lo.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(FormatAt(lo, 0).fontWeight(), QFont::Bold);
    EXPECT_TRUE(lo.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignRight);
    EXPECT_TRUE(FormatAt(lo, 1).fontItalic());
    EXPECT_EQ(FormatAt(lo, 1).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(FormatAt(lo, 0).fontFamilies().toStringList().value(0), "Liberation Serif");

    QTextDocument pandoc;
    ASSERT_TRUE(ReadRtf(pandoc, ReadFile(FixturePath("rtf-fixtures/pandoc.rtf"))));
    EXPECT_EQ(Paragraphs(pandoc), QStringList({QString::fromUtf16(u"Заголовок"),
                                               QString::fromUtf16(u"Обычный курсив жирный — code."),
                                               QString::fromUtf16(u"•\tпервый"),
                                               QString::fromUtf16(u"•\tвторой"), "link"}));
    EXPECT_TRUE(FormatAt(pandoc, 1, 9).fontItalic());
    EXPECT_EQ(FormatAt(pandoc, 1, 16).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(pandoc, 0).fontPointSize(), 18);
}

// A document with everything the writer keeps.
void BuildRichDocument(QTextDocument& doc) {
    doc.setDefaultFont(QFont("Courier New", 10));
    QTextCursor c(&doc);
    QTextBlockFormat centered;
    centered.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centered);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(16);
    bold.setFontFamilies({"Courier New"});
    c.insertText(QString::fromUtf16(u"Заголовок {с} \\скобками"), bold);

    QTextBlockFormat indented;
    indented.setProperty(kFirstIndentPt, 18.0);
    indented.setProperty(kLeftIndentPt, 9.0);
    indented.setProperty(kRightIndentPt, 4.5);
    indented.setLeftMargin(27 * 96.0 / 72);
    indented.setTextIndent(-9 * 96.0 / 72);
    indented.setRightMargin(4.5 * 96.0 / 72);
    indented.setTabPositions({QTextOption::Tab(36 * 96.0 / 72, QTextOption::LeftTab),
                              QTextOption::Tab(72 * 96.0 / 72, QTextOption::LeftTab)});
    c.insertBlock(indented);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontItalic(true);
    red.setFontFamilies({"Arial"});
    red.setProperty(kCharset, 0);
    c.insertText(QString::fromUtf16(u"текст ½ € 日本 \U0001F600\tтаб"), red);

    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextListFormat disc;
    disc.setStyle(QTextListFormat::ListDisc);
    c.createList(disc);
    c.insertText(QString::fromUtf16(u"первый"));
    c.insertBlock();
    c.insertText(QString::fromUtf16(u"второй"));

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    c.insertBlock(right);
    if (QTextList* l = c.currentList()) l->remove(c.block());
    c.setBlockFormat(right);
    QTextCharFormat marked;
    marked.setFontUnderline(true);
    marked.setFontStrikeOut(true);
    c.insertText("under" + QString(QChar(QChar::LineSeparator)) + "line", marked);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat()); // an empty last paragraph
}

TEST(RtfWriter, WritesTheWordPadForm) {
    QTextDocument doc;
    BuildRichDocument(doc);
    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0"));
    EXPECT_TRUE(rtf.contains("{\\f0\\fnil\\fcharset204 Courier New;}"));
    EXPECT_TRUE(rtf.contains("\\fcharset0 Arial;}"));
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;}"));
    EXPECT_TRUE(rtf.contains("\\u1047\\'c7\\u1072\\'e0")) << "Cyrillic in a Cyrillic font";
    EXPECT_TRUE(rtf.contains("\\u1090\\'3f")) << "Cyrillic in a Latin font as \\uN\\'3f";
    EXPECT_TRUE(rtf.contains("\\u26085\\'3f\\u26412\\'3f"));
    EXPECT_FALSE(rtf.contains('?')) << "no fallback a reader could take for text";
    EXPECT_TRUE(rtf.contains("\\{\\u1089\\'f1\\} \\\\"));
    // The bullets as Word writes a list: its definition, the item's list and level, the marker.
    EXPECT_TRUE(
        rtf.contains("{\\*\\listtable\r\n{\\list\\listtemplateid1{\\listlevel\\levelnfc23"));
    EXPECT_TRUE(rtf.contains("{\\leveltext\\'01\\u8226\\'95;}{\\levelnumbers;}"));
    EXPECT_TRUE(rtf.contains("{\\listoverride\\listid1\\listoverridecount0\\ls1}"));
    EXPECT_TRUE(rtf.contains("\\ls1\\ilvl0{\\listtext \\u8226\\'95\\tab}"));
    EXPECT_TRUE(rtf.contains("\\qc"));
    EXPECT_TRUE(rtf.contains("\\qr"));
    EXPECT_TRUE(rtf.contains("\\fi-180\\li540\\ri90\\tx720\\tx1440"));
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
}

TEST(RtfWriter, WhatIsWrittenReadsBackTheSame) {
    QTextDocument original;
    BuildRichDocument(original);
    const QByteArray rtf = WriteRtf(original);
    QTextDocument back;
    back.setDefaultFont(original.defaultFont());
    ASSERT_TRUE(ReadRtf(back, rtf));
    EXPECT_EQ(Paragraphs(back), Paragraphs(original));
    ASSERT_EQ(back.blockCount(), original.blockCount());
    for (int b = 0; b < original.blockCount(); ++b) {
        const QTextBlock o = original.findBlockByNumber(b), r = back.findBlockByNumber(b);
        const Qt::Alignment sides =
            Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify;
        EXPECT_EQ(r.blockFormat().alignment() & sides, o.blockFormat().alignment() & sides) << b;
        EXPECT_EQ(bool(r.textList()), bool(o.textList())) << b;
        EXPECT_EQ(r.blockFormat().doubleProperty(kFirstIndentPt),
                  o.blockFormat().doubleProperty(kFirstIndentPt))
            << b;
        EXPECT_EQ(r.blockFormat().doubleProperty(kLeftIndentPt),
                  o.blockFormat().doubleProperty(kLeftIndentPt))
            << b;
        EXPECT_EQ(r.blockFormat().tabPositions().size(), o.blockFormat().tabPositions().size());
        if (o.text().isEmpty()) continue;
        const QTextCharFormat of = FormatAt(original, b), rf = FormatAt(back, b);
        EXPECT_EQ(rf.fontWeight() >= QFont::Bold, of.fontWeight() >= QFont::Bold) << b;
        EXPECT_EQ(rf.fontItalic(), of.fontItalic()) << b;
        EXPECT_EQ(rf.fontUnderline(), of.fontUnderline()) << b;
        EXPECT_EQ(rf.fontStrikeOut(), of.fontStrikeOut()) << b;
        EXPECT_EQ(rf.foreground().color().rgb(), of.hasProperty(QTextFormat::ForegroundBrush)
                                                     ? of.foreground().color().rgb()
                                                     : rf.foreground().color().rgb())
            << b;
    }
    EXPECT_EQ(FormatAt(back, 0).fontPointSize(), 16);
    EXPECT_EQ(FormatAt(back, 1).intProperty(kCharset), 0);
    EXPECT_EQ(WriteRtf(back), rtf) << "a second pass writes the same bytes";
}

TEST(RtfRegressions, EveryKeptInputLoads) {
    const QDir dir(FixturePath("rtf-regressions"));
    const QStringList files = dir.entryList(QDir::Files);
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        // Whatever a damaged input gave, it is a text that survives being written and read.
        QTextDocument doc;
        ReadRtf(doc, ReadFile(dir.filePath(name)));
        QTextDocument back;
        ASSERT_TRUE(ReadRtf(back, WriteRtf(doc))) << name.toStdString();
        EXPECT_EQ(back.toPlainText(), doc.toPlainText()) << name.toStdString();
    }
}

} // namespace
