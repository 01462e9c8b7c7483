/*
 * Keeps a plain text together with its selection, undo steps, word moves and display-line
 * geometry. Every edit (Replace, ReplaceAll, Walk) changes text_ first and then calls Applied,
 * which reads the new text to update the display lines, the cached wraps in breaks_, the long-line
 * measures in lineXs_ and widest_, and emits TextChanged. The edit then places the caret, emits
 * SelectionMoved, and lets AfterEdit emit ModifiedChanged or UndoAvailable only for a flag that
 * flipped. breaks_ and lineXs_ are filled lazily from const geometry calls and dropped whenever
 * the text, font or wrap width changes.
 */
#include "richedit/plain_editor.h"

#include <algorithm>

namespace {

// Letters, digits and '_' form words; blanks and punctuation are all non-word characters.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// A piece with k line breaks spans k + 1 text lines.
int CountBreaks(QStringView text) { return int(text.count(u'\n')); }

} // namespace

// CR LF goes first, so that the pair becomes one '\n' and not two: "a\r\nb\rc" ends as "a\nb\nc".
QString PlainLines(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar& c : text)
        if (c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    return text;
}

// Sets widths_ at once, so every later call can measure through it.
TPlainEditor::TPlainEditor() { SetFont(QFont(), 80); }

void TPlainEditor::SetText(TPlainText text) {
    // Taken before the change, so that AfterEdit emits only for a flag that changed.
    const bool wasModified = Modified(), couldUndo = CanUndo();
    // The change is told as the whole old text replaced by the whole new one.
    const int oldLength = text_.Length();
    text_ = std::move(text);
    undo_.Clear();
    anchor_ = position_ = 0;
    // Cached wraps and measures belong to the old text and must be gone before Rewrap reads
    // Breaks.
    breaks_.clear();
    lineXs_ = {};
    if (Wrapped()) Rewrap();
    else display_.SetUnwrapped(text_.LineCount());
    MeasureWidest();
    emit TextChanged(0, oldLength, text_.Length());
    emit SelectionMoved();
    AfterEdit(wasModified, couldUndo);
}

// The display becomes one empty line and widest_ is zeroed without measuring; no signal is sent.
void TPlainEditor::ReleaseText() {
    text_ = TPlainText();
    undo_.Clear();
    anchor_ = position_ = 0;
    breaks_.clear();
    lineXs_ = {};
    if (Wrapped()) Rewrap();
    else display_.SetUnwrapped(1);
    widest_ = 0;
}

// ---- Selection ----

void TPlainEditor::SetSelection(int anchor, int position) {
    // Both ends are clamped into [0, Length()]; a selection that did not change emits nothing.
    anchor = std::clamp(anchor, 0, Length());
    position = std::clamp(position, 0, Length());
    if (anchor == anchor_ && position == position_) return;
    anchor_ = anchor;
    position_ = position;
    emit SelectionMoved();
}

void TPlainEditor::MoveTo(int position, bool keepAnchor) {
    // Without keepAnchor the anchor follows the position, so the selection collapses.
    SetSelection(keepAnchor ? anchor_ : position, position);
}

QString TPlainEditor::SelectedText() const { return text_.Mid(SelStart(), SelEnd() - SelStart()); }

// ---- Edits ----

void TPlainEditor::AfterEdit(bool wasModified, bool couldUndo) {
    if (Modified() != wasModified) emit ModifiedChanged(Modified());
    if (CanUndo() != couldUndo) emit UndoAvailable(CanUndo());
}

// Keeps the display lines and the widest line up with a replacement made on the text.
void TPlainEditor::Applied(int position, const QString& removed, QStringView inserted) {
    // Without a line break gained or lost only the edited line wraps anew.
    const bool linesMoved = position < 0 || removed.contains(u'\n') || inserted.contains(u'\n');
    // A change to the line breaks drops the whole cache; otherwise only the edited line's cached
    // breaks are rewrapped from the edit, and an uncached line is wrapped when Breaks next asks
    // for it.
    if (linesMoved) breaks_.clear();
    else if (const auto found = breaks_.find(text_.LineOf(position));
             found != breaks_.end() && Wrapped())
        found->second =
            Rewrapped(found->first, found->second, position - text_.LineStart(found->first),
                      int(removed.size()), int(inserted.size()));
    // The long line's measures hold before the place of the change, if the line is still there.
    if (position < 0 || position <= lineXs_.start || removed.contains(u'\n') ||
        inserted.contains(u'\n') || position > lineXs_.start + lineXs_.length)
        lineXs_ = {};
    else {
        // Only the x values at steps at or before the edit stay valid: with start 0 and an edit at
        // 2500, 2500 / 1024 + 1 = 3 entries are kept (x at 0, 1024 and 2048).
        lineXs_.length += int(inserted.size() - removed.size());
        lineXs_.xs.resize(
            std::min<size_t>(lineXs_.xs.size(), size_t((position - lineXs_.start) / kXStep) + 1));
    }
    // Position -1 comes from ReplaceAll: matches may lie anywhere, so the whole display is rebuilt
    // and the change is told as the whole text.
    if (position < 0) { // many places at once
        if (Wrapped()) Rewrap();
        else display_.SetUnwrapped(text_.LineCount());
        MeasureWidest();
        emit TextChanged(0, Length(), Length());
        return;
    }
    // The edit's first text line, looked up in the new text.
    const int first = text_.LineOf(position);
    const int added = CountBreaks(inserted) + 1;
    // The old lines the removed text spanned are replaced by the new ones; inserting "x\ny" inside
    // a line replaces 1 line with 2, and each is counted anew through CountWrapped.
    display_.Replace(first, CountBreaks(removed) + 1, added,
                     [this](int line) { return CountWrapped(line); });
    // A single edit can only raise widest_; it is computed from all the lines again only by
    // MeasureWidest.
    if (!Wrapped())
        for (int line = first; line < first + added; ++line)
            widest_ = std::max(widest_, text_.LineLength(line) * widths_->AverageWidth());
    emit TextChanged(position, int(removed.size()), int(inserted.size()));
}

void TPlainEditor::Replace(int position, int length, QStringView text, bool typing) {
    const bool wasModified = Modified(), couldUndo = CanUndo();
    position = std::clamp(position, 0, Length());
    // The length is cut to what lies after the position; an edit that neither removes nor inserts
    // returns before any undo step or signal.
    length = std::clamp(length, 0, Length() - position);
    if (length == 0 && text.isEmpty()) return;
    // The removed characters come back from the text and go into the undo step, so that undo can
    // restore them.
    const QString removed = text_.Replace(position, length, text);
    undo_.Record({position, removed, text.toString()}, typing);
    Applied(position, removed, text);
    // The caret lands after the inserted text.
    anchor_ = position_ = position + int(text.size());
    emit SelectionMoved();
    AfterEdit(wasModified, couldUndo);
}

void TPlainEditor::Insert(QStringView text, bool typing) {
    // A text with a line break is never recorded as typing.
    Replace(SelStart(), SelEnd() - SelStart(), text, typing && !text.contains(u'\n'));
}

void TPlainEditor::Backspace(bool word) {
    // With a selection, Backspace and Delete remove just the selection.
    if (HasSelection()) return Insert({});
    if (position_ == 0) return;
    int from = word ? PreviousWord(position_) : position_ - 1;
    // Steps back over both halves of a surrogate pair: with the caret after a two-unit character,
    // from lands on the low half and moves to the high one.
    if (!word && from > 0 && text_.At(from).isLowSurrogate() &&
        text_.At(from - 1).isHighSurrogate())
        --from;
    undo_.BreakMerge();
    Replace(from, position_ - from, {}, false);
}

void TPlainEditor::DeleteForward(bool word) {
    if (HasSelection()) return Insert({});
    if (position_ >= Length()) return;
    int to = word ? NextWord(position_) : position_ + 1;
    // A step forward onto a low surrogate takes it too, so a pair is not split.
    if (!word && to < Length() && text_.At(to).isLowSurrogate()) ++to;
    undo_.BreakMerge();
    Replace(position_, to - position_, {}, false);
}

int TPlainEditor::ReplaceAll(const QString& what, const QString& with, bool matchCase) {
    if (what.isEmpty()) return 0;
    const std::vector<int> found = text_.FindAll(what, 0, -1, matchCase, false);
    if (found.empty()) return 0;
    const bool wasModified = Modified(), couldUndo = CanUndo();
    // One step of one edit per match, each at its place after the ones before it: undo and
    // redo make them in one pass, and only the matches are kept, not the text between them.
    const int grows = int(with.size() - what.size());
    std::vector<TPlainUndo::Edit> edits;
    edits.reserve(found.size());
    for (size_t i = 0; i < found.size(); ++i)
        edits.push_back({found[i] + int(i) * grows, text_.Mid(found[i], int(what.size())), with});
    text_.ReplaceEach(found, int(what.size()), with);
    undo_.BreakMerge();
    undo_.BeginGroup();
    for (TPlainUndo::Edit& edit : edits) undo_.Record(std::move(edit));
    undo_.EndGroup();
    Applied(-1, {}, {});
    // The caret goes after the last replacement: its old start, plus what's length, plus the shift
    // of the matches before it and its own growth. Matches at 0 and 5 of "ab" with "xyz" give 5 +
    // 2 + 2 = 9.
    anchor_ = position_ = found.back() + int(what.size()) + int(found.size()) * grows;
    emit SelectionMoved();
    AfterEdit(wasModified, couldUndo);
    return int(found.size());
}

void TPlainEditor::Undo() { Walk(true); }
void TPlainEditor::Redo() { Walk(false); }

void TPlainEditor::Walk(bool back) {
    const bool wasModified = Modified(), couldUndo = CanUndo();
    // Adapts Applied to the callback TPlainUndo calls for each change it makes.
    const auto applied = [this](int position, const QString& removed, const QString& inserted) {
        Applied(position, removed, inserted);
    };
    const int caret = back ? undo_.Undo(text_, applied) : undo_.Redo(text_, applied);
    // A negative caret means there was no step to walk; nothing is emitted.
    if (caret < 0) return;
    anchor_ = position_ = std::clamp(caret, 0, Length());
    emit SelectionMoved();
    AfterEdit(wasModified, couldUndo);
}

void TPlainEditor::SetModified(bool modified) {
    const bool was = Modified();
    // ModifiedChanged goes out only if the flag actually changed.
    undo_.SetModified(modified);
    if (Modified() != was) emit ModifiedChanged(Modified());
}

// ---- Words ----

int TPlainEditor::WordStart(int position) const {
    if (position <= 0) return 0;
    // Takes the class of the character at the position, unless it is a non-word character right
    // after a word; then the word before is meant. In "foo bar" at 3 (the space) the word "foo" is
    // chosen, giving 0.
    const bool word = IsWordChar(text_.At(position)) || !IsWordChar(text_.At(position - 1))
                          ? IsWordChar(text_.At(position))
                          : true;
    const int lineStart = text_.LineStart(text_.LineOf(position));
    // The run never goes back past its line's start.
    while (position > lineStart && IsWordChar(text_.At(position - 1)) == word &&
           text_.At(position - 1) != u'\n')
        --position;
    return position;
}

int TPlainEditor::WordEnd(int position) const {
    if (position >= Length()) return Length();
    const bool word = IsWordChar(text_.At(position));
    // Goes forward over the run of the same class, stopping at a line break.
    while (position < Length() && text_.At(position) != u'\n' &&
           IsWordChar(text_.At(position)) == word)
        ++position;
    return position;
}

int TPlainEditor::PreviousWord(int position) const {
    if (position <= 0) return 0;
    // Blanks before the caret are skipped on the same line only; at a line's start the step lands
    // on the previous line's '\n', that is, its end.
    --position;
    while (position > 0 && text_.At(position).isSpace() && text_.At(position) != u'\n') --position;
    if (text_.At(position) == u'\n') return position;
    const bool word = IsWordChar(text_.At(position));
    // Then goes back over the run of the same class, stopping after a blank.
    while (position > 0 && IsWordChar(text_.At(position - 1)) == word &&
           !text_.At(position - 1).isSpace())
        --position;
    return position;
}

int TPlainEditor::NextWord(int position) const {
    const int length = Length();
    if (position >= length) return length;
    // A line break is stepped over by itself.
    if (text_.At(position) == u'\n') return position + 1;
    const bool word = IsWordChar(text_.At(position));
    // Goes past the run of the same class, then past the blanks after it on the same line.
    while (position < length && !text_.At(position).isSpace() &&
           IsWordChar(text_.At(position)) == word)
        ++position;
    while (position < length && text_.At(position).isSpace() && text_.At(position) != u'\n')
        ++position;
    return position;
}

// ---- Font, wrapping, geometry ----

void TPlainEditor::SetFont(const QFont& font, qreal tabDistance) {
    font_ = font;
    font_.setKerning(false);
    // The caches hold measures made with the old font and are cleared. Unwrapped line counts do
    // not depend on the font, so only a wrapped text is rewrapped.
    widths_ = std::make_unique<TCharWidths>(font_, tabDistance);
    breaks_.clear();
    lineXs_ = {};
    if (Wrapped()) Rewrap();
    MeasureWidest();
}

void TPlainEditor::SetWrap(bool wrap, qreal width) {
    // The width is at least 1. Turning wrap off, or keeping it off, ignores the width once wrap is
    // already off.
    width = std::max<qreal>(width, 1);
    if (wrap == Wrapped() && (!wrap || width == wrapWidth_)) return;
    wrapWidth_ = width;
    breaks_.clear();
    lineXs_ = {};
    if (wrap) Rewrap();
    else display_.SetUnwrapped(text_.LineCount());
    MeasureWidest();
}

void TPlainEditor::Rewrap() {
    display_.SetWrapped(text_.LineCount(), [this](int line) { return CountWrapped(line); });
}

void TPlainEditor::MeasureWidest() {
    if (Wrapped()) {
        // A wrapped text is as wide as the wrap width; an unwrapped one is estimated from its
        // longest line times the average width, not measured.
        widest_ = wrapWidth_;
        return;
    }
    int longest = 0;
    for (int line = 0, n = text_.LineCount(); line < n; ++line)
        longest = std::max(longest, text_.LineLength(line));
    widest_ = longest * widths_->AverageWidth();
}

int TPlainEditor::CountWrapped(int textLine) const {
    if (!Wrapped() && wrapWidth_ <= 0) return 1;
    const int length = text_.LineLength(textLine);
    // A short line that fits at the widest character needs no measuring.
    if (length * widths_->AverageWidth() * 2 < wrapWidth_ &&
        !text_.LineText(textLine).contains(u'\t'))
        return 1;
    return int(Breaks(textLine).size()) + 1;
}

const std::vector<int>& TPlainEditor::Breaks(int textLine) const {
    static const std::vector<int> none;
    if (wrapWidth_ <= 0) return none;
    auto found = breaks_.find(textLine);
    if (found != breaks_.end()) return found->second;
    // The cache is bounded: past 4096 lines it is emptied whole before the new line is added.
    if (breaks_.size() > 4096) breaks_.clear();
    return breaks_[textLine] = WrapLine(text_.LineText(textLine), *widths_, wrapWidth_);
}

// Wrapping depends only on where the display line began, so a line is wrapped again from the
// piece before the one edited, and only until a break falls where an old one stood after the edit.
std::vector<int> TPlainEditor::Rewrapped(int line, const std::vector<int>& old, int column,
                                         int removedLength, int insertedLength) const {
    const int delta = insertedLength - removedLength;
    const int editEnd = column + insertedLength;
    const int lineStart = text_.LineStart(line);
    const int length = text_.LineLength(line);
    // The first break after the edit's column ends the edited piece; rewrapping starts one piece
    // earlier, since an edit can let the start of its piece fit onto the piece before.
    const int edited = int(std::upper_bound(old.begin(), old.end(), column) - old.begin());
    const int first = std::max(0, edited - 1);
    std::vector<int> fresh(old.begin(), old.begin() + first);
    int start = first == 0 ? 0 : old[first - 1];
    qreal x = 0;
    int afterBlank = -1;
    for (int i = start; i < length; ++i) {
        const QChar c = text_.At(lineStart + i);
        const bool blank = c == u' ' || c == u'\t';
        const qreal next = widths_->Advance(QStringView(&c, 1), x);
        // A blank never starts a break; an overflowing character breaks after the piece's last
        // blank if there is one, else before itself.
        if (!blank && next > wrapWidth_ && i > start) {
            const int at = afterBlank > start ? afterBlank : i;
            fresh.push_back(at);
            // Past the edit, a break that matches an old one shifted by delta means the rest wraps
            // as before. With old breaks {40, 80} and 3 characters inserted at column 10, a new
            // break at 43 matches 40, and 80 becomes 83.
            if (at >= editEnd) {
                const auto same = std::lower_bound(old.begin(), old.end(), at - delta);
                if (same != old.end() && *same == at - delta) {
                    for (auto rest = same + 1; rest != old.end(); ++rest)
                        fresh.push_back(*rest + delta);
                    return fresh;
                }
            }
            start = at;
            afterBlank = -1;
            // The new piece's x is the width of the characters already moved onto it, and --i
            // looks at character i again against it.
            x = widths_->Advance(text_.Mid(lineStart + start, i - start));
            --i;
            continue;
        }
        x = next;
        if (blank) afterBlank = i + 1;
    }
    return fresh;
}

int TPlainEditor::DisplayLineOf(int position) const {
    position = std::clamp(position, 0, Length());
    const int line = text_.LineOf(position);
    const int first = display_.FirstOf(line);
    if (!Wrapped() || display_.CountOf(line) == 1) return first;
    const std::vector<int>& starts = Breaks(line);
    const int column = position - text_.LineStart(line);
    // A position exactly at a break belongs to the next piece: with breaks {40}, column 40 is
    // piece 1.
    return first + int(std::upper_bound(starts.begin(), starts.end(), column) - starts.begin());
}

int TPlainEditor::DisplayLineStart(int displayLine) const {
    // Outside the display lines the answer is -1.
    if (displayLine < 0 || displayLine >= DisplayLineCount()) return -1;
    const int line = display_.TextLineOf(displayLine);
    const int piece = displayLine - display_.FirstOf(line);
    const int start = text_.LineStart(line);
    if (piece == 0) return start;
    return start + Breaks(line)[piece - 1];
}

int TPlainEditor::DisplayLineEnd(int displayLine) const {
    const int line = display_.TextLineOf(displayLine);
    const int piece = displayLine - display_.FirstOf(line);
    // A wrapped piece ends where the next starts; a line's last piece ends before its line break.
    if (Wrapped() && piece + 1 < display_.CountOf(line))
        return text_.LineStart(line) + Breaks(line)[piece];
    return text_.LineStart(line) + text_.LineLength(line);
}

const TPlainEditor::LineXs& TPlainEditor::MeasuredUpTo(int start, int length, qreal x,
                                                       int column) const {
    // Another line replaces the cache with only x = 0 at its start.
    if (lineXs_.start != start || lineXs_.length != length) lineXs_ = {start, length, {0.0}};
    std::vector<qreal>& xs = lineXs_.xs;
    for (;;) {
        const int measured = int(xs.size() - 1) * kXStep;
        // Whole steps are added until the next would pass the line's end, or until they are past
        // both x and column. XOf passes x = -1, so only the column limits it; PositionAt passes
        // column = -1, so only x does.
        if (measured + kXStep > length || (xs.back() > x && measured > column)) break;
        xs.push_back(widths_->Advance(text_.Mid(start + measured, kXStep), xs.back()));
    }
    return lineXs_;
}

qreal TPlainEditor::XOf(int position) const {
    const int line = DisplayLineOf(position);
    const int start = DisplayLineStart(line);
    const int length = DisplayLineEnd(line) - start;
    const int column = position - start;
    // Short lines are measured from their start every time.
    if (length <= kLongLine) return widths_->Advance(text_.Mid(start, column));
    const std::vector<qreal>& xs = MeasuredUpTo(start, length, -1, column).xs;
    // Measuring starts from the last stored step at or before the column: column 2500 takes x at
    // 2048 and measures 452 more characters.
    const int k = std::min(column / kXStep, int(xs.size()) - 1);
    return widths_->Advance(text_.Mid(start + k * kXStep, column - k * kXStep), xs[k]);
}

int TPlainEditor::PositionAt(int displayLine, qreal x) const {
    displayLine = std::clamp(displayLine, 0, DisplayLineCount() - 1);
    const int start = DisplayLineStart(displayLine);
    const int length = DisplayLineEnd(displayLine) - start;
    int column = 0;
    if (length <= kLongLine) column = int(widths_->PositionAt(text_.Mid(start, length), x));
    else {
        const std::vector<qreal>& xs = MeasuredUpTo(start, length, x, -1).xs;
        // k is the last stored step whose x is not past x. Its span is a whole step, except after
        // the last stored x, where it runs to the line's end.
        const int k = std::max(0, int(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin()) - 1);
        const int span = k + 1 < int(xs.size()) ? kXStep : length - k * kXStep;
        column =
            k * kXStep + int(widths_->PositionAt(text_.Mid(start + k * kXStep, span), x, xs[k]));
    }
    // The end of a wrapped piece is the start of the next: past it the caret stays on this one.
    return start + std::min(column, DisplayLineLast(displayLine) - start);
}

bool TPlainEditor::ContinuesWrapped(int displayLine) const {
    if (!Wrapped()) return false;
    const int line = display_.TextLineOf(displayLine);
    return displayLine + 1 < display_.FirstOf(line) + display_.CountOf(line);
}

int TPlainEditor::DisplayLineLast(int displayLine) const {
    const int end = DisplayLineEnd(displayLine);
    // Only a non-empty piece that a wrapped line continues keeps the caret one character before
    // its end.
    return ContinuesWrapped(displayLine) && end > DisplayLineStart(displayLine) ? end - 1 : end;
}
