#include "codepage/byte_table.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUORVANE_HAVE_AVX2_PATH 1
#endif

namespace {

void ApplyScalar(const std::uint8_t* map, unsigned char* p, unsigned char* const end) {
    // Plain ASCII passes through every converter unchanged, so whole words of it are skipped.
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) {
            for (int i = 0; i < 8; ++i) p[i] = map[p[i]];
        }
        p += 8;
    }
    for (; p < end; ++p) *p = map[*p];
}

#ifdef QUORVANE_HAVE_AVX2_PATH
// 32 bytes at a time: the upper half of the table is eight rows of 16 bytes, each looked up
// by the low nibble with a byte shuffle and taken where the high nibble selects its row.
__attribute__((target("avx2"))) unsigned char* ApplyAvx2(const std::uint8_t* map, unsigned char* p,
                                                         unsigned char* const end) {
    __m256i rows[8];
    int rowIndex[8];
    int rowCount = 0;
    for (int h = 8; h < 16; ++h) {
        bool identity = true;
        for (int l = 0; l < 16; ++l) identity = identity && map[h * 16 + l] == h * 16 + l;
        if (identity) continue;
        rows[rowCount] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + h * 16)));
        rowIndex[rowCount++] = h;
    }
    __m256i highOf[8];
    for (int r = 0; r < rowCount; ++r) highOf[r] = _mm256_set1_epi8(char(rowIndex[r]));
    const __m256i nibble = _mm256_set1_epi8(0x0F);

    for (; end - p >= 32; p += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        if (_mm256_movemask_epi8(v) == 0) continue; // all ASCII
        const __m256i low = _mm256_and_si256(v, nibble);
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
        __m256i out = v;
        for (int r = 0; r < rowCount; ++r) {
            const __m256i hit = _mm256_cmpeq_epi8(high, highOf[r]);
            out = _mm256_blendv_epi8(out, _mm256_shuffle_epi8(rows[r], low), hit);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), out);
    }
    return p;
}

bool HaveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

} // namespace

void ApplyByteTableScalar(const ByteTable& table, unsigned char* buffer, std::ptrdiff_t length) {
    if (length > 0) ApplyScalar(table.data(), buffer, buffer + length);
}

void ApplyByteTable(const ByteTable& table, unsigned char* buffer, std::ptrdiff_t length) {
    if (length <= 0) return;
    unsigned char* p = buffer;
    unsigned char* const end = buffer + length;
#ifdef QUORVANE_HAVE_AVX2_PATH
    if (HaveAvx2()) p = ApplyAvx2(table.data(), p, end);
#endif
    ApplyScalar(table.data(), p, end);
}
