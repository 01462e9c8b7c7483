/*
 * Keeps the advance of each UTF-16 unit of a font in a 65536-entry table that is filled on first
 * use, then builds every width and position query from it. Step moves x past one character,
 * jumping to the next tab stop for a tab. Advance chains Step over a run, and PositionAt chains it
 * while testing each character's midpoint.
 */
#include "richedit/char_widths.h"

#include <cmath>

// A distance of zero or below falls back to 80.
TCharWidths::TCharWidths(const QFont& font, qreal tabDistance)
    : metrics_(font), tab_(tabDistance > 0 ? tabDistance : 80), lineHeight_(metrics_.lineSpacing()),
      ascent_(metrics_.ascent()), average_(metrics_.horizontalAdvance(QChar(0x43E))),
      widths_(0x10000, -1.0f) {}

qreal TCharWidths::Of(QChar c) const {
    // The slot is cached even when its value is 0.
    float& w = widths_[c.unicode()];
    if (w < 0) {
        // The second half of a pair is measured with the first; a lone half as a box.
        if (c.isLowSurrogate()) w = 0;
        else if (c.isHighSurrogate())
            w = float(metrics_.horizontalAdvance(QString(QChar(0x1F600))));
        else w = float(metrics_.horizontalAdvance(c));
    }
    return w;
}

qreal TCharWidths::Step(QChar c, qreal x) const {
    // Always moves forward. With tab 80, x=100 goes to 160 and x=160 goes to 240.
    if (c == u'\t') return (std::floor(x / tab_) + 1) * tab_;
    return x + Of(c);
}

qreal TCharWidths::Advance(QStringView text, qreal from) const {
    qreal x = from;
    for (QChar c : text) x = Step(c, x);
    return x;
}

qsizetype TCharWidths::PositionAt(QStringView text, qreal x, qreal from) const {
    qreal at = from;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qreal next = Step(text[i], at);
        // The character is chosen once x falls before its midpoint. For advances 0..10, x=4 gives
        // 0 and x=6 gives 1.
        if (x < (at + next) / 2) return i;
        at = next;
    }
    return text.size();
}
