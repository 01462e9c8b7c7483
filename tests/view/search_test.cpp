/*
 * Tests the main window's find and replace boxes through an OpenWindowTest fixture, which supplies
 * window, edit, SetText and a dialogs recorder whose shown list collects every message. The Find
 * and Replace helpers open a box with the window's command, fetch it with SearchDialog and fill in
 * its fields; tests reuse the returned pointer after closing and reopening. Searches are driven by
 * clicking the box's buttons or by calling window commands such as FindNext and ReplaceNext.
 * Results are read from the editor's selection and text, from the recorded messages and from the
 * window's DialogsClosed flag.
 */
#include "open_window.h"

#include "richedit/trichedit.h"
#include "view/find_dialog.h"
#include "view/tfmview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

class SearchTest : public OpenWindowTest {
protected:
    // Opens the box before setting its fields; match case defaults to off here, unlike Replace.
    FindDialog* Find(const QString& what, bool matchCase = false) {
        window->FindDialogOpen();
        FindDialog* d = window->SearchDialog(false);
        d->SetFindText(what);
        d->SetMatchCase(matchCase);
        return d;
    }
    // Match case defaults to on, the same default the Replace box shows when it first opens.
    FindDialog* Replace(const QString& what, const QString& with, bool matchCase = true) {
        window->ReplaceDialogOpen();
        FindDialog* d = window->SearchDialog(true);
        d->SetFindText(what);
        d->SetReplaceText(with);
        d->SetMatchCase(matchCase);
        return d;
    }
    QString Selected() const { return edit->SelText(); }
};

TEST_F(SearchTest, TheBoxesLookAsTheyAlwaysDid) {
    window->FindDialogOpen();
    FindDialog* find = window->SearchDialog(false);
    EXPECT_EQ(find->windowTitle(), "Найти");
    EXPECT_FALSE(find->isModal());
    EXPECT_FALSE(find->MatchCase());
    EXPECT_TRUE(find->findNext->isDefault());
    EXPECT_EQ(find->findNext->text(), "Найти далее");
    EXPECT_EQ(find->replace, nullptr);
    window->ReplaceDialogOpen();
    FindDialog* replace = window->SearchDialog(true);
    EXPECT_EQ(replace->windowTitle(), "Заменить");
    EXPECT_TRUE(replace->MatchCase());
    // Tab order: top to bottom, the fields first.
    QWidget* expected[] = {replace->withEdit, replace->matchCase,  replace->findNext,
                           replace->replace,  replace->replaceAll, replace->cancel};
    // Starting from the search field, each step follows the focus chain and skips widgets without
    // Tab focus. Each step must land on the next expected widget, in order.
    QWidget* w = replace->whatEdit;
    for (QWidget* next : expected) {
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
        EXPECT_EQ(w, next) << next->objectName().toStdString();
    }
    EXPECT_EQ(replace->replaceAll->text(), "Заменить все");
    EXPECT_EQ(replace->cancel->text(), "Отмена");
}

// Closing sets DialogsClosed and reopening clears it; the old text comes back fully selected, so
// typing overwrites it.
TEST_F(SearchTest, TextIsKeptAndSelectedWhenTheBoxShowsAgain) {
    FindDialog* d = Find("abc");
    d->close();
    EXPECT_TRUE(window->DialogsClosed);
    window->FindDialogOpen();
    EXPECT_FALSE(window->DialogsClosed);
    EXPECT_EQ(d->FindText(), "abc");
    EXPECT_EQ(d->whatEdit->selectedText(), "abc");
}

// In "abc abc" with the caret at 0, the first click selects 0..3 and the second selects the match
// at 4. The third finds nothing, shows one information message and leaves the selection where it
// was.
TEST_F(SearchTest, FindNextFromTheCaretAndAfterASelection) {
    SetText("abc abc");
    FindDialog* d = Find("abc");
    d->findNext->click();
    EXPECT_EQ(edit->SelStart(), 0) << "an occurrence at the caret is found";
    EXPECT_EQ(Selected(), "abc");
    d->findNext->click();
    EXPECT_EQ(edit->SelStart(), 4);
    d->findNext->click();
    EXPECT_EQ(dialogs.Texts(), QStringList({"Подстрока \"abc\" - не найдена"}));
    EXPECT_EQ(dialogs.shown.back().kind, MsgKind::Information);
    EXPECT_EQ(edit->SelStart(), 4) << "the selection stays";
    EXPECT_EQ(edit->SelLength(), 3);
}

// In "aaaa" the matches for "aa" start at 0, 1 and 2: each search resumes one past the previous
// match start, not after its end.
TEST_F(SearchTest, OverlappingOccurrencesOneByOne) {
    SetText("aaaa");
    FindDialog* d = Find("aa");
    QList<int> starts;
    for (int i = 0; i < 3; ++i) {
        d->findNext->click();
        starts << edit->SelStart();
    }
    EXPECT_EQ(starts, QList<int>({0, 1, 2}));
}

// Expected offsets, traced: "Здравствуй, " is 10 letters plus 2 characters, so the greeting starts
// at 12, "ёлка" at 20 and "Tree" at 26. With match case on, the wrongly cased word is not found.
TEST_F(SearchTest, CaseFoldingForLatinAndCyrillic) {
    SetText(QString::fromUtf16(u"Здравствуй, привет, ёлка, Tree"));
    const struct {
        const char16_t* what;
        bool matchCase;
        int found;
    } cases[] = {{u"ПРИВЕТ", false, 12},
                 {u"ПРИВЕТ", true, -1},
                 {u"ЁЛКА", false, 20},
                 {u"tree", false, 26},
                 {u"tree", true, -1}};
    for (const auto& c : cases) {
        // Each case searches from the caret at 0, and clearing the messages lets a miss be counted
        // as exactly one message.
        edit->SetSelStart(0);
        dialogs.shown.clear();
        Find(QString::fromUtf16(c.what), c.matchCase)->findNext->click();
        if (c.found < 0) {
            EXPECT_EQ(dialogs.shown.size(), 1u);
        } else {
            EXPECT_EQ(edit->SelStart(), c.found);
        }
    }
}

// With both boxes opened, F3 uses the Replace box, which was shown last, and finds "one" at 0.
// Reopening the Find box makes it the one in charge again, and it searches on from there to find
// "two".
TEST_F(SearchTest, TheBoxShownLastIsInCharge) {
    SetText("one two one two");
    Find("two");
    Replace("one", "1");
    window->FindNext(); // F3 searches for the Replace box's text
    EXPECT_EQ(Selected(), "one");
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_TRUE(window->DialogsClosed) << "F3 closes the boxes";
    window->FindDialogOpen();
    window->SearchDialog(false)->findNext->click();
    EXPECT_EQ(Selected(), "two");
}

// F4 replaces the selection only if it equals the Replace box's text under that box's match-case
// setting. "Abc" fails with case on and passes with it off, giving "X abc". The two characters at
// 2 are "ab", not "abc", so nothing changes.
TEST_F(SearchTest, F4ReplacesOnlyAMatchingSelection) {
    SetText("Abc abc");
    Replace("abc", "X", true);
    edit->SetSelStart(0);
    edit->SetSelLength(3); // "Abc" differs in case
    window->ReplaceNext();
    EXPECT_EQ(edit->Text(), "Abc abc");
    window->SearchDialog(true)->SetMatchCase(false);
    window->ReplaceNext();
    EXPECT_EQ(edit->Text(), "X abc");
    edit->SetSelStart(2);
    edit->SetSelLength(2);
    window->ReplaceNext();
    EXPECT_EQ(edit->Text(), "X abc") << "a selection that is no occurrence";
}

// Replace swaps the selected match and leaves the box open. The next Find next then moves on to
// the remaining "cat".
TEST_F(SearchTest, ReplaceButtonThenFindNextMovesOn) {
    SetText("cat cat");
    FindDialog* d = Replace("cat", "dog");
    d->findNext->click();
    d->replace->click();
    EXPECT_EQ(edit->Text(), "dog cat");
    EXPECT_TRUE(d->isVisible());
    d->findNext->click();
    d->replace->click();
    EXPECT_EQ(edit->Text(), "dog dog");
}

// The inserted text is not searched again, so replacing "a" by "aa" in "aaa" makes three
// replacements, not an endless loop. With match case off, all three spellings of "ab" are
// replaced. Each case expects exactly one summary message, and a single Undo restores the whole
// text.
TEST_F(SearchTest, ReplaceAllEveryOccurrenceInOneStep) {
    const struct {
        const char* text;
        const char* what;
        const char* with;
        const char* result;
        int count;
    } cases[] = {
        {"xaxbx", "x", "y", "yayby", 3},     {"zabab", "ab", "c", "zcc", 2},
        {"aaa", "a", "aa", "aaaaaa", 3},     {"nothing here", "zz", "y", "nothing here", 0},
        {"Ab ab AB", "ab", "-", "- - -", 3},
    };
    for (const auto& c : cases) {
        SetText(c.text);
        edit->SetModified(false);
        // Cleared so each case's summary is the only recorded message.
        dialogs.shown.clear();
        FindDialog* d = Replace(c.what, c.with, false);
        d->replaceAll->click();
        EXPECT_EQ(edit->Text(), c.result) << c.text;
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text,
                  QString("Сделано %1 замен:  %2 ---> %3").arg(c.count).arg(c.what, c.with));
        EXPECT_FALSE(d->isVisible()) << "Replace All closes its box";
        // Undo is only checked when something was replaced.
        if (c.count > 0) {
            edit->Undo();
            EXPECT_EQ(edit->Text(), c.text) << "one undo step";
        }
    }
}

// After Replace All the caret stands after the last replacement and the status line says so.
TEST_F(SearchTest, ReplaceAllLeavesTheCaretAfterTheLastReplacement) {
    SetText("one x\ntwo x\nthree");
    window->StrCount();
    ASSERT_EQ(window->Label1->text(), "[ 1  1  5 ]");
    Replace("x", "yy")->replaceAll->click();
    ASSERT_EQ(edit->Text(), "one yy\ntwo yy\nthree");
    EXPECT_EQ(edit->SelStart(), 13);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(window->Label1->text(), "[ 2  7  6 ]");
    EXPECT_EQ(window->Label2->text(), "3");
}

// A successful Find next gives the keyboard back to the text: the match is selected there, the
// box stays open, and the next key typed replaces the match instead of going into "Что:".
TEST_F(SearchTest, AfterFindNextTheNextKeyGoesIntoTheText) {
    // Events are processed so the box is really the active window before the click, which proves
    // the click moves activation back.
    SetText("abc abc");
    FindDialog* d = Find("bc");
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), d);
    d->findNext->click();
    QApplication::processEvents();
    EXPECT_TRUE(d->isVisible()) << "the box stays open";
    EXPECT_EQ(QApplication::activeWindow(), window.get());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // The key goes to whichever window holds focus; it replaces the selected "bc" in the editor.
    QTest::keyClick(QGuiApplication::focusWindow(), 'X');
    EXPECT_EQ(edit->Text(), "aX abc");
    EXPECT_EQ(d->FindText(), "bc");
    // In "aX abc" the next "bc" starts at 4.
    d->findNext->click(); // the box's button still searches on
    QApplication::processEvents();
    EXPECT_EQ(Selected(), "bc");
    EXPECT_EQ(edit->SelStart(), 4);
}

// N20Click recomputes the three items' enabled state, so it is called again after each change. N32
// needs replacement text. Setting MarkedPos to 0 is part of what enables N32 and N25 here.
TEST_F(SearchTest, SearchMenuEnabling) {
    window->N20Click();
    EXPECT_FALSE(window->N22->isEnabled());
    EXPECT_FALSE(window->N32->isEnabled());
    EXPECT_FALSE(window->N25->isEnabled());
    Find("a");
    Replace("a", "");
    window->N20Click();
    EXPECT_TRUE(window->N22->isEnabled());
    EXPECT_FALSE(window->N32->isEnabled()) << "no replacement text";
    window->SearchDialog(true)->SetReplaceText("b");
    window->MarkedPos = 0;
    window->N20Click();
    EXPECT_TRUE(window->N32->isEnabled());
    EXPECT_TRUE(window->N25->isEnabled());
}

// While a box is open, Return pressed in the editor does not change the text. Escape sent to the
// box closes it and sets DialogsClosed.
TEST_F(SearchTest, EnterDoesNotReachTheTextWhileABoxIsOpen) {
    SetText("abc");
    Find("b")->findNext->click();
    ASSERT_FALSE(window->DialogsClosed);
    edit->SetSelStart(0);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->Text(), "abc");
    QTest::keyClick(window->SearchDialog(false), Qt::Key_Escape);
    EXPECT_TRUE(window->DialogsClosed);
}

} // namespace
