#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A mapping of every byte value to another, built at compile time from a rule.
using ByteTable = std::array<std::uint8_t, 256>;

template <typename Rule>
constexpr ByteTable MakeByteTable(Rule rule) {
    ByteTable table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = rule(static_cast<std::uint8_t>(b));
    return table;
}

constexpr ByteTable InverseOf(const ByteTable& table) {
    ByteTable inverse{};
    for (int b = 0; b < 256; ++b)
        inverse[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    for (int b = 0; b < 256; ++b)
        if (table[static_cast<std::size_t>(b)] != b)
            inverse[table[static_cast<std::size_t>(b)]] = static_cast<std::uint8_t>(b);
    return inverse;
}

// Replaces every byte of the buffer by its image; the hot loop of every file read or written.
// Tables must leave ASCII unchanged (runs of it are skipped).
void ApplyByteTable(const ByteTable& table, unsigned char* buffer, std::ptrdiff_t length);

// The same without vector instructions, as on processors that lack them.
void ApplyByteTableScalar(const ByteTable& table, unsigned char* buffer, std::ptrdiff_t length);
