/*
 * Wraps a converter's chunk reads: each chunk goes on unchanged after its line breaks are counted
 * and its bytes above 0x7F are marked.
 */
#include "document/load_watch.h"

#include <array>

qint64 WatchedLoad::ReadChunk(QIODevice& stream, char* buffer, qint64 size) {
    const qint64 read = inner_.ReadChunk(stream, buffer, size);
    if (read <= 0) return read;
    breaks_.Feed(buffer, read);
    std::array<bool, 256> seen{};
    for (qint64 i = 0; i < read; ++i) seen[static_cast<unsigned char>(buffer[i])] = true;
    for (std::size_t b = 0x80; b < seen.size(); ++b)
        if (seen[b]) seen_.set(b);
    return read;
}
