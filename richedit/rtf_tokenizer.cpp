/*
 * Splits RTF bytes into tokens, one per call to Next, advancing the position pos_ through in_:
 * group braces, runs of plain text, \'hh bytes, control symbols, control words with an optional
 * signed parameter, and the raw bytes after \bin. Text and word tokens are slices of the input, so
 * the input must outlive them.
 */
#include "richedit/rtf_tokenizer.h"

#include <limits>

namespace {
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
constexpr int kMaxWordLength = 32;
constexpr int kMaxParamDigits = 10;
} // namespace

RtfToken RtfTokenizer::Next() {
    RtfToken t;
    const qsizetype n = in_.size();
    // Line breaks and NUL bytes are no text in RTF.
    while (pos_ < n && (in_[pos_] == '\r' || in_[pos_] == '\n' || in_[pos_] == '\0')) ++pos_;
    // At the end of input, or below when a backslash is the last byte, the token is returned as
    // constructed.
    if (pos_ >= n) return t;

    const char c = in_[pos_];
    if (c == '{') {
        ++pos_;
        t.kind = RtfToken::GroupStart;
        return t;
    }
    if (c == '}') {
        ++pos_;
        t.kind = RtfToken::GroupEnd;
        return t;
    }
    // A text run stops at any byte with a meaning of its own, so a Text token never holds a
    // backslash, brace, line break or NUL.
    if (c != '\\') {
        const qsizetype start = pos_;
        while (pos_ < n) {
            const char d = in_[pos_];
            if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n' || d == '\0') break;
            ++pos_;
        }
        t.kind = RtfToken::Text;
        t.data = in_.sliced(start, pos_ - start);
        return t;
    }

    ++pos_; // the backslash
    if (pos_ >= n) return t;
    const char s = in_[pos_];
    if (!IsLetter(s)) {
        ++pos_;
        if (s == '\'') {
            const int hi = pos_ < n ? HexValue(in_[pos_]) : -1;
            const int lo = pos_ + 1 < n ? HexValue(in_[pos_ + 1]) : -1;
            if (hi >= 0 && lo >= 0) {
                pos_ += 2;
                t.kind = RtfToken::HexByte;
                t.byte = static_cast<unsigned char>(hi * 16 + lo);
                return t;
            }
            // "\'4x" gives hi 4 and lo -1: the 4 is consumed and a '\'' control symbol is
            // returned, so x is read as text.
            if (hi >= 0) ++pos_; // a broken escape: its one hex digit goes with it
            t.kind = RtfToken::ControlSymbol;
            t.symbol = '\'';
            return t;
        }
        if (s == '\\' || s == '{' || s == '}') {
            t.kind = RtfToken::Text;
            // pos_ already points past the escaped character, so pos_ - 1 slices that character
            // itself out of the input.
            t.data = in_.sliced(pos_ - 1, 1);
            return t;
        }
        t.kind = RtfToken::ControlSymbol;
        t.symbol = (s == '\r' || s == '\n') ? '\n' : s; // backslash + line break: a paragraph
        return t;
    }

    const qsizetype wordStart = pos_;
    while (pos_ < n && IsLetter(in_[pos_]) && pos_ - wordStart < kMaxWordLength) ++pos_;
    t.kind = RtfToken::ControlWord;
    t.word = in_.sliced(wordStart, pos_ - wordStart);
    while (pos_ < n && IsLetter(in_[pos_])) ++pos_; // an overlong word is cut, not split
    bool negative = false;
    // A minus counts only before a digit: in "\li-x" the '-' stays for the next token.
    if (pos_ + 1 < n && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    if (pos_ < n && IsDigit(in_[pos_])) {
        long long value = 0;
        int digits = 0;
        while (pos_ < n && IsDigit(in_[pos_])) {
            // Only the first ten digits are added, so the value stays within long long before
            // clamping: "\fs99999999999" gives 9999999999, then 2147483647.
            if (digits++ < kMaxParamDigits) value = value * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        value = negative ? -value : value;
        constexpr long long lo = std::numeric_limits<int>::min(),
                            hi = std::numeric_limits<int>::max();
        t.hasParam = true;
        t.param = int(value < lo ? lo : value > hi ? hi : value);
    }
    if (pos_ < n && in_[pos_] == ' ') ++pos_; // the delimiter belongs to the word

    if (t.word == "bin") {
        // Raw bytes follow, as many as the parameter says (and as the input still has).
        const qsizetype count = t.hasParam && t.param > 0 ? qMin<qsizetype>(t.param, n - pos_) : 0;
        t.kind = RtfToken::Binary;
        t.data = in_.sliced(pos_, count);
        pos_ += count;
    }
    return t;
}
