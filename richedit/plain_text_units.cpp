#include "richedit/plain_text_units.h"

#include "richedit/plain_editor.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace plain_text_units {
namespace {

// The chunk of the text line that holds `offset`, its line break included when it has one.
struct Chunk {
    int start = 0;
    int end = 0; // before the break, or the chunk's own end
    bool withBreak = false;
};

Chunk ChunkOf(const TPlainText& text, int offset) {
    const int line = text.LineOf(offset);
    const int lineStart = text.LineStart(line);
    const int length = text.LineLength(line);
    // The position after the last character belongs to the last chunk.
    const int index = std::min((offset - lineStart) / kChunk, std::max(0, (length - 1) / kChunk));
    Chunk chunk;
    chunk.start = lineStart + index * kChunk;
    chunk.end = std::min(lineStart + length, chunk.start + kChunk);
    chunk.withBreak = chunk.end == lineStart + length && chunk.end < text.Length();
    return chunk;
}

TUnit Character(const TPlainText& text, int offset) {
    if (offset >= text.Length()) return {offset, offset};
    // A grapheme is a few code units at most; a window either side finds its edges.
    constexpr int kAround = 32;
    const int from = std::max(0, offset - kAround);
    const QString window = text.Mid(from, 2 * kAround);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    finder.setPosition(offset - from);
    const int start = finder.isAtBoundary() ? offset - from : int(finder.toPreviousBoundary());
    finder.setPosition(std::max(0, start));
    const int end = int(finder.toNextBoundary());
    return {from + std::max(0, start), end < 0 ? offset + 1 : from + end};
}

// Words as the control's double click takes them: a run of letters, digits and '_', or a run
// of anything else within one line.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

TUnit Word(const TPlainText& text, int offset, const Chunk& chunk) {
    if (offset >= chunk.end) return {offset, std::min(text.Length(), offset + 1)}; // the break
    // A window that grows until the run ends inside it, or at the chunk's edges.
    for (int around = 256;; around *= 8) {
        const int from = std::max(chunk.start, offset - around);
        const int to = std::min(chunk.end, offset + around);
        const QString window = text.Mid(from, to - from);
        const int at = offset - from;
        const bool word = IsWordChar(window.at(at));
        int a = at, b = at + 1;
        while (a > 0 && IsWordChar(window.at(a - 1)) == word) --a;
        while (b < window.size() && IsWordChar(window.at(b)) == word) ++b;
        if ((a > 0 || from == chunk.start) && (b < window.size() || to == chunk.end))
            return {from + a, from + b};
    }
}

TUnit Sentence(const TPlainText& text, int offset, const Chunk& chunk) {
    if (offset >= text.Length()) return {offset, offset};
    const int end = chunk.end + (chunk.withBreak ? 1 : 0);
    const QString window = text.Mid(chunk.start, end - chunk.start);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, window);
    finder.setPosition(offset - chunk.start);
    int first = offset - chunk.start;
    if (!finder.isAtBoundary() || !(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
        first = int(finder.toPreviousBoundary());
    finder.setPosition(offset - chunk.start);
    const int next = int(finder.toNextBoundary());
    return {chunk.start + std::max(0, first), next < 0 ? end : chunk.start + next};
}

TUnit Line(const TPlainEditor& editor, int offset, const Chunk& chunk) {
    const int line = editor.DisplayLineOf(offset);
    const int next = editor.DisplayLineStart(line + 1);
    const int lineEnd = next < 0 ? editor.Length() : next;
    return {std::max(editor.DisplayLineStart(line), chunk.start),
            std::min(lineEnd, chunk.end + (chunk.withBreak ? 1 : 0))};
}

} // namespace

TUnit At(const TPlainEditor& editor, int offset, QAccessible::TextBoundaryType boundary) {
    const TPlainText& text = editor.Text();
    if (offset < 0 || offset > text.Length()) return {};
    if (boundary == QAccessible::NoBoundary) return {0, text.Length()};
    if (boundary == QAccessible::CharBoundary) return Character(text, offset);
    const Chunk chunk = ChunkOf(text, offset);
    switch (boundary) {
    case QAccessible::WordBoundary: return Word(text, offset, chunk);
    case QAccessible::SentenceBoundary: return Sentence(text, offset, chunk);
    case QAccessible::LineBoundary: return Line(editor, offset, chunk);
    default: return {chunk.start, chunk.end + (chunk.withBreak ? 1 : 0)}; // a paragraph
    }
}

TUnit Before(const TPlainEditor& editor, int offset, QAccessible::TextBoundaryType boundary) {
    const TUnit here = At(editor, offset, boundary);
    if (here.start < 0) return here;
    if (here.start == 0) return {0, 0};
    return At(editor, here.start - 1, boundary);
}

TUnit After(const TPlainEditor& editor, int offset, QAccessible::TextBoundaryType boundary) {
    const TUnit here = At(editor, offset, boundary);
    if (here.start < 0) return here;
    if (here.end >= editor.Length()) return {editor.Length(), editor.Length()};
    return At(editor, here.end, boundary);
}

QString TextOf(const TPlainEditor& editor, TUnit unit) {
    if (unit.start < 0) return {};
    return editor.Text().Mid(unit.start, unit.end - unit.start);
}

} // namespace plain_text_units
