#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

// The converter through which the text control reads and writes its stream, chunk by chunk.
// It works in two stages: bytes of the file to bytes of the text (ReadChunk, WriteChunk) and
// bytes of the text to characters (DecodeText, EncodeText). The base passes the bytes
// unchanged and reads them as the display code page; a subclass converts them in place, or
// reads its bytes as another encoding of characters.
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

    // Appends the characters of bytes that ReadChunk gave. A character whose bytes are split
    // between two chunks is completed by the next call; FinishText ends the stream.
    virtual void DecodeText(const char* bytes, qsizetype length, QString& out);
    virtual void FinishText(QString& out);
    // Appends the bytes of `length` characters, in the form WriteChunk takes.
    virtual void EncodeText(const QChar* chars, qsizetype length, QByteArray& out);
    // What is written between two lines, in the same form.
    virtual QByteArrayView LineBreak() const { return "\r\n"; }
    // Whether the bytes of the text are the display code page's, one for each character, so
    // that they pass from one converter to another without becoming characters.
    virtual bool DisplayBytes() const { return true; }
};

// The text control's setting naming the converter of its stream loads and saves: it makes
// one converter for each load or save.
using TConversionFactory = std::function<std::unique_ptr<TConversion>()>;
