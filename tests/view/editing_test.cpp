/*
 * Drives the main window through its editor to check editing behaviour: the status labels,
 * function-key formatting, tab stops and indents set by clicking while F2, F11 or F12 is held,
 * pasting, wrapping, alignment buttons, keyboard layouts that follow the text, and screens saved
 * in the registry. Every test works on the window, editor, dialogs and home that OpenWindowTest
 * supplies. The fixture first switches to rcWin and focuses the editor, so key clicks land there
 * and code-page keys start from a known code page. Answers and font or colour choices are queued
 * in dialogs before the action that asks for them, and registry checks read the key that the Alt
 * digit commands write.
 */
#include "open_window.h"

#include "document/document_session.h"
#include "richedit/trichedit.h"
#include "settings/tregistry.h"
#include "view/keyboard_layout.h"
#include "view/tfmview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Registry key the screen commands store under; the tests read and seed it through TRegistry.
const QString kScreens = "\\Software\\Brenmoor\\Tamsel\\Screens";

class EditingTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        window->Encoding(rcWin);
        edit->setFocus();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(edit, key, modifiers);
    }
    // Clicks in the viewport at x, 5 pixels down by default, near the top of the text.
    void ClickAt(int x, int y = 5) {
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
    QString Path(const QString& name) const { return home.filePath(name); }
};

// ---- Status line ----

TEST_F(EditingTest, StatusLabelsOnAThreeLineAndAnEmptyText) {
    SetText("first line\nsecond\nthird");
    window->StrCount();
    window->AllStrCount();
    EXPECT_EQ(window->Label1->text(), "[ 1  1  10 ]");
    EXPECT_EQ(window->Label2->text(), "3");
    edit->SetSelStart(edit->GetTextLen());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(window->Label2->text(), "3") << "the empty last line is not counted";
    // After Return at the end the caret is on a new, empty fourth line, though Label2 still counts
    // 3.
    EXPECT_EQ(window->Label1->text(), "[ 4  1  0 ]");
    edit->SetSelStart(13);
    EXPECT_EQ(window->Label1->text(), "[ 2  3  6 ]");
    SetText("");
    window->AllStrCount();
    EXPECT_EQ(window->Label2->text(), "0");
}

// ---- Keys ----

TEST_F(EditingTest, ModifierRules) {
    SetText("word");
    edit->SelectAll();
    // Ctrl+F5 sets bold on the selection and Shift+F5 clears it; F6 and F7 then leave exactly
    // italic and underline.
    Key(Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(edit->SelAttributes().Style & fsBold, fsBold) << "F5 toggles bold with Ctrl held";
    Key(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(edit->SelAttributes().Style & fsBold, 0);
    Key(Qt::Key_F6);
    Key(Qt::Key_F7);
    EXPECT_EQ(edit->SelAttributes().Style, fsItalic | fsUnderline);

    // F8 without Shift enlarges by one; two F9 presses shrink by two, ending one below the start.
    const int size = edit->SelAttributes().Size;
    Key(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(edit->SelAttributes().Size, size) << "F8 with Shift does nothing";
    Key(Qt::Key_F8);
    EXPECT_EQ(edit->SelAttributes().Size, size + 1);
    Key(Qt::Key_F9);
    Key(Qt::Key_F9);
    EXPECT_EQ(edit->SelAttributes().Size, size - 1);

    // Neither combination is a code-page key, so the code stays rcWin; Ctrl+3 then switches to KOI
    // and checks its button.
    Key(Qt::Key_8, Qt::ControlModifier); // Ctrl+7 is UTF-8's
    Key(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->Doc().CurrentCode, rcWin) << "Ctrl+8 and Ctrl+Shift+1 do nothing";
    // Alt+6 is outside the screen slots, so the screens key is not even created.
    Key(Qt::Key_6, Qt::AltModifier);
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists(kScreens)) << "Alt+6 saves nothing";
    Key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(window->Doc().CurrentCode, rcKoi);
    EXPECT_TRUE(window->sbKoi->isChecked());
}

// Stops are kept in click order, 200, 50, 120, not sorted, and setting them leaves the text
// unmodified; the next F2 hold starts a fresh list.
TEST_F(EditingTest, TabStopsInClickOrderAndANewListOnTheNextHold) {
    SetText("a\tb\tc");
    QTest::keyPress(edit, Qt::Key_F2);
    ClickAt(200);
    ClickAt(50);
    ClickAt(120);
    QTest::keyRelease(edit, Qt::Key_F2);
    ASSERT_EQ(edit->TabCount(), 3);
    EXPECT_EQ(edit->Tab(0), TfmView::PixToInd(200));
    EXPECT_EQ(edit->Tab(1), TfmView::PixToInd(50));
    EXPECT_EQ(edit->Tab(2), TfmView::PixToInd(120));
    EXPECT_FALSE(edit->Modified());

    QTest::keyPress(edit, Qt::Key_F2);
    ClickAt(90);
    QTest::keyRelease(edit, Qt::Key_F2);
    ASSERT_EQ(edit->TabCount(), 1);
    EXPECT_EQ(edit->Tab(0), TfmView::PixToInd(90));
    ClickAt(10);
    EXPECT_EQ(edit->TabCount(), 1) << "without F2 a click sets nothing";
}

// Holding F2 on X11: the key repeats as release/press pairs of one moment. The toolkit marks a
// pair as a repeat only when the press was already queued behind the release; otherwise the
// pair looks like letting go and pressing again. Either way the hold goes on and keeps the
// stops clicked so far; only letting go (a release of its own moment) ends it.
TEST_F(EditingTest, HoldingF2KeepsItsStopsThroughTheRepeats) {
    // Builds an F2 event with a chosen timestamp and repeat mark and delivers it straight to the
    // editor, so the window sees the exact sequence of a held key.
    auto send = [this](QEvent::Type type, quint64 at, bool markedRepeat) {
        QKeyEvent key(type, Qt::Key_F2, Qt::NoModifier, QString(), markedRepeat);
        key.setTimestamp(at);
        QApplication::sendEvent(edit, &key);
    };
    // A repeat is a release and a press with the same timestamp.
    auto repeatPair = [&](quint64 at, bool marked) {
        send(QEvent::KeyRelease, at, marked);
        send(QEvent::KeyPress, at, marked);
    };
    // Both the marked and the unmarked form of a repeat must keep the hold going.
    for (bool marked : {true, false}) {
        SetText("a\tb\tc");
        send(QEvent::KeyPress, 1000, false);
        ClickAt(200);
        repeatPair(1500, marked);
        repeatPair(1540, marked);
        ClickAt(50);
        repeatPair(1580, marked);
        // Mid-hold, after three repeat pairs, the window is still in IndentMode 3.
        EXPECT_EQ(window->IndentMode, 3) << marked;
        ClickAt(120);
        repeatPair(1620, marked);
        send(QEvent::KeyRelease, 1700, false); // let go
        // The release with a timestamp of its own ended the hold: IndentMode is back to 0 and all
        // three stops remain in click order.
        EXPECT_EQ(window->IndentMode, 0) << marked;
        ASSERT_EQ(edit->TabCount(), 3) << marked;
        EXPECT_EQ(edit->Tab(0), TfmView::PixToInd(200)) << marked;
        EXPECT_EQ(edit->Tab(1), TfmView::PixToInd(50)) << marked;
        EXPECT_EQ(edit->Tab(2), TfmView::PixToInd(120)) << marked;

        // Pressed again a moment later: a new hold, a new list.
        send(QEvent::KeyPress, 1750, false);
        ClickAt(90);
        send(QEvent::KeyRelease, 1800, false);
        ASSERT_EQ(edit->TabCount(), 1) << marked;
        EXPECT_EQ(edit->Tab(0), TfmView::PixToInd(90)) << marked;
        EXPECT_FALSE(edit->Modified()) << marked;
    }
}

TEST_F(EditingTest, FirstLineIndentWithF11) {
    EXPECT_EQ(TfmView::PixToInd(0), -1);
    EXPECT_EQ(TfmView::PixToInd(1), 0);
    EXPECT_EQ(TfmView::PixToInd(100), 59);
    SetText("a long paragraph");
    QTest::keyPress(edit, Qt::Key_F11);
    ClickAt(100);
    QTest::keyRelease(edit, Qt::Key_F11);
    // A click at 100 pixels with F11 held sets the first-line indent to PixToInd(100), 59, and the
    // left indent to its negative.
    EXPECT_EQ(edit->FirstIndent(), 59);
    EXPECT_EQ(edit->LeftIndent(), -59) << "the following lines at the margin";
    EXPECT_FALSE(edit->Modified());

    QTest::keyPress(edit, Qt::Key_F12);
    // F12 measures from the right: a click 50 pixels in from the viewport's right edge gives a
    // right indent of PixToInd(50).
    ClickAt(edit->viewport()->width() - 50);
    QTest::keyRelease(edit, Qt::Key_F12);
    EXPECT_EQ(edit->RightIndent(), TfmView::PixToInd(50));
}

TEST_F(EditingTest, DeleteLine) {
    SetText("one\ntwo\nthree");
    edit->SetSelStart(edit->GetTextLen());
    // With the caret at the end of the last line, Ctrl+Y removes that line and keeps the newline
    // before it.
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "one\ntwo\n") << "the last line up to the end of the text";
    SetText("one\ntwo\nthree");
    edit->SetSelStart(1);
    edit->SetSelLength(3); // ends at the very start of "two"
    // The selection runs over "ne\n", touching lines one and two; both go, even though it ends at
    // the start of "two", and the deletion can be undone.
    window->DeleteLine();
    EXPECT_EQ(edit->Text(), "three");
    EXPECT_TRUE(edit->CanUndo());
}

TEST_F(EditingTest, CtrlVPastesInTheDocumentFont) {
    SetText("xy");
    edit->SetSelStart(1);
    // The clipboard takes ownership of the mime data, which offers bold 20pt Arial as HTML and the
    // same word as text.
    auto* data = new QMimeData;
    data->setHtml("<b style=\"font-family:Arial; font-size:20pt\">BIG</b>");
    data->setText("BIG");
    QApplication::clipboard()->setMimeData(data);
    // Ctrl+V inserts the bare text in the editor's font and leaves the caret after it, at 1 + 3 =
    // 4; the word is then selected to compare its attributes.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "xBIGy");
    EXPECT_EQ(edit->SelStart(), 4);
    edit->SetSelStart(1);
    edit->SetSelLength(3);
    EXPECT_EQ(edit->SelAttributes().Name, edit->Font().Name);
    EXPECT_EQ(edit->SelAttributes().Size, edit->Font().Size);
    EXPECT_EQ(edit->SelAttributes().Style & fsBold, 0);

    // Pasted again at the start through mInsF, the word at 0 to 3 comes out bold.
    edit->SetSelStart(0);
    window->mInsF->trigger(); // "Вставить+шрифт" keeps the clipboard's font
    edit->SetSelStart(0);
    edit->SetSelLength(3);
    EXPECT_EQ(edit->SelAttributes().Style & fsBold, fsBold);
}

TEST_F(EditingTest, EnterAndEscWhileASearchDialogIsOpen) {
    SetText("text");
    // While a search dialog counts as open (DialogsClosed false), Enter and Esc are held back from
    // the editor and the window.
    window->DialogsClosed = false;
    Key(Qt::Key_Return);
    EXPECT_EQ(edit->Text(), "text") << "Enter does not reach the text";
    Key(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "Esc does not close the window";
    // With the dialogs closed, Enter inserts a newline at the caret, still at 0; the flag is
    // cleared before Esc, which then closes the window.
    window->DialogsClosed = true;
    Key(Qt::Key_Return);
    EXPECT_EQ(edit->Text(), "\ntext");
    edit->SetModified(false);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(EditingTest, RememberedPosition) {
    SetText("one two three");
    edit->SetSelStart(4);
    // N24 stores the caret position 4; after the caret moves to 10, N25 brings it back there with
    // an empty selection.
    window->N24->trigger();
    edit->SetSelStart(10);
    window->N25->trigger();
    EXPECT_EQ(edit->SelStart(), 4);
    EXPECT_EQ(edit->SelLength(), 0);
}

// ---- Appearance ----

TEST_F(EditingTest, FontOfTheSelectionAndOfEverything) {
    SetText("abc def");
    TFontAttributes chosen = edit->Font();
    chosen.Name = "Liberation Serif";
    chosen.Size = 16;
    // Only "def" is selected, so the chosen font goes to the selection alone.
    edit->SetSelStart(4);
    edit->SetSelLength(3);
    dialogs.fonts = {chosen};
    window->meFontClick();
    EXPECT_EQ(edit->SelAttributes().Name, "Liberation Serif");
    EXPECT_NE(edit->Font().Name, "Liberation Serif")
        << "a partial selection keeps the control's font";

    // With everything selected, the control's own font changes.
    edit->SelectAll();
    dialogs.fonts = {chosen};
    window->meFontClick();
    EXPECT_EQ(edit->Font().Name, "Liberation Serif");
    EXPECT_EQ(edit->Font().Size, 16);

    // A cancelled box, queued as nullopt, leaves the size at 16; the colour dialog's choice
    // becomes the editor's Color.
    dialogs.fonts = {std::nullopt};
    window->meFontClick(); // cancelled: nothing changes
    EXPECT_EQ(edit->Font().Size, 16);
    dialogs.colors = {0x00FF00u};
    window->meColorClick();
    EXPECT_EQ(edit->Color(), 0x00FF00u);
}

// Shift+F10 opens the font box with the selection's font, its colour included; the colour and
// strike-out chosen there reach the selection and nothing else.
TEST_F(EditingTest, TheFontBoxColoursTheSelection) {
    SetText("abc def");
    edit->SetSelStart(4);
    edit->SetSelLength(3);
    // The box must be offered the selection's attributes as they were; fontRequests records each
    // offer.
    const TFontAttributes before = edit->SelAttributes();
    TFontAttributes red = before;
    red.Color = MakeTColor(255, 0, 0);
    red.Style |= fsStrikeOut;
    dialogs.fonts = {red};
    Key(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(dialogs.fontRequests.size(), 1u);
    EXPECT_EQ(dialogs.fontRequests[0], before);
    EXPECT_EQ(edit->SelAttributes().Color, red.Color);
    EXPECT_EQ(edit->SelAttributes().Style & fsStrikeOut, fsStrikeOut);
    EXPECT_EQ(edit->Text(), "abc def");
    edit->SetSelStart(0);
    edit->SetSelLength(3);
    // The unselected "abc" keeps its colour and has no strike-out.
    EXPECT_EQ(edit->SelAttributes().Color, before.Color) << "the rest keeps its colour";
    EXPECT_EQ(edit->SelAttributes().Style & fsStrikeOut, 0);
}

TEST_F(EditingTest, WrapOnAnUnnamedText) {
    SetText("unsaved text");
    // On a text with no file the wrap button only toggles wrapping, keeping the text and the caret
    // at 3, and changes the tooltip.
    edit->SetSelStart(3);
    window->sbWrap->click();
    EXPECT_TRUE(edit->WordWrap());
    EXPECT_TRUE(window->sbWrap->isChecked());
    EXPECT_EQ(edit->Text(), "unsaved text");
    EXPECT_EQ(edit->SelStart(), 3);
    EXPECT_EQ(window->sbWrap->toolTip(), "Выключить перенос строк");
    window->sbWrap->click();
    EXPECT_FALSE(edit->WordWrap());
}

TEST_F(EditingTest, WrapOnAModifiedNamedText) {
    QFile f(Path("named.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("on disk");
    f.close();
    // Queues the file for the open dialog, so sbOpenClick opens it as a named text.
    dialogs.files.push_back(FileChoice{Path("named.txt"), 1});
    window->sbOpenClick();
    edit->SetSelStart(0);
    edit->SetSelText("edited ");
    // A named, modified text makes the wrap button ask first: Cancel leaves wrapping off and the
    // edits in place.
    dialogs.answers = {mbCancel};
    window->sbWrap->click();
    EXPECT_FALSE(edit->WordWrap());
    EXPECT_FALSE(window->sbWrap->isChecked());
    EXPECT_EQ(edit->Text(), "edited on disk");

    // No turns wrapping on and reloads the file from disk, dropping "edited ".
    dialogs.answers = {mbNo};
    window->sbWrap->click();
    EXPECT_TRUE(edit->WordWrap());
    EXPECT_TRUE(window->sbWrap->isChecked());
    EXPECT_EQ(edit->Text(), "on disk") << "reloaded, the changes dropped";
}

TEST_F(EditingTest, AlignmentKeepsTheModifiedFlag) {
    SetText("line");
    // Alignment changes do not mark the text modified.
    window->sbCenter->click();
    EXPECT_EQ(edit->Alignment(), TAlignment::taCenter);
    EXPECT_FALSE(edit->Modified());
    // N45Click sets its items' checks from the current state: after centring, N48 is checked and
    // N47 is not.
    window->N45Click();
    EXPECT_TRUE(window->N48->isChecked());
    EXPECT_FALSE(window->N47->isChecked());
    // N49 sets right alignment and checks sbRight; after the bullet button, N50 is the checked
    // item.
    window->N49->trigger();
    EXPECT_EQ(edit->Alignment(), TAlignment::taRightJustify);
    EXPECT_TRUE(window->sbRight->isChecked());
    window->sbBullet->click();
    EXPECT_EQ(edit->Numbering(), TNumberingStyle::nsBullet);
    window->N45Click();
    EXPECT_TRUE(window->N50->isChecked());
}

TEST_F(EditingTest, HiddenAlignmentButtonsMoveTheSettingsButton) {
    // From sbLeft at 468 the alignment buttons stand 24 pixels apart; sbNastr sits at 574.
    EXPECT_EQ(window->sbLeft->x(), 468);
    EXPECT_EQ(window->sbCenter->x(), 492);
    EXPECT_EQ(window->sbRight->x(), 516);
    EXPECT_EQ(window->sbNastr->x(), 574);
    // Hiding the group moves sbNastr into sbLeft's place at 468 and Bevel10 to 493, both 106
    // pixels left of where showing puts them back (574 and 599).
    window->ShowAlignButtons(false);
    EXPECT_EQ(window->sbNastr->x(), 468);
    EXPECT_EQ(window->Bevel10->x(), 493);
    EXPECT_TRUE(window->sbLeft->isHidden());
    EXPECT_TRUE(window->sbBullet->isHidden());
    window->ShowAlignButtons(true);
    EXPECT_EQ(window->sbNastr->x(), 574);
    EXPECT_EQ(window->Bevel10->x(), 599);
}

// ---- Keyboard ----

class RecordingLayouts : public KeyboardLayouts {
public:
    // Records each script the window asks for instead of switching a real layout; the log is held
    // by reference and must outlive this object.
    explicit RecordingLayouts(std::vector<LetterScript>& log) : log_(log) {}
    void Select(LetterScript script) override { log_.push_back(script); }

private:
    std::vector<LetterScript>& log_;
};

// In "ab жз 12", position 0 has nothing before it and takes "a" after it, position 3 has a blank
// before it and takes "ж" after it, and position 7 lies between the digits 1 and 2, with no letter
// on either side, like an empty text.
TEST(KeyboardScript, LetterBeforeTheCaretThenAfter) {
    const QString text = QString::fromUtf16(u"ab жз 12");
    EXPECT_EQ(ScriptAt(text, 0), LetterScript::Latin);
    EXPECT_EQ(ScriptAt(text, 2), LetterScript::Latin);
    EXPECT_EQ(ScriptAt(text, 3), LetterScript::Cyrillic);
    EXPECT_EQ(ScriptAt(text, 5), LetterScript::Cyrillic);
    EXPECT_EQ(ScriptAt(text, 7), LetterScript::NoLetter);
    EXPECT_EQ(ScriptAt(QString(), 0), LetterScript::NoLetter);
}

// With KbdPara off, caret moves never reach the layouts; once on, each move asks for the script at
// the new caret: Latin at 2 ("b" before it), Cyrillic at 6 ("з" before it).
TEST_F(EditingTest, KeyboardFollowsTheTextOnlyWithTheOption) {
    std::vector<LetterScript> log;
    window->SetKeyboardLayouts(std::make_unique<RecordingLayouts>(log));
    SetText(QString::fromUtf16(u"abc жзи"));
    edit->SetSelStart(2);
    edit->SetSelStart(6);
    EXPECT_TRUE(log.empty()) << "the option is off: the layout is never touched";
    window->KbdPara = true;
    edit->SetSelStart(2);
    edit->SetSelStart(6);
    EXPECT_EQ(log, (std::vector<LetterScript>{LetterScript::Latin, LetterScript::Cyrillic}));
}

// ---- Screens ----

TEST_F(EditingTest, NoScreensStored) {
    // With no screens key, each of the five slots is disabled in both mmSaved and pmSaved, while
    // meDefault stays enabled.
    window->SavedScrRead();
    for (int n = 0; n < 5; ++n) {
        EXPECT_FALSE(window->mmSaved[size_t(n)]->isEnabled());
        EXPECT_FALSE(window->pmSaved[size_t(n)]->isEnabled());
    }
    EXPECT_TRUE(window->meDefault->isEnabled());
}

TEST_F(EditingTest, AnIncompleteScreenIsNotOffered) {
    {
        // Slot 2 gets six of its seven values; index 1 of the menus holds slot 2, and without
        // Window2 it is not offered.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kScreens, true));
        reg.WriteString("Font2", "Arial");
        reg.WriteString("FStyle2", "100");
        for (const char* v : {"FColor2", "Size2", "Charset2", "Color2"}) reg.WriteInteger(v, 10);
    }
    window->SavedScrRead();
    EXPECT_FALSE(window->mmSaved[1]->isEnabled());
    {
        // Each registry object lives in its own block, so it is gone before the window reads;
        // adding Window2 completes the slot, which then shows in both menus.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kScreens, false));
        reg.WriteInteger("Window2", 1);
    }
    window->SavedScrRead();
    EXPECT_TRUE(window->mmSaved[1]->isEnabled());
    EXPECT_TRUE(window->pmSaved[1]->isEnabled());
}

TEST_F(EditingTest, AltThreeTwiceAsksBeforeReplacing) {
    // The first Alt+3 stores the current screen in slot 3 without asking: the default Courier New,
    // style "000", size 9, colour 0xA00000, seven values in all.
    Key(Qt::Key_3, Qt::AltModifier);
    EXPECT_TRUE(dialogs.shown.empty()) << "a fresh store is written without a question";
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kScreens, false));
    EXPECT_EQ(reg.ReadString("Font3"), "Courier New");
    EXPECT_EQ(reg.ReadString("FStyle3"), "000");
    EXPECT_EQ(reg.ReadInteger("Size3"), 9);
    EXPECT_EQ(reg.ReadInteger("Color3"), 0xA00000);
    EXPECT_EQ(reg.GetValueNames().size(), 7);
    reg.CloseKey();

    // A second Alt+3 finds slot 3 filled and asks with Yes and No; No keeps the stored 0xA00000,
    // Yes overwrites it with the new 0x123456.
    edit->SetColor(0x123456);
    dialogs.answers = {mbNo};
    Key(Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(dialogs.Texts(),
              QStringList({"Здесь есть уже сохраненный ранее экран. Заменить его на текущий ?"}));
    EXPECT_EQ(dialogs.shown.back().buttons, mbYes | mbNo);
    TRegistry again;
    ASSERT_TRUE(again.OpenKey(kScreens, false));
    EXPECT_EQ(again.ReadInteger("Color3"), 0xA00000);
    again.CloseKey();
    dialogs.answers = {mbYes};
    Key(Qt::Key_3, Qt::AltModifier);
    TRegistry third;
    ASSERT_TRUE(third.OpenKey(kScreens, false));
    EXPECT_EQ(third.ReadInteger("Color3"), 0x123456);
}

// Alt with a digit is a command, never typing: the digit does not land in the text and the text
// stays unmodified. Alt+1 … Alt+5 store a screen, the other digits nothing; a held Alt+3
// stores once and asks nothing while it repeats.
TEST_F(EditingTest, AltWithADigitNeverTypesIt) {
    SetText("text");
    edit->SetSelStart(4);
    const struct {
        Qt::Key key;
        int slot; // 0: none
    } cases[] = {{Qt::Key_1, 1}, {Qt::Key_2, 2}, {Qt::Key_3, 3}, {Qt::Key_4, 4},
                 {Qt::Key_5, 5}, {Qt::Key_6, 0}, {Qt::Key_9, 0}, {Qt::Key_0, 0}};
    // Each digit is checked right after its key: the text unchanged and unmodified, Save still
    // disabled, and for slots 1 to 5 a Font value present.
    for (const auto& c : cases) {
        Key(c.key, Qt::AltModifier);
        EXPECT_EQ(edit->Text(), "text") << c.key;
        EXPECT_FALSE(edit->Modified()) << c.key;
        EXPECT_FALSE(window->sbSave->isEnabled()) << c.key;
        if (c.slot == 0) continue;
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kScreens, false));
        EXPECT_TRUE(reg.ValueExists(QString("Font%1").arg(c.slot))) << c.slot;
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kScreens, false));
    EXPECT_EQ(reg.GetValueNames().size(), 5 * 7) << "five screens of seven values, no more";
    reg.CloseKey();
    EXPECT_TRUE(dialogs.shown.empty());

    for (int i = 0; i < 3; ++i) // held down: repeats of a stored slot ask nothing
        QTest::simulateEvent(edit, true, Qt::Key_3, Qt::AltModifier, "3", true);
    // The final release, not a repeat, also asks nothing and types nothing.
    QTest::simulateEvent(edit, false, Qt::Key_3, Qt::AltModifier, "3", false);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(edit->Text(), "text");
    EXPECT_FALSE(edit->Modified());
}

TEST_F(EditingTest, ApplyingScreensWindowedMaximisedAndDefault) {
    SetText("some text");

    // The caret at 2 and the modified flag set, to check that applying a screen keeps both.
    edit->SetSelStart(2);
    edit->SetModified(true);
    // Slot 1 is stored with its last field true and slot 2 with false; applying them gives a
    // normal window for slot 1 and a maximised one for slot 2.
    SavedScreens::Store(1,
                        {{"Liberation Mono", 14, 0x0000FF, 0, fsBold | fsItalic}, 0xFFFFFF, true});
    SavedScreens::Store(2, {{"Liberation Serif", 11, 0, 204, fsUnderline}, 0xEEEEEE, false});
    window->SavedScrRead();
    // mmSaved[0] stands for slot 1.
    ASSERT_TRUE(window->mmSaved[0]->isEnabled());
    window->ChangeScreen(1);
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(edit->Font().Name, "Liberation Mono");
    EXPECT_EQ(edit->Font().Style, fsBold | fsItalic);
    EXPECT_EQ(edit->Color(), 0xFFFFFFu);
    EXPECT_TRUE(edit->Modified()) << "a screen change keeps the flag";
    EXPECT_EQ(edit->SelStart(), 2);
    window->ChangeScreen(2);
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    window->ChangeScreen(1);
    // From slot 1 and unmodified, screen 0 applies the defaults, Courier New 9 in 0xC0C0C0 with
    // Color 0xA00000, maximised, and leaves the flag unset.
    edit->SetModified(false);
    window->ChangeScreen(0);
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(edit->Font().Name, "Courier New");
    EXPECT_EQ(edit->Font().Size, 9);
    EXPECT_EQ(edit->Font().Color, 0xC0C0C0u);
    EXPECT_EQ(edit->Font().Style, 0);
    EXPECT_EQ(edit->Color(), 0xA00000u);
    EXPECT_FALSE(edit->Modified());
}

} // namespace
