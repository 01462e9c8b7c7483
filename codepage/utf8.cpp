/*
 * Decodes UTF-8 chunk by chunk and encodes UTF-16 text back into it. The bytes of a character cut
 * at a chunk's end wait in pending_ until the next Feed joins them, or until Finish turns them
 * into U+FFFD. Append drops U+FEFF only as the first character decoded and splits characters above
 * U+FFFF into surrogate pairs.
 */
#include "codepage/utf8.h"

namespace utf8 {
void Decoder::Append(char32_t ch, QString& out) {
    // The first character, mark or not, clears atStart_, and so does an ASCII run in Feed; a later
    // U+FEFF is kept as a character.
    const bool mark = atStart_ && ch == 0xFEFF;
    atStart_ = false;
    if (mark) return;
    if (ch > 0xFFFF) {
        out.append(QChar(QChar::highSurrogate(ch)));
        out.append(QChar(QChar::lowSurrogate(ch)));
    } else {
        out.append(QChar(char16_t(ch)));
    }
}

void Decoder::Feed(const char* bytes, qsizetype length, QString& out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype at = 0;
    // A character begun in the previous chunk: at most three more bytes finish it.
    while (pendingLength_ > 0 && at < length) {
        // At most three bytes wait, because a cut is found before a character's fourth byte. Eight
        // bytes hold them plus enough new ones for any character.
        unsigned char joined[8];
        int joinedLength = 0;
        for (int i = 0; i < pendingLength_; ++i) joined[joinedLength++] = pending_[i];
        for (qsizetype i = at; i < length && joinedLength < 8; ++i) joined[joinedLength++] = in[i];
        const Decoded d = DecodeOne(joined, joinedLength);
        if (d.cut) { // still not whole: everything so far waits
            // A still-cut sequence is shorter than four bytes, so pending_ has room for it.
            for (int i = pendingLength_; i < joinedLength; ++i)
                pending_[pendingLength_++] = joined[i];
            return;
        }
        Append(d.ch, out);
        // What waited is the well-formed start of a character, so the character (or the
        // broken sequence) takes all of it and perhaps more.
        at += d.length - pendingLength_;
        pendingLength_ = 0;
    }
    // Each byte yields at most one UTF-16 unit (a four-byte character gives two), so this reserve
    // is an upper bound.
    out.reserve(out.size() + (length - at));
    while (at < length) {
        if (in[at] < 0x80) { // runs of ASCII, the bulk of most texts
            const qsizetype runStart = at;
            while (at < length && in[at] < 0x80) ++at;
            if (atStart_) atStart_ = false;
            const qsizetype start = out.size();
            // The ASCII run is widened straight into the resized string, one unit per byte, rather
            // than appended character by character.
            out.resize(start + (at - runStart));
            char16_t* dst = reinterpret_cast<char16_t*>(out.data()) + start;
            for (qsizetype i = runStart; i < at; ++i) *dst++ = in[i];
            continue;
        }
        const Decoded d = DecodeOne(in + at, length - at);
        // A cut can only come at the end of the bytes, so all that remains, at most three bytes,
        // waits.
        if (d.cut) {
            for (qsizetype i = at; i < length; ++i) pending_[pendingLength_++] = in[i];
            return;
        }
        Append(d.ch, out);
        at += d.length;
    }
}

void Decoder::Finish(QString& out) {
    // One U+FFFD stands for the whole unfinished sequence, however many bytes waited.
    if (pendingLength_ > 0) Append(kReplacement, out);
    pendingLength_ = 0;
}

void AppendEncoded(QByteArray& out, const QChar* chars, qsizetype length) {
    out.reserve(out.size() + length * 2);
    for (qsizetype i = 0; i < length; ++i) {
        char32_t ch = chars[i].unicode();
        if (ch < 0x80) {
            out.append(char(ch));
            continue;
        }
        if (QChar::isSurrogate(ch)) {
            // A lone low surrogate, or a high one not followed by a low one, becomes '?'. A valid
            // pair is joined, and i skips its second half.
            if (!QChar::isHighSurrogate(ch) || i + 1 >= length || !chars[i + 1].isLowSurrogate()) {
                out.append('?');
                continue;
            }
            ch = QChar::surrogateToUcs4(char16_t(ch), chars[++i].unicode());
        }
        // For example, U+0416: 0xC0 | 0x10 gives D0, and the shared last byte 0x80 | 0x16 gives
        // 96, so the bytes are D0 96.
        if (ch < 0x800) {
            out.append(char(0xC0 | (ch >> 6)));
        } else if (ch < 0x10000) {
            out.append(char(0xE0 | (ch >> 12)));
            out.append(char(0x80 | ((ch >> 6) & 0x3F)));
        } else {
            out.append(char(0xF0 | (ch >> 18)));
            out.append(char(0x80 | ((ch >> 12) & 0x3F)));
            out.append(char(0x80 | ((ch >> 6) & 0x3F)));
        }
        // Every multi-byte form ends with the low six bits, so this last byte serves all three
        // branches.
        out.append(char(0x80 | (ch & 0x3F)));
    }
}

} // namespace utf8
