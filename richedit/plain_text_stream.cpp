// Stream load and save of a plain text: the bytes of text_stream's plain load and save, into
// and out of the pieces of a TPlainText.
#include "richedit/plain_text.h"

#include "codepage/line_breaks.h"
#include "core/stream_error.h"
#include "richedit/stream_chunks.h"
#include "richedit/text_stream.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace plain_text_stream {
namespace {

// What the rich document makes a paragraph break of when text is inserted, besides '\n'.
bool BreaksParagraph(char16_t c) {
    return c == u'\r' || c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1;
}

// Whether the characters hold one of them; most chunks have none, and a search for each in
// turn is quicker than a test of each character.
bool HasParagraphBreaks(QStringView text) {
    for (const char16_t c : {u'\r', char16_t(QChar::ParagraphSeparator), u'\xFDD0', u'\xFDD1'})
        if (text.contains(QChar(c))) return true;
    return false;
}

// Turns the characters that would break a paragraph of the rich document into '\n', a CR LF
// pair into one.
void MakeLineBreaks(QString& text) {
    const qsizetype size = text.size();
    if (!HasParagraphBreaks(text)) return;
    QChar* chars = text.data();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n') continue; // the LF follows
        chars[kept++] = BreaksParagraph(c) ? QChar(u'\n') : QChar(c);
    }
    text.truncate(kept);
}

} // namespace

TPlainText Load(QIODevice& stream, TConversion& conversion) {
    TPlainText::Builder builder;
    std::vector<char> chunk(text_stream::kChunkSize);
    QByteArray normalized;
    QString text;
    LineBreakNormalizer breaks("\n");
    while (const qint64 read = text_stream::ReadChunk(conversion, stream, chunk.data())) {
        normalized.clear();
        breaks.Feed(chunk.data(), read, normalized);
        text.clear();
        conversion.DecodeText(normalized.constData(), normalized.size(), text);
        MakeLineBreaks(text);
        builder.Append(text);
    }
    text.clear();
    conversion.FinishText(text); // a character the file cut short
    MakeLineBreaks(text);
    builder.Append(text);
    return builder.Finish();
}

namespace {

// Writes the characters of a text's pieces line by line. A surrogate pair that a piece
// boundary splits is encoded whole, as the characters of one line are.
class LineWriter {
public:
    LineWriter(QIODevice& stream, TConversion& conversion)
        : writer_(stream, conversion), conversion_(conversion) {}

    // Characters of a line; `more` when the line goes on in the next call.
    void Characters(QStringView chars, bool more) {
        if (pending_) {
            if (!chars.isEmpty() && chars.front().isLowSurrogate()) {
                const QChar pair[] = {*pending_, chars.front()};
                text_stream::AppendLine(writer_.Buffer(), QStringView(pair, 2), conversion_);
                chars = chars.sliced(1);
            } else {
                text_stream::AppendLine(writer_.Buffer(), QStringView(&*pending_, 1), conversion_);
            }
            pending_.reset();
        }
        if (more && !chars.isEmpty() && chars.back().isHighSurrogate()) {
            pending_ = chars.back();
            chars.chop(1);
        }
        // In runs of at most a chunk, so that the buffer stays small.
        while (!chars.isEmpty()) {
            qsizetype run = std::min<qsizetype>(chars.size(), text_stream::kChunkSize);
            if (run < chars.size() && chars[run - 1].isHighSurrogate()) --run;
            text_stream::AppendLine(writer_.Buffer(), chars.first(run), conversion_);
            writer_.FlushIfFull();
            chars = chars.sliced(run);
        }
    }
    void LineBreak() {
        Characters({}, false);
        writer_.Buffer().append(conversion_.LineBreak());
        writer_.FlushIfFull();
    }
    void Finish() {
        Characters({}, false);
        writer_.Flush();
    }

private:
    text_stream::ChunkWriter writer_;
    TConversion& conversion_;
    std::optional<QChar> pending_;
};

} // namespace

void Save(const TPlainText& text, QIODevice& stream, TConversion& conversion) {
    if (!conversion.CanWrite()) throw EStreamError("Ошибка при записи файла");
    LineWriter writer(stream, conversion);
    for (int index = 0; index < text.PieceCount(); ++index) {
        QStringView piece = text.Piece(index);
        for (qsizetype lineBreak; (lineBreak = piece.indexOf(u'\n')) >= 0;) {
            writer.Characters(piece.first(lineBreak), false);
            writer.LineBreak();
            piece = piece.sliced(lineBreak + 1);
        }
        writer.Characters(piece, index + 1 < text.PieceCount());
    }
    writer.Finish();
}

} // namespace plain_text_stream
