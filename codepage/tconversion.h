#pragma once

#include <QIODevice>

#include <functional>
#include <memory>

// The converter through which the text control reads and writes its stream, chunk by chunk.
// The base passes the bytes unchanged; a subclass converts them in place.
class TConversion {
public:
    virtual ~TConversion() = default;

    // Reads at most `size` bytes into the buffer and converts them. Returns the number of
    // bytes read, 0 at the end of the stream, -1 when the stream failed.
    virtual qint64 ReadChunk(QIODevice& stream, char* buffer, qint64 size);

    // Converts `size` bytes, writes them and hands the buffer back converted again.
    // Returns the number of bytes the stream took (0 when nothing can be written).
    virtual qint64 WriteChunk(QIODevice& stream, char* buffer, qint64 size);

    // False when this converter has no way to write, so a save fails before it starts.
    virtual bool CanWrite() const { return true; }
};

// The text control's setting naming the converter of its stream loads and saves: it makes
// one converter for each load or save.
using TConversionFactory = std::function<std::unique_ptr<TConversion>()>;
