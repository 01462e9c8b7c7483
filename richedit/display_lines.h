#pragma once

#include "richedit/char_widths.h"

#include <QStringView>

#include <functional>
#include <vector>

// Where a line of text wraps at a width: the start (offset in the line) of every display line
// after the first. Lines break after the blanks that end a word; a word wider than the width
// breaks where it reaches the edge. A line always keeps at least one character.
std::vector<int> WrapLine(QStringView line, const TCharWidths& widths, qreal width);

// How many display lines each line of text takes: one each while words are not wrapped, as many
// as WrapLine gives otherwise. Counts are kept in blocks with their sums, so that finding the
// display line of a text line and back costs a walk over the blocks, not over the lines.
class TDisplayLines {
public:
    using Counter = std::function<int(int textLine)>;

    void SetUnwrapped(int textLines);
    void SetWrapped(int textLines, const Counter& count); // counts every line now
    // Text lines [first, first + removed) became `added` lines; the new ones are counted.
    void Replace(int first, int removed, int added, const Counter& count);

    bool Wrapped() const { return wrapped_; }
    int Count() const { return total_; }
    int TextLines() const { return textLines_; }
    int FirstOf(int textLine) const;       // display line of the text line's start
    int CountOf(int textLine) const;       // display lines of the text line
    int TextLineOf(int displayLine) const; // clamped into the text

private:
    static constexpr int kBlock = 512;
    void ResumBlocks(int fromBlock);

    bool wrapped_ = false;
    int textLines_ = 1;
    int total_ = 1;
    std::vector<int> counts_;    // per text line, only when wrapped
    std::vector<int> blockSums_; // display lines per block of kBlock text lines
};
