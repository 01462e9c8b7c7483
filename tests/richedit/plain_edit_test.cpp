// The text control on a plain text: what only the plain-text editor can get wrong, on texts
// far larger than the screen.
#include "codepage/tconv.h"
#include "control_streams.h"
#include "richedit/trichedit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QTest>

#include <random>

namespace {

class PlainEditTest : public ::testing::Test {
protected:
    PlainEditTest() {
        edit.StreamConverter = TConv::Factory(state);
        edit.resize(400, 300);
        edit.show();
        edit.setFocus();
    }
    void Load(const QByteArray& bytes) {
        LoadBytes(edit, bytes);
        ASSERT_TRUE(edit.IsPlain());
    }
    QByteArray Save() { return SavedBytes(edit); }
    // Lines "line 0".."line n-1", each followed by CR LF.
    static QByteArray NumberedLines(int count) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i) bytes += "line " + QByteArray::number(i) + "\r\n";
        return bytes;
    }
    QImage Shot() {
        QImage image(edit.viewport()->size(), QImage::Format_RGB32);
        edit.viewport()->render(&image);
        return image;
    }

    TConvState state{rcWin, false};
    TRichEdit edit;
};

TEST_F(PlainEditTest, PositionsAndLinesFarDownATextNeverShown) {
    Load(NumberedLines(200000));
    const int line = 150000;
    const int start = edit.LineIndex(line);
    EXPECT_EQ(edit.Line(line), "line 150000");
    EXPECT_EQ(edit.Text().mid(start, 11), "line 150000");
    EXPECT_EQ(edit.LineFromChar(start + 5), line);
    EXPECT_EQ(edit.LineCount(), 200001); // the empty line after the last break
    EXPECT_EQ(edit.FindText("line 199999", 0, -1, {}), edit.LineIndex(199999));
    EXPECT_EQ(edit.FindText("line 5", start, -1, {true, true}), -1) << "after the start only";

    QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(edit.SelStart(), edit.GetTextLen());
    EXPECT_EQ(edit.verticalScrollBar()->value(), edit.verticalScrollBar()->maximum());
    QTest::keyClicks(&edit, "end");
    EXPECT_TRUE(Save().endsWith("line 199998\r\nline 199999\r\nend"));
}

// Wrapped display lines count and place positions as the text shows them, also on a text
// too long to lay out; turning wrapping off gives back one line per text line.
TEST_F(PlainEditTest, WrapToggledOnALargeText) {
    QByteArray bytes = NumberedLines(50000);
    const QByteArray longLine = QByteArray("word ").repeated(200); // wraps into several lines
    bytes += longLine + "\r\nlast";
    Load(bytes);
    const int textLines = edit.LineCount();
    edit.SetWordWrap(true);
    const int wrapped = edit.LineCount();
    EXPECT_GT(wrapped, textLines + 3);
    const int longStart = edit.Text().indexOf("word");
    const int first = edit.LineFromChar(longStart);
    EXPECT_EQ(first, 50000);
    // Each wrapped piece of the long line starts at a word and is no wider than the view.
    for (int line = first; line < first + (wrapped - textLines); ++line) {
        EXPECT_TRUE(edit.Line(line).startsWith("word")) << line;
        EXPECT_LE(edit.fontMetrics().horizontalAdvance(edit.Line(line).trimmed()),
                  edit.viewport()->width())
            << line;
    }
    EXPECT_EQ(edit.Line(wrapped - 1), "last");
    EXPECT_EQ(edit.LineFromChar(edit.GetTextLen()), wrapped - 1);

    edit.resize(800, 300); // wider: fewer wrapped lines
    EXPECT_LT(edit.LineCount(), wrapped);
    edit.SetWordWrap(false);
    EXPECT_EQ(edit.LineCount(), textLines);
    EXPECT_EQ(edit.LineFromChar(longStart + 600), 50000);
}

// A key in a long wrapped line wraps it again only near the key; the display lines are the
// same as those of the same text wrapped from scratch.
TEST_F(PlainEditTest, AWrappedLineEditedInPlacesWrapsAsAFreshOne) {
    QByteArray line;
    for (int i = 0; i < 3000; ++i) line += QByteArray(1 + i % 9, 'a' + i % 26) + ' ';
    Load(line);
    edit.SetWordWrap(true);
    std::mt19937 random(7);
    const char* typed[] = {"x", " ", "long-word-without-blanks", "\t", ""};
    for (int round = 0; round < 60; ++round) {
        const int at = int(random() % unsigned(edit.GetTextLen()));
        edit.SetSelStart(at);
        edit.SetSelLength(int(random() % 4));
        edit.SetSelText(typed[random() % 5]);
        static_cast<void>(edit.Line(edit.LineFromChar(at))); // wrapped as the view shows it
    }
    TRichEdit fresh;
    fresh.resize(edit.size());
    fresh.show();
    fresh.SetText(edit.Text());
    fresh.SetWordWrap(true);
    ASSERT_EQ(edit.LineCount(), fresh.LineCount());
    for (int i = 0; i < fresh.LineCount(); ++i)
        ASSERT_EQ(edit.LineIndex(i), fresh.LineIndex(i)) << i;
}

// A line of a megabyte opens, shows its end after End, takes a key there and saves whole.
TEST_F(PlainEditTest, AVeryLongLineIsEditedAndDrawnWhereItIsSeen) {
    QByteArray line(1 << 20, 'a');
    line.replace(line.size() - 3, 3, "xyz");
    Load(line);
    EXPECT_EQ(edit.LineCount(), 1);
    QTest::keyClick(&edit, Qt::Key_End);
    EXPECT_EQ(edit.SelStart(), line.size());
    EXPECT_GT(edit.horizontalScrollBar()->value(), 1000000) << "scrolled to the end of the line";
    const QImage before = Shot();
    QTest::keyClick(&edit, Qt::Key_Q);
    EXPECT_NE(Shot(), before) << "the typed character shows";
    EXPECT_EQ(Save(), line + "q");
    // The caret is drawn at the end of the line, inside the view.
    const QRect caret = edit.CaretRect();
    EXPECT_TRUE(edit.viewport()->rect().contains(caret.topLeft())) << caret.x();
}

// The end of a wrapped piece is also the start of the next one: End and a click past the end
// keep the caret on the piece it was on, before the blank where the line wraps.
TEST_F(PlainEditTest, EndOfAWrappedPieceStaysOnIt) {
    Load(QByteArray("word ").repeated(300));
    edit.SetWordWrap(true);
    ASSERT_GT(edit.LineCount(), 2);
    const int secondEnd = edit.LineIndex(2) - 1; // the blank that ends the second piece
    edit.SetSelStart(edit.LineIndex(1) + 2);
    QTest::keyClick(&edit, Qt::Key_End);
    EXPECT_EQ(edit.SelStart(), secondEnd);
    EXPECT_EQ(edit.LineFromChar(-1), 1);
    const QPoint pastTheEnd(edit.viewport()->width() - 2,
                            edit.PosFromChar(edit.LineIndex(1)).y() + 3);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, pastTheEnd);
    EXPECT_EQ(edit.SelStart(), secondEnd);
    QTest::keyClick(&edit, Qt::Key_Q);
    EXPECT_EQ(edit.Text().mid(secondEnd - 4, 7), "wordq w") << "typed before the blank";
}

// Placing the caret brings it into view, as a text edit does; a reload that puts the caret
// back far down the text shows it there.
TEST_F(PlainEditTest, PlacingTheCaretScrollsToIt) {
    Load(NumberedLines(5000));
    edit.SetSelStart(edit.LineIndex(4000));
    EXPECT_TRUE(edit.viewport()->rect().contains(edit.CaretRect().center()));
    edit.SetSelStart(3);
    EXPECT_EQ(edit.verticalScrollBar()->value(), 0);
}

TEST_F(PlainEditTest, SelectionIsPaintedAcrossLinesAndPieces) {
    Load(NumberedLines(40));
    edit.SetColor(0xFFFFFF);
    const QImage plain = Shot();
    edit.SetSelStart(edit.LineIndex(1) + 2);
    edit.SetSelLength(edit.LineIndex(4) - edit.LineIndex(1));
    const QImage selected = Shot();
    const QColor highlight = edit.palette().color(QPalette::Highlight);
    const int lineHeight = edit.fontMetrics().lineSpacing();
    auto highlighted = [&](int row) {
        int count = 0;
        const int y = 4 + row * lineHeight + lineHeight / 2;
        for (int x = 0; x < selected.width(); ++x) count += selected.pixelColor(x, y) == highlight;
        return count;
    };
    EXPECT_EQ(highlighted(0), 0);
    for (int row = 1; row <= 4; ++row) EXPECT_GT(highlighted(row), 5) << row;
    EXPECT_EQ(highlighted(5), 0);
    EXPECT_NE(plain, selected);
}

// A command that formats a part of a plain text moves it into a rich document: the text, the
// selection and the modified flag stay; the whole text keeps to the control's font.
TEST_F(PlainEditTest, FormattingAPartMovesTheTextIntoARichDocument) {
    Load("first\r\nsecond\r\nthird");
    edit.SelectAll();
    TFontAttributes font = edit.Font();
    font.Size = 14;
    edit.SetSelAttributes(font);
    EXPECT_TRUE(edit.IsPlain()) << "the whole text: the control's font";
    EXPECT_EQ(edit.Font().Size, 14);

    edit.SetSelStart(6);
    edit.SetSelLength(6);
    edit.SetAlignment(TAlignment::taLeftJustify);
    EXPECT_TRUE(edit.IsPlain()) << "nothing changes";
    edit.SetSelStyle(fsBold);
    EXPECT_FALSE(edit.IsPlain());
    EXPECT_EQ(edit.Text(), "first\nsecond\nthird");
    EXPECT_EQ(edit.SelStart(), 6);
    EXPECT_EQ(edit.SelLength(), 6);
    EXPECT_EQ(edit.SelAttributes().Style, fsBold);
    EXPECT_EQ(Save(), QByteArray("first\r\nsecond\r\nthird"));
    edit.SetSelStart(0);
    EXPECT_EQ(edit.SelAttributes().Style, 0);
}

TEST_F(PlainEditTest, TypingUndoAndReplaceAllAreStepsOfTheText) {
    Load(QByteArray("ab ab ab\r\n").repeated(1000));
    EXPECT_FALSE(edit.Modified());
    QTest::keyClicks(&edit, "xyz");
    EXPECT_TRUE(edit.Modified());
    EXPECT_EQ(edit.Text().left(5), "xyzab");
    EXPECT_EQ(edit.ReplaceAll("AB", "c", false), 3000);
    EXPECT_EQ(edit.SelStart(), edit.GetTextLen() - 1) << "after the last replacement";
    EXPECT_EQ(edit.Text().left(8), "xyzc c c");
    edit.Undo();
    EXPECT_EQ(edit.Text().left(9), "xyzab ab ");
    EXPECT_TRUE(edit.CanUndo());
    edit.Undo(); // the typing, one step
    EXPECT_FALSE(edit.Modified());
    EXPECT_EQ(Save(), QByteArray("ab ab ab\r\n").repeated(1000));
}

TEST_F(PlainEditTest, KeysMoveSelectAndEditAsInATextEdit) {
    Load("one two\r\nthree\r\n");
    struct Case {
        const char* name;
        QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        int selStart, selLength;
        const char* text;
    } cases[] = {
        {"Down then End", {{Qt::Key_Down, {}}, {Qt::Key_End, {}}}, 13, 0, "one two\nthree\n"},
        {"Ctrl+Right", {{Qt::Key_Right, Qt::ControlModifier}}, 4, 0, "one two\nthree\n"},
        {"Shift+End", {{Qt::Key_End, Qt::ShiftModifier}}, 0, 7, "one two\nthree\n"},
        {"Delete a word", {{Qt::Key_Delete, Qt::ControlModifier}}, 0, 0, "two\nthree\n"},
        {"Enter", {{Qt::Key_Return, {}}}, 1, 0, "\none two\nthree\n"},
        {"Backspace at a line start",
         {{Qt::Key_Down, {}}, {Qt::Key_Backspace, {}}},
         7,
         0,
         "one twothree\n"},
        {"Ctrl+End", {{Qt::Key_End, Qt::ControlModifier}}, 14, 0, "one two\nthree\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("one two\r\nthree\r\n");
        for (const auto& [key, modifiers] : c.keys) QTest::keyClick(&edit, key, modifiers);
        EXPECT_EQ(edit.SelStart(), c.selStart);
        EXPECT_EQ(edit.SelLength(), c.selLength);
        EXPECT_EQ(edit.Text(), QString(c.text));
    }
}

TEST_F(PlainEditTest, ClipboardAndMouse) {
    Load("alpha beta\r\ngamma");
    edit.SetSelStart(6);
    edit.SetSelLength(10);
    edit.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "beta\ngamma");
    QApplication::clipboard()->setText("X\r\nY");
    edit.SetSelStart(0);
    edit.PasteFromClipboard();
    EXPECT_EQ(edit.Text(), "X\nYalpha beta\ngamma");
    EXPECT_EQ(edit.SelStart(), 3);

    // A click puts the caret where it is drawn; a double click selects the word.
    const QPoint at = edit.PosFromChar(edit.LineIndex(1) + 2) + QPoint(1, 3);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(edit.SelStart(), edit.LineIndex(1) + 2);
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(edit.SelText(), "Yalpha");
}

// Printing a plain text lays out a copy of it; the text and its flags stay as they were.
TEST_F(PlainEditTest, PrintingALargeTextPagesAllOfIt) {
    Load(NumberedLines(3000));
    QTest::keyClicks(&edit, "x");
    const QRect body(449, 567, 4015, 5717);
    int start = 0, pages = 0;
    while (start >= 0 && start < edit.GetTextLen()) {
        QPicture page;
        QPainter painter(&page);
        const TFormatRange range{&painter, body, 600, start};
        const int next = edit.FormatRange(&range);
        ++pages;
        if (next < 0) break;
        ASSERT_GT(next, start);
        start = next;
    }
    edit.FormatRange(nullptr);
    EXPECT_GT(pages, 20);
    EXPECT_TRUE(edit.IsPlain());
    EXPECT_TRUE(edit.Modified());
    EXPECT_TRUE(edit.CanUndo());
}

} // namespace
