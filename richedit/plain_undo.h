#pragma once

#include "richedit/plain_text.h"

#include <QString>

#include <functional>

#include <vector>

// Undo and redo of a plain text. A step is one or more replacements, undone in reverse order.
// Characters typed one after another at the caret are merged into one step, as a text edit
// merges them; everything between BeginGroup and EndGroup is one step. The text is modified
// unless it is back at the step where it was last marked clean.
class TPlainUndo {
public:
    struct Edit {
        int position = 0;
        QString removed;
        QString inserted;
    };

    // Records a replacement already made on the text, its position as the text was when it
    // was made (the edits of a step are recorded in the order they were made). `typing`: a
    // character typed at the caret, merged with the typing just before it when it continues
    // it. A long run of edits that do not move one another (a replacement everywhere, made
    // from the first place or from the last) is undone and redone in one pass over the text.
    void Record(Edit edit, bool typing = false);
    void BeginGroup(); // nests; the outermost EndGroup closes the step
    void EndGroup();
    void BreakMerge(); // the next typed character starts a step of its own

    bool CanUndo() const;
    bool CanRedo() const;
    // Told of each replacement as it is made (`removed` characters at `position` became
    // `inserted`), or once with position -1 after many made in one pass.
    using Applied =
        std::function<void(int position, const QString& removed, const QString& inserted)>;

    // Applies the step to the text and returns the caret after it (the end of what the step
    // put back or did), or -1 when there is nothing to do.
    int Undo(TPlainText& text, const Applied& applied = {});
    int Redo(TPlainText& text, const Applied& applied = {});

    void Clear(); // no steps; the text as it is now is clean
    bool IsModified() const;
    void SetModified(bool modified); // false: the text as it is now is clean

private:
    struct Step {
        std::vector<Edit> edits;
        bool typing = false;
    };
    void DropRedo(); // before a new step: the steps undone are gone
    std::vector<Step> steps_;
    size_t done_ = 0;     // steps_[0, done_) are done, the rest can be redone
    long long clean_ = 0; // the done_ at the clean state; -1: none reachable
    int groupDepth_ = 0;
    bool groupOpen_ = false; // the current group has a step already
    bool mergeBroken_ = true;
};
