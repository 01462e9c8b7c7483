#include "codepage/line_breaks.h"

void LineBreakNormalizer::Feed(const char* bytes, qsizetype length, QByteArray& out) {
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            afterCR_ = false;
            continue;
        }
        out.append(bytes + runStart, i - runStart);
        runStart = i + 1;
        if (c == '\n' && afterCR_) { // the LF of a CR LF pair
            afterCR_ = false;
            continue;
        }
        out.append(lineBreak_);
        afterCR_ = (c == '\r');
    }
    out.append(bytes + runStart, length - runStart);
}
