#include "richedit/plain_undo.h"

#include <algorithm>

namespace {

// One replacement as undo or redo makes it: `length` characters at `position` become `text`.
struct Change {
    int position;
    int length;
    const QString* text;
    const QString* removed; // the `length` characters, for whoever is told
};

// A run of changes made one after another that one pass over the text can make at once: each
// lies wholly before the one before it (the text after a change does not move the ones that
// follow), or wholly after the text the one before it put in (the ones that follow moved by
// what came before them).
bool Descends(const Change& before, const Change& next) {
    return next.position + next.length <= before.position;
}
bool Ascends(const Change& before, const Change& next) {
    return next.position >= before.position + before.text->size();
}

// A single replacement costs about as much as a pass over this many characters (about a
// microsecond either way): a run of changes shorter than the text divided by it goes change
// by change.
constexpr long long kCharactersPerReplacement = 1024;

// Makes the changes in order, a run of many at once.
void Apply(TPlainText& text, const std::vector<Change>& changes,
           const TPlainUndo::Applied& applied) {
    for (size_t first = 0; first < changes.size();) {
        size_t end = first + 1;
        bool descending = true;
        if (end < changes.size()) {
            descending = Descends(changes[first], changes[end]);
            const auto follows = descending ? Descends : Ascends;
            while (end < changes.size() && follows(changes[end - 1], changes[end])) ++end;
        }
        const long long count = static_cast<long long>(end - first);
        if (count < 2 || count * kCharactersPerReplacement < text.Length()) {
            for (size_t i = first; i < end; ++i) {
                text.Replace(changes[i].position, changes[i].length, *changes[i].text);
                if (applied) applied(changes[i].position, *changes[i].removed, *changes[i].text);
            }
        } else {
            std::vector<TPlainText::Range> ranges;
            ranges.reserve(size_t(count));
            if (descending) {
                for (size_t i = end; i-- > first;)
                    ranges.push_back({changes[i].position, changes[i].length, *changes[i].text});
            } else {
                // Back to the positions before the run: each change moved the ones after it.
                long long shift = 0;
                for (size_t i = first; i < end; ++i) {
                    ranges.push_back(
                        {int(changes[i].position - shift), changes[i].length, *changes[i].text});
                    shift += changes[i].text->size() - changes[i].length;
                }
            }
            text.ReplaceRanges(ranges);
            if (applied) applied(-1, {}, {});
        }
        first = end;
    }
}

} // namespace

void TPlainUndo::Record(Edit edit, bool typing) {
    if (edit.removed.isEmpty() && edit.inserted.isEmpty()) return;
    // A typed line break is a step of its own, as a new paragraph is in a text edit.
    const bool typed = typing && !edit.inserted.contains(u'\n');
    if (groupDepth_ > 0) {
        if (!groupOpen_) {
            DropRedo();
            steps_.push_back({});
            ++done_;
            groupOpen_ = true;
        }
        steps_.back().edits.push_back(std::move(edit));
        mergeBroken_ = true;
        return;
    }
    // Typing goes on where the typing before it ended, and the step it joins is not the one
    // the clean text ends with.
    if (typed && edit.removed.isEmpty() && !mergeBroken_ && done_ > 0 && done_ == steps_.size() &&
        clean_ != static_cast<long long>(done_) && steps_.back().typing) {
        Edit& last = steps_.back().edits.back();
        if (edit.position == last.position + last.inserted.size()) {
            last.inserted += edit.inserted;
            return;
        }
    }
    DropRedo();
    steps_.push_back({{std::move(edit)}, typed});
    ++done_;
    mergeBroken_ = !typed;
}

void TPlainUndo::BeginGroup() {
    if (groupDepth_++ == 0) groupOpen_ = false;
}

void TPlainUndo::EndGroup() {
    if (groupDepth_ == 0 || --groupDepth_ > 0) return;
    groupOpen_ = false;
    mergeBroken_ = true;
}

void TPlainUndo::BreakMerge() { mergeBroken_ = true; }

bool TPlainUndo::CanUndo() const { return done_ > 0; }
bool TPlainUndo::CanRedo() const { return done_ < steps_.size(); }

int TPlainUndo::Undo(TPlainText& text, const Applied& applied) {
    if (!CanUndo()) return -1;
    const Step& step = steps_[--done_];
    std::vector<Change> changes;
    changes.reserve(step.edits.size());
    for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit)
        changes.push_back(
            {edit->position, int(edit->inserted.size()), &edit->removed, &edit->inserted});
    Apply(text, changes, applied);
    mergeBroken_ = true;
    groupOpen_ = false;
    const Edit& first = step.edits.front();
    return first.position + int(first.removed.size());
}

int TPlainUndo::Redo(TPlainText& text, const Applied& applied) {
    if (!CanRedo()) return -1;
    const Step& step = steps_[done_++];
    std::vector<Change> changes;
    changes.reserve(step.edits.size());
    for (const Edit& edit : step.edits)
        changes.push_back({edit.position, int(edit.removed.size()), &edit.inserted, &edit.removed});
    Apply(text, changes, applied);
    mergeBroken_ = true;
    groupOpen_ = false;
    const Edit& last = step.edits.back();
    return last.position + int(last.inserted.size());
}

void TPlainUndo::Clear() {
    steps_.clear();
    done_ = 0;
    clean_ = 0;
    groupOpen_ = false;
    mergeBroken_ = true;
}

bool TPlainUndo::IsModified() const { return clean_ != static_cast<long long>(done_); }

void TPlainUndo::SetModified(bool modified) {
    if (!modified) clean_ = static_cast<long long>(done_);
    else if (!IsModified()) clean_ = -1; // no step leads back to this text
}

void TPlainUndo::DropRedo() {
    if (clean_ > static_cast<long long>(done_))
        clean_ = -1; // the clean text was among the steps undone
    steps_.resize(done_);
}
