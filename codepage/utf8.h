#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// UTF-8 read and written by the program itself, so that a file is read chunk by chunk and
// whatever it holds is shown: each byte that is no part of a well-formed character becomes
// one U+FFFD (a broken sequence as a whole: the longest start of a character it has, as
// Unicode recommends), and a byte order mark at the start is dropped.
namespace utf8 {

inline constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF", 3);
inline constexpr char16_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t ch = 0;     // kReplacement for a broken sequence
    int length = 0;      // bytes taken
    bool broken = false; // the bytes are no character
    bool cut = false;    // a character begins well but the bytes end before it does
};

namespace detail {
// The second byte's range depends on the first, which keeps out overlong forms, surrogates
// and code points past U+10FFFF.
struct Lead {
    int length; // 0: this byte cannot start a character
    unsigned char secondLow, secondHigh;
    char32_t bits;
};
inline Lead LeadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF, char32_t(b & 0x1F)};
    if (b == 0xE0) return {3, 0xA0, 0xBF, 0};
    if (b == 0xED) return {3, 0x80, 0x9F, 0xD};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF, char32_t(b & 0x0F)};
    if (b == 0xF0) return {4, 0x90, 0xBF, 0};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF, char32_t(b & 0x07)};
    if (b == 0xF4) return {4, 0x80, 0x8F, 4};
    return {0, 0, 0, 0};
}
} // namespace detail

// The character at the start of `bytes` (at least one byte). Inline: the detector and the
// decoder call it for every character.
inline Decoded DecodeOne(const unsigned char* bytes, qsizetype available) {
    const unsigned char first = bytes[0];
    if (first < 0x80) return {first, 1, false, false};
    const detail::Lead lead = detail::LeadOf(first);
    if (lead.length == 0) return {kReplacement, 1, true, false};
    char32_t ch = lead.bits;
    for (int i = 1; i < lead.length; ++i) {
        if (i >= available) return {kReplacement, i, true, true};
        const unsigned char b = bytes[i];
        const bool fits = i == 1 ? b >= lead.secondLow && b <= lead.secondHigh : (b & 0xC0) == 0x80;
        if (!fits) return {kReplacement, i, true, false};
        ch = (ch << 6) | (b & 0x3F);
    }
    return {ch, lead.length, false, false};
}

class Decoder {
public:
    // Appends the characters of the bytes to `out`. A character cut at the end of the
    // bytes waits for the next call.
    void Feed(const char* bytes, qsizetype length, QString& out);
    // The end of the stream: a character left unfinished becomes U+FFFD.
    void Finish(QString& out);

private:
    void Append(char32_t ch, QString& out);

    unsigned char pending_[4] = {};
    int pendingLength_ = 0;
    bool atStart_ = true;
};

// Appends the UTF-8 bytes of `length` characters. A surrogate without its pair is no
// character and is written as "?".
void AppendEncoded(QByteArray& out, const QChar* chars, qsizetype length);

} // namespace utf8
