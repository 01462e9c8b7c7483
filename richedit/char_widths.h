#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QStringView>

#include <vector>

// Advances of a font's characters, each measured once. Kerning is off in the plain text, so a
// run of characters is as wide as the sum of its characters: a line's width and the place of
// a position in it are found by adding, without shaping the line. A tab reaches the next tab stop.
class TCharWidths {
public:
    TCharWidths(const QFont& font, qreal tabDistance);

    qreal Of(QChar c) const;
    qreal Tab() const { return tab_; }
    // x after `text` when it starts at x = `from` (tabs measured from 0).
    qreal Advance(QStringView text, qreal from = 0) const;
    // The first position in `text` whose right half lies beyond x (text.size() if none), the
    // text starting at x = `from`.
    qsizetype PositionAt(QStringView text, qreal x, qreal from = 0) const;
    qreal LineHeight() const { return lineHeight_; }
    qreal Ascent() const { return ascent_; }
    qreal AverageWidth() const { return average_; }

private:
    qreal Step(QChar c, qreal x) const;

    QFontMetricsF metrics_;
    qreal tab_;
    qreal lineHeight_;
    qreal ascent_;
    qreal average_;
    mutable std::vector<float> widths_; // per UTF-16 unit; negative: not measured yet
};
