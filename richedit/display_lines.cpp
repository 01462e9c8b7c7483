/*
 * Maps text lines to display lines for a view that may wrap. WrapLine finds where one text line
 * breaks. TDisplayLines keeps each text line's display-line count, plus a sum for each block of
 * kBlock lines, so that lookups can skip whole blocks before scanning single lines. In unwrapped
 * mode both numberings are the same and no counts are kept. SetWrapped or Replace must run before
 * any lookup relies on counts_.
 */
#include "richedit/display_lines.h"

#include <algorithm>
#include <numeric>

// Returns the start index of each continuation line; an empty result means one display line.
std::vector<int> WrapLine(QStringView line, const TCharWidths& widths, qreal width) {
    std::vector<int> starts;
    qreal x = 0;
    int start = 0;
    int afterBlank = -1; // where the line may break: after the last blank of this display line
    for (int i = 0; i < int(line.size()); ++i) {
        const QChar c = line[i];
        const bool blank = c == u' ' || c == u'\t';
        const qreal next = widths.Advance(line.mid(i, 1), x);
        // Only a non-blank character forces a break, so blanks may hang past the width. The test i
        // > start keeps at least one character per display line, even one wider than the width.
        if (!blank && next > width && i > start) {
            // The break falls after the last blank of this display line, or before i if there is
            // none. For example, "ab cd" with room for 4 breaks at 3.
            const int at = afterBlank > start ? afterBlank : i;
            starts.push_back(at);
            start = at;
            afterBlank = -1;
            // x is remeasured from the new start up to i, and i-1 makes the loop measure character
            // i again.
            x = widths.Advance(line.mid(start, i - start));
            i -= 1;
            continue;
        }
        x = next;
        if (blank) afterBlank = i + 1;
    }
    return starts;
}

void TDisplayLines::SetUnwrapped(int textLines) {
    wrapped_ = false;
    textLines_ = total_ = textLines;
    counts_.clear();
    counts_.shrink_to_fit();
    blockSums_.clear();
}

void TDisplayLines::SetWrapped(int textLines, const Counter& count) {
    wrapped_ = true;
    textLines_ = textLines;
    counts_.resize(textLines);
    // Every text line counts as at least one display line.
    for (int i = 0; i < textLines; ++i) counts_[i] = std::max(1, count(i));
    ResumBlocks(0);
}

void TDisplayLines::Replace(int first, int removed, int added, const Counter& count) {
    textLines_ += added - removed;
    if (!wrapped_) {
        total_ = textLines_;
        return;
    }
    std::vector<int> fresh(added);
    for (int i = 0; i < added; ++i) fresh[i] = std::max(1, count(first + i));
    // Counts before first stay. Later lines shift, so every block from first's block onward is
    // summed again.
    counts_.erase(counts_.begin() + first, counts_.begin() + first + removed);
    counts_.insert(counts_.begin() + first, fresh.begin(), fresh.end());
    ResumBlocks(added == removed ? first / kBlock : first / kBlock);
}

void TDisplayLines::ResumBlocks(int fromBlock) {
    // Rounds up, so a partial last block gets its own sum.
    const int blocks = (textLines_ + kBlock - 1) / kBlock;
    blockSums_.resize(blocks);
    for (int b = fromBlock; b < blocks; ++b) {
        const auto begin = counts_.begin() + b * kBlock;
        const auto end = counts_.begin() + std::min(textLines_, (b + 1) * kBlock);
        blockSums_[b] = std::accumulate(begin, end, 0);
    }
    total_ = std::accumulate(blockSums_.begin(), blockSums_.end(), 0);
}

int TDisplayLines::FirstOf(int textLine) const {
    // textLine equal to textLines_ gives the total number of display lines.
    textLine = std::clamp(textLine, 0, textLines_);
    if (!wrapped_) return textLine;
    const int block = textLine / kBlock;
    int sum = std::accumulate(blockSums_.begin(), blockSums_.begin() + block, 0);
    for (int i = block * kBlock; i < textLine; ++i) sum += counts_[i];
    return sum;
}

int TDisplayLines::CountOf(int textLine) const {
    // Out-of-range lines count as one, as in unwrapped mode.
    if (!wrapped_ || textLine < 0 || textLine >= textLines_) return 1;
    return counts_[textLine];
}

int TDisplayLines::TextLineOf(int displayLine) const {
    if (displayLine <= 0) return 0;
    // Past the end, the last text line is returned.
    if (!wrapped_) return std::min(displayLine, textLines_ - 1);
    int sum = 0;
    int b = 0;
    for (; b < int(blockSums_.size()); ++b) {
        if (sum + blockSums_[b] > displayLine) break;
        sum += blockSums_[b];
    }
    if (b == int(blockSums_.size())) return textLines_ - 1;
    for (int i = b * kBlock; i < textLines_; ++i) {
        if (sum + counts_[i] > displayLine) return i;
        sum += counts_[i];
    }
    return textLines_ - 1;
}
