#pragma once

#include <QAccessible>
#include <QString>

class TPlainEditor;

// The pieces of a plain text that a screen reader asks for: characters, words, sentences,
// display lines, paragraphs and the whole text. Each question reads only the stretch of text
// around the offset: a line longer than kChunk characters is taken in chunks of kChunk from
// its start, and no unit reaches across a chunk's edge.
namespace plain_text_units {

constexpr int kChunk = 1 << 16;

struct TUnit {
    int start = -1;
    int end = -1;
};

// The unit that holds the character at `offset`; a line break is a word of its own, and a
// line or paragraph ends after its break. At the end of the text the unit is empty there;
// an offset outside the text gives {-1, -1}.
TUnit At(const TPlainEditor& editor, int offset, QAccessible::TextBoundaryType boundary);
// The unit just before the one at `offset` ({0, 0} at the start of the text), or just after
// it (empty at the end of the text).
TUnit Before(const TPlainEditor& editor, int offset, QAccessible::TextBoundaryType boundary);
TUnit After(const TPlainEditor& editor, int offset, QAccessible::TextBoundaryType boundary);

// The characters of a unit ("" for {-1, -1}).
QString TextOf(const TPlainEditor& editor, TUnit unit);

} // namespace plain_text_units
