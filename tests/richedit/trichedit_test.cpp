/*
 * Drives TRichEdit through its text, line, selection, search, clipboard, formatting, event and
 * stream members. Every case runs twice, on the plain-text editor and on the rich document, chosen
 * by the test parameter. The fixture sets edit.StreamConverter to TConv::Factory(state), so
 * changing state.CurrentCode between a load and a save changes the code page of the save without
 * touching the control. Loads and saves go through LoadBytes and SavedBytes, and the rich run
 * calls UseRichDocument again after every load. Further suites check that the command-line
 * converter and the window write the same bytes, and repeat load and save with RTF.
 */
#include "codepage/tconv.h"
#include "control_streams.h"
#include "core/stream_error.h"
#include "richedit/trichedit.h"
#include "tools/convert_command.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every case runs on both keepers of the text: the plain-text editor and a rich document
// (the text moved into one after each load).
class TRichEditTest : public ::testing::TestWithParam<bool> {
protected:
    // The control is sized and shown before any test, since pixel positions, wrapping, focus and
    // synthesized key and mouse events all act on the visible widget.
    TRichEditTest() {
        edit.StreamConverter = TConv::Factory(state);
        edit.resize(400, 300);
        edit.show();
        if (Rich()) edit.UseRichDocument();
    }
    static bool Rich() { return GetParam(); }
    // The assertion requires IsPlain to be true only when PlainText is set and the run is not the
    // rich one.
    void Load(const QByteArray& bytes) {
        LoadBytes(edit, bytes);
        if (Rich()) edit.UseRichDocument();
        ASSERT_EQ(edit.IsPlain(), edit.PlainText && !Rich());
    }
    QByteArray Save() { return SavedBytes(edit); }
    void Select(int start, int length) {
        edit.SetSelStart(start);
        edit.SetSelLength(length);
    }

    // Declared before edit, so it is built first and destroyed after the control whose converter
    // factory was made from it.
    TConvState state{rcWin, false};
    TRichEdit edit;
};

TEST_P(TRichEditTest, TextLinesAndLengthOfASmallText) {
    Load("first\r\n\r\nthird");
    // CRLF pairs become single '\n' in Text, so the length is 5 + 1 + 0 + 1 + 5 = 12. LineIndex(2)
    // is 7: "first" plus two breaks.
    EXPECT_EQ(edit.Text(), "first\n\nthird");
    EXPECT_EQ(edit.GetTextLen(), 12);
    EXPECT_EQ(edit.LineCount(), 3);
    EXPECT_EQ(edit.Line(0), "first");
    EXPECT_EQ(edit.Line(1), "");
    EXPECT_EQ(edit.Line(2), "third");
    EXPECT_EQ(edit.LineIndex(2), 7);
    EXPECT_EQ(edit.LineLength(2), 5);
    EXPECT_EQ(edit.LineFromChar(8), 2);
    EXPECT_EQ(edit.MaxLength(), 2147483645);
}

TEST_P(TRichEditTest, CaretLineAndPixelPosition) {
    Load("one\r\ntwo\r\nthree");
    // Position 9 lies inside "three", which starts at 8 after "one\ntwo\n". An argument of -1
    // means the caret's own line.
    edit.SetSelStart(9);
    EXPECT_EQ(edit.LineFromChar(-1), 2);
    EXPECT_EQ(edit.LineIndex(-1), 8);
    // Position 4 starts the second line, so it shares x with position 0 and lies lower. Position 5
    // is one character to the right of 4.
    const QPoint a = edit.PosFromChar(0), b = edit.PosFromChar(4), c = edit.PosFromChar(5);
    EXPECT_EQ(a.x(), b.x());
    EXPECT_GT(b.y(), a.y());
    EXPECT_GT(c.x(), b.x());
}

TEST_P(TRichEditTest, SelectionOperations) {
    Load("Hello world\r\nsecond");
    Select(6, 5);
    EXPECT_EQ(edit.SelStart(), 6);
    EXPECT_EQ(edit.SelLength(), 5);
    EXPECT_EQ(edit.SelText(), "world");
    // Replacing five characters with three shifts later offsets by two: "мир" fills 6 to 8 and the
    // paragraph break sits at 9.
    edit.SetSelText(QString::fromUtf16(u"мир"));
    EXPECT_EQ(edit.Text(), QString::fromUtf16(u"Hello мир\nsecond"));
    Select(9, 2); // across the paragraph break, which is one character
    EXPECT_EQ(edit.SelText(), "\ns");
    // ClearSelection deletes the selected "\ns", joining the two paragraphs.
    edit.ClearSelection();
    EXPECT_EQ(edit.Text(), QString::fromUtf16(u"Hello мирecond"));
    edit.SelectAll();
    EXPECT_EQ(edit.SelStart(), 0);
    EXPECT_EQ(edit.SelLength(), edit.GetTextLen());
    Select(100, 5); // past the end: clamped
    EXPECT_EQ(edit.SelStart(), edit.GetTextLen());
    EXPECT_EQ(edit.SelLength(), 0);
}

TEST_P(TRichEditTest, FindWithAndWithoutCase) {
    Load("\xC5\xEB\xEA\xE0 \xE5\xEB\xEA\xE0 Tree tree \xA8\xEB\xEA\xE0 \xB8\xEB\xEA\xE0"); // Елка
                                                                                           // елка
                                                                                           // Tree
                                                                                           // tree
                                                                                           // Ёлка
                                                                                           // ёлка
    const QString elka = QString::fromUtf16(u"елка"), yolka = QString::fromUtf16(u"ЁЛКА");
    // Each case searches length characters from start, where -1 means to the end, and found is the
    // offset or -1. Words start at 0, 5, 10, 15, 20 and 25. From 1 with length 7 the range ends at
    // 8, short of the word spanning 5 to 8. Length 8 reaches it.
    const struct {
        QString text;
        int start, length;
        bool matchCase;
        int found;
    } cases[] = {
        {elka, 0, -1, false, 0},    {elka, 0, -1, true, 5},     {elka, 1, -1, false, 5},
        {"TREE", 0, -1, false, 10}, {"tree", 0, -1, true, 15},  {"Tree", 11, -1, true, -1},
        {yolka, 0, -1, false, 20},  {yolka, 21, -1, false, 25}, {yolka, 0, -1, true, -1},
        {elka, 1, 7, false, -1},    {elka, 1, 8, false, 5},     {"absent", 0, -1, false, -1},
        {"", 0, -1, false, -1},     {elka, 500, -1, false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edit.FindText(c.text, c.start, c.length, {c.matchCase, false}), c.found)
            << c.text.toStdString() << " from " << c.start;
    // "ree" occurs only inside Tree and tree, so a whole-word search finds nothing.
    EXPECT_EQ(edit.FindText("ree", 0, -1, {false, true}), -1) << "whole words only";
}

TEST_P(TRichEditTest, WrappedTextCountsDisplayLines) {
    // At 160 pixels the first line of 39 characters wraps once word wrap is on, and LineCount then
    // counts display lines rather than paragraphs.
    edit.resize(160, 300);
    Load("aaaa bbbb cccc dddd eeee ffff gggg hhhh\r\nend");
    const int unwrapped = edit.LineCount();
    EXPECT_EQ(unwrapped, 2);
    edit.SetWordWrap(true);
    // Lets pending events run so the new layout is in place before the lines are counted.
    QApplication::processEvents();
    const int wrapped = edit.LineCount();
    EXPECT_GT(wrapped, 2);
    EXPECT_EQ(edit.Line(wrapped - 1), "end");
    EXPECT_EQ(edit.LineFromChar(edit.GetTextLen()), wrapped - 1);
    // The second display line must begin with the text at its LineIndex, so Line and LineIndex
    // follow the same wrap.
    EXPECT_TRUE(edit.Line(1).startsWith(edit.Text().mid(edit.LineIndex(1), 3)));
    edit.SetWordWrap(false);
    EXPECT_EQ(edit.LineCount(), 2);
}

TEST_P(TRichEditTest, ModifiedFlagAndUndo) {
    Load("text");
    EXPECT_FALSE(edit.Modified());
    EXPECT_FALSE(edit.CanUndo()) << "loading is no step to undo";
    edit.setFocus();
    QTest::keyClicks(&edit, "ab");
    EXPECT_TRUE(edit.Modified());
    EXPECT_TRUE(edit.CanUndo());
    edit.Undo();
    EXPECT_EQ(edit.Text(), "text");
    // SetModified(false) clears the flag even though the typed undo history is still there.
    edit.SetModified(false);
    EXPECT_FALSE(edit.Modified());
}

TEST_P(TRichEditTest, ClipboardRoundTrip) {
    Load("copy me");
    Select(0, 4);
    edit.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "copy");
    EXPECT_TRUE(edit.CanPaste());
    edit.SetSelStart(edit.GetTextLen());
    edit.PasteFromClipboard();
    EXPECT_EQ(edit.Text(), "copy mecopy");
    // Takes "copy " from "copy mecopy", leaving "mecopy" and putting the cut text on the
    // clipboard.
    Select(0, 5);
    edit.CutToClipboard();
    EXPECT_EQ(edit.Text(), "mecopy");
    EXPECT_EQ(QApplication::clipboard()->text(), "copy ");
}

TEST_P(TRichEditTest, FontAndBackground) {
    TFontAttributes font;
    font.Name = "Liberation Mono";
    font.Size = 14;
    font.Color = 0x0000FF; // red in 0x00BBGGRR
    font.Style = fsBold | fsItalic;
    edit.SetFont(font);
    EXPECT_EQ(edit.Font(), font);
    EXPECT_EQ(edit.document()->defaultFont().pointSize(), 14);
    EXPECT_TRUE(edit.document()->defaultFont().bold());
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(255, 0, 0));
    // SetColor sets the background through the Base palette role, in the same byte order as the
    // font colour.
    edit.SetColor(0x00FF00);
    EXPECT_EQ(edit.Color(), 0x00FF00u);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(0, 255, 0));
}

TEST_P(TRichEditTest, SelectionAttributes) {
    Load("plain bold");
    Select(6, 4);
    // Starts from the current attributes, so the fields not set here keep their values. The
    // untouched "pla" keeps kRussianCharset while the selection reads back Charset 0.
    TFontAttributes wanted = edit.SelAttributes();
    wanted.Style = fsBold | fsUnderline;
    wanted.Color = 0x123456;
    wanted.Size = 18;
    wanted.Charset = 0;
    edit.SetSelAttributes(wanted);
    EXPECT_EQ(edit.SelAttributes(), wanted);
    Select(0, 3);
    EXPECT_EQ(edit.SelAttributes().Style, 0);
    EXPECT_EQ(edit.SelAttributes().Charset, kRussianCharset);
}

TEST_P(TRichEditTest, ParagraphAttributesKeepTheModifiedFlag) {
    Load("one\r\ntwo\r\nthree");
    // Each paragraph setter acts on every paragraph the selection touches. None of them sets
    // Modified.
    Select(0, 5); // the first two paragraphs
    edit.SetAlignment(TAlignment::taCenter);
    edit.SetFirstIndent(36);
    edit.SetLeftIndent(18);
    edit.SetRightIndent(9.5);
    edit.SetTabs({10, 20, 30});
    edit.SetNumbering(TNumberingStyle::nsBullet);
    EXPECT_FALSE(edit.Modified());

    for (int pos : {0, 5}) {
        edit.SetSelStart(pos);
        EXPECT_EQ(edit.Alignment(), TAlignment::taCenter);
        EXPECT_EQ(edit.FirstIndent(), 36);
        EXPECT_EQ(edit.LeftIndent(), 18);
        EXPECT_EQ(edit.RightIndent(), 9.5);
        ASSERT_EQ(edit.TabCount(), 3);
        EXPECT_EQ(edit.Tab(0), 10);
        EXPECT_EQ(edit.Tab(2), 30);
        EXPECT_EQ(edit.Numbering(), TNumberingStyle::nsBullet);
    }
    // Position 9 is in "three", the third paragraph, which keeps every default.
    edit.SetSelStart(9);
    EXPECT_EQ(edit.Alignment(), TAlignment::taLeftJustify);
    EXPECT_EQ(edit.FirstIndent(), 0);
    EXPECT_EQ(edit.TabCount(), 0);
    EXPECT_EQ(edit.Numbering(), TNumberingStyle::nsNone);

    Select(0, 5);
    edit.SetNumbering(TNumberingStyle::nsNone);
    edit.SetAlignment(TAlignment::taRightJustify);
    EXPECT_EQ(edit.Numbering(), TNumberingStyle::nsNone);
    EXPECT_EQ(edit.Alignment(), TAlignment::taRightJustify);
    EXPECT_EQ(edit.Text(), "one\ntwo\nthree") << "formatting leaves the text alone";
    EXPECT_FALSE(edit.Modified());
}

TEST_P(TRichEditTest, AtMost32TabStops) {
    Load("x");
    QList<double> tabs;
    // Of 40 stops only the first 32 are kept, the last being 32 × 12 = 384.
    for (int i = 1; i <= 40; ++i) tabs << i * 12.0;
    edit.SetTabs(tabs);
    EXPECT_EQ(edit.TabCount(), 32);
    EXPECT_EQ(edit.Tab(31), 32 * 12.0);
}

TEST_P(TRichEditTest, EventsOfTheControl) {
    QSignalSpy changed(&edit, &TRichEdit::Changed);
    QSignalSpy selection(&edit, &TRichEdit::SelectionChange);
    QSignalSpy mouse(&edit, &TRichEdit::MouseDown);
    QSignalSpy wheelDown(&edit, &TRichEdit::WheelDown);
    QSignalSpy wheelUp(&edit, &TRichEdit::WheelUp);
    QSignalSpy keyUp(&edit, &TRichEdit::KeyUp);
    Load("abc");
    // The spies are cleared after the load, so only the keys, formatting, mouse and wheel events
    // below are counted.
    changed.clear();
    selection.clear();

    edit.setFocus();
    // End moves the caret without editing: one SelectionChange and no Changed.
    QTest::keyClick(&edit, Qt::Key_End);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_GE(keyUp.count(), 1);
    QTest::keyClick(&edit, Qt::Key_X);
    EXPECT_GE(changed.count(), 1);
    edit.SetAlignment(TAlignment::taCenter);
    // Counts after SetAlignment, so only SetTabs is checked for adding a Changed.
    const int afterTyping = changed.count();
    edit.SetTabs({20});
    EXPECT_EQ(changed.count(), afterTyping) << "formatting is no change of the text";

    QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(mouse.count(), 1);

    // An angle delta of -120 is one notch toward the user and counts as WheelDown. +120 counts as
    // WheelUp.
    QWheelEvent down(QPointF(5, 5), edit.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit.viewport(), &down);
    QWheelEvent up(QPointF(5, 5), edit.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit.viewport(), &up);
    EXPECT_EQ(wheelDown.count(), 1);
    EXPECT_EQ(wheelUp.count(), 1);
}

TEST_P(TRichEditTest, KeyDownHandlerCanKeepAKeyFromTheControl) {
    Load("abc");
    // Setting *handled for Q keeps that key from the control, so of "qzq" typed at the end only z
    // is inserted.
    QObject::connect(&edit, &TRichEdit::KeyDown, [](QKeyEvent* e, bool* handled) {
        if (e->key() == Qt::Key_Q) *handled = true;
    });
    edit.setFocus();
    edit.SetSelStart(3);
    QTest::keyClicks(&edit, "qzq");
    EXPECT_EQ(edit.Text(), "abcz");
}

TEST_P(TRichEditTest, StreamSaveThroughTheConverterAndItsFailure) {
    state.CurrentCode = rcKoi;
    Load("\xF0\xD2\xC9\xD7\xC5\xD4\n\xED\xC9\xD2"); // Привет / Мир in KOI-8R
    EXPECT_EQ(edit.Text(), QString::fromUtf16(u"Привет\nМир"));
    // The lone LF loaded from the file is written as CRLF. After CurrentCode changes, the same
    // text saves in the other code page without a reload.
    EXPECT_EQ(Save(), QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4\r\n\xED\xC9\xD2"));
    state.CurrentCode = rcDos;
    EXPECT_EQ(Save(), QByteArray("\x8F\xE0\xA8\xA2\xA5\xE2\r\n\x8C\xA8\xE0"));
    state.CurrentCode = TRusCode(42);
    EXPECT_THROW(Save(), EStreamError);
    edit.PlainText = false;
    EXPECT_EQ(edit.Text(), QString::fromUtf16(u"Привет\nМир")) << "the flag alone changes nothing";
}

TEST_P(TRichEditTest, RedrawAndFormattingRectangle) {
    edit.SetRedraw(false);
    EXPECT_FALSE(edit.viewport()->updatesEnabled());
    edit.SetRedraw(true);
    EXPECT_TRUE(edit.viewport()->updatesEnabled());
    // Moves the left edge 10 right, the top 5 down and the right edge 20 left, and expects to read
    // back the same rectangle.
    QRect r = edit.FormattingRect();
    r.adjust(10, 5, -20, 0);
    edit.SetFormattingRect(r);
    EXPECT_EQ(edit.FormattingRect(), r);
}

} // namespace

namespace {

// The command-line converter and the window give the same bytes for the same file.
TEST(ConverterAndWindowAgree, SameBytesForEveryPairOfPlainCodePages) {
    QTemporaryDir dir;
    QByteArray file;
    for (int b = 0; b < 256; ++b) file.append(char(b));
    // The input holds every byte value, then CRLF, lone CR and lone LF breaks and a trailing CR.
    file += "\r\nline\rnext\nlast\r\n\r";
    const QString in = dir.filePath("in"), out = dir.filePath("out");
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();

    // For each PDos setting and each of the 25 pairs of codes 0 to 4, runs the command-line
    // converter into a file. It then loads the input into a control with the from code and saves
    // it with the to code, and both outputs must match byte for byte.
    for (bool pdos : {false, true}) {
        for (int from = 0; from < 5; ++from) {
            for (int to = 0; to < 5; ++to) {
                QStringList args{"--from", QString::number(from), "--to", QString::number(to), in,
                                 out};
                if (pdos) args.prepend("--pdos");
                ASSERT_EQ(RunConvertCommand(args, stdin, stdout, stderr), 0);
                QFile converted(out);
                ASSERT_TRUE(converted.open(QIODevice::ReadOnly));

                TConvState state{TRusCode(from), pdos};
                TRichEdit edit;
                edit.StreamConverter = TConv::Factory(state);
                QFile source(in);
                ASSERT_TRUE(source.open(QIODevice::ReadOnly));
                edit.LoadFromStream(source);
                // The factory was built on this state, so switching CurrentCode after the load
                // decides the code that SaveToStream writes.
                state.CurrentCode = TRusCode(to);
                QByteArray saved;
                QBuffer stream(&saved);
                stream.open(QIODevice::WriteOnly);
                edit.SaveToStream(stream);
                EXPECT_EQ(converted.readAll(), saved) << from << " → " << to << " pdos " << pdos;
            }
        }
    }
}

} // namespace

namespace {

// The same control with RTF streams.
class TRichEditRtfTest : public TRichEditTest {
protected:
    // Runs after the base constructor has wired the converter and, for the rich run, called
    // UseRichDocument.
    TRichEditRtfTest() {
        state.CurrentCode = rcRtf;
        edit.PlainText = false;
    }
};

TEST_P(TRichEditRtfTest, LoadsAndSavesFormattedText) {
    // The first paragraph is centred and bold and the second carries a bullet, which the checks
    // below read back.
    Load(
        R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset204 Arial;}}\pard\qc\f0\b \'c0\'e1\par\pard )"
        R"({\pntext\'B7\tab}{\*\pn\pnlvlblt}\'e2\par})");
    EXPECT_EQ(edit.Text(), QString::fromUtf16(u"Аб\nв"));
    EXPECT_EQ(edit.Alignment(), TAlignment::taCenter);
    EXPECT_EQ(edit.SelAttributes().Style & fsBold, fsBold);
    EXPECT_FALSE(edit.Modified());
    edit.SetSelStart(3);
    EXPECT_EQ(edit.Numbering(), TNumberingStyle::nsBullet);

    // The saved RTF is loaded into a second control to show that text and alignment survive the
    // round trip.
    const QByteArray rtf = Save();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    TRichEdit again;
    again.StreamConverter = TConv::Factory(state);
    again.PlainText = false;
    QBuffer stream(const_cast<QByteArray*>(&rtf));
    stream.open(QIODevice::ReadOnly);
    again.LoadFromStream(stream);
    EXPECT_EQ(again.Text(), edit.Text());
    EXPECT_EQ(again.Alignment(), TAlignment::taCenter);
}

TEST_P(TRichEditRtfTest, TextThatIsNotRtfIsReadAsPlainText) {
    // Input that does not begin as RTF is read as plain text even with PlainText false, so the
    // "{\rt" tail stays as text.
    Load("\xCF\xF0\xE8\xE2\xE5\xF2\r\n{\\rt");
    EXPECT_EQ(edit.Text(), QString::fromUtf16(u"Привет\n{\\rt"));
}

// Names each instance PlainEditor or RichDocument in the test output.
std::string EngineName(const ::testing::TestParamInfo<bool>& param) {
    return param.param ? "RichDocument" : "PlainEditor";
}
INSTANTIATE_TEST_SUITE_P(Engines, TRichEditTest, ::testing::Values(false, true), EngineName);
// An RTF file is read into a rich document whatever the control held before.
INSTANTIATE_TEST_SUITE_P(Engines, TRichEditRtfTest, ::testing::Values(false, true), EngineName);

} // namespace
