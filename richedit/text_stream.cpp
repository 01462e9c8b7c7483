#include "richedit/text_stream.h"

#include "codepage/line_breaks.h"
#include "core/stream_error.h"
#include "richedit/rtf_reader.h"
#include "richedit/rtf_writer.h"
#include "richedit/stream_chunks.h"

#include <QBuffer>

#include <QTextBlock>
#include <QTextCursor>

#include <vector>

namespace text_stream {
namespace {

// The rest of the stream, unconverted.
QByteArray ReadRest(QIODevice& stream) {
    QByteArray bytes;
    std::vector<char> chunk(kChunkSize);
    for (;;) {
        const qint64 read = stream.read(chunk.data(), kChunkSize);
        if (ReadFailed(stream, read)) ThrowReadError();
        if (read == 0) return bytes;
        bytes.append(chunk.data(), read);
    }
}

} // namespace

void LoadPlainText(QTextDocument& document, QIODevice& stream, TConversion& conversion) {
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false); // also drops the previous text's undo steps
    document.clear();
    // One edit block: the layout and the listeners hear of one change, not of every line.
    // The text goes in a chunk at a time, so it is never held twice.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    std::vector<char> chunk(kChunkSize);
    QByteArray normalized;
    QString text;
    LineBreakNormalizer breaks("\n");
    try {
        while (const qint64 read = ReadChunk(conversion, stream, chunk.data())) {
            normalized.clear();
            breaks.Feed(chunk.data(), read, normalized);
            text.clear();
            conversion.DecodeText(normalized.constData(), normalized.size(), text);
            cursor.insertText(text);
        }
        text.clear();
        conversion.FinishText(text); // a character the file cut short
        if (!text.isEmpty()) cursor.insertText(text);
    } catch (const EStreamError&) {
        cursor.endEditBlock();
        document.clear(); // no part of the file is taken for the whole of it
        document.setUndoRedoEnabled(undo);
        throw;
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
}

void WritePlainText(const QTextDocument& document, QIODevice& stream, TConversion& conversion) {
    if (!conversion.CanWrite()) throw EStreamError("Ошибка при записи файла");
    ChunkWriter writer(stream, conversion);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) writer.Buffer().append(conversion.LineBreak());
        AppendLine(writer.Buffer(), block.text(), conversion);
        writer.FlushIfFull();
    }
    writer.Flush();
}

void ConvertPlain(QIODevice& in, TConversion& reading, QIODevice& out, TConversion& writing) {
    if (!writing.CanWrite()) throw EStreamError("Ошибка при записи файла");
    std::vector<char> chunk(kChunkSize);
    LineBreakNormalizer breaks(writing.LineBreak());
    ChunkWriter writer(out, writing);
    if (reading.DisplayBytes() && writing.DisplayBytes()) {
        // Display-code-page bytes on both sides: they pass as they are.
        while (const qint64 read = ReadChunk(reading, in, chunk.data())) {
            breaks.Feed(chunk.data(), read, writer.Buffer());
            writer.FlushIfFull();
        }
        writer.Flush();
        return;
    }
    // Otherwise through characters. Line breaks are bytes of ASCII in every form and never
    // part of a longer character, so they are settled before the bytes become characters.
    QByteArray normalized;
    QString text;
    auto encode = [&] {
        writing.EncodeText(text.constData(), text.size(), writer.Buffer());
        writer.FlushIfFull();
    };
    while (const qint64 read = ReadChunk(reading, in, chunk.data())) {
        normalized.clear();
        breaks.Feed(chunk.data(), read, normalized);
        text.clear();
        reading.DecodeText(normalized.constData(), normalized.size(), text);
        encode();
    }
    text.clear();
    reading.FinishText(text);
    encode();
    writer.Flush();
}

void Load(QTextDocument& document, QIODevice& stream, bool plainText, TConversion& conversion) {
    if (plainText) {
        LoadPlainText(document, stream, conversion);
        return;
    }
    // RTF goes to the reader as it is; what the reader does not take is read again from
    // where this load began, as plain text.
    const qint64 start = stream.isSequential() ? -1 : stream.pos();
    QByteArray bytes;
    try {
        bytes = ReadRest(stream);
    } catch (const EStreamError&) {
        document.clear(); // as a failed plain-text load leaves it
        throw;
    }
    if (ReadRtf(document, bytes)) return;
    if (start >= 0 && stream.seek(start)) {
        LoadPlainText(document, stream, conversion);
        return;
    }
    QByteArray copy = bytes;
    QBuffer again(&copy);
    again.open(QIODevice::ReadOnly);
    LoadPlainText(document, again, conversion);
}

void Save(const QTextDocument& document, QIODevice& stream, bool plainText,
          TConversion& conversion) {
    if (plainText) {
        WritePlainText(document, stream, conversion);
        return;
    }
    if (!conversion.CanWrite()) throw EStreamError("Ошибка при записи файла");
    ChunkWriter writer(stream, conversion);
    const QByteArray rtf = WriteRtf(document);
    for (qsizetype at = 0; at < rtf.size(); at += kChunkSize) {
        writer.Buffer().append(rtf.mid(at, kChunkSize));
        writer.Flush();
    }
}

} // namespace text_stream
