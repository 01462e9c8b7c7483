#include "richedit/plain_undo.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// A text and its undo steps, edited as the text control edits: the replacement is made, then
// recorded.
struct EditedText {
    void Edit(int position, int length, const QString& inserted, bool typing = false) {
        const QString removed = text.Replace(position, length, inserted);
        undo.Record({position, removed, inserted}, typing);
    }
    void Type(int position, const QString& chars) {
        for (const QChar c : chars) Edit(position++, 0, QString(c), true);
    }
    QString Text() const { return text.Text(); }

    TPlainText text;
    TPlainUndo undo;
};

class PlainUndoTest : public ::testing::Test, public EditedText {};

TEST_F(PlainUndoTest, NothingToUndoAtFirst) {
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_FALSE(undo.IsModified());
    EXPECT_EQ(undo.Undo(text), -1);
    EXPECT_EQ(undo.Redo(text), -1);
}

TEST_F(PlainUndoTest, CharactersTypedOneAfterAnotherAreOneStep) {
    Edit(0, 0, "начало ");
    Type(7, "слово");
    EXPECT_EQ(Text(), "начало слово");
    EXPECT_EQ(undo.Undo(text), 7);
    EXPECT_EQ(Text(), "начало ");
    EXPECT_EQ(undo.Redo(text), 12);
    EXPECT_EQ(Text(), "начало слово");
}

TEST_F(PlainUndoTest, WhatEndsATypedStep) {
    const struct {
        const char* what;
        std::function<void(EditedText&)> between; // done after typing "ab" at 0
        QString text;                             // after "cd" is typed where the caret is
        QString afterUndo;                        // one undo later
    } cases[] = {
        {"nothing", [](EditedText&) {}, "abcd", ""},
        {"a break of the merge", [](EditedText& t) { t.undo.BreakMerge(); }, "abcd", "ab"},
        {"a typed line break", [](EditedText& t) { t.Edit(2, 0, "\n", true); }, "ab\ncd", "ab\n"},
        {"an edit that is not typing", [](EditedText& t) { t.Edit(2, 0, "!"); }, "ab!cd", "ab!"},
        {"an undo and a redo",
         [](EditedText& t) {
             t.undo.Undo(t.text);
             t.undo.Redo(t.text);
         },
         "abcd", "ab"},
        {"a step marked clean", [](EditedText& t) { t.undo.SetModified(false); }, "abcd", "ab"},
    };
    for (const auto& c : cases) {
        text.Clear();
        undo.Clear();
        Type(0, "ab");
        c.between(*this);
        Type(text.Length(), "cd");
        EXPECT_EQ(Text(), c.text) << c.what;
        undo.Undo(text);
        EXPECT_EQ(Text(), c.afterUndo) << c.what;
    }
}

TEST_F(PlainUndoTest, TypingElsewhereStartsAStep) {
    Type(0, "abc");
    Type(1, "X");
    Type(2, "Y");
    EXPECT_EQ(Text(), "aXYbc");
    undo.Undo(text);
    EXPECT_EQ(Text(), "abc");
    undo.Undo(text);
    EXPECT_EQ(Text(), "");
}

// A selection replaced by a typed character starts a step that the next characters join.
TEST_F(PlainUndoTest, TypingOverASelection) {
    Edit(0, 0, "один два три");
    Edit(5, 3, "Д", true);
    Type(6, "ве");
    EXPECT_EQ(Text(), "один Две три");
    EXPECT_EQ(undo.Undo(text), 8);
    EXPECT_EQ(Text(), "один два три");
    // Typing over a selection never joins the typing before it.
    Type(12, "!");
    Edit(12, 1, "?", true);
    undo.Undo(text);
    EXPECT_EQ(Text(), "один два три!");
}

TEST_F(PlainUndoTest, GroupsNestAndAreOneStep) {
    Edit(0, 0, "abc");
    undo.BeginGroup();
    Edit(0, 1, "A");
    undo.BeginGroup();
    Edit(3, 0, "D");
    undo.EndGroup();
    Type(4, "ef"); // typed, but inside the group
    undo.EndGroup();
    Type(6, "g"); // after the group: a step of its own
    EXPECT_EQ(Text(), "AbcDefg");
    undo.Undo(text);
    EXPECT_EQ(Text(), "AbcDef");
    EXPECT_EQ(undo.Undo(text), 1) << "the caret after the first edit put back";
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(undo.Redo(text), 6);
    EXPECT_EQ(Text(), "AbcDef");
    // An empty group makes no step.
    undo.BeginGroup();
    undo.EndGroup();
    undo.Undo(text);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(PlainUndoTest, UndoAndRedoWalkTheSteps) {
    Edit(0, 0, "one two");
    Edit(3, 4, "");
    Edit(0, 0, "zero ");
    EXPECT_EQ(Text(), "zero one");
    EXPECT_EQ(undo.Undo(text), 0);
    EXPECT_EQ(undo.Undo(text), 7);
    EXPECT_EQ(Text(), "one two");
    EXPECT_TRUE(undo.CanRedo());
    EXPECT_EQ(undo.Redo(text), 3);
    EXPECT_EQ(Text(), "one");
    // A new edit drops what could be redone.
    Edit(3, 0, "!");
    EXPECT_FALSE(undo.CanRedo());
    undo.Undo(text);
    undo.Undo(text);
    undo.Undo(text);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(PlainUndoTest, ModifiedUntilBackAtTheCleanStep) {
    Type(0, "ab");
    undo.SetModified(false);
    EXPECT_FALSE(undo.IsModified());
    Type(2, "c");
    EXPECT_TRUE(undo.IsModified());
    undo.Undo(text);
    EXPECT_EQ(Text(), "ab");
    EXPECT_FALSE(undo.IsModified()) << "back at the text that was saved";
    undo.Undo(text);
    EXPECT_TRUE(undo.IsModified());
    undo.Redo(text);
    EXPECT_FALSE(undo.IsModified());
    // Marked modified by hand: no step leads back to clean.
    undo.SetModified(true);
    undo.Undo(text);
    undo.Redo(text);
    EXPECT_TRUE(undo.IsModified());
    // Clear: the text as it is is clean.
    undo.Clear();
    EXPECT_FALSE(undo.IsModified());
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(PlainUndoTest, CleanStepDiscardedIsUnreachable) {
    Edit(0, 0, "saved");
    undo.SetModified(false);
    undo.Undo(text);
    Edit(0, 0, "other"); // the saved text's step is gone
    EXPECT_TRUE(undo.IsModified());
    undo.Undo(text);
    EXPECT_TRUE(undo.IsModified());
    undo.Redo(text);
    EXPECT_TRUE(undo.IsModified());
    EXPECT_EQ(Text(), "other");
}

// A replacement everywhere is one step of many edits; undo and redo put the text back
// exactly, whichever way the edits ran, however many there are and however large the text.
TEST_F(PlainUndoTest, ManyEditsOfOneStep) {
    std::mt19937 random(5);
    const struct {
        int size;
        int every; // one "в" in so many is replaced
    } cases[] = {{20000, 1}, {2000000, 1}, {2000000, 1000}};
    for (const auto& c : cases) {
        for (const bool fromTheEnd : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.size << " every " << c.every << (fromTheEnd ? " from the end" : ""));
            QString original;
            for (int i = 0; i < c.size; ++i) original.append(QChar(u'а' + int(random() % 32)));
            for (int i = 40; i < c.size; i += 97) original[i] = u'\n';
            text.Clear();
            text.Replace(0, 0, original);
            undo.Clear();
            std::vector<int> positions;
            for (int i = 0, seen = 0; i < c.size; ++i)
                if (original[i] == u'в' && seen++ % c.every == 0) positions.push_back(i);
            undo.BeginGroup();
            if (fromTheEnd) {
                for (auto p = positions.rbegin(); p != positions.rend(); ++p) Edit(*p, 1, "XY");
            } else {
                int shift = 0;
                for (const int p : positions) Edit(p + shift++, 1, "XY");
            }
            undo.EndGroup();
            const QString replaced = Text();
            ASSERT_NE(replaced, original);
            const int caret = undo.Undo(text);
            EXPECT_EQ(Text(), original);
            EXPECT_EQ(caret, fromTheEnd ? positions.back() + 1 : positions.front() + 1);
            undo.Redo(text);
            EXPECT_EQ(Text(), replaced);
        }
    }
}

} // namespace
