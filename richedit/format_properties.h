#pragma once

#include <QTextBlockFormat>
#include <QTextFormat>

// Values that travel with the document's formats beyond what Qt keeps itself: the exact point
// values of a paragraph's indents, the character set of a character's font (Qt fonts have
// none; RTF writes it as \fcharsetN) and what a list was in the file it came from.
enum FormatProperty : int {
    kFirstIndentPt = QTextFormat::UserProperty + 1,
    kLeftIndentPt,
    kRightIndentPt,
    kCharset,
    // Of a list: the number of the file's list (RTF \lsN) whose items it shows, its level
    // (0 … 8), the number format of that level (\levelnfcN), the number of its first item and
    // the level's text with the places of the numbers as U+0000 … U+0008.
    kListNumber,
    kListLevel,
    kListNumberFormat,
    kListStartAt,
    kListLevelText,
};

// Indents and tab stops are kept in points; the document lays out in pixels of 1/96 inch.
inline constexpr double kPixelsPerPoint = 96.0 / 72.0;
double PointsToPixels(double points);
double PixelsToPoints(double pixels); // to 1/100 point

// A paragraph's indents in points: the first line starts at `first`, the lines after it at
// `first + left`; `right` from the right edge.
struct ParagraphIndents {
    double first = 0;
    double left = 0;
    double right = 0;
};

void SetIndents(QTextBlockFormat& format, const ParagraphIndents& indents);
// The same indents for an item of a list: its text starts at `first + left` on every line and
// its marker hangs before it.
void SetListItemIndents(QTextBlockFormat& format, const ParagraphIndents& indents);
ParagraphIndents IndentsOf(const QTextBlockFormat& format);
