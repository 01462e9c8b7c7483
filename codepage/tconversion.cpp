#include "codepage/tconversion.h"

qint64 TConversion::ReadChunk(QIODevice& stream, char* buffer, qint64 size) {
    return stream.read(buffer, size);
}

qint64 TConversion::WriteChunk(QIODevice& stream, char* buffer, qint64 size) {
    return stream.write(buffer, size);
}
