#include "codepage/byte_table.h"

#include <cstring>

void ApplyByteTable(const ByteTable& table, unsigned char* buffer, std::ptrdiff_t length) {
    if (length <= 0) return;
    const std::uint8_t* map = table.data();
    unsigned char* p = buffer;
    unsigned char* const end = buffer + length;
    // Plain ASCII passes through every converter unchanged, so whole words of it are skipped.
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) {
            p[0] = map[p[0]];
            p[1] = map[p[1]];
            p[2] = map[p[2]];
            p[3] = map[p[3]];
            p[4] = map[p[4]];
            p[5] = map[p[5]];
            p[6] = map[p[6]];
            p[7] = map[p[7]];
        }
        p += 8;
    }
    for (; p < end; ++p) *p = map[*p];
}
