/*
 * Maps RTF \fcharset values to code pages and decodes runs of bytes written in a code page.
 * Windows-1251 goes through its own decoder and the symbol code page maps bytes straight to
 * characters. Any other code page looks up a Qt decoder by several names, keeping one per code
 * page in decoders_. A code page with no decoder falls back to Windows-1252 and then to Latin-1.
 */
#include "richedit/rtf_codepages.h"

#include "codepage/cp1251.h"

#include <QStringDecoder>

namespace rtf {

int CodePageOfCharset(int charset) {
    switch (charset) {
    case 0: return 1252;
    case kSymbolCharset: return kSymbolCodePage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return -1; // 1 (default) and anything unknown
    }
}

ByteDecoder::ByteDecoder() = default;
ByteDecoder::~ByteDecoder() = default;

// A failed lookup is cached too, as a nullptr, so later calls for that code page skip the name
// search and return nullptr at once.
QStringDecoder* ByteDecoder::DecoderFor(int codePage) {
    auto it = decoders_.find(codePage);
    if (it != decoders_.end()) return it->second.get();
    std::unique_ptr<QStringDecoder> decoder;
    // Names are tried in this order, so 1250 tries "windows-1250", then "cp1250", then "ibm-1250";
    // 10000 tries "macintosh" first.
    const QString names[] = {codePage == 10000 ? QString("macintosh")
                                               : QString("windows-%1").arg(codePage),
                             QString("cp%1").arg(codePage), QString("ibm-%1").arg(codePage)};
    for (const QString& name : names) {
        auto candidate = std::make_unique<QStringDecoder>(name.toLatin1().constData());
        if (candidate->isValid()) {
            decoder = std::move(candidate);
            break;
        }
    }
    return decoders_.emplace(codePage, std::move(decoder)).first->second.get();
}

QString ByteDecoder::Decode(int codePage, QByteArrayView bytes) {
    QString text;
    if (codePage == 1251) {
        cp1251::AppendDecoded(text, bytes.data(), bytes.size());
        return text;
    }
    if (codePage == kSymbolCodePage) {
        // A symbol font's glyphs; its bullet is the one that matters in a text.
        for (char b : bytes)
            text += (quint8(b) == 0xB7) ? QChar(0x2022) : QChar(0xF000 + quint8(b));
        return text;
    }
    QStringDecoder* decoder = DecoderFor(codePage);
    // If 1252 also has no decoder, each byte becomes the character of the same code, as Latin-1.
    if (!decoder && codePage != 1252) decoder = DecoderFor(1252);
    if (!decoder) return QString::fromLatin1(bytes);
    text = decoder->decode(bytes);
    // The decoder is shared across calls, so state left by a sequence cut off at the end of these
    // bytes must not carry into the next call.
    decoder->resetState();
    return text;
}

} // namespace rtf
