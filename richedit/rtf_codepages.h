#pragma once

#include <QByteArrayView>
#include <QString>

#include <map>
#include <memory>

class QStringDecoder;

// The code pages of RTF text: which one a font's character set stands for, and decoding of
// the bytes written in it.
namespace rtf {

inline constexpr int kSymbolCharset = 2;
inline constexpr int kSymbolCodePage = -2; // no code page: the glyphs of a symbol font

// The code page of \fcharsetN; -1 when the charset names none (then the document's counts).
int CodePageOfCharset(int charset);

class ByteDecoder {
public:
    ByteDecoder();
    ~ByteDecoder();
    // Decodes the bytes in the code page; an unknown code page reads as Windows-1252.
    QString Decode(int codePage, QByteArrayView bytes);

private:
    QStringDecoder* DecoderFor(int codePage);
    std::map<int, std::unique_ptr<QStringDecoder>> decoders_;
};

} // namespace rtf
