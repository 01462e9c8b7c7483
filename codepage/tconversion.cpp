/*
 * Base converter: chunks pass between stream and buffer untouched, and text is read and written as
 * Windows 1251 bytes, one per character, so nothing waits between chunks.
 */
#include "codepage/tconversion.h"

#include "codepage/cp1251.h"

qint64 TConversion::ReadChunk(QIODevice& stream, char* buffer, qint64 size) {
    return stream.read(buffer, size);
}

qint64 TConversion::WriteChunk(QIODevice& stream, char* buffer, qint64 size) {
    return stream.write(buffer, size);
}

void TConversion::DecodeText(const char* bytes, qsizetype length, QString& out) {
    cp1251::AppendDecoded(out, bytes, length);
}

void TConversion::FinishText(QString&) {}

void TConversion::EncodeText(const QChar* chars, qsizetype length, QByteArray& out) {
    cp1251::AppendEncoded(out, chars, length);
}
