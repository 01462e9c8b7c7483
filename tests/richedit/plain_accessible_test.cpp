// What a screen reader learns of the text control on a plain text: the text, caret, selection
// and geometry through the accessible interface, its edits, and the events of a user's keys.
#include "codepage/tconv.h"
#include "control_streams.h"
#include "richedit/plain_accessible_events.h"
#include "richedit/plain_editor.h"
#include "richedit/plain_text_units.h"
#include "richedit/trichedit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QBuffer>
#include <QScrollBar>
#include <QTest>

#include <vector>

namespace {

// An event as a screen reader gets it.
struct SeenEvent {
    // The defaults mark fields that an event type does not carry, so an expected entry can give -1
    // or empty strings for them.
    QAccessible::Event type = QAccessible::InvalidEvent;
    int position = -1; // where the text changed, or the caret
    QString removed;
    QString inserted;
    int selectionStart = -1;
    int selectionEnd = -1;
};

// Copies the fields each event type carries; the type tag selects the subclass for static_cast,
// and any other type keeps only its type.
SeenEvent Seen(QAccessibleEvent* event) {
    SeenEvent seen;
    seen.type = event->type();
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        seen.position = e->changePosition();
        seen.inserted = e->textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        seen.position = e->changePosition();
        seen.removed = e->textRemoved();
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        seen.position = e->changePosition();
        seen.removed = e->textRemoved();
        seen.inserted = e->textInserted();
        break;
    }
    case QAccessible::TextCaretMoved:
        seen.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    case QAccessible::TextSelectionChanged: {
        const auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        seen.position = e->cursorPosition();
        seen.selectionStart = e->selectionStart();
        seen.selectionEnd = e->selectionEnd();
        break;
    }
    default: break;
    }
    return seen;
}

// "Привет, мир_1 и всё" in code page 1251.
const QByteArray kRussian1251 = "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0_1 \xe8 \xe2\xf1\xb8";
const QString kRussian = QStringLiteral("Привет, мир_1 и всё");

class PlainAccessibleTest : public ::testing::Test {
protected:
    // Accessibility turned on as a screen reader's bridge turns it on; the events are seen as
    // they go out (a platform without a bridge, as the tests run on, passes them to nobody).
    PlainAccessibleTest() {
        // Turning accessibility on makes the control build and send its events; the destructor
        // turns it off so later tests in the same process start without it.
        QAccessible::setActive(true);
        // The converter is made from the fixture's state, which is declared before edit and so
        // outlives the control that uses it.
        edit.StreamConverter = TConv::Factory(state);
        edit.resize(400, 300);
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        // Waits for the window to become active so that focus and simulated keys reach the
        // control. The result is discarded because tests that depend on focus assert it
        // themselves.
        static_cast<void>(QTest::qWaitForWindowActive(&edit));
    }
    ~PlainAccessibleTest() override { QAccessible::setActive(false); }
    // Connecting after the load keeps events from the load itself out of seen. A failed ASSERT
    // here only returns from this helper, and the test goes on.
    void Load(const QByteArray& bytes) {
        LoadBytes(edit, bytes);
        ASSERT_TRUE(edit.IsPlain());
        auto* events = edit.PlainEditor()->findChild<TPlainAccessibleEvents*>();
        ASSERT_NE(events, nullptr);
        QObject::connect(events, &TPlainAccessibleEvents::Sent, events,
                         [this](QAccessibleEvent* event) { seen.push_back(Seen(event)); });
    }
    QAccessibleInterface* Accessible() { return QAccessible::queryAccessibleInterface(&edit); }
    QAccessibleTextInterface* Text() {
        QAccessibleInterface* accessible = Accessible();
        return accessible ? accessible->textInterface() : nullptr;
    }
    struct Unit {
        QString text;
        int start = -1;
        int end = -1;
    };
    Unit At(int offset, QAccessible::TextBoundaryType boundary) {
        Unit unit;
        unit.text = Text()->textAtOffset(offset, boundary, &unit.start, &unit.end);
        return unit;
    }
    Unit After(int offset, QAccessible::TextBoundaryType boundary) {
        Unit unit;
        unit.text = Text()->textAfterOffset(offset, boundary, &unit.start, &unit.end);
        return unit;
    }
    Unit Before(int offset, QAccessible::TextBoundaryType boundary) {
        Unit unit;
        unit.text = Text()->textBeforeOffset(offset, boundary, &unit.start, &unit.end);
        return unit;
    }
    // Walks the text from its start unit by unit; the units must tile it.
    void ExpectUnitsTileTheText(QAccessible::TextBoundaryType boundary) {
        const QString all = edit.Text();
        QString joined;
        Unit unit = At(0, boundary);
        for (int steps = 0; unit.start < all.size() && steps <= all.size(); ++steps) {
            ASSERT_EQ(unit.start, joined.size()) << "boundary " << boundary;
            ASSERT_GT(unit.end, unit.start);
            ASSERT_EQ(unit.text, all.mid(unit.start, unit.end - unit.start));
            joined += unit.text;
            unit = After(unit.start, boundary);
        }
        EXPECT_EQ(joined, all) << "boundary " << boundary;
    }

    TConvState state{rcWin, false};
    TRichEdit edit;
    std::vector<SeenEvent> seen;
};

TEST_F(PlainAccessibleTest, RoleStateAndTheWholeText) {
    // CRLF line ends in the bytes come out as single "\n" characters in the text.
    Load(kRussian1251 + "\r\nsecond line\r\n\r\nend");
    QAccessibleInterface* accessible = Accessible();
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(Text(), nullptr);
    ASSERT_NE(accessible->editableTextInterface(), nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    const QString expected = kRussian + "\nsecond line\n\nend";
    EXPECT_EQ(edit.Text(), expected);
    EXPECT_EQ(accessible->text(QAccessible::Value), expected);
    // characterCount counts the text with single-character breaks, the same count GetTextLen
    // gives.
    EXPECT_EQ(Text()->characterCount(), edit.GetTextLen());
    EXPECT_EQ(Text()->text(0, Text()->characterCount()), expected);
    // "Привет, " takes offsets 0–7, so "мир_1" spans 8 up to 13.
    EXPECT_EQ(Text()->text(8, 13), "мир_1");
    EXPECT_EQ(Text()->text(0, -1), expected) << "-1: to the end";

    ASSERT_TRUE(edit.hasFocus());
    QAccessible::State flags = accessible->state();
    EXPECT_TRUE(flags.focusable);
    EXPECT_TRUE(flags.focused);
    EXPECT_TRUE(flags.multiLine);
    EXPECT_TRUE(flags.selectableText);
    EXPECT_TRUE(flags.editable);
    EXPECT_FALSE(flags.readOnly);
    // Making the control read-only must flip both flags: readOnly on and editable off.
    edit.setReadOnly(true);
    flags = accessible->state();
    EXPECT_TRUE(flags.readOnly);
    EXPECT_FALSE(flags.editable);

    edit.setAccessibleName("Текст");
    EXPECT_EQ(accessible->text(QAccessible::Name), "Текст");
}

TEST_F(PlainAccessibleTest, CaretAndSelectionBothWays) {
    Load("alpha beta\r\ngamma");
    QAccessibleTextInterface* text = Text();
    ASSERT_NE(text, nullptr);
    // Moving the caret to 3 leaves nothing selected.
    edit.SetSelStart(3);
    EXPECT_EQ(text->cursorPosition(), 3);
    EXPECT_EQ(text->selectionCount(), 0);
    // A length of 5 from 3 selects 3 up to 8 with the caret at the far end, 8.
    edit.SetSelLength(5);
    int start = -1, end = -1;
    EXPECT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(start, edit.SelStart());
    EXPECT_EQ(end, edit.SelStart() + edit.SelLength());
    EXPECT_EQ(text->cursorPosition(), 8);

    // Start 12 and end 6 give a backward selection: in "alpha beta\ngamma" it covers 6 up to 12,
    // "beta\ng", with the caret at 6.
    text->setSelection(0, 12, 6); // the caret at its start
    EXPECT_EQ(edit.SelStart(), 6);
    EXPECT_EQ(edit.SelLength(), 6);
    EXPECT_EQ(edit.SelText(), "beta\ng");
    EXPECT_EQ(text->cursorPosition(), 6);
    text->removeSelection(0);
    EXPECT_EQ(edit.SelLength(), 0);
    EXPECT_EQ(edit.SelStart(), 6);
    text->addSelection(0, 5);
    EXPECT_EQ(edit.SelText(), "alpha");
    // 14 is inside the 16-character text, so the caret moves and the selection collapses.
    text->setCursorPosition(14);
    EXPECT_EQ(edit.SelStart(), 14);
    EXPECT_EQ(edit.SelLength(), 0);
    text->setCursorPosition(99); // outside the text: nothing moves
    EXPECT_EQ(edit.SelStart(), 14);
}

// Lines are the control's display lines, each up to where the next begins; with words
// wrapped they are the wrapped pieces.
TEST_F(PlainAccessibleTest, LinesAgreeWithTheControlsLines) {
    Load("first\r\n\r\n" + QByteArray("word ").repeated(60) + "\r\nlast");
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrapped" : "unwrapped");
        edit.SetWordWrap(wrap);
        if (wrap) {
            ASSERT_GT(edit.LineCount(), 4) << "the long line wraps";
        }
        const int length = edit.GetTextLen();
        for (int line = 0; line < edit.LineCount(); ++line) {
            const int start = edit.LineIndex(line);
            // A line runs up to where the next one starts; the last line runs to the text's
            // length.
            const int next = line + 1 < edit.LineCount() ? edit.LineIndex(line + 1) : length;
            // Tests the first, middle and last offsets of each line; std::max keeps the last probe
            // from falling before start on a line with no characters.
            for (const int offset : {start, (start + next) / 2, std::max(start, next - 1)}) {
                const Unit unit = At(offset, QAccessible::LineBoundary);
                EXPECT_EQ(unit.start, start) << "line " << line << " offset " << offset;
                EXPECT_EQ(unit.end, next) << "line " << line << " offset " << offset;
                EXPECT_EQ(unit.text, edit.Text().mid(start, next - start));
            }
            if (line > 0) {
                // Asking for the line before a line's start gives the previous line.
                EXPECT_EQ(Before(start, QAccessible::LineBoundary).start, edit.LineIndex(line - 1));
            }
        }
        ExpectUnitsTileTheText(QAccessible::LineBoundary);
    }
}

TEST_F(PlainAccessibleTest, UnitsAtBeforeAndAfterAnOffset) {
    // The text is "Привет, мир_1 и всё. Two? Yes!\nnext line\n": kRussian fills 0–18, "Yes" is
    // 26–28, "!" is at 29, the break at 30 and "next" starts at 31. end is 41, after the final
    // break.
    Load(kRussian1251 + ". Two? Yes!\r\nnext line\r\n");
    ASSERT_EQ(edit.Text(), kRussian + ". Two? Yes!\nnext line\n");
    const int end = edit.GetTextLen();
    struct Case {
        const char* name;
        QAccessible::TextBoundaryType boundary;
        int offset;
        QString at, before, after;
    };
    // At the end offset, character and paragraph units are empty. A break counts as a word of its
    // own, and a sentence or paragraph unit includes its trailing blank or break.
    const Case cases[] = {
        {"char", QAccessible::CharBoundary, 1, "р", "П", "и"},
        {"char at a break", QAccessible::CharBoundary, 30, "\n", "!", "n"},
        {"char at the end", QAccessible::CharBoundary, end, "", "\n", ""},
        {"word inside", QAccessible::WordBoundary, 2, "Привет", "", ", "},
        {"word with digits and _", QAccessible::WordBoundary, 12, "мир_1", ", ", " "},
        {"blank run", QAccessible::WordBoundary, 6, ", ", "Привет", "мир_1"},
        {"word before a break", QAccessible::WordBoundary, 27, "Yes", "? ", "!"},
        {"a break is a word", QAccessible::WordBoundary, 30, "\n", "!", "next"},
        {"sentence", QAccessible::SentenceBoundary, 24, "Two? ", kRussian + ". ", "Yes!\n"},
        {"paragraph", QAccessible::ParagraphBoundary, 5, kRussian + ". Two? Yes!\n", "",
         "next line\n"},
        {"paragraph at its break", QAccessible::ParagraphBoundary, 30, kRussian + ". Two? Yes!\n",
         "", "next line\n"},
        {"last empty paragraph", QAccessible::ParagraphBoundary, end, "", "next line\n", ""},
        {"no boundary", QAccessible::NoBoundary, 7, edit.Text(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Unit at = At(c.offset, c.boundary);
        EXPECT_EQ(at.text, c.at);
        EXPECT_EQ(at.text, edit.Text().mid(at.start, at.end - at.start));
        EXPECT_LE(at.start, c.offset);
        EXPECT_EQ(Before(c.offset, c.boundary).text, c.before);
        EXPECT_EQ(After(c.offset, c.boundary).text, c.after);
    }
    // An offset past the end answers with start -1 and empty text rather than clamping.
    const Unit outside = At(end + 1, QAccessible::WordBoundary);
    EXPECT_EQ(outside.start, -1);
    EXPECT_TRUE(outside.text.isEmpty());
    for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary})
        ExpectUnitsTileTheText(boundary);
}

// A line longer than a chunk is answered a chunk at a time, and the chunks still tile it.
TEST_F(PlainAccessibleTest, AVeryLongLineIsReadInChunks) {
    // The long line repeats "abcd " chunk / 2 times, so it is 2.5 chunks long. far falls in its
    // second chunk, so the paragraph unit is exactly that chunk. After it comes the remaining half
    // chunk plus the break, and then "end".
    const int chunk = plain_text_units::kChunk;
    Load("start\r\n" + QByteArray("abcd ").repeated(chunk / 2) + "\r\nend");
    const int lineStart = edit.LineIndex(1);
    const int lineEnd = edit.LineIndex(2); // after the break
    const int far = lineStart + chunk + 123;
    const Unit paragraph = At(far, QAccessible::ParagraphBoundary);
    EXPECT_EQ(paragraph.start, lineStart + chunk);
    EXPECT_EQ(paragraph.end, lineStart + 2 * chunk);
    EXPECT_EQ(paragraph.text, edit.Text().mid(paragraph.start, chunk));
    const Unit last = After(far, QAccessible::ParagraphBoundary);
    EXPECT_EQ(last.start, paragraph.end);
    EXPECT_EQ(last.end, lineEnd);
    EXPECT_EQ(After(last.start, QAccessible::ParagraphBoundary).text, "end");
    const Unit word = At(far, QAccessible::WordBoundary);
    EXPECT_EQ(word.text, edit.Text().mid(word.start, word.end - word.start));
    // Even in chunked text a word unit is one "abcd" or its blank, never more than 5 characters.
    EXPECT_LE(word.end - word.start, 5);
    EXPECT_EQ(At(far, QAccessible::LineBoundary).start, lineStart + chunk);
}

// Geometry in screen coordinates, also far down a scrolled text.
TEST_F(PlainAccessibleTest, CharacterRectsAndPointsOnScreen) {
    // 5000 lines force scrolling. Ctrl+End, Up twice, End and Left leave the caret before the last
    // character of a line near the bottom, with the view scrolled down.
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i) bytes += "line " + QByteArray::number(i) + "\r\n";
    Load(bytes);
    QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Left);
    ASSERT_GT(edit.verticalScrollBar()->value(), 0);
    QAccessibleTextInterface* text = Text();
    const int caret = text->cursorPosition();
    ASSERT_EQ(caret, edit.SelStart());
    // CaretRect is in viewport coordinates, so it is moved to screen coordinates to compare with
    // characterRect.
    const QRect caretRect = edit.CaretRect().translated(edit.viewport()->mapToGlobal(QPoint()));
    const QRect charRect = text->characterRect(caret);
    EXPECT_EQ(charRect.topLeft(), caretRect.topLeft());
    EXPECT_EQ(charRect.height(), caretRect.height());
    EXPECT_GT(charRect.width(), 1);

    const int line = edit.LineFromChar(caret);
    // Every character of the caret's line except its break must map from the centre of its
    // rectangle back to its own offset.
    for (int offset = edit.LineIndex(line); offset < edit.LineIndex(line + 1) - 1; ++offset) {
        const QRect rect = text->characterRect(offset);
        EXPECT_EQ(text->offsetAtPoint(rect.center()), offset) << offset;
    }
    const QRect lastChar = text->characterRect(edit.LineIndex(line + 1) - 2);
    // A point 40 pixels right of the line's last character hits no character and gives -1.
    EXPECT_EQ(text->offsetAtPoint(lastChar.topRight() + QPoint(40, 1)), -1) << "past the line";

    text->scrollToSubstring(10, 14);
    EXPECT_EQ(edit.verticalScrollBar()->value(), 1) << "the second line at the top";
    EXPECT_EQ(text->offsetAtPoint(text->characterRect(12).center()), 12);
}

// Edits from the screen reader are steps the user can undo; the caret stays on its text.
TEST_F(PlainAccessibleTest, EditsAreUndoableSteps) {
    // The caret starts at 8. Inserting "big\r\n" at 4 adds four characters, since CRLF becomes one
    // break, and moves the caret to 12. Deleting 7 onward clamps 99 to the end, and the caret
    // falls back to 7. Replacing 6 up to 10, which contains the caret, leaves it at 6.
    Load("one two three");
    QAccessibleEditableTextInterface* editable = Accessible()->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    edit.SetSelStart(8); // before "three"
    struct Case {
        const char* name;
        std::function<void()> edit;
        QString text;
        int caret;
    };
    const Case cases[] = {
        {"insert before the caret", [&] { editable->insertText(4, "big\r\n"); },
         "one big\ntwo three", 12},
        {"delete after the caret", [&] { editable->deleteText(7, 99); }, "one two", 7},
        {"replace around the caret", [&] { editable->replaceText(6, 10, "X"); }, "one twXree", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetSelStart(8);
        c.edit();
        EXPECT_EQ(edit.Text(), c.text);
        EXPECT_EQ(edit.SelStart(), c.caret);
        EXPECT_TRUE(edit.Modified());
        ASSERT_TRUE(edit.CanUndo());
        edit.Undo();
        EXPECT_EQ(edit.Text(), "one two three");
    }
    // Replacing the whole value is also a single step that one Undo reverts.
    Accessible()->setText(QAccessible::Value, "all new");
    EXPECT_EQ(edit.Text(), "all new");
    edit.Undo();
    EXPECT_EQ(edit.Text(), "one two three");

    // A read-only control ignores edits from the screen reader.
    edit.setReadOnly(true);
    editable->insertText(0, "no");
    EXPECT_EQ(edit.Text(), "one two three") << "read-only";
}

TEST_F(PlainAccessibleTest, KeysSendTheEventsAScreenReaderFollows) {
    // In "abc\ndef", caret 5 is after "d". Typing x inserts at 5 and moves the caret to 6, and
    // Backspace removes it again. Shift+Right then selects 5 up to 6, and Home collapses the
    // selection at the line start, 4.
    Load("abc\r\ndef");
    edit.SetSelStart(5);
    seen.clear();
    QTest::keyClick(&edit, Qt::Key_X);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Home);

    std::vector<SeenEvent> wanted = {
        {QAccessible::TextInserted, 5, "", "x", -1, -1},
        {QAccessible::TextCaretMoved, 6, "", "", -1, -1},
        // The removed character is told as a space, as Qt's text edit tells it.
        {QAccessible::TextRemoved, 5, " ", "", -1, -1},
        {QAccessible::TextCaretMoved, 5, "", "", -1, -1},
        {QAccessible::TextSelectionChanged, 6, "", "", 5, 6},
        {QAccessible::TextCaretMoved, 6, "", "", -1, -1},
        {QAccessible::TextSelectionChanged, 4, "", "", 4, 4},
        {QAccessible::TextCaretMoved, 4, "", "", -1, -1},
    };
    // The sizes must match before indexing, so the loop below cannot read past either list.
    ASSERT_EQ(seen.size(), wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type, wanted[i].type);
        EXPECT_EQ(seen[i].position, wanted[i].position);
        EXPECT_EQ(seen[i].removed, wanted[i].removed);
        EXPECT_EQ(seen[i].inserted, wanted[i].inserted);
        EXPECT_EQ(seen[i].selectionStart, wanted[i].selectionStart);
        EXPECT_EQ(seen[i].selectionEnd, wanted[i].selectionEnd);
    }
}

// A new text of any size is told in one event whose texts are cut short.
TEST_F(PlainAccessibleTest, AHugeChangeIsToldCheaply) {
    // Replacing the selected "small" with three chunks' worth of z sends one update at 0. The
    // removed text comes as one space per removed character, and the inserted text is only a
    // prefix of the new one.
    Load("small");
    edit.SelectAll();
    const QString huge = QString(u'z').repeated(3 * plain_text_units::kChunk);
    seen.clear();
    edit.SetSelText(huge);
    ASSERT_FALSE(seen.empty());
    const SeenEvent& change = seen.front();
    EXPECT_EQ(change.type, QAccessible::TextUpdated);
    EXPECT_EQ(change.position, 0);
    EXPECT_EQ(change.removed, "     ");
    EXPECT_LT(change.inserted.size(), huge.size());
    EXPECT_TRUE(huge.startsWith(change.inserted));
}

// A rich text is Qt's own text edit's to tell; moving back to a plain text gives ours again.
TEST_F(PlainAccessibleTest, ARichDocumentIsServedByQtsOwnInterface) {
    Load("alpha\r\nbeta");
    QAccessibleInterface* plain = Accessible();
    // "alpha\nbeta" has 10 characters once the CRLF becomes one break.
    ASSERT_EQ(plain->textInterface()->characterCount(), 10);
    // After the switch to a rich document the interface is queried again, since it now comes from
    // Qt's own text edit and must report the same text and count.
    edit.UseRichDocument();
    ASSERT_FALSE(edit.IsPlain());
    QAccessibleInterface* rich = Accessible();
    ASSERT_NE(rich, nullptr);
    ASSERT_NE(rich->textInterface(), nullptr);
    EXPECT_EQ(rich->role(), QAccessible::EditableText);
    EXPECT_EQ(rich->text(QAccessible::Value), "alpha\nbeta");
    EXPECT_EQ(rich->textInterface()->characterCount(), 10);
    EXPECT_EQ(rich->textInterface()->text(6, 10), "beta");

    // Loading plain bytes switches the control back to plain mode, and a fresh query gives the
    // plain interface with the new text.
    Load("gamma");
    QAccessibleInterface* again = Accessible();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(QAccessible::Value), "gamma");
    EXPECT_EQ(again->textInterface()->characterCount(), 5);
}

} // namespace
