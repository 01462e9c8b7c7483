#pragma once

#include <QTextBlockFormat>
#include <QTextFormat>

// Values that travel with the document's formats beyond what Qt keeps itself: the exact point
// values of a paragraph's indents and the character set of a character's font (Qt fonts have
// none; RTF writes it as \fcharsetN).
enum FormatProperty : int {
    kFirstIndentPt = QTextFormat::UserProperty + 1,
    kLeftIndentPt,
    kRightIndentPt,
    kCharset,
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
ParagraphIndents IndentsOf(const QTextBlockFormat& format);
