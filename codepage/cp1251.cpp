/*
 * Converts between Windows-1251 bytes and UTF-16 characters in both directions. Decoding uses a
 * 256-entry table built at compile time from three ranges: ASCII as itself, the 64 listed
 * characters for 0x80…0xBF, and the unbroken run А…я for 0xC0…0xFF. Encoding reverses the two
 * arithmetic ranges directly and finds the other 64 characters by binary search over a copy of
 * kUpperSigns sorted by character. The append functions grow the target by the input length, write
 * through its buffer, and encoding shrinks it back to the bytes actually written.
 */
#include "codepage/cp1251.h"

#include <array>

namespace cp1251 {
namespace {

// Bytes 0x80…0xBF; 0xC0…0xFF are А…я (U+0410…U+044F) and 0x00…0x7F are ASCII.
constexpr char16_t kUpperSigns[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

constexpr std::array<char16_t, 256> MakeDecodeTable() {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 0x80; ++b) table[b] = static_cast<char16_t>(b);
    for (int b = 0x80; b < 0xC0; ++b) table[b] = kUpperSigns[b - 0x80];
    for (int b = 0xC0; b < 0x100; ++b) table[b] = static_cast<char16_t>(0x0410 + (b - 0xC0));
    return table;
}
constexpr std::array<char16_t, 256> kDecode = MakeDecodeTable();

// Characters outside ASCII and А…я: 64 entries, looked up by a small sorted table.
struct SignByte {
    char16_t ch;
    unsigned char byte;
};
// Pairs each character with its byte, then sorts by character so that EncodeSign can search by
// halving.
constexpr std::array<SignByte, 64> MakeSortedSigns() {
    std::array<SignByte, 64> signs{};
    for (int i = 0; i < 64; ++i) signs[i] = {kUpperSigns[i], static_cast<unsigned char>(0x80 + i)};
    for (int i = 1; i < 64; ++i) // insertion sort, at compile time
        for (int j = i; j > 0 && signs[j - 1].ch > signs[j].ch; --j) {
            const SignByte t = signs[j];
            signs[j] = signs[j - 1];
            signs[j - 1] = t;
        }
    return signs;
}
constexpr std::array<SignByte, 64> kSortedSigns = MakeSortedSigns();

// Binary search over indices 0…63 inclusive; for example 0x2116 (№) is found and gives 0xB9, and
// any character not among the 64 gives '?'.
unsigned char EncodeSign(char16_t ch) {
    int low = 0, high = 63;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (kSortedSigns[mid].ch == ch) return kSortedSigns[mid].byte;
        if (kSortedSigns[mid].ch < ch) low = mid + 1;
        else high = mid - 1;
    }
    return '?';
}

} // namespace

char16_t ToUnicode(unsigned char byte) { return kDecode[byte]; }

unsigned char FromUnicode(char16_t ch) {
    if (ch < 0x80) return static_cast<unsigned char>(ch);
    // The А…я run maps by offset: U+0430 (а) gives 0xC0 + 0x20 = 0xE0.
    if (ch >= 0x0410 && ch <= 0x044F) return static_cast<unsigned char>(0xC0 + (ch - 0x0410));
    return EncodeSign(ch);
}

void AppendDecoded(QString& out, const char* bytes, qsizetype length) {
    // Resizing first lets the loop write each character by index; a length of 0 appends nothing.
    const qsizetype start = out.size();
    out.resize(start + length);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data()) + start;
    const auto* src = reinterpret_cast<const unsigned char*>(bytes);
    for (qsizetype i = 0; i < length; ++i) dst[i] = kDecode[src[i]];
}

void AppendEncoded(QByteArray& out, const QChar* chars, qsizetype length) {
    const qsizetype start = out.size();
    out.resize(start + length);
    auto* dst = reinterpret_cast<unsigned char*>(out.data()) + start;
    qsizetype written = 0;
    for (qsizetype i = 0; i < length; ++i) {
        // A character beyond the 16-bit range is one character, so one '?'.
        if (chars[i].isHighSurrogate() && i + 1 < length && chars[i + 1].isLowSurrogate()) ++i;
        dst[written++] = FromUnicode(chars[i].unicode());
    }
    // Shrinks back, because each surrogate pair wrote one byte for two characters.
    out.resize(start + written);
}

} // namespace cp1251
