/*
 * Maps character positions to lines of a document and back. Without wrapping, each block is one
 * line. With wrapping, each laid-out line of a block counts. Every wrapped query first forces
 * layout to the document's end, then walks the blocks from the start and sums their line counts,
 * so its cost grows with the number of paragraphs. Find is the shared lookup behind Start, Length
 * and Text.
 */
#include "richedit/line_map.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {
// A block with no layout or no lines yet still counts as one line, so an empty paragraph stays a
// line.
int LinesOf(const QTextBlock& block) {
    const QTextLayout* layout = block.layout();
    return layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
}
} // namespace

void LineMap::EnsureLaidOut() const {
    // Asking for the last paragraph's rectangle makes the layout reach the end.
    if (wrapped_ && doc_.documentLayout())
        doc_.documentLayout()->blockBoundingRect(doc_.lastBlock());
}

int LineMap::Count() const {
    if (!wrapped_) return doc_.blockCount();
    EnsureLaidOut();
    int count = 0;
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) count += LinesOf(b);
    return count;
}

int LineMap::LineOf(int position) const {
    // The clamp keeps findBlock inside the document; characterCount() - 1 is the last valid
    // position.
    const QTextBlock block = doc_.findBlock(qBound(0, position, doc_.characterCount() - 1));
    if (!wrapped_) return block.blockNumber();
    EnsureLaidOut();
    int line = 0;
    for (QTextBlock b = doc_.begin(); b != block; b = b.next()) line += LinesOf(b);
    const QTextLayout* layout = block.layout();
    if (layout && layout->lineCount() > 0) {
        const QTextLine inBlock = layout->lineForTextPosition(position - block.position());
        // A position the layout gives no line for is counted on the block's last line.
        if (inBlock.isValid()) line += inBlock.lineNumber();
        else line += layout->lineCount() - 1;
    }
    return line;
}

LineMap::Span LineMap::Find(int line) const {
    if (line < 0) return {};
    if (!wrapped_) {
        const QTextBlock block = doc_.findBlockByNumber(line);
        if (!block.isValid()) return {};
        // Length - 1 leaves out the block's paragraph break.
        return {block.position(), block.length() - 1};
    }
    EnsureLaidOut();
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        const int lines = LinesOf(b);
        if (line < lines) {
            const QTextLayout* layout = b.layout();
            // A block not laid out is treated as one line spanning the whole paragraph.
            if (!layout || layout->lineCount() == 0) return {b.position(), b.length() - 1};
            const QTextLine l = layout->lineAt(line);
            return {b.position() + l.textStart(), l.textLength()};
        }
        line -= lines;
    }
    // A line past the last yields start -1 and length 0.
    return {};
}

int LineMap::Start(int line) const { return Find(line).start; }

int LineMap::Length(int line) const { return Find(line).length; }

QString LineMap::Text(int line) const {
    const Span span = Find(line);
    if (span.start < 0) return {};
    const QTextBlock block = doc_.findBlock(span.start);
    // The span is cut from its own block's text, so it never includes a paragraph break.
    QString text = block.text().mid(span.start - block.position(), span.length);
    // A wrapped line keeps the blank it was broken at; the line itself ends before it.
    while (wrapped_ && text.endsWith(QChar::LineSeparator)) text.chop(1);
    return text;
}
