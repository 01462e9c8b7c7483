/*
 * Holds the chunked I/O shared by the plain and rich stream paths. It reads a chunk through a
 * TConversion and turns failure into an exception, buffers output until a chunk is full, and
 * encodes one line of text.
 */
#include "richedit/stream_chunks.h"

#include "core/stream_error.h"
#include "richedit/text_stream.h"

#include <QFileDevice>

namespace text_stream {

bool ReadFailed(const QIODevice& stream, qint64 read) {
    if (read < 0) return true;
    const auto* file = qobject_cast<const QFileDevice*>(&stream);
    return file && file->error() == QFileDevice::ReadError;
}

void ThrowReadError() { throw EStreamReadError("Ошибка при чтении файла"); }

qint64 ReadChunk(TConversion& conversion, QIODevice& stream, char* chunk) {
    const qint64 read = conversion.ReadChunk(stream, chunk, kChunkSize);
    if (ReadFailed(stream, read)) ThrowReadError();
    return read;
}

ChunkWriter::ChunkWriter(QIODevice& stream, TConversion& conversion)
    : stream_(stream), conversion_(conversion) {
    // The extra room is there because FlushIfFull runs only after an append: one line can push the
    // buffer past kChunkSize before it is flushed.
    buffer_.reserve(kChunkSize + 4096);
}

void ChunkWriter::FlushIfFull() {
    if (buffer_.size() >= kChunkSize) Flush();
}

void ChunkWriter::Flush() {
    if (buffer_.isEmpty()) return;
    const qint64 written = conversion_.WriteChunk(stream_, buffer_.data(), buffer_.size());
    // A short write throws before the buffer is cleared.
    if (written != buffer_.size()) throw EStreamError("Ошибка при записи файла");
    buffer_.clear();
}

// For example, "ab", then a line separator, then an embedded object, then "c" encodes "ab", the
// converter's line break and then "c". The object adds nothing.
void AppendLine(QByteArray& out, QStringView text, TConversion& conversion) {
    const QChar* chars = text.data();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = chars[i].unicode();
        if (c != QChar::LineSeparator && c != QChar::ObjectReplacementCharacter) continue;
        conversion.EncodeText(chars + runStart, i - runStart, out);
        if (c == QChar::LineSeparator) out.append(conversion.LineBreak());
        runStart = i + 1;
    }
    conversion.EncodeText(chars + runStart, text.size() - runStart, out);
}

} // namespace text_stream
