#include "richedit/rtf_text.h"

#include "codepage/cp1251.h"
#include "richedit/rtf_codepages.h"

#include <QChar>

#include <charconv>

namespace rtf {
namespace {

// \uN as RTF has it: N a signed 16-bit number, then the byte shown by the readers that skip it.
void AppendUnicode(QByteArray& out, char16_t c, unsigned char shown) {
    char number[8];
    const auto end = std::to_chars(number, number + sizeof number, qint16(c)).ptr;
    out += "\\u";
    out.append(number, end - number);
    AppendHexByte(out, shown);
}

} // namespace

void AppendHexByte(QByteArray& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char escape[4] = {'\\', '\'', kHex[byte >> 4], kHex[byte & 15]};
    out.append(escape, 4);
}

void AppendText(QByteArray& out, QStringView text, int charset) {
    const int codePage = CodePageOfCharset(charset);
    const bool cyrillic = codePage == 1251;
    const bool symbol = codePage == kSymbolCodePage;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            out += "\\line ";
        } else if (c == 0x00AD) {
            out += "\\-";
        } else if (c == QChar::ObjectReplacementCharacter || c == 0) {
            // an embedded object has no RTF form here, and NUL is no character in RTF
        } else if (symbol && c >= 0xF020 && c <= 0xF0FF && c != 0xF0B7) {
            // A glyph of a symbol font is its byte (but its byte B7 reads as the bullet).
            const unsigned char b = c - 0xF000;
            if (b < 0x7F && b != '\\' && b != '{' && b != '}') out += char(b);
            else AppendHexByte(out, b);
        } else if (c >= 0x20 && c < 0x7F && !symbol) {
            out += char(c);
        } else {
            const unsigned char b = cyrillic && c >= 0x80 ? cp1251::FromUnicode(c)
                                    : symbol && (c == 0x2022 || c == 0xF0B7)
                                        ? 0xB7 // the bullet of Symbol
                                        : '?';
            AppendUnicode(out, c, b == '?' ? 0x3F : b);
        }
    }
}

} // namespace rtf
