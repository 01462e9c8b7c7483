/*
 * Normalises and counts line breaks across chunks. Each class carries afterCR_ between calls to
 * Feed. The style functions map each break style to its bytes and its name.
 */
#include "codepage/line_breaks.h"

void LineBreakNormalizer::Feed(const char* bytes, qsizetype length, QByteArray& out) {
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            afterCR_ = false;
            continue;
        }
        // Copies the run of bytes before this break in one append.
        out.append(bytes + runStart, i - runStart);
        runStart = i + 1;
        // The CR has already written a break, so its LF writes nothing; since afterCR_ persists,
        // this holds across chunks.
        if (c == '\n' && afterCR_) { // the LF of a CR LF pair
            afterCR_ = false;
            continue;
        }
        out.append(lineBreak_);
        afterCR_ = (c == '\r');
    }
    // The tail after the last break; a final CR has already written its break.
    out.append(bytes + runStart, length - runStart);
}

QByteArrayView LineBreakBytes(LineBreakStyle style) {
    switch (style) {
    case LineBreakStyle::Lf: return "\n";
    case LineBreakStyle::Cr: return "\r";
    case LineBreakStyle::CrLf: break;
    }
    return "\r\n";
}

QString LineBreakName(LineBreakStyle style) {
    switch (style) {
    case LineBreakStyle::Lf: return "LF";
    case LineBreakStyle::Cr: return "CR";
    case LineBreakStyle::CrLf: break;
    }
    return "CR LF";
}

void LineBreakCounter::Feed(const char* bytes, qsizetype length) {
    for (qsizetype i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            if (afterCR_) ++crlf_;
            else ++lf_;
            afterCR_ = false;
        } else {
            // A CR is counted as lone only once the next byte proves it has no LF; a CR still
            // pending at the end is added by Style.
            if (afterCR_) ++cr_;
            afterCR_ = (c == '\r');
        }
    }
}

std::optional<LineBreakStyle> LineBreakCounter::Style() const {
    const qint64 cr = cr_ + (afterCR_ ? 1 : 0);
    if (crlf_ == 0 && lf_ == 0 && cr == 0) return std::nullopt;
    // Ties favour CR LF, then LF: two CR LF and two LF give CrLf.
    if (crlf_ >= lf_ && crlf_ >= cr) return LineBreakStyle::CrLf;
    return lf_ >= cr ? LineBreakStyle::Lf : LineBreakStyle::Cr;
}
