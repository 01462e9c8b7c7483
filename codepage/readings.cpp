#include "codepage/readings.h"

#include "codepage/detector.h"
#include "codepage/tconv.h"

namespace {

// The first lines of the bytes read in `code`, each cut to `width` characters. Line breaks
// are ASCII bytes in every reading, so the lines are found before the bytes are read.
QString FirstLines(QByteArrayView bytes, int code, bool pdos, int count, int width) {
    QStringList lines;
    qsizetype at = 0;
    while (lines.size() < count && at < bytes.size()) {
        qsizetype end = at;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        // Enough bytes for the width even in UTF-8, where a character may take four.
        QByteArray line = bytes.sliced(at, qMin(end - at, qsizetype(width + 1) * 4)).toByteArray();
        if (ByteConverter read = ReadingConverter(code, pdos))
            read(reinterpret_cast<unsigned char*>(line.data()), line.size());
        const TConvState state{TRusCode(code), pdos};
        TConv conversion(state);
        QString text;
        conversion.DecodeText(line.constData(), line.size(), text); // a cut character is left out
        for (QChar& c : text)
            if (c.unicode() < 0x20 && c != u'\t') c = u' '; // control characters shown as blanks
        if (text.size() > width) text = text.left(width) + QChar(0x2026);
        lines.append(text);
        at = end + (bytes.sliced(end).startsWith("\r\n") ? 2 : 1);
    }
    return lines.join(u'\n');
}

} // namespace

std::vector<Reading> ReadingsOf(QByteArrayView sample, bool pdos, int lineCount, int lineWidth) {
    const detector::Detection found = detector::DetectCodePage(sample);
    std::vector<Reading> readings;
    for (const detector::ReadingScore& score : found.ranked)
        readings.push_back({score.code, score.confidence,
                            FirstLines(sample, score.code, pdos, lineCount, lineWidth)});
    return readings;
}
