/*
 * Converts paragraph indents between points and layout pixels, and stores them in a block format
 * in two ways: as margins the layout uses, and as exact point properties. SetIndents puts the
 * first line at `first` and later lines at `first + left` by way of a negative text indent.
 * IndentsOf prefers the stored point properties and only derives points from the margins when they
 * are absent.
 */
#include "richedit/format_properties.h"

#include <cmath>

double PointsToPixels(double points) { return points * kPixelsPerPoint; }

double PixelsToPoints(double pixels) {
    // Rounds to 1/100 point, so 13 pixels gives 13 / (4/3) = 9.75 points.
    return std::round(pixels / kPixelsPerPoint * 100.0) / 100.0;
}

void SetIndents(QTextBlockFormat& format, const ParagraphIndents& indents) {
    // The margin is where the later lines start, and the negative indent pulls the first line
    // back: first 10, left 20 gives a 40 px margin and a -26.67 px indent, so the first line
    // starts at 13.33 px, which is 10 points.
    format.setLeftMargin(PointsToPixels(indents.first + indents.left));
    format.setTextIndent(-PointsToPixels(indents.left));
    format.setRightMargin(PointsToPixels(indents.right));
    format.setProperty(kFirstIndentPt, indents.first);
    format.setProperty(kLeftIndentPt, indents.left);
    format.setProperty(kRightIndentPt, indents.right);
}

void SetListItemIndents(QTextBlockFormat& format, const ParagraphIndents& indents) {
    SetIndents(format, indents);
    // With no hanging indent, every line of the item starts at the margin, `first + left`.
    format.setTextIndent(0);
}

// The exact values when the format carries them, else what its margins say.
ParagraphIndents IndentsOf(const QTextBlockFormat& format) {
    ParagraphIndents indents;
    // Without stored values, the first line sits at margin plus text indent, and the hang is the
    // negated text indent.
    indents.first = format.hasProperty(kFirstIndentPt)
                        ? format.doubleProperty(kFirstIndentPt)
                        : PixelsToPoints(format.leftMargin() + format.textIndent());
    indents.left = format.hasProperty(kLeftIndentPt) ? format.doubleProperty(kLeftIndentPt)
                                                     : PixelsToPoints(-format.textIndent());
    indents.right = format.hasProperty(kRightIndentPt) ? format.doubleProperty(kRightIndentPt)
                                                       : PixelsToPoints(format.rightMargin());
    return indents;
}
