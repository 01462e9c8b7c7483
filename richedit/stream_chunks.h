#pragma once

#include "codepage/tconversion.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringView>

// The chunk-by-chunk reading and writing that the rich document's and the plain text's
// stream load and save share.
namespace text_stream {

// A stream that reported a failed read, now or earlier (a file device keeps its error even
// when the failing call still handed over some bytes).
bool ReadFailed(const QIODevice& stream, qint64 read);

[[noreturn]] void ThrowReadError();

// The next chunk (at most kChunkSize bytes) through the converter; 0 only at the real end of
// the stream. Throws EStreamReadError when the stream failed.
qint64 ReadChunk(TConversion& conversion, QIODevice& stream, char* chunk);

// Collects the text's bytes and hands them to the converter a chunk at a time.
class ChunkWriter {
public:
    ChunkWriter(QIODevice& stream, TConversion& conversion);
    QByteArray& Buffer() { return buffer_; }
    void FlushIfFull();
    // Throws EStreamError when the stream does not take every byte.
    void Flush();

private:
    QIODevice& stream_;
    TConversion& conversion_;
    QByteArray buffer_;
};

// Appends the bytes of a line's characters: a line separator inside it becomes the
// converter's line break, an embedded object (a picture of a formatted text) has no
// plain-text form and is left out.
void AppendLine(QByteArray& out, QStringView text, TConversion& conversion);

} // namespace text_stream
